// Sheets 61 (general information), 62 (Refis information) and 64 (social-security
// information): line values of a period row against the declaration's choices.

#include "cruzadas_teste.h"

namespace {

// Checks the line values of sheets 61, 62 and 64 against the declaration's form of taxation,
// quarter codes and qualification. Forma builds the change that sets these three choices, the
// other helpers build one period row each, and Roda compares the messages raised with the expected
// list. The defaults, quarters 0000 and qualification 1, let a case name only the choice it is
// about.
Ajuste Forma(const char* forma, const char* trimestres = "0000", const char* qualificacao = "1")
{
    // The capture copies the pointers and not the text, so the arguments must outlive the returned
    // function; string literals do.
    return [=](RegDeclaracao& d) {
        d.In_Forma_Tributacao = forma;
        d.In_Trimestres_Apuracao_IR_CSLL = trimestres;
        d.In_Qualificacao_PJ = qualificacao;
    };
}

Campos Respostas(int coluna, int l11, int l12, int l13)
{
    return {{"In_Trimestre", 4}, {"In_Coluna", coluna}, {"Linha_11", l11}, {"Linha_12", l12}, {"Linha_13", l13}};
}

Campos Refis(int mes, int l09, int l10)
{
    return {{"In_Mes", mes}, {"In_Coluna", 1}, {"Linha_09", l09}, {"Linha_10", l10}};
}

// In this sheet a line's field number is the line plus 8, and field 08 is the answer on the exempt
// entity.
Campos Previdencia(const char* entidade, const Campos& linhas = {})
{
    Campos c{{"In_Trimestre", 4}, {"In_Coluna", 1}, {"In_Entidade_Imune_Isenta", entidade}};
    return c + linhas;
}

} // namespace

TEST_F(CruzadasTeste, Ficha61)
{
    // Only lines other than zero are reported: 1, 0, 2 in column 2 gives fields 18 and 20 but not
    // 19. Form 3 has a different message for each column, while form 2 checks column 1 alone.
    Roda({
        {"formas 1, 4 e 6 a 9: nenhuma regra", Forma("1"), {{"61A", Respostas(1, 1, 1, 1), ""}}},
        {"forma 4", Forma("4"), {{"61A", Respostas(1, 1, 0, 0), ""}}},
        {"forma em branco não está na lista", Forma(" "), {{"61A", Respostas(1, 1, 0, 0), ""}}},
        {"forma 3: coluna 2", Forma("3"), {{"61B", Respostas(2, 1, 0, 2), "900715/18 900715/20"}}},
        {"forma 3: coluna 1, as três linhas", Forma("3"),
         {{"61B", Respostas(1, 1, 1, 1), "900240/18 900240/19 900240/20"}}},
        {"forma 2: só a coluna 1", Forma("2"),
         {{"61B", Respostas(2, 1, 1, 1), ""}, {"61B", Respostas(1, 0, 3, 0), "900240/19"}}},
        {"forma 5: respostas zero", Forma("5"), {{"61A", Respostas(1, 0, 0, 0), ""}}},
    });
}

TEST_F(CruzadasTeste, Ficha62)
{
    // The month picks the quarter and the quarter picks its code: under 1414, April belongs to the
    // second quarter, code 4, and is refused, while January has code 1 and passes. Forms 2 and 3
    // refuse the values with the quarters left at 0000.
    Roda({
        {"forma 4: o mês de um trimestre de código 4", Forma("4", "1414"),
         {{"62A", Refis(4, 5, 5), "900140/16 900140/17"}}},
        {"forma 4: o mês de um trimestre de outro código", Forma("4", "1414"), {{"62A", Refis(1, 5, 5), ""}}},
        {"forma 8: trimestres de código 3", Forma("8", "1312"), {{"62A", Refis(5, 0, 5), "900140/17"}}},
        {"forma 9: trimestre de código 4", Forma("9", "1114"), {{"62A", Refis(12, 5, 0), "900140/16"}}},
        {"forma 9: trimestre de código 2", Forma("9", "1312"), {{"62A", Refis(11, 5, 5), ""}}},
        {"forma 2: todo mês", Forma("2"), {{"62A", Refis(7, 5, 5), "900143/16 900143/17"}}},
        {"forma 3", Forma("3"), {{"62A", Refis(1, 0, 1), "900143/17"}}},
        {"formas 6 e 7: nenhuma regra, a 62B inclusive", Forma("7"),
         {{"62B", {{"In_Trimestre", 4}, {"In_Coluna", 1}, {"Linha_09", 5}, {"Linha_10", 5}}, ""}}},
        {"forma 1", Forma("1"), {{"62A", Refis(3, 5, 5), ""}}},
    });
}

TEST_F(CruzadasTeste, Ficha64)
{
    // Layout fields 10 and 27 are lines 02 and 19; field 12 is line 04.
    const Campos linhas{{"Linha_02", 1}, {"Linha_19", 2}, {"Linha_04", 3}, {"Linha_17", 4}};
    Roda({
        {"entidade imune na forma 6", Forma("6"), {{"64", Previdencia("1"), ""}}},
        {"resposta de imune fora das formas 6 e 7; qualificação 1 encerra", Forma("1"),
         {{"64", Previdencia("1", linhas), "900240/08"}}},
        {"qualificação 2: os campos de 09 a 11 e de 26 a 40", Forma("1", "0000", "2"),
         {{"64", Previdencia("0", linhas), "900333/10 900333/27"},
          {"64", Previdencia("2", {{"Linha_04", 3}}), "900240/08"},
          {"64", Previdencia("0", {{"Linha_32", 1}, {"Linha_01", 1}}), "900333/09 900333/40"}}},
    });
}

// The checks of partners and directors (50, 51A, 51B), participations (52),
// successors (53) and income withheld at source (54).

#include "listas_teste.h"

namespace {

// Decodes the literal as UTF-8 into a text variant, so a code such as 05 keeps its leading zero.
QVariant T(const char* s) { return QString::fromUtf8(s); }

// The declarant is 11222333000181.
const char* const CPF1 = "52998224725";
// A second valid CPF, for cases where two partners must not count as repeated.
const char* const CPF2 = "11144477735";
// The first eight digits, 11222333, are the declarant's; they draw the own-root findings 500060,
// 510060, 520030, 530030 and 540080.
const char* const Propria = "11222333000262";   // another branch of the declarant
const char* const Outra = "44455566000183";
const char* const OutraFilial = "44455566000264"; // same root as Outra
// Its root differs from Outra's, so the two can stand in one case without a repeat finding.
const char* const Terceira = "77788899000183";

// A partner row that passes every test of sheet 50 unless the changes say otherwise.
LinhaFixa Socio(const char* ficha, int n, const QVariantMap& mudancas = {}) {
    // Sheets 50, 51A and 51B share this table, and In_Ficha says which one a row belongs to. The
    // default of 10 lies above zero and within 100 percent; Va_Trabalho of 1 keeps 511150 away on
    // sheet 51B.
    return {"PJ_DIRIGENTES_SOCIOS_TITULAR",
            Junta({{"In_Ficha", T(ficha)}, {"N", n}, {"Co_Pais", T("105")}, {"In_PF_PJ", T("02")},
                   {"Nu_CPF_CNPJ", T(CPF1)}, {"No_Nome_Empresarial", T("Ana Souza")},
                   {"In_Qualificacao_Socio", T("05")}, {"Va_Percentual_Total", 10}, {"Va_Trabalho", 1}},
                  mudancas)};
}

class Socios : public ListasTeste {};

// A case holds a label, the rows, the expected findings and, where needed, a function that
// prepares the declaration. A finding reads as sheet, code and row number, with row 0 for the
// sheet as a whole. Findings are listed by row and then by code.
TEST_F(Socios, Ficha50) {
    // In Brazil a missing document stops the name checks, as an invalid CPF does; abroad the names
    // are still checked and a representative is asked for. Repeats are marked on both rows, but
    // blank documents are not repeats. 44455566000100 has wrong check digits and draws just
    // 500040, though it shares the root of rows 3 and 4. Percentages are tested by row and as a
    // sum: 60 + 60 = 120 gives 500220, while 40 + 40 = 80 gives no 500230.
    Verifica({"50"}, {
        {"sem sócio", {}, {"50 500210 0"}},
        {"correto", {Socio("50", 1)}, {}},
        {"no Brasil sem documento: nenhum teste de nome",
         {Socio("50", 1, {{"Nu_CPF_CNPJ", T("")}, {"No_Nome_Empresarial", T("")}}),
          Socio("50", 2, {{"Nu_CPF_CNPJ", T("  ")}, {"In_PF_PJ", T("01")}})},
         {"50 500010 1", "50 500020 2"}},
        {"no exterior sem documento: representante e nomes",
         {Socio("50", 1, {{"Co_Pais", T("249")}, {"Nu_CPF_CNPJ", T("")}, {"No_Nome_Empresarial", T("")}}),
          Socio("50", 2, {{"Co_Pais", T("249")}, {"In_PF_PJ", T("01")}, {"Nu_CPF_CNPJ", T("")},
                          {"No_Nome_Empresarial", T("12")}}),
          Socio("50", 3, {{"Co_Pais", T("249")}, {"Nu_CPF_CNPJ", T("")}, {"No_Nome_Empresarial", T("")},
                          {"Nu_CPF_Representante", T(CPF2)}, {"In_Qualificacao_Repre", T("1")}})},
         {"50 500080 1", "50 500180 1", "50 500100 2", "50 500120 2", "50 500185 2", "50 500080 3"}},
        {"CPF inválido sem nome: só o CPF",
         {Socio("50", 1, {{"Nu_CPF_CNPJ", T("12345678900")}, {"No_Nome_Empresarial", T("")}})}, {"50 500030 1"}},
        {"documentos repetidos e a raiz da declarante",
         {Socio("50", 1), Socio("50", 2),
          Socio("50", 3, {{"In_PF_PJ", T("01")}, {"Nu_CPF_CNPJ", T(Outra)}, {"No_Nome_Empresarial", T("")}}),
          Socio("50", 4, {{"In_PF_PJ", T("01")}, {"Nu_CPF_CNPJ", T(OutraFilial)}}),
          Socio("50", 5, {{"In_PF_PJ", T("01")}, {"Nu_CPF_CNPJ", T(Propria)}}),
          Socio("50", 6, {{"In_PF_PJ", T("01")}, {"Nu_CPF_CNPJ", T("44455566000100")}})},
         {"50 500050 1", "50 500050 2", "50 500070 3", "50 500090 3", "50 500070 4", "50 500060 5",
          "50 500040 6"}},
        {"qualificação, percentuais e representante",
         {Socio("50", 1, {{"In_Qualificacao_Socio", T("00")}, {"Va_Percentual_Total", 0}}),
          Socio("50", 2, {{"Nu_CPF_CNPJ", T(CPF2)}, {"Va_Percentual_Total", 100.0001},
                          {"Va_Percentual_Votante", 101}, {"Nu_CPF_Representante", T("12345678900")}}),
          Socio("50", 3, {{"Nu_CPF_CNPJ", T("12345678909")}, {"Nu_CPF_Representante", T(CPF2)},
                          {"In_Qualificacao_Repre", T("0")}})},
         {"50 500220 0", "50 500230 0", "50 500140 1", "50 500150 1", "50 500160 2", "50 500170 2", "50 500190 2",
          "50 500200 3"}},
        {"dois sócios de 60% do total e 40% do votante",
         {Socio("50", 1, {{"Va_Percentual_Total", 60}, {"Va_Percentual_Votante", 40}}),
          Socio("50", 2, {{"Nu_CPF_CNPJ", T(CPF2)}, {"Va_Percentual_Total", 60}, {"Va_Percentual_Votante", 40}})},
         {"50 500220 0"}},
    });
}

TEST_F(Socios, Ficha51A) {
    // A sheet 50 row sits in the same table but does not fill sheet 51A, hence 510160. A document
    // fault does not hide the qualification: row 2 draws both 510060 and 510140.
    Verifica({"51A"}, {
        {"sem beneficiário", {Socio("50", 1)}, {"51A 510160 0"}},
        {"valores e documento",
         {Socio("51A", 1, {{"Va_Trabalho", 0}, {"Va_IR_Retido_Fonte", 5}}),
          Socio("51A", 2, {{"In_PF_PJ", T("01")}, {"Nu_CPF_CNPJ", T(Propria)}, {"In_Qualificacao_Socio", T("")}}),
          Socio("51A", 3, {{"Nu_CPF_CNPJ", T(CPF2)}, {"Co_Pais", T("105")}, {"In_PF_PJ", T("02")},
                           {"No_Nome_Empresarial", T("1234")}})},
         {"51A 510150 1", "51A 510060 2", "51A 510140 2", "51A 510120 3"}},
    });
}

// The repeated document of sheet 51B is an 11-character CPF (or a 14-character root);
// two different documents of another length are not repeated.
TEST_F(Socios, Ficha51B) {
    // Unlike on sheet 50, a missing document does not stop the later checks, so the empty row
    // draws four findings. 12345678900 is invalid because its check digits would have to be 09.
    Verifica({"51B"}, {
        {"sem dirigente", {}, {"51B 511160 0"}},
        {"vazio: todos os testes correm",
         {Socio("51B", 1, {{"Nu_CPF_CNPJ", T("")}, {"No_Nome_Empresarial", T("")}, {"In_Qualificacao_Socio", T("")},
                           {"Va_Trabalho", 0}})},
         {"51B 511010 1", "51B 511080 1", "51B 511130 1", "51B 511150 1"}},
        {"documentos de 10 caracteres diferentes",
         {Socio("51B", 1, {{"Nu_CPF_CNPJ", T("1234567890")}}), Socio("51B", 2, {{"Nu_CPF_CNPJ", T("0987654321")}})},
         {}},
        {"CPF repetido e CPF inválido",
         {Socio("51B", 1), Socio("51B", 2), Socio("51B", 3, {{"Nu_CPF_CNPJ", T("12345678900")}})},
         {"51B 511050 1", "51B 511050 2", "51B 511030 3"}},
    });
}

// Puts Outra in the row unless changed, so a case with several rows must vary Nu_CNPJ to avoid the
// repeated-root finding 520040.
LinhaFixa Coligada(int n, const QVariantMap& mudancas = {}) {
    return {"PJ_COLIGADAS_CONTROLADAS",
            Junta({{"N", n}, {"Co_Pais", T("105")}, {"Nu_CNPJ", T(Outra)}, {"No_Empresarial", T("Coligada Um")},
                   {"Va_Total", 100}, {"Va_Percentual_Total", 10}},
                  mudancas)};
}

TEST_F(Socios, Ficha52) {
    // Ticks the option that brings sheet 52 into play. Without it a faulty row draws nothing; with
    // it an empty sheet is itself a finding, 520130.
    auto sim = [](RegDeclaracao& d) { d.In_Participacao_Coligadas = "1"; };
    // The document is checked apart, while name and values stop at the first fault: row 2 has a
    // blank name and Va_Total 0 but shows just 520050 for them. A repeated root marks the later
    // row alone, unlike on sheet 50. A missing CNPJ counts for country 105 (row 4) and not for 249
    // (row 3).
    Verifica({"52"}, {
        {"opção desmarcada", {Coligada(1, {{"Nu_CNPJ", T("")}})}, {}},
        {"sem participação", {}, {"52 520130 0"}, sim},
        {"CNPJ e a primeira falta de nome e valores",
         {Coligada(1), Coligada(2, {{"Nu_CNPJ", T(OutraFilial)}, {"No_Empresarial", T("")}, {"Va_Total", 0}}),
          Coligada(3, {{"Nu_CNPJ", T("")}, {"Co_Pais", T("249")}, {"No_Empresarial", T("Abc")}}),
          Coligada(4, {{"Nu_CNPJ", T("")}, {"No_Empresarial", T("12345")}}),
          Coligada(5, {{"Nu_CNPJ", T(Propria)}, {"Va_Percentual_Total", 0}}),
          Coligada(6, {{"Nu_CNPJ", T("44455566000100")}, {"Va_Percentual_Total", 101}}),
          Coligada(7, {{"Nu_CNPJ", T(Terceira)}, {"Va_Percentual_Votante", 100.5}})},
         {"52 520040 2", "52 520050 2", "52 520060 3", "52 520010 4", "52 520070 4", "52 520030 5", "52 520090 5",
          "52 520020 6", "52 520100 6", "52 520110 7"},
         sim},
    });
}

LinhaFixa Sucessora(int n, const char* cnpj, double pct, const char* nome = "Sucessora Um") {
    return {"PJ_DADOS_SUCESSORAS",
            {{"N", n}, {"Nu_CNPJ_Sucessora", T(cnpj)}, {"No_Empresarial", T(nome)},
             {"Va_Percentual_Patrimonio_Liquido", pct}}};
}

// The lambda copies the pointer and not the text, so the argument must outlive the case; string
// literals do.
std::function<void(RegDeclaracao&)> Evento(const char* evento) {
    return [evento](RegDeclaracao& d) {
        d.In_Situacao_Declaracao = "1";
        d.In_Evento = evento;
    };
}

TEST_F(Socios, Ficha53) {
    // Under event 5 a sum short of 100 gives 530120: 60 + 30 = 90. Under event 6 the sum 100 + 0
    // is full, yet 530125 appears, with 530090 for the row at 100 and 530080 for the row at 0.
    // Under event 2 zero shares draw nothing. The shares of the last case make exactly 100 (50 + 5
    // x 10), and no row 0 finding is expected.
    Verifica({"53"}, {
        {"situação normal", {Sucessora(1, "", 0)}, {}},
        {"sem sucessora", {}, {"53 530100 0"}, Evento("5")},
        {"cisão parcial: 60% e 30%",
         {Sucessora(1, Outra, 60), Sucessora(2, Terceira, 30)}, {"53 530120 0"}, Evento("5")},
        {"evento 6 com 100%, raiz repetida",
         {Sucessora(1, Outra, 100), Sucessora(2, OutraFilial, 0)},
         {"53 530125 0", "53 530040 1", "53 530090 1", "53 530040 2", "53 530080 2"}, Evento("6")},
        {"incorporação: uma sucessora só",
         {Sucessora(1, Outra, 0), Sucessora(2, Terceira, 0), Sucessora(3, Terceira, 0)},
         {"53 530040 2", "53 530040 3"}, Evento("2")},
        {"identificação: a primeira falta",
         {Sucessora(1, "", 50), Sucessora(2, "99999999000100", 10), Sucessora(3, Propria, 10),
          Sucessora(4, Outra, 10, ""), Sucessora(5, Terceira, 10, "Abc"), Sucessora(6, "12345678000195", 10, "1234")},
         {"53 530010 1", "53 530020 2", "53 530030 3", "53 530050 4", "53 530060 5", "53 530070 6"},
         Evento("1")},
    });
}

// Va_IRRF is not set by default, so a plain 1708 row draws 540110 until the case gives an amount.
LinhaFixa Fonte(int n, const char* codigo, const QVariantMap& mudancas = {}) {
    return {"PJ_IR_FONTE",
            Junta({{"N", n}, {"Nu_CNPJ", T(Outra)}, {"No_Fonte_Pagadora", T("Fonte Um")}, {"In_Orgao_Publico", 0},
                   {"Co_Receita_IRRF", T(codigo)}, {"Va_Rendimento_Bruto", 1000}},
                  mudancas)};
}

// The revenue codes are matched whole: "16" and "9" are no codes of the lists.
TEST_F(Socios, Ficha54) {
    const QVariantMap orgao{{"In_Orgao_Publico", 1}};
    // An identification fault ends the row: rows 3 to 5 lack Va_IRRF too but do not show 540110.
    // Row 8 shares payer and code with row 9 and draws nothing, so a repeated pair is allowed. The
    // kind of payer changes the code: 1708 with nothing withheld gives 540110, or 540100 for a
    // public body. In the last case 600,000,000,000 + 400,000,000,000 reaches 1,000,000,000,000,
    // reported once for the sheet as 001450.
    Verifica({"54"}, {
        {"vazia", {}, {}},
        {"identificação e pares repetidos",
         {Fonte(1, "1708", {{"Nu_CNPJ", T("")}}), Fonte(2, "1708", {{"Nu_CNPJ", T("44455566000100")}}),
          Fonte(3, "1708", {{"No_Fonte_Pagadora", T("")}}), Fonte(4, "1708", {{"No_Fonte_Pagadora", T("Abc")}}),
          Fonte(5, "1708", {{"No_Fonte_Pagadora", T("12345")}}), Fonte(6, ""), Fonte(7, "0000"),
          Fonte(8, "1708", {{"Va_IRRF", 1}}), Fonte(9, "1708", {{"Va_Rendimento_Bruto", 0}})},
         {"54 540010 1", "54 540020 2", "54 540030 3", "54 540040 4", "54 540050 5", "54 540060 6", "54 540060 7",
          "54 540070 9"}},
        {"fonte que não é órgão público",
         {Fonte(1, "1708"), Fonte(2, "5952", {{"Nu_CNPJ", T(Terceira)}}),
          Fonte(3, "5952", {{"Va_Rendimento_Bruto", 0}}), Fonte(4, "2631"), Fonte(5, "16"), Fonte(6, "9"),
          Fonte(7, "0916", {{"Nu_CNPJ", T(Terceira)}, {"Va_IRRF", 1}})},
         {"54 540110 1", "54 540120 2", "54 540090 3", "54 540105 4"}},
        {"órgão público",
         {Fonte(1, "4085", Junta(orgao, {{"Va_CSLLRF", 1}})), Fonte(2, "1708", orgao),
          Fonte(3, "4397", Junta(orgao, {{"Nu_CNPJ", T(Terceira)}})),
          Fonte(4, "2640", Junta(orgao, {{"Nu_CNPJ", T(Terceira)}})),
          Fonte(5, "1708", Junta(orgao, {{"Nu_CNPJ", T(Propria)}})),
          Fonte(6, "1708", Junta(orgao, {{"Nu_CNPJ", T(Terceira)}, {"Va_Rendimento_Bruto", 0}})),
          Fonte(7, "16", Junta(orgao, {{"Nu_CNPJ", T("12345678000195")}, {"Va_IRRF", 1}}))},
         {"54 540100 2", "54 540120 3", "54 540105 4", "54 540080 5", "54 540090 6"}},
        {"capacidade do IRRF",
         {Fonte(1, "1708", {{"Va_IRRF", 600000000000.0}}),
          Fonte(2, "1708", {{"Nu_CNPJ", T(Terceira)}, {"Va_IRRF", 400000000000.0}})},
         {"54 001450 0"}},
    });
}

} // namespace

// Sheets 55 (assets abroad), 56 (funds), 57 (donations), 58 and 59 (trading
// companies) and 60 (revenue by establishment).

#include "cruzadas_teste.h"

namespace {

// Feeds rows of sheets 55 to 60 to the cross-sheet rules and states, for each row, the messages
// expected as message code, slash and field number, separated by spaces, or nothing for an
// accepted row. The small builders fill the fields of a fund or a donation, and Roda runs named
// cases, each with an optional change to the declaration. Rows of one case build on each other: a
// repetition is reported on the later row, so their order matters. Nothing carries over between
// cases, since the same CNPJ is accepted again in the next one.
Campos Fundo(const QString& cnpj, const char* abertura, const char* encerramento = "")
{
    return {{"Nu_CNPJ_Fundo", cnpj}, {"Da_Abertura", abertura}, {"Data_Encerramento", encerramento}};
}

// The default value of 100 keeps the rule on empty values quiet, so a case about CNPJ, type or
// form sees only its own message; passing 0 brings 900900/10.
Campos Doacao(const QString& cnpj, const char* tipo, const char* forma, int valor = 100)
{
    return {{"Nu_CNPJ_Beneficiario", cnpj}, {"Co_Tipo_Beneficiario", tipo}, {"Co_Forma_Doacao", forma},
            {"Valor", valor}};
}

} // namespace

TEST_F(CruzadasTeste, Ficha55)
{
    // Country 105 with a value gives only 900685/08. In the second row " Ab " counts as two
    // characters once trimmed, which is too short, and both values are missing. The third row sits
    // on the accepting edge: three characters and 0.0001 in one of the two values.
    Roda({{"bem no Brasil, descrição curta, sem valores", nullptr,
           {{"55", {{"Co_Pais", "105"}, {"No_Descricao", "Imóvel"}, {"Va_AnoCalendario", 1}}, "900685/08"},
            {"55", {{"Co_Pais", "105"}, {"No_Descricao", " Ab "}}, "900685/08 900240/09 900940/10"},
            {"55", {{"Co_Pais", "249"}, {"No_Descricao", "Abc"}, {"Va_AnoAnterior", 0.0001}}, ""}}}});
}

TEST_F(CruzadasTeste, Ficha56)
{
    const QString outra = Cnpj(QStringLiteral("999888770001"));
    const QString filial = Cnpj(QStringLiteral("112223330002"));
    // The period holds only day and month, and the event date supplies the year, so this one runs
    // from 01/01/2009 to 30/06/2009.
    auto especial = [](RegDeclaracao& d) {
        d.In_Situacao_Declaracao = "1";
        d.Da_Evento = "30062009";
        d.Da_Periodo_Inicial = "0101";
        d.Da_Periodo_Final = "3006";
    };
    auto meioDoAno = [](RegDeclaracao& d) {
        d.Da_Periodo_Inicial = "0104";
        d.Da_Periodo_Final = "3009";
    };
    // Only the declarant's whole CNPJ is refused here, so a branch with the same root passes once
    // and gives 900993/07 the second time. The dates sit one day either side of each limit: with
    // the period from 01/04 to 30/09, a closing on 31/03/2008 is too early and one on 01/10/2008
    // too late. A closing inside the period but before the opening gives 901160/12 alone, and
    // eight blanks count as no closing.
    Roda({
        {"CNPJ da declarante inteiro; repetido só quando válido", nullptr,
         {{"56", Fundo(CNPJ_A, "01012008"), "901000/07"},
          {"56", Fundo(filial, "01012008"), ""},
          {"56", Fundo(filial, "01012008"), "900993/07"},
          {"56", Fundo(QStringLiteral("12345678901234"), "01012008"), ""},
          {"56", Fundo(QStringLiteral("12345678901234"), "01012008"), ""}}},
        {"abertura depois do fim do ano-calendário", nullptr,
         {{"56", Fundo(outra, "01012009"), "901120/11"}, {"56", Fundo(outra, "31122008"), ""}}},
        {"situação especial: abertura depois do evento; período no ano do exercício", especial,
         {{"56", Fundo(outra, "01072009"), "901110/11"},
          {"56", Fundo(outra, "01012008", "31122008"), "901130/12"},
          {"56", Fundo(outra, "01012008", "01072009"), "901140/12"},
          {"56", Fundo(outra, "01012008", "30062009"), ""}}},
        {"encerramento fora do período, antes da abertura, ou em branco", meioDoAno,
         {{"56", Fundo(outra, "01052008", "31032008"), "901130/12 901160/12"},
          {"56", Fundo(outra, "01052008", "01102008"), "901140/12"},
          {"56", Fundo(outra, "01082008", "01052008"), "901160/12"},
          {"56", Fundo(outra, "01082008", "        "), ""}}},
    });
}

TEST_F(CruzadasTeste, Ficha57)
{
    const QString partido = Cnpj(QStringLiteral("999888770001"));
    const QString propria = Cnpj(QStringLiteral("112223330002"));
    // Unlike sheet 56, a branch of the declarant is refused too. Type and form are compared within
    // one CNPJ: after types 01/01 and 01/02 for the party, type 02 clashes, while CNPJ_B may use
    // type 02 with form 01. In the last case a CNPJ text that widened the search would also find
    // the party's type 01 and add 901005/08.
    Roda({
        {"sem CNPJ: os passos 4 a 6 ainda correm", nullptr,
         {{"57", Doacao("", "01", "01", 0), "900900/07 900900/10"},
          {"57", Doacao(QStringLiteral("11444777000199"), "01", "01"), "900240/07"},
          {"57", Doacao(propria, "01", "01"), "901000/07"}}},
        {"o mesmo beneficiário com dois tipos; a mesma forma de doação", nullptr,
         {{"57", Doacao(partido, "01", "01"), ""},
          {"57", Doacao(partido, "01", "02"), ""},
          {"57", Doacao(partido, "02", "03"), "901005/08"},
          {"57", Doacao(partido, "01", "02"), "901015/09"},
          {"57", Doacao(partido, "01", "01"), "901015/09"},
          {"57", Doacao(CNPJ_B, "02", "01"), ""}}},
        {"texto de SQL no CNPJ não alarga a contagem", nullptr,
         {{"57", Doacao(partido, "01", "01"), ""},
          {"57", Doacao(QStringLiteral("x' Or '1'='1"), "02", "01"), "900240/07"}}},
    });
}

TEST_F(CruzadasTeste, Fichas58a60)
{
    const QString propria = Cnpj(QStringLiteral("112223330002"));
    // The last row of sheets 58 and 59 repeats an NCM that is not in the row just before it, so
    // the search must cover all rows of that CNPJ. The first row uses the same NCM under another
    // CNPJ and causes no repetition. In sheet 58 either a purchase or an export value is enough to
    // avoid 900982/10.
    Roda({
        {"58: raiz própria; NCM repetido em qualquer linha do CNPJ; valores", nullptr,
         {{"58", {{"Nu_CNPJ_Prod_Vendedor", propria}, {"CO_NCM", "01012100"}, {"Valor_Compra", 1}}, "901000/07"},
          {"58", {{"Nu_CNPJ_Prod_Vendedor", CNPJ_B}, {"CO_NCM", "01012100"}, {"Valor_Compra", 1}}, ""},
          {"58", {{"Nu_CNPJ_Prod_Vendedor", CNPJ_B}, {"CO_NCM", "02013000"}, {"Valor_Exportado", 1}}, ""},
          {"58", {{"Nu_CNPJ_Prod_Vendedor", CNPJ_B}, {"CO_NCM", "02013000"}}, "900015/08 900982/10"},
          {"58", {{"Nu_CNPJ_Prod_Vendedor", CNPJ_B}, {"CO_NCM", "01012100"}, {"Valor_Compra", 2}}, "900015/08"}}},
        {"59: raiz própria; NCM repetido em qualquer linha do CNPJ", nullptr,
         {{"59", {{"Nu_CNPJ_CE", propria}, {"CO_NCM", "01012100"}}, "901000/07"},
          {"59", {{"Nu_CNPJ_CE", CNPJ_B}, {"CO_NCM", "01012100"}}, ""},
          {"59", {{"Nu_CNPJ_CE", CNPJ_B}, {"CO_NCM", "02013000"}}, ""},
          {"59", {{"Nu_CNPJ_CE", CNPJ_B}, {"CO_NCM", "01012100"}}, "900015/08"}}},
        {"60: um registro por estabelecimento", nullptr,
         {{"60", {{"Nu_CNPJ_Estabelecimento", "000181"}}, ""},
          {"60", {{"Nu_CNPJ_Estabelecimento", "000262"}}, ""},
          {"60", {{"Nu_CNPJ_Estabelecimento", "000181"}}, "900017/07"}}},
    });
}

// The period flags of a new declaration.

#include "declaracao_teste.h"

#include "declaration/periodos.h"

#include <QRegularExpression>

namespace {

// Checks how Calcula_Periodos turns a period and the tax choices into flags per quarter and per
// month. Each case holds the input and the flags expected from it; the parameterised test puts the
// input into DadosNovaDeclaracao, runs the calculation and compares the same global afterwards. A
// separate test covers the estimate quarters, which depend on a database table.
struct CasoPeriodo {
    const char* caso;
    const char* forma;
    const char* apuracao;
    const char* refis;
    const char* inicio;
    const char* fim;
    // Forms 8 and 9 take the regime of each quarter from here; in the other cases it is 0000 and
    // the calculation fills it in.
    const char* regimesDados;
    // Form 4 reads the arbitrated quarters from here, so 0110 gives 2442. Form 3 does not need
    // them: 0000 still gives every quarter of the period.
    const char* arbitrados;
    // Expected.
    const char* trimPeriodo;
    // A quarter of regime 1 is flagged only when it is the fourth: 1111 gives 0001, and 1322 gives
    // 0011 because its first quarter is annual.
    const char* trimReal;
    const char* trimPresumido;
    const char* trimArbitramento;
    // One digit per quarter: 1 real annual, 2 real quarterly, 3 presumed, 4 arbitrated, 0 outside
    // the period.
    const char* regimes;
    // Twelve flags, January first. With regimes 2442, the real months are 111000000111 and the
    // arbitrated ones 000111111000.
    const char* mesesReal;
    const char* mesesPresumido;
    const char* mesesArbitramento;
    const char* apuracaoFinal;
    const char* qtdTrimestres;
    // Two characters wide, filled with a space on the right, so five months read "5 ".
    const char* qtdMeses;
    // Numbered from 1, with 0 meaning none. A quarter the period only touches counts in full: an
    // end on 15 May gives last quarter 2 and last month 5.
    int priTrim, ultTrim, priMes, ultMes, priArb;
};

const CasoPeriodo Casos[] = {
    {"real anual", "1", "1", "0", "0101", "3112", "0000", "0000",
     "1111", "0001", "0000", "0000", "1111", "111111111111", "000000000000", "000000000000", "1", "4", "12", 1, 4, 1, 12, 0},
    {"real trimestral", "1", "2", "0", "0101", "3112", "0000", "0000",
     "1111", "1111", "0000", "0000", "2222", "111111111111", "000000000000", "000000000000", "2", "4", "12", 1, 4, 1, 12, 0},
    {"presumido forca trimestral", "2", "1", "0", "0101", "3112", "0000", "0000",
     "1111", "0000", "1111", "0000", "3333", "000000000000", "111111111111", "000000000000", "2", "4", "12", 1, 4, 1, 12, 0},
    {"real/arbitrado trimestral", "4", "2", "0", "0101", "3112", "0000", "0110",
     "1111", "1001", "0000", "0110", "2442", "111000000111", "000000000000", "000111111000", "2", "4", "12", 1, 4, 1, 12, 2},
    {"real/arbitrado anual", "4", "1", "0", "0101", "3112", "0000", "0110",
     "1111", "0001", "0000", "0110", "1441", "111000000111", "000000000000", "000111111000", "1", "4", "12", 1, 4, 1, 12, 2},
    {"periodo ate maio", "1", "2", "0", "0101", "1505", "0000", "0000",
     "1100", "1100", "0000", "0000", "2200", "111110000000", "000000000000", "000000000000", "2", "2", "5 ", 1, 2, 1, 5, 0},
    {"inicio depois do fim", "1", "2", "0", "0108", "3106", "0000", "0000",
     "0000", "0000", "0000", "0000", "0000", "000000000000", "000000000000", "000000000000", "2", "0", "0 ", 0, 0, 0, 0, 0},
    {"inicio vazio conta janeiro", "2", "0", "0", "    ", "3103", "0000", "0000",
     "1000", "0000", "1000", "0000", "3000", "000000000000", "111000000000", "000000000000", "2", "1", "3 ", 1, 1, 1, 3, 0},
    {"arbitrado: todos os trimestres", "3", "0", "0", "0101", "3006", "0000", "0000",
     "1100", "0000", "0000", "1100", "4400", "000000000000", "000000000000", "111111000000", "2", "2", "6 ", 1, 2, 1, 6, 1},
    // A combination only an import can carry: March leaves the real months.
    {"8 com 1,3,2,2", "8", "0", "1", "0101", "3112", "1322", "0000",
     "1111", "0011", "0100", "0000", "1322", "110000111111", "000111000000", "000000000000", "2", "4", "12", 1, 4, 1, 12, 0},
    {"9 com 3,2,4,2", "9", "0", "0", "0101", "3112", "3242", "0000",
     "1111", "0101", "1000", "0010", "3242", "000111000111", "111000000000", "000000111000", "2", "4", "12", 1, 4, 1, 12, 3},
};

class Periodos : public DeclaracaoTeste, public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(Periodos, FlagsDoPeriodo) {
    const CasoPeriodo& c = GetParam();
    // A reference to the global, because Calcula_Periodos is given only the dates and leaves its
    // results there.
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    // The regimes and the form of computing are both input and output, so values left by an
    // earlier calculation would otherwise be read as choices.
    d = RegNovaDeclaracao();
    d.In_Forma_Tributacao = c.forma;
    d.In_Forma_Apuracao = c.apuracao;
    d.In_Refis = c.refis;
    d.In_Trimestres_Apuracao_IR_CSLL = c.regimesDados;
    d.In_Trimestres_Arbitramento = c.arbitrados;
    Calcula_Periodos(QString::fromLatin1(c.inicio), QString::fromLatin1(c.fim));

    EXPECT_EQ(d.In_Trimestres_Periodo.texto(), c.trimPeriodo);
    EXPECT_EQ(d.In_Trimestres_Real.texto(), c.trimReal);
    EXPECT_EQ(d.In_Trimestres_Presumido.texto(), c.trimPresumido);
    EXPECT_EQ(d.In_Trimestres_Arbitramento.texto(), c.trimArbitramento);
    EXPECT_EQ(d.In_Trimestres_Apuracao_IR_CSLL.texto(), c.regimes);
    EXPECT_EQ(d.In_Meses_Real.texto(), c.mesesReal);
    EXPECT_EQ(d.In_Meses_Presumido.texto(), c.mesesPresumido);
    EXPECT_EQ(d.In_Meses_Arbitramento.texto(), c.mesesArbitramento);
    EXPECT_EQ(d.In_Forma_Apuracao.texto(), c.apuracaoFinal);
    EXPECT_EQ(d.In_Qtd_Trimestres_Periodo.texto(), c.qtdTrimestres);
    EXPECT_EQ(d.In_Qtd_Meses_Periodo.texto(), c.qtdMeses);
    EXPECT_EQ(d.Pri_Trimestre_Periodo, c.priTrim);
    EXPECT_EQ(d.Ult_Trimestre_Periodo, c.ultTrim);
    EXPECT_EQ(d.Pri_Mes_Periodo, c.priMes);
    EXPECT_EQ(d.Ult_Mes_Periodo, c.ultMes);
    EXPECT_EQ(d.Pri_Trimestre_Arbitramento, c.priArb);
    EXPECT_EQ(d.In_Meses_Apuracao_IR_CSLL.texto(), "000000000000");
}

// Every character other than a plain letter or digit becomes an underscore, as GoogleTest
// requires: "real/arbitrado anual" turns into real_arbitrado_anual.
INSTANTIATE_TEST_SUITE_P(Casos, Periodos, ::testing::ValuesIn(Casos), [](const auto& caso) {
    return QString::fromUtf8(caso.param.caso).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")),
                                                      QStringLiteral("_")).toStdString();
});

// The estimate quarters come from the combination table; a combination it lacks
// leaves none.
TEST_F(DeclaracaoTeste, TrimestresDeEstimativaDaTabela) {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    d.In_Forma_Tributacao = "8";
    d.In_Refis = "1";
    d.In_Trimestres_Apuracao_IR_CSLL = "3122";
    Calcula_Periodos(QStringLiteral("0101"), QStringLiteral("3112"));
    // The expected text is read from the table itself, with the regimes 3122 split over Trimestre1
    // to Trimestre4, so a change in the table's content does not break the test.
    const QString esperado = Banco_Dados.Valor(QStringLiteral(
        "Select Trimestres_Estimativa from CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL Where In_Refis = '1' And "
        "In_Forma_Tributacao = '8' And In_Situacao = '0' And Trimestre1 = '3' And Trimestre2 = '1' And "
        "Trimestre3 = '2' And Trimestre4 = '2'")).toString();
    ASSERT_FALSE(esperado.isEmpty()) << "the table offers 3,1,2,2 with Refis";
    EXPECT_EQ(d.In_Periodos_Estimativa.texto(), esperado);

    // The same d is used again, so the quarters found by the first lookup must be replaced by
    // 0000, not merely left alone.
    d.In_Forma_Tributacao = "9";
    d.In_Refis = "0";
    d.In_Trimestres_Apuracao_IR_CSLL = "2233"; // presumed after real: not in the table
    Calcula_Periodos(QStringLiteral("0101"), QStringLiteral("3112"));
    EXPECT_EQ(d.In_Periodos_Estimativa.texto(), "0000");
}

} // namespace

// The coded rules of the income-tax, social-contribution, result and balance
// sheets: one row per rule, with its inputs and the value it must give.

#include "motor_teste.h"

#include "shell/registros.h"

#include <functional>

namespace {

// One row of a test table. The rows are filled by position and leave out trailing members that
// have a default, so a new member belongs at the end, with a default; put elsewhere it would shift
// the values of the rows.
struct CasoRegra {
    const char* descricao;
    const char* ficha;
    const char* formula;
    // Pairs of line number and values. The texts are written as on the sheet, with a point for
    // thousands and a comma for decimals: "50.000,00" is fifty thousand.
    QList<QPair<int, QStringList>> linhas; // values from grid column 2 on
    // Grid column where the formula is evaluated. Column 2 takes the first value of each list, so
    // column 4 takes the third.
    int coluna;
    // Compared as text with what Texto() gives, hence a decimal comma and no thousands separator,
    // as in "1141,2".
    const char* esperado;
    // Changes to the base declaration of Verifica; null keeps it as it is.
    std::function<void(RegDeclaracao&)> perfil = nullptr;
    // Set to 2 for sheets with two columns per period; grid columns 2 and 3 are then the two
    // columns of the first period and not two periods.
    int colunasPeriodo = 1;
    // The rows use "T" for quarterly, "M" for monthly and "A" for annual sheets.
    const char* tipoPeriodo = "T";
    // Becomes Trimestres_Ficha_Corrente. Quarterly rows keep "1111", the annual ones pass "0001"
    // and Mensal passes "0000".
    const char* trimestres = "1111";
};

// Fixture that evaluates one formula at a time over a sheet built in memory. The rules read global
// state, so Verifica sets the declaration, the period variables and the monthly basis again for
// each case.
class Regras : public ::testing::Test {
protected:
    void SetUp() override { DefineTela(&tela); }
    // The registered screen is a member of the fixture and is destroyed with it, so the pointer
    // must be withdrawn before that happens.
    void TearDown() override { DefineTela(nullptr); }

    // Builds the declaration and the sheet of one case, evaluates its formula, and requires both
    // the expected text and a silent screen.
    void Verifica(const CasoRegra& c) {
        RegDeclaracao d;
        d.In_Situacao_Declaracao = "0";
        d.In_Forma_Tributacao = "1";
        d.In_Forma_Apuracao = "2";
        d.In_Qualificacao_PJ = "1";
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "2";
        d.In_Trimestres_Apuracao_IR_CSLL = "1111";
        d.In_Meses_Real = "111111111111";
        d.In_Meses_Presumido = "000000000000";
        d.In_Meses_Periodo = "111111111111";
        d.Da_Periodo_Inicial = "0101";
        d.Da_Periodo_Final = "3112";
        if (c.perfil)
            c.perfil(d);
        // The declaration is built apart and copied over the global as a whole, so no field
        // changed by an earlier case survives.
        Declaracao_Atual = d;
        MontaFichaEmMemoria(c.linhas, c.colunasPeriodo);
        Tipo_Periodo = QString::fromUtf8(c.tipoPeriodo);
        Trimestres_Ficha_Corrente = QString::fromUtf8(c.trimestres);
        Meses_Coluna_Estimativa = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // Gross revenue is the basis of the twelve months unless the test says otherwise through
        // forma.
        for (int m = 1; m <= 12; ++m)
            Forma_Calc_Mes[m] = QStringLiteral("0");
        // Runs after the loop above, which would otherwise overwrite the months that a test sets
        // here.
        if (forma)
            forma();
        // Emptied just before the evaluation, so that a message counted below can come from this
        // formula alone.
        tela.textos.clear();
        const motor::Valor v = Avalia_Formula(QString::fromUtf8(c.formula), 0, c.coluna, QString::fromUtf8(c.ficha));
        EXPECT_EQ(v.Texto(), QString::fromUtf8(c.esperado)) << c.descricao;
        // A rule that gives the right value but also reports an error is a failure too; the texts
        // are added to the output to show what was reported.
        EXPECT_TRUE(tela.textos.isEmpty()) << c.descricao << ": " << tela.textos.join('|').toStdString();
    }
    // Optional hook for the monthly basis. As a member it stays in force for the later calls of
    // Verifica in the same test, and each test starts with a new fixture where it is empty.
    std::function<void()> forma;
    TelaRegistro tela;
};

// Makes a row for a monthly sheet: one column per period, type "M" and quarters "0000". The
// description comes after the expected value here, unlike in the struct, so that the profile can
// be left out.
auto Mensal = [](const char* ficha, const char* formula, QList<QPair<int, QStringList>> linhas, int coluna,
                 const char* esperado, const char* descricao, std::function<void(RegDeclaracao&)> p = nullptr) {
    return CasoRegra{descricao, ficha, formula, linhas, coluna, esperado, p, 1, "M", "0000"};
};

} // namespace

TEST_F(Regras, ImpostoDeRenda) {
    const QStringList doze(12, QStringLiteral("0"));
    // Additional tax is 10 % of what passes 20.000 a month: 50.000 in one month gives 3.000,
    // 100.000 in a quarter gives 4.000, or 6.000 when the period starts in February and the
    // quarter has two months. In 11/06, month 1 gives 100 - 150 and counts 0, month 2 gives 100
    // and month 3 gives 100 - 30, in total 170.
    const CasoRegra casos[] = {
        Mensal("11", "#F11   I02", {{1, {"50.000,00"}}}, 2, "7500", "11/02: 15 %"),
        Mensal("11", "#F11   I03", {{1, {"50.000,00"}}}, 2, "3000", "11/03: adicional, receita bruta"),
        Mensal("11", "#F11   I03", {{1, {"20.000,00"}}}, 2, "0", "11/03: sem adicional"),
        Mensal("11", "#F11   I06",
               {{2, {"100", "100", "100", "0"}}, {3, {"0", "0", "0", "0"}}, {4, {"0", "0", "0", "0"}},
                {5, {"150", "0", "0", "0"}}, {6, {"0", "0", "30", "0"}}},
               5, "170", "11/06: soma dos meses anteriores positivos"),
        Mensal("11", "#F11   I06", {{2, {"100"}}, {3, {"0"}}, {4, {"0"}}, {5, {"0"}}, {6, {"0"}}}, 2, "0",
               "11/06: primeiro mês"),
        {"13/05", "13", "#F13   I05", {{1, {"1.000"}}, {2, {"1.000"}}, {3, {"1.000"}}, {4, {"1.000"}}}, 2, "576"},
        {"13/13", "13", "#F13   I13", {{9, {"1.000"}}, {10, {"0"}}, {11, {"0"}}, {12, {"0"}}}, 2, "16"},
        {"14A/05", "14A", "#F14A  I05", {{1, {"100.000"}}, {2, {"1.000.000"}}, {3, {"0"}}, {4, {"10.000"}}}, 2,
         "84800"},
        {"14A/25", "14A", "#F14A  I25", {{24, {"100.000,00"}}}, 2, "15000"},
        {"14A/26 trimestre 2", "14A", "#F14A  I26", {{24, {"100.000,00", "100.000,00"}}}, 3, "4000"},
        {"14A/26 período de fevereiro", "14A", "#F14A  I26", {{24, {"100.000,00"}}}, 2, "6000",
         [](RegDeclaracao& d) { d.Da_Periodo_Inicial = "0102"; }},
        {"14B/56", "14B", "#F14B  I56", {{24, {"-5"}}}, 2, "0"},
        {"14B/57", "14B", "#F14B  I57", {{24, {"100.000"}}}, 2, "4000"},
        {"14B/27 sem lucro", "14B", "#F14B  I27", {{20, {"10"}}, {24, {"0"}}}, 2, "0"},
        {"15/06", "15", "#F15   I06",
         {{1, {"1.000"}}, {2, {"1.000"}}, {3, {"1.000"}}, {4, {"1.000"}}, {5, {"1.000"}}}, 2, "1141,2"},
        {"15/23", "15", "#F15   I23", {{19, {"-5.000,00"}}, {22, {"8.000,00"}}}, 2, "1200"},
        {"15/24", "15", "#F15   I24", {{19, {"50.000,00"}}, {22, {"20.000,00"}}}, 2, "1000"},
    };
    for (const CasoRegra& c : casos)
        Verifica(c);
}

TEST_F(Regras, BalancoDoMesTresContaTresMeses) {
    // Month 3 alone is on a balance sheet basis, and it is the month of column 4, which both cases
    // evaluate. The limit then covers three months: 70.000 - 60.000 leaves 10.000, and 10 % of it
    // is 1.000.
    forma = [] { Forma_Calc_Mes[3] = QStringLiteral("1"); };
    Verifica(Mensal("11", "#F11   I03", {{1, {"0", "0", "70.000,00"}}}, 4, "1000", "11/03: balanço"));
    // A form-8 declaration counts the real-profit months of its unbroken run.
    Verifica(Mensal("11", "#F11   I03", {{1, {"0", "0", "70.000,00"}}}, 4, "3000", "11/03: forma 8, meses desde fevereiro",
                    [](RegDeclaracao& d) {
                        d.In_Forma_Tributacao = "8";
                        // January is not a real-profit month, so up to March the run has two:
                        // 70.000 - 2 x 20.000 leaves 30.000, and the additional is 3.000.
                        d.In_Meses_Real = "011111111111";
                    }));
}

// Calls the month count directly, without a sheet. The dates are day and month, so "0102" starts
// the period on 1 February and quarter 1 has two months.
TEST_F(Regras, PeriodosDoAdicional) {
    RegDeclaracao d;
    d.In_Forma_Tributacao = "8";
    d.In_Forma_Apuracao = "2";
    d.In_Trimestres_Apuracao_IR_CSLL = "1411";
    d.Da_Periodo_Inicial = "0102";
    d.Da_Periodo_Final = "3112";
    Declaracao_Atual = d;
    // Quarter 1 gives two months and quarter 3 gives three; quarter 2, under code "4", is left
    // out, which makes 5.
    EXPECT_EQ(Conta_Meses_Periodo(3), 7 - 2);
    Declaracao_Atual.In_Trimestres_Apuracao_IR_CSLL = "1411";
    Declaracao_Atual.In_Trimestres_Apuracao_IR_CSLL = "4111";
    // With code "4" in quarter 1 the count starts in April, and the three quarters left give 9
    // months.
    EXPECT_EQ(Conta_Meses_Periodo(4), 9);
    Declaracao_Atual.In_Trimestres_Apuracao_IR_CSLL = "1111";
    // With no quarter left out, the two months of quarter 1 and the three of quarter 2 are added.
    EXPECT_EQ(Conta_Meses_Periodo(2), 2 + 3);
    Declaracao_Atual.In_Forma_Tributacao = "1";
    EXPECT_EQ(Conta_Meses_Periodo(1), 2);
    Declaracao_Atual.In_Forma_Apuracao = "1";
    // The annual count needs the period type as well as the form of assessment. From February to
    // December it gives 11 months.
    Tipo_Periodo = QStringLiteral("A");
    EXPECT_EQ(Conta_Meses_Periodo(4, true), 11);
}

TEST_F(Regras, ContribuicaoSocial) {
    auto resposta1 = [](RegDeclaracao& d) { d.In_PJ_Sujeita_Aliquota_CSLL_15 = "1"; };
    auto resposta1Anual = [](RegDeclaracao& d) {
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "1";
        d.In_Forma_Apuracao = "1";
    };
    auto desdeJunho = [](RegDeclaracao& d) {
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "1";
        d.In_Forma_Apuracao = "1";
        d.In_Meses_Periodo = "000001111111";
    };
    // The same amount in the twelve months, so a different result between two columns can come
    // from the rate alone.
    const QStringList dezMil(12, QStringLiteral("10.000,00"));
    // With answer "1", month 3 is charged at 9 % and month 6 at 15 %: 900 and 1.500 on 10.000.
    // Quarter 2 of sheets 17 and 18B gives 0, in line with RegrasDaColuna, where the line is typed
    // in that quarter. In 16/05 month 1 gives 100 - 10 = 90 and the negative month 2 counts 0.
    const CasoRegra casos[] = {
        Mensal("16", "#F16   I02", {{1, dezMil}}, 4, "900", "16/02 receita bruta, mês 3", resposta1),
        Mensal("16", "#F16   I02", {{1, dezMil}}, 7, "1500", "16/02 receita bruta, mês 6", resposta1),
        Mensal("16", "#F16   I02", {{1, dezMil}}, 7, "900", "16/02 resposta 2"),
        Mensal("16", "#F16   I05",
               {{2, {"100", "100", "0"}}, {3, {"10", "0", "0"}}, {4, {"0", "0", "0"}}, {5, {"0", "150", "0"}}}, 4,
               "90", "16/05"),
        {"17/62 Q1", "17", "#F17   I62", {{61, {"1.000,00", "1.000,00", "1.000,00", "1.000,00"}}}, 2, "90", resposta1},
        {"17/62 Q2", "17", "#F17   I62", {{61, {"1.000,00", "1.000,00", "1.000,00", "1.000,00"}}}, 3, "0", resposta1},
        {"17/62 Q3", "17", "#F17   I62", {{61, {"1.000,00", "1.000,00", "1.000,00", "1.000,00"}}}, 4, "150", resposta1},
        {"17/62 anual desde janeiro", "17", "#F17   I62", {{61, {"1.000,00"}}}, 2, "0", resposta1Anual, 1, "A", "0001"},
        {"17/62 anual desde junho", "17", "#F17   I62", {{61, {"1.000,00"}}}, 2, "150", desdeJunho, 1, "A", "0001"},
        {"17/62 resposta 2", "17", "#F17   I62", {{61, {"1.000,00"}}}, 2, "90"},
        {"17/62 negativo", "17", "#F17   I62", {{61, {"-1.000,00"}}}, 2, "0"},
        {"18A/25", "18A", "#F18A  I25", {{21, {"-100,00"}}, {24, {"300,00"}}}, 2, "27"},
        {"18A/25 resposta 1 Q3", "18A", "#F18A  I25", {{21, {"0", "0", "100,00"}}, {24, {"0", "0", "0"}}}, 4, "15",
         resposta1},
        {"18B/02", "18B", "#F18B  I02", {{1, {"1.000,00"}}}, 2, "90"},
        {"18B/02 resposta 1 Q2", "18B", "#F18B  I02", {{1, {"1.000,00", "1.000,00"}}}, 3, "0", resposta1},
    };
    for (const CasoRegra& c : casos)
        Verifica(c);
}

TEST_F(Regras, ResultadoEBalanco) {
    auto imune12 = [](RegDeclaracao& d) {
        d.In_Forma_Tributacao = "7";
        d.In_Tipo_Entidade_Imunes_Isentas = "12";
    };
    // Rules of two-column sheets read both columns of the period. In 09AR a profit of 500 beside a
    // loss of 800 is offset by 500, leaving 0 and -300; with a loss of 200 the offset is 200, the
    // smaller of the two. 08/34 is 2.000 / 4.000 x 1.000 = 500, and a zero divisor gives 0.
    const CasoRegra casos[] = {
        {"06AR/66", "06AR", "#F06AR I66", {{64, {"100", "50"}}, {65, {"30", "0"}}}, 2, "120", nullptr, 2},
        {"06AR/66 segunda coluna", "06AR", "#F06AR I66", {{64, {"100", "50"}}, {65, {"30", "0"}}}, 3, "0", nullptr, 2},
        {"08/34", "08", "#F08   I34", {{1, {"2.000"}}, {10, {"4.000"}}, {33, {"1.000"}}}, 2, "500"},
        {"08/34 sem L10", "08", "#F08   I34", {{1, {"2.000"}}, {10, {"0"}}, {33, {"1.000"}}}, 2, "0"},
        {"08/34 L33 negativo", "08", "#F08   I34", {{1, {"2.000"}}, {10, {"4.000"}}, {33, {"-1"}}}, 2, "0"},
        {"09AR/72", "09AR", "#F09AR I72", {{70, {"500", "-800"}}, {71, {"0", "0"}}, {72, {"0", "0"}}}, 2, "500", nullptr, 2},
        {"09AR/71", "09AR", "#F09AR I71", {{70, {"500", "-800"}}, {71, {"0", "0"}}, {72, {"500", "0"}}}, 3, "0", nullptr, 2},
        {"09AR/73 primeira", "09AR", "#F09AR I73", {{70, {"500", "-800"}}, {71, {"0", "0"}}, {72, {"500", "0"}}}, 2, "0",
         nullptr, 2},
        {"09AR/73 segunda", "09AR", "#F09AR I73", {{70, {"500", "-800"}}, {71, {"0", "0"}}, {72, {"500", "0"}}}, 3, "-300",
         nullptr, 2},
        {"09AR/72 perda menor", "09AR", "#F09AR I72", {{70, {"500", "-200"}}}, 2, "200", nullptr, 2},
        {"17R/57", "17R", "#F17R  I57", {{55, {"500", "-200"}}}, 2, "200", nullptr, 2},
        {"17R/56", "17R", "#F17R  I56", {{55, {"-500", "300"}}}, 3, "300", nullptr, 2},
        {"17R/58", "17R", "#F17R  I58", {{55, {"500", "-200"}}, {56, {"0", "0"}}, {57, {"200", "0"}}}, 3, "0", nullptr, 2},
        {"17R/64", "17R", "#F17R  I64", {{62, {"10", ""}}, {63, {"5", "x"}}}, 2, "15", nullptr, 2},
        {"27/02 primeira", "27", "#F27   I02", {{1, {"0", "2.000,00"}}, {2, {"18", "0"}}}, 2, "0", nullptr, 2},
        {"27/02 segunda", "27", "#F27   I02", {{1, {"0", "2.000,00"}}, {2, {"18", "0"}}}, 3, "360", nullptr, 2},
        {"36C/01", "36C", "#F36C  I01", {{99, {"10"}}, {100, {"3"}}, {101, {"1"}}, {102, {"1"}}}, 2, "9", nullptr, 2},
        {"36C/03", "36C", "#F36C  I03", {{38, {"10"}}, {104, {"3"}}}, 2, "13", nullptr, 2},
        // Lines of 37C that do not apply are blank and count 0.
        {"37C/04 com linhas em branco", "37C", "#F37C  I04",
         {{107, {"1"}}, {108, {""}}, {109, {"2"}}, {110, {""}}, {111, {""}}, {112, {"4"}}}, 2, "7", nullptr, 2},
        {"37C/05 imune tipo 12", "37C", "#F37C  I05",
         {{47, {"10"}}, {91, {"20"}}, {106, {""}}, {113, {"5"}}}, 2, "35", imune12, 2},
        {"37C/05", "37C", "#F37C  I05", {{47, {"10"}}, {91, {"20"}}, {106, {"7"}}, {113, {""}}}, 2, "37", nullptr, 2},
    };
    for (const CasoRegra& c : casos)
        Verifica(c);
}

TEST_F(Regras, LeituraEstritaFalhaEMantemOParcial) {
    DefineTela(&tela);
    Declaracao_Atual = RegDeclaracao();
    MontaFichaEmMemoria({{99, {""}}, {100, {"3"}}, {101, {"1"}}, {102, {"1"}}}, 2);
    bool falhou = false;
    // Called directly and not through Verifica, which would reject the message that this case must
    // produce. The last argument receives whether the evaluation failed.
    Avalia_Formula(QStringLiteral("#F36C  I01"), 0, 2, QStringLiteral("36C"), &falhou);
    EXPECT_TRUE(falhou);
    // Fatal, since the next line reads the first message and there must be one.
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_TRUE(tela.textos[0].contains(QStringLiteral("Ficha 36C, linha 99")));
}

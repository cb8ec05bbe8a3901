// The formula evaluator and the column recalculation, on a sheet held in memory.

#include "motor_teste.h"

#include "shell/registros.h"

using motor::Valor;

namespace {

class Avaliador : public ::testing::Test {
protected:
    // The screen, the open declaration and the period settings are globals, so they are set again
    // before every test. The cells mix plain numbers with a percentage, an empty text, letters and
    // a lone dash, to show how each is read as an operand.
    void SetUp() override {
        DefineTela(&tela);
        Declaracao_Atual = RegDeclaracao();
        Declaracao_Atual.In_Situacao_Declaracao = "0";
        Tipo_Periodo = QStringLiteral("A");
        Trimestres_Ficha_Corrente = QStringLiteral("0001");
        MontaFichaEmMemoria({{1, {"10"}},
                             {2, {"20"}},
                             {3, {"3"}},
                             {4, {"4"}},
                             {5, {"7,50 %"}},
                             {6, {""}},
                             {7, {"abc"}},
                             {8, {"0"}},
                             {9, {"1.234,57"}},
                             {10, {"-"}}});
    }
    // The recorder is a member of the fixture and dies with it, so the global pointer to it must
    // be dropped first.
    void TearDown() override { DefineTela(nullptr); }
    QString Avalia(const QString& f, int linha = 0) {
        return Avalia_Formula(f, linha, 2, QStringLiteral("99")).Texto();
    }
    TelaRegistro tela;
};

} // namespace

// Operators have no precedence and apply from left to right: 01+02*03 is (10 + 20) x 3 = 90, and
// 01+02%0.15 is 30 x 0.15 = 4,5. Empty, non-numeric and dash cells count as zero, so 06+07+10+01
// gives 10. Results round to cents: 1.234,57 x 0.15 = 185,1855 becomes 185,19.
TEST_F(Avaliador, FormulasSimplesEAgrupadas) {
    const struct {
        const char* formula;
        const char* valor;
    } casos[] = {
        {"01+02", "30"},          {"01+02 03", "30"},        {"01+02%0.15", "4,5"},
        {"01%0,15", "0"},          {"01x02+03", "3"},         {"05", "7,5"},
        {"01+05", "17,5"},        {"06+07+10+01", "10"},     {"01+02*03", "90"},
        {"02/04", "5"},           {"(01+02)-(03+04)", "23"}, {"(01+02)*(03)", "90"},
        {"(01+02)*(4)", "30"},    {"(01+02)%0.5", "15"},     {"-(01+02)", "-30"},
        {"01+(02+03)", "33"},     {"(01+02)+03", "30"},      {"#F99   I01", "0"},
        {"09%0.15", "185,19"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Avalia(QString::fromUtf8(c.formula)), QString::fromUtf8(c.valor)) << c.formula;
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
}

TEST_F(Avaliador, FalhasMostramCaixaEContamZero) {
    const struct {
        const char* formula;
        const char* caixa;
    } casos[] = {
        {"01/08", "Divisão por zero"},
        {"01+99", "Subscrito fora do intervalo"},
        {"(01+02)%", "Erro em formula fecha parentese sem abertura."},
    };
    for (const auto& c : casos) {
        tela.textos.clear();
        bool falhou = false;
        EXPECT_EQ(Avalia_Formula(QString::fromUtf8(c.formula), 0, 2, QStringLiteral("99"), &falhou), Valor());
        ASSERT_EQ(tela.textos.size(), 1) << c.formula;
        EXPECT_TRUE(tela.textos[0].startsWith(QString::fromUtf8(c.caixa))) << tela.textos[0].toStdString();
        EXPECT_EQ(tela.estilos[0] & vbCritical, vbCritical);
    }
}

TEST_F(Avaliador, FalhaDeFormulaAgrupadaMantemACelulaENomeiaALinha) {
    // Line 20 is calculated by a grouped formula whose product overflows; line 21 by
    // a plain one. The failed line keeps its cell, the next one is still calculated.
    MontaFichaEmMemoria({{1, {"900.000.000.000.000"}}, {20, {"55,00"}}, {21, {"0"}}, {22, {"1"}}});
    for (int r : {1, 2}) {
        Tab_Linhas[r].slot[0].captacao = CapCalculada;
    }
    Tab_Linhas[1].slot[0].formula = QStringLiteral("(01)*(99999)");
    Tab_Linhas[2].slot[0].formula = QStringLiteral("22+22");
    Listas_Linhas[0][Lista_Formula] = {1, 2};
    Listas_Linhas[0][Lista_Calculada] = {1, 2};
    // "-1" says that no line went out of range. A formula that fails is told by its box and does
    // not change this result.
    EXPECT_EQ(Calcula_Coluna(QStringLiteral("99")), QStringLiteral("-1"));
    EXPECT_EQ(Matriz_Ficha(1, 2), QStringLiteral("55,00"));
    EXPECT_EQ(Matriz_Ficha(2, 2), QStringLiteral("2,00"));
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_TRUE(tela.textos[0].contains(QStringLiteral("Ficha 99, linha 20"))) << tela.textos[0].toStdString();
}

TEST_F(Avaliador, ValorForaDaFaixaDevolveALinhaEPara) {
    const struct {
        const char* entrada;
        const char* resultado;
        const char* celula;
    } casos[] = {
        {"999.999.999.999,99", "-1", "999.999.999.999,99"},
        {"1.000.000.000.000,00", "20", "velho"},
        {"-99.999.999.999,99", "-1", "-99.999.999.999,99"},
        {"-100.000.000.000,00", "20", "velho"},
    };
    for (const auto& c : casos) {
        MontaFichaEmMemoria({{1, {QString::fromUtf8(c.entrada)}}, {20, {"velho"}}, {21, {"velho"}}});
        for (int r : {1, 2}) {
            Tab_Linhas[r].slot[0].captacao = CapCalculada;
            Tab_Linhas[r].slot[0].formula = QStringLiteral("01");
        }
        Listas_Linhas[0][Lista_Formula] = {1, 2};
        EXPECT_EQ(Calcula_Coluna(QStringLiteral("99")), QString::fromUtf8(c.resultado)) << c.entrada;
        EXPECT_EQ(Matriz_Ficha(1, 2), QString::fromUtf8(c.celula)) << c.entrada;
        // The lines after the one out of range are not recalculated.
        if (QString::fromUtf8(c.resultado) != QLatin1String("-1")) {
            EXPECT_EQ(Matriz_Ficha(2, 2), QStringLiteral("velho"));
        }
    }
}

TEST_F(Avaliador, LinhaEditavelSoMudaQuandoOCalculoMuda) {
    // Line 20 = 01 + 02, capture type 3: a typed value survives while the computed one
    // stays as remembered, and is replaced when an input changes it.
    MontaFichaEmMemoria({{1, {"10"}}, {2, {"20"}}, {20, {"0"}}});
    Tab_Linhas[2].slot[0].captacao = CapCalculadaEditavel;
    Tab_Linhas[2].slot[0].formula = QStringLiteral("01+02");
    Listas_Linhas[0][Lista_Formula] = {2};
    Grava_Cache_Transporte(QStringLiteral("99"), 20, 4, 1, QStringLiteral("0"));
    Calcula_Coluna(QStringLiteral("99"));
    EXPECT_EQ(Matriz_Ficha(2, 2), QStringLiteral("30,00"));
    Matriz_Ficha(2, 2) = QStringLiteral("99,00"); // typed over
    // The formula still gives the remembered 30, so the typed 99,00 stays.
    Calcula_Coluna(QStringLiteral("99"));
    EXPECT_EQ(Matriz_Ficha(2, 2), QStringLiteral("99,00"));
    Matriz_Ficha(0, 2) = QStringLiteral("11");
    // Now 11 + 20 = 31 differs from the remembered 30, and the computed value replaces the typed
    // one.
    Calcula_Coluna(QStringLiteral("99"));
    EXPECT_EQ(Matriz_Ficha(2, 2), QStringLiteral("31,00"));
    // During a whole-declaration recalculation only the cache follows.
    Recalculando_Declaracao = true;
    Matriz_Ficha(0, 2) = QStringLiteral("12");
    Calcula_Coluna(QStringLiteral("99"));
    // The flag is global and this fixture's SetUp does not reset it, so it must be cleared here
    // before the calculations that follow.
    Recalculando_Declaracao = false;
    EXPECT_EQ(Matriz_Ficha(2, 2), QStringLiteral("31,00"));
    // The cache takes 12 + 20 as plain "32", while the cell still shows 31,00.
    EXPECT_EQ(Le_Cache_Transporte(QStringLiteral("99"), 20, 4, 1), QStringLiteral("32"));
    // In the special situation the typed value is never recalculated.
    Declaracao_Atual.In_Situacao_Declaracao = "1";
    // The formula would now give 70 against a remembered 32, a change that would replace the cell
    // under situation "0".
    Matriz_Ficha(0, 2) = QStringLiteral("50");
    Calcula_Coluna(QStringLiteral("99"));
    EXPECT_EQ(Matriz_Ficha(2, 2), QStringLiteral("31,00"));
}

// With two slots a period, matrix columns 2 and 3 belong to the first period and 4 and 5 to the
// second. Passing column 5 recalculates the whole second period, 3 + 3 = 6 and 4 + 4 = 8, and
// leaves the first one blank.
TEST_F(Avaliador, ColunaDadaRecalculaOsDoisSlotsDoPeriodo) {
    MontaFichaEmMemoria({{1, {"1", "2", "3", "4"}}, {2, {"", "", "", ""}}}, 2);
    Tipo_Periodo = QStringLiteral("T");
    Trimestres_Ficha_Corrente = QStringLiteral("1111");
    for (int s : {0, 1}) {
        Tab_Linhas[1].slot[s].captacao = CapCalculada;
        Tab_Linhas[1].slot[s].formula = QStringLiteral("01+01");
        Listas_Linhas[s][Lista_Formula] = {1};
    }
    Calcula_Coluna(QStringLiteral("99"), 5);
    EXPECT_EQ(Matriz_Ficha(1, 2), QString());
    EXPECT_EQ(Matriz_Ficha(1, 3), QString());
    EXPECT_EQ(Matriz_Ficha(1, 4), QStringLiteral("6,00"));
    EXPECT_EQ(Matriz_Ficha(1, 5), QStringLiteral("8,00"));
}

// The check of an edited cell on a sheet set up from the database: normalised
// numbers, dates and CNPJ by mask, the recalculation of the column and its range, and
// a typed value that the recalculation would overwrite.

#include "grade_falsa.h"

#include "../engine/fichas_teste.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/registros.h"

namespace {

class Critica : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        AnoCalendarioAtual = QStringLiteral("2008");
        Define({{"04A", "PJ_T04", ChavesPeriodo(),
                 {{0, {}},
                  {1, {"E", "E"}},
                  {2, {"E", "E"}},
                  {3, {"C 01-02", "C 01-02"}},
                  {4, {"CE 01", "CE 01"}},
                  {10, {"E", "E"}, 3},
                  {11, {"E", "E"}, 5},
                  {12, {"E", "E"}, 19}}}});
        Abre(PerfilTeste{});
        Ficha_Corrente = QStringLiteral("04A");
        Monta_Ficha(true);
        tela.textos.clear(); // the notice of a sheet without records yet
    }
    // Types the text into line `item` of grid column 2 and leaves the cell.
    bool Edita(int item, const QString& texto) {
        g.linha = Ind_Linhas[item];
        g.coluna = 2;
        QString t = texto;
        const bool cancela = Grid_BeforeColUpdate(g, g.linha, 2, t, Matriz_Ficha(g.linha, 2));
        if (!cancela)
            Matriz_Ficha(g.linha, 2) = t;
        return cancela;
    }
    QString M(int item) { return Matriz_Ficha(Ind_Linhas[item], 2); }
    GradeFalsa g;
};

TEST_F(Critica, NumerosNormalizadosERecalculo) {
    struct Caso {
        const char* texto;
        const char* guardado;
    };
    const Caso casos[] = {{"-", "0"}, {",", "0"}, {".5", "0"}, {"-,3", "0"}, {"", "0"}, {"1500,5", "1500,5"}};
    for (const Caso& c : casos) {
        EXPECT_FALSE(Edita(1, QString::fromLatin1(c.texto)));
        EXPECT_EQ(M(1), QString::fromLatin1(c.guardado)) << c.texto;
    }
    EXPECT_FALSE(Edita(2, QStringLiteral("500")));
    EXPECT_EQ(motor::Converte_Moeda(M(3)), motor::Valor::DeDouble(1000.5));
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
}

TEST_F(Critica, DatasECnpjPorMascara) {
    struct Caso {
        int item;
        const char* antes;
        const char* texto;
        bool cancela;
        const char* mensagem; // code of the box, "" none
        const char* guardado;
    };
    const Caso casos[] = {
        {10, "01012008", "31022008", true, "280120", "01012008"},
        {10, "01012008", "0101200", true, "280120", "01012008"},
        {10, "01012008", "01011959", false, "280130", "01011959"},
        {10, "01012008", "15032008", false, "", "15032008"},
        {11, "0101", "3102", true, "000030", "0101"},
        {11, "0101", "0000", false, "", ""},
        {11, "0101", "2902", false, "", "2902"}, // 2008 is a leap year
        {12, "", "1122233300018", true, "000010", ""},
        {12, "", "11222333000182", true, "000010", ""},
        {12, "11222333000181", "00000000000000", false, "", ""},
        {12, "", "11222333000181", false, "", "11222333000181"},
    };
    for (const Caso& c : casos) {
        tela.textos.clear();
        Matriz_Ficha(Ind_Linhas[c.item], 2) = QString::fromLatin1(c.antes);
        EXPECT_EQ(Edita(c.item, QString::fromLatin1(c.texto)), c.cancela) << c.texto;
        if (*c.mensagem) {
            ASSERT_EQ(tela.textos.size(), 1) << c.texto;
            EXPECT_EQ(tela.textos[0], Compoe_Mensagem(QString::fromLatin1(c.mensagem))) << c.texto;
            EXPECT_FALSE(tela.textos[0].contains(QLatin1String("não disponível")));
        } else {
            EXPECT_TRUE(tela.textos.isEmpty()) << c.texto << tela.textos.join('|').toStdString();
        }
        EXPECT_EQ(M(c.item), QString::fromLatin1(c.guardado)) << c.texto;
    }
}

TEST_F(Critica, TotalForaDaFaixaDevolveOValorAntigo) {
    EXPECT_FALSE(Edita(1, QStringLiteral("999999999999")));
    EXPECT_TRUE(Edita(2, QStringLiteral("-1"))); // 01 - 02 would be 1.000.000.000.000,00
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_EQ(tela.textos[0], Compoe_Mensagem(QStringLiteral("001455"), QStringLiteral("3")));
    EXPECT_EQ(M(2), QStringLiteral("0"));
    EXPECT_EQ(motor::Converte_Moeda(M(3)), motor::Valor::DeInteiro(999999999999));
}

TEST_F(Critica, ValorDigitadoEmLinhaCalculadaSobrevive) {
    EXPECT_FALSE(Edita(1, QStringLiteral("700")));
    EXPECT_EQ(motor::Converte_Moeda(M(4)), motor::Valor::DeInteiro(700)); // 04 = 01
    EXPECT_FALSE(Edita(4, QStringLiteral("650")));
    EXPECT_EQ(M(4), QStringLiteral("650")); // the formula would give 700
    // The cache keeps the computed value: an edit that leaves it unchanged keeps the
    // typed value, one that changes it replaces the typed value.
    const int coluna = Obtem_Coluna_Periodo(2, Tipo_Periodo);
    EXPECT_EQ(motor::Converte_Moeda(Le_Cache_Transporte(QStringLiteral("04A"), 4, Obtem_Trimestre_Coluna(2), coluna)),
              motor::Valor::DeInteiro(700));
    EXPECT_FALSE(Edita(2, QStringLiteral("5")));
    EXPECT_EQ(M(4), QStringLiteral("650"));
    EXPECT_FALSE(Edita(1, QStringLiteral("800")));
    EXPECT_EQ(motor::Converte_Moeda(M(4)), motor::Valor::DeInteiro(800));
}

} // namespace

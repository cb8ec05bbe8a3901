// Two results of the shipped dictionary against the tax rules, on small declarations
// worked out by hand: the amount payable of a monthly estimate is never below zero,
// and sheet 17R carries the values of the rural-activity sheets 06AR and 09AR, column
// by column.

#include "motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/registros.h"

namespace {

class Apuracao : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        Carrega_Tab_Fichas();
        Carrega_Tabelas_Fichas();
    }
};

// A month of an estimate sheet: its base (line 01) and the lines computed by hand.
struct Mes {
    int mes;
    double base;
    QList<QPair<int, double>> esperados;
};

} // namespace

TEST_F(Apuracao, EstimativaMensalNaoTemValorAPagarNegativo) {
    // Real profit, annual, answer "2" to the CSLL rate. January to March on the
    // balance-sheet basis; the cumulative base falls in February, so the tax of the
    // months before covers February's and nothing is payable that month.
    //
    // Sheet 11 (15 %, additional 10 % above 20.000 a month counted):
    //   Jan: 100.000 -> 15.000 + 8.000 = 23.000 payable
    //   Feb: 100.000 -> 15.000 + (100.000 - 40.000) x 10 % = 21.000; paid before
    //        23.000; 21.000 - 23.000 < 0 -> 0
    //   Mar: 150.000 -> 22.500 + 9.000 = 31.500; paid before 23.000 (February adds
    //        nothing) -> 8.500
    // Sheet 16 (9 %):
    //   Jan: 100.000 -> 9.000 payable
    //   Feb:  50.000 -> 4.500; paid before 9.000 -> 0
    //   Mar: 150.000 -> 13.500; paid before 9.000 -> 4.500
    Abre(PerfilTeste{});
    const struct {
        const char* ficha;
        const char* tabela;
        QList<Mes> meses;
    } casos[] = {
        {"11", "PJ_IR_MENSAL_ESTIMATIVA",
         {{1, 100000, {{2, 15000}, {3, 8000}, {12, 23000}}},
          {2, 100000, {{2, 15000}, {3, 6000}, {6, 23000}, {12, 0}}},
          {3, 150000, {{2, 22500}, {3, 9000}, {6, 23000}, {12, 8500}}}}},
        {"16", "PJ_CSLL_MENSAL_ESTIMATIVA",
         {{1, 100000, {{2, 9000}, {11, 9000}}},
          {2, 50000, {{2, 4500}, {5, 9000}, {11, 0}}},
          {3, 150000, {{2, 13500}, {5, 9000}, {11, 4500}}}}},
    };
    for (const auto& c : casos) {
        const QString f = QString::fromLatin1(c.ficha);
        ASSERT_TRUE(Calcula_Ficha(f, 1)) << c.ficha; // makes the twelve records
        for (const Mes& m : c.meses) {
            Poe(f, m.mes, 1, 1, m.base);
            Banco_Dados.Execute(QStringLiteral("Update %1 Set In_Forma_Calc = '1' Where In_Declaracao = ? "
                                               "And In_Mes = ?").arg(QLatin1String(c.tabela)),
                                {Declaracao_Atual.In_Declaracao, m.mes});
        }
        tela.textos.clear();
        ASSERT_TRUE(Calcula_Ficha(f, 1)) << c.ficha;
        EXPECT_EQ(tela.textos.join(" | ").toStdString(), "");
        for (const Mes& m : c.meses)
            for (const auto& [linha, valor] : m.esperados)
                EXPECT_DOUBLE_EQ(Le(f, m.mes, 1, linha).toDouble(), valor)
                    << c.ficha << " mês " << m.mes << " linha " << linha;
    }
}

TEST_F(Apuracao, Ficha17RLeAsFichasDaAtividadeRuralColunaPorColuna) {
    // Real profit, annual, rural activity: 17R line 01 comes from 06AR line 62, lines
    // 02, 03 and 08 to 28 from the same lines of 09AR, lines 34 to 47 from 09AR lines
    // 41 to 54, each in its own column (general, rural). Sheet 06A's values are not
    // this declaration's and must not be read.
    //   line 04 = 01 + 02 - 03:  300.000 + 1.000 = 301.000 | 50.000 + 500 = 50.500
    //   line 33 (additions):     2.000                     | 0 (09AR line 08 has no rural column)
    //   line 54 (exclusions):    3.000                     | 700
    //   line 55 = 04 + 33 - 54:  300.000                   | 49.800
    PerfilTeste p;
    p.rural = QStringLiteral("1");
    Abre(p);
    Poe("06AR", 4, 1, 62, 300000);
    Poe("06AR", 4, 2, 62, 50000);
    Poe("06A", 4, 1, 62, 999);
    Poe("09AR", 4, 1, 2, 1000);
    Poe("09AR", 4, 2, 2, 500);
    Poe("09AR", 4, 1, 8, 2000);
    Poe("09AR", 4, 1, 41, 3000);
    Poe("09AR", 4, 2, 41, 700);
    ASSERT_TRUE(Calcula_Ficha("17R", 1));
    const struct {
        int linha;
        double geral, rural;
    } esperados[] = {
        {1, 300000, 50000}, {2, 1000, 500}, {8, 2000, 0},       {34, 3000, 700},
        {4, 301000, 50500}, {33, 2000, 0},  {54, 3000, 700},    {55, 300000, 49800},
    };
    for (const auto& e : esperados) {
        EXPECT_DOUBLE_EQ(Le("17R", 4, 1, e.linha).toDouble(), e.geral) << "linha " << e.linha;
        EXPECT_DOUBLE_EQ(Le("17R", 4, 2, e.linha).toDouble(), e.rural) << "linha " << e.linha;
    }
}

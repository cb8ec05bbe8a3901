// Recalculation of whole declarations of several forms of taxation, against values
// computed by hand.

#include "fichas_teste.h"

#include "data/banco_dados.h"
#include "shell/registros.h"

namespace {

struct Esperado {
    const char* ficha;
    int periodo;
    int coluna;
    int linha;
    double valor;
};

class Recalculo : public MotorTeste {
protected:
    void Confere(const QList<Esperado>& esperados) {
        for (const Esperado& e : esperados)
            EXPECT_DOUBLE_EQ(Le(e.ficha, e.periodo, e.coluna, e.linha).toDouble(), e.valor)
                << e.ficha << " periodo " << e.periodo << " linha " << e.linha;
    }
};

} // namespace

TEST_F(Recalculo, LucroRealAnual) {
    PoeDeclaracaoLucroRealAnual();
    ASSERT_TRUE(Recalcula_Declaracao(true));
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    Confere({
        {"04A", 4, 1, 3, 900000},   // 1.000.000 - 100.000
        {"06A", 4, 1, 1, 900000},   // from 04A line 3
        {"06A", 4, 1, 62, 600000},  // 900.000 - 300.000
        {"06A", 4, 1, 64, 600000},  // calculated, editable
        {"09A", 4, 1, 1, 600000},   // from 06A line 62
        {"09A", 4, 1, 7, 600000},   // coded: the positive profit of 06A line 63
        {"09A", 4, 1, 78, 600000},
        {"12A", 4, 1, 1, 90000},    // 15 % of 600.000
        {"12A", 4, 1, 2, 36000},    // (600.000 - 12 x 20.000) x 10 %
        {"12A", 4, 1, 3, 126000},
        {"17", 4, 1, 1, 600000},    // coded: 06A line 62
        {"17", 4, 1, 61, 600000},
        {"17", 4, 1, 62, 54000},    // 9 % of 600.000
    });
    EXPECT_FALSE(Recalculando_Declaracao);
}

TEST_F(Recalculo, LucroPresumidoTrimestral) {
    Define(FichasLucroPresumido());
    PerfilTeste p;
    p.formaTributacao = QStringLiteral("2");
    p.formaApuracao = QStringLiteral("2");
    p.trimestresPresumido = QStringLiteral("1100");
    Abre(p);
    PoeFichasDeclaracao(QStringList{"14A", "18A"});
    Poe("14A", 1, 1, 1, 100000);
    Poe("14A", 1, 1, 2, 1000000);
    Poe("14A", 1, 1, 4, 10000);
    Poe("14A", 2, 1, 2, 500000);
    Poe("18A", 1, 1, 4, 0);
    Poe("18A", 2, 1, 4, 0);
    ASSERT_TRUE(Recalcula_Declaracao(true));
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    Confere({
        {"14A", 1, 1, 5, 84800},  // 1,6 % x 100.000 + 8 % x 1.000.000 + 32 % x 10.000
        {"14A", 1, 1, 24, 84800},
        {"14A", 1, 1, 25, 12720}, // 15 %
        {"14A", 1, 1, 26, 2480},  // (84.800 - 3 x 20.000) x 10 %
        {"14A", 2, 1, 5, 40000},
        {"14A", 2, 1, 25, 6000},
        {"14A", 2, 1, 26, 0},     // below the threshold
        {"18A", 1, 1, 4, 84800},  // coded: 14A line 6 of a presumed quarter
        {"18A", 1, 1, 21, 84800},
        {"18A", 1, 1, 25, 7632},  // 9 %
        {"18A", 2, 1, 25, 3600},
    });
}

TEST_F(Recalculo, DeclaracaoNovaGuardaOsValoresQueVieramComEla) {
    // A created or imported declaration keeps the values it came with in the lines
    // that may be typed over; the transport cache holds the computed ones.
    Define(FichasLucroReal());
    Abre(PerfilTeste{});
    PoeFichasDeclaracao(QStringList{"06A", "09A"});
    Poe("06A", 4, 1, 2, 80);
    Poe("09A", 4, 1, 2, 55); // imported over the transport
    Recalculando_Declaracao = true;
    ASSERT_TRUE(Recalcula_Declaracao(false));
    EXPECT_FALSE(Recalculando_Declaracao);
    EXPECT_DOUBLE_EQ(Le("09A", 4, 1, 2).toDouble(), 55);
    EXPECT_DOUBLE_EQ(Le("06A", 4, 1, 62).toDouble(), -80); // type 2 lines are written
    Carrega_Cache_Transporte(QStringLiteral("09A"));
    EXPECT_EQ(Le_Cache_Transporte(QStringLiteral("09A"), 2, 4, 1), QStringLiteral("80"));
    // The first interactive recalculation in which the transport changes replaces it.
    Poe("06A", 4, 1, 2, 90);
    ASSERT_TRUE(Calcula_Ficha("09A", 1));
    EXPECT_DOUBLE_EQ(Le("09A", 4, 1, 2).toDouble(), 90);
}

TEST_F(Recalculo, UmaVezPorEmpresaEstrangeira) {
    Define({{"35", "PJ_T35", {"In_Declaracao", "In_Seq_Empresa", "In_Trimestre", "In_Coluna"},
             {{1, {"E"}}, {2, {"C 01+01"}}}}});
    Abre(PerfilTeste{});
    PoeFichasDeclaracao(QStringList{"35"});
    const qint32 d = Declaracao_Atual.In_Declaracao;
    for (int i = 0; i < 2; ++i)
        Banco_Dados.Execute(QStringLiteral("Insert Into LE_LUCROS_EXTERIOR (In_Declaracao) Values (?)"), {d});
    const QList<int> empresas{Banco_Dados.Valor("Select min(In_Seq_Empresa) from LE_LUCROS_EXTERIOR").toInt(),
                              Banco_Dados.Valor("Select max(In_Seq_Empresa) from LE_LUCROS_EXTERIOR").toInt()};
    for (int i = 0; i < 2; ++i)
        Banco_Dados.Execute(QStringLiteral("Insert Into PJ_T35 (In_Declaracao, In_Seq_Empresa, In_Trimestre, "
                                           "In_Coluna, Linha_01) Values (?, ?, 4, 1, ?)"),
                            {d, empresas[i], 10 * (i + 1)});
    ASSERT_TRUE(Recalcula_Declaracao(true));
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(Banco_Dados
                             .Valor(QStringLiteral("Select Linha_02 from PJ_T35 Where In_Seq_Empresa = ?"),
                                    {empresas[i]})
                             .toDouble(),
                         20.0 * (i + 1));
    EXPECT_EQ(Seq_Empresa_Atual, empresas[1]);
}

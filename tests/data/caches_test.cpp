// The dictionary caches, loaded from a small dictionary of their own.

#include "data/banco_dados.h"
#include "data/caches.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace {

// Opens a fresh database and swaps its dictionary rows for a handful of known ones, so the
// expected lists can be written out in full.
class Caches : public ::testing::Test {
  protected:
    void SetUp() override {
        Banco_Dados = pasta.abre();
        // The delivered rows must go first or they would mix with those below. The table name is
        // pasted into the text because SQL cannot bind a name as a parameter.
        for (const char* t :
             {"DIC_LINHAS", "DIC_FICHAS", "DIC_PASTAS", "DIC_SIMBOLO", "DIC_MASCARA"})
            Banco_Dados.Execute(QStringLiteral("Delete from %1").arg(QLatin1String(t)));
        Banco_Dados.Execute(
            QStringLiteral("Insert into DIC_PASTAS VALUES(1, 'Cadastro'), (2, 'IRPJ')"));
        // Rows are written out of the order of their codes: the loaders must not
        // depend on the order in which the rows happen to come.
        const struct {
            const char* ficha;
            int pasta;
            const char* tabela;
            const char* titulo;
        } fichas[] = {
            {"04B", 2, "PJ_QUATRO_B", "Ficha 04B"}, {"R88", 2, "REG_88", nullptr},
            {"04A", 2, "PJ_QUATRO_A", "Ficha 04A"}, {"64", 2, "PJ_SESSENTA_QUATRO", "Ficha 64"},
            {"01", 1, "DECLARACAO", "Ficha 01"},    {"05", 9, "PJ_CINCO", "Folder without a row"},
            {"04C", 2, "PJ_QUATRO_C", "Ficha 04C"}, {"70", 2, "PJ_SETENTA", "Above 64"},
        };
        // A missing title is bound as a null QVariant, not as empty text; the null check on sheet
        // R88 depends on that difference.
        for (const auto& f : fichas)
            Banco_Dados.Execute(
                QStringLiteral("Insert into DIC_FICHAS (Nu_Ficha, Nu_Pasta, No_Tabela, "
                               "No_Descricao, Nu_Max_Colunas) VALUES(?, ?, ?, ?, 3)"),
                {QString::fromLatin1(f.ficha), f.pasta, QString::fromLatin1(f.tabela),
                 f.titulo ? QVariant(QString::fromLatin1(f.titulo)) : QVariant()});
        Banco_Dados.Execute(
            QStringLiteral("Insert into DIC_SIMBOLO VALUES(5, '(=)'), (0, ' '), (2, NULL)"));
        Banco_Dados.Execute(QStringLiteral("Insert into DIC_MASCARA VALUES(1, '###,##0.00')"));
    }
    void TearDown() override { Banco_Dados.Close(); }
    teste::PastaPrograma pasta;
};

// Sheets 04A, 04B and 04C share the number 4. 04B is inserted first, yet 04A must win because the
// code order decides. Number 5 gets its table even though folder 9 has no row.
TEST_F(Caches, TabelaPorNumeroVemDaPrimeiraVarianteEmOrdemDeCodigo) {
    Carrega_Tabelas_Fichas();
    EXPECT_EQ(TabelasPorFicha[4], QStringLiteral("PJ_QUATRO_A"));
    EXPECT_EQ(TabelasPorFicha[5], QStringLiteral("PJ_CINCO"));
    EXPECT_EQ(TabelasPorFicha[64], QStringLiteral("PJ_SESSENTA_QUATRO"));
    EXPECT_TRUE(TabelasPorFicha[1].isEmpty()); // sheets 01 to 03 have none here
}

TEST_F(Caches, TabFichasEmOrdemDeCodigoSemFichasDePastaAusente) {
    Carrega_Tab_Fichas();
    QStringList codigos;
    // Ult_Tab_Fichas is the index of the last filled row, not a count, hence the inclusive bound.
    // Seven sheets give 6, and the list holds 8 rows with the empty one at the end.
    for (int i = 0; i <= Ult_Tab_Fichas; ++i)
        codigos << Tab_Fichas[i][TF_Nu_Ficha].toString();
    // Sheet 05 is absent because its folder 9 is not in DIC_PASTAS. R88 comes last since letters
    // sort after digits.
    EXPECT_EQ(codigos, QStringList({"01", "04A", "04B", "04C", "64", "70", "R88"}));
    ASSERT_EQ(Tab_Fichas.size(), Ult_Tab_Fichas + 2);
    EXPECT_TRUE(Tab_Fichas.last()[TF_Nu_Ficha].isNull()); // the row after the last stays empty

    const LinhaTabFichas& r88 = Tab_Fichas[6];
    EXPECT_EQ(r88[TF_No_Pasta].toString(), QStringLiteral("IRPJ"));
    EXPECT_TRUE(r88[TF_No_Descricao].isNull());            // a value keeps its null
    EXPECT_FALSE(r88[TF_No_Descricao_Impressao].isNull()); // a text holds an empty text
    EXPECT_TRUE(r88[TF_No_Descricao_Impressao].toString().isEmpty());
    EXPECT_EQ(r88[TF_Nu_Max_Colunas].toInt(), 3);
    EXPECT_TRUE(r88[30].isNull());
}

TEST_F(Caches, ObtemDadoFichaComparaExatoEDevolveVazioParaCodigoDesconhecido) {
    // Obtem_Dado_Ficha reads from the loaded cache, so the loading has to come first.
    Carrega_Tab_Fichas();
    EXPECT_EQ(Obtem_Dado_Ficha(QStringLiteral("04A"), TF_No_Tabela).toString(),
              QStringLiteral("PJ_QUATRO_A"));
    EXPECT_EQ(Obtem_Dado_Ficha(QStringLiteral("01"), TF_No_Pasta).toString(),
              QStringLiteral("Cadastro"));
    // Unknown codes give nothing, never another sheet's value.
    EXPECT_TRUE(Obtem_Dado_Ficha(QStringLiteral("04a"), TF_No_Tabela).isNull());
    // Sheet 05 has a row in DIC_FICHAS, but the loader dropped it, so it looks just like an
    // unknown code.
    EXPECT_TRUE(Obtem_Dado_Ficha(QStringLiteral("05"), TF_No_Tabela).isNull());
    EXPECT_TRUE(Obtem_Dado_Ficha(QStringLiteral("04A"), 31).isNull());
}

TEST_F(Caches, SimbolosEMascarasPorCodigo) {
    Carrega_Tab_Simbolos();
    Carrega_Tab_Mascaras();
    // The position in the list is the code, so the list runs from 0 to the highest code, 5. The
    // absent codes 1, 3 and 4 and the NULL text of code 2 all come out as empty text.
    EXPECT_EQ(Tab_Simbolos, QStringList({" ", "", "", "", "", "(=)"}));
    EXPECT_EQ(Tab_Mascaras, QStringList({"", "###,##0.00"}));
}

} // namespace

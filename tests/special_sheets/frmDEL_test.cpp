// Sheet 57 typed with the keyboard: a kind typed with an apostrophe that no kind has
// is no kind; one that the table holds is found.

#include "janela_teste.h"

#include "shell/controles.h"
#include "special_sheets/janelas/frmDoacoesEleitorais.h"

#include <QPushButton>
#include <QTableView>

namespace {

using FichaDoacoes = JanelaTeste<frmDoacoesEleitorais>;

TEST_F(FichaDoacoes, NomeComApostrofo) {
    // The doubled quote is SQL's escape, so the stored name is "Comitê d'Campanha", with the
    // single apostrophe typed and read back below.
    Banco_Dados.Execute(QStringLiteral("Insert Into CB_TIPO_BENEFICIARIO (Co_Tipo_Beneficiario, No_Tipo_Beneficiario) "
                                       "Values ('04', 'Comitê d''Campanha')"));
    frmDoacoesEleitorais& j = Abre(QStringLiteral("57"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_DEL, QStringLiteral("INCLUIR"));
    EXPECT_EQ(Foco(), j.TDBMNu_CNPJ);
    Campo(CNPJ_B);
    // No kind has this name, yet the focus moves on to the next fields; the refusal comes only at
    // Ok, with 570040.
    Campo(QStringLiteral("Partido d'Oeste"));
    Campo(QStringLiteral("Dinheiro"));
    Campo(QStringLiteral("1500"));
    ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(Mostrou(QStringLiteral("570040")));
    EXPECT_EQ(Foco(), j.cmbTipoBeneficiario);
    // Selected whole, the refused name is replaced by the typing instead of being added to.
    j.cmbTipoBeneficiario->lineEdit()->selectAll();
    Campo(QStringLiteral("Comitê d'Campanha"));
    EXPECT_EQ(j.cmbTipoBeneficiario->BoundText(), QStringLiteral("04"));
    // The two Tabs pass over "Dinheiro" and 1500, which the refused Ok left in place, as the row
    // read at the end shows.
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_DEL, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();

    frmDoacoesEleitorais& k = Abre(QStringLiteral("57"));
    // A single row: the refused Ok stored nothing, and the second stored the entry once.
    ASSERT_EQ(k.Lista().Linhas(), 1);
    const auto* m = k.Grade()->model();
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("Comitê d'Campanha"));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("Dinheiro"));
    EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("1.500,00"));
}

} // namespace

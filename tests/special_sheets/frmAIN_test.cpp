// Sheet 28 typed with the keyboard: the benefit narrows the projects, a typed name
// with an apostrophe is looked up as any other, a malformed date is refused on leaving.

#include "janela_teste.h"

#include "shell/controles.h"
#include "special_sheets/janelas/frmAtividadesIncentivadas.h"

#include <QPushButton>
#include <QTableView>

namespace {

using FichaAtividades = JanelaTeste<frmAtividadesIncentivadas>;

TEST_F(FichaAtividades, DigitadaComOTeclado) {
    // A benefit whose name holds an apostrophe; its code allows project "0" alone.
    Banco_Dados.Execute(QStringLiteral("Insert Into CB_BENEFICIO_FISCAL (Co_Beneficio_Fiscal, No_Beneficio_Fiscal) "
                                       "Values ('9', 'Redução d''Água')"));
    frmAtividadesIncentivadas& j = Abre(QStringLiteral("28"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_AIN, QStringLiteral("INCLUIR"));
    EXPECT_EQ(Foco(), j.cmbBeneficioFiscal);
    // A name no benefit has, apostrophe and all, is no code.
    Campo(QStringLiteral("Isen'ção"));
    Campo(QStringLiteral("Implantação"));
    Campo(QStringLiteral("Portaria 1"));
    j.Ok();
    EXPECT_TRUE(Mostrou(QStringLiteral("280150")));
    EXPECT_EQ(Foco(), j.cmbBeneficioFiscal);
    // The name in the table is found: its code passes, and its only project is none.
    j.cmbBeneficioFiscal->lineEdit()->selectAll();
    Campo(QStringLiteral("Redução d'Água"));
    EXPECT_EQ(j.cmbBeneficioFiscal->BoundText(), QStringLiteral("9"));
    EXPECT_EQ(j.cmbProjeto->BoundText(), QString());
    j.Ok();
    EXPECT_TRUE(Mostrou(QStringLiteral("280160")));

    // Benefit 6 offers project 5 alone.
    j.cmbBeneficioFiscal->setFocus();
    j.cmbBeneficioFiscal->lineEdit()->selectAll();
    Campo(QStringLiteral("Redução de 25%"));
    ASSERT_EQ(j.cmbProjeto->count(), 1);
    EXPECT_EQ(j.cmbProjeto->itemData(0).toString(), QStringLiteral("5"));
    Tecla(Qt::Key_Down);
    EXPECT_EQ(j.cmbProjeto->BoundText(), QStringLiteral("5"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), j.TDBTAtoConcessorio);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), j.TDBMVigencia[0]);
    Campo(QStringLiteral("31022008"));
    EXPECT_TRUE(Mostrou(QStringLiteral("280200")));
    EXPECT_EQ(Foco(), j.TDBMVigencia[0]);
    EXPECT_EQ(j.TDBMVigencia[0]->Value(), QString());
    Campo(QStringLiteral("01022008"));
    Campo(QStringLiteral("31122012"));
    EXPECT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_AIN, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    // The whole project list is back for the list's names.
    EXPECT_EQ(j.cmbProjeto->count(), 9);

    frmAtividadesIncentivadas& k = Abre(QStringLiteral("28"));
    ASSERT_EQ(k.Lista().Linhas(), 1);
    const auto* m = k.Grade()->model();
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Redução de 25%"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("Modernização ou Ampliação com Redução de 25%"));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("Portaria 1"));
    EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("01/02/2008"));
    // Changing the benefit during a change empties the project.
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), k.cmdAlterar) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(k.cmbProjeto->BoundText(), QStringLiteral("5"));
    EXPECT_EQ(k.cmbProjeto->count(), 1);
    k.cmbBeneficioFiscal->lineEdit()->selectAll();
    Campo(QStringLiteral("Isenção"));
    EXPECT_EQ(k.cmbProjeto->BoundText(), QString());
    EXPECT_EQ(k.cmbProjeto->count(), 6);
    k.Cancelar();
}

} // namespace

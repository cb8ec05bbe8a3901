// Sheet 54 typed with the keyboard: a wrong CNPJ refused on leaving, the answer that
// narrows the revenue codes, the amounts each code opens, and the list read again.

#include "janela_teste.h"

#include "shell/controles.h"
#include "special_sheets/janelas/frmDemIRCSLLRetFonte.h"
#include "support/comando_falha.h"

#include <sqlite3.h>

#include <QPushButton>
#include <QTableView>

namespace {

using FichaRetencoes = JanelaTeste<frmDemIRCSLLRetFonte>;

TEST_F(FichaRetencoes, DigitadaComOTeclado) {
    frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
    Tecla(Qt::Key_Return); // Incluir
    ASSERT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
    EXPECT_EQ(Foco(), j.TDBMNu_CNPJ);
    EXPECT_EQ(j.cmbOrgaoPublico->currentText(), QStringLiteral("Não"));
    // The payer is no public body: only its codes and those of both are offered.
    for (int i = 0; i < j.cmbCodReceita->count(); ++i)
        EXPECT_NE(j.cmbCodReceita->itemData(i).toString(), QStringLiteral("2640"));
    Campo(QStringLiteral("11444777000162"));
    EXPECT_TRUE(Mostrou(QStringLiteral("540020")));
    EXPECT_EQ(Foco(), j.TDBMNu_CNPJ);
    EXPECT_EQ(j.TDBMNu_CNPJ->Value(), QString());
    Campo(QStringLiteral("11444777000161"));
    EXPECT_EQ(Foco(), j.TDBTNo_PJ);
    Campo(QStringLiteral("D'Ávila Serviços"));
    Tecla(Qt::Key_Tab); // the answer stays "Não"
    Campo(QStringLiteral("CSLL - Código 5952"));
    EXPECT_EQ(j.cmbCodReceita->BoundText(), QStringLiteral("5952"));
    EXPECT_FALSE(j.TDBNVa_IRRF->isEnabled());
    EXPECT_TRUE(j.TDBNVa_CSLLRF->isEnabled());
    EXPECT_FALSE(j.TDBNVa_ContPrev->isEnabled());
    EXPECT_EQ(Foco(), j.TDBNVa_Rendimento_Bruto);
    Campo(QStringLiteral("1000"));
    EXPECT_EQ(Foco(), j.TDBNVa_CSLLRF) << Nome_Foco().toStdString();
    Campo(QStringLiteral("10,5"));
    EXPECT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_DEM, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Rodape(QStringLiteral("Va_CSLLRF")), QStringLiteral("10,50"));
    EXPECT_EQ(Rodape(QStringLiteral("Va_IRRF")), QStringLiteral("0,00"));

    // Changing the answer narrows the codes and lets the chosen one go.
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), j.cmdAlterar);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_DEM, QStringLiteral("ALTERAR"));
    EXPECT_EQ(j.cmbCodReceita->BoundText(), QStringLiteral("5952"));
    j.cmbOrgaoPublico->setFocus();
    Tecla(Qt::Key_Up); // "Sim"
    EXPECT_EQ(j.cmbOrgaoPublico->BoundText(), QStringLiteral("1"));
    EXPECT_EQ(j.cmbCodReceita->BoundText(), QString());
    EXPECT_EQ(j.cmbCodReceita->count(), 3);
    EXPECT_TRUE(j.TDBNVa_IRRF->isEnabled());
    Tecla(Qt::Key_Escape);
    j.Cancelar();

    frmDemIRCSLLRetFonte& k = Abre(QStringLiteral("54"));
    ASSERT_EQ(k.Lista().Linhas(), 1);
    EXPECT_EQ(k.Grade()->model()->index(0, 1).data().toString(), QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(k.Grade()->model()->index(0, 2).data().toString(), QStringLiteral("D'Ávila Serviços"));
    EXPECT_EQ(k.Grade()->model()->index(0, 3).data().toString(), QStringLiteral("Não"));
    EXPECT_EQ(k.cmbCodReceita->count(), 26);
}

// An Ok whose commit fails, and the rollback after it too, closes the connection: the
// box says the row was not kept and the list stays in its editing state. The next Ok,
// the first to use the database again, stores the row, and the catalogue's texts read
// as before.
TEST_F(FichaRetencoes, OkCujaConfirmacaoEDesfazimentoFalhamGravaNaVezSeguinte) {
    frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
    const QString aviso = Compoe_Mensagem(QStringLiteral("540020"));
    const auto linhas = [] {
        return Banco_Dados.Valor(QStringLiteral("Select count(*) from PJ_IR_FONTE")).toInt();
    };
    Tecla(Qt::Key_Return); // Incluir
    ASSERT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
    Campo(QStringLiteral("11444777000161"));
    Campo(QStringLiteral("Fonte"));
    Tecla(Qt::Key_Tab);
    Campo(QStringLiteral("CSLL - Código 5952"));
    Campo(QStringLiteral("1000"));
    Campo(QStringLiteral("10,5"));
    ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    tela.caixas.clear();
    {
        teste::ComandoFalha falha;
        falha.ArmaConfirmacaoSemDesfazimento();
        Tecla(Qt::Key_Return);
        ASSERT_TRUE(falha.Falhou());
    }
    EXPECT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
    tela.caixas.clear();
    j.cmdOk->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Modo_DEM, QStringLiteral("GRID"));
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(Rodape(QStringLiteral("Va_CSLLRF")), QStringLiteral("10,50"));
    EXPECT_EQ(Compoe_Mensagem(QStringLiteral("540020")), aviso);
}

} // namespace

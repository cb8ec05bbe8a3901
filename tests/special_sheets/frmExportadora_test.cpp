// Sheet 59 typed with the keyboard: an incomplete NCM refused on leaving, two sales to
// one trading company, and the CNPJ shown with its mask while the list is browsed.

#include "janela_teste.h"

#include "shell/controles.h"
#include "special_sheets/janelas/frmExportadora.h"

#include <QPushButton>
#include <QTableView>

namespace {

// Drives one window by keystrokes alone, so each key acts on whatever holds the focus and the
// focus checks guard the keys after them. Two sales are entered through a first window, then a
// second window is opened to check the rows it lists.
class FichaVendas : public JanelaTeste<frmExportadora> {
  protected:
    // Destroys the previous window before the next is built, since reset alone would build the new
    // one first; a reference from an earlier call dangles afterwards.
    frmExportadora& Abre59() {
        janela.reset();
        Ficha_Corrente = QStringLiteral("59");
        janela.reset(Nova_EfetuouVendasExportadora());
        janela->resize(1000, 700);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        QApplication::processEvents();
        return *janela;
    }
    // One sale typed from Incluir to Ok.
    void Venda(const QString& cnpj, const QString& ncm, const QString& valor) {
        // Needs the focus on Incluir, which this Return presses.
        Tecla(Qt::Key_Return);
        Campo(cnpj);
        Campo(ncm);
        Campo(valor);
        Tecla(Qt::Key_Return);
    }
};

TEST_F(FichaVendas, DigitadaComOTeclado) {
    frmExportadora& j = Abre59();
    EXPECT_EQ(Foco(), j.cmdIncluir);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), j.cnpj);
    Campo(CNPJ_B);
    // Seven digits, one short: the field is emptied and keeps the focus, so the eight-digit retry
    // goes into it.
    Campo(QStringLiteral("1234567"));
    EXPECT_TRUE(Mostrou(QStringLiteral("590050")));
    EXPECT_EQ(Foco(), j.TDBMCo_NCM);
    EXPECT_EQ(j.TDBMCo_NCM->Value(), QString());
    Campo(QStringLiteral("12345678"));
    Campo(QStringLiteral("10.5"));
    ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_VC, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), j.cmdIncluir);
    Venda(QStringLiteral("33000167000101"), QStringLiteral("87654321"), QStringLiteral("1"));
    ASSERT_EQ(Modo_VC, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    // 10.5 from the first sale plus 1 from the second.
    EXPECT_EQ(Rodape(QStringLiteral("Va_Venda")), QStringLiteral("11,50"));

    frmExportadora& k = Abre59();
    ASSERT_EQ(k.Lista().Linhas(), 2);
    EXPECT_EQ(k.cnpj->displayText(), QStringLiteral("11.444.777/0001-61"));
    Tecla(Qt::Key_Down);
    EXPECT_EQ(k.cnpj->displayText(), QStringLiteral("33.000.167/0001-01"));
    // Second row, third column: 87654321 gains its dots only for display.
    EXPECT_EQ(k.Grade()->model()->index(1, 2).data().toString(), QStringLiteral("8765.43.21"));
}

} // namespace

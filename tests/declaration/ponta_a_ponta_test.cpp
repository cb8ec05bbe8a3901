// A new user's first day, offscreen, end to end: the program starts over a fresh
// database, a declaration is created through the "Nova" window, the company's name and
// phone go into sheet 02, a value is typed into a generic sheet, the declaration and the
// program are closed; a second start opens the declaration and finds all as it was.

#include "data/banco_dados.h"
#include "data/caches.h"
#include "declaration/frmDadPJ.h"
#include "declaration/janelas.h"
#include <QDialog>
#include "declaration/janelas_gerais.h"
#include "sheets/engine/motor.h"
#include "sheets/janelas/frmGenerico.h"
#include "sheets/janelas/registro_fichas.h"
#include "shell/MDIVorn.h"
#include "shell/controles.h"
#include "shell/frmAbertura.h"
#include "shell/grade.h"
#include "shell/inicio.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "support/duplos.h"
#include "support/banco_teste.h"
#include "support/janelas_teste.h"
#include "support/programa_teste.h"
#include "shell/aplicacao.h"
#include "support/espera.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>

namespace {

using teste::Digita;
using teste::Escolhe;
using teste::Filho;
using teste::NaJanelaModal;

// Drives the whole program through its windows, as a user would, and checks the result on screen
// and in the database. The fixture registers the sheet, declaration and general windows, and the
// single test keeps the new declaration's id to query its row and recognise it later. The order
// matters: what is typed on the first day must be stored before the program ends, because the
// second start has only the database to read from.
class PontaAPonta : public teste::ProgramaTeste {
protected:
    void Registra() override {
        Registra_Janelas_Fichas();
        Registra_Janelas_Declaracao();
        Registra_Janelas_Gerais();
    }
    // The column name is placed into the SQL text, since a parameter can stand only for a value;
    // the id is bound. A row that is not found gives an empty string.
    QString DaDeclaracao(const char* campo) {
        return Banco_Dados
            .Valor(QStringLiteral("Select %1 from DECLARACAO Where In_Declaracao = ?").arg(QLatin1String(campo)),
                   {id})
            .toString()
            .trimmed();
    }

    // Stays 0 until the declaration has been created, so DaDeclaracao is of use only after that.
    qint32 id = 0;
};

TEST_F(PontaAPonta, CriaPreencheFechaEReabre) {
    principal = Inicia();
    ASSERT_NE(principal, nullptr);
    EXPECT_EQ(principal->Declaracoes(), 0);

    // Nova
    NaJanelaModal([](QWidget* nova) {
        Digita(nova, "mskCNPJ", QStringLiteral("11222333000181"));
        Digita(nova, "TDBMPerInicial", QStringLiteral("0101"));
        Escolhe(nova, "cboFormaTributacao", QStringLiteral("1"));
        Escolhe(nova, "cboQualificacao", QStringLiteral("1"));
        Escolhe(nova, "cboApuracao", QStringLiteral("1"));
        Filho<QRadioButton>(nova, "optPJSujeitaAliquota15_2")->click();
        Filho<QRadioButton>(nova, "optRTT2")->click();
        Filho<QCheckBox>(nova, "chkInformacoesEconomicas1")->click();
        Filho<QCheckBox>(nova, "chkIPI")->click();
        auto* ok = Filho<QPushButton>(nova, "cmdOK");
        EXPECT_TRUE(ok->isEnabled());
        // Clicking a disabled button does nothing in Qt, so the modal window would stay open and
        // the test would hang. Rejecting it lets the test go on and fail at the id check.
        if (!ok->isEnabled())
            static_cast<QDialog*>(nova)->reject();
        ok->click();
    });
    // The handler above has to be in place first, because the action returns only once the modal
    // window has closed. The id can therefore be read on the next line.
    principal->Item(QStringLiteral("mnuNova_Decla"))->trigger();
    id = Declaracao_Atual.In_Declaracao;
    ASSERT_NE(id, 0) << tela.Textos().join('|').toStdString();
    ASSERT_NE(principal->Janela_Filha(), nullptr);

    // Sheet 02: the company's name and phone, each stored as its field is left.
    QWidget* ficha02 = AbreNo(0, QStringLiteral("02"));
    ASSERT_NE(ficha02, nullptr);
    ASSERT_EQ(ficha02->objectName(), QStringLiteral("frmDadPJ"));
    Digita(ficha02, "TDBTNome", QStringLiteral("PRIMEIRO DIA LTDA"));
    Digita(ficha02, "TDBTTel", QStringLiteral("33334444"));
    // The name must also reach the main window's label, not just the field it was typed into.
    EXPECT_EQ(principal->lblRazao()->text().trimmed(), QStringLiteral("PRIMEIRO DIA LTDA"));

    // A generic sheet: a value typed into its first input cell.
    QWidget* w04 = AbreNo(1, QStringLiteral("04A"));
    auto* ficha04 = qobject_cast<frmGenerico*>(w04);
    ASSERT_NE(ficha04, nullptr) << (w04 ? w04->objectName().toStdString() : "nenhuma");
    // The window's first paint put the cursor, and the focus, on the grid's value area.
    ASSERT_EQ(QApplication::focusWidget(), ficha04->Grade().Divisao(1));
    // The row indexes Tab_Linhas below, so a negative one has to stop the test first.
    const int linha = ficha04->Grade().Bookmark(), coluna = ficha04->Grade().Col();
    ASSERT_GE(linha, 0);
    // Item, quarter and table are copied now, while this sheet is loaded, because the globals they
    // come from are not to be relied on after closing.
    const int item = Tab_Linhas[linha].Nu_item;
    const int trimestre = Obtem_Trimestre_Coluna(coluna);
    const QString tabela = Dados_Ficha.No_Tabela;
    // The focused widget is asked for again at each key, since typing may open an editor that
    // takes the focus from the grid.
    for (const char c : {'1', '2', '3', '4', ',', '5'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The same value appears in three forms: 1234,5 as typed in the matrix, the number 1234.5 in
    // the database, and 1.234,50 when the grid displays it.
    EXPECT_EQ(Matriz_Ficha(linha, coluna), QStringLiteral("1234,5"));

    // Fechar, then the program.
    principal->Item(QStringLiteral("mnuFechar_Decla"))->trigger();
    EXPECT_EQ(principal->Janela_Filha(), nullptr);
    // Closing sets the current id back to 0, which is why the test keeps its own copy.
    EXPECT_EQ(Declaracao_Atual.In_Declaracao, 0);
    Encerra();

    // What the database holds after the first day.
    Banco_Dados = pasta.abre();
    EXPECT_EQ(DaDeclaracao("No_Nome_Empresarial"), QStringLiteral("PRIMEIRO DIA LTDA"));
    EXPECT_EQ(DaDeclaracao("Nu_Telefone"), QStringLiteral("33334444"));
    // The item number, padded to two digits, gives the column: item 1 is stored in Linha_01.
    const QString campoValor = QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
    EXPECT_DOUBLE_EQ(Banco_Dados
                         .Valor(QStringLiteral("Select %1 from %2 Where In_Declaracao = ? And In_Trimestre = ? And "
                                               "In_Ficha = '04A'")
                                    .arg(campoValor, tabela),
                                {id, trimestre})
                         .toDouble(),
                     1234.5);
    // The test's own connection is closed before the program starts again and opens the database
    // itself.
    Banco_Dados.Close();

    // The second day: a new start, Abrir, and everything is back.
    tela.caixas.clear();
    principal = Inicia();
    ASSERT_NE(principal, nullptr);
    EXPECT_EQ(principal->Declaracoes(), 1);
    NaJanelaModal([](QWidget* abrir) {
        auto* grade = Filho<QTableView>(abrir, "grdAbrir");
        ASSERT_EQ(grade->model()->rowCount(), 1);
        // The row is made current before OK is pressed, so that the window knows which declaration
        // to open.
        grade->setCurrentIndex(grade->model()->index(0, 0));
        Filho<QPushButton>(abrir, "cmdOk")->click();
    });
    principal->Item(QStringLiteral("mnuAbrir_Decla"))->trigger();
    ASSERT_EQ(Declaracao_Atual.In_Declaracao, id);
    EXPECT_EQ(principal->lblRazao()->text().trimmed(), QStringLiteral("PRIMEIRO DIA LTDA"));

    // The windows of the first day went with the closed program, so both sheet pointers must be
    // fetched again.
    ficha02 = AbreNo(0, QStringLiteral("02"));
    ASSERT_NE(ficha02, nullptr);
    EXPECT_EQ(Filho<QLineEdit>(ficha02, "TDBTNome")->text().trimmed(), QStringLiteral("PRIMEIRO DIA LTDA"));
    // The phone field may show punctuation, so everything but the digits is removed before
    // comparing.
    EXPECT_EQ(Filho<QLineEdit>(ficha02, "TDBTTel")->text().remove(QRegularExpression(QStringLiteral("\\D"))),
              QStringLiteral("33334444"));

    ficha04 = qobject_cast<frmGenerico*>(AbreNo(1, QStringLiteral("04A")));
    ASSERT_NE(ficha04, nullptr);
    ModeloMatriz& m = ficha04->Grade().Matriz();
    EXPECT_EQ(m.data(m.index(linha, coluna), Qt::DisplayRole).toString(), QStringLiteral("1.234,50"));
    // The list was cleared before the second start, so this covers the second day alone: reopening
    // must not show any message box.
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
}

} // namespace

int main(int argc, char** argv) {
    // A platform already chosen in the environment is respected. The default must be set before
    // the application object exists, because Qt picks its platform when that is built.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created before the tests run, since Qt widgets cannot exist without an application object.
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Ctrl+P as a new user presses it, offscreen over the whole program: a declaration
// just created through "Nova" is verified, its issues are listed and printed into a
// PDF; then a run that fails on the disk shows why, lists nothing and changes nothing.

#include "data/banco_dados.h"
#include "declaration/janelas.h"
#include "declaration/janelas_gerais.h"
#include "platform/print/impressora_qt.h"
#include "sheets/janelas/registro_fichas.h"
#include "shell/MDIVorn.h"
#include "shell/frmAbertura.h"
#include "shell/impressao.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "support/banco_teste.h"
#include "support/duplos.h"
#include "support/janelas_teste.h"
#include "support/programa_teste.h"
#include "support/texto_pdf.h"
#include "verification/janelas/registro.h"
#include "verification/verificacao.h"
#include "support/espera.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using teste::Digita;
using teste::Escolhe;
using teste::Filho;
using teste::NaJanelaModal;
using teste::QuandoAparecer;

// Drives one declaration through two verification runs in the real main window, the second run
// starting from what the first left in the database. The fixture registers the windows the program
// can open, and the test answers each modal window through a callback set up before the action
// that opens it. Database snapshots taken around the second run show whether it left anything
// behind.
class CtrlP : public teste::ProgramaTeste {
  protected:
    void Registra() override {
        Registra_Janelas_Fichas();
        Registra_Janelas_Declaracao();
        Registra_Janelas_Gerais();
        Registra_Janelas_Verificacao();
    }
    void TearDown() override {
        // The test registers a printer that is a local of its own body, already destroyed at this
        // point, so the pointer is cleared before the base class shuts the program down.
        DefineImpressora(nullptr);
        Trabalhos_Impressao = TrabalhosImpressao();
        ProgramaTeste::TearDown();
    }
    // Presses Ctrl+P in the main window, as the keyboard does.
    void CtrlPNaPrincipal() {
        // Activation arrives through the event loop, and Qt shortcuts fire only in the active
        // window, hence the wait before the key.
        principal->activateWindow();
        EXPECT_TRUE(teste::Espera([this] { return QApplication::activeWindow() == principal; }));
        QTest::keyClick(principal, Qt::Key_P, Qt::ControlModifier);
    }
    // Joins the values of four tables into one text, each closed by a bar, so a changed amount or
    // an extra row makes two snapshots differ.
    QString Retrato() {
        QString t;
        for (const char* tabela : {"ERRO_PENDENCIA", "PARAMETROS_FISCAIS", "DECLARACAO", "TRANSPORTE"}) {
            db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from %1").arg(QLatin1String(tabela)),
                                                         db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                for (int i = 0; i < rs.FieldCount(); ++i)
                    t += rs.Valor(i).toString() + QLatin1Char('|');
        }
        return t;
    }

    teste::PastaTemporaria pastaPdf;
};

TEST_F(CtrlP, NovaDeclaracaoVerificadaListadaEImpressa) {
    principal = Inicia();
    ASSERT_NE(principal, nullptr);
    NaJanelaModal([](QWidget* nova) {
        // The check digits must agree with the rest: 112223330001 gives the weighted sum 102,
        // remainder 3, digit 8; with the 8 added, 120, remainder 10, digit 1.
        Digita(nova, "mskCNPJ", QStringLiteral("11222333000181"));
        Digita(nova, "TDBMPerInicial", QStringLiteral("0101"));
        Escolhe(nova, "cboFormaTributacao", QStringLiteral("1"));
        Escolhe(nova, "cboQualificacao", QStringLiteral("1"));
        Escolhe(nova, "cboApuracao", QStringLiteral("1"));
        Filho<QRadioButton>(nova, "optPJSujeitaAliquota15_2")->click();
        Filho<QRadioButton>(nova, "optRTT2")->click();
        Filho<QPushButton>(nova, "cmdOK")->click();
    });
    principal->Item(QStringLiteral("mnuNova_Decla"))->trigger();
    const qint32 id = Declaracao_Atual.In_Declaracao;
    ASSERT_NE(id, 0) << tela.Textos().join('|').toStdString();
    ASSERT_NE(principal->Janela_Filha(), nullptr);
    // Emptied so that the later check sees only boxes raised by verifying and printing.
    tela.caixas.clear();

    // A new declaration lacks its registration data: the list shows the errors.
    const QString arquivo = pastaPdf.arquivo(QStringLiteral("pendencias.pdf"));
    impressao::ImpressoraQt pdf(arquivo);
    DefineImpressora(&pdf);
    QString erros, primeira;
    int linhas = 0;
    // Printing comes before closing because both buttons belong to the list, which must still be
    // open.
    const auto vigia = QuandoAparecer(QStringLiteral("frmVerifica"), [&](QWidget* lista) {
        erros = Filho<QLabel>(lista, "PanErro")->text();
        auto* grade = Filho<QTableView>(lista, "TDBGrid1");
        linhas = grade->model()->rowCount();
        primeira = grade->model()->index(0, 2).data().toString();
        QTest::mouseClick(Filho<QPushButton>(lista, "CmdImprimir"), Qt::LeftButton);
        QTest::mouseClick(Filho<QPushButton>(lista, "ComFechar"), Qt::LeftButton);
    });
    CtrlPNaPrincipal();
    // The row count is set while the list is still open, so the second condition waits until
    // printing and closing are over.
    EXPECT_TRUE(teste::Espera([&] { return linhas > 0 && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(erros, QStringLiteral("Total de Erros - %1").arg(TotalErros));
    EXPECT_GT(TotalErros, 0);
    EXPECT_EQ(linhas, TotalErros + TotalAvisos);
    EXPECT_FALSE(Veredito_Verificacao().PermiteGravar(id));
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
    // Without the text extraction tool the printed content goes unchecked; the rest of the test
    // still runs.
    if (!teste::Pdftotext().isEmpty()) {
        // Collapsing white space keeps a line break in the page from splitting a searched phrase.
        const QString impresso = teste::TextoDoPdf(arquivo).simplified();
        EXPECT_TRUE(impresso.contains(QStringLiteral("RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS"))) << impresso.toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("Nome empresarial não informado."))) << impresso.toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("TOTAL DE ERROS = %1").arg(TotalErros)));
    }

    // The disk gives way in the middle of the next run: its message, no list, the
    // database as it was, and writing blocked.
    const QString antes = Retrato();
    // A temporary trigger belongs to the connection and stays out of the database file. Abort
    // undoes only the failing insert, so restoring what the run changed earlier is left to the
    // program.
    Banco_Dados.Execute(QStringLiteral("Create Temp Trigger falha Before Insert On ERRO_PENDENCIA Begin "
                                       "Select Raise(Abort, 'disco cheio'); End"));
    bool listou = false;
    // Reached only if the list wrongly opens; closing it lets the wait below end and the test
    // report it.
    const auto vigia2 = QuandoAparecer(QStringLiteral("frmVerifica"), [&](QWidget* lista) {
        listou = true;
        lista->close();
    });
    CtrlPNaPrincipal();
    EXPECT_TRUE(teste::Espera([&] { return !tela.caixas.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_FALSE(listou);
    // Stops here on a mismatch, since the next line reads the first box.
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_TRUE(tela.caixas[0].texto.contains(Compoe_Mensagem(QStringLiteral("009000")))) << tela.caixas[0].texto.toStdString();
    Banco_Dados.Execute(QStringLiteral("Drop Trigger falha"));
    // The snapshot was taken after the first run, so its issue rows must survive too.
    EXPECT_EQ(Retrato(), antes);
    EXPECT_FALSE(Veredito_Verificacao().PermiteGravar(id));
}

} // namespace

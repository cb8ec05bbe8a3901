// The verification windows offscreen: the issue list's model, the wait window's three
// endings, and the list's print button.

#include "verificacao_teste.h"

#include "data/banco_dados.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/registro_janelas.h"
#include "support/impressora_gravada.h"
#include "support/janelas_teste.h"
#include "verification/janelas/frmEscala.h"
#include "verification/janelas/frmVerifica.h"
#include "verification/janelas/modelo_pendencias.h"
#include "verification/janelas/registro.h"
#include "verification/pendencias.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>


namespace {

using teste::QuandoAparecer;

// Each test starts from the same shared state: an empty window registry filled again by
// Registra_Janelas_Verificacao, and a declaration that raises no issue until the test spoils it.
// What a test changes in the global registry, print jobs or printer is put back in TearDown, so
// tests do not depend on their order.
class Janelas : public VerificacaoTeste {
  protected:
    void SetUp() override {
        VerificacaoTeste::SetUp();
        Registro() = RegistroJanelas();
        Registra_Janelas_Verificacao();
        AbreDeclaracaoCorreta();
    }
    void TearDown() override {
        Registro() = RegistroJanelas();
        Trabalhos_Impressao = TrabalhosImpressao();
        // A test's ImpressoraGravada is a local of the test body and is already destroyed here, so
        // the global printer pointer has to be dropped before other code can use it.
        DefineImpressora(nullptr);
        VerificacaoTeste::TearDown();
    }
    // Shows the wait window as the menu command does and waits until it has closed.
    void Escala() {
        // exec returns only after the window has closed, so a test that must act on the list
        // window has to set its QuandoAparecer watcher before calling this.
        frmEscala escala;
        escala.exec();
    }
};

TEST_F(Janelas, ModeloDaListaComIPIESequencia) {
    // The check is registered for sheet 19 but records an issue of sheet 19 and then one of sheet
    // 08. Recording order thus differs from report order, and the rows below prove the sorting.
    Registra_Critica(QStringLiteral("19"), [](const QString&, ProgressoVerificacao&) {
        GravaPendencia(QStringLiteral("000040"), QStringLiteral("19"), {.estabelecimento = QStringLiteral(" / 0001-81")});
        GravaPendencia(QStringLiteral("001450"), QStringLiteral("08"), {.sequencia = QStringLiteral("Março"), .linha = 4});
    });
    Declaracao_Atual.In_IPI = "1";
    // This start of the period raises the third issue, the AVISO of sheet 01, beside the two that
    // the check records.
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("Da_Periodo_Inicial"), QStringLiteral("0201"));
    ASSERT_EQ(VerificaPendencias(janela), 3);
    ModeloPendencias modelo;
    // The tester is attached before the first load, so it watches both calls of Carrega; in Fatal
    // mode a broken model rule aborts the run.
    QAbstractItemModelTester testador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    modelo.Carrega(SQLPendencias);
    ASSERT_EQ(modelo.rowCount(), 3);
    EXPECT_EQ(modelo.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Descrição "));
    auto celula = [&](int l, int c) { return modelo.data(modelo.index(l, c)).toString(); };
    // Report order: sheet 01, then 08, then 19.
    EXPECT_EQ(celula(0, 1), QStringLiteral("AVISO"));
    EXPECT_TRUE(celula(0, 2).startsWith(QStringLiteral("O período informado")));
    EXPECT_EQ(celula(1, 1), QStringLiteral("ERRO"));
    EXPECT_EQ(celula(1, 2), QStringLiteral("Março - Linha 04\nValor excede a capacidade de cálculo."));
    // The establishment " / 0001-81" is appended to "IPI" as recorded, with its leading space. The
    // expected text writes "Ficha 19 - " itself, which is 11 characters, so mid(11) drops a prefix
    // of that length from the stored description.
    EXPECT_EQ(celula(2, 0), QStringLiteral("IPI / 0001-81\nFicha 19 - ") +
                                Banco_Dados.Valor(QStringLiteral("Select No_Descricao from DIC_FICHAS Where Nu_Ficha = '19'"))
                                    .toString()
                                    .mid(11));
    modelo.Carrega(SQLPendencias); // read again: the same rows
    EXPECT_EQ(modelo.rowCount(), 3);
}

TEST_F(Janelas, EscalaSemPendenciaDizQueNaoExiste) {
    Escala();
    EXPECT_EQ(tela.textos, QStringList{QStringLiteral("Não existe Pendência.")});
}

TEST_F(Janelas, EscalaSemDeclaracaoFechaSemMostrarNada) {
    // Only the table row goes; the record in memory stays open, so the pass starts and finds no
    // declaration in the database.
    Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
    bool lista = false;
    // If the list does appear, the callback closes it as well as noting it: otherwise the modal
    // window would keep Escala from returning and the test would hang instead of failing.
    const auto vigia = QuandoAparecer(QStringLiteral("frmVerifica"), [&](QWidget* w) {
        lista = true;
        w->close();
    });
    Escala();
    EXPECT_FALSE(lista);
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
}

TEST_F(Janelas, EscalaComAvisosMostraAListaQueImprime) {
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("Da_Periodo_Inicial"), QStringLiteral("0201"));
    ImpressoraGravada impressora;
    DefineImpressora(&impressora);
    QStringList vistos;
    // The callback runs while Escala is still blocked in exec. It only collects what the window
    // shows, presses print and then close; the comparisons come after Escala returns.
    const auto vigia = QuandoAparecer(QStringLiteral("frmVerifica"), [&](QWidget* lista) {
        vistos << lista->findChild<QLabel*>(QStringLiteral("PanErro"))->text()
               << lista->findChild<QLabel*>(QStringLiteral("panAviso"))->text()
               << lista->findChild<QLabel*>(QStringLiteral("PanCgcPend"))->text()
               << lista->findChild<QLabel*>(QStringLiteral("PanTofgPend"))->text()
               << lista->findChild<QLabel*>(QStringLiteral("Pandatapend"))->text();
        auto* grade = lista->findChild<QTableView*>(QStringLiteral("TDBGrid1"));
        vistos << QString::number(grade->model()->rowCount());
        lista->findChild<QPushButton*>(QStringLiteral("CmdImprimir"))->click();
        lista->findChild<QPushButton*>(QStringLiteral("ComFechar"))->click();
    });
    Escala();
    EXPECT_EQ(vistos, (QStringList{"Total de Erros - 0", "Total de Avisos - 1", "11.222.333/0001-81", "2008",
                                   "Original", "1"}));
    // The recorder keeps every printer call as text, so exactly one entry with " Aviso - " means
    // that the single notice was printed once.
    EXPECT_EQ(impressora.chamadas.filter(QStringLiteral(" Aviso - ")).size(), 1)
        << impressora.chamadas.join('\n').toStdString();
    EXPECT_EQ(impressora.chamadas.last(), QStringLiteral("F"));
}

// Enter in the list prints nothing and leaves the window open: neither button is the
// window's default. On Imprimir, Enter is that button's, and prints.
TEST_F(Janelas, EnterNaListaNaoImprime) {
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("Da_Periodo_Inicial"), QStringLiteral("0201"));
    ImpressoraGravada impressora;
    DefineImpressora(&impressora);
    // Failures are gathered as sentences inside the callback and checked at the end, so that one
    // wrong step does not hide the later ones.
    QStringList faltas;
    const auto vigia = QuandoAparecer(QStringLiteral("frmVerifica"), [&](QWidget* lista) {
        auto* grade = lista->findChild<QTableView*>(QStringLiteral("TDBGrid1"));
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // table itself. It selects the first row as a user would before pressing Enter.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(0, 0)).center());
        QTest::keyClick(grade, Qt::Key_Return);
        // This has to be checked before the print button is used, because the later print adds to
        // the same list of calls.
        if (!impressora.chamadas.isEmpty())
            faltas << QStringLiteral("Enter na lista imprimiu");
        if (!lista->isVisible())
            faltas << QStringLiteral("Enter na lista fechou a janela");
        auto* imprimir = lista->findChild<QPushButton*>(QStringLiteral("CmdImprimir"));
        imprimir->setFocus(Qt::TabFocusReason);
        QTest::keyClick(imprimir, Qt::Key_Return);
        if (impressora.chamadas.filter(QStringLiteral(" Aviso - ")).size() != 1)
            faltas << QStringLiteral("Enter em Imprimir não imprimiu a lista");
        lista->findChild<QPushButton*>(QStringLiteral("ComFechar"))->click();
    });
    Escala();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

TEST_F(Janelas, EscalaComFalhaNaoMostraALista) {
    // An empty company name gives the pass an issue to record. Without one nothing would be
    // inserted in ERRO_PENDENCIA and the trigger below would never fire.
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("No_Nome_Empresarial"), QString());
    // The trigger aborts every insert in the issue table, which stands for a database failure in
    // the middle of the pass.
    Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Insert On ERRO_PENDENCIA Begin "
                                       "Select Raise(Abort, 'disco cheio'); End"));
    bool lista = false;
    const auto vigia = QuandoAparecer(QStringLiteral("frmVerifica"), [&](QWidget* w) {
        lista = true;
        w->close();
    });
    Escala();
    EXPECT_FALSE(lista);
    // The size is asserted because the next line indexes the first message.
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_TRUE(tela.textos[0].contains(Compoe_Mensagem(QStringLiteral("009000")))) << tela.textos[0].toStdString();
    // A pass that failed must not leave a verdict that allows the declaration to be recorded, even
    // though no issue reached the table.
    EXPECT_FALSE(Veredito_Verificacao().PermiteGravar(Declaracao_Atual.In_Declaracao));
}

} // namespace

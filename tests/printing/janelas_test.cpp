// The print selection and the progress window offscreen, driven as a user drives them,
// printing to PDF files that are read back.

#include "impressao_teste.h"

#include "printing/execucao.h"
#include "printing/janelas/frmImprimir_Decla.h"
#include "printing/selecao.h"
#include "shell/impressao.h"
#include "shell/principal.h"
#include "shell/aplicacao.h"
#include "support/impressora_pdfs.h"
#include "support/texto_pdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Drives the selection window over the fixture's declarations. Tests create the declarations
// first, then open the window, and click only after that, since the widget pointers are set when
// it opens.
class JanelasImpressao : public ImpressaoTeste {
  protected:
    void SetUp() override {
        ImpressaoTeste::SetUp();
        Titulo_Aplicativo = QStringLiteral("VORN 2009 V2.1");
    }
    void TearDown() override {
        // The window goes before the base teardown, which removes the printer and the test's data.
        // The guarded pointer is null if the window was never opened or is already destroyed, and
        // deleting null does nothing.
        delete janela;
        ImpressaoTeste::TearDown();
    }
    void Abre_Janela() {
        janela = new frmImprimir_Decla;
        janela->show();
        QApplication::setActiveWindow(janela);
        QApplication::processEvents();
        // Widgets are looked up by object name, so renaming one in the window makes its pointer
        // null and the assertion below fail.
        grade = janela->findChild<QTableView*>(QStringLiteral("grdImpressao"));
        pastas = janela->findChild<QTableView*>(QStringLiteral("grdPastas"));
        completa = janela->findChild<QCheckBox*>(QStringLiteral("chkdeclaracaoCompleta"));
        ok = janela->findChild<QPushButton*>(QStringLiteral("cmdOk"));
        todas = janela->findChild<QPushButton*>(QStringLiteral("cmdTodas"));
        ASSERT_TRUE(grade && pastas && completa && ok && todas);
    }
    static void Clica(QTableView* g, int linha) {
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the table. Clicking a chosen row again takes it out of the selection, and the
        // tests rely on that.
        const QRect r = g->visualRect(g->model()->index(linha, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    // Finds a folder by the text of its first column, so tests need not know its row; -1 means
    // that no row has that name.
    static int Linha_Da_Pasta(QTableView* g, const QString& nome) {
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, 0).data().toString() == nome)
                return r;
        return -1;
    }
    // Counts the rows of all declarations, not just those of the chosen one.
    int Linhas_TabImpress() {
        return Banco_Dados.Valor(QStringLiteral("SELECT count(*) FROM TabImpress")).toInt();
    }

    QPointer<frmImprimir_Decla> janela;
    QTableView* grade = nullptr;
    QTableView* pastas = nullptr;
    QCheckBox* completa = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* todas = nullptr;
};

// The states of Ok, the check box and the folder grid after each step of a user.
TEST_F(JanelasImpressao, OkEModoPorDeclaracoesEPastasEscolhidas) {
    Cria_Preenchida();
    Cria(Com_Todas_Opcoes(Escolhas(CNPJ_B, "2", "0", "1")));
    // The year column shows the years of the database's header.
    AnoCalendarioAtual = QStringLiteral("2018");
    Abre_Janela();
    EXPECT_EQ(grade->model()->index(0, 3).data().toString(), QStringLiteral("2018"));
    // Put back once the grid has been read, so the remaining steps run with the usual year.
    AnoCalendarioAtual = QStringLiteral("2008");
    // Height while the folder grid is hidden, the measure for the growth checked further down.
    const int alturaCompleta = janela->height();
    struct Passo {
        const char* nome;
        std::function<void()> faz;
        bool okLigado, caixaLigada, caixaMarcada, pastasVisiveis;
    };
    // Each step starts from the state left by the one before, so their order matters. The folder
    // grid shows only with exactly one declaration chosen and the box cleared, and Ok then also
    // needs a folder. Choosing a second declaration ticks and disables the box, although the user
    // had cleared it.
    const Passo passos[] = {
        {"ao abrir", [] {}, false, false, true, false},
        {"uma declaração", [&] { Clica(grade, 0); }, true, true, true, false},
        {"desmarca completa", [&] { completa->click(); }, false, true, false, true},
        {"uma pasta", [&] { Clica(pastas, 1); }, true, true, false, true},
        {"nenhuma pasta", [&] { Clica(pastas, 1); }, false, true, false, true},
        {"segunda declaração", [&] { Clica(grade, 1); }, true, false, true, false},
        {"nenhuma declaração", [&] { Clica(grade, 0), Clica(grade, 1); }, false, false, true,
         false},
        {"todas", [&] { todas->click(); }, true, false, true, false},
        {"todas de novo", [&] { todas->click(); }, false, false, true, false},
    };
    for (const Passo& p : passos) {
        p.faz();
        QApplication::processEvents();
        EXPECT_EQ(ok->isEnabled(), p.okLigado) << p.nome;
        EXPECT_EQ(completa->isEnabled(), p.caixaLigada) << p.nome;
        EXPECT_EQ(completa->isChecked(), p.caixaMarcada) << p.nome;
        EXPECT_EQ(pastas->isVisible(), p.pastasVisiveis) << p.nome;
        // The folder rows are checked at this step because it is the first in which their grid is
        // visible.
        if (QLatin1String(p.nome) == QLatin1String("desmarca completa")) {
            EXPECT_GT(janela->height(), alturaCompleta);
            // One row per folder of the sheet list, in folder-number order.
            EXPECT_EQ(Linha_Da_Pasta(pastas, QStringLiteral("Cadastro")), 0);
            EXPECT_EQ(Linha_Da_Pasta(pastas, QStringLiteral("IRPJ")), 1);
            EXPECT_EQ(Linha_Da_Pasta(pastas, QStringLiteral("IPI")), 3);
        }
    }
    // The second click on the button for all has cleared both rows.
    EXPECT_EQ(grade->selectionModel()->selectedRows().size(), 0);
}

// Rows that a crash left in the work table are not reused: only the folder chosen
// prints. Esc leaves as "Cancelar" does, emptying the table of every declaration.
TEST_F(JanelasImpressao, LinhasVelhasDaTabelaDePastasNaoContam) {
    const qint32 id = Cria_Preenchida();
    const qint32 outra = Cria(Com_Todas_Opcoes(Escolhas(CNPJ_B, "2", "0", "1")));
    // Four rows marked as selected, two folders for each of two declarations, stand in the table
    // before the window opens. Opening must remove them all, including those of the declaration
    // that is not chosen afterwards.
    for (const qint32 d : {id, outra})
        for (const char* nome : {"IPI", "CSLL"})
            Banco_Dados.Execute(
                QStringLiteral("INSERT INTO TabImpress (DeclaSelec, Nu_Pasta, Pasta, In_Selec) "
                               "VALUES (?, '4', ?, 1)"),
                {d, QLatin1String(nome)});
    Abre_Janela();
    EXPECT_EQ(Linhas_TabImpress(), 0);
    Clica(grade, 0);
    completa->click();
    Clica(pastas, Linha_Da_Pasta(pastas, QStringLiteral("IRPJ")));
    ok->click();
    // IPI and CSLL would appear here too if the old marks still counted.
    EXPECT_EQ(PastasImpressao, QStringList{QStringLiteral("IRPJ")});
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(
        Banco_Dados.Valor(QStringLiteral("SELECT count(*) FROM TabImpress WHERE In_Selec <> 0"))
            .toInt(),
        0);
    // After printing the rows stay, with their marks cleared, because the window is still open;
    // they go when it closes.
    EXPECT_GT(Linhas_TabImpress(), 0);
    // Enter with Ok off does nothing; Esc closes.
    Clica(pastas, Linha_Da_Pasta(pastas, QStringLiteral("IRPJ")));
    // The second click on IRPJ has left no folder chosen. This must hold before Enter is pressed,
    // or the key could start another printing.
    ASSERT_FALSE(ok->isEnabled());
    QTest::keyClick(janela, Qt::Key_Return);
    EXPECT_TRUE(janela->isVisible());
    QTest::keyClick(janela, Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(Linhas_TabImpress(), 0);
}

// Two declarations chosen with "Todas": two documents, each numbered from 1, read back
// from the PDF files.
TEST_F(JanelasImpressao, DuasDeclaracoesDaoDoisDocumentosNumeradosDe1) {
    Cria_Preenchida();
    Cria(Com_Todas_Opcoes(Escolhas(CNPJ_B, "2", "0", "1")));
    teste::PastaTemporaria saida;
    ImpressoraPdfs pdfs(saida.arquivo(QStringLiteral("decl")));
    // Takes the place of the recording printer installed by the setup, so it must come before Ok
    // is clicked.
    DefineImpressora(&pdfs);
    Abre_Janela();
    todas->click();
    ok->click();
    ASSERT_EQ(pdfs.arquivos.size(), 2) << tela.Textos().join('|').toStdString();
    QStringList cnpjs;
    for (const QString& arquivo : pdfs.arquivos) {
        const QString texto = teste::TextoDoPdf(arquivo);
        // A form feed separates the pages in the extracted text; skipping empty parts keeps a
        // trailing one from counting as a page.
        const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // Also guarantees that the first two pages read below exist.
        ASSERT_GT(paginas.size(), 10) << arquivo.toStdString();
        // The character after the number matters: "Pag. 1" alone would also match "Pag. 10".
        EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Pag. 1\n")) ||
                    paginas.at(0).contains(QStringLiteral("Pag. 1 ")))
            << paginas.at(0).left(400).toStdString();
        EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Pag. 2")))
            << paginas.at(1).left(400).toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("VORN 2009")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Ano-calendário 2008")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Discriminação")));
        // Takes what follows the first "CNPJ " and keeps 18 characters, the length of a formatted
        // number such as 11.222.333/0001-81.
        cnpjs << texto.section(QStringLiteral("CNPJ "), 1, 1).left(18);
    }
    // Sorted so that the check does not depend on which declaration is printed first.
    cnpjs.sort();
    EXPECT_EQ(cnpjs, (QStringList{QStringLiteral("11.222.333/0001-81"),
                                  QStringLiteral("11.444.777/0001-61")}));
    EXPECT_TRUE(tela.Textos().isEmpty()) << tela.Textos().join('|').toStdString();
}

// Folders chosen in the order CSLL, IRPJ print in folder-number order: IRPJ first.
TEST_F(JanelasImpressao, PastasSaemNaOrdemDoNumeroDaPasta) {
    Cria_Preenchida();
    teste::PastaTemporaria saida;
    ImpressoraPdfs pdfs(saida.arquivo(QStringLiteral("pastas")));
    DefineImpressora(&pdfs);
    Abre_Janela();
    Clica(grade, 0);
    completa->click();
    // Clicked against the folder order on purpose, so that a list kept in click order would fail.
    Clica(pastas, Linha_Da_Pasta(pastas, QStringLiteral("CSLL")));
    Clica(pastas, Linha_Da_Pasta(pastas, QStringLiteral("IRPJ")));
    ok->click();
    ASSERT_EQ(pdfs.arquivos.size(), 1);
    EXPECT_EQ(PastasImpressao, (QStringList{QStringLiteral("IRPJ"), QStringLiteral("CSLL")}));
    const QString texto = teste::TextoDoPdf(pdfs.arquivos.first());
    // Only the first 30 characters are searched, so a line break later in a title does not matter.
    const qsizetype irpj = texto.indexOf(Titulo(QStringLiteral("04A")).left(30));
    const qsizetype csll = texto.indexOf(Titulo(QStringLiteral("16")).left(30));
    // A missing title gives -1. With IRPJ known to be found, the next comparison also proves that
    // CSLL was found.
    EXPECT_GE(irpj, 0);
    EXPECT_GT(csll, irpj);
    // A sheet from a folder that was not chosen must not appear.
    EXPECT_FALSE(texto.contains(Titulo(QStringLiteral("27")).left(30)));
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so the variable has to be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a living application, so it is created before the tests run and outlives them
    // all.
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The import dialog and its issue list offscreen: the proposed files and the Ok rule,
// a run with its progress panel, the issue list it opens and what closing it deletes,
// the list's order, levels and report.

#include "pendencias_teste.h"

#include "delivery/janelas/seletor_pasta.h"
#include "import/janelas/frmErroImportacao.h"
#include "import/janelas/frmImportar.h"
#include "import/janelas/registro.h"
#include "shell/impressao.h"
#include "shell/modelo_controle.h"
#include "shell/preferencias.h"
#include "shell/registro_janelas.h"
#include "support/comando_falha.h"
#include "support/impressora_gravada.h"
#include "support/janelas_teste.h"
#include "support/pasta_em_vista.h"
#include "support/teclas_servidor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <utility>

using teste::Filho;
using teste::QuandoAparecer;

namespace {

class JanelasImportacao : public PendenciasTeste {
  protected:
    void SetUp() override {
        PendenciasTeste::SetUp();
        Registro() = RegistroJanelas();
        Registra_Janelas_Importacao();
        pastaInicial = QDir::currentPath();
        for (const char* nome : {"decl.MEK", "outra.mek", "vorn2009.txt", "VORN2008.TXT", "x.dec", "notas.txt"}) {
            QFile f(arquivos.arquivo(QLatin1String(nome)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QDir(arquivos.caminho()).mkdir(QStringLiteral("pasta.mek"));
    }
    void TearDown() override {
        Importa_Arquivo = importacao::LerDisquete;
        Registro() = RegistroJanelas();
        DefineImpressora(nullptr);
        PendenciasTeste::TearDown();
    }
    // The dialog over the folder of the test's files.
    std::unique_ptr<frmImportar> Dialogo() {
        auto j = std::make_unique<frmImportar>();
        j->show();
        j->findChild<SeletorPasta*>()->DefinePasta(arquivos.caminho());
        QApplication::processEvents();
        return j;
    }
    static QStringList Itens(QListWidget* l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
    static void Clica(QListWidget* l, const QString& nome) {
        const auto achados = l->findItems(nome, Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1) << nome.toStdString();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(achados[0]).center());
    }

    teste::PastaTemporaria arquivos;
    QString pastaInicial;
};

TEST_F(JanelasImportacao, ArquivosPropostosEOkPorNomeNaoBranco) {
    auto j = Dialogo();
    auto* lista = Filho<QListWidget>(j.get(), "lstArquivos");
    auto* nome = Filho<QLineEdit>(j.get(), "Text1");
    auto* ok = Filho<QPushButton>(j.get(), "cmdOk");
    // The delivery files the program writes are proposed beside the import's names.
    EXPECT_EQ(Itens(lista), (QStringList{QStringLiteral("decl.MEK"), QStringLiteral("outra.mek"),
                                         QStringLiteral("vorn2009.txt"), QStringLiteral("x.dec")}));
    EXPECT_TRUE(nome->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(nome, QStringLiteral("   "));
    EXPECT_FALSE(ok->isEnabled());
    nome->clear();
    // A name that is not proposed is accepted all the same.
    QTest::keyClicks(nome, QStringLiteral("notas.txt"));
    EXPECT_TRUE(ok->isEnabled());
    Clica(lista, QStringLiteral("outra.mek"));
    EXPECT_EQ(nome->text(), QStringLiteral("outra.mek"));
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(j->PastaArquivos(), arquivos.caminho() + QLatin1Char('/'));
    EXPECT_EQ(QDir::currentPath(), pastaInicial);
}

// The folder tree starts at the user's home, and once a file was imported, at the
// folder it came from.
TEST_F(JanelasImportacao, ComecaNaPastaDaUltimaImportacao) {
    EXPECT_EQ(std::make_unique<frmImportar>()->PastaArquivos(), QDir::homePath() + QLatin1Char('/'));
    auto j = Dialogo();
    Importa_Arquivo = [](const QString&, const importacao::Progresso&) { return importacao::ResultadoImportacao{}; };
    QTest::keyClicks(Filho<QLineEdit>(j.get(), "Text1"), QStringLiteral("decl.MEK"));
    QTest::mouseClick(Filho<QPushButton>(j.get(), "cmdOk"), Qt::LeftButton);
    j.reset();
    EXPECT_EQ(std::make_unique<frmImportar>()->PastaArquivos(), arquivos.caminho() + QLatin1Char('/'));
}

// The folder tree opens at the folder last imported from, far down its file system or
// 8 and 12 levels below its root in the window's narrow tree: the folder chosen, open,
// its name in view.
TEST_F(JanelasImportacao, ArvoreAbreNaPastaEscolhida) {
    for (const QString& escolhida : {teste::Pasta_Distante(arquivos.caminho()), teste::Pasta_Funda(arquivos.caminho(), 8),
                                 teste::Pasta_Funda(arquivos.caminho(), 12)}) {
        ASSERT_TRUE(Grava_Preferencia(PreferenciaPastaImportacao, escolhida));
        frmImportar j;
        j.show();
        EXPECT_TRUE(teste::Pasta_Em_Vista(&j, escolhida)) << escolhida.toStdString();
    }
}

// The folder the user moved to stays in view as folders come above it after the move
// (the tree reads its folders in the background and sorts them as they come; other
// programs make them), until the user scrolls the tree: from then on the rows stay where
// the user put them.
TEST_F(JanelasImportacao, PastaAtualFicaAVistaQuandoChegamPastas) {
    const QString escolhida = teste::Pasta_Funda(arquivos.caminho(), 12);
    ASSERT_TRUE(Grava_Preferencia(PreferenciaPastaImportacao, escolhida));
    frmImportar j;
    j.show();
    ASSERT_TRUE(teste::Pasta_Em_Vista(&j, escolhida));
    auto* arvore = Filho<QTreeView>(&j, "Dir1");
    auto* modelo = qobject_cast<QFileSystemModel*>(arvore->model());
    const QPersistentModelIndex pai = modelo->index(escolhida).parent();
    // The branch of the deep folder's ancestors at the test's folder.
    QPersistentModelIndex ramo = pai;
    while (ramo.parent() != modelo->index(arquivos.caminho()))
        ramo = ramo.parent();
    // Forty folders made before the branch in the tree's order, once the tree has read them
    // and sorted them into their places above it.
    int feitas = 0;
    const auto chegam = [&] {
        const int antes = ramo.row();
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(QDir(arquivos.caminho()).mkdir(QStringLiteral("chegou %1").arg(++feitas, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(teste::Espera([&] { return ramo.row() == antes + 40; }));
    };

    // Up: the tree stands on the folder's parent, and goes on showing it.
    teste::Tecla_Pelo_Servidor(arvore, Qt::Key_Up);
    ASSERT_EQ(arvore->currentIndex(), QModelIndex(pai));
    ASSERT_NO_FATAL_FAILURE(chegam());
    EXPECT_TRUE(teste::Espera([&] { return teste::Nome_Em_Vista(arvore, pai); }))
        << "a pasta ficou em (" << arvore->visualRect(pai).x() << "," << arvore->visualRect(pai).y() << ")";

    // The wheel: the tree stays where the user scrolled it, the folder out of view.
    QScrollBar* barra = arvore->verticalScrollBar();
    const int antes = barra->value();
    const QPointF ponto = arvore->viewport()->rect().center();
    QWheelEvent roda(ponto, arvore->viewport()->mapToGlobal(ponto), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(arvore->viewport(), &roda);
    const int rolada = barra->value();
    ASSERT_GT(rolada, antes);
    const int maximo = barra->maximum();
    ASSERT_NO_FATAL_FAILURE(chegam());
    ASSERT_TRUE(teste::Espera([&] { return barra->maximum() > maximo; })) << "a árvore não mostrou as pastas novas";
    QApplication::processEvents();
    EXPECT_EQ(barra->value(), rolada);
}

// A run shows the progress panel with the declaration as the run reads it, and holds the
// window; the issues it left open their list, whose closing deletes them and nothing else.
TEST_F(JanelasImportacao, ExecucaoPainelListaDePendenciasEFechamento) {
    auto j = Dialogo();
    QWidget* janela = j.get();
    auto* lista = Filho<QListWidget>(janela, "lstArquivos");
    Pendencia(55, "00001", "R01", "", "2", "De outro módulo", 1);
    QString caminho;
    bool durante = false;
    Importa_Arquivo = [&](const QString& c, const importacao::Progresso& p) {
        caminho = c;
        durante = true;
        EXPECT_EQ(Filho<QLabel>(janela, "Label1")->text(), QStringLiteral("Importando declaração"));
        EXPECT_FALSE(Filho<QWidget>(janela, "Frame1")->isVisible());
        EXPECT_TRUE(Filho<QWidget>(janela, "fraDeclaracao")->isVisible());
        for (const char* b : {"cmdOk", "cmdCancelar", "cmdAjuda"})
            EXPECT_FALSE(Filho<QPushButton>(janela, b)->isEnabled()) << b;
        // Esc and the frame's close leave the window to the run.
        QTest::keyClick(janela, Qt::Key_Escape);
        QCloseEvent fecha;
        QSpontaneKeyEvent::setSpontaneous(&fecha);
        QApplication::instance()->notify(janela, &fecha);
        EXPECT_TRUE(janela->isVisible());
        // At the start: no name, the empty CNPJ mask, no year, "Original".
        EXPECT_EQ(Filho<QLabel>(janela, "lblNome")->text(), QString());
        EXPECT_EQ(Filho<QLabel>(janela, "lblCGC")->text(), QStringLiteral("  .   .   /    -  "));
        EXPECT_EQ(Filho<QLabel>(janela, "lblAnoCalendario")->text(), QString());
        EXPECT_EQ(Filho<QLabel>(janela, "lblTipo")->text(), QStringLiteral("Original"));
        Declaracao_Atual.In_Declaracao = 55;
        Declaracao_Atual.Nu_CNPJ = "11222333000181";
        Declaracao_Atual.In_Situacao_Declaracao = "1";
        Declaracao_Atual.In_Retificadora = "1";
        Declaracao_Atual.No_Nome_Empresarial = "A & B COMÉRCIO";
        p.Atualiza_Pic();
        p.barra(40);
        EXPECT_EQ(Filho<QLabel>(janela, "lblNome")->text(), QStringLiteral("A & B COMÉRCIO"));
        EXPECT_EQ(Filho<QLabel>(janela, "lblCGC")->text(), QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(Filho<QLabel>(janela, "lblAnoCalendario")->text(), QStringLiteral("2009"));
        EXPECT_EQ(Filho<QLabel>(janela, "lblTipo")->text(), QStringLiteral("Retificadora"));
        EXPECT_EQ(Filho<QProgressBar>(janela, "ProgressBar1")->value(), 40);
        // The run stores its declaration and, as it ends, leaves none open.
        Banco_Dados.Execute(QStringLiteral("Insert into DECLARACAO (In_Declaracao, Nu_CNPJ, In_Situacao_Declaracao, "
                                           "In_Retificadora, No_Nome_Empresarial, In_Operacao, In_Decla_Excluida) "
                                           "Values (55, '11222333000181', '1', '1', 'A & B COMÉRCIO', 0, 0)"));
        Limpa_Declaracao_Atual();
        // Another declaration's list (the run starts without those an earlier one left).
        Pendencia(56, "00001", "R01", "", "2", "De outra declaração");
        Pendencia(55, "00004", "R02", "07", "2", "Valor não numérico");
        Pendencia(55, "00009", "R12", "", "4", "Ficha não se aplica");
        importacao::ResultadoImportacao r;
        r.armazenada = true;
        r.declaracao = r.declaracaoProblemas = 55;
        r.problemas = 2;
        return r;
    };
    QStringList painel;
    int linhas = -1;
    auto vigia = QuandoAparecer(QStringLiteral("frmErroImportacao"), [&](QWidget* erros) {
        for (const char* n : {"PanCgcPend", "PanAnoPend", "PanTipopend", "PanErro", "PanAviso"})
            painel << Filho<QLabel>(erros, n)->text();
        linhas = Filho<QTableView>(erros, "TDBGrid1")->model()->rowCount();
        QTest::mouseClick(Filho<QPushButton>(erros, "ComFechar"), Qt::LeftButton);
    });
    Clica(lista, QStringLiteral("decl.MEK"));
    QTest::keyClick(Filho<QPushButton>(janela, "cmdOk"), Qt::Key_Return);

    EXPECT_TRUE(durante);
    EXPECT_EQ(caminho, QDir(arquivos.caminho()).filePath(QStringLiteral("decl.MEK")));
    EXPECT_EQ(painel, (QStringList{QStringLiteral("11.222.333/0001-81"), QStringLiteral("2009"),
                                   QStringLiteral("Retificadora"), QStringLiteral("Total de Erros - 1"),
                                   QStringLiteral("Total de Avisos - 1")}));
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(Pendencias(55), 0);
    EXPECT_EQ(Pendencias(55, 1), 1);
    EXPECT_EQ(Pendencias(56), 1);
    EXPECT_EQ(Declaracao_Atual.In_Declaracao, 0);
    EXPECT_TRUE(Filho<QWidget>(janela, "Frame1")->isVisible());
    EXPECT_EQ(Filho<QLabel>(janela, "Label1")->text(), QStringLiteral("Selecionar a origem dos dados:"));
    EXPECT_TRUE(Filho<QPushButton>(janela, "cmdCancelar")->isEnabled());
    // The same file again does not enable Ok; another name does.
    auto* ok = Filho<QPushButton>(janela, "cmdOk");
    EXPECT_FALSE(ok->isEnabled());
    Clica(lista, QStringLiteral("decl.MEK"));
    EXPECT_FALSE(ok->isEnabled());
    Clica(lista, QStringLiteral("vorn2009.txt"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(QDir::currentPath(), pastaInicial);
}

// The folder chosen and the name typed are outside text. A folder that is a link a user
// made to a real folder is that folder; the name is read as the file it names, ".." and
// links to files included (nothing is written there); what is not a regular file is no
// file to import: 991100, and the dialog never waits on it.
struct CaminhoImportacao {
    const char* caso;
    // Sets the case up with the test's files (arquivos) and a folder outside (fora):
    // the folder the tree is set to and the name typed.
    std::function<std::pair<QString, QString>(const QString& arquivos, const QString& fora)>
        prepara;
    const char* proposto; // a file the list proposes ("" the list is empty)
    const char* mensagem; // the catalogue code of the box Ok gives
};

void Escreve_Vazio(const QString& caminho) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

const CaminhoImportacao CaminhosImportacao[] = {
    {"pasta com ..",
     [](const QString& a, const QString&) {
         QDir(a).mkdir(QStringLiteral("sub"));
         return std::pair{a + QStringLiteral("/sub/.."), QStringLiteral("decl.MEK")};
     },
     "decl.MEK", "900001"},
    {"pasta é link para pasta de fora",
     [](const QString& a, const QString& f) {
         Escreve_Vazio(f + QStringLiteral("/fora.MEK"));
         QFile::link(f, a + QStringLiteral("/ligada"));
         return std::pair{a + QStringLiteral("/ligada"), QStringLiteral("fora.MEK")};
     },
     "fora.MEK", "900001"},
    {"pasta é link pendente",
     [](const QString& a, const QString& f) {
         QFile::link(f + QStringLiteral("/sumiu"), a + QStringLiteral("/ligada"));
         return std::pair{a + QStringLiteral("/ligada"), QStringLiteral("decl.MEK")};
     },
     "", "991100"},
    {"nome com quebra de linha",
     [](const QString&, const QString& f) {
         Escreve_Vazio(f + QStringLiteral("/de\ncl.MEK"));
         return std::pair{f, QStringLiteral("de\ncl.MEK")};
     },
     "de\ncl.MEK", "900001"},
    {"arquivo no lugar da pasta",
     [](const QString& a, const QString&) {
         return std::pair{a + QStringLiteral("/decl.MEK"), QStringLiteral("decl.MEK")};
     },
     "", "991100"},
    {"nome é uma pasta",
     [](const QString& a, const QString&) {
         return std::pair{a, QStringLiteral("pasta.mek")};
     },
     "decl.MEK", "991100"},
    {"nome é link pendente",
     [](const QString& a, const QString& f) {
         QFile::link(f + QStringLiteral("/sumiu.MEK"), a + QStringLiteral("/ligado.MEK"));
         return std::pair{a, QStringLiteral("ligado.MEK")};
     },
     "decl.MEK", "991100"},
    {"nome sobe com ..",
     [](const QString& a, const QString& f) {
         Escreve_Vazio(f + QStringLiteral("/fora.MEK"));
         return std::pair{a, QDir(a).relativeFilePath(f + QStringLiteral("/fora.MEK"))};
     },
     "decl.MEK", "900001"},
    {"nome é fila nomeada",
     [](const QString& a, const QString&) {
         EXPECT_EQ(mkfifo(QFile::encodeName(a + QStringLiteral("/fila.MEK")).constData(), 0600), 0);
         return std::pair{a, QStringLiteral("fila.MEK")};
     },
     "decl.MEK", "991100"},
};

TEST_F(JanelasImportacao, CaminhosDeFora) {
    for (const CaminhoImportacao& c : CaminhosImportacao) {
        teste::PastaTemporaria casoArquivos, fora;
        for (const char* nome : {"decl.MEK", "notas.txt"})
            Escreve_Vazio(casoArquivos.arquivo(QLatin1String(nome)));
        QDir(casoArquivos.caminho()).mkdir(QStringLiteral("pasta.mek"));
        const auto [pastaEscolhida, nomeDigitado] =
            c.prepara(casoArquivos.caminho(), fora.caminho());
        auto j = std::make_unique<frmImportar>();
        j->show();
        j->findChild<SeletorPasta*>()->DefinePasta(pastaEscolhida);
        QApplication::processEvents();
        auto* lista = Filho<QListWidget>(j.get(), "lstArquivos");
        if (*c.proposto) {
            EXPECT_TRUE(Itens(lista).contains(QString::fromUtf8(c.proposto))) << c.caso;
        } else {
            EXPECT_TRUE(Itens(lista).isEmpty() ||
                        !Itens(lista).contains(QStringLiteral("decl.MEK")))
                << c.caso;
        }
        auto* nome = Filho<QLineEdit>(j.get(), "Text1");
        nome->setText(nomeDigitado);
        tela.caixas.clear();
        tela.respostas = {vbCancel};
        QTest::keyClick(Filho<QPushButton>(j.get(), "cmdOk"), Qt::Key_Space);
        ASSERT_FALSE(tela.caixas.isEmpty()) << c.caso;
        const QString catalogo = Obtem_Mensagem(QLatin1String(c.mensagem));
        EXPECT_TRUE(
            tela.caixas[0].texto.startsWith(catalogo.left(catalogo.indexOf(QLatin1Char('#')))))
            << c.caso << ": " << tela.caixas[0].texto.toStdString();
        EXPECT_EQ(QDir::currentPath(), pastaInicial) << c.caso;
    }
}

// A list whose issues could not be deleted as it closed (the disk failing once, or from
// then on): the window closes, the failure is told, and the next run of the import
// starts without them; the verification's issues stay.
TEST_F(JanelasImportacao, ListaQueNaoSeApagaAoFecharSaiAntesDaProximaExecucao) {
    Pendencia(55, "00001", "R02", "", "2", "Da verificação", 1);
    for (const bool seguintes : {false, true}) {
        SCOPED_TRACE(seguintes ? "em diante" : "uma vez");
        Pendencia(55, "00003", "R02", "07", "2", "Linha três");
        tela.caixas.clear();
        {
            frmErroImportacao j(55);
            j.show();
            teste::ComandoFalha falha;
            falha.Arma(teste::ComandoFalha::Passo, "Delete from ERRO_PENDENCIA", 1, SQLITE_IOERR_READ, seguintes);
            j.accept();
            EXPECT_TRUE(falha.Falhou());
            EXPECT_FALSE(j.isVisible());
        }
        EXPECT_EQ(tela.caixas.size(), 1) << tela.Textos().join(u'|').toStdString();
        auto d = Dialogo();
        int antes = -1;
        Importa_Arquivo = [&](const QString&, const importacao::Progresso&) {
            antes = Pendencias(55);
            return importacao::ResultadoImportacao{};
        };
        QTest::keyClicks(Filho<QLineEdit>(d.get(), "Text1"), QStringLiteral("x.dec"));
        QTest::keyClick(Filho<QLineEdit>(d.get(), "Text1"), Qt::Key_Return);
        EXPECT_EQ(antes, 0);
        EXPECT_EQ(Pendencias(55, 1), 1);
    }
}

struct Desfecho {
    const char* nome;
    qint64 declaracaoProblemas; // where the run wrote its issues
    bool problemas;
};

void PrintTo(const Desfecho& d, std::ostream* os) { *os << d.nome; }

class DesfechoDaExecucao : public JanelasImportacao, public ::testing::WithParamInterface<Desfecho> {};

// Issues of a run that stored nothing are written under no declaration (0); those of
// an earlier such run are deleted before the next run starts.
TEST_P(DesfechoDaExecucao, ListaSoQuandoHaPendencias) {
    const Desfecho& d = GetParam();
    Pendencia(0, "00002", "R01", "23", "2", "De uma execução anterior");
    auto j = Dialogo();
    int antes = -1;
    Importa_Arquivo = [&](const QString&, const importacao::Progresso&) {
        antes = Pendencias(0);
        if (d.declaracaoProblemas != 0)
            Banco_Dados.Execute(QStringLiteral("Insert into DECLARACAO (In_Declaracao, Nu_CNPJ, In_Operacao, "
                                               "In_Decla_Excluida) Values (?, '11222333000181', 0, 0)"),
                                {d.declaracaoProblemas});
        if (d.problemas)
            Pendencia(d.declaracaoProblemas, "00002", "R01", "23", "2", "Situação inválida");
        importacao::ResultadoImportacao r;
        r.declaracaoProblemas = d.declaracaoProblemas;
        return r;
    };
    bool abriu = false;
    auto vigia = QuandoAparecer(QStringLiteral("frmErroImportacao"), [&](QWidget* erros) {
        abriu = true;
        QTest::keyClick(Filho<QPushButton>(erros, "ComFechar"), Qt::Key_Space);
    });
    QTest::keyClicks(Filho<QLineEdit>(j.get(), "Text1"), QStringLiteral("x.dec"));
    QTest::keyClick(Filho<QLineEdit>(j.get(), "Text1"), Qt::Key_Return);
    EXPECT_EQ(antes, 0);
    EXPECT_EQ(abriu, d.problemas);
    EXPECT_EQ(Pendencias(d.declaracaoProblemas), 0);
}

INSTANTIATE_TEST_SUITE_P(Janelas, DesfechoDaExecucao,
                         ::testing::Values(Desfecho{"r01_recusado", 0, true}, Desfecho{"importada_com_avisos", 55, true},
                                           Desfecho{"sem_pendencias", 55, false}),
                         [](const ::testing::TestParamInfo<Desfecho>& i) { return std::string(i.param.nome); });

// The list in line order (the line compared as a number), the levels in words, and its
// report printing the list's declaration.
TEST_F(JanelasImportacao, ListaEmOrdemDeLinhaEImpressaoDaMesmaDeclaracao) {
    Pendencia(55, "0000040000", "R41", "", "4", "Linha alta");
    Pendencia(55, "00012", "R04A", "", "2", "Linha doze");
    Pendencia(55, "00003", "R02", "07", "2", "Linha três");
    Pendencia(77, "00001", "R02", "", "2", "Da declaração aberta");
    frmErroImportacao j(55);
    j.show();
    ModeloControle* m = j.Modelo();
    QStringList cabecalhos, linhas;
    for (int c = 0; c < m->columnCount(); ++c)
        cabecalhos << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < m->columnCount(); ++c)
            l << m->data(m->index(r, c), Qt::DisplayRole).toString();
        linhas << l.join(QLatin1Char('|'));
    }
    EXPECT_EQ(cabecalhos, (QStringList{QStringLiteral("Registro"), QStringLiteral("Tipo do Registro"),
                                       QStringLiteral("Ordem do Campo"), QStringLiteral("Definição"),
                                       QStringLiteral("Descrição ")}));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("00003|R02|07|ERRO|Linha três"),
                                   QStringLiteral("00012|R04A||ERRO|Linha doze"),
                                   QStringLiteral("0000040000|R41||AVISO|Linha alta")}));

    ImpressoraGravada impressora;
    DefineImpressora(&impressora);
    QTest::mouseClick(Filho<QPushButton>(&j, "CmdImprimir"), Qt::LeftButton);
    const QStringList textos = impressora.Textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Linha três"))) << textos.join('\n').toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("Da declaração aberta")));
    EXPECT_EQ(impressora.chamadas.value(impressora.chamadas.size() - 1), QStringLiteral("F"));
    EXPECT_EQ(Pendencias(55), 3);
    j.accept();
    EXPECT_EQ(Pendencias(55), 0);
    EXPECT_EQ(Pendencias(77), 1);
}

} // namespace

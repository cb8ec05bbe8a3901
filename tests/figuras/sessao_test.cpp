// A user's session under a window manager: the help asked for in a modal dialog is the
// window in front and takes input, the program ends when its main window closes, so
// that it starts again at once, and it ends cleanly when its event loop ends with its
// windows open.

#include "declaration/declaracao_teste.h"
#include "declaration/janelas.h"
#include "delivery/janelas/frmImprimirRecibo.h"
#include "delivery/janelas/frmKivmox.h"
#include "delivery/janelas/janelas_copia.h"
#include "delivery/janelas/registro.h"
#include "import/janelas/registro.h"
#include "printing/janelas/janelas.h"
#include "shell/MDIVorn.h"
#include "shell/ajuda.h"
#include "shell/aplicacao.h"
#include "shell/frmAbertura.h"
#include "shell/frmAjuda.h"
#include "shell/inicio.h"
#include "shell/registro_janelas.h"
#include "shell/tela_qt.h"
#include "outro_programa.h"
#include "support/espera.h"
#include "support/processador.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Runs xdotool, which sends keys as the keyboard does; its output.
QString Xdotool(const QStringList& argumentos) {
    QProcess x;
    x.start(QStringLiteral("xdotool"), argumentos);
    if (!x.waitForFinished(teste::LimiteEspera())) {
        x.kill();
        x.waitForFinished(teste::LimiteEspera());
        ADD_FAILURE() << "xdotool " << argumentos.join(' ').toStdString() << " did not end";
        return QString();
    }
    return QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed();
}

QString Nome(const QWidget* w) {
    return w ? w->objectName() : QStringLiteral("(nenhuma)");
}

// The help shows above every window, is the active window and its window is not
// blocked by a modal dialog.
bool AjudaNaFrente() {
    frmAjuda* ajuda = frmAjuda::Instancia();
    return ajuda->isVisible() && QApplication::activeWindow() == ajuda &&
           QApplication::topLevelAt(ajuda->mapToGlobal(ajuda->rect().center())) == ajuda;
}

class Sessao : public DeclaracaoTeste {
  protected:
    void SetUp() override {
        DeclaracaoTeste::SetUp();
        Arquivo_Ajuda = QStringLiteral(VORN_ARQUIVO_AJUDA);
        principal_ = std::make_unique<MDIVorn>();
        principal_->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal_.get(), teste::LimiteEspera()));
    }
    void TearDown() override {
        frmAjuda::Instancia()->close();
        principal_.reset();
        DeclaracaoTeste::TearDown();
    }
    std::unique_ptr<MDIVorn> principal_;
};

// Inside the dialog's modal loop: "Ajuda", then F1 typed on the keyboard.
void Pede_Ajuda(QDialog* dialogo, const QString& topico) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo, teste::LimiteEspera()));
    auto* botao = dialogo->findChild<QAbstractButton*>(QStringLiteral("cmdAjuda"));
    ASSERT_NE(botao, nullptr);
    const std::function<void()> pedidos[] = {
        [botao] { QTest::mouseClick(botao, Qt::LeftButton); },
        [] {
            Xdotool({QStringLiteral("key"), QStringLiteral("F1")});
        },
    };
    for (const auto& pede : pedidos) {
        pede();
        const bool frente = teste::Espera(AjudaNaFrente);
        QPointer<frmAjuda> ajuda = frmAjuda::Instancia();
        ASSERT_TRUE(frente) << "ativa: " << Nome(QApplication::activeWindow()).toStdString()
                            << ", à frente: "
                            << Nome(QApplication::topLevelAt(
                                        ajuda->mapToGlobal(ajuda->rect().center())))
                                   .toStdString();
        EXPECT_EQ(ajuda->Topico(), topico);
        // It takes input beside the modal dialog.
        QTest::mouseClick(ajuda->findChild<QAbstractButton*>(QStringLiteral("cmdConteudo")),
                          Qt::LeftButton);
        EXPECT_TRUE(teste::Espera([ajuda] {
            return ajuda && ajuda->Navegador()->source().path() == QLatin1String("/topicos/inicio.htm");
        }));
        if (ajuda)
            ajuda->close();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo, teste::LimiteEspera()));
    }
}

TEST_F(Sessao, AjudaDeUmDialogoModalFicaNaFrenteEAtiva) {
    Registra_Janelas_Declaracao();
    Registra_Janelas_Copia();
    Registra_Janelas_Entrega();
    Registra_Janelas_Impressao();
    Registra_Janelas_Importacao();
    ArquivoAjuda arquivo;
    ASSERT_TRUE(arquivo.Abre(Arquivo_Ajuda));
    // The dialogs with an "Ajuda" button: the command windows by the names the main
    // window shows them by, and windows of the delivery that those open. (The list of
    // delivered declarations closes itself when there is none.)
    const std::pair<const char*, std::function<QDialog*(QWidget*)>> casos[] = {
        {"frmNova", nullptr},
        {"frmAbrir_Decla", nullptr},
        {"frmExcluir_Decla", nullptr},
        {"frmUtil_Backup", nullptr},
        {"frmUtil_Restaurar", nullptr},
        {"frmGerar_Decla", nullptr},
        {"frmImprimir_Decla", nullptr},
        {"frmImportar", nullptr},
        {"frmImprimirRecibo", [](QWidget* p) { return new frmImprimirRecibo(p); }},
        {"frmKivmox", [](QWidget* p) { return new frmKivmox(p); }},
    };
    for (const auto& [nome, cria] : casos) {
        SCOPED_TRACE(nome);
        std::function<QDialog*(QWidget*)> fabrica = cria;
        if (!fabrica) {
            const auto registrada = Registro().janelas.find(QLatin1String(nome));
            ASSERT_NE(registrada, Registro().janelas.end());
            fabrica = registrada->second;
        }
        // As the main window shows a command's window.
        std::unique_ptr<QDialog> dialogo(fabrica(principal_.get()));
        ASSERT_NE(dialogo, nullptr);
        const QString topico = arquivo.Topico(dialogo->property("ContextoAjuda").toInt());
        ASSERT_FALSE(topico.isEmpty());
        dialogo->setWindowModality(Qt::ApplicationModal);
        QTimer::singleShot(0, dialogo.get(), [&dialogo, &topico] {
            Pede_Ajuda(dialogo.get(), topico);
            dialogo->reject();
        });
        dialogo->exec();
    }
}

// The real program in a program folder of its own.
class Programa {
  public:
    Programa() {
        const QDir construida(QStringLiteral(VORN_PASTA_PROGRAMA));
        for (const QString& nome : construida.entryList(QDir::Files)) {
            if (nome.endsWith(QLatin1String(".lck")))
                continue;
            const QByteArray de = QFile::encodeName(construida.filePath(nome));
            const QByteArray para = QFile::encodeName(pasta_.filePath(nome));
            // The executable, large under the sanitizers and never written, is linked
            // where the file system allows it; the database and the rest are copies,
            // which the program may change.
            const bool executavel = nome == QLatin1String("vorn2009");
            if (!executavel || ::link(de.constData(), para.constData()) != 0) {
                EXPECT_TRUE(QFile::copy(construida.filePath(nome), pasta_.filePath(nome)))
                    << nome.toStdString();
            }
        }
    }
    // Starts the program; its main window, or an empty text when none came.
    QString Inicia() { return Inicia(processo_, QStringLiteral("^VORN 2009 V2.1$"), Ambiente()); }
    // Starts the program in the process, with the environment; its first window whose
    // title matches, or an empty text when none came.
    QString Inicia(QProcess& processo, const QString& titulo, const QProcessEnvironment& ambiente) {
        if (!Lanca(processo, ambiente))
            return QString();
        return Janela(processo, titulo);
    }
    // Launches the program in the process, with the environment, as a user opens it;
    // whether it runs.
    bool Lanca(QProcess& processo, const QProcessEnvironment& ambiente) {
        processo.setProcessEnvironment(ambiente);
        processo.setWorkingDirectory(pasta_.path());
        processo.setProcessChannelMode(QProcess::ForwardedChannels);
        processo.start(pasta_.filePath(QStringLiteral("vorn2009")), {});
        return processo.waitForStarted(teste::LimiteEspera());
    }
    // A visible window of the program whose title matches, other than the one given,
    // waited for while the program runs.
    QString Janela(const QString& titulo, const QString& exceto = QString()) {
        return Janela(processo_, titulo, exceto);
    }
    static QString Janela(const QProcess& processo, const QString& titulo, const QString& exceto = QString()) {
        QString achada;
        const auto Procura = [&] {
            if (processo.state() != QProcess::Running)
                return true;
            const QStringList ids =
                Xdotool({QStringLiteral("search"), QStringLiteral("--all"),
                         QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                         QString::number(processo.processId()), QStringLiteral("--name"), titulo})
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& id : ids)
                if (id != exceto)
                    achada = id;
            return !achada.isEmpty();
        };
        return teste::Espera(Procura, 100) ? achada : QString();
    }
    // Keys typed in a window made active first.
    static void Tecla(const QString& janela, const QString& tecla) {
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), janela});
        Xdotool({QStringLiteral("key"), tecla});
    }
    QProcess& Processo() { return processo_; }
    QString Pasta() const { return pasta_.path(); }
    // The user's: Brazilian, with settings of the program folder's own.
    QProcessEnvironment Ambiente() const {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* nome : {"LANG", "LC_ALL"})
            ambiente.insert(QLatin1String(nome), QStringLiteral("pt_BR.UTF-8"));
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta_.filePath(QStringLiteral("config")));
        return ambiente;
    }
    ~Programa() {
        if (processo_.state() != QProcess::NotRunning) {
            processo_.kill();
            processo_.waitForFinished(teste::LimiteEspera());
        }
    }

  private:
    QTemporaryDir pasta_;
    QProcess processo_;
};

TEST(ProgramaReal, SairComAAjudaAbertaEncerraEOProgramaIniciaDeNovo) {
    Programa programa;
    const QString principal = programa.Inicia();
    ASSERT_FALSE(principal.isEmpty()) << "the main window did not show";
    // The help, opened from the main window, stands beside it.
    programa.Tecla(principal, QStringLiteral("F1"));
    ASSERT_FALSE(programa.Janela(QStringLiteral("Queltara"), principal).isEmpty())
        << "the help did not show";
    // Declaração > Sair: the process ends.
    programa.Tecla(principal, QStringLiteral("ctrl+s"));
    ASSERT_TRUE(programa.Processo().waitForFinished(teste::LimiteEspera()))
        << "the program goes on after Sair";
    EXPECT_EQ(programa.Processo().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.Processo().exitCode(), 0);

    // A new start is not refused as a second session: its main window comes.
    const QString outra = programa.Inicia();
    ASSERT_FALSE(outra.isEmpty()) << "the second start did not reach its main window";
    programa.Tecla(outra, QStringLiteral("ctrl+s"));
    ASSERT_TRUE(programa.Processo().waitForFinished(teste::LimiteEspera()));
    EXPECT_EQ(programa.Processo().exitCode(), 0);
}

// The part of the time waited that each process takes of the processor while its
// windows wait, once they are on the screen: a timer ends the wait, and only ends it.
QList<double> Partes_Do_Processador(const QList<const QProcess*>& processos) {
    constexpr int espera = 3000;
    QList<double> antes;
    for (const QProcess* p : processos)
        antes << teste::Segundos_De_Processador(p->processId());
    QElapsedTimer relogio;
    relogio.start();
    QTest::qWait(espera);
    const double esperou = double(relogio.elapsed()) / 1000;
    QList<double> partes;
    for (qsizetype i = 0; i < processos.size(); ++i)
        partes << (teste::Segundos_De_Processador(processos[i]->processId()) - antes[i]) / esperou;
    return partes;
}

// Ends a process that is still running.
void Termina(QProcess& processo) {
    if (processo.state() == QProcess::NotRunning)
        return;
    processo.kill();
    processo.waitForFinished(teste::LimiteEspera());
}

// The program opened twice at once, as a user who clicks it twice: one session, whose
// main window comes and ends as Sair ends it, and the other start's box that a session
// is open, which ends that start; over a folder the program never ran in, and over the
// lock a session that was killed left behind.
TEST(ProgramaReal, DuasAberturasAoMesmoTempoUmaSoSessao) {
    Programa programa;
    for (const bool morta : {false, true}) {
        SCOPED_TRACE(morta ? "a trava de uma sessão morta" : "a pasta limpa");
        if (morta) {
            ASSERT_FALSE(programa.Inicia().isEmpty()) << "the main window did not show";
            programa.Processo().kill();
            ASSERT_TRUE(programa.Processo().waitForFinished(teste::LimiteEspera()));
        }
        QProcess aberturas[2];
        const std::shared_ptr<void> fim(nullptr, [&aberturas](void*) {
            for (QProcess& a : aberturas)
                Termina(a);
        });
        for (QProcess& a : aberturas)
            ASSERT_TRUE(programa.Lanca(a, programa.Ambiente()));
        // Each start's first window: the main window or a box.
        QString janelas[2], titulos[2];
        for (int i = 0; i < 2; ++i) {
            janelas[i] = Programa::Janela(aberturas[i], QStringLiteral("^VORN 2009( V2\\.1| - Queltara\\.)$"));
            ASSERT_FALSE(janelas[i].isEmpty()) << "start " << i << " showed no window";
            titulos[i] = Xdotool({QStringLiteral("getwindowname"), janelas[i]});
        }
        const int sessao = titulos[0] == QLatin1String("VORN 2009 V2.1") ? 0 : 1;
        ASSERT_EQ(titulos[sessao], QStringLiteral("VORN 2009 V2.1"));
        ASSERT_EQ(titulos[1 - sessao], QStringLiteral("VORN 2009 - Queltara."));
        Programa::Tecla(janelas[1 - sessao], QStringLiteral("Return"));
        ASSERT_TRUE(aberturas[1 - sessao].waitForFinished(teste::LimiteEspera())) << "the box did not end its start";
        EXPECT_NE(aberturas[1 - sessao].exitCode(), 0);
        // The session goes on after the other start ended, and ends with Sair.
        Programa::Tecla(janelas[sessao], QStringLiteral("ctrl+s"));
        ASSERT_TRUE(aberturas[sessao].waitForFinished(teste::LimiteEspera())) << "the session did not end with Sair";
        EXPECT_EQ(aberturas[sessao].exitCode(), 0);
    }
}

// The program that ships routes the toolkit's requests for the keyboard through its gate: in
// a run of the executable of the program folder, the toolkit's X library binds each of the
// three requests by which a client takes the keyboard to the executable's own definition, as
// the dynamic linker accounts for its bindings (every name bound as its library loads). A
// program linked without the executable's exports of them, or whose names resolve in another
// library first, binds them to the X library's own, past the gate.
TEST(ProgramaReal, PedidosDoTecladoDoToolkitVaoAPortaDoExecutavel) {
    Programa programa;
    const QString executavel = programa.Pasta() + QStringLiteral("/vorn2009");
    const QString ligacoes = programa.Pasta() + QStringLiteral("/ligacoes");
    QProcessEnvironment ambiente = programa.Ambiente();
    ambiente.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("bindings"));
    ambiente.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
    ambiente.insert(QStringLiteral("LD_DEBUG_OUTPUT"), ligacoes);
    QProcess processo;
    const std::shared_ptr<void> fim(nullptr, [&processo](void*) { Termina(processo); });
    const QString principal = programa.Inicia(processo, QStringLiteral("^VORN 2009 V2\\.1$"), ambiente);
    ASSERT_FALSE(principal.isEmpty()) << "the main window did not show";
    const qint64 pid = processo.processId();
    Programa::Tecla(principal, QStringLiteral("ctrl+s"));
    ASSERT_TRUE(processo.waitForFinished(teste::LimiteEspera())) << "the program goes on after Sair";
    QFile relato(ligacoes + QLatin1Char('.') + QString::number(pid));
    ASSERT_TRUE(relato.open(QIODevice::ReadOnly)) << "the dynamic linker wrote no account of its bindings";
    // "binding file <library> [0] to <object> [0]: normal symbol `<name>'"
    const QRegularExpression ligacao(QStringLiteral("binding file (\\S*libQt6XcbQpa\\S*) \\[\\d+\\] to (\\S+) "
                                                    "\\[\\d+\\]: normal symbol `(xcb_[a-z_]+)'"));
    QHash<QString, QString> destinos;
    while (!relato.atEnd()) {
        const QRegularExpressionMatch m = ligacao.match(QString::fromLocal8Bit(relato.readLine()));
        if (m.hasMatch())
            destinos.insert(m.captured(3), m.captured(2));
    }
    ASSERT_FALSE(destinos.isEmpty()) << "the toolkit's X library bound no name of the X library";
    for (const char* nome : {"xcb_set_input_focus", "xcb_send_event", "xcb_change_property"}) {
        const QString destino = destinos.value(QLatin1String(nome));
        EXPECT_EQ(QFileInfo(destino).canonicalFilePath(), QFileInfo(executavel).canonicalFilePath())
            << nome << " is bound to " << (destino.isEmpty() ? std::string("nothing") : destino.toStdString())
            << ", not to the executable's gate";
    }
}

// The program's boxes left waiting cost no processor, as the user meets them: the box
// that refuses a second session, the first session's main window waiting behind it,
// and the first box of a start where the regional settings are not the Brazilian ones.
TEST(ProgramaReal, CaixaQueEsperaNaoGastaProcessador) {
    constexpr double maxima = 0.1;
    {
        SCOPED_TRACE("segunda sessão");
        Programa programa;
        const QString principal = programa.Inicia();
        ASSERT_FALSE(principal.isEmpty()) << "the main window did not show";
        QProcess segunda;
        const std::shared_ptr<void> fim(nullptr, [&segunda](void*) { Termina(segunda); });
        const QString caixa =
            programa.Inicia(segunda, QStringLiteral("^VORN 2009 - Queltara\\.$"), programa.Ambiente());
        ASSERT_FALSE(caixa.isEmpty()) << "the second session showed no box";
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), caixa});
        const QList<double> partes = Partes_Do_Processador({&segunda, &programa.Processo()});
        EXPECT_LT(partes[0], maxima) << "the box took " << partes[0] * 100 << " % of a processor";
        EXPECT_LT(partes[1], maxima) << "the main window took " << partes[1] * 100 << " % of a processor";
        Programa::Tecla(caixa, QStringLiteral("Return"));
        EXPECT_TRUE(segunda.waitForFinished(teste::LimiteEspera())) << "the box did not take Enter";
    }
    {
        SCOPED_TRACE("configurações regionais");
        Programa programa;
        QProcessEnvironment ambiente = programa.Ambiente();
        for (const char* nome : {"LANG", "LC_ALL"})
            ambiente.insert(QLatin1String(nome), QStringLiteral("C"));
        QProcess processo;
        const std::shared_ptr<void> fim(nullptr, [&processo](void*) { Termina(processo); });
        const QString caixa = programa.Inicia(processo, QStringLiteral("^VORN 2009 V2.1$"), ambiente);
        ASSERT_FALSE(caixa.isEmpty()) << "the start showed no box";
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), caixa});
        const double parte = Partes_Do_Processador({&processo}).value(0);
        EXPECT_LT(parte, maxima) << "the box took " << parte * 100 << " % of a processor";
    }
}

// The program's visible window of the title (a pattern), if any.
QString Janela_Visivel(const QProcess& processo, const QString& titulo) {
    return Xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(processo.processId()), QStringLiteral("--name"), titulo});
}

// Whether the program's window of the title has the keyboard, as the window system
// tells it.
bool Tem_O_Teclado(const QProcess& processo, const QString& titulo) {
    const QString janela = Janela_Visivel(processo, titulo);
    return !janela.isEmpty() && Xdotool({QStringLiteral("getwindowfocus")}) == janela;
}

// With no window manager to give it the keyboard, the main window takes it as it shows
// and again as a dialog over it closes: keys typed on the keyboard reach it with no
// click (Ctrl+N shows Nova, Esc closes it, twice, then Ctrl+S ends the program).
TEST(SemGerenciador, JanelaPrincipalRecebeOTeclado) {
    Programa programa;
    ASSERT_FALSE(programa.Inicia().isEmpty()) << "the main window did not show";
    const QProcess& p = programa.Processo();
    for (const char* quando : {"as the main window showed", "after Nova closed"}) {
        SCOPED_TRACE(quando);
        ASSERT_TRUE(teste::Espera([&] { return Tem_O_Teclado(p, QStringLiteral("^VORN 2009 V2.1$")); }, 100))
            << "the main window has not the keyboard";
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")});
        ASSERT_TRUE(teste::Espera([&] { return Tem_O_Teclado(p, QStringLiteral("^Nova Declaração$")); }, 100))
            << "Ctrl+N did not show Nova with the keyboard";
        Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        ASSERT_TRUE(teste::Espera([&] { return Janela_Visivel(p, QStringLiteral("^Nova Declaração$")).isEmpty(); }, 100))
            << "Esc did not close Nova";
    }
    ASSERT_TRUE(teste::Espera([&] { return Tem_O_Teclado(p, QStringLiteral("^VORN 2009 V2.1$")); }, 100))
        << "the main window has not the keyboard";
    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    ASSERT_TRUE(programa.Processo().waitForFinished(teste::LimiteEspera())) << "Ctrl+S did not end the program";
    EXPECT_EQ(programa.Processo().exitCode(), 0);
}

// With no window manager, a declaration created through Nova at the keyboard alone: each
// box that comes has the keyboard, and the window under it has it again once the box is
// answered; once Nova has created the declaration, closing itself right after its last
// box, the main window has it with sheet 01, and a key typed there (Ctrl+F) closes the
// declaration with no click.
TEST(SemGerenciador, NovaDeclaracaoDeixaOTecladoNaJanelaPrincipal) {
    Programa programa;
    const QString principal = programa.Inicia();
    ASSERT_FALSE(principal.isEmpty()) << "the main window did not show";
    // Where the keyboard is: the main window, or another window of the program (a box
    // carries the program's title, as the main window without a declaration), and its
    // title.
    enum Onde { Principal, Outra };
    const auto foco = [] { return Xdotool({QStringLiteral("getwindowfocus")}); };
    const auto tabs = [](int n) { return QStringList(n, QStringLiteral("Tab")); };
    const struct {
        const char* passo;
        QStringList teclas; // "type:" types the text; anything else is a key
        Onde onde;          // the window that then has the keyboard
        const char* titulo; // its title, a pattern
    } passos[] = {
        {"Ctrl+N", {QStringLiteral("ctrl+n")}, Outra, "^Nova Declaração$"},
        // The CNPJ, then past the year and the rectifying box to the period's start,
        // then on to the form of taxation (past Refis and Paes): Lucro Real, PJ em Geral,
        // Anual, past the Simples inclusion: the CSLL at 15 % answered "Sim", then the
        // RTT's "Sim", whose notice comes.
        {"the RTT answered",
         QStringList{QStringLiteral("type:33000167000101")} + tabs(3) + QStringList{QStringLiteral("type:0101")} +
             tabs(3) +
             QStringList{QStringLiteral("Down"), QStringLiteral("Tab"), QStringLiteral("alt+Down"), QStringLiteral("Down"),
                         QStringLiteral("Return"), QStringLiteral("Tab"), QStringLiteral("alt+Down"),
                         QStringLiteral("Down"), QStringLiteral("Return"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                         QStringLiteral("space"), QStringLiteral("Tab"), QStringLiteral("space")},
         Outra, "^VORN 2009 V2.1$"},
        {"the RTT's notice answered", {QStringLiteral("Return")}, Outra, "^Nova Declaração$"},
        // Past the sheets' and the economic information's boxes, none ticked, to Ok,
        // whose question (no economic information: confirm?) comes.
        {"Ok", tabs(22) + QStringList{QStringLiteral("Return")}, Outra, "^VORN 2009 V2.1$"},
        {"the question answered Sim", {QStringLiteral("Return")}, Principal, "^VORN 2009 V2.1 - \\[Ficha 01"},
        {"Ctrl+F in sheet 01", {QStringLiteral("ctrl+f")}, Principal, "^VORN 2009 V2.1$"},
    };
    for (const auto& passo : passos) {
        SCOPED_TRACE(passo.passo);
        for (const QString& tecla : passo.teclas)
            Xdotool(tecla.startsWith(QLatin1String("type:")) ? QStringList{QStringLiteral("type"), tecla.mid(5)}
                                                             : QStringList{QStringLiteral("key"), tecla});
        const QRegularExpression titulo(QString::fromUtf8(passo.titulo));
        QString janela;
        const bool veio = teste::Espera(
            [&] {
                janela = foco();
                return (janela == principal) == (passo.onde == Principal) &&
                       titulo.match(Xdotool({QStringLiteral("getwindowname"), janela})).hasMatch();
            },
            100);
        ASSERT_TRUE(veio) << "the keyboard is in \"" << Xdotool({QStringLiteral("getwindowname"), janela}).toStdString()
                          << "\", not in " << passo.titulo;
    }
    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    ASSERT_TRUE(programa.Processo().waitForFinished(teste::LimiteEspera())) << "Ctrl+S did not end the program";
    EXPECT_EQ(programa.Processo().exitCode(), 0);
}

// The program's own start, run by this test program in a process of its own (main, with
// this option before the program folder), whose event loop ends, as a window system's
// session ends it, while the main window and the help beside it are open, the help
// having the keyboard.
const char* const OpcaoAteOFimDoLaco = "--ate-o-fim-do-laco";

int ProgramaAteOFimDoLaco(int& argc, char** argv, const QString& pasta) {
    Aplicacao app(argc, argv);
    TelaQt tela;
    DefineTela(&tela);
    AmbienteQt ambiente;
    frmAbertura abertura(ambiente, pasta);
    QObject::connect(&abertura, &frmAbertura::PrincipalPronta, [](MDIVorn* principal) {
        // F1 typed in the main window opens the help beside it, which takes the
        // keyboard; then the loop ends.
        auto* espera = new QTimer(principal);
        QObject::connect(espera, &QTimer::timeout, [principal, pediu = false]() mutable {
            if (QApplication::focusWidget()) {
                QCoreApplication::exit(0);
            } else if (!pediu && QApplication::activeWindow() == principal) {
                QTest::keyClick(principal, Qt::Key_F1);
                pediu = true;
            }
        });
        espera->start(50);
    });
    abertura.show();
    const int saida = app.exec();
    Libera_Instancia();
    DefineTela(nullptr);
    return saida;
}

// The event loop ends with the program's windows open and the keyboard in one: the
// program ends cleanly, its windows going with the application object (no failure, no
// finding of the sanitizers).
TEST(ProgramaReal, LacoQueTerminaComAJanelaAbertaEncerraLimpo) {
    Programa programa;
    QProcess filho;
    filho.setProcessEnvironment(programa.Ambiente());
    filho.setWorkingDirectory(programa.Pasta());
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {QLatin1String(OpcaoAteOFimDoLaco), programa.Pasta()});
    ASSERT_TRUE(filho.waitForFinished(teste::LimiteEspera())) << "the program did not end";
    const QString saida = QString::fromLocal8Bit(filho.readAll());
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit) << saida.toStdString();
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QLatin1String("Sanitizer"))) << saida.toStdString();
}

// The program launched while the user works in another program's window, from that window
// as from a terminal or a file manager: the start is the user's own hand-over, and every
// window it shows comes in front of the other program with the keyboard. The splash first;
// then the box that ends the start (a session already open in the folder, the help file
// missing), which an Enter typed answers, not the other program; or, on a screen narrower
// than 800 pixels, the warning the start goes on after, to the main window, which has the
// keyboard in turn.
class Partida : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "sem servidor X";
        outro_ = std::make_unique<OutroPrograma>();
    }
    // The user in the other program's window; then the program launched in the process.
    void Lanca_Do_Outro(Programa& programa, QProcess& processo) {
        outro_->Toma_O_Teclado();
        ASSERT_TRUE(teste::Espera([this] { return outro_->Tem_O_Teclado(); })) << "o outro programa não tem o teclado";
        enters_ = outro_->Enters();
        ASSERT_TRUE(programa.Lanca(processo, programa.Ambiente()));
    }
    // The process's window of the title once it has the keyboard and stands in front of the
    // other program's window (a window manager may raise it a moment after it gives it the
    // keyboard), the splash having had the keyboard before it; none when it never came.
    xcb_window_t Na_Frente_Com_O_Teclado(const QProcess& processo, const QString& titulo, xcb_window_t exceto = 0) {
        xcb_window_t janela = XCB_NONE;
        const bool veio = teste::Espera([&] {
            const xcb_window_t foco = x::Com_O_Teclado();
            janela = XCB_NONE;
            if (x::Processo(foco) != processo.processId())
                return processo.state() != QProcess::Running;
            // The splash, seen in front of the other program while it has the keyboard.
            if (x::Titulo(foco) == QLatin1String("VORN 2009") && x::Na_Frente_De(foco, outro_->Janela()))
                abertura_ = foco;
            if (foco != exceto && x::Titulo(foco) == titulo)
                janela = foco;
            return janela != XCB_NONE && x::Na_Frente_De(janela, outro_->Janela());
        });
        const xcb_window_t foco = x::Com_O_Teclado();
        EXPECT_TRUE(veio && janela != XCB_NONE)
            << titulo.toStdString() << " não veio à frente do outro programa com o teclado; o teclado está em \""
            << x::Titulo(foco).toStdString() << '"';
        if (!veio || janela == XCB_NONE)
            return XCB_NONE;
        EXPECT_NE(abertura_, xcb_window_t(XCB_NONE)) << "a abertura não veio à frente do outro programa com o teclado";
        return janela;
    }
    // Nothing typed reached the other program.
    void Nada_No_Outro() { EXPECT_EQ(outro_->Enters(), enters_) << "o Enter chegou ao outro programa"; }

    std::unique_ptr<OutroPrograma> outro_;
    xcb_window_t abertura_ = XCB_NONE;
    int enters_ = 0;
};

TEST_F(Partida, CaixaQueEncerraAPartidaVemNaFrenteComOTeclado) {
    if (QGuiApplication::primaryScreen()->geometry().width() < 800)
        GTEST_SKIP() << "numa tela pequena o aviso vem antes";
    const struct {
        const char* caso;
        bool sessaoAberta;  // a session of the folder is open
        bool semAjuda;      // the help file is missing
        const char* titulo; // the box's
    } casos[] = {
        {"uma sessão já aberta", true, false, "VORN 2009 - Queltara."},
        {"o arquivo de ajuda faltando", false, true, "VORN 2009 V2.1"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        abertura_ = XCB_NONE;
        Programa programa;
        if (caso.sessaoAberta) {
            ASSERT_FALSE(programa.Inicia().isEmpty()) << "a sessão não abriu";
        }
        if (caso.semAjuda) {
            ASSERT_TRUE(QFile::remove(programa.Pasta() + QStringLiteral("/VORN2009V21.chm")));
        }
        QProcess partida;
        const std::shared_ptr<void> fim(nullptr, [&partida](void*) { Termina(partida); });
        ASSERT_NO_FATAL_FAILURE(Lanca_Do_Outro(programa, partida));
        ASSERT_NE(Na_Frente_Com_O_Teclado(partida, QString::fromUtf8(caso.titulo)), xcb_window_t(XCB_NONE));
        Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(partida.waitForFinished(teste::LimiteEspera())) << "o Enter não respondeu a caixa";
        EXPECT_NE(partida.exitCode(), 0);
        Nada_No_Outro();
        if (caso.sessaoAberta) {
            EXPECT_EQ(programa.Processo().state(), QProcess::Running) << "a sessão aberta terminou";
        }
    }
}

TEST_F(Partida, AvisoDeTelaPequenaVemNaFrenteComOTecladoEAPartidaSegue) {
    if (QGuiApplication::primaryScreen()->geometry().width() >= 800)
        GTEST_SKIP() << "a tela tem 800 pixels de largura ou mais: não há aviso";
    Programa programa;
    QProcess& partida = programa.Processo();
    ASSERT_NO_FATAL_FAILURE(Lanca_Do_Outro(programa, partida));
    xcb_window_t aviso = XCB_NONE;
    {
        SCOPED_TRACE("o aviso");
        aviso = Na_Frente_Com_O_Teclado(partida, QStringLiteral("VORN 2009 V2.1"));
    }
    ASSERT_NE(aviso, xcb_window_t(XCB_NONE));
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    // The start goes on: the main window, with the program's title too, takes the keyboard.
    SCOPED_TRACE("a janela principal");
    ASSERT_NE(Na_Frente_Com_O_Teclado(partida, QStringLiteral("VORN 2009 V2.1"), aviso), xcb_window_t(XCB_NONE));
    Nada_No_Outro();
    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    ASSERT_TRUE(partida.waitForFinished(teste::LimiteEspera())) << "Ctrl+S não encerrou o programa";
    EXPECT_EQ(partida.exitCode(), 0);
}

// No key and no close of the splash's frame ends the start: Alt+F4 and Esc typed as the
// splash shows with the keyboard, then Esc again and again while the start works, for as
// long as the splash has the keyboard; the start goes on to its main window, in front with
// the keyboard, and the program then ends by Sair.
TEST_F(Partida, TeclaNaAberturaNaoEncerraAPartida) {
    if (QGuiApplication::primaryScreen()->geometry().width() < 800)
        GTEST_SKIP() << "numa tela pequena o aviso vem antes";
    Programa programa;
    QProcess& partida = programa.Processo();
    ASSERT_NO_FATAL_FAILURE(Lanca_Do_Outro(programa, partida));
    const xcb_window_t abertura = Na_Frente_Com_O_Teclado(partida, QStringLiteral("VORN 2009"));
    ASSERT_NE(abertura, xcb_window_t(XCB_NONE));
    for (const char* tecla : {"alt+F4", "Escape"})
        Xdotool({QStringLiteral("key"), QString::fromLatin1(tecla)});
    int escs = 1;
    EXPECT_TRUE(teste::Espera(
        [&] {
            if (partida.state() != QProcess::Running || x::Com_O_Teclado() != abertura)
                return true;
            Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            ++escs;
            return false;
        },
        10));
    ASSERT_EQ(partida.state(), QProcess::Running)
        << "a tecla na abertura encerrou o programa, com o status " << partida.exitCode() << ", depois de " << escs
        << " Esc";
    SCOPED_TRACE("a janela principal, depois de " + std::to_string(escs) + " Esc");
    ASSERT_NE(Na_Frente_Com_O_Teclado(partida, QStringLiteral("VORN 2009 V2.1"), abertura), xcb_window_t(XCB_NONE));
    Nada_No_Outro();
    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    ASSERT_TRUE(partida.waitForFinished(teste::LimiteEspera())) << "Ctrl+S não encerrou o programa";
    EXPECT_EQ(partida.exitCode(), 0);
}

// The user comes back to one of the program's windows: through the window manager, or with
// none a click on it at the point (where nothing is pressed).
void Vem_A(xcb_window_t janela, const QPoint& ponto) {
    const QString id = QString::number(janela);
    if (!Ativa_Pelo_Gerenciador(id))
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(ponto.x()),
                 QString::number(ponto.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// The user launches the program and, as its splash shows with the keyboard, goes back to
// the other program and types on: the start's later windows come without the keyboard,
// every key typed lands in the other program. The main window of a start that goes on; the
// box of a start that fails (the help file missing), in front of the other program where
// the user will see it, which the user's Enter typed there does not answer, answered once
// the user comes to it. The program's clock is set past the user's move (a property of its
// splash changed, which it reads as the splash waits), so that the X server would grant the
// toolkit's own requests for the keyboard: only the program's gate holds them back.
TEST_F(Partida, UsuarioQueVoltaAoOutroProgramaFicaComOTeclado) {
    if (QGuiApplication::primaryScreen()->geometry().width() < 800)
        GTEST_SKIP() << "numa tela pequena o aviso vem antes";
    const struct {
        const char* caso;
        bool semAjuda; // the help file is missing: the start ends with a box
    } casos[] = {
        {"a partida que segue", false},
        {"a partida que falha", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        abertura_ = XCB_NONE;
        Programa programa;
        if (caso.semAjuda) {
            ASSERT_TRUE(QFile::remove(programa.Pasta() + QStringLiteral("/VORN2009V21.chm")));
        }
        QProcess partida;
        const std::shared_ptr<void> fim(nullptr, [&partida](void*) { Termina(partida); });
        ASSERT_NO_FATAL_FAILURE(Lanca_Do_Outro(programa, partida));
        const xcb_window_t abertura = Na_Frente_Com_O_Teclado(partida, QStringLiteral("VORN 2009"));
        ASSERT_NE(abertura, xcb_window_t(XCB_NONE));
        outro_->Toma_O_Teclado();
        ASSERT_TRUE(teste::Espera([this] { return outro_->Tem_O_Teclado(); })) << "o usuário não voltou ao outro programa";
        x::Toca(abertura);
        // The start's next window, with the program's title: the main window, or the box.
        const QString janela = Programa::Janela(partida, QStringLiteral("^VORN 2009 V2\\.1$"));
        ASSERT_FALSE(janela.isEmpty()) << "a partida não mostrou sua janela seguinte";
        // The main window shown, the splash goes and the main window asks for the keyboard.
        if (!caso.semAjuda) {
            EXPECT_TRUE(teste::Espera(
                [&] { return Janela_Visivel(partida, QStringLiteral("^VORN 2009$")).isEmpty(); }, 100));
        }
        // A word and Enter, each key once the other program has read the one before.
        for (const char* tecla : {"l", "s", "Return", "c", "d", "Return"}) {
            const int antes = outro_->Teclas();
            Xdotool({QStringLiteral("key"), QString::fromLatin1(tecla)});
            ASSERT_TRUE(teste::Espera([&] { return outro_->Teclas() > antes || partida.state() != QProcess::Running; }))
                << tecla << " não chegou ao outro programa; o teclado está em \""
                << x::Titulo(x::Com_O_Teclado()).toStdString() << '"';
            ASSERT_EQ(partida.state(), QProcess::Running) << "uma tecla no outro programa respondeu a partida";
        }
        const xcb_window_t sua = janela.toUInt();
        if (caso.semAjuda) {
            EXPECT_TRUE(x::Na_Frente_De(sua, outro_->Janela())) << "a caixa ficou atrás do outro programa";
        }
        // The user comes to the program's window, which then has the keyboard: the box's
        // icon, the main window's empty document area.
        Vem_A(sua, caso.semAjuda ? QPoint(20, 20) : QPoint(400, 400));
        ASSERT_TRUE(teste::Espera([sua] { return x::Com_O_Teclado() == sua; })) << "o usuário não chegou à janela";
        Xdotool({QStringLiteral("key"), caso.semAjuda ? QStringLiteral("Return") : QStringLiteral("ctrl+s")});
        ASSERT_TRUE(partida.waitForFinished(teste::LimiteEspera())) << "a janela não atendeu a tecla";
        EXPECT_EQ(partida.exitCode() != 0, caso.semAjuda);
    }
}

// The program opened many times at once from the other program, as a user who clicks it
// twice, or many times: one start becomes the session; each other start's box, which the
// program makes system-modal, comes in front of every window with the keyboard in turn, and
// an Enter answers it and ends that start; then the session's main window has the keyboard.
// Nothing typed reaches the other program.
TEST_F(Partida, AberturasJuntasCadaCaixaNaFrenteComOTeclado) {
    if (QGuiApplication::primaryScreen()->geometry().width() < 800)
        GTEST_SKIP() << "numa tela pequena o aviso vem antes";
    for (const int vezes : {2, 20}) {
        SCOPED_TRACE(std::to_string(vezes) + " aberturas");
        Programa programa;
        std::vector<std::unique_ptr<QProcess>> partidas;
        const std::shared_ptr<void> fim(nullptr, [&partidas](void*) {
            for (const auto& p : partidas)
                Termina(*p);
        });
        outro_->Toma_O_Teclado();
        ASSERT_TRUE(teste::Espera([this] { return outro_->Tem_O_Teclado(); })) << "o outro programa não tem o teclado";
        enters_ = outro_->Enters();
        for (int i = 0; i < vezes; ++i) {
            partidas.push_back(std::make_unique<QProcess>());
            ASSERT_TRUE(programa.Lanca(*partidas.back(), programa.Ambiente()));
        }
        const auto emCurso = [&partidas] {
            std::vector<QProcess*> vivas;
            for (const auto& p : partidas)
                if (p->state() == QProcess::Running)
                    vivas.push_back(p.get());
            return vivas;
        };
        const QString titulo = QStringLiteral("VORN 2009 - Queltara.");
        for (int respondidas = 0; respondidas < vezes - 1; ++respondidas) {
            SCOPED_TRACE("caixa " + std::to_string(respondidas + 1));
            // The box with the keyboard, in front of the other program and of every window
            // of the starts but the other boxes.
            std::string atras;
            const bool veio = teste::Espera(
                [&] {
                    const xcb_window_t caixa = x::Com_O_Teclado();
                    if (x::Titulo(caixa) != titulo)
                        return false;
                    const std::vector<QProcess*> vivas = emCurso();
                    if (std::none_of(vivas.begin(), vivas.end(),
                                     [caixa](const QProcess* p) { return p->processId() == x::Processo(caixa); }))
                        return false;
                    atras.clear();
                    if (!x::Na_Frente_De(caixa, outro_->Janela()))
                        atras = "o outro programa";
                    for (QProcess* p : emCurso())
                        for (const QString& id : Janela_Visivel(*p, QStringLiteral(".")).split(QLatin1Char('\n'),
                                                                                            Qt::SkipEmptyParts))
                            if (x::Titulo(id.toUInt()) != titulo && !x::Na_Frente_De(caixa, id.toUInt()))
                                atras = x::Titulo(id.toUInt()).toStdString();
                    return atras.empty();
                },
                100);
            ASSERT_TRUE(veio) << "nenhuma caixa na frente com o teclado; o teclado está em \""
                              << x::Titulo(x::Com_O_Teclado()).toStdString() << '"'
                              << (atras.empty() ? "" : ", atrás de \"" + atras + '"');
            // The Enter answers the box that has the keyboard as it comes: that one, or a box
            // come since, which took it as the newest launch's answer.
            const std::size_t antes = emCurso().size();
            Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            ASSERT_TRUE(teste::Espera([&] { return emCurso().size() < antes; })) << "o Enter não respondeu uma caixa";
        }
        for (const auto& p : partidas)
            if (p->state() != QProcess::Running) {
                EXPECT_NE(p->exitCode(), 0) << "uma partida respondida terminou como a sessão termina";
            }
        // The session, once every box is answered: its main window with the keyboard.
        const std::vector<QProcess*> sessao = emCurso();
        ASSERT_EQ(sessao.size(), 1u) << "uma sessão, e só uma, segue";
        const qint64 pid = sessao.front()->processId();
        ASSERT_TRUE(teste::Espera(
            [pid] {
                const xcb_window_t foco = x::Com_O_Teclado();
                return x::Processo(foco) == pid && x::Titulo(foco) == QLatin1String("VORN 2009 V2.1");
            },
            100))
            << "a janela principal da sessão não tem o teclado; ele está em \""
            << x::Titulo(x::Com_O_Teclado()).toStdString() << '"';
        Nada_No_Outro();
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
        ASSERT_TRUE(sessao.front()->waitForFinished(teste::LimiteEspera())) << "Ctrl+S não encerrou a sessão";
        EXPECT_EQ(sessao.front()->exitCode(), 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], OpcaoOutroPrograma) == 0)
        return Outro_Programa(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], OpcaoAteOFimDoLaco) == 0) {
        const QString pasta = QString::fromLocal8Bit(argv[2]);
        return ProgramaAteOFimDoLaco(argc, argv, pasta);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

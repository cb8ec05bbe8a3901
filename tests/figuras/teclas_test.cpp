// Keys as the X server sends them. A key held down on a button that deletes, writes or
// answers presses it once: the server's own repeats, however they reach the program,
// answer none of the questions the press brings up. And a window the program shows or
// hides while the user works in another program's window leaves the keyboard there, under
// each window manager and without one.

#include "declaration/declaracao_teste.h"
#include "declaration/janelas.h"
#include "declaration/janelas_gerais.h"
#include "delivery/copia_gravacao.h"
#include "delivery/janelas/janelas_copia.h"
#include "moldura.h"
#include "sheets/janelas/registro_fichas.h"
#include "shell/MDIVorn.h"
#include "shell/aplicacao.h"
#include "shell/fichas_declaracao.h"
#include "shell/preferencias.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela_qt.h"
#include "special_sheets/janelas/registro.h"
#include "special_sheets/janelas/registro_fichas_bens.h"
#include "support/espera.h"
#include "support/janelas_teste.h"
#include "support/programa_teste.h"
#include "support/teclado_x.h"
#include "tecla_segurada.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using teste::Xdotool;

bool Sob_X() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool Tem_Xdotool() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Whether the program's window has the keyboard, as the window system has told the
// program.
bool Tem_O_Teclado(const QWidget* janela) {
    return QGuiApplication::focusWindow() == janela->windowHandle();
}

// Waits until the program's window has the keyboard.
[[nodiscard]] bool Espera_O_Teclado(const QWidget* janela) {
    return teste::Espera([janela] { return Tem_O_Teclado(janela); });
}

// The modal window in front if it is the one of the name (a box of the program when none
// is given).
QDialog* Modal_Na_Frente(const char* nome = nullptr) {
    auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    const bool essa = janela && (nome ? janela->objectName() == QLatin1String(nome)
                                      : qobject_cast<QMessageBox*>(janela) != nullptr);
    return essa ? janela : nullptr;
}

// Whether the modal window in front is the one of the name and has the keyboard.
bool Na_Frente(const char* nome = nullptr) {
    const QDialog* janela = Modal_Na_Frente(nome);
    return janela && QGuiApplication::focusWindow() == janela->windowHandle();
}

// Runs the step in the modal window of the name (a box when none is given) that `abre`
// brings up, from inside its event loop, once it is in front; `abre` returns once the
// window is gone. False when the window never came.
bool Quando_Na_Frente(const std::function<void()>& abre, const char* nome,
                      const std::function<void(QDialog*)>& passo) {
    bool feito = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QDialog* janela = Modal_Na_Frente(nome);
        if (!janela)
            return;
        vigia.stop();
        passo(janela);
        feito = true;
    });
    vigia.start(20);
    abre();
    vigia.stop();
    EXPECT_TRUE(feito) << (nome ? nome : "a caixa") << " não abriu";
    return feito;
}

// Runs the step in the modal window that `abre` brings up (its object's name), once it is
// up with the keyboard; then closes it, if the step left it open.
bool Na_Janela(const std::function<void()>& abre, const char* nome,
               const std::function<void(QDialog*)>& passo) {
    return Quando_Na_Frente(abre, nome, [&](QDialog* janela) {
        EXPECT_TRUE(Espera_O_Teclado(janela)) << nome << " não recebeu o teclado";
        passo(janela);
        if (janela->isVisible())
            janela->reject();
    });
}

// The program's box in front, if one is: its text.
QString Caixa_Na_Frente() {
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return caixa ? caixa->text() : QString();
}

// Answers the box in front with its button of the text (a box without it is closed).
void Responde(const QString& botao) {
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(caixa, nullptr);
    for (QAbstractButton* b : caixa->buttons())
        if (b->text() == botao) {
            b->click();
            return;
        }
    ADD_FAILURE() << "a caixa não tem " << botao.toStdString() << ": "
                  << caixa->text().toStdString();
    caixa->done(QDialog::Rejected);
}

const QString CNPJ_C = QStringLiteral("33000167000101");
const QString CNPJ_D = QStringLiteral("77888999000181");
const QString CNPJ_Nova = QStringLiteral("55666777000181");

// Nova filled with a new declaration's choices and no economic information ticked, so that
// its Ok asks whether to go on: its Ok once enabled, else none.
QPushButton* Preenche_Nova(QDialog* nova) {
    // Typed from the start of each field, as a user who clicks into it at its start.
    for (const auto& [campo, texto] :
         {std::pair{"mskCNPJ", CNPJ_Nova}, std::pair{"TDBMPerInicial", QStringLiteral("0101")}}) {
        auto* c = teste::Filho<QLineEdit>(nova, campo);
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, texto);
        QTest::keyClick(c, Qt::Key_Tab);
    }
    for (const auto& [lista, codigo] : {std::pair{"cboFormaTributacao", "1"}, std::pair{"cboQualificacao", "1"},
                                        std::pair{"cboApuracao", "1"}})
        teste::Escolhe(nova, lista, QLatin1String(codigo));
    for (const char* opcao : {"optPJSujeitaAliquota15_2", "optRTT2"})
        teste::Filho<QAbstractButton>(nova, opcao)->click();
    auto* ok = teste::Filho<QPushButton>(nova, "cmdOK");
    return teste::Espera([ok] { return ok->isEnabled(); }) ? ok : nullptr;
}

class TeclaSegurada : public teste::ProgramaTeste {
  protected:
    void Registra() override {
        Registra_Janelas_Declaracao();
        Registra_Janelas_Gerais();
        Registra_Janelas_Fichas();
        Registra_Janelas_Especiais();
        Registra_Fichas_Bens();
        Registra_Janelas_Copia();
    }
    void SetUp() override {
        if (!Sob_X() || !Tem_Xdotool())
            GTEST_SKIP() << "sem servidor X ou xdotool: nenhuma tecla se repete";
        ProgramaTeste::SetUp();
        // Four declarations, the first with a donation on sheet 57, there as the program
        // starts.
        Abre_Banco_Do_Ano(pasta);
        for (const QString& cnpj : {CNPJ_A, CNPJ_B, CNPJ_C, CNPJ_D}) {
            RegNovaDeclaracao d = Escolhas(cnpj, "1", "1", "1");
            d.In_Doacoes_Eleitorais = "1";
            DadosNovaDeclaracao = d;
            ASSERT_TRUE(Cria_Declaracao(0, QString(), false).ok());
        }
        Limpa_Declaracao_Atual();
        doadora_ = Id(CNPJ_A);
        Banco_Dados.Execute(
            QStringLiteral(
                "Insert into PJ_DOACOES_ELEITORAIS (In_Declaracao, Valor) Values (?, 1)"),
            {doadora_});
        Banco_Dados.Close();
        principal = Inicia();
        ASSERT_NE(principal, nullptr);
        ASSERT_TRUE(Espera_O_Teclado(principal));
    }
    static qint32 Id(const QString& cnpj) {
        return Banco_Dados
            .Valor(QStringLiteral("Select In_Declaracao from DECLARACAO Where Nu_CNPJ = ?"), {cnpj})
            .toInt();
    }
    static int Declaracoes() {
        return Banco_Dados.Valor(QStringLiteral("Select count(*) from DECLARACAO")).toInt();
    }
    // Boxes as the program shows them, windows of their own that take the keys.
    void Caixas_Reais() { DefineTela(&telaQt_); }
    void Caixas_Gravadas() { DefineTela(&tela); }
    QAction* Comando(const char* nome) const { return principal->Item(QLatin1String(nome)); }

    qint32 doadora_ = 0;
    QTemporaryDir copias_;
    TelaQt telaQt_;
};

// Each key held on each button: the window the press brings up stays open, nothing
// deleted, created or restored, until the user answers it; on Excluir's confirmation with
// several declarations, a key held on "Sim" deletes one. Space presses a button as it goes
// up, at the first of the server's repeats, whose press must not put the question's own
// button down; Enter presses as it goes down; an access key through the toolkit's
// shortcuts.
TEST_F(TeclaSegurada, ApertaUmaVezEmCadaBotaoQueExcluiGravaOuResponde) {
    // Sheet 57's Excluir: the box asks, the row stays.
    {
        SCOPED_TRACE("ficha 57, Excluir");
        Na_Janela([this] { Comando("mnuAbrir_Decla")->trigger(); }, "frmAbrir_Decla",
                  [](QDialog* abrir) {
                      auto* grade = abrir->findChild<QTableView*>(QStringLiteral("grdAbrir"));
                      ASSERT_NE(grade, nullptr);
                      for (int l = 0; l < grade->model()->rowCount(); ++l)
                          if (grade->model()->index(l, 0).data().toString().remove(
                                  QRegularExpression(QStringLiteral("\\D"))) == CNPJ_A)
                              grade->setCurrentIndex(grade->model()->index(l, 0));
                      abrir->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
                  });
        ASSERT_EQ(Declaracao_Atual.In_Declaracao, doadora_)
            << tela.Textos().join('|').toStdString();
        // Its node, in whichever folder holds it, clicked as the user does.
        for (int p = 0; p <= Qtd_Pastas; ++p) {
            if (!principal->cmdForms(p)->isVisible())
                continue;
            QTest::mouseClick(principal->cmdForms(p), Qt::LeftButton);
            QTreeWidget* arvore = principal->trvForms(p);
            const auto nos =
                arvore->findItems(QStringLiteral("- F57"), Qt::MatchEndsWith | Qt::MatchRecursive);
            if (nos.isEmpty())
                continue;
            for (QTreeWidgetItem* acima = nos.first()->parent(); acima; acima = acima->parent())
                acima->setExpanded(true);
            arvore->scrollToItem(nos.first());
            QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {},
                              arvore->visualItemRect(nos.first()).center());
            break;
        }
        ASSERT_TRUE(teste::Espera(
            [this] { return principal->Janela_Filha() && Ficha_Corrente == QLatin1String("57"); }));
        QWidget* ficha = principal->Janela_Filha();
        auto* excluir = ficha->findChild<QPushButton*>(QStringLiteral("cmdExcluir"));
        ASSERT_TRUE(excluir && excluir->isEnabled());
        const QString linhas =
            QStringLiteral("Select count(*) from PJ_DOACOES_ELEITORAIS Where In_Declaracao = %1")
                .arg(doadora_);
        Caixas_Reais();
        for (const char* tecla : {"space", "Return", "alt+x"}) {
            SCOPED_TRACE(tecla);
            principal->activateWindow();
            ASSERT_TRUE(Espera_O_Teclado(principal));
            excluir->setFocus(Qt::TabFocusReason);
            QString pergunta;
            EXPECT_TRUE(Segura(
                QString::fromLatin1(tecla), [] { return Na_Frente(); },
                [&] {
                    pergunta = Caixa_Na_Frente();
                    EXPECT_EQ(Banco_Dados.Valor(linhas).toInt(), 1)
                        << "a linha foi excluída sem que se confirmasse";
                    if (!pergunta.isEmpty())
                        Responde(QStringLiteral("Não"));
                }))
                << "a tecla não se repetiu";
            EXPECT_TRUE(pergunta.startsWith(QStringLiteral("Confirma"))) << pergunta.toStdString();
            EXPECT_EQ(Banco_Dados.Valor(linhas).toInt(), 1);
        }
        Caixas_Gravadas();
        Comando("mnuFechar_Decla")->trigger();
    }

    // Nova's Ok, no economic information ticked: the question stays, nothing created.
    {
        SCOPED_TRACE("Nova, Ok");
        Na_Janela([this] { Comando("mnuNova_Decla")->trigger(); }, "frmNova",
                  [this](QDialog* nova) {
                      auto* ok = Preenche_Nova(nova);
                      ASSERT_TRUE(ok) << tela.Textos().join('|').toStdString();
                      const int antes = Declaracoes();
                      Caixas_Reais();
                      for (const char* tecla : {"space", "Return"}) {
                          SCOPED_TRACE(tecla);
                          // The window manager gives the new window the keyboard a moment
                          // after it shows: a key sent before goes to the window under it.
                          ASSERT_TRUE(Espera_O_Teclado(nova));
                          ok->setFocus(Qt::TabFocusReason);
                          QString pergunta;
                          EXPECT_TRUE(Segura(
                              QString::fromLatin1(tecla), [] { return Na_Frente(); },
                              [&] {
                                  pergunta = Caixa_Na_Frente();
                                  EXPECT_EQ(Declaracoes(), antes)
                                      << "a declaração foi criada sem que se confirmasse";
                                  if (!pergunta.isEmpty())
                                      Responde(QStringLiteral("Não"));
                              }))
                              << "a tecla não se repetiu";
                          EXPECT_TRUE(pergunta.startsWith(
                              QStringLiteral("Nenhuma das Informações Econômicas")))
                              << pergunta.toStdString();
                          EXPECT_EQ(Declaracoes(), antes);
                          ASSERT_TRUE(nova->isVisible());
                          ASSERT_TRUE(Espera_O_Teclado(nova));
                      }
                      Caixas_Gravadas();
                  });
    }

    // Recuperar over the declaration its copy holds, written by the program into the
    // folder Recuperar starts at: the question stays, nothing restored (the name given
    // since the copy stays).
    {
        SCOPED_TRACE("Recuperar, Ok");
        double livre = 1e12;
        GravarCopia(copias_.path(), doadora_, livre, true);
        ASSERT_TRUE(Grava_Preferencia(PreferenciaPastaRestauracao, copias_.path()));
        const QString nome =
            QStringLiteral("Select No_Nome_Empresarial from DECLARACAO Where In_Declaracao = %1")
                .arg(doadora_);
        Banco_Dados.Execute(
            QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'DEPOIS DA COPIA' "
                           "Where In_Declaracao = ?"),
            {doadora_});
        Na_Janela([this] { Comando("mnuRecup_Seguranca")->trigger(); }, "frmUtil_Restaurar",
                  [&](QDialog* recuperar) {
                      auto* grade = teste::Filho<QTableView>(recuperar, "grdGeraBkp_Restaura");
                      ASSERT_EQ(grade->model()->rowCount(), 1);
                      grade->selectRow(0);
                      auto* ok = teste::Filho<QPushButton>(recuperar, "cmdOk");
                      ASSERT_TRUE(ok->isEnabled());
                      Caixas_Reais();
                      for (const char* tecla : {"space", "Return", "alt+o"}) {
                          SCOPED_TRACE(tecla);
                          ASSERT_TRUE(Espera_O_Teclado(recuperar));
                          ok->setFocus(Qt::TabFocusReason);
                          QString pergunta;
                          EXPECT_TRUE(Segura(
                              QString::fromLatin1(tecla), [] { return Na_Frente(); },
                              [&] {
                                  pergunta = Caixa_Na_Frente();
                                  EXPECT_EQ(Banco_Dados.Valor(nome).toString(),
                                            QStringLiteral("DEPOIS DA COPIA"))
                                      << "a cópia foi recuperada sem que se confirmasse";
                                  if (!pergunta.isEmpty())
                                      Responde(QStringLiteral("Não"));
                              }))
                              << "a tecla não se repetiu";
                          EXPECT_FALSE(pergunta.isEmpty()) << "nenhuma pergunta";
                          ASSERT_TRUE(teste::Espera([recuperar] {
                              return QApplication::activeModalWidget() == recuperar;
                          })) << "Recuperar não voltou";
                          grade->selectRow(0);
                      }
                      EXPECT_EQ(Banco_Dados.Valor(nome).toString(),
                                QStringLiteral("DEPOIS DA COPIA"));
                      Caixas_Gravadas();
                  });
    }

    // Excluir: held on Ok, the confirmation stays with nothing deleted; held on the
    // confirmation's "Sim" with every declaration chosen, one goes at each hold.
    {
        SCOPED_TRACE("Excluir");
        Na_Janela(
            [this] { Comando("mnuExcluir_Decla")->trigger(); }, "frmExcluir_Decla",
            [](QDialog* excluir) {
                auto* grade = teste::Filho<QTableView>(excluir, "grdExcluir");
                auto* ok = teste::Filho<QPushButton>(excluir, "cmdOk");
                const int todas = Declaracoes();
                for (const char* tecla : {"space", "Return", "KP_Enter", "alt+o"}) {
                    SCOPED_TRACE(tecla);
                    ASSERT_TRUE(Espera_O_Teclado(excluir));
                    grade->selectRow(0);
                    ASSERT_TRUE(ok->isEnabled());
                    ok->setFocus(Qt::TabFocusReason);
                    bool aberta = false;
                    EXPECT_TRUE(Segura(
                        QString::fromLatin1(tecla),
                        [] { return Na_Frente("frmConfirma_Exclusao"); },
                        [&] {
                            auto* confirma =
                                qobject_cast<QDialog*>(QApplication::activeModalWidget());
                            aberta = confirma && confirma->objectName() ==
                                                     QLatin1String("frmConfirma_Exclusao");
                            EXPECT_EQ(Declaracoes(), todas) << "excluída sem que se confirmasse";
                            if (aberta)
                                confirma->reject();
                        }))
                        << "a tecla não se repetiu";
                    EXPECT_TRUE(aberta) << "a confirmação não ficou aberta";
                    EXPECT_EQ(Declaracoes(), todas);
                }
                ASSERT_TRUE(Espera_O_Teclado(excluir));
                teste::Filho<QPushButton>(excluir, "cmdTodas")->click();
                Na_Janela([ok] { ok->click(); }, "frmConfirma_Exclusao",
                          [&](QDialog* confirma) {
                              auto* sim = teste::Filho<QPushButton>(confirma, "cmdSim1");
                              int restam = todas;
                              for (const char* tecla : {"space", "Return", "alt+s"}) {
                                  SCOPED_TRACE(tecla);
                                  sim->setFocus(Qt::TabFocusReason);
                                  // Ready once the press has deleted one and the next one is shown.
                                  const auto excluiu = [&restam, sim] {
                                      return Declaracoes() < restam && sim->isEnabled();
                                  };
                                  EXPECT_TRUE(Segura(QString::fromLatin1(tecla), excluiu, [] {}))
                                      << "a tecla não se repetiu";
                                  EXPECT_EQ(Declaracoes(), --restam)
                                      << "a tecla segurada não excluiu uma declaração";
                                  ASSERT_TRUE(confirma->isVisible()) << "a confirmação fechou";
                              }
                          });
            });
    }
}

// The user goes to the window (its X id): the window manager gives it the keyboard, as a
// click on it does; false with none (gerenciador.sh names the manager). Bounded: a
// manager slow to answer on a busy machine fails the test rather than hanging it.
bool Ativa_Pelo_Gerenciador(const QString& janela) {
    return !qEnvironmentVariableIsEmpty("VORN_GERENCIADOR") &&
           Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), janela});
}

// This test program run with this option is another program: a plain application with
// one window, which writes a line on its output for each key it gets ("Return" for Enter).
const char* const OpcaoOutroPrograma = "--outro-programa";

class JanelaDoOutro : public QWidget {
  protected:
    void keyPressEvent(QKeyEvent* evento) override {
        std::fputs(evento->key() == Qt::Key_Return ? "Return\n" : "tecla\n", stdout);
        std::fflush(stdout);
    }
};

int Outro_Programa(int& argc, char** argv) {
    QApplication app(argc, argv);
    JanelaDoOutro janela;
    janela.setFocusPolicy(Qt::StrongFocus);
    janela.setWindowTitle(QStringLiteral("outro programa"));
    // Near a corner of the screen, clear of where a click without a window manager
    // brings the user back to the program's windows.
    janela.setGeometry(540, 400, 220, 160);
    janela.show();
    return app.exec();
}

// Another program with a window of its own, in a process of its own.
class OutroPrograma {
  public:
    OutroPrograma() {
        processo_.start(QCoreApplication::applicationFilePath(),
                        {QLatin1String(OpcaoOutroPrograma)});
        EXPECT_TRUE(processo_.waitForStarted(teste::LimiteEspera()))
            << "o outro programa não começou";
        EXPECT_TRUE(teste::Espera(
            [this] {
                QProcess busca;
                busca.start(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--pid"), QString::number(processo_.processId())});
                busca.waitForFinished(teste::LimiteEspera());
                janela_ = QString::fromLatin1(busca.readAllStandardOutput())
                              .section(QLatin1Char('\n'), 0, 0)
                              .trimmed();
                return !janela_.isEmpty();
            },
            100))
            << "a janela do outro programa não apareceu";
    }
    ~OutroPrograma() {
        processo_.kill();
        processo_.waitForFinished(teste::LimiteEspera());
    }
    OutroPrograma(const OutroPrograma&) = delete;
    OutroPrograma& operator=(const OutroPrograma&) = delete;
    // The user goes to this window; with no window manager, it takes the keyboard from
    // the server.
    void Toma_O_Teclado() const {
        if (!Ativa_Pelo_Gerenciador(janela_))
            Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janela_});
    }
    // Whether this window has the keyboard, as the X server tells.
    bool Tem_O_Teclado() const {
        QProcess foco;
        foco.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
        foco.waitForFinished(teste::LimiteEspera());
        return QString::fromLatin1(foco.readAllStandardOutput()).trimmed() == janela_;
    }
    // The Enters its window has got so far (read as the event loop runs).
    int Enters() {
        saida_ += processo_.readAllStandardOutput();
        return int(saida_.count("Return\n"));
    }

  private:
    QProcess processo_;
    QString janela_;
    QByteArray saida_;
};

// The user goes back to the program's window: through the window manager, or, with none,
// giving it the keyboard through the server.
void Volta_Ao_Programa(const QWidget* janela) {
    const QString id = QString::number(janela->winId());
    if (!Ativa_Pelo_Gerenciador(id))
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    EXPECT_TRUE(Espera_O_Teclado(janela)) << janela->objectName().toStdString() << " não recebeu o teclado";
}

// The keys typed in the program, which reads them only once the user has gone to the other
// program: the program is busy a moment after the keys (it reads nothing while xdotool
// runs), and the user moves on meanwhile.
void Teclas_E_Vai_Ao_Outro(const QStringList& teclas, const OutroPrograma& outro) {
    Xdotool(QStringList{QStringLiteral("key")} + teclas);
    outro.Toma_O_Teclado();
}

// Once the program has done what the keys asked (`feito`) and the window manager what came
// of it, the other program still has the keyboard and an Enter typed goes there; where it
// did not, the Enter goes where the keyboard went, as a user's would.
void Enter_No_Outro(OutroPrograma& outro, const std::function<bool()>& feito) {
    EXPECT_TRUE(teste::Espera(feito)) << "o programa não fez o que as teclas pediam";
    IdaEVolta ida;
    ASSERT_TRUE(ida.Faz());
    ASSERT_TRUE(ida.Faz());
    const bool doOutro = outro.Tem_O_Teclado();
    EXPECT_TRUE(doOutro) << "o programa tomou o teclado do outro programa";
    const int antes = outro.Enters();
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    if (doOutro) {
        EXPECT_TRUE(teste::Espera([&] { return outro.Enters() > antes; })) << "o Enter não chegou ao outro programa";
    }
    ASSERT_TRUE(ida.Faz());
}

// Whether the window is on the screen, as the window system says.
std::function<bool()> Exposta(QWidget* janela) {
    return [janela = QPointer<QWidget>(janela)] {
        return janela && janela->windowHandle() && janela->windowHandle()->isExposed();
    };
}

// The program's window hidden (or gone).
std::function<bool()> Escondida(QWidget* janela) {
    return [janela = QPointer<QWidget>(janela)] { return !janela || !janela->isVisible(); };
}

// The program hides one of its windows: a dialog closed after its work, a box answered
// over a dialog. With the user in another program's window, the keyboard stays there and
// no window of the program takes it; with the keyboard in the window hidden, it goes to
// the window under it, as the user is taken back there. With a window manager and
// without one.
TEST(Teclado, JanelaEscondidaSoDevolveOTecladoQueOProgramaTinha) {
    if (!Sob_X() || !Tem_Xdotool())
        GTEST_SKIP() << "sem servidor X ou xdotool";
    OutroPrograma outro;
    QMainWindow principal;
    principal.setWindowTitle(QStringLiteral("principal"));
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal, teste::LimiteEspera()));
    // What the program hides: the dialog; the box over it; the box, deleted as it is
    // answered, and the dialog closed at once after it, before the window system has said
    // where the keyboard went.
    enum Caso { Dialogo, Caixa, CaixaEDialogo };
    const char* const nomes[] = {"diálogo fechado depois do trabalho",
                                 "caixa respondida sobre um diálogo",
                                 "caixa respondida e o diálogo fechado logo depois"};
    for (const Caso caso : {Dialogo, Caixa, CaixaEDialogo}) {
        const bool caixa = caso != Dialogo;
        for (const bool comOutro : {true, false}) {
            SCOPED_TRACE(std::string(nomes[caso]) +
                         (comOutro ? ", o teclado noutro programa" : ", o teclado no programa"));
            // The user back in the main window: with no window manager, a click on it
            // gives it the keyboard.
            const QString id = QString::number(principal.winId());
            if (!Ativa_Pelo_Gerenciador(id))
                Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id,
                         QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("click"),
                         QStringLiteral("1")});
            ASSERT_TRUE(Espera_O_Teclado(&principal));
            // The program's modal windows take the keyboard as they show.
            QDialog dialogo(&principal);
            dialogo.setWindowTitle(QStringLiteral("dialogo"));
            dialogo.setWindowModality(Qt::ApplicationModal);
            dialogo.show();
            ASSERT_TRUE(Espera_O_Teclado(&dialogo));
            std::unique_ptr<QDialog> pergunta;
            if (caixa) {
                pergunta = std::make_unique<QDialog>(&dialogo);
                pergunta->setWindowTitle(QStringLiteral("caixa"));
                pergunta->setWindowModality(Qt::ApplicationModal);
                pergunta->show();
                ASSERT_TRUE(Espera_O_Teclado(pergunta.get()));
            }
            QWidget* debaixo = caso == Caixa ? static_cast<QWidget*>(&dialogo) : &principal;
            if (comOutro) {
                outro.Toma_O_Teclado();
                ASSERT_TRUE(teste::Espera(
                    [&outro] { return outro.Tem_O_Teclado() && !QGuiApplication::focusWindow(); },
                    50))
                    << "o outro programa não recebeu o teclado";
            }
            // The work ends: the program writes what it did (here the main window's title),
            // and the window system's notice of it is read before the window hides.
            IdaEVolta ida;
            principal.setWindowTitle(principal.windowTitle() + QLatin1Char('.'));
            ASSERT_TRUE(ida.Faz());
            if (caso == Dialogo)
                dialogo.hide();
            if (caso == Caixa)
                pergunta->hide();
            if (caso == CaixaEDialogo) {
                pergunta.reset();
                dialogo.hide();
            }
            ASSERT_TRUE(ida.Faz());
            if (comOutro) {
                EXPECT_TRUE(outro.Tem_O_Teclado()) << "o programa tomou o teclado do outro";
                EXPECT_EQ(QGuiApplication::focusWindow(), nullptr);
            } else {
                EXPECT_TRUE(teste::Espera([debaixo] { return Tem_O_Teclado(debaixo); }))
                    << "a janela de baixo não recebeu o teclado";
            }
        }
    }
}

class TecladoNoOutro : public TeclaSegurada {};

// The user presses a key that shows or closes one of the program's windows and, while the
// program is busy, goes to another program's window: the keyboard stays there. Nova shown
// by its shortcut, the box its Ok brings up, that box answered and closing, Nova closing;
// Excluir's confirmation shown, answered "Sim" and closing after its deletion, Excluir
// closing. After each, an Enter typed goes to the other program and answers nothing in
// the program: no declaration created or deleted, the window shown still waiting.
TEST_F(TecladoNoOutro, JanelaMostradaOuFechadaDepoisDeUmMomentoOcupadoDeixaOTecladoNoOutroPrograma) {
    OutroPrograma outro;
    Caixas_Reais();
    const int todas = Declaracoes();
    {
        SCOPED_TRACE("Nova");
        Volta_Ao_Programa(principal);
        bool novaVista = false;
        Quando_Na_Frente(
            [&] {
                Teclas_E_Vai_Ao_Outro({QStringLiteral("ctrl+n")}, outro);
                EXPECT_TRUE(teste::Espera([&] { return novaVista; }));
            },
            "frmNova",
            [&](QDialog* nova) {
                Enter_No_Outro(outro, Exposta(nova));
                EXPECT_TRUE(nova->isVisible());
                // The user back in Nova fills it in; the boxes its choices bring up are
                // answered as they come.
                Volta_Ao_Programa(nova);
                Caixas_Gravadas();
                QPushButton* ok = Preenche_Nova(nova);
                Caixas_Reais();
                ASSERT_TRUE(ok);
                ok->setFocus(Qt::TabFocusReason);
                bool caixaVista = false;
                Quando_Na_Frente(
                    [&] {
                        Teclas_E_Vai_Ao_Outro({QStringLiteral("Return")}, outro);
                        EXPECT_TRUE(teste::Espera([&] { return caixaVista; }));
                    },
                    nullptr,
                    [&](QDialog* caixa) {
                        Enter_No_Outro(outro, Exposta(caixa));
                        EXPECT_TRUE(caixa->isVisible()) << "a caixa foi respondida";
                        EXPECT_EQ(Declaracoes(), todas) << "a declaração foi criada";
                        // "Não", and the box closes.
                        Volta_Ao_Programa(caixa);
                        Teclas_E_Vai_Ao_Outro({QStringLiteral("Tab"), QStringLiteral("Return")}, outro);
                        EXPECT_TRUE(teste::Espera(Escondida(caixa)));
                        caixaVista = true;
                    });
                Enter_No_Outro(outro, [] { return true; });
                EXPECT_TRUE(nova->isVisible());
                EXPECT_EQ(Declaracoes(), todas) << "a declaração foi criada";
                Volta_Ao_Programa(nova);
                Teclas_E_Vai_Ao_Outro({QStringLiteral("Escape")}, outro);
                EXPECT_TRUE(teste::Espera(Escondida(nova)));
                novaVista = true;
            });
        Enter_No_Outro(outro, [] { return true; });
        EXPECT_EQ(Declaracoes(), todas);
    }
    {
        SCOPED_TRACE("Excluir");
        Volta_Ao_Programa(principal);
        Na_Janela([this] { Comando("mnuExcluir_Decla")->trigger(); }, "frmExcluir_Decla", [&](QDialog* excluir) {
            auto* grade = teste::Filho<QTableView>(excluir, "grdExcluir");
            auto* ok = teste::Filho<QPushButton>(excluir, "cmdOk");
            grade->selectRow(0);
            ASSERT_TRUE(ok->isEnabled());
            ok->setFocus(Qt::TabFocusReason);
            bool confirmacaoVista = false;
            Quando_Na_Frente(
                [&] {
                    Teclas_E_Vai_Ao_Outro({QStringLiteral("Return")}, outro);
                    EXPECT_TRUE(teste::Espera([&] { return confirmacaoVista; }));
                },
                "frmConfirma_Exclusao",
                [&](QDialog* confirma) {
                    Enter_No_Outro(outro, Exposta(confirma));
                    EXPECT_TRUE(confirma->isVisible()) << "a confirmação foi respondida";
                    EXPECT_EQ(Declaracoes(), todas) << "excluída sem que se confirmasse";
                    // "Sim": one deleted, and the confirmation closes.
                    Volta_Ao_Programa(confirma);
                    teste::Filho<QPushButton>(confirma, "cmdSim1")->setFocus(Qt::TabFocusReason);
                    Teclas_E_Vai_Ao_Outro({QStringLiteral("Return")}, outro);
                    EXPECT_TRUE(teste::Espera(Escondida(confirma)));
                    confirmacaoVista = true;
                });
            // Once the confirmation's command has ended: the list read again, its grid
            // given the focus.
            Enter_No_Outro(outro, [] { return true; });
            EXPECT_EQ(Declaracoes(), todas - 1);
            EXPECT_TRUE(excluir->isVisible());
            Volta_Ao_Programa(excluir);
            Teclas_E_Vai_Ao_Outro({QStringLiteral("Escape")}, outro);
            EXPECT_TRUE(teste::Espera(Escondida(excluir)));
        });
        Enter_No_Outro(outro, [] { return true; });
        EXPECT_EQ(Declaracoes(), todas - 1);
    }
    Caixas_Gravadas();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], OpcaoOutroPrograma) == 0)
        return Outro_Programa(argc, argv);
    // The folders Recuperar starts at are kept in settings of the test's own.
    QTemporaryDir configuracao;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuracao.path()));
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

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
#include "janelas_programa.h"
#include "moldura.h"
#include "outro_programa.h"
#include "sheets/janelas/frmGenerico.h"
#include "sheets/janelas/frmGenericoEstimativa.h"
#include "sheets/janelas/registro_fichas.h"
#include "shell/MDIVorn.h"
#include "shell/aplicacao.h"
#include "shell/dono_teclado.h"
#include "shell/fichas_declaracao.h"
#include "shell/frmAjuda.h"
#include "shell/grade.h"
#include "shell/impressao.h"
#include "shell/preferencias.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela_qt.h"
#include "special_sheets/janelas/frmListaRegistros.h"
#include "special_sheets/janelas/registro.h"
#include "special_sheets/janelas/registro_fichas_bens.h"
#include "support/espera.h"
#include "support/impressora_gravada.h"
#include "support/janelas_teste.h"
#include "support/programa_teste.h"
#include "support/teclado_x.h"
#include "tecla_segurada.h"
#include "verification/janelas/registro.h"

#include <QAbstractButton>
#include <QAction>
#include <QDeadlineTimer>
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
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

// The declaration of the CNPJ opened through Abrir, its Ok pressed.
void Abre_Declaracao(MDIVorn* principal, const QString& cnpj) {
    Na_Janela([principal] { principal->Item(QStringLiteral("mnuAbrir_Decla"))->trigger(); }, "frmAbrir_Decla",
              [&cnpj](QDialog* abrir) {
                  auto* grade = abrir->findChild<QTableView*>(QStringLiteral("grdAbrir"));
                  ASSERT_NE(grade, nullptr);
                  for (int l = 0; l < grade->model()->rowCount(); ++l)
                      if (grade->model()->index(l, 0).data().toString().remove(QRegularExpression(QStringLiteral("\\D"))) ==
                          cnpj)
                          grade->setCurrentIndex(grade->model()->index(l, 0));
                  abrir->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
              });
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
        Registra_Janelas_Verificacao();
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
        Abre_Declaracao(principal, CNPJ_A);
        ASSERT_EQ(Declaracao_Atual.In_Declaracao, doadora_)
            << tela.Textos().join('|').toStdString();
        QWidget* ficha = AbreFicha(QStringLiteral("57"));
        ASSERT_NE(ficha, nullptr);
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

// The toolkit reaches the X server through the program's gate: the executable's own
// definitions of the three requests by which a client takes the keyboard are the ones the
// process finds by name (the toolkit's X library asks for them by name, and for no other
// way of taking the keyboard); and the toolkit's own requests are held back while another
// program has the keyboard: a window's request to be activated, and a modal window shown
// without the keyboard (a window manager that gives a modal window the keyboard as it
// maps it, whatever else it asks, gives it none).
TEST(Teclado, OsPedidosDoToolkitPassamPelaPorta) {
    if (!Sob_X() || !Tem_Xdotool())
        GTEST_SKIP() << "sem servidor X ou xdotool";
    const std::pair<const char*, void*> pedidos[] = {
        {"xcb_set_input_focus", reinterpret_cast<void*>(&xcb_set_input_focus)},
        {"xcb_send_event", reinterpret_cast<void*>(&xcb_send_event)},
        {"xcb_change_property", reinterpret_cast<void*>(&xcb_change_property)},
    };
    for (const auto& [nome, proprio] : pedidos)
        EXPECT_EQ(dlsym(RTLD_DEFAULT, nome), proprio) << nome << " não é a da porta: o programa não a exporta";
    // The toolkit's X library, as the process loaded it, and the names it imports.
    QString biblioteca;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* achada) {
            if (std::strstr(info->dlpi_name, "libQt6XcbQpa"))
                *static_cast<QString*>(achada) = QString::fromLocal8Bit(info->dlpi_name);
            return 0;
        },
        &biblioteca);
    ASSERT_FALSE(biblioteca.isEmpty()) << "a biblioteca X do toolkit não foi carregada";
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--undefined-only"), biblioteca});
    ASSERT_TRUE(nm.waitForFinished(teste::LimiteEspera()) && nm.exitCode() == 0) << "nm não leu " << biblioteca.toStdString();
    QStringList importadas;
    for (const QByteArray& linha : nm.readAllStandardOutput().split('\n'))
        if (const QByteArray nome = linha.trimmed().split(' ').last(); !nome.isEmpty())
            importadas << QString::fromLatin1(nome.split('@').first());
    for (const auto& [nome, proprio] : pedidos)
        EXPECT_TRUE(importadas.contains(QLatin1String(nome))) << biblioteca.toStdString() << " não pede " << nome;
    for (const char* outra : {"xcb_set_input_focus_checked", "xcb_send_event_checked", "xcb_change_property_checked",
                              "XSetInputFocus", "XSendEvent", "XChangeProperty"})
        EXPECT_FALSE(importadas.contains(QLatin1String(outra)))
            << biblioteca.toStdString() << " toma o teclado por " << outra << ", fora da porta";

    OutroPrograma outro;
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("janela"));
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela, teste::LimiteEspera()));
    Volta_Ao_Programa(&janela);
    outro.Toma_O_Teclado();
    ASSERT_TRUE(teste::Espera([&outro] { return outro.Tem_O_Teclado() && !QGuiApplication::focusWindow(); }))
        << "o outro programa não recebeu o teclado";
    // The program's clock past the user's move: a property of its window changed, which it
    // reads, so that the toolkit stamps its requests with a moment the X server grants (with
    // no window manager, an older one is refused by the server itself).
    IdaEVolta ida;
    x::Toca(static_cast<xcb_window_t>(janela.winId()));
    ASSERT_TRUE(ida.Faz());
    ASSERT_TRUE(ida.Faz());
    janela.windowHandle()->requestActivate();
    ASSERT_TRUE(ida.Faz());
    ASSERT_TRUE(ida.Faz());
    EXPECT_TRUE(outro.Tem_O_Teclado()) << "o pedido da janela tomou o teclado do outro programa";
    // A modal window of the toolkit's own, shown without the keyboard as the program shows
    // its windows while another program has it.
    QWindow modal;
    modal.setTitle(QStringLiteral("modal"));
    modal.setModality(Qt::ApplicationModal);
    modal.resize(200, 100);
    modal.setProperty("_q_showWithoutActivating", true);
    modal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal, teste::LimiteEspera()));
    ASSERT_TRUE(ida.Faz());
    ASSERT_TRUE(ida.Faz());
    EXPECT_TRUE(outro.Tem_O_Teclado()) << "a janela modal tomou o teclado do outro programa";
}

// On the second screen of a display, where the window manager holds the keyboard on a
// window of its own while no program's window has it (as it starts), nobody has the
// keyboard: a dialog the program shows takes it.
TEST(Teclado, NaSegundaTelaOGerenciadorNaoEhOutroPrograma) {
    if (!Sob_X() || !qEnvironmentVariable("DISPLAY").endsWith(QLatin1String(".1")))
        GTEST_SKIP() << "não é a segunda tela de um display";
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_window_t foco = x::Com_O_Teclado();
    ASSERT_NE(foco, xcb_window_t(XCB_NONE));
    ASSERT_NE(foco, xcb_window_t(XCB_INPUT_FOCUS_POINTER_ROOT));
    // The window manager's own window: a client of its, as its mark on the screen says.
    const char nome[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atomo(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nome - 1, nome), nullptr), &std::free);
    ASSERT_TRUE(atomo);
    xcb_window_t raizDaTela = XCB_NONE;
    {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> arvore(
            xcb_query_tree_reply(c, xcb_query_tree(c, foco), nullptr), &std::free);
        ASSERT_TRUE(arvore);
        raizDaTela = arvore->root;
    }
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> marca(
        xcb_get_property_reply(c, xcb_get_property(c, 0, raizDaTela, atomo->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    ASSERT_TRUE(marca && xcb_get_property_value_length(marca.get()) == 4) << "não há gerenciador de janelas nessa tela";
    xcb_window_t gerente = XCB_NONE;
    std::memcpy(&gerente, xcb_get_property_value(marca.get()), sizeof gerente);
    ASSERT_EQ(foco & ~setup->resource_id_mask, gerente & ~setup->resource_id_mask)
        << "o teclado não está numa janela do gerenciador";
    ASSERT_NE(raizDaTela, xcb_setup_roots_iterator(setup).data->root) << "a janela não está na segunda tela";

    EXPECT_EQ(Dono_Do_Teclado(), DonoTeclado::Ninguem);
    QDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("dialogo"));
    dialogo.setWindowModality(Qt::ApplicationModal);
    dialogo.show();
    EXPECT_TRUE(Espera_O_Teclado(&dialogo)) << "o diálogo não recebeu o teclado";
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

// A busy program: once it has taken the window off the screen, it does nothing more until
// the window manager has handed the keyboard on (the program's own hand-over, which
// follows, comes too late to count).
class OcupadoAoEsconder : public QObject {
  public:
    explicit OcupadoAoEsconder(QWidget* janela) : janela_(janela->windowHandle()), id_(janela->winId()) {
        janela_->installEventFilter(this);
    }
    ~OcupadoAoEsconder() override {
        if (janela_)
            janela_->removeEventFilter(this);
    }
    OcupadoAoEsconder(const OcupadoAoEsconder&) = delete;
    OcupadoAoEsconder& operator=(const OcupadoAoEsconder&) = delete;
    // Whether the program was held busy until the window manager acted.
    bool Parou() const { return parou_; }

  protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::Hide || qEnvironmentVariableIsEmpty("VORN_GERENCIADOR"))
            return false;
        // The X server's focus, asked on the test's own connection: no event of the
        // program's is read meanwhile.
        const QDeadlineTimer limite(teste::LimiteEspera());
        for (;;) {
            const xcb_window_t foco = x::Com_O_Teclado();
            if ((foco != id_ && foco != XCB_NONE && foco != XCB_INPUT_FOCUS_POINTER_ROOT && x::Processo(foco) != 0) ||
                limite.hasExpired())
                break;
            QThread::yieldCurrentThread();
        }
        parou_ = !limite.hasExpired();
        return false;
    }

  private:
    QPointer<QWindow> janela_;
    xcb_window_t id_;
    bool parou_ = false;
};

// Keys typed are the program's: Ctrl+N shows Nova with the keyboard, and Esc closes it.
void Nova_Pelas_Teclas() {
    bool novaFechada = false;
    Na_Janela(
        [&] {
            Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")});
            EXPECT_TRUE(teste::Espera([&] { return novaFechada; }));
        },
        "frmNova",
        [&](QDialog* nova) {
            Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            EXPECT_TRUE(teste::Espera(Escondida(nova)));
            novaFechada = true;
        });
}

// The user goes back to the program's window the way the window manager offers: Alt+Tab,
// or the taskbar's activation of the window; with none, a click on it.
void Volta_Pelo_Gerenciador(QWidget* janela, bool altTab) {
    const QString id = QString::number(janela->winId());
    if (qEnvironmentVariableIsEmpty("VORN_GERENCIADOR"))
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("5"), QStringLiteral("5"),
                 QStringLiteral("click"), QStringLiteral("1")});
    else if (altTab)
        Xdotool({QStringLiteral("key"), QStringLiteral("alt+Tab")});
    else
        Ativa_Pelo_Gerenciador(id);
}

// A window the program shows while the user is in another program comes without the
// keyboard; the user comes back to it (Alt+Tab, or the taskbar for the help, which Alt+Tab
// does not list beside its window under every manager), reads it and closes it with Esc,
// and the keyboard stays with the program, the program busy as the window goes: Ctrl+N
// then shows Nova with the keyboard, and nothing typed reaches the other program.
// Verificar's list of issues (Ctrl+P over an open declaration) and Nova (Ctrl+N), modal;
// the help (F1), which is not.
TEST_F(TecladoNoOutro, JanelaAQueOUsuarioVoltouDeixaOTecladoNoProgramaAoFechar) {
    OutroPrograma outro;
    Caixas_Reais();
    Arquivo_Ajuda = QStringLiteral(VORN_ARQUIVO_AJUDA);
    // A declaration open, one of its sheets in the main window.
    Volta_Ao_Programa(principal);
    Abre_Declaracao(principal, CNPJ_A);
    ASSERT_NE(AbreFicha(QStringLiteral("57")), nullptr);
    const auto modal = [](const char* nome) {
        return std::function<QWidget*()>([nome] { return Modal_Na_Frente(nome); });
    };
    const struct {
        const char* caso;
        const char* tecla;
        std::function<QWidget*()> janela; // the window once it is shown
        bool altTab;
    } casos[] = {
        {"Verificar, a relação de pendências", "ctrl+p", modal("frmVerifica"), true},
        {"Nova", "ctrl+n", modal("frmNova"), true},
        {"a ajuda", "F1",
         [] {
             frmAjuda* ajuda = frmAjuda::Instancia();
             return ajuda->isVisible() ? ajuda : nullptr;
         },
         false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Volta_Ao_Programa(principal);
        int teclas = 0;
        bool fechada = false;
        // Once the window shows (inside its own event loop, for a modal one).
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* janela = caso.janela();
            if (!janela)
                return;
            vigia.stop();
            [&] {
                EXPECT_TRUE(teste::Espera(Exposta(janela)));
                IdaEVolta ida;
                ASSERT_TRUE(ida.Faz());
                EXPECT_TRUE(outro.Tem_O_Teclado()) << "a janela tomou o teclado do outro programa";
                Volta_Pelo_Gerenciador(janela, caso.altTab);
                ASSERT_TRUE(Espera_O_Teclado(janela)) << "o usuário não voltou à janela";
                // The Alt of Alt+Tab went down in the other program: its keys from here on.
                teclas = outro.Teclas();
                const OcupadoAoEsconder ocupado(janela);
                Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
                EXPECT_TRUE(teste::Espera(Escondida(janela)));
                EXPECT_TRUE(ocupado.Parou() || qEnvironmentVariableIsEmpty("VORN_GERENCIADOR"))
                    << "o programa não esperou o gerenciador de janelas";
            }();
            fechada = true;
        });
        vigia.start(20);
        Teclas_E_Vai_Ao_Outro({QString::fromLatin1(caso.tecla)}, outro);
        ASSERT_TRUE(teste::Espera([&] { return fechada; })) << "a janela não veio";
        EXPECT_TRUE(Espera_O_Teclado(principal)) << "a janela principal não recebeu o teclado";
        EXPECT_FALSE(outro.Tem_O_Teclado()) << "o teclado foi ao outro programa";
        Nova_Pelas_Teclas();
        EXPECT_EQ(outro.Teclas(), teclas) << "teclas chegaram ao outro programa";
    }
    Caixas_Gravadas();
}

// With no window manager and a modal window of the program open, the user goes to another
// program; then the keyboard is put on the main window, which the modal window blocks (a
// pager's hand-over): it goes on to the modal window, and the keys typed then
// reach it. Verificar's list of issues, closed by Esc; Nova, its CNPJ's first digits typed,
// then closed by Esc. Then Ctrl+N shows Nova with the keyboard.
TEST_F(TecladoNoOutro, TecladoPostoNaJanelaBloqueadaVaiAJanelaModal) {
    // A window manager hands the keyboard on its own way, through the window it activates.
    if (!qEnvironmentVariableIsEmpty("VORN_GERENCIADOR"))
        GTEST_SKIP() << "um gerenciador de janelas entrega o teclado por ele mesmo";
    OutroPrograma outro;
    Caixas_Reais();
    Volta_Ao_Programa(principal);
    Abre_Declaracao(principal, CNPJ_A);
    const struct {
        const char* caso;
        const char* tecla;
        const char* janela;
        const char* campo; // the field the digits go to, if any
    } casos[] = {
        {"Verificar, a relação de pendências", "ctrl+p", "frmVerifica", nullptr},
        {"Nova", "ctrl+n", "frmNova", "mskCNPJ"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Volta_Ao_Programa(principal);
        bool fechada = false;
        Na_Janela(
            [&] {
                Xdotool({QStringLiteral("key"), QString::fromLatin1(caso.tecla)});
                EXPECT_TRUE(teste::Espera([&] { return fechada; }));
            },
            caso.janela,
            [&](QDialog* janela) {
                outro.Toma_O_Teclado();
                ASSERT_TRUE(teste::Espera([&] { return outro.Tem_O_Teclado() && !QGuiApplication::focusWindow(); }))
                    << "o outro programa não recebeu o teclado";
                const int teclas = outro.Teclas();
                Xdotool({QStringLiteral("windowfocus"), QString::number(principal->winId())});
                EXPECT_TRUE(Espera_O_Teclado(janela)) << "a janela modal não recebeu o teclado";
                if (caso.campo) {
                    Xdotool({QStringLiteral("type"), QStringLiteral("3300")});
                    auto* campo = teste::Filho<QLineEdit>(janela, caso.campo);
                    EXPECT_TRUE(teste::Espera([campo] { return campo->text().startsWith(QLatin1String("33.00")); }))
                        << "os algarismos não chegaram: " << campo->text().toStdString();
                }
                Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
                EXPECT_TRUE(teste::Espera(Escondida(janela))) << "o Esc não fechou a janela";
                EXPECT_EQ(outro.Teclas(), teclas) << "teclas chegaram ao outro programa";
                fechada = true;
            });
        EXPECT_TRUE(Espera_O_Teclado(principal)) << "a janela principal não recebeu o teclado";
        Nova_Pelas_Teclas();
    }
    Caixas_Gravadas();
}


// The main window's menu shortcuts typed through the X server from each kind of control
// that has the focus while the menu runs its commands, over a declaration open at one of
// its sheets: every one of the twelve, each with the command's window (closed as it comes,
// or left to close itself) or the command done. The program is the whole one, every window
// of it registered; the current sheet prints on a recording printer; the main window's
// closing, asked by "Sair", is held, so that the program goes on.
class AtalhosDoMenu : public TeclaSegurada {
  protected:
    void Registra() override { Registra_Janelas_Programa(); }
    void SetUp() override {
        TeclaSegurada::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DefineImpressora(&impressora_);
        teclado_ = std::make_unique<teste::TecladoX>();
        ASSERT_TRUE(teclado_->Pronto());
        principal->installEventFilter(&saida_);
    }
    void TearDown() override {
        if (principal)
            principal->removeEventFilter(&saida_);
        teclado_.reset();
        DefineImpressora(nullptr);
        TeclaSegurada::TearDown();
    }

    // Counts the main window's closing asked for, and holds it.
    class SaidaRetida : public QObject {
      public:
        int pedidos = 0;

      protected:
        bool eventFilter(QObject*, QEvent* evento) override {
            if (evento->type() != QEvent::Close)
                return false;
            ++pedidos;
            evento->ignore();
            return true;
        }
    };

    // The windows of the program shown while it lives, by their objects' names.
    class Mostradas : public QObject {
      public:
        Mostradas() { QCoreApplication::instance()->installEventFilter(this); }
        ~Mostradas() override { QCoreApplication::instance()->removeEventFilter(this); }
        Mostradas(const Mostradas&) = delete;
        Mostradas& operator=(const Mostradas&) = delete;
        QStringList nomes;

      protected:
        bool eventFilter(QObject* objeto, QEvent* evento) override {
            if (evento->type() == QEvent::Show && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow())
                nomes << objeto->objectName();
            return false;
        }
    };

    // The declaration open at the sheet, in edit mode, and the main window with the
    // keyboard: as it is, else opened again through Abrir (a command may leave none open,
    // or "Sair", held, the mode of a command). The keyboard comes back to the main window
    // as the command's window goes; the user is never sent there through the window
    // manager, which would take a window the program shows next for one it shows on its
    // own, and keep the keyboard from it.
    void Na_Ficha(const char* ficha) {
        ASSERT_TRUE(Espera_O_Teclado(principal));
        const bool aberta = Declaracao_Atual.In_Declaracao == doadora_ && principal->Janela_Filha() &&
                            Modo_Edicao == QLatin1String("Edicao");
        if (!aberta) {
            Abre_Declaracao(principal, CNPJ_A);
            ASSERT_EQ(Declaracao_Atual.In_Declaracao, doadora_) << tela.Textos().join('|').toStdString();
        }
        if (Ficha_Corrente != QLatin1String(ficha)) {
            ASSERT_NE(AbreFicha(QLatin1String(ficha)), nullptr);
        }
        ASSERT_TRUE(Espera_O_Teclado(principal));
    }

    // Gives the control the focus; the control, once it has it.
    static QWidget* Foca(QWidget* controle) {
        controle->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(teste::Espera([controle] { return QApplication::focusWidget() == controle; }))
            << controle->objectName().toStdString() << " não recebeu o foco";
        return controle;
    }
    // The grid of a sheet's values given the focus, a digit typed into its current cell:
    // the cell's editor.
    QWidget* Celula_Em_Edicao(QWidget* ficha) {
        QTableView* valores = dynamic_cast<frmGenerico&>(*ficha).Grade().Divisao(1);
        Foca(valores);
        EXPECT_TRUE(teclado_->Teclas({QStringLiteral("1")}));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_TRUE(editor && valores->isAncestorOf(editor)) << "a célula não entrou em edição";
        return editor;
    }

    ImpressoraGravada impressora_;
    SaidaRetida saida_;
    std::unique_ptr<teste::TecladoX> teclado_;
};

// Every shortcut of the menu from every kind of control: a text field and a masked one,
// a list (sheet 02's street kind), a grid's cell being edited (sheet 06A), the list of a
// record-list sheet (57), a cell being edited on sheet 61A, the estimate's option of the
// month's basis (11) and its grid (16), and the navigator's tree of the folder's sheets.
// Each reaches its command, the keys a text field takes as its own (Ctrl+A, and under
// X11 Ctrl+E) included.
TEST_F(AtalhosDoMenu, CadaAtalhoChegaAoComandoDeCadaControle) {
    using Foco = std::function<QWidget*(QWidget* ficha)>;
    const auto campo = [](const char* nome) {
        return Foco([nome](QWidget* ficha) { return Foca(teste::Filho<QWidget>(ficha, nome)); });
    };
    const Foco celula = [this](QWidget* ficha) { return Celula_Em_Edicao(ficha); };
    const struct {
        const char* controle;
        const char* ficha;
        Foco foca;
    } controles[] = {
        {"campo de texto (Número)", "02", campo("TDBTNumero")},
        {"campo com máscara (CEP)", "02", campo("TDBMCEP")},
        {"lista (Tipo de Logradouro)", "02", campo("cmbTipo_Logradouro")},
        {"célula da grade em edição", "06A", celula},
        {"lista de registros", "57",
         [](QWidget* ficha) { return Foca(dynamic_cast<frmListaRegistros&>(*ficha).Grade()); }},
        {"célula em edição da ficha 61A", "61A", celula},
        {"opção da base da estimativa", "11",
         [](QWidget* ficha) { return Foca(dynamic_cast<frmGenericoEstimativa&>(*ficha).Opcao(0)); }},
        {"grade da estimativa", "16",
         [](QWidget* ficha) { return Foca(dynamic_cast<frmGenerico&>(*ficha).Grade().Divisao(1)); }},
        {"árvore das fichas da pasta", "02",
         [this](QWidget*) -> QWidget* {
             for (int numero = 0; numero <= Qtd_Pastas; ++numero)
                 if (QTreeWidget* arvore = principal->trvForms(numero); arvore->isVisible())
                     return Foca(arvore);
             return nullptr;
         }},
    };
    // The command's window, and whether it closes by itself; or, for a command without
    // one, what it has done.
    const struct {
        const char* tecla;
        const char* janela;
        bool sozinha;
        std::function<bool(int saidas)> feito;
    } atalhos[] = {
        {"ctrl+n", "frmNova", false, {}},
        {"ctrl+a", "frmAbrir_Decla", false, {}},
        {"ctrl+m", "frmImportar", false, {}},
        {"ctrl+f", nullptr, false,
         [this](int) { return Declaracao_Atual.In_Declaracao == 0 && !principal->Janela_Filha(); }},
        {"ctrl+e", "frmExcluir_Decla", false, {}},
        {"ctrl+p", "frmEscala", true, {}},
        {"ctrl+g", "frmGerar_Decla", false, {}},
        {"ctrl+t", "frmKivmox", false, {}},
        {"ctrl+d", "frmImprimir_Decla", false, {}},
        {"ctrl+i", "frmMsgImpressao", true, {}},
        {"ctrl+r", "frmImprimirRecibo", false, {}},
        {"ctrl+s", nullptr, false, [this](int saidas) { return saida_.pedidos == saidas + 1; }},
    };
    for (const auto& c : controles) {
        for (const auto& a : atalhos) {
            SCOPED_TRACE(std::string(c.controle) + ", " + a.tecla);
            ASSERT_NO_FATAL_FAILURE(Na_Ficha(c.ficha));
            QWidget* controle = c.foca(principal->Janela_Filha());
            ASSERT_NE(controle, nullptr);
            ASSERT_EQ(QApplication::focusWidget(), controle);
            const Mostradas mostradas;
            const int saidas = saida_.pedidos;
            // The windows that wait for the user closed once they have the keyboard: the
            // command's, unless it closes by itself, and the list of issues that Verificar
            // shows after its own.
            QTimer vigia;
            QObject::connect(&vigia, &QTimer::timeout, [&a] {
                auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (janela && !(a.sozinha && janela->objectName() == QLatin1String(a.janela)) && Tem_O_Teclado(janela))
                    janela->reject();
            });
            vigia.start(20);
            // The command runs as the program reads the key: once the program has read
            // what the server sent after it, the command has ended.
            ASSERT_TRUE(Xdotool({QStringLiteral("key"), QString::fromLatin1(a.tecla)}));
            IdaEVolta ida;
            ASSERT_TRUE(ida.Faz());
            vigia.stop();
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            if (a.janela) {
                EXPECT_TRUE(mostradas.nomes.contains(QLatin1String(a.janela)))
                    << "mostradas: " << mostradas.nomes.join(' ').toStdString();
            } else {
                EXPECT_TRUE(a.feito(saidas)) << "o comando não foi feito";
            }
        }
    }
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

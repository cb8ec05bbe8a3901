// Questions asked once per declaration, answered through the X server as a user answers
// them (xdotool, the ABNT2 keyboard), under each window manager and with none
// (tests/figuras/gerenciador.sh). Each question asked again for the next declaration opens
// ready for the keyboard, its default button focused: Enter, Space and the access keys
// answer every one in turn, after a key held on the one before too. And Excluir's Todas
// over an office's list of declarations goes on to its end with its window up, whatever
// Esc and the frame's close button do meanwhile; what it has not deleted yet stays named
// for a failure that comes later.

#include "declaration/declaracao_teste.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/janelas.h"
#include "delivery/copia_gravacao.h"
#include "delivery/janelas/janelas_copia.h"
#include "moldura.h"
#include "shell/MDIVorn.h"
#include "shell/aplicacao.h"
#include "shell/formularios.h"
#include "shell/preferencias.h"
#include "shell/tela_qt.h"
#include "support/comando_falha.h"
#include "support/espera.h"
#include "support/janelas_teste.h"
#include "support/programa_teste.h"
#include "support/teclado_x.h"
#include "tecla_segurada.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using teste::Filho;
using teste::Xdotool;

bool Pelo_Servidor() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Whether the window has the keyboard, as the window system has told the program.
bool Tem_O_Teclado(const QWidget* janela) {
    return janela && QGuiApplication::focusWindow() == janela->windowHandle();
}

// The question up on the screen: its window, its default button and what it asks (the
// declaration it names).
struct Pergunta {
    QPointer<QWidget> janela;
    QPointer<QPushButton> padrao;
    QString texto;
    bool operator==(const Pergunta& outra) const { return janela == outra.janela && texto == outra.texto; }
};

// One answer: the key as xdotool names it, typed, or held down until the next question is
// up and the server has repeated it three times more.
struct Resposta {
    const char* tecla;
    bool segurada = false;
};

// Answers the questions of a run one after another through the X server, each once it is
// up with the keyboard, from a watch that runs in whatever event loop runs then (a
// question asked inside the answer to the one before runs its own). Each must come with
// its default button focused: one that does not is a failure, answered all the same (its
// button given the focus) so that the run goes on. Questions left unasked by the bound of
// the waits are a failure, and the modal windows then up are closed.
class Respondente {
  public:
    Respondente(std::function<Pergunta()> acha, std::vector<Resposta> respostas)
        : acha_(std::move(acha)), respostas_(std::move(respostas)), limite_(teste::LimiteEspera()) {
        QObject::connect(&vigia_, &QTimer::timeout, [this] { Passo(); });
        vigia_.start(10);
    }
    bool Feito() const { return k_ == respostas_.size() && fase_ != Fase::Segurando && fase_ != Fase::Soltando; }
    QStringList perguntas; // what each question answered asked, in order

  private:
    enum class Fase { Esperando, Segurando, Soltando, Abandonado };
    void Passo() {
        if (fase_ != Fase::Abandonado && limite_.hasExpired()) {
            if (!Feito())
                ADD_FAILURE() << "a pergunta " << k_ + 1 << " de " << respostas_.size() << " não veio";
            if (fase_ == Fase::Segurando)
                Xdotool({QStringLiteral("keyup"), QLatin1String(respostas_[k_].tecla)});
            fase_ = Fase::Abandonado;
        }
        switch (fase_) {
        case Fase::Abandonado:
            if (auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << janela->objectName().toStdString() << " ficou aberta";
                janela->reject();
            }
            return;
        case Fase::Esperando: {
            if (k_ == respostas_.size())
                return;
            const Pergunta p = acha_();
            if (!p.padrao || !p.padrao->isEnabled() || p == ultima_ || !Tem_O_Teclado(p.janela))
                return;
            ultima_ = p;
            perguntas << p.texto;
            if (!p.padrao->hasFocus()) {
                const QWidget* foco = QApplication::focusWidget();
                ADD_FAILURE() << "a pergunta " << k_ + 1 << " («" << p.texto.toStdString() << "») veio com o foco em "
                              << (foco ? foco->objectName().toStdString() : "nenhum controle");
                p.padrao->setFocus();
            }
            const Resposta& r = respostas_[k_];
            if (!r.segurada) {
                Xdotool({QStringLiteral("key"), QLatin1String(r.tecla)});
                ++k_;
                return;
            }
            teclas_ = std::make_unique<TeclasDoServidor>();
            seguinte_ = false;
            Xdotool({QStringLiteral("keydown"), QLatin1String(r.tecla)});
            fase_ = Fase::Segurando;
            return;
        }
        case Fase::Segurando: {
            // Down until the next question is up (or the run is over), then through three
            // of the server's repeats.
            const Pergunta p = acha_();
            if (!seguinte_) {
                seguinte_ = !(p == ultima_) && (!p.padrao || p.padrao->isEnabled());
                repeticoes_ = teclas_->repeticoes;
                return;
            }
            if (teclas_->repeticoes < repeticoes_ + 3)
                return;
            Xdotool({QStringLiteral("keyup"), QLatin1String(respostas_[k_].tecla)});
            fase_ = Fase::Soltando;
            return;
        }
        case Fase::Soltando:
            if (!teclas_->Soltas())
                return;
            teclas_.reset();
            ++k_;
            fase_ = Fase::Esperando;
            return;
        }
    }

    std::function<Pergunta()> acha_;
    std::vector<Resposta> respostas_;
    QDeadlineTimer limite_;
    QTimer vigia_;
    size_t k_ = 0;
    Fase fase_ = Fase::Esperando;
    Pergunta ultima_;
    std::unique_ptr<TeclasDoServidor> teclas_;
    bool seguinte_ = false;
    int repeticoes_ = 0;
};

// The window system's requests to close a window (its frame's close button) that the
// program reads, for one window.
class PedidosDeFechar : public QAbstractNativeEventFilter {
  public:
    explicit PedidosDeFechar(const QWidget* janela) : janela_(janela->winId()) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* conexao = x11->connection();
        for (auto [nome, atomo] : {std::pair{"WM_PROTOCOLS", &protocolos_}, std::pair{"WM_DELETE_WINDOW", &fechar_}}) {
            xcb_intern_atom_reply_t* r =
                xcb_intern_atom_reply(conexao, xcb_intern_atom(conexao, 0, uint16_t(std::strlen(nome)), nome), nullptr);
            *atomo = r ? r->atom : 0;
            free(r);
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PedidosDeFechar() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    PedidosDeFechar(const PedidosDeFechar&) = delete;
    PedidosDeFechar& operator=(const PedidosDeFechar&) = delete;
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
        if (tipo != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(mensagem);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        lidos += m->window == janela_ && m->type == protocolos_ && m->data.data32[0] == fechar_;
        return false;
    }
    int lidos = 0;

  private:
    WId janela_;
    xcb_atom_t protocolos_ = 0, fechar_ = 0;
};

// The frame's close button clicked, as the user clicks it: at the right end of the title
// bar under each window manager. False (a failure added) when the program never read the
// window system's request.
bool Clica_Fechar(QWidget* janela) {
    PedidosDeFechar pedidos(janela);
    const QRect externa = Geometria_Externa(janela);
    const QMargins moldura = janela->windowHandle()->frameMargins();
    const QPoint botao(externa.right() - moldura.right() - moldura.top() / 2, externa.top() + moldura.top() / 2);
    Xdotool({QStringLiteral("mousemove"), QString::number(botao.x()), QString::number(botao.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    const bool lido = teste::Espera([&pedidos] { return pedidos.lidos > 0; });
    EXPECT_TRUE(lido) << "o programa não recebeu o pedido de fechar";
    return lido;
}

// Esc typed, as the user types it. False (a failure added) when the program never read it.
bool Tecla_Esc() {
    TeclasDoServidor teclas;
    Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    const bool lida = teste::Espera([&teclas] { return teclas.Descidas() > 0 && teclas.Soltas(); });
    EXPECT_TRUE(lida) << "o programa não leu o Esc";
    return lida;
}

const QByteArray Exclusao = "Delete from DECLARACAO Where In_Declaracao = ?";

class Perguntas : public teste::ProgramaTeste {
  protected:
    void Registra() override {
        Registra_Janelas_Declaracao();
        Registra_Janelas_Copia();
    }
    void SetUp() override {
        if (!Pelo_Servidor())
            GTEST_SKIP() << "sem servidor X ou xdotool: as teclas não chegam pelo servidor";
        ProgramaTeste::SetUp();
        Abre_Banco_Do_Ano(pasta);
    }
    // The program started over the declarations made, with the keyboard.
    void Comeca() {
        Limpa_Declaracao_Atual();
        Banco_Dados.Close();
        principal = Inicia();
        ASSERT_NE(principal, nullptr);
        ASSERT_TRUE(teste::Espera([this] { return Tem_O_Teclado(principal); }));
    }
    // An office's clients: n declarations "CLIENTE 001" to n, listed in that order, with
    // their CNPJs from the number.
    static void Clientes(int n) {
        for (int i = 1; i <= n; ++i)
            Banco_Dados.Execute(
                QStringLiteral("Insert into DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora, "
                               "No_Nome_Empresarial, In_Evento, In_Operacao, In_Decla_Excluida) "
                               "Values (?, '0', '0', ?, '0', 0, 0)"),
                {QStringLiteral("1%1000100").arg(i, 7, 10, QLatin1Char('0')),
                 QStringLiteral("CLIENTE %1").arg(i, 3, 10, QLatin1Char('0'))});
    }
    static int Declaracoes() { return Banco_Dados.Valor(QStringLiteral("Select count(*) from DECLARACAO")).toInt(); }
    static QStringList Nomes() {
        QStringList nomes;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select No_Nome_Empresarial from DECLARACAO Order By No_Nome_Empresarial"), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            nomes << rs.Valor(0).toString();
        return nomes;
    }
    QAction* Comando(const char* nome) const { return principal->Item(QLatin1String(nome)); }
    // Excluir from the menu, its rows chosen by `escolhe` and Ok pressed; the step runs in
    // the confirmation once it is up with the keyboard. The window closed after.
    void Exclui(const std::function<void(QTableView*, QWidget*)>& escolhe, const std::function<void(QDialog*)>& passo) {
        bool confirmou = false;
        auto confirmacao = teste::QuandoAparecer(QStringLiteral("frmConfirma_Exclusao"), [&](QWidget* w) {
            confirmou = true;
            ASSERT_TRUE(teste::Espera([w] { return Tem_O_Teclado(w); })) << "a confirmação não recebeu o teclado";
            passo(static_cast<QDialog*>(w));
        });
        auto lista = teste::QuandoAparecer(QStringLiteral("frmExcluir_Decla"), [&](QWidget* w) {
            escolhe(Filho<QTableView>(w, "grdExcluir"), w);
            auto* ok = Filho<QPushButton>(w, "cmdOk");
            EXPECT_TRUE(ok->isEnabled());
            ok->click();
            if (w->isVisible())
                Filho<QPushButton>(w, "cmdCancelar")->click();
        });
        Comando("mnuExcluir_Decla")->trigger();
        EXPECT_TRUE(confirmou) << "a confirmação não abriu";
    }
};

// Excluir over several declarations, each confirmation answered with a key through the X
// server, as it comes: Enter, Space, Sim's and Não's access keys, keypad Enter, the first
// one held down. Each one comes with Sim focused, whatever answered the one before; each
// answer deletes, or keeps, just the declaration it was asked about.
TEST_F(Perguntas, ExcluirDeVariasCadaConfirmacaoProntaParaOTeclado) {
    Clientes(9);
    Comeca();
    teste::TecladoX teclado;
    ASSERT_TRUE(teclado.Pronto());
    const struct {
        const char* caso;
        int escolhidas; // the first rows, or every row where 0 (the window's Todas)
        std::vector<Resposta> respostas;
        QStringList restam;
    } vezes[] = {
        {"teclas",
         6,
         {{"Return"}, {"space"}, {"alt+s"}, {"KP_Enter"}, {"alt+n"}, {"Return"}},
         {"CLIENTE 005", "CLIENTE 007", "CLIENTE 008", "CLIENTE 009"}},
        {"depois de uma tecla segurada",
         0,
         {{"Return", true}, {"alt+n"}, {"space"}, {"alt+s"}},
         {"CLIENTE 007"}},
    };
    for (const auto& vez : vezes) {
        SCOPED_TRACE(vez.caso);
        QStringList escolhidas;
        std::unique_ptr<Respondente> respondente;
        Exclui(
            [&](QTableView* grade, QWidget* janela) {
                if (vez.escolhidas == 0)
                    Filho<QPushButton>(janela, "cmdTodas")->click();
                for (int r = 0; r < vez.escolhidas; ++r)
                    grade->selectRow(r);
                for (int r = 0; r < grade->model()->rowCount(); ++r)
                    if (grade->selectionModel()->isRowSelected(r))
                        escolhidas << grade->model()->index(r, 1).data().toString();
            },
            [&](QDialog*) {
                respondente = std::make_unique<Respondente>(
                    [] {
                        auto* c = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                        if (!c || c->objectName() != QLatin1String("frmConfirma_Exclusao") || !c->isVisible())
                            return Pergunta{};
                        return Pergunta{c, Filho<QPushButton>(c, "cmdSim1"), Filho<QLabel>(c, "lblNome")->text()};
                    },
                    vez.respostas);
                EXPECT_TRUE(teste::Espera([&] { return respondente->Feito(); }));
            });
        ASSERT_TRUE(respondente);
        EXPECT_TRUE(respondente->Feito());
        EXPECT_EQ(respondente->perguntas, escolhidas) << respondente->perguntas.join('|').toStdString();
        EXPECT_EQ(Nomes(), vez.restam) << Nomes().join('|').toStdString();
    }
}

// Recuperar over copies of declarations the database still holds: the question whether
// to replace each comes as a box of its own, answered with a key through the X server,
// the first one held down, and then the box that tells the end. Each box comes with its
// default button focused, and each Sim restores its copy.
TEST_F(Perguntas, RecuperarDeVariasCadaPerguntaProntaParaOTeclado) {
    QList<qint32> ids;
    for (const QString& cnpj : {CNPJ_A, CNPJ_B, QStringLiteral("33000167000101")}) {
        DadosNovaDeclaracao = Escolhas(cnpj, "1", "1", "1");
        ASSERT_TRUE(Cria_Declaracao(0, QString(), false).ok());
        ids << Declaracao_Atual.In_Declaracao;
    }
    Comeca();
    QTemporaryDir copias;
    double livre = 1e12;
    for (int k = 0; k < ids.size(); ++k)
        GravarCopia(copias.path(), ids[k], livre, k == ids.size() - 1);
    ASSERT_TRUE(Grava_Preferencia(PreferenciaPastaRestauracao, copias.path()));
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'DEPOIS DA COPIA'"));
    teste::TecladoX teclado;
    ASSERT_TRUE(teclado.Pronto());
    TelaQt caixas;
    DefineTela(&caixas);
    Respondente respondente(
        [] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible())
                return Pergunta{};
            return Pergunta{caixa, caixa->defaultButton(), caixa->text()};
        },
        {{"Return", true}, {"space"}, {"Return"}, {"Return"}});
    auto recuperar = teste::QuandoAparecer(QStringLiteral("frmUtil_Restaurar"), [](QWidget* w) {
        Filho<QPushButton>(w, "cmdTodas")->click();
        Filho<QPushButton>(w, "cmdOk")->click();
        Filho<QPushButton>(w, "cmdCancelar")->click();
    });
    Comando("mnuRecup_Seguranca")->trigger();
    DefineTela(&tela);
    EXPECT_TRUE(respondente.Feito());
    ASSERT_EQ(respondente.perguntas.size(), 4);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(respondente.perguntas[k].startsWith(QStringLiteral("Já existe no banco de dados a declaração")))
            << respondente.perguntas[k].toStdString();
    EXPECT_EQ(respondente.perguntas[3], QStringLiteral("Declarações recuperadas com sucesso."));
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from DECLARACAO Where No_Nome_Empresarial = "
                                               "'DEPOIS DA COPIA'"))
                  .toInt(),
              0)
        << "uma cópia não foi recuperada";
    EXPECT_EQ(Declaracoes(), 3);
}

// Todas over an office's list at the season's end (150 declarations), Esc typed and the
// frame's close button clicked while "Aguarde..." shows: the confirmation stays up until
// the run is over and closes then, every declaration deleted; with a failure on the way,
// its box names every declaration not deleted. One declaration, not chosen, stays.
TEST_F(Perguntas, TodasVaiAteOFimComEscEOFecharDaMoldura) {
    Banco_Dados.Execute(QStringLiteral("Insert into DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora, "
                                       "No_Nome_Empresarial, In_Evento, In_Operacao, In_Decla_Excluida) "
                                       "Values ('99888777000100', '0', '0', 'ZZ NAO ESCOLHIDA', '0', 0, 0)"));
    Comeca();
    teste::TecladoX teclado;
    ASSERT_TRUE(teclado.Pronto());
    const bool comMoldura = !qEnvironmentVariableIsEmpty("VORN_GERENCIADOR");
    constexpr int Total = 150;
    const struct {
        const char* caso;
        int falha; // the deletion that fails, 0 for none
    } casos[] = {{"até o fim", 0}, {"com falha na centésima", 100}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Clientes(Total);
        QStringList nomes; // as the boxes name each one
        int naSaida = -1;  // deletions begun when the confirmation went
        tela.caixas.clear();
        teste::ComandoFalha falha;
        Exclui(
            [&](QTableView* grade, QWidget* janela) {
                Filho<QPushButton>(janela, "cmdTodas")->click();
                const int ultima = grade->model()->rowCount() - 1;
                ASSERT_EQ(ultima, Total);
                grade->selectionModel()->select(grade->model()->index(ultima, 0),
                                                QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
                for (int r = 0; r < Total; ++r)
                    nomes << Nome_Da_Linha(static_cast<QStandardItemModel*>(grade->model()), r);
            },
            [&](QDialog* confirma) {
                Espera_Moldura(confirma);
                QPointer<QDialog> viva = confirma;
                // Every deletion counted; Esc at the 5th, the close button at the 10th,
                // while the run waits on the program to read them.
                falha.AoChegar(teste::ComandoFalha::Passo, Exclusao, Total + 1, [] {});
                falha.AoChegar(teste::ComandoFalha::Passo, Exclusao, 5, [&] {
                    EXPECT_TRUE(viva && viva->isVisible());
                    Tecla_Esc();
                });
                falha.AoChegar(teste::ComandoFalha::Passo, Exclusao, 10, [&] {
                    if (!comMoldura)
                        return;
                    if (!viva || !viva->isVisible()) {
                        ADD_FAILURE() << "a confirmação fechou antes do fechar da moldura";
                        return;
                    }
                    Clica_Fechar(viva);
                });
                if (caso.falha)
                    falha.Arma(teste::ComandoFalha::Passo, Exclusao, caso.falha, SQLITE_IOERR);
                auto* todas = Filho<QPushButton>(confirma, "cmdTodas");
                ASSERT_TRUE(todas->isEnabled());
                Xdotool({QStringLiteral("key"), QStringLiteral("alt+t")});
                ASSERT_TRUE(teste::Espera([&] { return !viva || !viva->isVisible(); }));
                naSaida = falha.Contagem(0);
            });
        const int feitas = caso.falha ? caso.falha - 1 : Total;
        EXPECT_EQ(naSaida, caso.falha ? caso.falha : Total) << "a confirmação fechou antes do fim";
        EXPECT_EQ(Declaracoes(), 1 + Total - feitas);
        if (!caso.falha) {
            EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
            continue;
        }
        ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
        const QString& texto = tela.caixas[0].texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("A declaração de %1 foi excluída").arg(nomes[0])))
            << texto.toStdString();
        const QString restam = QStringList(nomes.mid(feitas, Total - feitas - 1)).join(QStringLiteral(", ")) +
                               QStringLiteral(" e ") + nomes.last();
        EXPECT_TRUE(texto.contains(QStringLiteral("as declarações de %1 não foram excluídas").arg(restam)))
            << texto.toStdString();
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where No_Nome_Empresarial Like 'CLIENTE%'"));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The folder Recuperar starts at is kept in settings of the test's own.
    QTemporaryDir configuracao;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuracao.path()));
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

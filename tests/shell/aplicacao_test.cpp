// The last boundary, where the application dispatches events: a failure that a
// handler lets through ends neither the program nor its event
// loop; what the handler began in the database is rolled back and the box says that
// the failure was not handled, in the catalogue's words for a failing disk even when
// the catalogue itself can no longer be read.

#include "data/banco_dados.h"
#include "shell/aplicacao.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/protecao.h"
#include "support/banco_teste.h"
#include "support/duplos.h"
#include "support/espera.h"
#include "support/teclas_servidor.h"
#include "support/vfs_falha.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <stdexcept>
#include <utility>

namespace {

class UltimaFronteira : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(dynamic_cast<Aplicacao*>(QCoreApplication::instance()), nullptr);
        vfs_ = std::make_unique<teste::VfsFalha>();
        Banco_Dados = pasta_.abre();
        DefineTela(&tela_);
    }
    void TearDown() override {
        DefineTela(nullptr);
        Banco_Dados.Close();
        vfs_.reset();
    }
    qint64 Mensagens() { return Banco_Dados.Valor(QStringLiteral("Select Count(*) from CB_MENSAGENS")).toLongLong(); }
    // Begins a transaction and deletes a row, as an operation does before it fails.
    void Comeca() {
        Banco_Dados.BeginTrans();
        Banco_Dados.Execute(QStringLiteral("Delete from CB_MENSAGENS Where CO_MENSAGEM = '001205'"));
    }
    // Runs the handler from the event loop, then a second timer after it: the loop
    // must still be there to run it.
    bool DoLaco(const std::function<void()>& handler) {
        bool seguiu = false;
        QTimer::singleShot(0, [handler] { handler(); });
        QTimer::singleShot(0, [&seguiu] { seguiu = true; });
        return teste::Espera([&] { return seguiu; });
    }

    teste::PastaPrograma pasta_;
    std::unique_ptr<teste::VfsFalha> vfs_;
    TelaGravada tela_;
};

struct Falha {
    const char* nome;
    std::function<void()> lanca;
    const char* texto; // the box's text after the first line
};

const Falha Falhas[] = {
    {"disco", [] { throw db::Erro(db::ErroDisco, QStringLiteral("Erro de leitura no disco.")); }, "Erro de leitura no disco."},
    {"banco", [] { throw db::Erro(db::ErroMotor, QStringLiteral("no such table: X")); }, "no such table: X - 3000"},
    {"outra", [] { throw std::runtime_error("vetor fora dos limites"); }, "vetor fora dos limites"},
    {"desconhecida", [] { throw 7; }, "Falha de origem desconhecida."},
};

TEST_F(UltimaFronteira, FalhaDeUmTemporizadorEDesfeitaEMostrada) {
    const qint64 antes = Mensagens();
    for (const Falha& f : Falhas) {
        tela_.caixas.clear();
        EXPECT_TRUE(DoLaco([&] {
            Comeca();
            f.lanca();
        })) << f.nome;
        EXPECT_EQ(Banco_Dados.NivelTransacao(), 0) << f.nome;
        EXPECT_EQ(Mensagens(), antes) << f.nome;
        ASSERT_EQ(tela_.caixas.size(), 1) << f.nome;
        EXPECT_EQ(tela_.caixas[0].texto,
                  QString::fromUtf8(TextoFalhaEscapada) + QStringLiteral("\n\n") + QString::fromUtf8(f.texto))
            << f.nome;
    }
}

// The catalogue read of a message fails with every read of the disk: the box still
// says so in the catalogue's words, read when the database was opened.
TEST_F(UltimaFronteira, CatalogoIlegivelAindaDizQueODiscoFalhou) {
    const QString esperado = Compoe_Mensagem(QStringLiteral("009020")).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ASSERT_FALSE(esperado.startsWith(QLatin1String("****")));
    tela_.caixas.clear();
    EXPECT_TRUE(DoLaco([this] {
        vfs_->Arma(teste::VfsFalha::Leitura, 1, teste::VfsFalha::CodigoDe(teste::VfsFalha::Leitura), true);
        Mensagem(QStringLiteral("001205"), vbCritical);
    }));
    vfs_->Desarma();
    EXPECT_TRUE(vfs_->Falhou());
    ASSERT_EQ(tela_.caixas.size(), 1) << tela_.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tela_.caixas[0].texto.startsWith(QString::fromUtf8(TextoFalhaEscapada)));
    EXPECT_TRUE(tela_.caixas[0].texto.endsWith(esperado)) << tela_.caixas[0].texto.toStdString();
}

} // namespace

namespace {

// A key of the keyboard: its key, its code on the keyboard (the X server's, which the
// toolkit passes on), the text it types and its modifiers.
struct Tecla {
    const char* nome;
    int tecla;
    quint32 codigo;
    const char* texto;
    Qt::KeyboardModifiers modificadores = Qt::NoModifier;
};

const Tecla Enter{"Enter", Qt::Key_Return, 36, "\r"};
const Tecla EnterNumerico{"Enter do teclado numérico", Qt::Key_Enter, 104, "\r", Qt::KeypadModifier};
const Tecla Espaco{"Espaço", Qt::Key_Space, 65, " "};
const Tecla Esc{"Esc", Qt::Key_Escape, 9, "\x1b"};

// One event of the key as the application object is given it: down or up, from the
// keyboard or sent by the program (no code), at a moment in milliseconds from the case's
// start, marked a repeat by the toolkit or not.
struct Passo {
    QEvent::Type tipo;
    quint64 momento;
    bool doTeclado = true;
    bool repeticao = false;
};

constexpr auto Desce = QEvent::KeyPress;
constexpr auto Sobe = QEvent::KeyRelease;

// The moments of each case, after those of the cases before it.
quint64 Base() {
    static quint64 base = 10'000'000;
    return base += 100'000;
}

void Envia(QWidget* alvo, const Tecla& t, const Passo& p, quint64 base) {
    QKeyEvent evento(p.tipo, t.tecla, t.modificadores, p.doTeclado ? t.codigo : 0, 0, 0, QString::fromUtf8(t.texto),
                     p.repeticao);
    evento.setTimestamp(base + p.momento);
    QApplication::sendEvent(alvo, &evento);
}

// The control the window system sends a key to: the focused control of the window in
// front.
QWidget* Recebe_Teclas() {
    QWidget* janela = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QWidget* foco = janela ? janela->focusWidget() : nullptr;
    return foco ? foco : janela;
}

// Sends the key's events in order, each to the control that then has the keyboard and in
// whatever loop then runs (a press may open a window that runs its own), then runs
// `depois` (which closes what the key left open). Waits until it has run.
void Envia_Em_Ordem(const Tecla& t, const std::vector<Passo>& passos, const std::function<void()>& depois) {
    const quint64 base = Base();
    bool feito = false;
    auto passo = std::make_shared<std::function<void(size_t)>>();
    *passo = [&, proprio = std::weak_ptr(passo)](size_t i) {
        if (i == passos.size()) {
            depois();
            feito = true;
            return;
        }
        // The next one first: an event that opens a window runs it in that window's loop.
        QTimer::singleShot(0, [seguinte = proprio.lock(), i] { (*seguinte)(i + 1); });
        if (QWidget* alvo = Recebe_Teclas())
            Envia(alvo, t, passos[i], base);
    };
    QTimer::singleShot(0, [passo] { (*passo)(0); });
    EXPECT_TRUE(teste::Espera([&feito] { return feito; }));
}

// A window shown with the keyboard, the control focused.
void Mostra_Com_Foco(QWidget* janela, QWidget* controle) {
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela, teste::LimiteEspera()));
    controle->setFocus();
}

// A key held down as the window system sends it: down, then twice repeated as a release
// and a press at one moment, then up.
const std::vector<Passo> Segurada = {{Desce, 0}, {Sobe, 500}, {Desce, 500}, {Sobe, 533}, {Desce, 533}, {Sobe, 600}};

// A key held down presses the focused button once, however its repeats come (marked by
// the toolkit, or as a release and a press at one moment a while after the key went
// down), and a key held since before the window had the keyboard presses nothing; a key
// pressed twice presses twice, on the keyboard however fast, from the program however
// close together. Enter presses as it goes down, Space as it goes up.
TEST(TeclaSegurada, ApertaOBotaoUmaVez) {
    const struct {
        const char* caso;
        std::vector<Passo> passos;
        int cliques;
    } casos[] = {
        {"segurada, repetições como soltura e pressão no mesmo momento", Segurada, 1},
        {"segurada, repetições marcadas", {{Desce, 0}, {Desce, 500, true, true}, {Desce, 533, true, true}, {Sobe, 600}}, 1},
        {"segurada desde antes de a janela ter o teclado",
         {{Sobe, 500}, {Desce, 500}, {Sobe, 533}, {Desce, 533}, {Sobe, 600}},
         0},
        {"duas vezes no teclado", {{Desce, 0}, {Sobe, 80}, {Desce, 200}, {Sobe, 280}}, 2},
        {"duas vezes no teclado, a segunda no momento em que a primeira subiu",
         {{Desce, 0}, {Sobe, 60}, {Desce, 60}, {Sobe, 120}},
         2},
        {"duas vezes pelo programa, no mesmo momento",
         {{Desce, 0, false}, {Sobe, 0, false}, {Desce, 0, false}, {Sobe, 0, false}},
         2},
    };
    for (const Tecla& tecla : {Enter, EnterNumerico, Espaco}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(tecla.nome) + ", " + c.caso);
            QWidget janela;
            auto* botao = new QPushButton(QStringLiteral("Ok"), &janela);
            int cliques = 0;
            QObject::connect(botao, &QPushButton::clicked, [&cliques] { ++cliques; });
            Mostra_Com_Foco(&janela, botao);
            const quint64 base = Base();
            for (const Passo& p : c.passos)
                Envia(botao, tecla, p, base);
            EXPECT_EQ(cliques, c.cliques);
        }
    }
}

// A key held down on a button that opens a confirmation whose "Sim" has the focus: the
// first press opens it (Enter as it goes down, Space as it goes up at its first repeat),
// the repeats reach it and press nothing there, however they come; the key let go, a new
// press answers it.
TEST(TeclaSegurada, RepeticaoNaoRespondeAConfirmacaoQueAbriu) {
    for (const Tecla& tecla : {Enter, EnterNumerico, Espaco}) {
        SCOPED_TRACE(tecla.nome);
        QWidget janela;
        auto* excluir = new QPushButton(QStringLiteral("Excluir"), &janela);
        QPointer<QDialog> confirma;
        int sim = 0;
        QObject::connect(excluir, &QPushButton::clicked, [&] {
            QDialog dialogo(&janela);
            confirma = &dialogo;
            auto* botaoSim = new QPushButton(QStringLiteral("Sim"), &dialogo);
            botaoSim->setDefault(true);
            QObject::connect(botaoSim, &QPushButton::clicked, &dialogo, [&] {
                ++sim;
                dialogo.accept();
            });
            dialogo.exec();
        });
        Mostra_Com_Foco(&janela, excluir);
        std::vector<Passo> passos = Segurada;
        passos.insert(passos.end() - 1, {{Desce, 566, true, true}, {Desce, 590, true, true}});
        bool abriu = false;
        int simNasRepeticoes = -1;
        // Once the key is up, in the confirmation's loop: the answers so far, then a new
        // press.
        Envia_Em_Ordem(tecla, passos, [&] {
            abriu = !confirma.isNull();
            simNasRepeticoes = sim;
            const quint64 base = Base();
            for (const Passo& p : {Passo{Desce, 0}, Passo{Sobe, 50}})
                if (QWidget* alvo = Recebe_Teclas())
                    Envia(alvo, tecla, p, base);
            if (confirma && confirma->isVisible())
                confirma->reject();
        });
        EXPECT_TRUE(abriu) << "a confirmação não abriu";
        EXPECT_EQ(simNasRepeticoes, 0) << "a repetição respondeu Sim";
        EXPECT_EQ(sim, 1) << "a tecla pressionada de novo não respondeu Sim";
    }
}

// A key held down on a box answers it once: its repeats reach the window under it and
// press nothing there (Esc does not close it, Enter does not press its default button,
// Space does not press its focused one).
TEST(TeclaSegurada, RespostaNaoPassaParaAJanelaDeBaixo) {
    for (const Tecla& tecla : {Esc, Enter, Espaco}) {
        SCOPED_TRACE(tecla.nome);
        QDialog dialogo;
        dialogo.setWindowModality(Qt::ApplicationModal);
        auto* gravar = new QPushButton(QStringLiteral("Gravar"), &dialogo);
        gravar->setDefault(true);
        int gravou = 0;
        QObject::connect(gravar, &QPushButton::clicked, [&gravou] { ++gravou; });
        Mostra_Com_Foco(&dialogo, gravar);
        QPointer<QDialog> caixa = new QDialog(&dialogo);
        auto* ok = new QPushButton(QStringLiteral("Ok"), caixa);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, caixa, &QDialog::accept);
        int respostas = 0;
        QObject::connect(caixa, &QDialog::finished, [&respostas] { ++respostas; });
        caixa->setAttribute(Qt::WA_DeleteOnClose);
        caixa->setWindowModality(Qt::ApplicationModal);
        caixa->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(caixa, teste::LimiteEspera()));
        ok->setFocus();
        Envia_Em_Ordem(tecla, Segurada, [] {});
        EXPECT_EQ(respostas, 1);
        EXPECT_TRUE(dialogo.isVisible()) << "a repetição fechou a janela de baixo";
        EXPECT_EQ(gravou, 0) << "a repetição apertou o botão da janela de baixo";
        if (caixa)
            caixa->close();
    }
}

// An access key held down (Alt and the button's letter) presses its button once: its
// repeats, marked by the toolkit as they come from the window system, press it no more,
// however long after the first (a box with one question after another, each answered by
// the same letter). A letter typed again after Alt was let go presses it again.
TEST(TeclaSegurada, TeclaDeAcessoApertaUmaVez) {
    QDialog confirma;
    auto* sim = new QPushButton(QStringLiteral("&Sim"), &confirma);
    auto* nao = new QPushButton(QStringLiteral("&Não"), &confirma);
    auto* layout = new QHBoxLayout(&confirma);
    layout->addWidget(sim);
    layout->addWidget(nao);
    int respostas = 0;
    QObject::connect(sim, &QPushButton::clicked, [&respostas] { ++respostas; });
    Mostra_Com_Foco(&confirma, nao);
    QWindow* janela = confirma.windowHandle();
    qt_handleKeyEvent(janela, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    qt_handleKeyEvent(janela, QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
    // The button clicks a moment after its key, as a click is seen.
    ASSERT_TRUE(teste::Espera([&] { return respostas == 1 && !sim->isDown(); }));
    for (int i = 0; i < 3; ++i) {
        qt_handleKeyEvent(janela, QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"), true);
        qt_handleKeyEvent(janela, QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"), true);
        EXPECT_FALSE(sim->isDown()) << "a repetição " << i << " apertou Sim";
    }
    qt_handleKeyEvent(janela, QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
    EXPECT_EQ(respostas, 1);
    qt_handleKeyEvent(janela, QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
    EXPECT_TRUE(teste::Espera([&] { return respostas == 2; })) << "a letra de novo não apertou Sim";
    qt_handleKeyEvent(janela, QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
    qt_handleKeyEvent(janela, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
}

// Keys held down that move, erase or type into a field act at each repeat, however the
// repeats come: Backspace erases a letter each time, a letter or Space types itself, Down
// moves down a list. A list takes no typing: a letter held there searches once.
TEST(TeclaSegurada, MoveApagaEDigitaACadaRepeticao) {
    const Tecla apaga{"Backspace", Qt::Key_Backspace, 22, "\b"};
    const Tecla letra{"a", Qt::Key_A, 38, "a"};
    const Tecla desce{"seta para baixo", Qt::Key_Down, 116, ""};
    const Tecla letraB{"b", Qt::Key_B, 56, "b"};
    std::vector<Passo> passos = Segurada;
    passos.insert(passos.end() - 1, {Desce, 566, true, true});
    const struct {
        const Tecla& tecla;
        bool lista;        // else a text field
        const char* antes; // the field's text, or the list's current row
        const char* depois;
    } casos[] = {
        {apaga, false, "abcdef", "ab"},
        {letra, false, "", "aaaa"},
        {Espaco, false, "x", "x    "},
        {desce, true, "0", "4"},
        {letraB, true, "0", "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecla.nome);
        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* campo = new QLineEdit(QString::fromUtf8(c.antes));
        auto* lista = new QListWidget;
        for (const char* nome : {"a0", "b1", "b2", "c3", "c4", "c5", "c6", "c7"})
            lista->addItem(QString::fromUtf8(nome));
        layout->addWidget(campo);
        layout->addWidget(lista);
        Mostra_Com_Foco(&janela, c.lista ? static_cast<QWidget*>(lista) : campo);
        if (c.lista)
            lista->setCurrentRow(QString::fromUtf8(c.antes).toInt());
        Envia_Em_Ordem(c.tecla, passos, [] {});
        EXPECT_EQ(c.lista ? QString::number(lista->currentRow()) : campo->text(), QString::fromUtf8(c.depois));
    }
}

// An option group as a window lays it out: its buttons side by side or one under the
// other, in a QButtonGroup or auto-exclusive among their siblings (a caption among
// them), in a frame inside a scrolled area with room to scroll both ways; each button
// counts its clicks. The states give each button: 'o' enabled, 'd' disabled, 'h' hidden.
struct GrupoDeOpcoes {
    QWidget janela;
    QScrollArea* area = nullptr;
    std::vector<QRadioButton*> botoes;
    std::vector<int> cliques;

    GrupoDeOpcoes(bool ladoALado, bool emQButtonGroup, const char* estados) {
        auto* leiaute = new QVBoxLayout(&janela);
        area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFixedHeight(200);
        leiaute->addWidget(area);
        auto* conteudo = new QWidget;
        auto* coluna = new QVBoxLayout(conteudo);
        coluna->addSpacing(400);
        auto* quadro = new QWidget;
        QBoxLayout* respostas = ladoALado ? static_cast<QBoxLayout*>(new QHBoxLayout(quadro)) : new QVBoxLayout(quadro);
        respostas->addWidget(new QLabel(QStringLiteral("Pergunta:"), quadro));
        auto* grupo = emQButtonGroup ? new QButtonGroup(quadro) : nullptr;
        const QByteArray e(estados);
        cliques.assign(size_t(e.size()), 0);
        for (int i = 0; i < e.size(); ++i) {
            auto* b = new QRadioButton(QStringLiteral("Resposta %1").arg(i + 1), quadro);
            respostas->addWidget(b);
            if (grupo)
                grupo->addButton(b, i + 1);
            b->setEnabled(e[i] != 'd');
            b->setVisible(e[i] != 'h');
            QObject::connect(b, &QRadioButton::clicked, [this, i] { ++cliques[size_t(i)]; });
            botoes.push_back(b);
        }
        coluna->addWidget(quadro);
        coluna->addSpacing(400);
        area->setWidget(conteudo);
    }
    // The button chosen, -1 for none.
    int Marcada() const {
        for (size_t i = 0; i < botoes.size(); ++i)
            if (botoes[i]->isChecked())
                return int(i);
        return -1;
    }
};

// Up and Down on an option button choose the previous and the next answer of its group,
// in the group's order whatever the layout, skipping a button disabled or hidden: each
// move clicks the answer once, as the mouse does, and gives it the focus. The group
// starts unanswered, its first button focused, as a question handed the focus without
// an answer. At the group's first and last answers the key does nothing, and goes no
// further: the area around the group does not scroll. The keypad's arrows alike.
TEST(OpcaoPelasSetas, CadaTeclaEscolheAVizinhaDoGrupo) {
    const struct {
        const char* caso;
        bool ladoALado;
        bool emQButtonGroup;
        const char* estados;
    } casos[] = {
        {"duas lado a lado, QButtonGroup",                         true,  true,  "oo"},
        {"duas lado a lado, exclusivas entre irmãs",               true,  false, "oo"},
        {"três uma sob a outra, QButtonGroup",                     false, true,  "ooo"},
        {"três uma sob a outra, exclusivas entre irmãs",           false, false, "ooo"},
        {"lado a lado, uma desabilitada e uma escondida, QButtonGroup", true, true, "odoho"},
        {"uma sob a outra, desabilitada e escondida, entre irmãs", false, false, "ohdoo"},
    };
    for (const bool numerico : {false, true}) {
        const Qt::KeyboardModifiers mods = numerico ? Qt::KeypadModifier : Qt::NoModifier;
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caso) + (numerico ? ", teclado numérico" : ""));
            GrupoDeOpcoes g(c.ladoALado, c.emQButtonGroup, c.estados);
            std::vector<int> alcancaveis;
            for (int i = 0; c.estados[i]; ++i)
                if (c.estados[i] == 'o')
                    alcancaveis.push_back(i);
            Mostra_Com_Foco(&g.janela, g.botoes[size_t(alcancaveis.front())]);
            g.area->ensureWidgetVisible(g.botoes.front()->parentWidget());
            QApplication::processEvents();
            const int rolagem = g.area->verticalScrollBar()->value();
            ASSERT_GT(rolagem, 0);
            ASSERT_LT(rolagem, g.area->verticalScrollBar()->maximum());
            std::vector<int> esperados(g.botoes.size(), 0);
            int escolhida = -1;
            // Each key, and the button it leaves chosen and focused.
            const auto tecla = [&](Qt::Key k, int marcada, const char* passo) {
                SCOPED_TRACE(passo);
                if (marcada != std::exchange(escolhida, marcada))
                    ++esperados[size_t(marcada)];
                teste::Tecla_Pelo_Servidor(QApplication::focusWidget(), k, mods);
                EXPECT_EQ(g.Marcada(), marcada);
                EXPECT_EQ(QApplication::focusWidget(), g.botoes[size_t(marcada)]);
                EXPECT_EQ(g.cliques, esperados);
                EXPECT_EQ(g.area->verticalScrollBar()->value(), rolagem) << "a área rolou";
            };
            for (size_t i = 1; i < alcancaveis.size(); ++i)
                tecla(Qt::Key_Down, alcancaveis[i], "Down");
            tecla(Qt::Key_Down, alcancaveis.back(), "Down na última");
            for (size_t i = alcancaveis.size() - 1; i-- > 0;)
                tecla(Qt::Key_Up, alcancaveis[i], "Up");
            tecla(Qt::Key_Up, alcancaveis.front(), "Up na primeira");
        }
    }
}

// Down held on the first of three answers side by side chooses the second once: no
// repeat of the server reaches a button, whichever way it comes.
TEST(TeclaSegurada, SetaEscolheUmaVez) {
    const Tecla desce{"seta para baixo", Qt::Key_Down, 116, ""};
    GrupoDeOpcoes g(true, true, "ooo");
    g.botoes[0]->setChecked(true);
    Mostra_Com_Foco(&g.janela, g.botoes[0]);
    std::vector<Passo> passos = Segurada;
    passos.insert(passos.end() - 1, {Desce, 566, true, true});
    Envia_Em_Ordem(desce, passos, [] {});
    EXPECT_EQ(g.Marcada(), 1);
    EXPECT_EQ(g.cliques, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(QApplication::focusWidget(), g.botoes[1]);
}

} // namespace

namespace {

// A main window with a menu as the program's: the top menu "Declaração" with Ctrl+N and
// Ctrl+A; in the window, one control of each kind that takes Ctrl+A as its own (a text
// field, a masked field and a numeric one, a list that takes typed names, a grid's cell
// being edited) and one that takes neither (a button). Each item counts the commands it
// runs.
struct JanelaComMenu {
    QMainWindow janela;
    QMenu* menu = nullptr;
    std::map<QString, QAction*> itens;
    std::map<QString, int> comandos;
    std::vector<std::pair<const char*, QWidget*>> controles;
    QTableWidget* grade = nullptr;

    JanelaComMenu() {
        menu = janela.menuBar()->addMenu(QStringLiteral("&Declaração"));
        for (const auto& [nome, tecla] : {std::pair{"Nova", Qt::Key_N}, std::pair{"Abrir", Qt::Key_A}}) {
            QAction* item = menu->addAction(QLatin1String(nome));
            item->setShortcut(QKeySequence(Qt::CTRL | tecla));
            QObject::connect(item, &QAction::triggered, [this, nome = QLatin1String(nome)] { ++comandos[nome]; });
            itens[QLatin1String(nome)] = item;
        }
        auto* centro = new QWidget;
        auto* leiaute = new QVBoxLayout(centro);
        auto* mascara = new CampoMascara;
        mascara->SetFormat(QStringLiteral("99\\.999"));
        auto* lista = new QComboBox;
        lista->setEditable(true);
        lista->addItems({QStringLiteral("ACRE"), QStringLiteral("BAHIA")});
        grade = new QTableWidget(2, 2);
        controles = {{"campo de texto", new CampoTexto},
                     {"campo com máscara", mascara},
                     {"campo numérico", new CampoNumero},
                     {"lista que aceita nomes digitados", lista},
                     {"grade", grade},
                     {"botão", new QPushButton(QStringLiteral("Ok"))}};
        for (const auto& [nome, controle] : controles)
            leiaute->addWidget(controle);
        janela.setCentralWidget(centro);
    }
    // Gives the control the focus with text in it; a grid's cell is put in edit, its
    // editor focused. The control that then has the focus.
    QWidget* Foca(QWidget* controle) {
        if (controle == grade) {
            grade->setItem(0, 0, new QTableWidgetItem(QStringLiteral("123")));
            grade->setFocus();
            grade->setCurrentCell(0, 0);
            grade->editItem(grade->item(0, 0));
        } else {
            controle->setFocus();
            if (auto* campo = qobject_cast<QLineEdit*>(controle))
                campo->setText(QStringLiteral("12345"));
            if (auto* lista = qobject_cast<QComboBox*>(controle))
                lista->setEditText(QStringLiteral("BAHIA"));
        }
        QApplication::processEvents();
        // The caret at the end of the text, nothing selected.
        if (QLineEdit* campo = Campo_De(QApplication::focusWidget()))
            campo->end(false);
        return QApplication::focusWidget();
    }
    // The text field in or under the control that has the focus, if any.
    static QLineEdit* Campo_De(QWidget* foco) {
        if (auto* campo = qobject_cast<QLineEdit*>(foco))
            return campo;
        return foco ? foco->findChild<QLineEdit*>() : nullptr;
    }
};

// A menu's shortcut runs its command from every control of the main window, those that
// take the key as their own too (Ctrl+A selects a field's text): the field keeps its text
// unselected. Ctrl+N, which no control takes, alike.
TEST(AtalhoDoMenu, ChegaAoComandoDeCadaControle) {
    JanelaComMenu j;
    Mostra_Com_Foco(&j.janela, j.controles.front().second);
    for (const auto& [nome, controle] : j.controles) {
        for (const auto& [tecla, item] : {std::pair{Qt::Key_A, "Abrir"}, std::pair{Qt::Key_N, "Nova"}}) {
            SCOPED_TRACE(std::string(nome) + ", " + item);
            QWidget* foco = j.Foca(controle);
            ASSERT_TRUE(foco && (foco == controle || controle->isAncestorOf(foco)));
            const int antes = j.comandos[QLatin1String(item)];
            QTest::keyClick(foco, tecla, Qt::ControlModifier);
            EXPECT_EQ(j.comandos[QLatin1String(item)], antes + 1) << "o comando não rodou";
            if (QLineEdit* campo = JanelaComMenu::Campo_De(foco)) {
                EXPECT_FALSE(campo->hasSelectedText()) << "o campo tomou a tecla: " << campo->selectedText().toStdString();
            }
        }
    }
}

// Where the menu does not run the command, the control keeps the key: Ctrl+A selects the
// field's text, and no command runs. The item disabled; its top menu locked (as while a
// record is being added); a modal dialog in front, its field focused; a window with no
// menu.
TEST(AtalhoDoMenu, ControleGuardaATeclaQueOMenuNaoToma) {
    const struct {
        const char* caso;
        std::function<void(JanelaComMenu&)> prepara;
        bool dialogo; // the field is a modal dialog's
        bool semMenu; // the field is in a window without a menu
    } casos[] = {
        {"item desabilitado", [](JanelaComMenu& j) { j.itens[QStringLiteral("Abrir")]->setEnabled(false); }, false,
         false},
        {"menu de cima travado", [](JanelaComMenu& j) { j.menu->menuAction()->setEnabled(false); }, false, false},
        {"diálogo modal na frente", [](JanelaComMenu&) {}, true, false},
        {"janela sem menu", [](JanelaComMenu&) {}, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        JanelaComMenu j;
        c.prepara(j);
        Mostra_Com_Foco(&j.janela, j.controles.front().second);
        QDialog dialogo(&j.janela);
        QWidget semMenu;
        QLineEdit* campo = static_cast<QLineEdit*>(j.controles.front().second);
        if (c.dialogo || c.semMenu) {
            QWidget* outra = c.dialogo ? static_cast<QWidget*>(&dialogo) : &semMenu;
            campo = new QLineEdit(outra);
            if (c.dialogo)
                dialogo.setWindowModality(Qt::ApplicationModal);
            Mostra_Com_Foco(outra, campo);
        }
        campo->setText(QStringLiteral("12345"));
        campo->setCursorPosition(0);
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(campo->selectedText(), QStringLiteral("12345"));
        EXPECT_EQ(j.comandos[QStringLiteral("Abrir")], 0);
    }
}

} // namespace

/*
 * Runs a second program beside the tests, to take the keyboard from the program's windows and show
 * which keys went elsewhere, and asks the X server about windows directly. The second program is
 * the test's own executable started again with an option; it writes a line for each key press, and
 * the parent collects those lines from a pipe and counts them. The parent finds the child's window
 * through xdotool by process id and gives it the focus by that id. The queries in x use a
 * connection apart from Qt's, opened at the first one.
 */
#include "outro_programa.h"

#include "support/espera.h"
#include "support/teclado_x.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// The executable's main has to recognise this option and hand over to Outro_Programa, or the child
// would start the tests again.
const char* const OpcaoOutroPrograma = "--outro-programa";

namespace {

// Its one window writes a line on its output for each key it gets ("Return" for Enter).
class JanelaDoOutro : public QWidget {
  protected:
    // Key_Enter, the keypad's, is written as "tecla", and so is a modifier pressed alone.
    void keyPressEvent(QKeyEvent* evento) override {
        std::fputs(evento->key() == Qt::Key_Return ? "Return\n" : "tecla\n", stdout);
        // Output to a pipe is held in a buffer, and the parent ends this process by killing it:
        // without the flush the lines might not arrive.
        std::fflush(stdout);
    }
};

} // namespace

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

// Bounded: a manager slow to answer on a busy machine fails the test rather than hanging it.
bool Ativa_Pelo_Gerenciador(const QString& janela) {
    // Without a manager the command is not tried, since windowactivate asks the manager to do the
    // work; false then sends Toma_O_Teclado to windowfocus, which sets the focus directly.
    return !qEnvironmentVariableIsEmpty("VORN_GERENCIADOR") &&
           teste::Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), janela});
}

OutroPrograma::OutroPrograma() {
    processo_.start(QCoreApplication::applicationFilePath(), {QLatin1String(OpcaoOutroPrograma)});
    EXPECT_TRUE(processo_.waitForStarted(teste::LimiteEspera())) << "o outro programa não começou";
    // A started process has no window yet, so the search is repeated until it prints an id.
    EXPECT_TRUE(teste::Espera(
        [this] {
            QProcess busca;
            busca.start(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                         QString::number(processo_.processId())});
            busca.waitForFinished(teste::LimiteEspera());
            // The search prints one id to a line, and the first is taken: "12\n34\n" gives "12".
            janela_ = QString::fromLatin1(busca.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
            return !janela_.isEmpty();
        },
        100))
        << "a janela do outro programa não apareceu";
}

OutroPrograma::~OutroPrograma() {
    processo_.kill();
    processo_.waitForFinished(teste::LimiteEspera());
}

void OutroPrograma::Toma_O_Teclado() const {
    if (!Ativa_Pelo_Gerenciador(janela_))
        teste::Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janela_});
}

bool OutroPrograma::Tem_O_Teclado() const { return x::Com_O_Teclado() == Janela(); }

// Reading empties the pipe, so both counters add to the same saida_ and count from the child's
// start. After "Return\ntecla\n" this gives 1 and Teclas gives 2, whichever is called first.
int OutroPrograma::Enters() {
    saida_ += processo_.readAllStandardOutput();
    return int(saida_.count("Return\n"));
}

int OutroPrograma::Teclas() {
    saida_ += processo_.readAllStandardOutput();
    return int(saida_.count('\n'));
}

namespace x {

namespace {

// xcb hands over its replies as malloc'd memory that the caller frees, so delete would be wrong
// here.
struct Libera {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Resposta = std::unique_ptr<T, Libera>;

// The test's own connection to the display, and its screen's root.
struct Conexao {
    xcb_connection_t* c = nullptr;
    xcb_window_t raiz = XCB_NONE;
    Conexao() {
        int numero = 0;
        c = xcb_connect(nullptr, &numero);
        if (xcb_connection_has_error(c))
            return;
        xcb_screen_iterator_t tela = xcb_setup_roots_iterator(xcb_get_setup(c));
        // The display's name chooses the screen: ":0.1" sets numero to 1, and one step reaches the
        // second screen.
        for (; tela.rem && numero > 0; --numero)
            xcb_screen_next(&tela);
        raiz = tela.data->root;
    }
};

Conexao& Tela() {
    static Conexao conexao;
    return conexao;
}

xcb_atom_t Atomo(const char* nome) {
    xcb_connection_t* c = Tela().c;
    const Resposta<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nome)), nome), nullptr));
    return r ? r->atom : XCB_NONE;
}

// The window's ancestor that is a child of the root (its frame, under a window manager).
xcb_window_t Do_Topo(xcb_window_t janela) {
    xcb_connection_t* c = Tela().c;
    for (;;) {
        const Resposta<xcb_query_tree_reply_t> arvore(xcb_query_tree_reply(c, xcb_query_tree(c, janela), nullptr));
        // A client inside a manager's frame gives the frame; a window directly under the root
        // gives itself. If a query fails, the last window reached is returned.
        if (!arvore || arvore->parent == XCB_NONE || arvore->parent == arvore->root)
            return janela;
        janela = arvore->parent;
    }
}

} // namespace

xcb_window_t Com_O_Teclado() {
    xcb_connection_t* c = Tela().c;
    const Resposta<xcb_get_input_focus_reply_t> foco(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return foco ? foco->focus : XCB_NONE;
}

std::int64_t Processo(xcb_window_t janela) {
    xcb_connection_t* c = Tela().c;
    const Resposta<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, janela, Atomo("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // A window without the property gives a reply of another type, not an error, so type and size
    // are checked before the copy; 0 means no process id.
    if (!r || r->type != XCB_ATOM_CARDINAL || xcb_get_property_value_length(r.get()) != 4)
        return 0;
    std::uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(r.get()), sizeof pid);
    return pid;
}

QString Titulo(xcb_window_t janela) {
    xcb_connection_t* c = Tela().c;
    const Resposta<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, janela, Atomo("_NET_WM_NAME"), Atomo("UTF8_STRING"), 0, 1024), nullptr));
    if (!r)
        return QString();
    // The value has no terminating zero, so its length goes with it. The request's 1024 counts
    // units of four bytes: a title is read up to 4096 bytes.
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
}

void Toca(xcb_window_t janela) {
    xcb_connection_t* c = Tela().c;
    const uint32_t valor = 1;
    // Writing the same value again still makes the server send a property notice, with its current
    // time, to the clients that asked for them on this window.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, janela, Atomo("_VORN_TESTE_MOMENTO"), XCB_ATOM_CARDINAL, 32, 1,
                        &valor);
    xcb_flush(c);
}

bool Na_Frente_De(xcb_window_t a, xcb_window_t b) {
    xcb_connection_t* c = Tela().c;
    // Stacking order is among siblings, so the two are compared by their ancestors under the root.
    const xcb_window_t topoA = Do_Topo(a);
    const xcb_window_t topoB = Do_Topo(b);
    const Resposta<xcb_query_tree_reply_t> arvore(xcb_query_tree_reply(c, xcb_query_tree(c, Tela().raiz), nullptr));
    if (!arvore)
        return false;
    // The root's children, from the bottom of the stack to its top.
    const xcb_window_t* filhos = xcb_query_tree_children(arvore.get());
    const std::vector<xcb_window_t> pilha(filhos, filhos + xcb_query_tree_children_length(arvore.get()));
    const auto posicao = [&pilha](xcb_window_t w) { return std::find(pilha.begin(), pilha.end(), w) - pilha.begin(); };
    const auto pa = posicao(topoA), pb = posicao(topoB);
    // A window not found has the position pilha.size(): in a stack of three, positions 2 and 0
    // give true, while a 3 on either side gives false. Two windows in one frame give false as
    // well.
    return pa < std::ssize(pilha) && pb < std::ssize(pilha) && pa > pb;
}

} // namespace x

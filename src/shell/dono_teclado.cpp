#include "shell/dono_teclado.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The program's X connection while the watch lives, the names the gate reads on it, and
// the moment of the user's last hand-over of the keyboard. The gate may be called from any
// thread the toolkit sends requests from: what it reads is atomic.
std::atomic<xcb_connection_t*> conexao_{nullptr};
std::atomic<xcb_atom_t> ativaJanela_{XCB_NONE};  // _NET_ACTIVE_WINDOW
std::atomic<xcb_atom_t> marcaGerente_{XCB_NONE}; // _NET_SUPPORTING_WM_CHECK
std::atomic<xcb_atom_t> estado_{XCB_NONE};       // _NET_WM_STATE
std::atomic<xcb_atom_t> modal_{XCB_NONE};        // _NET_WM_STATE_MODAL
std::atomic<xcb_atom_t> acima_{XCB_NONE};        // _NET_WM_STATE_ABOVE
std::atomic<xcb_timestamp_t> entrega_{XCB_CURRENT_TIME};
std::atomic<bool> partida_{false}; // the start's hand-over in force
std::atomic<bool> partidaGasta_{false}; // the program has had the keyboard, or the start ended
std::atomic<xcb_window_t> devolucao_{XCB_NONE}; // the window the program hands the keyboard on to
std::atomic<xcb_window_t> caixaSistema_{XCB_NONE}; // the system-modal box waiting for its answer
QPointer<QWidget> caixa_;          // that box (read on the program's own thread only)
xcb_atom_t protocolos_ = XCB_NONE; // WM_PROTOCOLS
xcb_atom_t ofertaFoco_ = XCB_NONE; // WM_TAKE_FOCUS
uint8_t entrada_ = 0;              // the input extension's major opcode, 0 without it

// The input extension's events that press: a button, a touch.
constexpr uint16_t XI_ButtonPress = 4;
constexpr uint16_t XI_TouchBegin = 18;

struct Libera {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Resposta = std::unique_ptr<T, Libera>;

xcb_atom_t Atomo(xcb_connection_t* c, const char* nome) {
    const Resposta<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nome)), nome), nullptr));
    return r ? r->atom : XCB_NONE;
}

// The client a window belongs to: the server gives each client a range of its own.
uint32_t Cliente(const xcb_setup_t* setup, xcb_window_t janela) { return janela & ~setup->resource_id_mask; }

// A window's property, whole (up to a few hundred bytes), empty where it has none.
QByteArray Propriedade(xcb_connection_t* c, xcb_window_t janela, xcb_atom_t nome, xcb_atom_t tipo) {
    const Resposta<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, janela, nome, tipo, 0, 128), nullptr));
    if (!r || r->type != tipo)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
}

// The window a window manager names on the window (the root, or its own), none where none is named.
xcb_window_t Janela_Do_Gerente(xcb_connection_t* c, xcb_window_t janela) {
    const xcb_atom_t marca = marcaGerente_.load();
    const QByteArray nomeada = marca == XCB_NONE ? QByteArray() : Propriedade(c, janela, marca, XCB_ATOM_WINDOW);
    xcb_window_t gerente = XCB_NONE;
    if (nomeada.size() == sizeof gerente)
        std::memcpy(&gerente, nomeada.constData(), sizeof gerente);
    return gerente;
}

// Who has the keyboard; the window that has it into *comTeclado, where asked.
DonoTeclado Dono(xcb_connection_t* c, xcb_window_t* comTeclado = nullptr) {
    const Resposta<xcb_get_input_focus_reply_t> foco(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!foco)
        return DonoTeclado::Desconhecido;
    const xcb_window_t janela = foco->focus;
    if (comTeclado)
        *comTeclado = janela;
    if (janela == XCB_NONE || janela == XCB_INPUT_FOCUS_POINTER_ROOT)
        return DonoTeclado::Ninguem;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (Cliente(setup, janela) == setup->resource_id_base)
        return DonoTeclado::Programa;
    // Each screen of the display has a root of its own, and the window manager of each
    // screen marks it: the program's windows may be on any of them.
    for (xcb_screen_iterator_t tela = xcb_setup_roots_iterator(setup); tela.rem; xcb_screen_next(&tela)) {
        const xcb_window_t raiz = tela.data->root;
        if (janela == raiz)
            return DonoTeclado::Ninguem;
        // The window manager holds it on a window of its own while it hands the keyboard on.
        const xcb_window_t gerente = Janela_Do_Gerente(c, raiz);
        if (gerente != XCB_NONE && Cliente(setup, gerente) == Cliente(setup, janela))
            return DonoTeclado::Ninguem;
    }
    return DonoTeclado::Outro;
}

// Whether another client's window is a window of another start of this program: its class,
// which the toolkit takes from the executable's name, is that of the program's own window.
bool De_Outra_Partida(xcb_connection_t* c, xcb_window_t janela, xcb_window_t propria) {
    const QByteArray classe = Propriedade(c, janela, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    return !classe.isEmpty() && classe == Propriedade(c, propria, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
}

// Whether the window that has the keyboard is one a system-modal box may take it from: a
// window of another start of the program that does not stand in front of every window (its
// splash, its main window; not a system-modal box of its own).
bool Cede_A_Caixa(xcb_connection_t* c, xcb_window_t janela, xcb_window_t caixa) {
    if (!De_Outra_Partida(c, janela, caixa))
        return false;
    const QByteArray estados = Propriedade(c, janela, estado_.load(), XCB_ATOM_ATOM);
    const xcb_atom_t acima = acima_.load();
    for (qsizetype i = 0; i + qsizetype(sizeof acima) <= estados.size(); i += qsizetype(sizeof acima))
        if (std::memcmp(estados.constData() + i, &acima, sizeof acima) == 0)
            return false;
    return true;
}

// What the gate makes of a request for the keyboard.
enum class Pedido {
    Retido,    // held back: another program's window has the keyboard
    NoMomento, // sent as made: the user's own hand-over, at its moment, or another connection's
    Agora,     // sent at the server's current moment: the program may take the keyboard now
};

// Whether the program may take the keyboard for its window now, as the X server says where
// the keyboard is: where no other program's window has it; while the start's hand-over is
// in force; and, for a system-modal box, from another start of the program, which the box
// answers (several starts at once: each box in turn, then the session).
// The window that has the keyboard into *comTeclado, where it was asked.
bool Livre_Para(xcb_connection_t* c, xcb_window_t janela, xcb_window_t* comTeclado = nullptr) {
    if (partida_.load())
        return true;
    xcb_window_t foco = XCB_NONE;
    const DonoTeclado dono = Dono(c, &foco);
    if (comTeclado)
        *comTeclado = foco;
    if (dono != DonoTeclado::Outro)
        return true;
    const xcb_window_t caixa = caixaSistema_.load();
    return janela != XCB_NONE && janela == caixa && Cede_A_Caixa(c, foco, caixa);
}

// Whether a request for the keyboard for the window, made at that moment on the
// connection, goes to the server, and at which moment.
Pedido Pode_Tomar(xcb_connection_t* c, xcb_window_t janela, xcb_timestamp_t momento) {
    if (c == nullptr || c != conexao_.load())
        return Pedido::NoMomento;
    // The toolkit's answer to the user's hand-over, stamped with its moment, once: a later
    // request the toolkit stamps with the same moment (it read no newer one meanwhile, busy)
    // may come after the user went elsewhere.
    xcb_timestamp_t entrega = momento;
    if (momento != XCB_CURRENT_TIME && entrega_.compare_exchange_strong(entrega, XCB_CURRENT_TIME))
        return Pedido::NoMomento;
    if ((janela != XCB_NONE && janela == devolucao_.load()) || Livre_Para(c, janela))
        return Pedido::Agora;
    return Pedido::Retido;
}

// The window's ancestor that stands on its screen's root (a window of the program's own, with
// no window manager, or the frame a window manager put around it), its root into *raiz;
// none where the server knows no such window.
xcb_window_t Do_Topo(xcb_connection_t* c, xcb_window_t janela, xcb_window_t* raiz = nullptr) {
    for (;;) {
        const Resposta<xcb_query_tree_reply_t> arvore(xcb_query_tree_reply(c, xcb_query_tree(c, janela), nullptr));
        if (!arvore)
            return XCB_NONE;
        if (raiz)
            *raiz = arvore->root;
        if (arvore->parent == XCB_NONE || arvore->parent == arvore->root)
            return janela;
        janela = arvore->parent;
    }
}

// Whether the screen of the root has a window manager: it names a window of its own on the
// root and on that window itself.
bool Com_Gerente(xcb_connection_t* c, xcb_window_t raiz) {
    const xcb_window_t gerente = Janela_Do_Gerente(c, raiz);
    return gerente != XCB_NONE && Janela_Do_Gerente(c, gerente) == gerente;
}

// The root of the display's screen the window is, if it is one (else none).
xcb_window_t Raiz(xcb_connection_t* c, xcb_window_t janela) {
    for (xcb_screen_iterator_t tela = xcb_setup_roots_iterator(xcb_get_setup(c)); tela.rem; xcb_screen_next(&tela))
        if (tela.data->root == janela)
            return janela;
    return XCB_NONE;
}

template <class Funcao> Funcao Original(const char* nome) {
    void* f = dlsym(RTLD_NEXT, nome);
    if (!f)
        qFatal("%s não encontrada na biblioteca do X", nome);
    return reinterpret_cast<Funcao>(f);
}

} // namespace

DonoTeclado Dono_Do_Teclado() {
    xcb_connection_t* c = conexao_.load();
    return c ? Dono(c) : DonoTeclado::Desconhecido;
}

void Mostra_Sem_Tomar_Teclado(QWidget* janela) {
    QWindow* nativa = janela->windowHandle();
    xcb_connection_t* c = conexao_.load();
    if (!nativa || !c)
        return;
    // The window's own choice (the attribute, read as it was made) where the program may
    // take the keyboard for it; the toolkit reads the mark as it maps the window.
    const auto id = static_cast<xcb_window_t>(nativa->winId());
    xcb_window_t comTeclado = XCB_NONE;
    const bool outro = !Livre_Para(c, id, &comTeclado);
    nativa->setProperty("_q_showWithoutActivating", outro || janela->testAttribute(Qt::WA_ShowWithoutActivating));
    // With no window manager, a window goes on the screen where it stands in the stack of
    // the screen's windows: at the top, for a new one, over the window the user is in. It
    // goes behind that window, as a window manager places a window that comes while the user
    // is elsewhere, unless it stands in front of every window (a box the user must see).
    if (!outro || (janela->windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    xcb_window_t raiz = XCB_NONE;
    const xcb_window_t topo = Do_Topo(c, comTeclado, &raiz);
    if (topo == XCB_NONE || topo == raiz || Do_Topo(c, id) != id || Com_Gerente(c, raiz))
        return;
    const uint32_t lugar[] = {topo, XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, lugar);
}

void Partida_Do_Teclado() {
    if (!partidaGasta_.load())
        partida_ = true;
}

void Fim_Da_Partida() {
    partidaGasta_ = true;
    partida_ = false;
}

QWidget* Janela_Da_Frente() {
    QWidget* frente = QApplication::activeModalWidget();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!frente && qobject_cast<QMainWindow*>(w) && w->isVisible())
            frente = w;
    return frente && frente->isVisible() ? frente : nullptr;
}

void Caixa_Do_Sistema(QWidget* caixa) {
    caixa_ = caixa;
    caixaSistema_ = caixa && conexao_.load() ? static_cast<xcb_window_t>(caixa->winId()) : XCB_NONE;
}

void Entrega_A(QWindow* janela) {
    if (conexao_.load())
        devolucao_ = static_cast<xcb_window_t>(janela->winId());
    janela->requestActivate();
    devolucao_ = XCB_NONE;
}

void Devolve_A(QWidget* janela) {
    QWindow* nativa = janela->windowHandle();
    if (nativa && conexao_.load())
        devolucao_ = static_cast<xcb_window_t>(nativa->winId());
    janela->activateWindow();
    devolucao_ = XCB_NONE;
}

VigiaTeclado::VigiaTeclado() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    ativaJanela_ = Atomo(c, "_NET_ACTIVE_WINDOW");
    marcaGerente_ = Atomo(c, "_NET_SUPPORTING_WM_CHECK");
    estado_ = Atomo(c, "_NET_WM_STATE");
    modal_ = Atomo(c, "_NET_WM_STATE_MODAL");
    acima_ = Atomo(c, "_NET_WM_STATE_ABOVE");
    protocolos_ = Atomo(c, "WM_PROTOCOLS");
    ofertaFoco_ = Atomo(c, "WM_TAKE_FOCUS");
    const char nome[] = "XInputExtension";
    const Resposta<xcb_query_extension_reply_t> extensao(
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof nome - 1, nome), nullptr));
    entrada_ = extensao && extensao->present ? extensao->major_opcode : 0;
    entrega_ = XCB_CURRENT_TIME;
    partidaGasta_ = false;
    // The root of each screen tells when the keyboard goes to it or leaves it (with no
    // window manager, the window that had it went); the toolkit follows its properties,
    // the window manager's active window among them.
    for (xcb_screen_iterator_t tela = xcb_setup_roots_iterator(xcb_get_setup(c)); tela.rem; xcb_screen_next(&tela)) {
        const Resposta<xcb_get_window_attributes_reply_t> atributos(xcb_get_window_attributes_reply(
            c, xcb_get_window_attributes(c, tela.data->root), nullptr));
        const uint32_t eventos = (atributos ? atributos->your_event_mask : 0) | XCB_EVENT_MASK_FOCUS_CHANGE |
                                 XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, tela.data->root, XCB_CW_EVENT_MASK, &eventos);
    }
    conexao_ = c;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

VigiaTeclado::~VigiaTeclado() {
    if (!conexao_.load())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    conexao_ = nullptr;
    partida_ = false;
}

// The user hands the keyboard to the program: a button pressed (the wheel's turns aside) or
// a touch in one of its windows, through the input extension or the core protocol, or the
// window manager offering it. The toolkit asks for the keyboard as it reads the press, at
// the press's moment.
bool VigiaTeclado::nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) {
    if (tipo != "xcb_generic_event_t")
        return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensagem);
    const auto roda = [](uint32_t botao) { return botao >= 4 && botao <= 7; };
    switch (evento->response_type & 0x7f) {
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        // The keyboard goes to the root or leaves it, or comes to one of the program's windows
        // or leaves it. Come to one, the start's hand-over is spent, as the X server tells, in
        // the order of its events, though the program read them late.
        const auto* foco = reinterpret_cast<const xcb_focus_in_event_t*>(evento);
        xcb_connection_t* c = conexao_.load();
        if (!c)
            break;
        const xcb_setup_t* setup = xcb_get_setup(c);
        if (Raiz(c, foco->event) == XCB_NONE) {
            // One of the program's windows, not the pointer's passing over it.
            if (Cliente(setup, foco->event) != setup->resource_id_base || foco->detail == XCB_NOTIFY_DETAIL_POINTER ||
                foco->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || foco->detail == XCB_NOTIFY_DETAIL_NONE)
                break;
            if ((evento->response_type & 0x7f) == XCB_FOCUS_IN)
                Fim_Da_Partida();
        }
        Dono_Mudou();
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* propriedade = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
        if (xcb_connection_t* c = conexao_.load();
            c && propriedade->atom == ativaJanela_.load() && Raiz(c, propriedade->window) != XCB_NONE)
            Dono_Mudou();
        break;
    }
    case XCB_BUTTON_PRESS: {
        const auto* botao = reinterpret_cast<const xcb_button_press_event_t*>(evento);
        if (!roda(botao->detail))
            entrega_ = botao->time;
        break;
    }
    case XCB_GE_GENERIC: {
        // A device event of the input extension: its kind, then the device, its moment and
        // its button.
        const auto* generico = reinterpret_cast<const xcb_ge_generic_event_t*>(evento);
        if (entrada_ == 0 || generico->extension != entrada_ ||
            (generico->event_type != XI_ButtonPress && generico->event_type != XI_TouchBegin))
            break;
        xcb_timestamp_t momento;
        uint32_t botao;
        std::memcpy(&momento, reinterpret_cast<const char*>(evento) + 12, sizeof momento);
        std::memcpy(&botao, reinterpret_cast<const char*>(evento) + 16, sizeof botao);
        if (generico->event_type == XI_TouchBegin || !roda(botao))
            entrega_ = momento;
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* mensagemCliente = reinterpret_cast<const xcb_client_message_event_t*>(evento);
        if (mensagemCliente->format == 32 && mensagemCliente->type == protocolos_ && protocolos_ != XCB_NONE &&
            mensagemCliente->data.data32[0] == ofertaFoco_)
            entrega_ = mensagemCliente->data.data32[1];
        break;
    }
    default:
        break;
    }
    return false;
}

void VigiaTeclado::Dono_Mudou() {
    if (reacaoPendente_)
        return;
    reacaoPendente_ = true;
    QMetaObject::invokeMethod(&contexto_, [this] { reacaoPendente_ = false; Reage(); }, Qt::QueuedConnection);
}

// Where the keyboard is now, once the program reads the move. A system-modal box waiting
// asks for it (the gate judges whether it may take it). The keyboard that another start of
// the program had and left to nobody (its box answered, that start ended) comes back to
// the program's window in front, the modal window, else the main window: the window
// manager, if any, found no window to hand it to, and with none nothing else would.
void VigiaTeclado::Reage() {
    xcb_connection_t* c = conexao_.load();
    xcb_window_t comTeclado = XCB_NONE;
    const DonoTeclado dono = c ? Dono(c, &comTeclado) : DonoTeclado::Desconhecido;
    const bool caixaEspera = caixa_ && caixa_->isVisible();
    switch (dono) {
    case DonoTeclado::Desconhecido:
        return;
    case DonoTeclado::Programa:
        // The box that has the keyboard comes in front of every window: a window manager may
        // have given it the keyboard without raising it, or, with none, a window shown since
        // covers it.
        daOutraPartida_ = false;
        if (caixaEspera && comTeclado == static_cast<xcb_window_t>(caixa_->winId()))
            caixa_->raise();
        return;
    case DonoTeclado::Outro:
    case DonoTeclado::Ninguem:
        break;
    }
    if (caixaEspera) {
        caixa_->activateWindow();
        return;
    }
    if (dono == DonoTeclado::Outro) {
        const QWidgetList janelas = QApplication::topLevelWidgets();
        const auto propria =
            std::find_if(janelas.begin(), janelas.end(), [](const QWidget* w) { return w->internalWinId() != 0; });
        daOutraPartida_ = propria != janelas.end() &&
                          De_Outra_Partida(c, comTeclado, static_cast<xcb_window_t>((*propria)->internalWinId()));
        return;
    }
    // Nobody's, once another start had it: the program's window in front takes it.
    if (QWidget* frente = Janela_Da_Frente(); frente && daOutraPartida_) {
        daOutraPartida_ = false;
        frente->activateWindow();
    }
}

// The requests by which a client takes the keyboard: setting the focus itself (with no
// window manager), asking the window manager to activate a window, and marking a window
// modal as it is about to map (a window manager may give a modal window the keyboard as it
// maps it, whatever else the window asks). The program's own definitions stand before the
// library's for the toolkit (the executable exports them); each asks the gate, then passes
// the request on to the library, sends it without the mark, or sends nothing in its place.
extern "C" {

xcb_void_cookie_t xcb_set_input_focus(xcb_connection_t* c, uint8_t volta, xcb_window_t janela, xcb_timestamp_t momento) {
    using Funcao = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, xcb_timestamp_t);
    static const auto original = Original<Funcao>("xcb_set_input_focus");
    // The toolkit stamps a request with the moment of the last event it read. A hand-over
    // another client made since, at the server's current moment (a pager giving one of the
    // program's windows the keyboard, another start of the program, the server's own when
    // the window that had the keyboard went), is newer, and the server would ignore the
    // request: a request the gate judged against where the keyboard is now is made now.
    switch (Pode_Tomar(c, janela, momento)) {
    case Pedido::Retido:
        return xcb_no_operation(c);
    case Pedido::Agora:
        return original(c, volta, janela, XCB_CURRENT_TIME);
    case Pedido::NoMomento:
        break;
    }
    return original(c, volta, janela, momento);
}

xcb_void_cookie_t xcb_send_event(xcb_connection_t* c, uint8_t propaga, xcb_window_t destino, uint32_t mascara,
                                 const char* evento) {
    using Funcao = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, uint32_t, const char*);
    static const auto original = Original<Funcao>("xcb_send_event");
    // An event sent is 32 bytes long whatever its kind.
    xcb_client_message_event_t mensagem;
    std::memcpy(&mensagem, evento, sizeof mensagem);
    const xcb_atom_t ativa = ativaJanela_.load();
    if ((mensagem.response_type & 0x7f) == XCB_CLIENT_MESSAGE && mensagem.format == 32 && ativa != XCB_NONE &&
        mensagem.type == ativa && Pode_Tomar(c, mensagem.window, mensagem.data.data32[1]) == Pedido::Retido)
        return xcb_no_operation(c);
    return original(c, propaga, destino, mascara, evento);
}

// A window marked modal while another program has the keyboard goes on the screen
// unmarked for the window manager; the toolkit keeps it modal for the program's windows.
xcb_void_cookie_t xcb_change_property(xcb_connection_t* c, uint8_t modo, xcb_window_t janela, xcb_atom_t propriedade,
                                      xcb_atom_t tipo, uint8_t formato, uint32_t quantos, const void* dados) {
    using Funcao = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, xcb_atom_t, xcb_atom_t, uint8_t,
                                         uint32_t, const void*);
    static const auto original = Original<Funcao>("xcb_change_property");
    const xcb_atom_t estado = estado_.load();
    const xcb_atom_t modal = modal_.load();
    if (estado == XCB_NONE || propriedade != estado || tipo != XCB_ATOM_ATOM || formato != 32 ||
        modo != XCB_PROP_MODE_REPLACE || c != conexao_.load())
        return original(c, modo, janela, propriedade, tipo, formato, quantos, dados);
    std::vector<xcb_atom_t> estados(quantos);
    std::memcpy(estados.data(), dados, quantos * sizeof(xcb_atom_t));
    if (std::find(estados.begin(), estados.end(), modal) == estados.end() || Livre_Para(c, janela))
        return original(c, modo, janela, propriedade, tipo, formato, quantos, dados);
    std::erase(estados, modal);
    if (estados.empty())
        return xcb_delete_property(c, janela, propriedade);
    return original(c, modo, janela, propriedade, tipo, formato, static_cast<uint32_t>(estados.size()),
                    estados.data());
}

} // extern "C"

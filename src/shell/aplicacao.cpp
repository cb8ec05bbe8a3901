#include "shell/aplicacao.h"

#include "shell/formularios.h"
#include "shell/protecao.h"
#include "shell/tabulacao.h"
#include "shell/visibilidade.h"

#include <QFocusEvent>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>

namespace {

// A key that moves the focus on: Tab and Shift+Tab, and Enter, which many fields take
// as Tab.
bool Move_O_Foco(const QEvent* evento) {
    if (evento->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent*>(evento)->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

// The event as a key press when it is a press of one of the keys with no modifier but
// the keypad's; else none.
const QKeyEvent* Pressao_De(const QEvent* evento, std::initializer_list<int> teclas) {
    if (evento->type() != QEvent::KeyPress)
        return nullptr;
    const auto* tecla = static_cast<const QKeyEvent*>(evento);
    if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        std::find(teclas.begin(), teclas.end(), tecla->key()) == teclas.end())
        return nullptr;
    return tecla;
}

// Enter on a push button presses it, as a click does, whatever the window makes of
// Enter on its other controls (many move on as Tab does, a dialog presses its default
// button): the key is the button's.
bool Enter_Aperta_Botao(QObject* alvo, const QEvent* evento) {
    if (!Pressao_De(evento, {Qt::Key_Return, Qt::Key_Enter}))
        return false;
    auto* botao = qobject_cast<QPushButton*>(alvo);
    if (!botao || !botao->isEnabled() || !botao->isVisible())
        return false;
    botao->click();
    return true;
}

// Up and Down on an option button choose the previous and the next answer of its group
// (its QButtonGroup, else the auto-exclusive option buttons beside it), in the group's
// order whatever the buttons' layout: the toolkit moves only to a button that stands above
// or below, so that answers side by side were out of the keys' reach. A disabled or hidden
// answer is passed over. The answer takes the focus and is clicked, as the mouse chooses
// it, so that the window stores it through its own handlers. At the group's first or last
// answer the key is spent: it scrolls no area around the group and reaches no window.
bool Seta_Escolhe_Opcao(QObject* alvo, QEvent* evento) {
    const QKeyEvent* tecla = Pressao_De(evento, {Qt::Key_Up, Qt::Key_Down});
    if (!tecla)
        return false;
    auto* botao = qobject_cast<QRadioButton*>(alvo);
    if (!botao || !botao->isEnabled())
        return false;
    QList<QAbstractButton*> grupo;
    if (botao->group()) {
        grupo = botao->group()->buttons();
    } else if (botao->autoExclusive() && botao->parentWidget()) {
        for (QObject* filho : botao->parentWidget()->children())
            if (auto* r = qobject_cast<QRadioButton*>(filho); r && r->autoExclusive() && !r->group())
                grupo << r;
    } else {
        return false;
    }
    const qsizetype passo = tecla->key() == Qt::Key_Down ? 1 : -1;
    for (qsizetype i = grupo.indexOf(botao) + passo; i >= 0 && i < grupo.size(); i += passo) {
        QAbstractButton* vizinho = grupo[i];
        if (!vizinho->isEnabled() || !vizinho->isVisible())
            continue;
        vizinho->setFocus(passo > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        vizinho->click();
        break;
    }
    evento->accept();
    return true;
}

// Whether one of the items, or of the menus they open, runs a command for the key sequence
// now: the item and every menu above it enabled.
bool Item_Toma(const QList<QAction*>& itens, const QKeySequence& sequencia) {
    for (QAction* item : itens) {
        if (!item->isEnabled() || !item->isVisible())
            continue;
        if (QMenu* menu = item->menu()) {
            if (Item_Toma(menu->actions(), sequencia))
                return true;
        } else if (item->shortcuts().contains(sequencia)) {
            return true;
        }
    }
    return false;
}

// A shortcut of the main window's menu reaches its command from whatever control has the
// focus: the control is not asked whether it takes the key (a text field takes Ctrl+A,
// and under X11 Ctrl+E, as its own). Only while the menu takes it: its item and menus
// enabled, the main window the active one, no modal window and no popup in front; any
// other time the control keeps the key.
bool Atalho_Do_Menu(const QEvent* evento) {
    if (evento->type() != QEvent::ShortcutOverride)
        return false;
    const auto* janela = qobject_cast<const QMainWindow*>(QApplication::activeWindow());
    if (!janela || !janela->menuWidget() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    const auto* tecla = static_cast<const QKeyEvent*>(evento);
    const QKeySequence sequencia(QKeyCombination(tecla->modifiers() & ~Qt::KeypadModifier, Qt::Key(tecla->key())));
    return Item_Toma(janela->menuWidget()->actions(), sequencia);
}

// Whether a held key goes on acting through its repeats: it moves the cursor or the
// focus, erases, or types into a field that takes text. Any other key held down presses
// once (Enter, keypad Enter, Space, Esc, an access key with Alt, a box's own letter), and
// no repeat reaches a button, where any key may press (Space, the arrows that choose an
// option).
bool Segue_Repetindo(const QKeyEvent* tecla) {
    const QWidget* foco = QApplication::focusWidget();
    if (!foco || qobject_cast<const QAbstractButton*>(foco))
        return false;
    switch (tecla->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    const QString texto = tecla->text();
    return !texto.isEmpty() && texto.front().isPrint() &&
           !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
           foco->inputMethodQuery(Qt::ImEnabled).toBool();
}

// The application's style. A scroll bar's thumb is drawn darker than the track it runs
// in, so that where it stands reads as where the view is (the platform's own look draws
// a thumb lighter than its track, which reads as a thumb at the other end). A button
// with the focus shows a frame around its caption: the style marks the default button
// and the focused one with the same outline, so that without it Tab is not seen to land
// on the default button. A grid, list, tree or text with the focus is framed in the
// highlight colour, which shows even when it has no row or no cursor.
class Estilo : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl controle, const QStyleOptionComplex* opcao, QPainter* pintor,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(controle, opcao, pintor, widget);
        const auto* barra = qstyleoption_cast<const QStyleOptionSlider*>(opcao);
        // A disabled bar too: its thumb, in the disabled colours, still tells the view.
        if (controle != CC_ScrollBar || !barra || !(barra->subControls & SC_ScrollBarSlider) ||
            barra->minimum == barra->maximum)
            return;
        const QRect alca = proxy()->subControlRect(CC_ScrollBar, barra, SC_ScrollBarSlider, widget);
        if (alca.width() < 3 || alca.height() < 3)
            return;
        const bool presa = (barra->state & State_Sunken) && (barra->activeSubControls & SC_ScrollBarSlider);
        pintor->save();
        pintor->setPen(barra->palette.color(QPalette::Shadow));
        pintor->setBrush(barra->palette.color(presa ? QPalette::Dark : QPalette::Mid));
        pintor->drawRect(alca.adjusted(0, 0, -1, -1));
        pintor->restore();
    }

    void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(elemento, opcao, pintor, widget);
        if (elemento == CE_ShapedFrame && (opcao->state & State_HasFocus) && qobject_cast<const QAbstractScrollArea*>(widget)) {
            pintor->save();
            pintor->setPen(QPen(opcao->palette.color(QPalette::Active, QPalette::Highlight), 2));
            pintor->setBrush(Qt::NoBrush);
            pintor->drawRect(QRectF(opcao->rect).adjusted(1, 1, -1, -1));
            pintor->restore();
            return;
        }
        if (elemento != CE_PushButtonLabel || !(opcao->state & State_HasFocus) || !(opcao->state & State_Enabled))
            return;
        QStyleOptionButton moldura;
        if (const auto* botao = qstyleoption_cast<const QStyleOptionButton*>(opcao))
            moldura = *botao;
        moldura.rect = subElementRect(SE_PushButtonFocusRect, opcao, widget);
        if (moldura.rect.isEmpty())
            return;
        pintor->save();
        pintor->setPen(QPen(opcao->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        pintor->setBrush(Qt::NoBrush);
        pintor->drawRect(moldura.rect.adjusted(1, 1, -2, -2));
        pintor->restore();
    }
};

// Keeps the text field's caret in view as the user types or moves it; no connection
// for any other control.
QMetaObject::Connection Segue_Cursor(QWidget* controle) {
    auto* campo = qobject_cast<QLineEdit*>(controle);
    if (!campo)
        return {};
    return QObject::connect(campo, &QLineEdit::cursorPositionChanged, campo,
                            [campo] { Mostra_Controle(campo, Qt::NoFocusReason); });
}

} // namespace

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    setStyle(new Estilo);
    // A grid, list or tree shows that it has the focus: its selection is marked in the
    // highlight colour while it has it, in grey once the focus is elsewhere (the style
    // marks both alike, and its focus frame does not show on a marked row).
    QPalette vistas = palette();
    vistas.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xC8, 0xC8, 0xC8));
    vistas.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    setPalette(vistas, "QAbstractItemView");
    connect(this, &QApplication::focusChanged, this, &Aplicacao::Foco_Recebido);
    connect(this, &QGuiApplication::focusWindowChanged, this, &Aplicacao::Teclado_Mudou);
    installNativeEventFilter(&ordem_);
}

// The window system says which window of the program has the keyboard, or that none has.
void Aplicacao::Teclado_Mudou(QWindow* janela) { temTeclado_ = janela != nullptr; }

// The window that takes the keyboard when the window that had it goes: the modal
// dialog still in front, else the program's main window. A window manager would give it
// back too, though not always to the program (it may hand it to another program's window
// while the program hides two of its own at once); with none, the keyboard would go to no
// window until a click. Only where the program had it as it hid the window: the X server,
// asked as the window began to hide, said the keyboard was in one of the program's
// windows, or in none while the window system last gave it to the program. The program
// reads the window system's notices after the keys and work before them: the user may
// have gone to another program's window while it was busy, and the keyboard stays there.
// The window that had it may be hidden, or gone (a box answered is deleted at once, before
// the window system says where the keyboard went; the dialog under it, given the keyboard
// then, may close before the window system has said so): the hand-overs of one turn of the
// event loop follow the first one's decision.
void Aplicacao::Devolve_Teclado() {
    const std::optional<DonoTeclado> antes = std::exchange(donoAntes_, std::nullopt);
    if (const QWindow* janela = QGuiApplication::focusWindow(); janela && janela->isVisible())
        return;
    QWidget* seguinte = Janela_Da_Frente();
    if (!seguinte)
        return;
    const DonoTeclado dono = antes.value_or(Dono_Do_Teclado());
    if (!devolvendo_ && dono != DonoTeclado::Programa && (dono == DonoTeclado::Outro || !temTeclado_))
        return;
    if (!devolvendo_) {
        devolvendo_ = true;
        QMetaObject::invokeMethod(this, [this] { devolvendo_ = false; }, Qt::QueuedConnection);
    }
    Devolve_A(seguinte);
}

// A window the program is about to hide that has the keyboard, as the X server says, hands
// it to the window it belongs to before it leaves the screen, as a window the user came
// back to from another program does too: a window manager would hand it on once the window
// is gone, and may hand it to the window the user was in before (another program's, for a
// window shown while the user was there), ahead of the program's own request.
void Aplicacao::Antes_De_Esconder(bool visivel) {
    if (visivel || devolvendo_)
        return;
    donoAntes_ = Dono_Do_Teclado();
    const auto* janela = qobject_cast<const QWindow*>(sender());
    if (janela && janela == QGuiApplication::focusWindow() && donoAntes_ == DonoTeclado::Programa)
        if (QWindow* dona = janela->transientParent(); dona && dona->isVisible())
            Entrega_A(dona);
}

Aplicacao::~Aplicacao() {
    removeNativeEventFilter(&ordem_);
    disconnect(this, &QApplication::focusChanged, this, &Aplicacao::Foco_Recebido);
    disconnect(this, &QGuiApplication::focusWindowChanged, this, &Aplicacao::Teclado_Mudou);
    for (QWindow* janela : QGuiApplication::allWindows())
        disconnect(janela, &QWindow::visibleChanged, this, &Aplicacao::Antes_De_Esconder);
    QObject::disconnect(cursor_);
}

// The control that takes the focus comes into view, once the event that gave it the
// focus has laid its window out. A text field keeps its caret in view as the user types
// or moves it. The view stays as it is where the focus is given back: a sheet's frame
// handing it back to its own control (as when the frame is activated), and a window
// giving it back, after a menu, the menu bar or a box, to the control it had, and the
// navigator handing an open sheet its control back. A sheet window opens at the start
// of the document area: the focus its opening gives its controls scrolls only the areas
// inside it.
void Aplicacao::Foco_Recebido(QWidget* antes, QWidget* agora) {
    QObject::disconnect(cursor_);
    // The widget that lost the focus may be on its way out: it is asked only while the
    // guard kept since it took the focus still holds it.
    QWidget* saiu = foco_ == antes ? foco_.data() : nullptr;
    foco_ = agora;
    if (saiu && (!agora || agora->window() != saiu->window() || qobject_cast<QMenuBar*>(agora))) {
        QWidget* janela = saiu->window();
        std::erase_if(deixados_, [janela](const auto& par) { return !par.first || par.first == janela; });
        deixados_.emplace_back(janela, saiu);
    }
    // The menu bar keeps the keyboard for its menus and lies in no scrolled area.
    if (!agora || qobject_cast<QMenuBar*>(agora))
        return;
    Qt::FocusReason razao = razaoFoco_;
    const auto deixado = std::find_if(deixados_.begin(), deixados_.end(),
                                      [janela = agora->window()](const auto& par) { return par.first == janela; });
    if (deixado != deixados_.end()) {
        const QPointer<QWidget> controle = deixado->second;
        deixados_.erase(deixado);
        if (razao == Qt::PopupFocusReason || razao == Qt::ActiveWindowFocusReason || razao == Qt::MenuBarFocusReason) {
            if (controle == agora) {
                cursor_ = Segue_Cursor(agora);
                return;
            }
            // The program gave the window's focus to another control while the window
            // was away (a field it sends the user back to after a box).
            razao = Qt::OtherFocusReason;
        }
    }
    // The control's own ancestors are asked, not the widget that lost the focus: the
    // sheet frame it lies in.
    QMdiSubWindow* moldura = nullptr;
    for (QWidget* w = agora; w && !moldura; w = w->parentWidget())
        moldura = qobject_cast<QMdiSubWindow*>(w);
    // The frame handing the focus back to its control. Tab coming round a sheet passes
    // through its frame too: that focus is brought into view.
    bool devolvido = antes && antes == moldura && !Foco_Por_Tabulacao(razao);
    if (moldura && std::find(molduras_.begin(), molduras_.end(), moldura) == molduras_.end()) {
        // A frame the focus comes to for the first time is opening: until the steps that
        // open it are over (the event loop's next turn), its focus leaves the document
        // area alone.
        std::erase_if(molduras_, [](const QPointer<QMdiSubWindow>& m) { return !m; });
        molduras_.emplace_back(moldura);
        abrindo_ = moldura;
        QMetaObject::invokeMethod(this, [this] { abrindo_ = nullptr; }, Qt::QueuedConnection);
    }
    // The program handing an open sheet its control back from elsewhere in the window
    // (a click on the open sheet's node or on its folder's button): the sheet as the
    // user left it.
    if (moldura && moldura != abrindo_ && razao == Qt::OtherFocusReason && saiu &&
        saiu->window() == agora->window() && !moldura->isAncestorOf(saiu))
        devolvido = true;
    QPointer<QWidget> limite = moldura && moldura == abrindo_ ? moldura : nullptr;
    if (!devolvido)
        QMetaObject::invokeMethod(
            agora, [agora, razao, limite] { Mostra_Controle(agora, razao, limite); }, Qt::QueuedConnection);
    cursor_ = Segue_Cursor(agora);
}

// The repeats of a held key. A key presses once however long it is held: Enter presses
// the focused button, a dialog's default button or a window's Ok, and opens a tree's
// sheet; Space presses the focused button as it goes up; an access key presses its
// button and a box's letter answers it. A repeat would press the button the first press
// brought up (a confirmation's "Sim") or the one it left the focus on, or skip on past
// lines the user meant to type into. Only keys that move, erase or type into a field go on
// through their repeats (Segue_Repetindo). The window system repeats a key as a release
// and a press at one moment, some time after the key went down; the toolkit marks them
// as a repeat only when it finds both waiting together, so a press from the keyboard at
// the moment of that key's last release, a while after it went down, is a repeat too.
// The release is let through (Space pressed a button as it went up, once: the repeat's
// press that would put it down again is dropped). The press comes first as the request
// to override the shortcuts: a repeat dropped there tries no shortcut (an access key),
// and its press is dropped after it. Each is judged alike however many times it is
// dispatched (to the window, then to its control).
bool Aplicacao::Repeticao_Que_Aperta(const QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride)
        return false;
    const auto* tecla = static_cast<const QKeyEvent*>(evento);
    // Keys the program or a test sends carry no key of the keyboard, nor its moments.
    const quint32 codigo = tecla->nativeScanCode();
    if (tipo == QEvent::KeyRelease) {
        if (codigo != 0)
            soltura_ = {codigo, tecla->timestamp()};
        return false;
    }
    // The shortest delay before a held key repeats that the window system is set to.
    constexpr quint64 AtrasoDaRepeticao = 100;
    const auto descida = descidas_.constFind(codigo);
    const bool repeticao =
        tecla->isAutoRepeat() ||
        (codigo != 0 && soltura_ == std::pair(codigo, tecla->timestamp()) &&
         (descida == descidas_.cend() || tecla->timestamp() >= *descida + AtrasoDaRepeticao));
    if (!repeticao && codigo != 0)
        descidas_.insert(codigo, tecla->timestamp());
    return repeticao && !Segue_Repetindo(tecla);
}

bool Aplicacao::notify(QObject* alvo, QEvent* evento) {
    const int nivel = Nivel_Operacao();
    try {
        const OrdemTeclas::Despacho despacho(ordem_, alvo, evento);
        if (despacho.Retido())
            return true;
        if (evento->type() == QEvent::ToolTip && (Dica_Texto_Cortado(alvo, evento) || Dica_Propria_Na_Tela(alvo, evento)))
            return true;
        if (Repeticao_Que_Aperta(evento)) {
            evento->accept();
            return true;
        }
        if (Atalho_Do_Menu(evento)) {
            // Not overridden: the window system's key goes to the menu's shortcut.
            evento->ignore();
            return false;
        }
        if (Enter_Aperta_Botao(alvo, evento) || Seta_Escolhe_Opcao(alvo, evento))
            return true;
        // Tab follows the window as it now reads: its first focus as it shows, and each
        // move of the focus after panels came and went.
        if (evento->type() == QEvent::FocusIn)
            razaoFoco_ = static_cast<QFocusEvent*>(evento)->reason();
        if (alvo->isWidgetType()) {
            auto* w = static_cast<QWidget*>(alvo);
            if (evento->type() == QEvent::Show && (w->isWindow() || w->windowType() == Qt::SubWindow))
                Ordena_Tabulacao(w);
            else if (Move_O_Foco(evento))
                Ordena_Tabulacao(Escopo_Tabulacao(w));
            // A window the program shows while another program has the keyboard waits
            // without it; the main window, shown as the program starts (without the
            // splash, the program not having had the keyboard yet), takes it as the user
            // launched it.
            if (evento->type() == QEvent::Show && !evento->spontaneous() && w->isWindow() &&
                (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
                if (qobject_cast<QMainWindow*>(w))
                    Partida_Do_Teclado();
                Mostra_Sem_Tomar_Teclado(w);
                if (QWindow* nativa = w->windowHandle())
                    connect(nativa, &QWindow::visibleChanged, this, &Aplicacao::Antes_De_Esconder,
                            Qt::UniqueConnection);
            }
            // A window the program hides (a box answered, a dialog closed) may have the
            // keyboard, or be about to get it from the window system (a box answered
            // gives it back to the dialog under it, which then closes before the window
            // system has said so): once hidden, the keyboard goes where the user is
            // taken back to, unless another window has it. A window the window system
            // hides (minimised) is the user's doing.
            if (evento->type() == QEvent::Hide && !evento->spontaneous() && w->isWindow() &&
                (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
                Devolve_Teclado();
        }
        const bool tratado = QApplication::notify(alvo, evento);
        // A window's wrapped texts keep the lines they need once its layout is laid
        // again (a text changed) or its width changed.
        if ((evento->type() == QEvent::LayoutRequest || evento->type() == QEvent::Resize) && alvo->isWidgetType() &&
            static_cast<QWidget*>(alvo)->isWindow())
            Altura_Dos_Textos(static_cast<QWidget*>(alvo));
        return tratado;
    } catch (...) {
        Desfaz_Operacao(nivel, QString::fromUtf8(TextoFalhaEscapada) + QStringLiteral("\n\n") +
                                   Texto_Da_Falha(std::current_exception()));
        return false;
    }
}

/*
 * Stands between Qt's events and the input fields, so that text is judged before a field takes it.
 * An event carrying several characters is split and its pieces are sent back to the same object,
 * where the character filter passes, drops or replaces each one. Pastes and drops into a line edit
 * take another path: the whole text is filtered, measured against the room left and then inserted.
 * Special keys are first turned into numeric codes and can be stopped before a widget or shortcut
 * acts on them.
 */
#include "filtros_qt.h"

#include "shell/filtros_teclas.h"
#include "shell/mensagens.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

namespace {

QString Caractere(char32_t c) { return QString::fromUcs4(&c, 1); }

// The one character a KeyPress types (a pair of surrogates is one), or 0 when it
// types none, several, or a control character.
char32_t CaractereDigitado(const QKeyEvent& tecla) {
    const QList<uint> c = tecla.text().toUcs4();
    // Counted in code points, not QChars, so a surrogate pair passes as one character while an
    // empty text or a longer one gives 0.
    if (c.size() != 1 || c[0] < 32 || c[0] == 127)
        return 0;
    return char32_t(c[0]);
}

QKeyEvent TeclaDe(char32_t c, Qt::KeyboardModifiers modificadores) {
    // Qt's key values for Latin-1 letters are their upper-case codes, so "a" gets 65, which is
    // Qt::Key_A. Beyond the BMP no key value fits, and the event's text alone carries the
    // character.
    const int codigo = c < 0x10000 ? QChar(char16_t(c)).toUpper().unicode() : int(Qt::Key_unknown);
    return QKeyEvent(QEvent::KeyPress, codigo, modificadores, Caractere(c));
}

// Sends each character as a KeyPress of its own. When one of them opens an editor
// inside the object (a grid cell), the next go to the editor, which has the focus.
QObject* EnviaPorCaractere(QObject* objeto, const QString& texto, Qt::KeyboardModifiers modificadores) {
    // Handling a key may destroy the receiver. The guarded pointer then turns null, the loop stops
    // and the caller gets null back.
    QPointer<QObject> alvo = objeto;
    for (const uint c : texto.toUcs4()) {
        if (!alvo)
            break;
        QKeyEvent tecla = TeclaDe(char32_t(c), modificadores);
        QCoreApplication::sendEvent(alvo, &tecla);
        auto* dono = qobject_cast<QWidget*>(alvo.data());
        QWidget* foco = QApplication::focusWidget();
        if (dono && foco && foco != dono && dono->isAncestorOf(foco))
            alvo = foco;
    }
    return alvo;
}

// The paste action of a line edit's standard context menu.
QAction* AcaoColar(QMenu* menu) {
    if (auto* a = menu->findChild<QAction*>(QStringLiteral("edit-paste")))
        return a;
    // Without the named action the translated label is compared. Only its start is tested, because
    // Qt may append the shortcut to the text.
    const QString rotulo = QLineEdit::tr("&Paste");
    for (QAction* a : menu->actions())
        if (a->text().startsWith(rotulo))
            return a;
    return nullptr;
}

} // namespace

bool Reparte_Texto(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::InputMethod) {
        auto* metodo = static_cast<QInputMethodEvent*>(evento);
        // An event that commits nothing goes on to the widget. The two events sent below depend on
        // this: their commit strings are empty, so they are not split again when they come back
        // through a filter.
        if (metodo->commitString().isEmpty())
            return false;
        // The range the input method replaces is deleted first, by an event of its own, so that
        // the characters then arrive as plain typing at that place.
        if (metodo->replacementLength() != 0) {
            QInputMethodEvent apaga;
            apaga.setCommitString(QString(), metodo->replacementStart(), metodo->replacementLength());
            QCoreApplication::sendEvent(objeto, &apaga);
        }
        QObject* alvo = EnviaPorCaractere(objeto, metodo->commitString(), Qt::NoModifier);
        // What the method is still composing, without the committed text. An item
        // view composes in its editor: an empty composition would open one.
        if (alvo && (!metodo->preeditString().isEmpty() || !qobject_cast<QAbstractItemView*>(alvo))) {
            QInputMethodEvent resto(metodo->preeditString(), metodo->attributes());
            QCoreApplication::sendEvent(alvo, &resto);
        }
        return true;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // A single character is left alone, which also ends the recursion: the events sent by
    // EnviaPorCaractere come back here with one character each.
    if (tecla->text().toUcs4().size() < 2)
        return false;
    EnviaPorCaractere(objeto, tecla->text(), tecla->modifiers());
    return true;
}

bool Evento_De_Colagem(QObject* objeto, QEvent* evento) {
    // The paste keys count on any object, but the menu and the drag events only on a line edit, so
    // a grid's own context menu is not taken for a paste.
    switch (evento->type()) {
    case QEvent::KeyPress:
        return static_cast<QKeyEvent*>(evento)->matches(QKeySequence::Paste);
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return qobject_cast<QLineEdit*>(objeto) != nullptr;
    default:
        return false;
    }
}

bool Filtra_Evento_Texto(QObject* objeto, QEvent* evento, const std::function<int(int)>& filtro,
                         bool& reenviando) {
    if (reenviando || !filtro)
        return false;
    if (Reparte_Texto(objeto, evento))
        return true;
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const char32_t c = CaractereDigitado(*tecla);
    // False hands the key on to the widget, so Enter, Backspace and keys without text never reach
    // the filter.
    if (c == 0)
        return false;
    const int novo = filtro(int(c));
    if (novo <= 0)
        return true;
    if (char32_t(novo) == c)
        return false;
    // The character was replaced: the widget gets the key with the new character.
    QKeyEvent substituto = TeclaDe(char32_t(novo), tecla->modifiers());
    // The new key passes through this same filter on its way to the widget. The flag lets it by
    // unjudged, and sendEvent returns only after delivery, so the flag covers that one event.
    reenviando = true;
    QCoreApplication::sendEvent(objeto, &substituto);
    reenviando = false;
    return true;
}

FiltroTeclas::FiltroTeclas(QObject* alvo, Filtro filtro) : QObject(alvo), filtro_(std::move(filtro)) {
    alvo->installEventFilter(this);
}

FiltroTeclas* FiltroTeclas::Classe(QObject* alvo, const QString& classe, bool aceitaDecimal,
                                   bool aceitaMenos) {
    // Captured by value: the filter runs long after this call, when the caller's string may be
    // gone.
    return new FiltroTeclas(alvo, [=](int codigo) {
        return Valida_Tecla(codigo, classe, aceitaDecimal, aceitaMenos);
    });
}

bool FiltroTeclas::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        if (reenviando_)
            return false;
        // Pastes are taken first. Ctrl+V types no printable character, so Filtra_Evento_Texto
        // would let it through and the field would paste the clipboard unfiltered.
        if (auto* campo = qobject_cast<QLineEdit*>(objeto); campo && trataColagem(campo, evento))
            return true;
        return Filtra_Evento_Texto(objeto, evento, filtro_, reenviando_);
    });
}

bool FiltroTeclas::trataColagem(QLineEdit* campo, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(evento)->matches(QKeySequence::Paste))
            return false;
        cola(campo, QGuiApplication::clipboard()->text());
        return true;
    case QEvent::ContextMenu: {
        QMenu* menu = campo->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QAction* colar = AcaoColar(menu)) {
            // The field's own paste is cut off from the action; otherwise the clipboard would also
            // go in unfiltered.
            disconnect(colar, &QAction::triggered, nullptr, nullptr);
            // popup returns at once, so the action may fire after the field is gone.
            QPointer<QLineEdit> alvo = campo;
            connect(colar, &QAction::triggered, this, Protegido([this, alvo] {
                if (alvo)
                    cola(alvo, QGuiApplication::clipboard()->text());
            }));
        }
        menu->popup(static_cast<QContextMenuEvent*>(evento)->globalPos());
        return true;
    }
    case QEvent::Drop: {
        auto* solta = static_cast<QDropEvent*>(evento);
        // Text moved inside the field was judged when it was typed.
        if (!solta->mimeData()->hasText() || solta->source() == campo)
            return false;
        // The caret goes to the drop point first, because cola inserts at the caret.
        campo->setCursorPosition(campo->cursorPositionAt(solta->position().toPoint()));
        solta->acceptProposedAction();
        cola(campo, solta->mimeData()->text());
        return true;
    }
    default:
        return false;
    }
}

void FiltroTeclas::cola(QLineEdit* campo, const QString& colado) {
    if (campo->isReadOnly())
        return;
    const QString texto = Filtra_Texto(colado, filtro_);
    // Stopping here keeps the selection: inserting an empty text would delete it.
    if (texto.isEmpty())
        return;
    // Selected text gives its room back, since the insertion replaces it. With a limit of 14, 10
    // characters present and 4 of them selected, the room is 14 - (10 - 4) = 8. A field with an
    // input mask is not measured; its mask decides what fits.
    const qsizetype espaco = campo->maxLength() - (campo->text().size() - campo->selectedText().size());
    if (campo->inputMask().isEmpty() && texto.size() > espaco) {
        // Cutting it would store a value the user did not write.
        const bool exibindo = Exibindo_Mensagem;
        // Raised while the box is open and then put back to its former value, not to false, in
        // case a message was already showing.
        Exibindo_Mensagem = true;
        TelaAtual().Caixa(Compoe_Mensagem(QString(), qlonglong(texto.size()), qlonglong(qMax<qsizetype>(espaco, 0)),
                                          std::nullopt, std::nullopt,
                                          QStringLiteral("O texto colado tem #1 caracteres e só há espaço para #2 "
                                                         "neste campo.##O texto não foi colado.")),
                          vbOKOnly + vbExclamation, Titulo_Aplicativo);
        Exibindo_Mensagem = exibindo;
        return;
    }
    campo->insert(texto);
}

int CodigoTecla(const QKeyEvent& e) {
    const int k = e.key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Cancel: return 3;
    // Ctrl+Pause gives the same 3 as Key_Cancel, so Ctrl+Break is recognised whichever key Qt
    // reports.
    case Qt::Key_Pause: return (e.modifiers() & Qt::ControlModifier) ? 3 : 19;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; both give 9 and the shift state tells them apart.
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: break;
    }
    // For these keys Qt's value is already the character code, as 86 for V. Any other key gives 0,
    // which FiltroTeclasEspeciais lets pass unjudged.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
        return k;
    return 0;
}

int EstadoShiftDe(const QKeyEvent& e) {
    // The states add up as bits: Shift with Ctrl gives 1 + 2 = 3.
    int s = 0;
    if (e.modifiers() & Qt::ShiftModifier)
        s |= ShiftMask;
    if (e.modifiers() & Qt::ControlModifier)
        s |= CtrlMask;
    if (e.modifiers() & Qt::AltModifier)
        s |= AltMask;
    return s;
}

FiltroTeclasEspeciais::FiltroTeclasEspeciais(QObject* alvo, Filtro filtro)
    : QObject(alvo), filtro_(std::move(filtro)) {
    alvo->installEventFilter(this);
}

bool FiltroTeclasEspeciais::eventFilter(QObject*, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        // Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes the key
        // arrive as an ordinary KeyPress, which is then discarded here in its turn.
        if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::ShortcutOverride)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int codigo = CodigoTecla(*tecla);
        if (codigo == 0 || filtro_(codigo, EstadoShiftDe(*tecla)) != 0)
            return false;
        // A discarded key reaches neither the widget nor a shortcut of the window.
        evento->accept();
        return true;
    });
}

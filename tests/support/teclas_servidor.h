#pragma once
// Test support: keys sent to the program offscreen as the X server sends them, so that a
// test without a display meets what a keyboard brings: Shift's own press before a
// capital, a dead accent's key before its letter, the letter an input method commits in
// a widget that composes (as the toolkit's composing does with the keys of a dead
// accent). The event loop runs after each key. Real keys through the server:
// teclado_x.h.

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace teste {

inline void Envia_Pelo_Servidor(QWidget* alvo, QEvent::Type tipo, int tecla,
                                Qt::KeyboardModifiers mods, const QString& texto = {}) {
    QKeyEvent e(tipo, tecla, mods, texto);
    QApplication::sendEvent(alvo, &e);
}

// A key pressed and released, as the server sends it (the modifier held in both), the
// event loop run after it.
inline void Tecla_Pelo_Servidor(QWidget* alvo, int tecla, Qt::KeyboardModifiers mods = {},
                                const QString& texto = {}) {
    Envia_Pelo_Servidor(alvo, QEvent::KeyPress, tecla, mods, texto);
    Envia_Pelo_Servidor(alvo, QEvent::KeyRelease, tecla, mods, texto);
    QApplication::processEvents();
}

// The dead key of an accent (a combining mark), 0 for none.
inline int Tecla_Morta(QChar acento) {
    switch (acento.unicode()) {
    case 0x0301:
        return Qt::Key_Dead_Acute;
    case 0x0300:
        return Qt::Key_Dead_Grave;
    case 0x0302:
        return Qt::Key_Dead_Circumflex;
    case 0x0303:
        return Qt::Key_Dead_Tilde;
    case 0x0308:
        return Qt::Key_Dead_Diaeresis;
    default:
        return 0;
    }
}

// The text as the server sends it, to whatever holds the focus: a capital as Shift
// pressed, the letter, Shift released; a letter with an accent as its dead key and then
// the letter where the focus does not compose, else as the letter the input method
// commits ("ç" has a key of its own); "\b" Backspace; "⇪" Caps Lock pressed (the
// capitals that follow come without Shift); "⌥" AltGr pressed and released.
inline void Digita_Pelo_Servidor(const QString& texto) {
    bool maiusculas = false;
    for (const QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco)
            return;
        if (c == QChar(0x21EA)) {
            Tecla_Pelo_Servidor(foco, Qt::Key_CapsLock);
            maiusculas = true;
            continue;
        }
        if (c == QChar(0x2325)) {
            Tecla_Pelo_Servidor(foco, Qt::Key_AltGr);
            continue;
        }
        if (c == QLatin1Char('\b')) {
            Tecla_Pelo_Servidor(foco, Qt::Key_Backspace, Qt::NoModifier, QString(c));
            continue;
        }
        const QString partes = QString(c).normalized(QString::NormalizationForm_D);
        const int morta = partes.size() == 2 ? Tecla_Morta(partes.at(1)) : 0;
        if (morta && foco->testAttribute(Qt::WA_InputMethodEnabled)) {
            QInputMethodEvent compoe;
            compoe.setCommitString(QString(c));
            QApplication::sendEvent(foco, &compoe);
            QApplication::processEvents();
            continue;
        }
        if (morta)
            Tecla_Pelo_Servidor(foco, morta);
        const QChar letra = morta ? partes.at(0) : c;
        const bool shift = letra.isUpper() && !maiusculas;
        if (shift)
            Envia_Pelo_Servidor(foco, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        const int codigo =
            letra.toUpper().unicode() < 0x100 ? letra.toUpper().unicode() : int(Qt::Key_unknown);
        Tecla_Pelo_Servidor(foco, codigo, shift ? Qt::ShiftModifier : Qt::NoModifier,
                            QString(letra));
        if (shift)
            Envia_Pelo_Servidor(foco, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    }
}

} // namespace teste

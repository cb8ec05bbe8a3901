#include "filtros_qt.h"

#include "shell/filtros_teclas.h"

#include <QCoreApplication>
#include <QKeyEvent>

FiltroTeclas::FiltroTeclas(QObject* alvo, Filtro filtro) : QObject(alvo), filtro_(std::move(filtro)) {
    alvo->installEventFilter(this);
}

FiltroTeclas* FiltroTeclas::Classe(QObject* alvo, const QString& classe, bool aceitaDecimal,
                                   bool aceitaMenos) {
    return new FiltroTeclas(alvo, [=](int codigo) {
        return Valida_Tecla(codigo, classe, aceitaDecimal, aceitaMenos);
    });
}

bool FiltroTeclas::eventFilter(QObject* objeto, QEvent* evento) {
    if (reenviando_ || evento->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const QString texto = tecla->text();
    if (texto.size() != 1 || texto.at(0).unicode() < 32 || texto.at(0).unicode() == 127)
        return false;
    const int codigo = texto.at(0).unicode();
    const int novo = filtro_(codigo);
    if (novo == 0)
        return true;
    if (novo == codigo)
        return false;
    // The character was replaced: the widget gets the key with the new character.
    const QString novoTexto{QChar(char16_t(novo))};
    QKeyEvent substituto(QEvent::KeyPress, novoTexto.at(0).toUpper().unicode(), tecla->modifiers(),
                         novoTexto);
    reenviando_ = true;
    QCoreApplication::sendEvent(objeto, &substituto);
    reenviando_ = false;
    return true;
}

int CodigoTecla(const QKeyEvent& e) {
    const int k = e.key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Cancel: return 3;
    case Qt::Key_Pause: return (e.modifiers() & Qt::ControlModifier) ? 3 : 19;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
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
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
        return k;
    return 0;
}

int EstadoShiftDe(const QKeyEvent& e) {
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
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::ShortcutOverride)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const int codigo = CodigoTecla(*tecla);
    if (codigo == 0 || filtro_(codigo, EstadoShiftDe(*tecla)) != 0)
        return false;
    // A discarded key reaches neither the widget nor a shortcut of the window.
    evento->accept();
    return true;
}

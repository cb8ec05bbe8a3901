#include "shell/ordem_teclas.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <utility>

// Events dispatched in other threads (the application sees them too) reach neither the
// keys nor the event loop that reads them.
OrdemTeclas::Despacho::Despacho(OrdemTeclas& ordem, QObject* alvo, QEvent* evento)
    : ordem_(ordem), contado_(QThread::currentThread() == ordem.thread()) {
    if (!contado_)
        return;
    // What the letters given here set off is dispatched inside this event.
    ++ordem_.profundidade_;
    try {
        ordem_.Tecla_Entregue(alvo, evento);
        retido_ = ordem_.Retem_Composto(evento);
    } catch (...) {
        --ordem_.profundidade_;
        throw;
    }
}

// An event whose handler ran the event loop inside is over: the keys read before it that
// its loop left waiting are delivered in the pass that goes on now, and a check of what
// was read, left for then, is posted.
OrdemTeclas::Despacho::~Despacho() {
    if (contado_ && --ordem_.profundidade_ <= ordem_.profundidadeLida_ && ordem_.conferenciaAdiada_) {
        ordem_.conferenciaAdiada_ = false;
        ordem_.Marca_Conferencia();
    }
}

bool OrdemTeclas::nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) {
    if (tipo != "xcb_generic_event_t")
        return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensagem);
    const uint8_t resposta = evento->response_type & 0x7f;
    if (resposta != XCB_KEY_PRESS && resposta != XCB_KEY_RELEASE)
        return false;
    // Press and release have one layout.
    const auto* tecla = reinterpret_cast<const xcb_key_press_event_t*>(evento);
    lidas_.push_back({++ordemLida_, resposta == XCB_KEY_PRESS ? QEvent::KeyPress : QEvent::KeyRelease,
                      tecla->detail, tecla->time});
    // The toolkit reads keys only in a pass that delivers them all, with every key read
    // before them that still waits.
    profundidadeLida_ = profundidade_;
    Marca_Conferencia();
    return false;
}

// A key from the keyboard is being delivered: the first time it comes to its window (as
// the request to override the shortcuts, for a press), it is crossed off with the keys
// read before it, and the letters composed before it go first. The toolkit gives a key
// to its window before the control that has the focus, so the control's copy is not
// taken for the next key of that code and moment.
void OrdemTeclas::Tecla_Entregue(const QObject* alvo, const QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride) ||
        lidas_.empty() || !alvo->isWindowType())
        return;
    const auto* tecla = static_cast<const QKeyEvent*>(evento);
    // Keys the program or a test sends carry no key of the keyboard.
    const quint32 codigo = tecla->nativeScanCode();
    const auto momento = static_cast<quint32>(tecla->timestamp());
    const bool solta = tipo == QEvent::KeyRelease;
    if (codigo == 0 || (!solta && codigo == codigoApertado_ && momento == momentoApertado_))
        return;
    const QEvent::Type lida = solta ? QEvent::KeyRelease : QEvent::KeyPress;
    const auto achada = std::find_if(lidas_.begin(), lidas_.end(), [&](const TeclaLida& l) {
        return l.tipo == lida && l.codigo == codigo && l.momento == momento;
    });
    if (achada == lidas_.end())
        return;
    codigoApertado_ = solta ? 0 : codigo;
    momentoApertado_ = solta ? 0 : momento;
    const quint64 ordem = achada->ordem;
    lidas_.erase(lidas_.begin(), achada + 1);
    Entrega_Compostos(ordem);
}

// Holds back a letter the input method composed while keys read before its own still
// wait to be delivered, or while letters composed before it are held. The key being read
// is the last one noted: the letter's.
bool OrdemTeclas::Retem_Composto(QEvent* evento) {
    if (evento->type() != QEvent::InputMethod || evento == proprio_)
        return false;
    auto* composto = static_cast<QInputMethodEvent*>(evento);
    if (composto->commitString().isEmpty() || !composto->preeditString().isEmpty())
        return false;
    const quint64 ordem = ordemLida_;
    if (compostos_.empty() &&
        std::none_of(lidas_.begin(), lidas_.end(), [ordem](const TeclaLida& l) { return l.ordem < ordem; }))
        return false;
    compostos_.push_back({ordem, composto->commitString()});
    Marca_Conferencia();
    composto->accept();
    return true;
}

// Posts a check of what was read, once: it runs in the event loop's next pass.
void OrdemTeclas::Marca_Conferencia() {
    if (conferenciaMarcada_)
        return;
    conferenciaMarcada_ = true;
    QMetaObject::invokeMethod(this, &OrdemTeclas::Confere, Qt::QueuedConnection);
}

// At the start of a pass no deeper than the one that read the last key, every key read
// has been delivered or never comes: those still noted are let go, and the letters held
// go in the order they were typed. A check run inside an event whose handler runs the
// event loop (as inside a key the keys after it still wait on) is left until that
// event is over.
void OrdemTeclas::Confere() {
    conferenciaMarcada_ = false;
    // This check is an event dispatched too.
    if (profundidade_ - 1 > profundidadeLida_) {
        conferenciaAdiada_ = true;
        return;
    }
    conferenciaAdiada_ = false;
    lidas_.clear();
    Entrega_Compostos(ordemLida_ + 1);
}

// Gives the letters held back that were composed before the key of that order.
void OrdemTeclas::Entrega_Compostos(quint64 ate) {
    while (!compostos_.empty() && compostos_.front().ordem < ate) {
        const QString texto = std::move(compostos_.front().texto);
        compostos_.pop_front();
        Entrega_Texto(texto);
    }
}

// The composed text to the focus as it is now: through the input method where the focus
// takes one, else as the key that types it.
void OrdemTeclas::Entrega_Texto(const QString& texto) {
    const QPointer<QObject> foco = QGuiApplication::focusObject();
    if (!foco)
        return;
    QInputMethodQueryEvent consulta(Qt::ImEnabled);
    QCoreApplication::sendEvent(foco, &consulta);
    if (!foco)
        return;
    if (consulta.value(Qt::ImEnabled).toBool()) {
        QInputMethodEvent composto;
        composto.setCommitString(texto);
        const auto volta = qScopeGuard([this, anterior = std::exchange(proprio_, &composto)] { proprio_ = anterior; });
        QCoreApplication::sendEvent(foco, &composto);
        return;
    }
    const int codigo = texto.size() == 1 ? texto.front().toUpper().unicode() : static_cast<int>(Qt::Key_unknown);
    for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent tecla(tipo, codigo, QGuiApplication::keyboardModifiers(), texto);
        if (foco)
            QCoreApplication::sendEvent(foco, &tecla);
    }
}

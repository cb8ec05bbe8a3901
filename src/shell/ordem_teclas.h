#pragma once
// Letters composed with a dead key, in the order they were typed. On the X window system
// the toolkit reads the keys in batches and offers each press to the input method before
// queuing it for delivery after the batch; the input method swallows a dead key's press
// and, at the letter after it, hands the composed letter to the focus at once. When the
// program is busy for a moment or the user types fast, the keys read before the letter
// still wait in the queue: "N", the dead tilde, "a", "o" would come as "ãNo", and a Tab
// typed before the letter would leave it behind in the field the Tab left.
//
// So each key read is noted in the order read, and crossed off as it is delivered (a
// key that does not come, swallowed by the input method or meant for a window a modal
// one blocks, goes with the next one delivered). A letter composed while keys read
// before it still wait is held back, and given just before the first key read after it
// is delivered. When none is, it is given once every key read before it has been
// delivered or is known never to come: the toolkit delivers all it read in a pass of its
// event loop before it runs what was posted in the next pass, unless a key it delivers
// runs the loop inside (a box shown, or the program yielding while it works, leaving the
// user's keys for later); a pass run inside the delivery of an event of an outer pass
// delivers nothing of that pass's keys for certain. What was read and not delivered by
// the end of its pass never comes, and is let go, however many keys that is.
//
// The held letter goes to whatever then has the focus: a control that takes no input
// method gets it as the key that types it, as the window system would have given it
// there. A letter composed with nothing waiting goes through at once.

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QObject>
#include <QString>

#include <deque>

class OrdemTeclas : public QObject, public QAbstractNativeEventFilter {
  public:
    // The dispatch of one event by the application, from its start to its end. Every
    // event the application dispatches passes through one: a key from the keyboard
    // delivered is crossed off, the letters composed before it given first; a letter the
    // input method composed while keys read before it still wait is held back (Retido:
    // the application dispatches it no further).
    class Despacho {
      public:
        Despacho(OrdemTeclas& ordem, QObject* alvo, QEvent* evento);
        ~Despacho();
        Despacho(const Despacho&) = delete;
        Despacho& operator=(const Despacho&) = delete;
        bool Retido() const { return retido_; }

      private:
        OrdemTeclas& ordem_;
        const bool contado_;
        bool retido_ = false;
    };

    // Notes each key press and release read from the window system.
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr* resultado) override;

  private:
    void Tecla_Entregue(const QObject* alvo, const QEvent* evento);
    bool Retem_Composto(QEvent* evento);
    void Marca_Conferencia();
    void Confere();
    void Entrega_Compostos(quint64 ate);
    void Entrega_Texto(const QString& texto);

    // Each key press and release read and not yet delivered, in the order read (a number
    // that grows), with its key's code and moment.
    struct TeclaLida {
        quint64 ordem;
        QEvent::Type tipo;
        quint32 codigo;
        quint32 momento;
    };
    std::deque<TeclaLida> lidas_;
    quint64 ordemLida_ = 0;
    // The press last crossed off: a press comes to its window twice, as the request to
    // override the shortcuts and then as the key, and the second is not another key.
    quint32 codigoApertado_ = 0;
    quint32 momentoApertado_ = 0;
    // The text of each letter held back, with the order of the key that composed it.
    struct Composto {
        quint64 ordem;
        QString texto;
    };
    std::deque<Composto> compostos_;
    // The events being dispatched, one inside the other, now and when the last key was
    // read.
    int profundidade_ = 0;
    int profundidadeLida_ = 0;
    // A check of what was read is posted; a check waits for the dispatch that runs the
    // event loop inside to end.
    bool conferenciaMarcada_ = false;
    bool conferenciaAdiada_ = false;
    // The letter being given, which is not held again.
    const QEvent* proprio_ = nullptr;
};

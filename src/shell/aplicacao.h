#pragma once
// The program's application object: the last boundary, where every event is
// dispatched. Each entry of the event loop has a boundary of its own (protecao.h); a
// failure that gets past them all is caught here, before it can cross the event loop
// and end the program: what the event's handler began in the database is rolled back
// and the box says that a failure was not handled, with its text.

#include "shell/dono_teclado.h"
#include "shell/ordem_teclas.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

#include <optional>
#include <utility>
#include <vector>

class QMdiSubWindow;
class QWindow;

class Aplicacao : public QApplication {
  public:
    Aplicacao(int& argc, char** argv);
    // The windows still open go with the application object, whose ending moves the
    // focus and hides them one last time: the members that follow these are gone by then,
    // so they are no longer followed.
    ~Aplicacao() override;
    bool notify(QObject* alvo, QEvent* evento) override;

  private:
    // Brings the control that took the focus into view, as far as the way it came asks.
    void Foco_Recebido(QWidget* antes, QWidget* agora);
    // Hands the keyboard on when the window that had it is hidden by the program, where the
    // window system says the program has it.
    void Devolve_Teclado();
    void Teclado_Mudou(QWindow* janela);
    // A window of the program about to be hidden: where the keyboard is before the window
    // manager hands it on.
    void Antes_De_Esconder(bool visivel);
    // Whether the key event is a repeat of a held key that would press something, which
    // is dropped.
    bool Repeticao_Que_Aperta(const QEvent* evento);

    // The focused text field's caret, followed into view.
    QMetaObject::Connection cursor_;
    // Why the last control that took the focus took it.
    Qt::FocusReason razaoFoco_ = Qt::OtherFocusReason;
    // The control that has the focus, as the last change gave it.
    QPointer<QWidget> foco_;
    // Each window that the focus left for another window, a popup or the menu bar, with
    // the control it had then: the one a menu or a box gives the focus back to.
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> deixados_;
    // The document area's frames the focus has been in; the frame opening now, while
    // the steps that open it give its controls the focus.
    std::vector<QPointer<QMdiSubWindow>> molduras_;
    QPointer<QMdiSubWindow> abrindo_;
    // The key (its code on the keyboard) and the moment of the last release of a key on
    // the keyboard, and the moment each key last went down.
    std::pair<quint32, quint64> soltura_;
    QHash<quint32, quint64> descidas_;
    // Whether the window system last told the program that one of its windows has the
    // keyboard (it tells late: the program reads it after the keys and work before it).
    bool temTeclado_ = false;
    // Where the X server said the keyboard was as the program began to hide its last window
    // hidden; and whether the program is handing the keyboard on in this turn of the event
    // loop (a box answered and the dialog under it closed at once are one hand-over).
    std::optional<DonoTeclado> donoAntes_;
    bool devolvendo_ = false;
    // The user's hand-overs of the keyboard, which the gate of every request for it lets
    // through.
    VigiaTeclado vigiaTeclado_;
    // The keys in the order the window system sent them, and the letters composed with a
    // dead key held back until the keys sent before them have been delivered.
    OrdemTeclas ordem_;
};

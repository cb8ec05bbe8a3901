#pragma once
// The program's application object: the last boundary, where every event is
// dispatched. Each entry of the event loop has a boundary of its own (protecao.h); a
// failure that gets past them all is caught here, before it can cross the event loop
// and end the program: what the event's handler began in the database is rolled back
// and the box says that a failure was not handled, with its text.

#include <QApplication>

class Aplicacao : public QApplication {
  public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* alvo, QEvent* evento) override;

  private:
    // The focused text field's caret, followed into view.
    QMetaObject::Connection cursor_;
    // Why the last control that took the focus took it.
    Qt::FocusReason razaoFoco_ = Qt::OtherFocusReason;
};

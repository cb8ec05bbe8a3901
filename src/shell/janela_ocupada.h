#pragma once
// A window held by a run over its declarations (the deletions of Excluir's Todas, a
// file imported, the receipts printed for the rows chosen), and the question a window
// asks again for the next declaration or row.

#include <QObject>
#include <QPointer>

#include <initializer_list>
#include <utility>
#include <vector>

class QPushButton;
class QWidget;

// While the object lives, the panes given (button panels, buttons) are disabled and the
// window's Esc and its frame's close do nothing: the window shows no stop the run does
// not make, and what the run has still to do stays named (A_Fazer) until it is done. The
// program's own closing of the window (its end, a failure) goes through. At its end, a
// failure inside the run included, the panes are as they were before it. Runs held at
// once, over one window or several, each release only what they hold.
class JanelaOcupada : public QObject {
  public:
    JanelaOcupada(QWidget* janela, std::initializer_list<QWidget*> paineis);
    ~JanelaOcupada() override;
    JanelaOcupada(const JanelaOcupada&) = delete;
    JanelaOcupada& operator=(const JanelaOcupada&) = delete;

  protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

  private:
    QPointer<QWidget> janela_;
    // Each pane with whether it was disabled on its own before the run.
    std::vector<std::pair<QPointer<QWidget>, bool>> paineis_;
};

// A question ready for the keyboard, the first and each one asked again for the next
// declaration or row: its default button is the window's default and has the focus, so
// that Enter, Space and the access keys answer it as they answered the one before,
// whichever button that was and whatever a run did to the focus meanwhile. Inside the
// window only: the window is not brought forward (the window system gives it the
// keyboard).
void Pergunta_Pronta(QPushButton* padrao);

#pragma once
// The progress window of the declaration print run: shown modally, its one-shot timer
// starts the run 100 ms after it appears, and it closes itself when the run returns.
// Its one button, Cancel (Enter or Esc), stops the run at the next sheet and abandons
// the document being printed.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class frmMsgImpressao : public QDialog {
    Q_OBJECT
  public:
    explicit frmMsgImpressao(QWidget* pai = nullptr);

  protected:
    // Esc presses Cancel; the window closes only when the run returns.
    void reject() override { cancela(); }
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    void executa();
    void cancela();

    QLabel* Label1_;
    QPushButton* cmdCancela_;
    QTimer* tmrImpressao_;
};

#pragma once
// The splash window: the first window shown. One second after it appears its timer
// starts the program; when the main window has loaded, the splash goes away.

#include <QDialog>
#include <QTimer>

class Ambiente;
class MDIVorn;
class QLabel;

class frmAbertura : public QDialog {
    Q_OBJECT
  public:
    // ambiente answers the machine checks of the start-up; pastaAplicativo is the
    // folder of the executable.
    frmAbertura(Ambiente& ambiente, const QString& pastaAplicativo, QWidget* parent = nullptr);

    // The main window, once it has loaded (null before, and after a failure).
    MDIVorn* Principal() const { return principal_; }

  signals:
    // The main window is shown and ready for work.
    void PrincipalPronta(MDIVorn* principal);

  protected:
    // No key (Esc) and no close of its frame puts the splash away: the start ends only by
    // its own path, a box that says why or the main window.
    void reject() override {}

  private:
    void Timer1_Timer();
    void Anima_Abertura();
    void Encerra(int saida);

    Ambiente& ambiente_;
    QString pasta_;
    QTimer Timer1;
    QLabel* Image1;
    QLabel* lblVersao;
    MDIVorn* principal_ = nullptr;
};

#pragma once
// The splash window: the first window shown. One second after it appears its timer
// starts the program; when the main window has loaded, the splash goes away.

#include <QDialog>
#include <QPointer>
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

    // The main window, once it has loaded (null before, after a failure, and once it has closed).
    MDIVorn* Principal() const;

  signals:
    // The main window is shown and ready for work.
    void PrincipalPronta(MDIVorn* principal);

  protected:
    // No key (Esc) and no close of its frame puts the splash away: the start ends only by
    // its own path, a box that says why or the main window.
    void reject() override {}

    // The main window's coming on the screen, once it is shown.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // How long the splash waits at most for the main window to come on the screen.
    static constexpr int LimiteTelaPrincipal = 5000;

    void Timer1_Timer();
    // The main window on the screen: it takes the keyboard and the splash goes.
    void Passa_A_Principal();
    void Anima_Abertura();
    void Encerra(int saida);

    Ambiente& ambiente_;
    QString pasta_;
    QTimer Timer1;
    QLabel* Image1;
    QLabel* lblVersao;
    QPointer<MDIVorn> principal_;
};

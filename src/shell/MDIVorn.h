#pragma once
// The main window: a multiple-document window whose children are the sheet windows.

#include <QMainWindow>
#include <QTimer>

class QMdiArea;

class MDIVorn : public QMainWindow {
    Q_OBJECT
  public:
    explicit MDIVorn(QWidget* parent = nullptr);

    // The window's loading (database, version, recovery, caches, delivery folder).
    // Returns 0, or the exit status of the program after a failure was shown.
    int Carrega();

    QMdiArea* Area() const { return area_; }
    // Live declarations when the window loaded.
    int Declaracoes() const { return declaracoes_; }

  private:
    QMdiArea* area_;
    QTimer Timer1; // started by the loading; its work comes with the menu commands
    int declaracoes_ = 0;
};

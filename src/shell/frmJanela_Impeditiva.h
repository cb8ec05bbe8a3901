#pragma once
// The refusal window: shown in place of a sheet whose parent list has no row (sheet 31
// without exports, 33 without imports, 35 without companies abroad). It shows
// Texto_Impeditivo and has no other behaviour; opening another node unloads it.

#include <QWidget>

class QLabel;

class frmJanela_Impeditiva : public QWidget {
    Q_OBJECT
  public:
    // Takes Texto_Impeditivo as its text, and its help context from Ficha_Corrente.
    explicit frmJanela_Impeditiva(QWidget* pai = nullptr);

    QLabel* lblMensagem() const { return lblMensagem_; }

  private:
    QLabel* lblMensagem_;
};

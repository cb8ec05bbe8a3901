#pragma once
// "Transmitir via Internet": where to obtain the transmission program and how the
// receipt comes back. Shown when the transmission program or its library cannot be
// used.

#include <QDialog>

class QPushButton;

class frmKivmox : public QDialog {
    Q_OBJECT
  public:
    explicit frmKivmox(QWidget* pai = nullptr);

    // The address shown and opened (a page of the project, not of any authority).
    static const QString Endereco;

  protected:
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    QPushButton* cmdOk_;
    QPushButton* cmdAjuda_;
};

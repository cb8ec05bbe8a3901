#pragma once
// The unit of the receipt and transmission commands (ModoRecibo "Recibo" or
// "Kivmox"): a removable medium, whose delivery file is read or transmitted at its
// root, or the program's own place, which opens the list of written declarations.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

class frmImprimirRecibo : public QDialog {
    Q_OBJECT
  public:
    explicit frmImprimirRecibo(QWidget* pai = nullptr);

  private:
    void Unidade_Mudou();
    void Ok();
    bool Executa(); // false to stay open

    QComboBox* cboUnidade_;
    QCheckBox* chkTransmitirDigital_;
    QPushButton* cmdOk_;
};

// Shows a registered window modally (the list of written declarations, frmKivmox).
void Mostra_Janela_Entrega(const QString& nome, QWidget* pai);

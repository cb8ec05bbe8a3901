#pragma once
// The declarations written below "Declaracoes Gravadas": by ModoRecibo the user
// transmits the chosen ones ("Kivmox") or prints their receipts ("Recibo").

#include "delivery/declaracoes_gravadas.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QStandardItemModel;
class QTableView;

class frmMostraDclaGerada : public QDialog {
    Q_OBJECT
  public:
    explicit frmMostraDclaGerada(QWidget* pai = nullptr);

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    void Preenche();
    void Selecao_Mudou();
    void Ok();
    void Percorre_Selecionadas();
    void Todas();

    QList<entrega::DeclaracaoGravada> linhas_;
    QTableView* Grid_;
    QStandardItemModel* modelo_;
    QCheckBox* chkTransmitirDigital_;
    QPushButton* cmdOk_;
    QPushButton* cmdTodas_;
    QPushButton* cmdCancelar_;
    QPushButton* cmdAjuda_;
    bool vazia_avisada_ = false;
};

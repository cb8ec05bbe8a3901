#pragma once
// "Gravar Declaração para Entrega à ZOL": the live declarations; the user selects one
// or more (or all with "Todas") and "Ok" takes them to the confirmation window, which
// verifies and writes each. From the toolbar's write button the open declaration goes
// there directly, without the list.

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTableView;

class frmGerar_Decla : public QDialog {
    Q_OBJECT
  public:
    explicit frmGerar_Decla(QWidget* pai = nullptr);

    // With Gravando_Declaracao_Aberta set, the confirmation of the open declaration
    // runs without the list being shown.
    int exec() override;

  private:
    void Selecao_Mudou();
    void Ok();
    void Todas();
    void Confirma(const QList<qint32>& declaracoes);

    QTableView* grdMEK_;
    QStandardItemModel* declaracoes_;
    QPushButton* cmdOK_;
    QPushButton* cmdTodas_;
    QPushButton* cmdCancelar_;
};

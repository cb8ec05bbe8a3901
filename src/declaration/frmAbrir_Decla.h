#pragma once
// "Abrir Declaração": the live declarations; Ok makes the chosen one the open one.

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTableView;

// Fills a declaration-list model with the live declarations (the six columns of the
// list) and keeps each row's id and name (Nome_Da_Declaracao) in the first column's data.
void Carrega_Grade_Declaracoes(QStandardItemModel* modelo);
qint32 Id_Da_Linha(const QStandardItemModel* modelo, int linha);
// The row's declaration as a box names it, read as the list was.
QString Nome_Da_Linha(const QStandardItemModel* modelo, int linha);

class frmAbrir_Decla : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbrir_Decla(QWidget* parent = nullptr);

  private:
    void ok();

    QTableView* grdAbrir_;
    QStandardItemModel* modelo_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancelar_;
};

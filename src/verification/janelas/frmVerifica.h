#pragma once
// "Relação de Pendências": the issues of the last verification run with the
// company's identification, the two totals and the legend; "&Imprimir" prints them
// through the print-job window, "&Fechar" closes.

#include <QDialog>

class QTableView;
class ModeloPendencias;

class frmVerifica : public QDialog {
    Q_OBJECT
  public:
    explicit frmVerifica(QWidget* pai = nullptr);

    ModeloPendencias* Modelo() const { return modelo_; }

  private:
    void imprime();

    ModeloPendencias* modelo_;
    QTableView* TDBGrid1_;
};

// The legend of the list: 352 characters whose blanks make three lines.
QString Legenda_Pendencias();

#pragma once
// "Relação de Pendências da Importação": the issues an import run left under one
// declaration, with the declaration's identification and the two totals; "&Imprimir"
// prints them through the print-job window, "&Fechar" closes. Closing deletes the
// issues shown: import issues do not outlive this window.

#include <QDialog>

class ControleDados;
class ModeloControle;

class frmErroImportacao : public QDialog {
    Q_OBJECT
  public:
    // The issues of the declaration (0: of a run that stored none); the panels show
    // Declaracao_Atual.
    explicit frmErroImportacao(qint64 declaracao, QWidget* pai = nullptr);

    ModeloControle* Modelo() const { return modelo_; }

    void done(int resultado) override;

  private:
    void imprime();

    qint64 declaracao_;
    ControleDados* Data1_;
    ModeloControle* modelo_;
};

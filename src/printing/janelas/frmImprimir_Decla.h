#pragma once
// "Imprimir Declaração": the live declarations; the user selects one or several, or
// all with "Todas", and prints them whole, or, with one selected and "Declaração
// completa" cleared, chosen folders of it. "Ok" hands the choice to the print run and
// shows its progress window; the window stays open for further runs and closes
// through "Cancelar", which empties the folder work table.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QStandardItemModel;
class QTableView;

class frmImprimir_Decla : public QDialog {
    Q_OBJECT
  public:
    explicit frmImprimir_Decla(QWidget* pai = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

  private:
    int Selecionadas() const;
    QList<int> Linhas_Selecionadas(const QTableView* grade) const;
    void Ok_Ligado(bool ligado);
    void Linha_Mudou();
    void Selecao_Mudou();
    void Habilita_Declaracao_Completa();
    void Completa_Mudou(bool marcada);
    void Carrega_Pastas_Impressao(qint32 id);
    void Habilita_Ok_Pastas();
    void Ok();
    void Todas();
    void Cancelar();

    QTableView* grdImpressao_;
    QStandardItemModel* declaracoes_;
    QTableView* grdPastas_;
    QStandardItemModel* pastas_;
    QCheckBox* chkdeclaracaoCompleta_;
    QPushButton* cmdOk_;
    QPushButton* cmdTodas_;
    QPushButton* cmdCancelar_;
    qint32 declaracaoPastas_ = 0;
};

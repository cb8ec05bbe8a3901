#pragma once
// "Excluir Declaração": the live declarations, several of which may be selected; Ok
// asks about each in the confirmation dialog, which deletes the confirmed ones.

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QWidget;

class frmConfirma_Exclusao : public QDialog {
    Q_OBJECT
  public:
    // The declarations selected, in selection order, with their names for the boxes.
    frmConfirma_Exclusao(const QList<qint32>& selecionadas, QWidget* parent = nullptr);
    frmConfirma_Exclusao(const QList<qint32>& selecionadas, const QStringList& nomes, QWidget* parent = nullptr);

    // Esc and Cancelar: the declarations not deleted yet are let go.
    void reject() override;

  private:
    void mostra();
    void sim();
    void nao();
    void todas();
    bool exclui(qint32 id);
    void proxima();
    void seguinte(const std::function<void()>& passo);

    QList<qint32> ids_;
    QStringList nomes_;
    int contador_ = 0;
    QWidget* painel_[2];
    QPushButton* sim_[2]; // each pane's Sim, the question's default button
    QLabel* lblEliminar_;
    QProgressBar* progresso_;
};

class frmExcluir_Decla : public QDialog {
    Q_OBJECT
  public:
    explicit frmExcluir_Decla(QWidget* parent = nullptr);

  private:
    void selecaoMudou();
    void todas();
    void ok();

    QTableView* grdExcluir_;
    QStandardItemModel* modelo_;
    QList<int> ordem_; // rows in the order they were selected
    QPushButton* cmdOk_;
    QPushButton* cmdCancelar_;
};

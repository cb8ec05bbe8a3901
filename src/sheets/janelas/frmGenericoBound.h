#pragma once
// The bound list window of sheets 23 to 26, 31 and 33: a grid over the rows of the
// sheet's table with the columns of its field properties, a row being added at the
// foot, the checks of each cell and row, the column total and the delete button.
// Each row is written as the cursor leaves it.

#include "sheets/grade/lista_vinculada.h"

#include <QAbstractTableModel>
#include <QWidget>

class DelegadoBound;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;

// The rows of a ListaVinculada, plus the new-row line while the limit allows one.
class ModeloBound : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloBound(ListaVinculada& lista, QObject* pai = nullptr);
    void Recarrega();

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    ListaVinculada& lista_;
    int linhasVistas_ = 0; // the row count the views were last told
};

class frmGenericoBound : public QWidget {
    Q_OBJECT
public:
    // Sets Ficha_Corrente's list up; throws when it cannot.
    explicit frmGenericoBound(QWidget* pai = nullptr);
    ~frmGenericoBound() override;

    ListaVinculada& Lista() { return lista_; }
    QTableView* Grade() const { return grid_; }
    QString Total() const;
    // A cell of the grid is being edited.
    bool Editando() const { return EditorAberto() != nullptr; }
    // Writes the row being edited (ends a cell edit first); false when refused.
    bool EncerraLinha();
    void Exclui();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AtualizaTotal();
    void LinhaMudou(int anterior);
    // The open cell editor, if any.
    QWidget* EditorAberto() const;
    // The key-down rule of the grid; true when the key was consumed.
    bool TrataTecla(QObject* objeto, QKeyEvent* tecla);
    // Sends a key as if typed, to the open editor or the grid.
    void Injeta(int tecla, const QString& texto = QString());
    // Tells why the row being edited cannot be written.
    void AvisaRecusa();

    ListaVinculada lista_;
    ModeloBound* modelo_;
    DelegadoBound* delegado_;
    QTableView* grid_;
    QLabel* lblCaption_;
    QLabel* lblTotal_;
    QPushButton* cmdExcluir_;
    bool voltando_ = false;
    bool reenviando_ = false;
};

#pragma once
// The bound list window of sheets 23 to 26, 31 and 33: a grid over the rows of the
// sheet's table with the columns of its field properties, a row being added at the
// foot, the checks of each cell and row, the column total and the delete button.
// Each row is written as the cursor leaves it. Every move of the cursor comes to the
// list before it is taken (ListaVinculada::Vai_Para), and the grid then follows the
// list: its lines, and the cursor on the line the user went to.

#include "grade_bound.h"

#include "sheets/grade/lista_vinculada.h"
#include "shell/tela.h"

#include <QWidget>

class DelegadoBound;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;

class frmGenericoBound : public QWidget {
    Q_OBJECT
public:
    // Sets Ficha_Corrente's list up; throws when it cannot.
    explicit frmGenericoBound(QWidget* pai = nullptr);
    ~frmGenericoBound() override;

    ListaVinculada& Lista() { return lista_; }
    QTableView* Grade() const;
    QString Total() const;
    // A cell of the grid is being edited.
    bool Editando() const { return EditorAberto() != nullptr; }
    // Writes the row being edited (ends a cell edit first); false when refused.
    // Closing, a failed write is not shown: the closing's question tells it.
    bool EncerraLinha(bool fechando = false);
    void Exclui();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The user moves the cursor: the cell being edited is taken first, then the list
    // takes the move, and the grid follows it.
    void Move(const QModelIndex& para, QItemSelectionModel::SelectionFlags comando);
    // The grid follows the list after a step: its lines (unless the step left them as
    // they were), the cursor on the line the user went to (in the given column, or the
    // one it stands in), the total, the delete button.
    void Segue(int coluna = -1, bool linhas = true);
    void Decora();
    // Puts the cursor on a cell, as no move of the user's.
    void PoeCursor(int linha, int coluna);
    // Takes the value of the open cell editor and closes it; false, the editor staying
    // open with its value, when the value was refused.
    bool ConfirmaEditor();
    // The open cell editor, if any.
    QWidget* EditorAberto() const;
    // The key-down rule of the grid; true when the key was consumed.
    bool TrataTecla(QObject* objeto, QKeyEvent* tecla);
    // Sends a key as if typed, to the open editor or the grid.
    void Injeta(int tecla, const QString& texto = QString());

    ListaVinculada lista_;
    ModeloBound* modelo_;
    DelegadoBound* delegado_;
    GradeBound* grid_;
    SelecaoBound* selecao_;
    QLabel* lblCaption_;
    QLabel* lblTotal_;
    QPushButton* cmdExcluir_;
    bool fechando_ = false;
    bool reenviando_ = false;
};

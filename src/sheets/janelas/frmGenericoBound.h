#pragma once
// The bound list window of sheets 23 to 26, 31 and 33: a grid over the rows of the
// sheet's table with the columns of its field properties, a row being added at the
// foot, the checks of each cell and row, the column total and the delete button.
// Each row is written as the cursor leaves it.

#include "sheets/grade/lista_vinculada.h"
#include "shell/tela.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <optional>
#include <utility>

class DelegadoBound;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;

// The rows of a ListaVinculada, plus the new-row line while the limit allows one. The
// texts of the cells are taken from the list when it is filled or changes (Recarrega,
// setData); the view's questions are answered from them, never from the record set.
class ModeloBound : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloBound(ListaVinculada& lista, QObject* pai = nullptr);
    // Takes the list's rows again and tells the views.
    void Recarrega();
    // The role of a cell's value as the list holds it (a code where the cell shows its name).
    static constexpr int PapelValor = Qt::UserRole;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

    // The lines of the pending row and of the new-row line before the rows were read
    // again as a value was typed, until the cursor's move that follows takes them (the
    // move names a line of what the grid showed then).
    struct Releitura {
        int pendente = -1;
        int nova = -1;
    };
    std::optional<Releitura> Toma_Releitura() { return std::exchange(releitura_, std::nullopt); }

signals:
    // The rows were read again as a value was typed: the line of the row it went to
    // (-1 none), for the cursor.
    void Relida(int linha);

private:
    std::optional<Releitura> releitura_;
    // The rows the list has now, with the new-row line.
    int linhas_da_lista() const;
    // The texts of rows primeira to ultima - 1 as the list holds them now.
    void preenche(int primeira, int ultima);

    ListaVinculada& lista_;
    struct Celulas {
        QStringList valor, exibido, editado; // by column
    };
    QVector<Celulas> linhas_; // what the views were last told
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
    // Closing, a failed write is not shown: the closing's question tells it.
    bool EncerraLinha(bool fechando = false);
    void Exclui();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AtualizaTotal();
    void LinhaMudou(int atual);
    // Puts the cursor on a line in the column it stands in, as no move of the user's (no write).
    void PoeCursor(int linha);
    void Mostra_Falha(const QString& texto, int estilo = vbCritical);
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
    bool fechando_ = false;
    bool reenviando_ = false;
};

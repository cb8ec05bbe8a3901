#pragma once
// The grid of a bound list window: its model over the lines of a ListaVinculada, the
// view, and the selection through which every move of the current cell passes.
//
// The lines follow what they show. When the list reads its rows again, writes one or
// begins one, lines are inserted and removed around those that still show the same
// stored row, the pending row or the new-row line; the model is never reset. The current
// cell and an open editor stay on what they stood on, even while the editor commits.

#include "sheets/grade/lista_vinculada.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

#include <functional>

class ModeloBound : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloBound(ListaVinculada& lista, QObject* pai = nullptr);
    // Takes the list's lines again and tells the views.
    void Sincroniza();
    // Changes each time lines are inserted or removed.
    int Forma() const { return forma_; }
    // Lines are being inserted or removed: what the views do meanwhile is no move of the user's.
    bool Sincronizando() const { return sincronizando_; }
    // The role of a cell's value as the list holds it (a code where the cell shows its name).
    static constexpr int PapelValor = Qt::UserRole;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

signals:
    // A value typed was taken or refused: the list may have read or written rows.
    void Digitado();

private:
    struct Celulas {
        QString id; // what the line shows (ListaVinculada::LinhaGrade), empty for no row
        bool novaPendente = false;
        QStringList valor, exibido, editado; // by column
    };
    void preenche(Celulas& c, int linha, const ListaVinculada::LinhaGrade& g) const;

    ListaVinculada& lista_;
    QVector<Celulas> linhas_; // what the views were last told
    bool sincronizando_ = false;
    int forma_ = 0;
};

// The current cell moves through this selection: a move (a key, a click, the program on
// the user's behalf) is handed to `aoMover` before it is taken; what the window does
// itself goes through Poe.
class SelecaoBound : public QItemSelectionModel {
public:
    using Movimento = std::function<void(const QModelIndex& para, QItemSelectionModel::SelectionFlags comando)>;
    SelecaoBound(QAbstractItemModel* modelo, QObject* pai) : QItemSelectionModel(modelo, pai) {}
    void setCurrentIndex(const QModelIndex& indice, QItemSelectionModel::SelectionFlags comando) override;
    // Runs f with the moves it makes taken as they come, not handed on.
    template <typename F> void Interno(F&& f) {
        const bool antes = interno_;
        interno_ = true;
        f();
        interno_ = antes;
    }

    Movimento aoMover;

private:
    bool interno_ = false;
};

// The view. A press on a cell is a move, after which the lines may stand otherwise under
// the pointer (the list read its rows, or wrote one): the rest of that click or double
// click (a press close in time and place) is then not taken for a click on what stands
// there now.
class GradeBound : public QTableView {
public:
    GradeBound(const ModeloBound& modelo, QWidget* pai) : QTableView(pai), modelo_(modelo) {}
    // Closes an editor whose value was taken (or is to be dropped).
    void Fecha(QWidget* editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    const ModeloBound& modelo_;
    bool interrompido_ = false; // the last press changed the lines
    quint64 instante_ = 0;      // when
    QPoint lugar_;              // where
};

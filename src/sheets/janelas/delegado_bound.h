#pragma once
// The cell editors of a bound list grid. The country and person-condition columns
// are edited through a drop-down of their list's entries, which stores the entry's
// code and offers nothing else; the other columns through a line of text. A value
// that the cell check refuses keeps its cell in edit: Tab and Enter do not leave it, and
// say why where the check did not.

#include "sheets/grade/lista_vinculada.h"

#include <QStyledItemDelegate>

class DelegadoBound : public QStyledItemDelegate {
    Q_OBJECT
public:
    DelegadoBound(ListaVinculada& lista, QObject* pai = nullptr);

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

    // Stores the editor's value through the cell check; false when it was refused.
    bool Confirma(QWidget* editor);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool ColunaDeLista(const QModelIndex& indice) const;

    ListaVinculada& lista_;
    mutable bool recusada_ = false;
};

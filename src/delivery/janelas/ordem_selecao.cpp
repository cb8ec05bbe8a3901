/*
 * Merges the grid's present selection into the remembered order, dropping rows no longer selected.
 */
#include "delivery/janelas/ordem_selecao.h"

#include <QItemSelectionModel>
#include <QTableView>

void OrdemSelecao::Atualiza(const QTableView* grade) {
    QList<int> linhas;
    for (const QModelIndex& i : grade->selectionModel()->selectedRows())
        linhas << i.row();
    // With {5, 2} remembered and rows 2, 5 and 7 now selected, the result is {5, 2, 7}.
    QList<int> ordem;
    for (int r : std::as_const(ordem_))
        if (linhas.contains(r))
            ordem << r;
    for (int r : std::as_const(linhas))
        if (!ordem.contains(r))
            ordem << r;
    ordem_ = ordem;
}

#pragma once
// The rows selected in a grid, in the order the user selected them.

#include <QList>

class QTableView;

class OrdemSelecao {
  public:
    // Follows the grid's selection: rows kept in the order they were selected.
    void Atualiza(const QTableView* grade);
    const QList<int>& Linhas() const { return ordem_; }
    void Limpa() { ordem_.clear(); }

  private:
    QList<int> ordem_;
};

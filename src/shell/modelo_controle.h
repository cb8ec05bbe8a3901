#pragma once
// The rows of a data control as a Qt model, for the lists, combos and grids bound to
// it. It reads the rows again whenever the control is refreshed. Read-only: windows
// that change rows do it through the control's record set and refresh.

#include <QAbstractTableModel>
#include <QVector>

#include <functional>

class ControleDados;

class ModeloControle : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ModeloControle(ControleDados& controle, QObject* pai = nullptr);

    // The display text of a column's value (the lists' text-formatting event).
    std::function<QString(int coluna, const QString& valor)> formataTexto;

    QVariant Valor(int linha, int coluna) const;
    int Coluna(const QString& campo) const; // -1 when absent

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

  private:
    void recarrega();

    ControleDados& controle_;
    QStringList campos_;
    QVector<QVariantList> linhas_;
};

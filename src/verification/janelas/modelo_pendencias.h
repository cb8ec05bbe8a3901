#pragma once
// The issue list of frmVerifica: the rows of SQLPendencias read once on the program's
// connection, three columns ("Identificação", "Definição", "Descrição ").

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class ModeloPendencias : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ModeloPendencias(QObject* pai = nullptr);

    // Reads the rows of the query. Throws db::Erro.
    void Carrega(const QString& consulta);

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

  private:
    struct Linha {
        QString identificacao, definicao, descricao;
    };
    QList<Linha> linhas_;
};

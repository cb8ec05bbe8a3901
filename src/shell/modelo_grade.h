#pragma once
// The array behind a sheet grid, the window's adapter of a sheet's values: one row
// per line of the sheet (row = bookmark = line index), columns 0 text and 1 symbol,
// then the value columns. The window fills it
// from the sheet's value matrix and answers the grid's questions through the hooks:
// the display text of a value cell, the style of a cell, whether a cell may be edited
// and whether an edited value may be stored.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVector>

#include <functional>

// What the cell-style request may change.
struct EstiloCelula {
    QColor frente;       // fore colour; invalid keeps the default
    bool negrito = false;
};

class ModeloMatriz : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ModeloMatriz(QObject* pai = nullptr);

    // Empties the array to linhas × colunas empty texts.
    void Redimensiona(int linhas, int colunas);
    QString Valor(int linha, int coluna) const;
    void DefineValor(int linha, int coluna, const QString& valor);
    int LimiteSuperior() const { return int(celulas_.size()) - 1; }
    int Colunas() const { return colunas_; }

    // Column headings; a heading may hold line breaks (several heading lines).
    void DefineTitulo(int coluna, const QString& titulo);
    // The group a column stands in (a period over its value columns) and the group's
    // title, drawn once over its adjacent columns; -1: no group.
    void DefineGrupo(int coluna, int grupo, const QString& titulo);
    // Whether the grid asks formataTexto for the display text of the column.
    void DefineFormatoEvento(int coluna, bool ligado);

    std::function<QString(int linha, int coluna, const QString& valor)> formataTexto;
    std::function<void(int linha, int coluna, EstiloCelula& estilo)> estiloCelula;
    std::function<bool(int linha, int coluna)> editavel;
    // Before an edited value is stored: false cancels (the cell stays in edit mode).
    std::function<bool(int linha, int coluna, QString& texto)> antesAtualizar;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

  private:
    int colunas_ = 0;
    QVector<QStringList> celulas_;
    QStringList titulos_;
    QVector<int> grupos_;
    QStringList titulosGrupo_;
    QVector<bool> formatoEvento_;
};

/*
 * Holds a grid's cells as texts in a row by column array and answers Qt's view calls from it.
 * Redimensiona fixes the shape and clears the contents, so it comes before the Define calls, which
 * ignore an index outside that shape. Display text, style and permission to edit are asked of
 * optional hooks at each request and are not stored. An edit by the user passes from setData
 * through antesAtualizar into the array, while DefineValor writes there without asking the hook.
 */
#include "modelo_grade.h"

#include "cabecalho_grade.h"
#include "shell/protecao.h"

#include <QFont>

ModeloMatriz::ModeloMatriz(QObject* pai) : QAbstractTableModel(pai) {}

// Titles, groups and format flags are cleared along with the cells, so they must be set again
// after each call. A negative size counts as zero.
void ModeloMatriz::Redimensiona(int linhas, int colunas) {
    beginResetModel();
    colunas_ = qMax(0, colunas);
    celulas_ = QVector<QStringList>(qMax(0, linhas));
    for (QStringList& l : celulas_)
        for (int c = 0; c < colunas_; ++c)
            l << QString();
    titulos_ = QStringList();
    for (int c = 0; c < colunas_; ++c)
        titulos_ << QString();
    formatoEvento_ = QVector<bool>(colunas_, false);
    grupos_ = QVector<int>(colunas_, -1);
    // titulos_ holds one empty text per column at this point, so the copy gives the group titles
    // the same length.
    titulosGrupo_ = titulos_;
    endResetModel();
}

QString ModeloMatriz::Valor(int linha, int coluna) const {
    if (linha < 0 || linha >= celulas_.size() || coluna < 0 || coluna >= colunas_)
        return QString();
    return celulas_[linha][coluna];
}

void ModeloMatriz::DefineValor(int linha, int coluna, const QString& valor) {
    if (linha < 0 || linha >= celulas_.size() || coluna < 0 || coluna >= colunas_)
        return;
    celulas_[linha][coluna] = valor;
    const QModelIndex i = index(linha, coluna);
    emit dataChanged(i, i);
}

void ModeloMatriz::DefineTitulo(int coluna, const QString& titulo) {
    if (coluna < 0 || coluna >= colunas_)
        return;
    titulos_[coluna] = titulo;
    emit headerDataChanged(Qt::Horizontal, coluna, coluna);
}

void ModeloMatriz::DefineGrupo(int coluna, int grupo, const QString& titulo) {
    if (coluna < 0 || coluna >= colunas_)
        return;
    grupos_[coluna] = grupo;
    titulosGrupo_[coluna] = titulo;
    emit headerDataChanged(Qt::Horizontal, coluna, coluna);
}

void ModeloMatriz::DefineFormatoEvento(int coluna, bool ligado) {
    if (coluna < 0 || coluna >= colunas_)
        return;
    formatoEvento_[coluna] = ligado;
    // With no rows there is no cell to announce; with three, the range runs from row 0 to row 2.
    if (!celulas_.isEmpty())
        emit dataChanged(index(0, coluna), index(int(celulas_.size()) - 1, coluna));
}

int ModeloMatriz::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(celulas_.size()); }

int ModeloMatriz::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : colunas_; }

QVariant ModeloMatriz::data(const QModelIndex& i, int papel) const {
    if (!checkIndex(i, CheckIndexOption::IndexIsValid))
        return {};
    const QString& v = celulas_[i.row()][i.column()];
    switch (papel) {
    case Qt::DisplayRole:
        if (formatoEvento_[i.column()] && formataTexto)
            return formataTexto(i.row(), i.column(), v);
        return v;
    case Qt::EditRole:
        return v;
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        if (!estiloCelula)
            return {};
        // The hook starts from a default style on each request. What it leaves unset is answered
        // with an empty value, so the view uses its own colour or font.
        EstiloCelula e;
        estiloCelula(i.row(), i.column(), e);
        if (papel == Qt::ForegroundRole)
            return e.frente.isValid() ? QVariant(e.frente) : QVariant();
        if (!e.negrito)
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    default:
        return {};
    }
}

bool ModeloMatriz::setData(const QModelIndex& i, const QVariant& valor, int papel) {
    return Executa_Operacao(false, [&]() -> bool {
        if (!checkIndex(i, CheckIndexOption::IndexIsValid) || papel != Qt::EditRole)
            return false;
        QString texto = valor.toString();
        // The hook gets the text by reference and may rewrite it; what is stored below is its
        // version. On false the cell keeps its old text and no change is announced.
        if (antesAtualizar && !antesAtualizar(i.row(), i.column(), texto))
            return false;
        celulas_[i.row()][i.column()] = texto;
        emit dataChanged(i, i);
        return true;
    });
}

Qt::ItemFlags ModeloMatriz::flags(const QModelIndex& i) const {
    if (!i.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without the hook no cell can be edited.
    if (editavel && editavel(i.row(), i.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloMatriz::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && secao >= 0 && secao < colunas_) {
        if (papel == Qt::DisplayRole)
            return titulos_[secao];
        if (papel == PapelGrupo)
            return grupos_[secao];
        if (papel == PapelTituloGrupo)
            return titulosGrupo_[secao];
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

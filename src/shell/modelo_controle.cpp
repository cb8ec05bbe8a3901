/*
 * Copies the rows of a data control into memory and serves them to Qt views from that copy. Each
 * Atualizado signal of the control brings a full reload; between reloads the views and Valor read
 * the copy, not the record set. The field names serve both as headings and as the names Coluna
 * searches, ignoring case.
 */
#include "modelo_controle.h"

#include "shell/controle_dados.h"
#include "shell/protecao.h"

ModeloControle::ModeloControle(ControleDados& controle, QObject* pai)
    : QAbstractTableModel(pai), controle_(controle) {
    connect(&controle_, &ControleDados::Atualizado, this, Protegido(this, &ModeloControle::recarrega));
    // A control loaded before this model was connected has already sent its signal, so its rows
    // are fetched here.
    if (controle_.Carregado())
        recarrega();
}

void ModeloControle::recarrega() {
    beginResetModel();
    campos_.clear();
    linhas_.clear();
    db::Recordset& rs = controle_.Recordset();
    for (int c = 0; c < rs.FieldCount(); ++c)
        campos_ << rs.Fields(c).Name();
    // Eof and Bof together mean no rows; the field names are kept, so an empty list still has its
    // columns.
    if (!rs.Eof() || !rs.Bof()) {
        rs.MoveFirst();
        while (!rs.Eof()) {
            QVariantList l;
            for (int c = 0; c < campos_.size(); ++c)
                l << rs.Valor(c);
            linhas_ << l;
            rs.MoveNext();
        }
        // The record set is the control's own, and the walk moved it: it is left on the first row,
        // whatever row it stood on before.
        if (!linhas_.isEmpty())
            rs.MoveFirst();
    }
    endResetModel();
}

QVariant ModeloControle::Valor(int linha, int coluna) const {
    if (linha < 0 || linha >= linhas_.size() || coluna < 0 || coluna >= campos_.size())
        return {};
    return linhas_[linha][coluna];
}

int ModeloControle::Coluna(const QString& campo) const {
    for (int c = 0; c < campos_.size(); ++c)
        if (campos_[c].compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int ModeloControle::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(linhas_.size()); }

int ModeloControle::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(campos_.size()); }

QVariant ModeloControle::data(const QModelIndex& i, int papel) const {
    if (!checkIndex(i, CheckIndexOption::IndexIsValid))
        return {};
    const QVariant& v = linhas_[i.row()][i.column()];
    if (papel == Qt::DisplayRole)
        return formataTexto ? formataTexto(i.column(), v.toString()) : v.toString();
    if (papel == Qt::EditRole)
        return v;
    return {};
}

QVariant ModeloControle::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < campos_.size())
        return campos_[secao];
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

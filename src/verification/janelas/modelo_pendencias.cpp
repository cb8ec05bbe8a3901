/*
 * Fills a three-column table model from a query and serves it to a view as display text. Carrega
 * composes the text of each cell while it walks the recordset, so data only picks a ready string
 * by column and needs no database access. The new rows are gathered apart and replace the old ones
 * in one step, between the two reset calls.
 */
#include "verification/janelas/modelo_pendencias.h"

#include "data/banco_dados.h"

ModeloPendencias::ModeloPendencias(QObject* pai) : QAbstractTableModel(pai) {}

void ModeloPendencias::Carrega(const QString& consulta) {
    QList<Linha> linhas;
    db::Recordset rs = Banco_Dados.OpenRecordset(consulta, db::dbOpenSnapshot);
    auto campo = [&rs](const char* nome) { return rs.Valor(QString::fromLatin1(nome)).toString(); };
    const QChar lf(10);
    for (; !rs.Eof(); rs.MoveNext()) {
        Linha l;
        const QString pasta = campo("No_Pasta").trimmed();
        // The comparison uses the trimmed folder name, the cell the name as read. For "IPI" the
        // establishment code follows directly: "IPI" and "0001" give "IPI0001", with the
        // description on the next line.
        l.identificacao = pasta == QLatin1String("IPI")
                              ? campo("No_Pasta") + campo("CO_ESTABELECIMENTO") + lf + campo("No_Descricao")
                              : campo("No_Pasta") + lf + campo("No_Descricao");
        const QString nivel = campo("In_Mensagem");
        // "2" shows as ERRO and "4" as AVISO; another level appears as its raw value.
        l.definicao = nivel == QLatin1String("2")   ? QStringLiteral("ERRO")
                      : nivel == QLatin1String("4") ? QStringLiteral("AVISO")
                                                    : nivel;
        const QString sequencia = campo("CO_SEQUENCIA");
        l.descricao = sequencia.isEmpty() ? campo("No_Mensagem")
                                          : sequencia.trimmed() + lf + campo("No_Mensagem");
        linhas << l;
    }
    // The swap comes after the read loop, so an exception from the database leaves the previous
    // rows and the view untouched.
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children, hence 0.
int ModeloPendencias::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(linhas_.size()); }

int ModeloPendencias::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : 3; }

QVariant ModeloPendencias::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid() || indice.row() >= linhas_.size() || papel != Qt::DisplayRole)
        return {};
    const Linha& l = linhas_[indice.row()];
    switch (indice.column()) {
    case 0:
        return l.identificacao;
    case 1:
        return l.definicao;
    case 2:
        // replace changes its string in place, so it works on a copy and leaves the stored row as
        // read.
        return QString(l.descricao).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    default:
        return {};
    }
}

QVariant ModeloPendencias::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return {};
    switch (secao) {
    case 0:
        return QStringLiteral("Identificação");
    case 1:
        return QStringLiteral("Definição");
    case 2:
        return QStringLiteral("Descrição ");
    default:
        return {};
    }
}

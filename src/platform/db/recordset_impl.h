#pragma once
// The rows behind a record set, shared by the record set and its clones.

#include "conexao.h"

#include <cstring>
#include <memory>
#include <vector>

namespace db {

struct Conjunto {
    std::shared_ptr<Conexao> con;
    int tipo = dbOpenSnapshot;
    QString sql;
    QVariantList parametros;

    QStringList nomes;           // result columns as the caller sees them
    QHash<QString, int> indice;  // lower-case name -> first column of that name
    QList<InfoCampo> info;       // description of each column
    QStringList origem;          // column of the base table behind each column ("" for expressions)
    QStringList tabelaOrigem;    // table behind each column ("" for expressions)
    QString tabelaBase;          // the one table the rows come from, when updatable
    bool atualizavel = false;
    bool usaRowid = false;       // rows identified by rowid (table kind) instead of their key
    QList<int> colunasChave;     // columns holding the base table's key

    // A value as stored: numbers in place, texts and blobs as UTF-8 bytes in one
    // arena, turned into QString only when read. This keeps reading a large query
    // close to the cost of the engine's own calls.
    // A value as stored: numbers in place, texts and blobs as UTF-8 bytes in one
    // arena, turned into QString only when read. This keeps reading a large query
    // close to the cost of the engine's own calls.
    struct Celula {
        enum : quint8 { Nulo, Inteiro, Real, Texto, Blob } tipo = Nulo;
        union {
            qint64 i;
            double d;
            struct {
                quint32 inicio; // in textos
                quint32 tamanho;
            } t;
        };
        Celula() : i(0) {}
    };

    int ncols = 0;
    std::vector<Celula> celulas; // row-major, ncols per row
    std::string textos;
    QVector<qint64> rowids;      // when usaRowid
    QVector<char> excluida;
    long linhas = 0;
    long linhasOriginais = 0;
    long excluidas = 0;
    long ultimaModificada = -1;

    void carrega();             // runs the query and reads every row
    QVariant v(long linha, int col) const;
    void define(long linha, int col, const QVariant& valor);
    void leCelula(sqlite3_stmt* st, int i, Celula& c);
    // Reads one row of the base table again (after an insert or update).
    void releLinha(long linha, const QString& onde, const QVariantList& parametros);
};

} // namespace db

#pragma once
// Internals shared by the files of the database layer; not for the program.

#include "banco.h"

#include <QHash>
#include <QVector>

#include <sqlite3.h>

namespace db {

// Throws the error of the last failed call on the connection.
[[noreturn]] void LancaErroSqlite(sqlite3* h, int rc, const QString& contexto = {});
int NumeroDoCodigo(int codigoEstendido);

// A prepared statement, reset and cleared when the guard ends.
class Comando {
public:
    Comando(Conexao& c, const QString& sql);
    ~Comando();
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
    sqlite3_stmt* stmt() const { return st_; }
    void liga(const QVariantList& parametros, int primeiro = 1);
    void liga(int indice, const QVariant& valor);
    bool passo(); // true with a row, false when done; throws on error
    QString sql() const { return sql_; }

private:
    Conexao& c_;
    sqlite3_stmt* st_ = nullptr;
    QString sql_;
};

QVariant LeColuna(sqlite3_stmt* st, int i);

struct Conexao {
    sqlite3* h = nullptr;
    QString arquivo;
    int nivel = 0; // transaction depth
    QHash<QString, sqlite3_stmt*> comandos; // statement cache by SQL text
    mutable QHash<QString, QList<InfoCampo>> campos; // by lower-case table name
    mutable bool propriedadesCarregadas = false;
    mutable QHash<QString, QString> propriedades; // "tabela|campo|nome" lower-case

    ~Conexao();
    void fecha();
    sqlite3_stmt* prepara(const QString& sql);
    const QList<InfoCampo>& camposDe(const QString& tabela) const;
    QList<InfoCampo> leCampos(const QString& tabela) const;
};

// The type of a field from its declared type ("TEXT(14)", "SMALLINT", ...).
void TipoDeclarado(const QString& declarado, int& tipo, int& tamanho);

} // namespace db

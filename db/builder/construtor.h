#pragma once
// The database builder: makes the program's database from the text sources of db/.
//
// Sources, all UTF-8 text:
//   schema/*.sql      SQLite DDL, run statement by statement in file-name order.
//   dicionario/...    the sheet dictionary (loaded by its own step).
//   data/<TABLE>.tsv  rows of one table: a header line of column names, then one row
//                     per line, fields separated by tabs; "\N" is null and "\t", "\n",
//                     "\r", "\\" are escapes; lines beginning with "#" are comments.
// A malformed source is reported with its file, line and reason, and nothing is written.

#include "platform/db/banco.h"

#include <QDir>
#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace construtor {

struct ErroFonte {
    QString arquivo; // path relative to the sources folder
    int linha = 0;   // 1-based; 0 when the fault is not on one line
    QString motivo;
    QString texto() const; // "arquivo:linha: motivo"
};

// Thrown when any source is malformed; carries every fault found.
class FontesInvalidas : public std::runtime_error {
public:
    explicit FontesInvalidas(QList<ErroFonte> erros);
    const QList<ErroFonte>& erros() const { return erros_; }

private:
    QList<ErroFonte> erros_;
};

// What a build step works on.
struct Contexto {
    QDir fontes;          // the db/ folder
    db::Banco& banco;     // the database being built, inside one transaction
    QList<ErroFonte>& erros;
    void erro(const QString& arquivo, int linha, const QString& motivo) {
        erros.append({arquivo, linha, motivo});
    }
};

// One step of the build, run in order; a step adds to ctx.erros instead of throwing
// for faults of the sources, so that every fault is reported at once.
struct Etapa {
    const char* nome;
    std::function<void(Contexto&)> executa;
};

// The steps, in order: schema, dictionary, generated tables, data rows, checks.
QList<Etapa> etapas();

// Builds the database into arquivoBanco (replacing it only when the build succeeds).
void Constroi(const QString& pastaFontes, const QString& arquivoBanco);

// Individual steps, usable by tests on small fixture folders.
void CarregaEsquema(Contexto& ctx);  // schema/*.sql
void CarregaDados(Contexto& ctx);    // data/*.tsv
// Loads one tsv file into its table (the table is the file's base name).
void CarregaTsv(Contexto& ctx, const QString& caminhoRelativo);

// The program folder: copies the database, the workgroup file and the credential
// setting from the build into the program folder; a database already there is kept
// (with its workgroup file and setting), since it holds the user's declarations.
void Instala(const QString& pastaConstruida, const QString& pastaPrograma);

// Writes the workgroup file and the credential setting for the account of
// credenciais.ini in the sources.
void EscreveCredenciais(const QString& pastaFontes, const QString& pastaSaida);

} // namespace construtor

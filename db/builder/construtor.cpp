/*
 * Builds a SQLite database from a folder of text sources and puts the result and its credential
 * files in place. Constroi runs the steps of etapas in order over one Contexto, whose open
 * database and fault list they share. Faults pile up in that list, and only an empty list leads to
 * a commit and to the replacement of the target file; otherwise FontesInvalidas carries them all
 * to the caller. EscreveCredenciais and Instala work on finished files, outside that transaction.
 */
#include "construtor.h"
#include "dicionario.h"
#include "tabelas_valores.h"

#include "platform/db/grupo.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sqlite3.h>

namespace construtor {

QString ErroFonte::texto() const {
    // With linha 12 the text reads "schema/a.sql:12: motivo"; with 0 the number is left out,
    // giving "schema/a.sql: motivo".
    return linha > 0 ? QStringLiteral("%1:%2: %3").arg(arquivo).arg(linha).arg(motivo)
                     : QStringLiteral("%1: %2").arg(arquivo, motivo);
}

static std::string Junta(const QList<ErroFonte>& erros) {
    QStringList linhas;
    for (const ErroFonte& e : erros)
        linhas << e.texto();
    return linhas.join('\n').toStdString();
}

// The base class is initialised before erros_, so Junta reads the list before it is moved away.
FontesInvalidas::FontesInvalidas(QList<ErroFonte> erros)
    : std::runtime_error(Junta(erros)), erros_(std::move(erros)) {}

// ---------------------------------------------------------------- schema

// A column the program reads as text must be stored as text, and a column it reads as
// a number must not be stored as text: each type's SQLite affinity must agree with the
// program's reading of it (a "MEMO" column would turn "0012" into 12).
static void ConfereTiposColunas(Contexto& ctx, const QString& tabela, const QString& arquivo, int linha) {
    db::Recordset rs = ctx.banco.OpenRecordset(
        QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), db::dbOpenSnapshot, {tabela});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tipo = rs.Valor(1).toString();
        if (db::TipoDeTexto(tipo) != db::AfinidadeDeTexto(tipo))
            ctx.erro(arquivo, linha,
                     QStringLiteral("a coluna %1.%2 tem o tipo '%3', que o banco guarda %4 e o programa lê %5; "
                                    "use TEXT(n) ou TEXT para textos")
                         .arg(tabela, rs.Valor(0).toString(), tipo,
                              db::AfinidadeDeTexto(tipo) ? QStringLiteral("como texto") : QStringLiteral("como número"),
                              db::TipoDeTexto(tipo) ? QStringLiteral("como texto") : QStringLiteral("como número")));
    }
}

void CarregaEsquema(Contexto& ctx) {
    // Tables present before the first file count as known; only those that a statement adds have
    // their column types checked.
    QStringList conhecidas = ctx.banco.Tabelas();
    QDir pasta(ctx.fontes.filePath(QStringLiteral("schema")));
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& nome : std::as_const(arquivos)) {
        QString relativo = QStringLiteral("schema/") + nome;
        QFile f(pasta.filePath(nome));
        if (!f.open(QIODevice::ReadOnly)) {
            ctx.erro(relativo, 0, QStringLiteral("não pôde ser lido"));
            continue;
        }
        // Statements are cut where SQLite says one is complete, so that every
        // fault names the line where its statement begins.
        QList<QByteArray> linhas = f.readAll().split('\n');
        QByteArray comando;
        int inicio = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            QByteArray l = linhas[i];
            if (comando.trimmed().isEmpty()) {
                comando.clear();
                inicio = i + 1;
            }
            comando += l + '\n';
            // sqlite3_complete ignores semicolons inside strings and comments, and the inner ones
            // of a CREATE TRIGGER up to its END, so a statement may span many lines.
            if (!sqlite3_complete(comando.constData()))
                continue;
            QByteArray semComentario = comando.trimmed();
            bool vazio = true;
            for (const QByteArray& x : semComentario.split('\n'))
                if (!x.trimmed().isEmpty() && !x.trimmed().startsWith("--"))
                    vazio = false;
            if (!vazio) {
                // The catch is per statement: a rejected one is recorded and reading goes on with
                // the next, which may then fail as well if it depended on it.
                try {
                    ctx.banco.Execute(QString::fromUtf8(comando));
                    for (const QString& t : ctx.banco.Tabelas())
                        if (!conhecidas.contains(t)) {
                            conhecidas << t;
                            ConfereTiposColunas(ctx, t, relativo, inicio);
                        }
                } catch (const db::Erro& e) {
                    ctx.erro(relativo, inicio, e.Description());
                }
            }
            comando.clear();
        }
        // What is left after the last complete statement may be blank lines or "--" lines; other
        // text means a statement that never ended.
        bool sobra = false;
        for (const QByteArray& x : comando.split('\n'))
            if (!x.trimmed().isEmpty() && !x.trimmed().startsWith("--"))
                sobra = true;
        if (sobra)
            ctx.erro(relativo, inicio, QStringLiteral("comando incompleto (falta ';'?)"));
    }
}

// ---------------------------------------------------------------- data

void CarregaDados(Contexto& ctx) {
    QDir pasta(ctx.fontes.filePath(QStringLiteral("data")));
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& nome : arquivos)
        CarregaTsv(ctx, QStringLiteral("data/") + nome);
}

// ---------------------------------------------------------------- steps

QList<Etapa> etapas() {
    // The tables must exist before the later steps fill them, and the check comes last because it
    // looks at what the others loaded.
    return {
        {"esquema", CarregaEsquema},
        {"dicionario", CarregaDicionario},
        {"tabelas de valores", GeraTabelasValores},
        {"dados", CarregaDados},
        {"dicionario e tabelas de valores", ConfereTabelasValores},
    };
}

void Constroi(const QString& pastaFontes, const QString& arquivoBanco) {
    QString temporario = arquivoBanco + QStringLiteral(".novo");
    // An interrupted run may have left this file behind, and the build must start from an empty
    // database.
    QFile::remove(temporario);
    QList<ErroFonte> erros;
    {
        db::Banco banco = db::Banco::Cria(temporario);
        // SQLite does not let this setting change inside a transaction, so it comes before
        // BeginTrans. Losing the temporary file in a crash costs only a new build.
        banco.Execute(QStringLiteral("PRAGMA synchronous=OFF"));
        banco.BeginTrans();
        // SQLite clears this flag at every commit or rollback, so it must follow BeginTrans. It
        // puts off foreign key checks until the commit, so a child table's rows may load before
        // its parent's.
        banco.Execute(QStringLiteral("PRAGMA defer_foreign_keys=ON"));
        Contexto ctx{QDir(pastaFontes), banco, erros};
        for (const Etapa& etapa : etapas()) {
            try {
                etapa.executa(ctx);
            } catch (const db::Erro& e) {
                // A database error that escapes a step is filed under the step's name instead of a
                // file, and the remaining steps still run.
                ctx.erro(QString::fromLatin1(etapa.nome), 0, e.Description());
            }
        }
        if (erros.isEmpty()) {
            try {
                banco.CommitTrans();
            } catch (const db::Erro& e) {
                erros.append({QStringLiteral("data"), 0,
                              QStringLiteral("relacionamentos violados: %1").arg(e.Description())});
                // A commit refused for foreign keys leaves the SQLite transaction open, so it has
                // to be rolled back before closing.
                banco.Rollback();
            }
        } else {
            banco.Rollback();
        }
        // The connection must be closed before the file is removed, checked or moved below.
        banco.Close();
    }
    if (!erros.isEmpty()) {
        QFile::remove(temporario);
        throw FontesInvalidas(erros);
    }
    // Checked before the swap: if this throws, arquivoBanco has not been touched.
    db::Banco::VerificaIntegridade(temporario);
    db::Banco::SubstituiArquivo(temporario, arquivoBanco);
}

// ---------------------------------------------------------------- credentials and program folder

// A copy of origem put in place of destino in one step, with destino's users.
static void CopiaSubstituindo(const QString& origem, const QString& destino) {
    QString temporario = destino + QStringLiteral(".novo");
    // QFile::copy refuses to overwrite, so a leftover temporary would make the copy fail.
    QFile::remove(temporario);
    if (!QFile::copy(origem, temporario))
        throw db::Erro(db::ErroMotor, QStringLiteral("Não foi possível copiar '%1' para '%2'.").arg(origem, destino));
    db::Banco::SubstituiArquivo(temporario, destino);
}

void EscreveCredenciais(const QString& pastaFontes, const QString& pastaSaida) {
    QString origem = QDir(pastaFontes).filePath(QStringLiteral("credenciais.ini"));
    // Read before anything is written, so an error thrown here leaves the output folder as it was.
    db::Credenciais c = db::LeCredenciais(origem);
    CopiaSubstituindo(origem, QDir(pastaSaida).filePath(QStringLiteral("VORN2009V21.ini")));
    db::EscreveArquivoGrupo(QDir(pastaSaida).filePath(QStringLiteral("VORN2009V21.mdw")), c.usuario, c.senha);
}

void Instala(const QString& pastaConstruida, const QString& pastaPrograma) {
    QDir origem(pastaConstruida);
    QDir destino(pastaPrograma);
    if (!destino.exists() && !QDir().mkpath(pastaPrograma))
        throw db::Erro(db::ErroMotor, QStringLiteral("Não foi possível criar a pasta '%1'.").arg(pastaPrograma));
    const QString banco = QStringLiteral("VORN2009V21.MDB");
    if (destino.exists(banco))
        return; // the user's declarations live there, with the account that opens them
    // If a copy fails here the database is still absent, so the next call does not return early
    // and copies everything again.
    for (const QString& nome : {QStringLiteral("VORN2009V21.mdw"), QStringLiteral("VORN2009V21.ini")})
        CopiaSubstituindo(origem.filePath(nome), destino.filePath(nome));
    // The database last: its presence tells that the folder is complete.
    CopiaSubstituindo(origem.filePath(banco), destino.filePath(banco));
}

} // namespace construtor

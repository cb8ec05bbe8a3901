// The database builder's reader of schema files: statements cut and run one by one,
// their column types checked; each input is run in a transaction that is then undone.
// Statements that reach outside the database are kept out, so that no input writes a
// file: ATTACH and pragmas by the connection's authorizer while an input runs, VACUUM
// (INTO a file) by leaving such inputs out.
#include "comum.h"

#include "construtor.h"

#include <QDir>

#include <sqlite3.h>

namespace {

db::Banco banco;
QDir fontes;

bool vigiando = false;

int Autoriza(void*, int acao, const char*, const char*, const char*, const char*) {
    if (!vigiando)
        return SQLITE_OK;
    return acao == SQLITE_ATTACH || acao == SQLITE_DETACH || acao == SQLITE_PRAGMA ? SQLITE_DENY : SQLITE_OK;
}

int Instala(sqlite3* h, const char**, const struct sqlite3_api_routines*) {
    sqlite3_set_authorizer(h, Autoriza, nullptr);
    return SQLITE_OK;
}

void Inicia() {
    fontes = fuzz::FontesConstrutor(QStringLiteral("esquema"), QStringLiteral("schema"), banco);
    banco.Close();
    // Every later connection gets the authorizer; the builder's own pragmas ran above.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(Instala));
    banco = db::Banco::Abrir(fontes.filePath(QStringLiteral("t.db")));
}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray entrada(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    if (entrada.toUpper().contains("VACUUM"))
        return;
    if (!fuzz::GravaEntrada(fontes.filePath(QStringLiteral("schema/01.sql")), dados, tamanho))
        return;
    QList<construtor::ErroFonte> erros;
    construtor::Contexto ctx{fontes, banco, erros};
    vigiando = true;
    try {
        db::Transacao t(banco);
        construtor::CarregaEsquema(ctx);
    } catch (const db::Erro&) {
    }
    vigiando = false;
}

} // namespace

VORN_ALVO_FUZZ(esquema, Inicia, Executa)

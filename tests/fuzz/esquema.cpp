// The database builder's reader of schema files: statements cut and run one by one,
// their column types checked; each input is run in a transaction that is then undone.
// Statements that reach outside the database are kept out, so that no input writes a
// file: ATTACH and pragmas by the connection's authorizer while an input runs, VACUUM
// (INTO a file) by leaving such inputs out.
#include "comum.h"

#include "construtor.h"

#include <QDir>

#include <map>
#include <mutex>

#include <sqlite3.h>

namespace {

db::Banco banco;
QDir fontes;

bool vigiando = false;

using Autorizador = int (*)(void*, int, const char*, const char*, const char*, const char*);

// The authorizer the database layer gives each connection it opens, with its data.
struct DaCamada {
    Autorizador autoriza = nullptr;
    void* dados = nullptr;
};
std::map<sqlite3*, DaCamada> camadas; // by handle; an entry stays where it is
std::mutex camadasTrava;

// The input's guard, then the layer's own authorizer.
int Autoriza(void* dados, int acao, const char* a, const char* b, const char* c, const char* d) {
    if (vigiando && (acao == SQLITE_ATTACH || acao == SQLITE_DETACH || acao == SQLITE_PRAGMA))
        return SQLITE_DENY;
    const auto* camada = static_cast<const DaCamada*>(dados);
    return camada->autoriza ? camada->autoriza(camada->dados, acao, a, b, c, d) : SQLITE_OK;
}

} // namespace

// Every connection's authorizer is set by the layer as it opens it (linked with
// --wrap=sqlite3_set_authorizer): the guard goes in front of it.
extern "C" int __real_sqlite3_set_authorizer(sqlite3* h, Autorizador autoriza, void* dados);
extern "C" int __wrap_sqlite3_set_authorizer(sqlite3* h, Autorizador autoriza, void* dados) {
    DaCamada* camada = nullptr;
    {
        const std::lock_guard<std::mutex> l(camadasTrava);
        camada = &camadas[h];
        *camada = {autoriza, dados};
    }
    return __real_sqlite3_set_authorizer(h, Autoriza, camada);
}

namespace {

void Inicia() {
    fontes = fuzz::FontesConstrutor(QStringLiteral("esquema"), QStringLiteral("schema"), banco);
    banco.Close();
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

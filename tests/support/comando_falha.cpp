/*
 * Makes chosen SQLite calls fail, or runs an action as they begin. Each wrapper passes its kind
 * and statement text to Antes, returns a nonzero code straight to the caller, and otherwise goes
 * on to the real call. The rules and flags are globals of the process, which is why a single
 * ComandoFalha may exist at a time.
 */
#include "comando_falha.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace teste {

namespace {

struct Regra {
    ComandoFalha::Chamada chamada;
    QByteArray trecho;
    int k;
    int codigo;
    bool seguintes;
    int contagem = 0;
    std::function<void()> acao; // run as the k-th call begins
};

// The start-up's check and copy run on two threads: the rules are read under a lock.
std::mutex trava;
std::vector<Regra> regras;
// Whether any rule is armed: the calls of a run without one (every benchmark) pass
// without taking the lock.
std::atomic<bool> armada{false};
bool falhou = false;
ComandoFalha* ativo = nullptr;

} // namespace

ComandoFalha::ComandoFalha() {
    // Throwing here skips the destructor, so the object already active keeps its rules.
    if (ativo)
        throw std::logic_error("ComandoFalha: já há um armado");
    ativo = this;
}

ComandoFalha::~ComandoFalha() {
    Desarma();
    ativo = nullptr;
}

void ComandoFalha::Arma(Chamada chamada, const QByteArray& trecho, int k, int codigo, bool seguintes) {
    const std::lock_guard<std::mutex> l(trava);
    // The action stays empty, which is how Antes knows a rule that fails calls from one that runs
    // an action.
    regras.push_back({chamada, trecho, k, codigo, seguintes});
    falhou = false;
    armada = true;
}

void ComandoFalha::AoChegar(Chamada chamada, const QByteArray& trecho, int k, std::function<void()> acao) {
    const std::lock_guard<std::mutex> l(trava);
    regras.push_back({chamada, trecho, k, SQLITE_OK, false, 0, std::move(acao)});
    armada = true;
}

void ComandoFalha::ArmaConfirmacaoSemDesfazimento() {
    Arma(Execucao, "COMMIT", 1, SQLITE_IOERR_FSYNC);
    Arma(Execucao, "ROLLBACK", 1, SQLITE_IOERR_WRITE, true);
}

// The failure flag outlives the rules, so Falhou still answers afterwards, while Contagem gives 0.
void ComandoFalha::Desarma() {
    const std::lock_guard<std::mutex> l(trava);
    regras.clear();
    armada = false;
}

int ComandoFalha::Contagem(size_t regra) const {
    const std::lock_guard<std::mutex> l(trava);
    return regra < regras.size() ? regras[regra].contagem : 0;
}

bool ComandoFalha::Falhou() const {
    const std::lock_guard<std::mutex> l(trava);
    return falhou;
}

int ComandoFalha::Antes(Chamada chamada, const char* texto, int tamanho) {
    if (!armada.load(std::memory_order_relaxed))
        return SQLITE_OK;
    std::function<void()> acao;
    int codigo = SQLITE_OK;
    {
        const std::lock_guard<std::mutex> l(trava);
        // Asked again under the lock, as the rules may have been cleared since the flag was read.
        if (regras.empty() || !texto)
            return SQLITE_OK;
        // Wraps the caller's bytes without copying; a negative size means the text runs to its
        // terminator.
        const QByteArray sql =
            QByteArray::fromRawData(texto, tamanho < 0 ? qsizetype(std::strlen(texto)) : tamanho);
        // Every matching rule counts the call, even once a code is chosen; the earliest armed rule
        // that fails it gives the code. With k = 2, call 2 fails, and calls 3 onwards too if
        // seguintes is set.
        for (Regra& r : regras) {
            if (r.chamada != chamada || !sql.contains(r.trecho))
                continue;
            ++r.contagem;
            if (r.acao) {
                if (r.contagem == r.k)
                    acao = r.acao;
                continue;
            }
            if (codigo == SQLITE_OK && (r.contagem == r.k || (r.seguintes && r.contagem > r.k)))
                codigo = r.codigo;
        }
        if (codigo != SQLITE_OK)
            falhou = true;
    }
    // Outside the lock: the action may arm another rule.
    if (acao)
        acao();
    // Decided before the action ran, so a rule the action arms first counts at the next call.
    return codigo;
}

} // namespace teste

// The wrapped calls (ld --wrap): the program's calls reach these, and these SQLite.
extern "C" {

int __real_sqlite3_prepare_v2(sqlite3* db, const char* sql, int n, sqlite3_stmt** st, const char** resto);
int __real_sqlite3_step(sqlite3_stmt* st);
int __real_sqlite3_exec(sqlite3* db, const char* sql, int (*cb)(void*, int, char**, char**), void* dados,
                        char** erro);

int __wrap_sqlite3_prepare_v2(sqlite3* db, const char* sql, int n, sqlite3_stmt** st, const char** resto) {
    if (const int rc = teste::ComandoFalha::Antes(teste::ComandoFalha::Preparo, sql, n)) {
        if (st)
            *st = nullptr;
        return rc;
    }
    return __real_sqlite3_prepare_v2(db, sql, n, st, resto);
}

int __wrap_sqlite3_step(sqlite3_stmt* st) {
    // A null statement has no text, so no rule matches and the call reaches SQLite.
    if (const int rc = teste::ComandoFalha::Antes(teste::ComandoFalha::Passo, st ? sqlite3_sql(st) : nullptr, -1))
        return rc;
    return __real_sqlite3_step(st);
}

int __wrap_sqlite3_exec(sqlite3* db, const char* sql, int (*cb)(void*, int, char**, char**), void* dados,
                        char** erro) {
    if (const int rc = teste::ComandoFalha::Antes(teste::ComandoFalha::Execucao, sql, -1)) {
        // SQLite did not run to set the message, so the caller must not find a stale pointer to
        // read or free.
        if (erro)
            *erro = nullptr;
        return rc;
    }
    return __real_sqlite3_exec(db, sql, cb, dados, erro);
}

} // extern "C"

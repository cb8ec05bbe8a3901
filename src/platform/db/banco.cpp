#include "colacao.h"
#include "conexao.h"
#include "diagnostico.h"
#include "erro_motor.h"
#include "recordset_impl.h"

#include "platform/arquivo/arquivo_novo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace db {

// ---------------------------------------------------------------- errors

int NumeroDoCodigo(int codigo) {
    if ((codigo & 0xff) == SQLITE_READONLY) // whatever the engine could not write
        return ErroSomenteLeitura;
    switch (codigo) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return ErroChaveDuplicada;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return ErroRelacionamento;
    case SQLITE_CONSTRAINT_NOTNULL:
        return ErroCampoObrigatorio;
    case SQLITE_CANTOPEN:
        return ErroArquivoNaoEncontrado;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ErroBancoCorrompido;
    default:
        return ErroMotor;
    }
}

namespace {

// The number of a failure of the disk or of a lock (FalhasArmazenamento) for SQLite's
// primary code; 0 for any other.
int NumeroArmazenamento(int primario) {
    switch (primario) {
    case SQLITE_FULL:
        return ErroDiscoCheio;
    case SQLITE_IOERR:
        return ErroDisco;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErroOcupado;
    default:
        return 0;
    }
}

QString TextoArmazenamento(const Conexao* c, int numero) {
    for (const FalhaArmazenamento& f : FalhasArmazenamento)
        if (f.numero == numero)
            return c ? c->textosFalha.value(numero, QString::fromUtf8(f.padrao)) : QString::fromUtf8(f.padrao);
    return {};
}

// Reads the texts once, when the connection opens; a database without the catalogue
// (one being built) keeps the texts above.
void CarregaTextosFalha(Conexao& c) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.h, "SELECT No_Mensagem FROM CB_MENSAGENS WHERE CO_MENSAGEM = ?", -1, &st,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return;
    }
    for (const FalhaArmazenamento& f : FalhasArmazenamento) {
        sqlite3_bind_text(st, 1, f.codigo, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            c.textosFalha.insert(f.numero, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                                               .replace(QLatin1String("##"), QLatin1String("\n")));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

} // namespace

// Whether the system gave an error number on this connection: a failure the engine calls
// damage is then the disk's, whatever the number (a sector that cannot be read, a drive
// or a network share gone, a permission taken away). SQLite's unix file system reports a
// read that fails with EIO, ENXIO or ERANGE as SQLITE_IOERR_CORRUPTFS and a statement then
// ends with SQLITE_CORRUPT, leaving the connection's system error at zero; the database
// file's own last error still holds the number; the integrity check writes a line for a
// page it could not read, whatever the number. Neither number is ever cleared by SQLite:
// every failure that leaves one opens the connection again (falha), so that a number
// here is the one of the failing call, never of an earlier failure the disk got over.
bool Conexao::discoNaoLeu() const {
    if (!h)
        return false;
    if (sqlite3_system_errno(h) != 0)
        return true;
    int numero = 0;
    sqlite3_file_control(h, "main", SQLITE_FCNTL_LAST_ERRNO, &numero);
    return numero != 0;
}

// What a refusal to write on a connection meant to write is: the file's, that cannot be
// written, where the system says so of it (a read-only medium, a permission taken
// away); else the disk's, which failed to open it for writing.
static int CodigoDaRecusa(const QString& arquivo) {
    return ::access(QFile::encodeName(arquivo).constData(), W_OK) == 0 ? SQLITE_IOERR : SQLITE_READONLY;
}

bool Conexao::escritaRecusadaSemQuerer(int codigo) const {
    // A folder where no journal can be made refuses the write, not the connection.
    if (!h || (codigo & 0xff) != SQLITE_READONLY || codigo == SQLITE_READONLY_DIRECTORY || !paraEscrever())
        return false;
    // A caller that made the connection read-only (query_only) is refused as it asked.
    sqlite3_stmt* st = nullptr;
    bool soConsulta = true;
    if (sqlite3_prepare_v2(h, "PRAGMA query_only", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        soConsulta = sqlite3_column_int(st, 0) != 0;
    sqlite3_finalize(st);
    return !soConsulta;
}

bool Conexao::confirmadaNoArquivo(int rc) const {
    return h && sqlite3_get_autocommit(h) && (rc == SQLITE_IOERR_UNLOCK || rc == SQLITE_IOERR_RDLOCK);
}

void Conexao::confirmadaApesarDaFalha() {
    nivel = 0;
    esqueceChaves(); // other connections may write from now on
    formaMudou = false;
    reabre();
}

FalhaDescrita DescreveFalha(sqlite3* h, int rc, const Conexao* c, const QString& contexto, bool abertura) {
    int codigo = h ? sqlite3_extended_errcode(h) : rc;
    if ((codigo & 0xff) != (rc & 0xff))
        codigo = rc;
    int primario = codigo & 0xff;
    FalhaDescrita d;
    d.codigo = codigo;
    // Damage as the engine calls it, where the system said a read of the disk failed,
    // is the disk's.
    if ((primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB) && c && c->discoNaoLeu()) {
        primario = SQLITE_IOERR;
        d.discoPeloSistema = true;
    }
    // A file a statement could not open (its journal) is the disk's failure, unless the
    // system said that the file or its folder may not be written.
    if (primario == SQLITE_CANTOPEN && !abertura && h) {
        const int numero = sqlite3_system_errno(h);
        if (numero != 0 && numero != EACCES && numero != EPERM && numero != EROFS)
            primario = SQLITE_IOERR;
    }
    if (const int numero = NumeroArmazenamento(primario)) {
        d.numero = numero;
        d.texto = TextoArmazenamento(c, numero);
        return d;
    }
    const QString arquivo = c ? c->arquivo : QString();
    if (abertura && primario == SQLITE_CANTOPEN) {
        d.numero = ErroArquivoNaoEncontrado;
        d.texto = QStringLiteral("Não foi possível abrir o arquivo '%1'.").arg(arquivo);
        return d;
    }
    if (abertura && (primario == SQLITE_NOTADB || primario == SQLITE_CORRUPT)) {
        d.numero = ErroBancoCorrompido;
        d.texto = QStringLiteral("O arquivo '%1' não é um banco de dados ou está corrompido.").arg(arquivo);
        return d;
    }
    d.numero = NumeroDoCodigo(codigo);
    d.texto = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(codigo));
    if (!contexto.isEmpty())
        d.texto = contexto + ": " + d.texto;
    d.doMotor = true;
    return d;
}

void LancaErroSqlite(sqlite3* h, int rc, const QString& contexto) {
    const FalhaDescrita d = DescreveFalha(h, rc, nullptr, contexto);
    if (d.doMotor)
        throw ErroDoMotor(d.numero, d.texto);
    throw Erro(d.numero, d.texto);
}

void Conexao::descarta() {
    esqueceChaves();
    ++serieTransacao;
    nivel = 0;
    ++desfeitas;
    orfas += guardas;
    guardas = 0;
    esqueceFormas(); // a rolled-back CREATE or ALTER is gone
    if (formaMudou)
        esqueceComandos();
    formaMudou = false;
}

quint64 Conexao::NovaGeracaoFormas() {
    static std::atomic<quint64> ultima{0};
    return ultima.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Conexao::esqueceFormas() {
    campos.clear();
    derivados.clear();
    gravacao.clear();
    chaves.clear();
    geracaoFormas = NovaGeracaoFormas(); // the query descriptions go with them
    gatilhosDeEscrita = -1;
}

bool Conexao::temGatilhosDeEscrita() const {
    if (gatilhosDeEscrita < 0) {
        sqlite3_stmt* st = nullptr;
        const char* sql = "SELECT 1 FROM (SELECT sql FROM sqlite_master WHERE type = 'trigger' UNION ALL "
                          "SELECT sql FROM sqlite_temp_master WHERE type = 'trigger') "
                          "WHERE sql LIKE '%INSERT%' OR sql LIKE '%UPDATE%'";
        if (const int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr); rc != SQLITE_OK)
            falhaLeitura(st, rc);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            falhaLeitura(st, rc);
        sqlite3_finalize(st);
        gatilhosDeEscrita = rc == SQLITE_ROW ? 1 : 0;
    }
    return gatilhosDeEscrita == 1;
}

void Conexao::esqueceComandos() {
    for (const auto& [texto, g] : comandos)
        if (!g.emUso) // a statement in use is finalized by its Comando
            sqlite3_finalize(g.st);
    comandos.clear();
    ++geracaoComandos;
    recentes.Limpa();
}

void Conexao::depoisDeEscrever(const Comando& cmd) {
    if (cmd.mudaForma()) {
        // A statement prepared before tells the old shape until it is run again.
        esqueceComandos();
        esqueceFormas();
        esqueceChaves(); // a table dropped and made again numbers its keys anew
        if (nivel > 0)
            formaMudou = true;
    } else if (cmd.nomeiaSequencia()) {
        esqueceChaves();
    }
}

void Conexao::exigeTransacaoViva() {
    // A transaction the engine dropped without the layer seeing it (a failure told
    // through another path) is discarded here, before anything is written on its own.
    if (nivel > 0 && h && sqlite3_get_autocommit(h))
        descarta();
    if (orfas > 0)
        throw TransacaoDesfeita(ErroTransacao,
                                QStringLiteral("A transação em curso foi desfeita por uma falha anterior; nada "
                                               "mais é gravado até que ela termine."));
}

void Conexao::falha(int rc, const QString& contexto) {
    FalhaDescrita d = DescreveFalha(h, rc, this, contexto);
    // A connection meant to write that the engine refuses to write through holds the
    // file as it could open it once (read-only, or a file since moved): the disk's
    // failure, or the file's that cannot be written where the system says so. It is
    // opened again, so that the next call writes as soon as the disk lets it.
    const bool recusada = escritaRecusadaSemQuerer(d.codigo);
    if (recusada)
        d = DescreveFalha(nullptr, CodigoDaRecusa(arquivo), this, contexto);
    const int primario = d.codigo & 0xff;
    // A failed statement's rows are undone, those the hook saw with them.
    esqueceChaves();
    const bool naoConfiavel = ErroDeArmazenamento(d.numero) || primario == SQLITE_NOMEM ||
                              primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB || recusada;
    // The system's word on the file stays with it until another failure: the connection
    // is opened again at the next call, so that a later failure is told by what the
    // system says of that one. The transaction cannot outlive the handle, whatever the
    // failure (a journal that cannot be opened, a lock the system refuses): it is
    // rolled back and discarded first, and the caller told so.
    const bool abreDeNovo = h && (d.discoPeloSistema || discoNaoLeu() || recusada);
    const bool desfeita = h && nivel > 0 && (naoConfiavel || abreDeNovo || sqlite3_get_autocommit(h));
    if (desfeita) {
        desfazNoMotor();
        descarta();
    }
    if (abreDeNovo)
        reabre();
    if (desfeita) {
        if (d.doMotor)
            throw TransacaoDesfeitaDoMotor(d.numero, d.texto);
        throw TransacaoDesfeita(d.numero, d.texto);
    }
    if (d.doMotor)
        throw ErroDoMotor(d.numero, d.texto);
    throw Erro(d.numero, d.texto);
}

void Conexao::desfazNoMotor() {
    if (!h || sqlite3_get_autocommit(h))
        return;
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    // A rollback that fails (the disk, a statement still writing) would leave the
    // transaction open for the rest of the session: every later one refused, and this
    // connection reading its own lost work. Closing the connection gives the transaction
    // up; the journal it leaves is rolled back by the next read, here or elsewhere.
    if (!sqlite3_get_autocommit(h))
        largaHandle();
}

void Conexao::falhaLeitura(sqlite3_stmt* st, int rc) const {
    sqlite3_finalize(st);
    // The schema and the tables' descriptions are read as any other rows: a failure of
    // the disk or a lock is told as such, and a transaction it took with it is gone.
    const_cast<Conexao*>(this)->falha(rc);
}

// ---------------------------------------------------------------- statements

Conexao::~Conexao() { fecha(); }

void Conexao::fecha() {
    reabrir = false;
    if (nivel > 0)
        descarta();
    orfas = guardas = 0;
    esqueceChaves();
    esqueceComandos();
    esqueceFormas();
    propriedades.clear();
    propriedadesCarregadas = false;
    if (h) {
        sqlite3_close_v2(h);
        h = nullptr;
    }
}

QStringView InicioDoComando(QStringView sql) {
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.sliced(i).startsWith(u"--")) {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (sql.sliced(i).startsWith(u"/*")) {
            const qsizetype fim = sql.indexOf(u"*/", i + 2);
            i = fim < 0 ? n : fim + 2;
        } else {
            break;
        }
    }
    return sql.sliced(i);
}

namespace {

bool MudaForma(const QString& sql) {
    const QStringView inicio = InicioDoComando(sql);
    return inicio.startsWith(u"CREATE", Qt::CaseInsensitive) || inicio.startsWith(u"ALTER", Qt::CaseInsensitive) ||
           inicio.startsWith(u"DROP", Qt::CaseInsensitive);
}

std::atomic<quint64> preparados{0}; // statements prepared by the process, for tests of the cache

bool NomeiaSequencia(const QString& sql) { return sql.contains(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive); }

// The settings a PRAGMA makes that live as long as the handle, and so would be lost by a
// connection opened again. Not among them: what the file itself keeps (user_version,
// application_id, page_size, auto_vacuum, encoding), defer_foreign_keys, which ends with
// its transaction, the process's own limits and folders, and the pragmas that read or do
// something once (table_info, integrity_check, optimize, ...).
constexpr const char* AjustesDaConexao[] = {
    "analysis_limit", "automatic_index", "busy_timeout", "cache_size", "cache_spill", "case_sensitive_like",
    "cell_size_check", "checkpoint_fullfsync", "foreign_keys", "fullfsync", "ignore_check_constraints",
    "journal_mode", "journal_size_limit", "legacy_alter_table", "locking_mode", "max_page_count", "mmap_size",
    "query_only", "read_uncommitted", "recursive_triggers", "reverse_unordered_selects", "secure_delete",
    "synchronous", "temp_store", "threads", "trusted_schema", "wal_autocheckpoint", "writable_schema",
};

// The modes the layer accepts, each as its full name: in each of them a COMMIT that fails
// is done only when the step that failed is the lock's lowering (confirmadaNoArquivo).
// Refused are the journal kept or truncated (PERSIST, TRUNCATE) and the file held in
// exclusive mode: in these the engine syncs the journal once more after the commit's end
// is in the file, so a COMMIT whose last sync fails would be told as failed while the
// file holds its work. Refused too are the journal in memory and none (MEMORY, OFF): no
// journal on the disk puts the file back when a write of the COMMIT fails, which leaves
// it damaged, or told as failed while it holds the work. SQLite takes a journal mode's
// value as the first mode whose name begins with it ("t" is TRUNCATE, "" DELETE): only a
// full name is taken here, so that no value can mean to the engine a mode this list does
// not name.
bool ModoAceito(const QByteArray& pragma, const QByteArray& modo) {
    if (pragma == "journal_mode")
        return modo == "delete" || modo == "wal";
    if (pragma == "locking_mode")
        return modo == "normal";
    return true;
}

// The connection's authorizer: SQLite tells it each PRAGMA of a statement it prepares,
// with the name, the value and the schema as it read them, whatever the text's comments,
// quotes or brackets. A journal or locking mode the layer refuses fails the preparation,
// before anything is set; a setting of the connection is noted for the statement
// (Conexao::preparo), to be kept once it runs.
int Autoriza(void* dados, int acao, const char* nome, const char* valor, const char* base, const char*) {
    if (acao != SQLITE_PRAGMA || !nome || !valor) // a PRAGMA without a value only reads
        return SQLITE_OK;
    auto& c = *static_cast<Conexao*>(dados);
    const QByteArray pragma = QByteArray(nome).toLower();
    if (!ModoAceito(pragma, QByteArray(valor).toLower())) {
        c.preparo.recusa = QStringLiteral("O modo %1 de %2 não é aceito: a confirmação de uma transação não poderia "
                                          "dizer o que o arquivo guarda.")
                               .arg(QString::fromUtf8(valor).toUpper(), QString::fromLatin1(pragma));
        return SQLITE_DENY;
    }
    for (const char* ajuste : AjustesDaConexao)
        if (pragma == ajuste) {
            c.preparo.ajuste = (base ? QByteArray(base).toLower() : QByteArrayLiteral("main")) + '.' + pragma;
            break;
        }
    return SQLITE_OK;
}

// Every row this connection inserts or changes, while key numbers are kept: a key
// given by the table or written by a statement moves the table's next number past it.
// A key once given is not given again, so a deleted row changes nothing.
void AoGravarLinha(void* dados, int operacao, const char* base, const char* tabela, sqlite3_int64 rowid) {
    auto& c = *static_cast<Conexao*>(dados);
    if (operacao == SQLITE_DELETE)
        return;
    if (std::strcmp(base, "main") != 0) { // a table of another schema may share the name
        c.proximasChaves.clear();
        return;
    }
    for (Conexao::ProximaChave& p : c.proximasChaves)
        if (p.nome == tabela)
            p.proxima = std::max(p.proxima, qint64(rowid) + 1);
}

} // namespace

void Conexao::anotaAjuste(const QByteArray& nome, const QByteArray& texto) {
    if (nome.isEmpty())
        return;
    std::erase_if(ajustes, [&nome](const Ajuste& a) { return a.nome == nome; });
    ajustes.push_back({nome, texto});
}

void Conexao::ajusta(const QByteArray& texto) {
    pronta();
    preparo = {};
    if (const int rc = sqlite3_exec(h, texto.constData(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        if (!preparo.recusa.isEmpty())
            throw Erro(ErroMotor, preparo.recusa);
        falha(rc);
    }
    anotaAjuste(preparo.ajuste, texto);
}

const Conexao::Ajuste* Conexao::ajusteDe(const QByteArray& nome) const {
    for (const Ajuste& a : ajustes)
        if (a.nome == nome)
            return &a;
    return nullptr;
}

bool Conexao::chaveGuardada(const QString& tabela, qint64& proxima) const {
    for (const ProximaChave& p : proximasChaves)
        if (p.tabela == tabela) {
            proxima = p.proxima;
            return true;
        }
    return false;
}

void Conexao::guardaChave(const QString& tabela, qint64 proxima) {
    if (nivel == 0 || !h) // between transactions other connections may write
        return;
    if (proximasChaves.empty())
        sqlite3_update_hook(h, AoGravarLinha, this);
    proximasChaves.push_back({tabela, tabela.toUtf8(), proxima});
}

void Conexao::esqueceChaves() {
    if (proximasChaves.empty())
        return;
    proximasChaves.clear();
    if (h)
        sqlite3_update_hook(h, nullptr, nullptr);
}

sqlite3_stmt* Conexao::prepara(const QString& sql, ComandoGuardado*& guardado) {
    pronta();
    guardado = nullptr;
    auto& recente = recentes.De(sql);
    ComandoGuardado* achado = Recentes<ComandoGuardado>::Valor(recente, sql);
    if (!achado) {
        if (auto it = comandos.find(sql); it != comandos.end()) {
            achado = &it->second;
            recente = {it->first, achado};
        }
    }
    if (achado && !achado->emUso) {
        achado->emUso = true;
        achado->uso = ++relogioComandos;
        guardado = achado;
        return achado->st;
    }
    QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    preparo = {};
    int rc = sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &st, &resto);
    if (rc != SQLITE_OK) {
        if (!preparo.recusa.isEmpty()) // a mode refused, nothing set
            throw Erro(ErroMotor, preparo.recusa);
        falha(rc);
    }
    preparados.fetch_add(1, std::memory_order_relaxed);
    // Nothing but blanks and comments may follow the statement: a second one would not run.
    if (resto && !InicioDoComando(QString::fromUtf8(resto)).isEmpty()) {
        sqlite3_finalize(st);
        throw Erro(ErroMotor, QStringLiteral("Mais de um comando no mesmo texto: %1").arg(sql));
    }
    if (!st) // empty statement
        throw Erro(ErroMotor, QStringLiteral("Comando vazio."));
    if (achado)
        return st; // the text runs inside itself: this one is not kept
    // A full cache gives up the statement not in use that was taken least recently, so
    // that the ones a long run takes for every record stay prepared however many
    // others it runs between them.
    if (comandos.size() >= MaximoComandos) {
        auto velho = comandos.end();
        for (auto it = comandos.begin(); it != comandos.end(); ++it)
            if (!it->second.emUso && (velho == comandos.end() || it->second.uso < velho->second.uso))
                velho = it;
        if (velho != comandos.end()) {
            sqlite3_finalize(velho->second.st);
            recentes.Esquece(&velho->second);
            comandos.erase(velho);
        }
    }
    try {
        auto [novo, inserido] = comandos.emplace(
            sql, ComandoGuardado{{}, st, true, MudaForma(sql), NomeiaSequencia(sql), preparo.ajuste,
                                 ++relogioComandos});
        guardado = &novo->second;
        recente = {novo->first, guardado};
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    return st;
}

namespace {
// The most room a statement keeps for one parameter's text between runs.
constexpr size_t MaximoGuardado = 64 * 1024;
} // namespace

Comando::Comando(Conexao& c, const QString& sql) : c_(c), sql_(sql) {
    st_ = c.prepara(sql, guardado_);
    geracao_ = c.geracaoComandos;
    if (guardado_)
        textos_.swap(guardado_->textos);
    // A statement not kept was prepared just now: what SQLite read in it is still there.
    ajuste_ = guardado_ ? guardado_->ajuste : c.preparo.ajuste;
}

Comando::~Comando() {
    if (!st_)
        return;
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    if (guardado_ && c_.geracaoComandos == geracao_) {
        guardado_->emUso = false;
        for (TextoLigado& t : textos_) {
            t.bytes = QByteArray(); // a blob's bytes are not kept, only the room
            if (t.capacidade > MaximoGuardado) { // nor room for a text out of the ordinary
                t.espaco.reset();
                t.capacidade = 0;
            }
        }
        guardado_->textos.swap(textos_);
        return;
    }
    sqlite3_finalize(st_);
}

bool Comando::mudaForma() const { return guardado_ ? guardado_->mudaForma : MudaForma(sql_); }
bool Comando::nomeiaSequencia() const { return guardado_ ? guardado_->nomeiaSequencia : NomeiaSequencia(sql_); }

namespace {

// Writes the text in UTF-8 at p, which has room for three bytes a code unit, and gives
// the bytes written; -1, with the text left to Qt, when it holds a surrogate code unit
// (a pair, or half of one, which Qt writes out its own way). The other code units are
// written as QString::toUtf8 writes them.
qsizetype EscreveUtf8(QStringView texto, char* p) {
    char* const inicio = p;
    const char16_t* u16 = texto.utf16();
    const char16_t* const fim = u16 + texto.size();
    while (u16 != fim) {
        // Four ASCII code units at a time, the common case of the program's texts.
        if (fim - u16 >= 4) {
            quint64 quatro;
            std::memcpy(&quatro, u16, sizeof quatro);
            if ((quatro & 0xFF80FF80FF80FF80ull) == 0) {
                p[0] = char(u16[0]);
                p[1] = char(u16[1]);
                p[2] = char(u16[2]);
                p[3] = char(u16[3]);
                p += 4;
                u16 += 4;
                continue;
            }
        }
        const char16_t u = *u16++;
        if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            return -1;
        } else {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
    return p - inicio;
}

} // namespace

TextoLigado& Comando::textoLigado(int i) {
    if (textos_.size() < size_t(i))
        textos_.resize(size_t(i));
    return textos_[size_t(i) - 1];
}

int Comando::ligaTexto(int i, QByteArray bytes, bool blob) {
    // The engine reads the bytes where they are, kept here until the next value of the
    // parameter or the end of the statement's run (reset and cleared before they go).
    const char* p = bytes.isNull() ? "" : bytes.constData();
    const int rc = blob ? sqlite3_bind_blob(st_, i, p, int(bytes.size()), SQLITE_STATIC)
                        : sqlite3_bind_text(st_, i, p, int(bytes.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        textoLigado(i).bytes = std::move(bytes);
    return rc;
}

int Comando::ligaTexto(int i, const QString& texto) {
    // Written out in the parameter's own room, which stays where it is until the next
    // value of the parameter (reset and cleared before that) or the statement's end.
    if (i < 1 || i > sqlite3_bind_parameter_count(st_) || sqlite3_stmt_busy(st_))
        return ligaTexto(i, texto.toUtf8(), false); // refused as before, the room untouched
    TextoLigado& t = textoLigado(i);
    const size_t maximo = size_t(texto.size()) * 3;
    if (t.capacidade < maximo || !t.espaco) {
        const size_t nova = std::max<size_t>(maximo, 64);
        t.espaco = std::make_unique<char[]>(nova);
        t.capacidade = nova;
    }
    const qsizetype n = EscreveUtf8(texto, t.espaco.get());
    if (n < 0)
        return ligaTexto(i, texto.toUtf8(), false);
    if (i <= 64)
        textosInteiros_ |= quint64(1) << (i - 1);
    return sqlite3_bind_text(st_, i, t.espaco.get(), int(n), SQLITE_STATIC);
}

void Comando::liga(int i, const QVariant& v) {
    int rc;
    if (i >= 1 && i <= 64)
        textosInteiros_ &= ~(quint64(1) << (i - 1));
    if (v.isNull()) {
        rc = sqlite3_bind_null(st_, i);
    } else {
        // The common kinds read in place, without converting a copy.
        switch (v.typeId()) {
        case QMetaType::Int:
            rc = sqlite3_bind_int64(st_, i, *static_cast<const int*>(v.constData()));
            break;
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(st_, i, *static_cast<const qlonglong*>(v.constData()));
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(st_, i, *static_cast<const double*>(v.constData()));
            break;
        case QMetaType::QString:
            rc = ligaTexto(i, *static_cast<const QString*>(v.constData()));
            break;
        case QMetaType::Bool:
            rc = sqlite3_bind_int(st_, i, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(st_, i, v.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(st_, i, qint64(v.toULongLong()));
            break;
        case QMetaType::Float:
            rc = sqlite3_bind_double(st_, i, v.toDouble());
            break;
        case QMetaType::QByteArray:
            rc = ligaTexto(i, v.toByteArray(), true);
            break;
        default:
            rc = ligaTexto(i, v.toString().toUtf8(), false);
            break;
        }
    }
    if (rc != SQLITE_OK)
        c_.falha(rc, sql_);
}

void Comando::liga(const QVariantList& parametros, int primeiro) {
    int esperados = sqlite3_bind_parameter_count(st_);
    if (parametros.size() + primeiro - 1 != esperados)
        throw Erro(ErroMotor, QStringLiteral("O comando espera %1 parâmetros e recebeu %2: %3")
                                  .arg(esperados - primeiro + 1)
                                  .arg(parametros.size())
                                  .arg(sql_));
    for (int k = 0; k < parametros.size(); ++k)
        liga(primeiro + k, parametros[k]);
}

bool Comando::passo() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        if (!ajuste_.isEmpty()) // made: kept for the connection opened again
            c_.anotaAjuste(ajuste_, sql_.toUtf8());
        return rc == SQLITE_ROW;
    }
    sqlite3_reset(st_);
    c_.falha(rc);
}

QVariant LeColuna(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
    }
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    default:
        return QVariant();
    }
}

// ---------------------------------------------------------------- descriptions

int InfoCampo::atributos() const {
    int a = (tipo == dbText || tipo == dbMemo) ? dbVariableField : dbFixedField;
    if (autoNumero)
        a = dbFixedField | dbAutoIncrField;
    return a | dbUpdatableField;
}

void TipoDeclarado(const QString& declarado, int& tipo, int& tamanho) {
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z ]+?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\))?\\s*$"));
    auto m = re.match(declarado);
    QString nome = m.hasMatch() ? m.captured(1).toUpper() : declarado.toUpper();
    int largura = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    if (nome == "TEXT" || nome == "VARCHAR" || nome == "CHAR" || nome == "NVARCHAR") {
        tipo = largura > 0 ? dbText : dbMemo;
        tamanho = largura;
    } else if (nome == "MEMO" || nome == "CLOB") {
        tipo = dbMemo;
        tamanho = 0;
    } else if (nome == "BOOLEAN" || nome == "BIT" || nome == "YESNO") {
        tipo = dbBoolean;
        tamanho = 1;
    } else if (nome == "BYTE" || nome == "TINYINT") {
        tipo = dbByte;
        tamanho = 1;
    } else if (nome == "SMALLINT" || nome == "SHORT") {
        tipo = dbInteger;
        tamanho = 2;
    } else if (nome == "INTEGER" || nome == "INT" || nome == "LONG") {
        tipo = dbLong;
        tamanho = 4;
    } else if (nome == "CURRENCY" || nome == "MONEY") {
        tipo = dbCurrency;
        tamanho = 8;
    } else if (nome == "SINGLE") {
        tipo = dbSingle;
        tamanho = 4;
    } else if (nome == "DATETIME" || nome == "DATE") {
        tipo = dbDate;
        tamanho = 8;
    } else if (nome.isEmpty()) { // an expression of a query
        tipo = dbText;
        tamanho = 0;
    } else {
        tipo = dbDouble;
        tamanho = 8;
    }
}

bool TipoDeTexto(const QString& declarado) {
    int tipo = 0, tamanho = 0;
    TipoDeclarado(declarado, tipo, tamanho);
    return tipo == dbText || tipo == dbMemo;
}

char Afinidade(const QString& declarado) {
    // SQLite's rules, in their order: "INT" gives integer affinity before any other.
    const QString t = declarado.toUpper();
    if (t.contains(QLatin1String("INT")))
        return 'I';
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return 'T';
    if (t.contains(QLatin1String("BLOB")) || t.trimmed().isEmpty())
        return 'B';
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return 'R';
    return 'N';
}

bool AfinidadeDeTexto(const QString& declarado) { return Afinidade(declarado) == 'T'; }

static QVariant LiteralPadrao(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    while (t.startsWith('(') && t.endsWith(')'))
        t = t.mid(1, t.size() - 2).trimmed();
    if (t.size() >= 2 && t.startsWith('\'') && t.endsWith('\''))
        return QVariant(t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'")));
    bool ok = false;
    qint64 i = t.toLongLong(&ok);
    if (ok)
        return QVariant(i);
    double d = t.toDouble(&ok);
    if (ok)
        return QVariant(d);
    return QVariant(); // an expression: the database applies it
}

QList<InfoCampo> Conexao::leCampos(const QString& tabela, QList<ComoGrava>& comoGrava) const {
    QList<InfoCampo> lista;
    QByteArray nomeTabela = tabela.toUtf8();
    sqlite3_stmt* st = nullptr;
    QByteArray sql = "PRAGMA table_info(\"" + QByteArray(nomeTabela).replace("\"", "\"\"") + "\")";
    if (const int rc = sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr); rc != SQLITE_OK)
        falhaLeitura(st, rc);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        InfoCampo c;
        c.nome = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        QString declarado = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        TipoDeclarado(declarado, c.tipo, c.tamanho);
        ComoGrava g{Afinidade(declarado), false};
        c.obrigatorio = sqlite3_column_int(st, 3) != 0;
        if (sqlite3_column_type(st, 4) != SQLITE_NULL) {
            const QString padrao = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
            c.padrao = LiteralPadrao(padrao);
            g.padraoCalculado = c.padrao.isNull() && padrao.trimmed().compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0;
        }
        comoGrava.append(g);
        c.chave = sqlite3_column_int(st, 5) != 0;
        lista.append(c);
    }
    if (rc != SQLITE_DONE)
        falhaLeitura(st, rc);
    sqlite3_finalize(st);
    if (lista.isEmpty())
        throw Erro(ErroItemNaoEncontrado, QStringLiteral("A tabela '%1' não existe.").arg(tabela));
    for (InfoCampo& c : lista) {
        int autoinc = 0;
        int pk = 0;
        if (sqlite3_table_column_metadata(h, nullptr, nomeTabela.constData(), c.nome.toUtf8().constData(),
                                          nullptr, nullptr, nullptr, &pk, &autoinc) == SQLITE_OK)
            c.autoNumero = autoinc != 0;
    }
    return lista;
}

const QList<InfoCampo>& Conexao::camposDe(const QString& tabela) const {
    const NomeSemCaixa nome{tabela};
    auto it = campos.find(nome);
    if (it == campos.end()) {
        QList<ComoGrava> g;
        it = campos.insert(nome, leCampos(tabela, g));
        gravacao.insert(nome, g);
    }
    return it.value();
}

const QList<Conexao::ComoGrava>& Conexao::gravacaoDe(const QString& tabela) const {
    camposDe(tabela);
    return *gravacao.constFind(NomeSemCaixa{tabela});
}

const QStringList& Conexao::chaveDe(const QString& tabela) const {
    const NomeSemCaixa nome{tabela};
    auto it = chaves.find(nome);
    if (it != chaves.end())
        return it.value();
    QStringList chave;
    QHash<QString, bool> obrigatorio;
    for (const InfoCampo& c : camposDe(tabela)) {
        if (c.chave)
            chave << c.nome;
        obrigatorio.insert(c.nome.toLower(), c.obrigatorio);
    }
    if (chave.isEmpty()) {
        const auto consulta = [this](const QString& sql) {
            QList<QStringList> linhas;
            sqlite3_stmt* st = nullptr;
            if (const int rc = sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr); rc != SQLITE_OK)
                falhaLeitura(st, rc);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                QStringList l;
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    l << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                linhas << l;
            }
            if (rc != SQLITE_DONE)
                falhaLeitura(st, rc);
            sqlite3_finalize(st);
            return linhas;
        };
        const QString aspas = QString(tabela).replace(QLatin1Char('"'), QLatin1String("\"\""));
        // index_list: seq, name, unique, origin, partial; oldest constraint last.
        QList<QStringList> indices = consulta(QStringLiteral("PRAGMA index_list(\"%1\")").arg(aspas));
        std::reverse(indices.begin(), indices.end());
        for (const QStringList& indice : std::as_const(indices)) {
            if (indice.value(2) != QLatin1String("1") || indice.value(4) == QLatin1String("1"))
                continue;
            QStringList colunas;
            bool todas = true;
            const QString idx = QString(indice.value(1)).replace(QLatin1Char('"'), QLatin1String("\"\""));
            for (const QStringList& coluna : consulta(QStringLiteral("PRAGMA index_info(\"%1\")").arg(idx))) {
                const QString c = coluna.value(2);
                todas = todas && !c.isEmpty() && obrigatorio.value(c.toLower(), false);
                colunas << c;
            }
            if (todas && !colunas.isEmpty()) {
                chave = colunas;
                break;
            }
        }
    }
    return chaves.insert(nome, chave).value();
}

// ---------------------------------------------------------------- Banco

Banco::Banco() = default;
Banco::~Banco() = default;
Banco::Banco(const Banco&) = default;
Banco& Banco::operator=(const Banco&) = default;
Banco::Banco(std::shared_ptr<Conexao> c) : c_(std::move(c)) {}

// SQLite's count of the memory it holds is kept under one lock of the process, taken at
// every allocation; nothing reads the count, and connections on two threads (the
// start-up's check and compaction) would wait on each other for it. It can only be
// turned off before SQLite starts: once it has, the call fails and changes nothing.
static void DispensaContagemMemoria() {
    static const bool feito = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)feito;
}

// Opens the connection's file and sets it up as every connection of the program is:
// extended result codes, the wait on a lock, the collations and the pragmas. On a
// failure the handle is closed and the error thrown.
static void Conecta(Conexao& c) {
    const QString& arquivo = c.arquivo;
    // A file read as one that does not change is named in a URI, which says so: no lock
    // is taken on it, no journal or log beside it is looked for, made or rolled back.
    const QByteArray nome = !c.imutavel ? QFile::encodeName(arquivo)
                                        : QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()).toEncoded() +
                                              QByteArrayLiteral("?immutable=1");
    int rc = sqlite3_open_v2(nome.constData(), &c.h, c.flags, nullptr);
    const auto fecha = [&c] {
        sqlite3_close_v2(c.h);
        c.h = nullptr;
    };
    // A failure of the opening or of the set-up after it: the disk or a lock (a journal
    // left behind that cannot be rolled back now) told as such, a file that is not a
    // database or is damaged as that, anything else (memory, a passing error) in the
    // engine's own words: the user's file is never called corrupt for it.
    const auto falhaAbertura = [&c, &fecha](int codigo) {
        const FalhaDescrita d = DescreveFalha(c.h, codigo, &c, {}, true);
        fecha();
        if (d.doMotor)
            throw ErroDoMotor(d.numero, d.texto);
        throw Erro(d.numero, d.texto);
    };
    if (rc != SQLITE_OK)
        falhaAbertura(rc);
    // When the system refuses to open the file for writing, SQLite opens it read-only on
    // its own and says nothing: a connection meant to write would then refuse every
    // write until the program ends. That is a failed opening (the next call tries
    // again), told as the disk's failure, or as a file that cannot be written where the
    // system says so.
    if (c.paraEscrever() && sqlite3_db_readonly(c.h, "main") == 1) {
        fecha();
        const FalhaDescrita d = DescreveFalha(nullptr, CodigoDaRecusa(arquivo), &c, {}, true);
        if (d.doMotor)
            throw ErroDoMotor(d.numero, d.texto);
        throw Erro(d.numero, d.texto);
    }
    sqlite3_extended_result_codes(c.h, 1);
    sqlite3_busy_timeout(c.h, 5000);
    sqlite3_set_authorizer(c.h, Autoriza, &c);
    if (c.textosFalha.isEmpty())
        CarregaTextosFalha(c);
    try {
        RegistraColacoes(c.h);
    } catch (...) {
        fecha();
        throw;
    }
    // Reading the schema tells a database from any other file.
    // The journal is a rollback journal beside the file, deleted at each commit, with
    // every commit synced in full: once a write is confirmed it is in the database file
    // itself. The program puts a compacted copy in place of the file by a rename and the
    // backups and the previous year's database are read from the one file; a write-ahead
    // log would hold confirmed work in a second file that neither carries. A file left in
    // write-ahead mode by another tool is put back.
    // A file only read keeps its journal mode: nothing is set that would write it.
    char* erro = nullptr;
    rc = sqlite3_exec(c.h,
                      c.paraEscrever() ? "PRAGMA foreign_keys=ON; SELECT count(*) FROM sqlite_master; "
                                         "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                                       : "PRAGMA foreign_keys=ON; SELECT count(*) FROM sqlite_master;",
                      nullptr, nullptr, &erro);
    sqlite3_free(erro);
    if (rc != SQLITE_OK)
        falhaAbertura(rc);
    // The settings callers made on the connection, in their order: a connection opened
    // again (a failure the system told) is the one they set up, or none.
    for (const Conexao::Ajuste& a : c.ajustes)
        if (rc = sqlite3_exec(c.h, a.texto.constData(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
            falhaAbertura(rc);
}

static std::shared_ptr<Conexao> AbreConexao(const QString& arquivo, int flags, bool imutavel = false) {
    DispensaContagemMemoria();
    auto c = std::make_shared<Conexao>();
    c->arquivo = arquivo;
    c->flags = flags;
    c->imutavel = imutavel;
    Conecta(*c);
    // Opened again, the file is there: the connection does not create it.
    c->flags &= ~SQLITE_OPEN_CREATE;
    return c;
}

void Conexao::reabre() {
    if (nivel > 0) {
        // Closing the handle would give the transaction up behind its guards' backs.
        desfazNoMotor();
        descarta();
    }
    largaHandle();
}

void Conexao::largaHandle() {
    if (!h)
        return;
    // Every statement goes with the handle: those in the cache now, those in use by
    // their Comando when it ends (the cache's generation moved); the handle closes,
    // giving its transaction up, once the last of them is finalized. Record sets hold
    // rows, not statements, and every Banco shares this Conexao, so all of them go on
    // with the new handle.
    esqueceChaves();
    esqueceComandos();
    esqueceFormas();
    sqlite3* velho = h;
    h = nullptr;
    sqlite3_close_v2(velho);
    // Opened at the next call, once the failure that brought the layer here has
    // unwound and the old handle's statements with it.
    reabrir = true;
}

void Conexao::religa() {
    if (h || !reabrir)
        return;
    Conecta(*this); // when the file cannot be opened yet, the call says why; the next tries again
    reabrir = false;
}

Conexao& Conexao::pronta() {
    religa();
    if (!h)
        throw Erro(ErroFechado, QStringLiteral("O banco de dados está fechado."));
    return *this;
}

Banco Banco::Abrir(const QString& arquivo) {
    if (!QFileInfo(arquivo).isFile())
        throw Erro(ErroArquivoNaoEncontrado,
                   QStringLiteral("Não foi possível encontrar o arquivo '%1'.").arg(arquivo));
    return Banco(AbreConexao(arquivo, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX));
}

// Whether the file's header says that it is in write-ahead mode (its read and write
// versions 2).
static bool EmModoWal(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray cabecalho = f.read(20);
    return cabecalho.size() == 20 && cabecalho.startsWith("SQLite format 3") && cabecalho[18] == 2 &&
           cabecalho[19] == 2;
}

Banco Banco::AbrirParaLeitura(const QString& arquivo) {
    if (!QFileInfo(arquivo).isFile())
        throw Erro(ErroArquivoNaoEncontrado,
                   QStringLiteral("Não foi possível encontrar o arquivo '%1'.").arg(arquivo));
    const bool wal = EmModoWal(arquivo);
    return Banco(
        AbreConexao(arquivo, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (wal ? SQLITE_OPEN_URI : 0), wal));
}

Banco Banco::Cria(const QString& arquivo) {
    if (QFileInfo::exists(arquivo))
        throw Erro(ErroArquivoExiste, QStringLiteral("O arquivo '%1' já existe.").arg(arquivo));
    return Banco(AbreConexao(arquivo, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX));
}

bool Banco::Aberto() const { return c_ && c_->aberta(); }
QString Banco::Arquivo() const { return c_ ? c_->arquivo : QString(); }

void Banco::Close() {
    if (c_)
        c_->fecha();
}

static Conexao& Exige(const std::shared_ptr<Conexao>& c) {
    if (!c)
        throw Erro(ErroFechado, QStringLiteral("O banco de dados está fechado."));
    return c->pronta();
}

// A caller's statement bound and ready to run; one that writes is refused while guards
// of a discarded transaction live, and where a text is wider than its column. Whether it
// writes.
static bool ProntoParaExecutar(Conexao& c, Comando& cmd, const QVariantList& parametros) {
    cmd.liga(parametros);
    const bool escreve = !sqlite3_stmt_readonly(cmd.stmt());
    if (escreve) {
        c.exigeTransacaoViva();
        ConfereLarguras(c, cmd, parametros);
    }
    return escreve;
}

// A statement that changes rows or tables, which runs inside a transaction as well as on
// its own; not a setting of the connection, a VACUUM or a step of a transaction.
static bool CabeNumaTransacao(const QString& sql) {
    const QStringView inicio = InicioDoComando(sql);
    for (const char16_t* palavra : {u"INSERT", u"UPDATE", u"DELETE", u"REPLACE", u"WITH", u"CREATE", u"DROP", u"ALTER"})
        if (inicio.startsWith(QStringView(palavra), Qt::CaseInsensitive))
            return true;
    return false;
}

qint64 Banco::Escreve(const std::shared_ptr<Conexao>& c, const QString& sql, const std::function<qint64()>& executa) {
    // Inside a transaction (the layer's, or one the caller began with its own text) it
    // is that transaction's.
    if (c->nivel > 0 || !sqlite3_get_autocommit(c->h) || !CabeNumaTransacao(sql))
        return executa();
    // The statement would commit on its own at its last step, where SQLite says only
    // that the step failed and counts no row: in a transaction of its own its rows are
    // counted first, and its COMMIT says what the file holds.
    Banco banco(c);
    try {
        Transacao propria(banco);
        const qint64 linhas = executa();
        propria.Commit();
        return linhas;
    } catch (const TransacaoDesfeitaDoMotor& e) {
        throw ErroDoMotor(e.Number(), e.Description()); // the transaction was the statement's
    } catch (const TransacaoDesfeita& e) {
        throw Erro(e.Number(), e.Description());
    }
}

qint64 Banco::Execute(const QString& sql, const QVariantList& parametros) {
    Conexao& c = Exige(c_);
    Comando cmd(c, sql);
    const auto executa = [&c, &cmd] {
        while (cmd.passo()) {
        }
        return qint64(sqlite3_changes64(c.h));
    };
    if (!ProntoParaExecutar(c, cmd, parametros))
        return executa();
    return Escreve(c_, sql, [&] {
        const qint64 linhas = executa();
        c.depoisDeEscrever(cmd);
        return linhas;
    });
}

QVariant Banco::Valor(const QString& sql, const QVariantList& parametros) {
    Conexao& c = Exige(c_);
    Comando cmd(c, sql);
    if (!ProntoParaExecutar(c, cmd, parametros))
        return cmd.passo() ? LeColuna(cmd.stmt(), 0) : QVariant();
    QVariant valor;
    Escreve(c_, sql, [&] {
        valor = cmd.passo() ? LeColuna(cmd.stmt(), 0) : QVariant();
        // Run to its end, so that what it writes is done before its commit.
        while (cmd.passo()) {
        }
        c.depoisDeEscrever(cmd);
        return qint64(0);
    });
    return valor;
}

void Banco::BeginTrans() {
    Conexao& c = Exige(c_);
    c.exigeTransacaoViva();
    // Inside a transaction the caller began with its own text (BEGIN, SAVEPOINT), the
    // outermost level is a savepoint of it: the caller's own end decides what is kept.
    // A connection that only reads takes no write lock: its transaction is one reading.
    if (c.nivel == 0)
        c.dentroDoChamador = !sqlite3_get_autocommit(c.h);
    const QString sql = c.nivel > 0 || c.dentroDoChamador ? QStringLiteral("SAVEPOINT nivel%1").arg(c.nivel)
                        : c.paraEscrever()                ? QStringLiteral("BEGIN IMMEDIATE")
                                                          : QStringLiteral("BEGIN");
    int rc = sqlite3_exec(c.h, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        c.falha(rc);
    if (c.nivel++ == 0)
        ++c.serieTransacao;
}

void Banco::CommitTrans() {
    Conexao& c = Exige(c_);
    if (c.nivel == 0)
        throw Erro(ErroTransacao, QStringLiteral("Não há transação a confirmar."));
    const bool confirma = c.nivel == 1 && !c.dentroDoChamador;
    const QString sql = confirma ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE nivel%1").arg(c.nivel - 1);
    int rc = sqlite3_exec(c.h, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // A COMMIT whose work the file holds, a step after it having failed, is done:
        // the caller is told what the file holds.
        if (confirma && c.confirmadaNoArquivo(rc)) {
            c.confirmadaApesarDaFalha();
            return;
        }
        c.falha(rc); // unless the transaction is gone, it stays open: the caller rolls back
    }
    if (--c.nivel == 0) {
        c.esqueceChaves(); // other connections may write from now on
        c.formaMudou = false;
    }
}

void Banco::Rollback() {
    Conexao& c = Exige(c_);
    if (c.nivel == 0)
        throw Erro(ErroTransacao, QStringLiteral("Não há transação a desfazer."));
    const bool savepoint = c.nivel > 1 || c.dentroDoChamador;
    const QString sql = savepoint ? QStringLiteral("ROLLBACK TO nivel%1; RELEASE nivel%1").arg(c.nivel - 1)
                                  : QStringLiteral("ROLLBACK");
    int rc = sqlite3_exec(c.h, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    ++c.serieTransacao;
    c.esqueceChaves(); // the rows the hook saw are gone
    if (c.formaMudou || rc != SQLITE_OK) { // a rolled-back CREATE or ALTER is gone
        c.esqueceComandos();
        c.esqueceFormas();
    }
    if (rc == SQLITE_OK) {
        if (--c.nivel == 0)
            c.formaMudou = false;
        return;
    }
    if (savepoint) {
        // A savepoint that cannot be undone leaves its transaction untrustworthy.
        c.desfazNoMotor();
        c.descarta();
        throw TransacaoDesfeita(ErroTransacao,
                                QStringLiteral("Não foi possível desfazer parte da transação; ela foi desfeita inteira."));
    }
    // A failed ROLLBACK is tried once more, and then the connection opened again: the
    // transaction is given up either way.
    c.desfazNoMotor();
    c.nivel = 0;
    c.formaMudou = false;
}

int Banco::NivelTransacao() const { return c_ ? c_->nivel : 0; }

quint64 ComandosPreparadosNoProcesso() { return preparados.load(std::memory_order_relaxed); }

bool Banco::ExisteTabela(const QString& tabela) const {
    Conexao& c = Exige(c_);
    Comando cmd(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"));
    cmd.liga({tabela});
    return cmd.passo();
}

QStringList Banco::Tabelas() const {
    Conexao& c = Exige(c_);
    Comando cmd(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                  "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList lista;
    while (cmd.passo())
        lista << LeColuna(cmd.stmt(), 0).toString();
    return lista;
}

QList<InfoCampo> Banco::Campos(const QString& tabela) const { return Exige(c_).camposDe(tabela); }

std::shared_ptr<const void> Banco::Derivado(
    const QString& tabela, const void* tipo,
    const std::function<std::shared_ptr<const void>(const QString&, const QList<InfoCampo>&)>& calcula) const {
    const Conexao& c = Exige(c_);
    const NomeSemCaixa nome{tabela};
    if (const auto it = c.derivados.constFind(nome); it != c.derivados.cend())
        for (const auto& [t, valor] : *it)
            if (t == tipo)
                return valor;
    std::shared_ptr<const void> valor = calcula(tabela, c.camposDe(tabela));
    c.derivados[nome].emplace_back(tipo, valor);
    return valor;
}

std::optional<QString> Banco::Propriedade(const QString& tabela, const QString& campo,
                                          const QString& nome) const {
    Conexao& c = Exige(c_);
    if (!c.propriedadesCarregadas) {
        c.propriedadesCarregadas = true;
        if (Banco(c_).ExisteTabela(QStringLiteral("PROPRIEDADES_CAMPO"))) {
            Comando cmd(c, QStringLiteral("SELECT No_Tabela, No_Campo, No_Propriedade, Ds_Valor FROM PROPRIEDADES_CAMPO"));
            while (cmd.passo()) {
                QString k = (LeColuna(cmd.stmt(), 0).toString() + '|' + LeColuna(cmd.stmt(), 1).toString() +
                             '|' + LeColuna(cmd.stmt(), 2).toString())
                                .toLower();
                c.propriedades.insert(k, LeColuna(cmd.stmt(), 3).toString());
            }
        }
    }
    auto it = c.propriedades.constFind((tabela + '|' + campo + '|' + nome).toLower());
    if (it == c.propriedades.constEnd())
        return std::nullopt;
    return it.value();
}

// ---------------------------------------------------------------- files

Banco Banco::AbreParaReparo(const QString& arquivo) {
    Banco b = Abrir(arquivo);
    // Room for every page of the file, so that the integrity check reads each page
    // once however the indexes lead it; the compacted copy gets a cache of the same
    // size, so it is written once at the end and never spilled through a journal of
    // its own.
    const qint64 kib = QFileInfo(arquivo).size() / 1024;
    b.c_->ajusta("PRAGMA cache_size=-" + QByteArray::number(std::max<qint64>(2000, kib + kib / 4 + 256)));
    return b;
}

void Banco::ConfereIntegridade() {
    Conexao& c = Exige(c_);
    Comando cmd(c, QStringLiteral("PRAGMA integrity_check"));
    QStringList problemas;
    while (cmd.passo()) {
        QString linha = LeColuna(cmd.stmt(), 0).toString();
        if (linha != QLatin1String("ok"))
            problemas << linha;
    }
    // A page the check could not get is told in a line of its own ("unable to get the
    // page. error code=...", "failed to get page 97"): when the system said that a read
    // of the disk failed, the lines are the disk's and not damage of the file.
    if (!problemas.isEmpty()) {
        const FalhaDescrita d = DescreveFalha(nullptr, SQLITE_CORRUPT, &c);
        if (d.discoPeloSistema)
            c.falha(SQLITE_CORRUPT); // as a statement's failure: opened again, in the disk's words
    }
    if (!problemas.isEmpty())
        // The lines of the check are the engine's own words.
        throw ErroDoMotor(ErroBancoCorrompido, QStringLiteral("O banco de dados '%1' está danificado: %2")
                                                   .arg(c.arquivo, problemas.join(QStringLiteral("; "))));
    Comando fk(c, QStringLiteral("PRAGMA foreign_key_check"));
    if (fk.passo())
        throw Erro(ErroBancoCorrompido,
                   QStringLiteral("O banco de dados '%1' tem linhas sem a linha de que dependem (tabela %2).")
                       .arg(c.arquivo, LeColuna(fk.stmt(), 0).toString()));
}

void Banco::VerificaIntegridade(const QString& arquivo) { AbreParaReparo(arquivo).ConfereIntegridade(); }

void Banco::CompactaEm(const QString& destino) {
    Conexao& c = Exige(c_);
    if (QFileInfo::exists(destino))
        throw Erro(ErroArquivoExiste, QStringLiteral("O arquivo '%1' já existe.").arg(destino));
    // The copy takes the connection's sync setting. Its writes are not synced one by
    // one: the copy is synced whole before it takes the database's name, and until then
    // it is only a copy.
    if (const int rc = sqlite3_exec(c.h, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        c.falha(rc);
    // Whatever the copy's outcome, the connection syncs its commits as before (in full,
    // unless a caller set it otherwise); where the setting cannot be put back, the
    // connection is opened again at its next call, set up as it was.
    const auto sincroniaPlena = [&c] {
        const Conexao::Ajuste* a = c.ajusteDe("main.synchronous");
        if (c.h && sqlite3_exec(c.h, a ? a->texto.constData() : "PRAGMA synchronous=FULL", nullptr, nullptr,
                                nullptr) != SQLITE_OK)
            c.reabre();
    };
    try {
        Comando cmd(c, QStringLiteral("VACUUM INTO ?"));
        cmd.liga({destino});
        cmd.passo();
    } catch (...) {
        sincroniaPlena();
        QFile::remove(destino);
        throw;
    }
    sincroniaPlena();
}

void Banco::Compacta(const QString& origem, const QString& destino) {
    if (QFileInfo::exists(destino))
        throw Erro(ErroArquivoExiste, QStringLiteral("O arquivo '%1' já existe.").arg(destino));
    AbreParaReparo(origem).CompactaEm(destino);
}

// A database file written to the disk through SQLite's file layer, as SQLite syncs
// the files it writes itself.
static void SincronizaArquivoNoDisco(const QString& caminho) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const QByteArray nome = QFile::encodeName(QFileInfo(caminho).absoluteFilePath());
    std::unique_ptr<char[]> espaco(new char[size_t(vfs->szOsFile)]());
    auto* f = reinterpret_cast<sqlite3_file*>(espaco.get());
    int saida = 0;
    const int rc = vfs->xOpen(vfs, nome.constData(), f, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB, &saida);
    const int sincronia = rc == SQLITE_OK ? f->pMethods->xSync(f, SQLITE_SYNC_FULL) : rc;
    if (f->pMethods)
        f->pMethods->xClose(f);
    if (rc != SQLITE_OK)
        throw Erro(ErroMotor, QStringLiteral("Não foi possível abrir '%1' para gravação.").arg(caminho));
    if (sincronia != SQLITE_OK)
        throw Erro(ErroMotor, QStringLiteral("Não foi possível gravar '%1' no disco.").arg(caminho));
}

// A folder's entries written to the disk; a file system that cannot sync a folder is
// left as it is.
static void SincronizaPasta(const QString& caminho) {
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        throw Erro(ErroMotor, QStringLiteral("Não foi possível abrir '%1' para gravação.").arg(caminho));
    ::fsync(fd);
    ::close(fd);
}

void Banco::SincronizaArquivo(const QString& arquivo) { SincronizaArquivoNoDisco(arquivo); }

void Banco::SubstituiArquivo(const QString& novo, const QString& antigo) {
    if (!QFileInfo(novo).isFile())
        throw Erro(ErroArquivoNaoEncontrado, QStringLiteral("Não foi possível encontrar o arquivo '%1'.").arg(novo));
    // The new file serves the users of the old one (a database the folder's users share):
    // it takes its owner, group and permissions before the sync writes them with it.
    const int fd = ::open(QFile::encodeName(novo).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw Erro(ErroMotor, QStringLiteral("Não foi possível abrir '%1' para gravação.").arg(novo));
    plataforma::Herda_Permissoes(fd, antigo);
    ::close(fd);
    SincronizaArquivoNoDisco(novo);
    if (::rename(QFile::encodeName(novo).constData(), QFile::encodeName(antigo).constData()) != 0)
        throw Erro(ErroMotor, QStringLiteral("Não foi possível substituir '%1' por '%2'.").arg(antigo, novo));
    SincronizaPasta(QFileInfo(antigo).absolutePath());
}

// ---------------------------------------------------------------- Transacao

Transacao::Transacao(Banco& banco) : banco_(banco), ativa_(false) {
    banco_.BeginTrans();
    serie_ = banco_.c_->desfeitas;
    ++banco_.c_->guardas;
    ativa_ = true;
}

bool Transacao::Desfeita() const { return banco_.c_ && banco_.c_->desfeitas != serie_; }

Transacao::~Transacao() {
    if (!ativa_ || !banco_.c_)
        return;
    Conexao& c = *banco_.c_;
    if (Desfeita()) {
        if (c.orfas > 0)
            --c.orfas;
        return;
    }
    if (c.guardas > 0)
        --c.guardas;
    // A guard left without Commit gives its work up, mostly while a failure unwinds:
    // no exception may leave a destructor then. A rollback that fails leaves the
    // transaction discarded all the same, so nothing of it stays, and the failure that
    // brought the guard here is the one the user reads.
    try {
        banco_.Rollback();
    } catch (...) {
    }
}

void Transacao::Commit() {
    if (!ativa_)
        throw Erro(ErroTransacao, QStringLiteral("Não há transação a confirmar."));
    if (Desfeita()) {
        ativa_ = false;
        if (banco_.c_->orfas > 0)
            --banco_.c_->orfas;
        throw TransacaoDesfeita(ErroTransacao,
                                QStringLiteral("A transação foi desfeita por uma falha anterior; nada dela foi gravado."));
    }
    banco_.CommitTrans(); // when this throws, the destructor ends the guard
    --banco_.c_->guardas;
    ativa_ = false;
}

} // namespace db

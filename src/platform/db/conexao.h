#pragma once
// Internals shared by the files of the database layer; not for the program.

#include "banco.h"

#include <QHash>
#include <QVector>

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace db {

struct HashTexto {
    size_t operator()(const QString& s) const noexcept { return qHash(s); }
};

// A table's or column's name as SQLite matches it: the letters A to Z alike in either
// case, every other character only as itself. A key found without lower-casing the
// name a caller gives; callers mostly write a name as the first one did, so the same
// characters are tried first.
struct NomeSemCaixa {
    QString nome;
    friend bool operator==(const NomeSemCaixa& a, const NomeSemCaixa& b) {
        if (a.nome == b.nome)
            return true;
        if (a.nome.size() != b.nome.size())
            return false;
        for (qsizetype i = 0; i < a.nome.size(); ++i) {
            const char16_t x = a.nome[i].unicode(), y = b.nome[i].unicode();
            const char16_t minuscula = x | 0x20;
            if (x != y && ((y | 0x20) != minuscula || minuscula < 'a' || minuscula > 'z'))
                return false;
        }
        return true;
    }
    // Over the code units with the case bit set, four at a time: two names found equal
    // hash alike.
    friend size_t qHash(const NomeSemCaixa& t, size_t semente = 0) noexcept {
        const QChar* p = t.nome.constData();
        const qsizetype n = t.nome.size();
        quint64 h = quint64(semente) ^ quint64(n) ^ 0xcbf29ce484222325ull;
        const auto mistura = [&h](quint64 w) {
            h = (h ^ w) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 32;
        };
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            quint64 w;
            std::memcpy(&w, p + i, sizeof w);
            mistura(w | 0x0020002000200020ull);
        }
        for (; i < n; ++i)
            mistura(quint64(p[i].unicode() | 0x20));
        return size_t(h);
    }
};

// The same text as one held: the same characters in the same place. The held copy
// keeps them there, so no other text can have taken that place.
inline bool MesmoTexto(const QString& texto, const QString& guardado) {
    return texto.size() == guardado.size() && texto.constData() == guardado.constData();
}

// The texts taken lately and what was found for each, by the place of their
// characters: a run that takes a few texts in turn for every record (a look-up, an
// insert, another look-up) finds each again without hashing it. A slot holds a copy of
// its text, so that no other text can have taken that place while the slot keeps it.
template <typename T> struct Recentes {
    struct Vaga {
        QString texto;
        T* valor = nullptr;
    };
    std::array<Vaga, 64> vagas;

    // The text's slot, whatever it holds now.
    Vaga& De(const QString& texto) {
        const auto p = reinterpret_cast<quintptr>(texto.constData()) ^ quintptr(texto.size());
        return vagas[size_t((quint64(p) * 0x9E3779B97F4A7C15ull) >> 58) % vagas.size()];
    }
    // What the slot holds for the text, or nullptr.
    static T* Valor(const Vaga& v, const QString& texto) {
        return v.valor && MesmoTexto(texto, v.texto) ? v.valor : nullptr;
    }
    // Forgets every slot holding the value, before it goes.
    void Esquece(const T* valor) {
        for (Vaga& v : vagas)
            if (v.valor == valor)
                v = {};
    }
    void Limpa() { vagas.fill({}); }
};

class Comando;
struct TextosEscrita;
struct AnaliseLarguras;

// The bytes bound to one parameter of a statement: a text the layer wrote out in
// UTF-8 in room of its own, kept from one run of the statement to the next so that a
// loop that binds a new text for every record writes it where the last one was; or
// the bytes of a blob, or of a text left to Qt to write out.
struct TextoLigado {
    std::unique_ptr<char[]> espaco;
    size_t capacidade = 0;
    QByteArray bytes;
};

// Throws the error of the last failed call on the connection.
[[noreturn]] void LancaErroSqlite(sqlite3* h, int rc, const QString& contexto = {});
int NumeroDoCodigo(int codigoEstendido);

struct Conexao;

// A failure of the engine in the layer's terms.
struct FalhaDescrita {
    int codigo = 0; // the engine's (extended) code
    int numero = 0;
    QString texto;
    bool doMotor = false;          // the text is the engine's own words
    bool discoPeloSistema = false; // damage in the engine's code, the disk's by what the system said
};
// The one mapping of a failure of the engine (rc the call's result, h its handle when
// there is one) to the layer's number and words, shared by statements, openings and
// the integrity check: a disk or lock failure in the catalogue's words (those the
// connection read, else the layer's own); damage in the engine's code is the disk's when
// the system said that a read of the disk failed; at an opening (abertura) a file that
// cannot be opened, or is no database or damaged, in the layer's words with the file's
// name; anything else in the engine's words, behind the context.
FalhaDescrita DescreveFalha(sqlite3* h, int rc, const Conexao* c, const QString& contexto = {},
                            bool abertura = false);

QVariant LeColuna(sqlite3_stmt* st, int i);

// Full-size memory blocks of a connection's record sets, kept when a record set ends
// for the next one to fill (up to a limit, beyond which they go back to the system).
class ReservaBlocos {
public:
    static constexpr size_t Tamanho = 128 * 1024;
    static constexpr size_t Maximo = 128; // blocks kept: 16 MiB
    ReservaBlocos() = default;
    ReservaBlocos(const ReservaBlocos&) = delete;
    ReservaBlocos& operator=(const ReservaBlocos&) = delete;
    ~ReservaBlocos() { esvazia(); }
    char* toma();
    void devolve(char* bloco);
    void esvazia();

private:
    std::vector<char*> livres_;
};

struct Conexao {
    sqlite3* h = nullptr;
    std::shared_ptr<ReservaBlocos> reserva = std::make_shared<ReservaBlocos>();
    QString arquivo;
    int flags = 0; // how the file is opened
    // Opened to write (SQLITE_OPEN_READWRITE), or only to read: then with the file's
    // locks, so that a reading sees one version of it whole and a journal left to roll
    // back is refused, not read past; nothing of the connection writes the file.
    bool paraEscrever() const { return (flags & SQLITE_OPEN_READWRITE) != 0; }
    // Read as a file that does not change (no lock, nothing beside it looked for or
    // made): a file only read that is in write-ahead mode, which SQLite reads with its
    // locks only by making a log and a shared index beside it.
    bool imutavel = false;
    bool reabrir = false; // closed after a failed rollback and not opened again yet
    int nivel = 0; // transaction depth
    // The layer's outermost level is a savepoint inside a transaction the caller began
    // with its own text: its end is a RELEASE, and the caller's COMMIT decides.
    bool dentroDoChamador = false;
    // After a COMMIT that failed with the result rc: whether the file holds the
    // transaction all the same, whole. Only where that is certain: the engine left no
    // transaction standing, and the step that failed is the lowering of the file's lock,
    // which the engine takes only once every earlier step of the commit went through (the
    // file written and synced, its journal ended). The engine reports the first failure
    // of the commit, so a failure before that point (a write, a sync, the journal's end,
    // the rollback after them) is never reported as the lock's. Neither the file's change
    // counter (another program may have moved it since) nor the journal's presence (its
    // stat may fail; a journal in memory or none leaves nothing to find) tells it. This
    // holds in every mode the layer accepts (a rollback journal deleted, in memory or
    // none, and the write-ahead log); the modes that sync a journal again after the end
    // is in the file (TRUNCATE, PERSIST, exclusive locking) are refused as they are set.
    bool confirmadaNoArquivo(int rc) const;
    // The transaction that stands, found in the file after its COMMIT failed: done. The
    // connection, which the failure left holding the system's error (and maybe a lock),
    // is opened again at the next call.
    void confirmadaApesarDaFalha();
    // Whether the engine's refusal to write (codigo, its extended code) comes from a
    // connection meant to write that the engine holds read-only (an opening whose
    // writable open failed, and that SQLite made read-only on its own), or whose file
    // was moved or replaced under it.
    bool escritaRecusadaSemQuerer(int codigo) const;
    // Moves when a transaction begins and at every rollback: rows read under another
    // value may no longer be what the table holds.
    quint64 serieTransacao = 0;
    // Transactions discarded after a failure, so far: a guard knows its own is gone
    // when the count moved since it began.
    quint64 desfeitas = 0;
    int guardas = 0; // live guards (Transacao) of the transaction that stands
    int orfas = 0;   // live guards whose transaction was discarded: until they end,
                     // no transaction begins and nothing is written
    QHash<int, QString> textosFalha; // catalogue texts of disk and lock failures, by number
    // The settings of the connection a caller made after it opened (a PRAGMA that sets
    // one, through a statement or ajusta), each by its name with the last value given,
    // in the order given: the opening applies them after its own, so that a connection
    // opened again is the one the callers had (a read-only one stays read-only).
    struct Ajuste {
        QByteArray nome; // "main.query_only"
        QByteArray texto;
    };
    std::vector<Ajuste> ajustes;
    // Keeps the setting (nome, "main.query_only"; none when empty) that the statement's
    // text made.
    void anotaAjuste(const QByteArray& nome, const QByteArray& texto);
    // What SQLite read in the statement prepared last on the handle, as its authorizer
    // was told: the setting of the connection it makes ("main.query_only", by the schema
    // it names, main when none; empty for none), and why a journal or locking mode it
    // asks for is refused (empty when none is).
    struct Preparo {
        QByteArray ajuste;
        QString recusa;
    };
    Preparo preparo;
    // Makes a setting of the connection and keeps it, as a statement that sets it.
    void ajusta(const QByteArray& texto);
    // The setting kept under the name ("main.synchronous"), or null.
    const Ajuste* ajusteDe(const QByteArray& nome) const;
    // Statement cache by SQL text. A statement stays in it while a Comando runs it
    // (emUso): a loop that runs one text again and again finds it without giving it
    // up and putting it back each time. An entry stays in place while it is in the
    // cache, so that its Comando gives it back without looking it up again; the
    // generation moves when the cache is emptied (the connection closed). A full
    // cache gives up the statement used least recently.
    // The column description of a query's result, kept with its statement for the
    // record-set kind it was made for: a query opened again (with other parameters)
    // is not described again. It holds while the table descriptions it was built from
    // hold (the generation).
    struct DescricaoConsulta {
        QStringList nomes;
        QHash<QString, int> indice;
        QList<InfoCampo> info;
        QStringList origem;
        QStringList tabelaOrigem;
        QString tabelaBase;
        bool atualizavel = false;
        QList<int> colunasChave;
        std::shared_ptr<TextosEscrita> textos;
        int tipo = 0;
        bool usaRowid = false;
        quint64 geracao = 0;
    };
    // Moves when the table descriptions are forgotten. Its values are never repeated in
    // the process, by this connection or any other: what was worked out from the
    // descriptions and kept apart from the connection holds while the value is the same.
    quint64 geracaoFormas = NovaGeracaoFormas();
    static quint64 NovaGeracaoFormas();
    struct ComandoGuardado {
        std::shared_ptr<const DescricaoConsulta> descricao;
        sqlite3_stmt* st = nullptr;
        bool emUso = false;
        bool mudaForma = false; // CREATE, ALTER or DROP: the table descriptions go
        bool nomeiaSequencia = false; // names sqlite_sequence: the kept key numbers go
        QByteArray ajuste;            // the setting of the connection it makes, kept once it ran
        quint64 uso = 0;        // the clock when it was last taken
        // The room of its bound texts, lent to the Comando that runs it and given back
        // when that one ends.
        std::vector<TextoLigado> textos;
        // What the width check found in its text, for a statement that writes.
        std::shared_ptr<AnaliseLarguras> larguras;
    };
    static constexpr size_t MaximoComandos = 200;
    std::unordered_map<QString, ComandoGuardado, HashTexto> comandos;
    quint64 geracaoComandos = 0;
    quint64 relogioComandos = 0; // moves each time a statement is taken
    // The texts prepared lately and their entries.
    Recentes<ComandoGuardado> recentes;
    mutable QHash<NomeSemCaixa, QList<InfoCampo>> campos;
    mutable QHash<NomeSemCaixa, QStringList> chaves;
    // What callers worked out from each table's description (Banco::DaForma), each
    // with its kind.
    mutable QHash<NomeSemCaixa, std::vector<std::pair<const void*, std::shared_ptr<const void>>>> derivados;
    // Whether a trigger may change a row as it is written (one that fires on an insert
    // or update, or whose body inserts or updates); -1 until the schema is read.
    mutable int gatilhosDeEscrita = -1;
    bool temGatilhosDeEscrita() const;
    mutable bool propriedadesCarregadas = false;
    mutable QHash<QString, QString> propriedades; // "tabela|campo|nome" lower-case

    // The number each table's numbered key takes next, worked out once within the
    // transaction that stands and carried along from the rows this connection writes
    // (seen by an update hook, set while any number is kept). Forgotten when the
    // transaction ends, a statement fails, a table's shape changes or a statement
    // names sqlite_sequence: other connections write only between transactions.
    struct ProximaChave {
        QString tabela;
        QByteArray nome; // as the hook names the table
        qint64 proxima;
    };
    std::vector<ProximaChave> proximasChaves;
    bool chaveGuardada(const QString& tabela, qint64& proxima) const;
    void guardaChave(const QString& tabela, qint64 proxima); // kept inside a transaction only
    void esqueceChaves();
    // Forgets the table and query descriptions (a table's shape may have changed).
    void esqueceFormas();
    // Gives up the cached statements (finalized, or by their Comando when in use).
    void esqueceComandos();
    bool formaMudou = false; // a CREATE, ALTER or DROP ran in the transaction that stands
    // What a statement that wrote leaves behind: a changed shape, key numbers written.
    void depoisDeEscrever(const Comando& cmd);

    ~Conexao();
    void fecha();
    // Throws the failure of the last call (rc its result). When the step ran inside a
    // transaction that no longer stands, or failed on the disk or a lock (after which
    // the transaction cannot be trusted), the transaction is rolled back whole, the
    // level goes back to 0 and TransacaoDesfeita is thrown.
    [[noreturn]] void falha(int rc, const QString& contexto = {});
    // Forgets the transaction: level 0, its guards orphaned.
    void descarta();
    // Rolls back in the engine the transaction that stands there; when the rollback
    // fails, closes the connection and opens it again on the same file (left closed
    // when that fails), so that no transaction stays open behind the layer's back.
    void desfazNoMotor();
    // Closes the handle, to be opened again on the same file by the next call (religa),
    // through the one opening the first one took: its set-up, then the callers'
    // settings (ajustes). The statements, table descriptions and kept key numbers are
    // given up; a transaction the layer still holds is rolled back and discarded first,
    // since it cannot outlive the handle.
    void reabre();
    void religa();
    // Closes the handle for religa, its transaction given up with it.
    void largaHandle();
    // Open as the layer sees it: a handle, or one to be made again at the next call.
    // Record sets hold their rows and read them without the engine.
    bool aberta() const { return h || reabrir; }
    // The connection ready for the engine: opened again first when a failed rollback
    // closed it (whatever entry comes first: a statement, a record set opened, a
    // table's description); ErroFechado when it was closed. Every way to the engine
    // passes here.
    Conexao& pronta();
    // Throws the failure of a read of the schema or of a table's description, made
    // outside a Comando (rc its result); the statement is finalized first.
    [[noreturn]] void falhaLeitura(sqlite3_stmt* st, int rc) const;
    // Whether the system gave an error number, whatever it is: the connection's system
    // error, or else the database file's own last error (what a statement's failed read
    // leaves). SQLite never clears them, so a connection that holds one after a failure
    // is opened again at its next call: the number is always the failing call's.
    bool discoNaoLeu() const;
    // Refuses a write, or a transaction begun, while guards of a discarded transaction
    // live; a transaction the engine dropped on its own is discarded first.
    void exigeTransacaoViva();
    // A statement for the text and its cache entry (null when the text is already
    // running and this one is not kept).
    sqlite3_stmt* prepara(const QString& sql, ComandoGuardado*& guardado);
    const QList<InfoCampo>& camposDe(const QString& tabela) const;
    // The columns that tell the table's rows apart: its primary key or, in a table
    // without one, its first unique constraint whose columns are all required (the
    // value tables of the sheets). Empty when the table has neither.
    const QStringList& chaveDe(const QString& tabela) const;
    // How a column keeps what is written to it: SQLite's affinity of its declared type
    // ('T'ext, 'I'nteger, 'N'umeric, 'R'eal, 'B'lob) and whether the database works
    // out its default (an expression). By lower-case table name, in the table's order.
    struct ComoGrava {
        char afinidade;
        bool padraoCalculado;
    };
    mutable QHash<NomeSemCaixa, QList<ComoGrava>> gravacao;
    const QList<ComoGrava>& gravacaoDe(const QString& tabela) const;
    QList<InfoCampo> leCampos(const QString& tabela, QList<ComoGrava>& comoGrava) const;
};

// A prepared statement, reset and cleared when the guard ends.
class Comando {
public:
    Comando(Conexao& c, const QString& sql);
    ~Comando();
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
    sqlite3_stmt* stmt() const { return st_; }
    // The statement's entry in the cache, while it is there (null when not kept).
    Conexao::ComandoGuardado* guardado() const { return geracao_ == c_.geracaoComandos ? guardado_ : nullptr; }
    // A CREATE, ALTER or DROP, after which the table descriptions are read again.
    bool mudaForma() const;
    // Names sqlite_sequence, where the numbered keys are kept.
    bool nomeiaSequencia() const;
    void liga(const QVariantList& parametros, int primeiro = 1);
    void liga(int indice, const QVariant& valor);
    // The parameters (bit i - 1 for parameter i, up to 64) last bound a text without a
    // surrogate code unit, which is therefore whole UTF-16.
    quint64 textosInteiros() const { return textosInteiros_; }
    bool passo(); // true with a row, false when done; throws on error
    QString sql() const { return sql_; }

private:
    Conexao& c_;
    sqlite3_stmt* st_ = nullptr;
    QString sql_;
    int ligaTexto(int indice, QByteArray bytes, bool blob);
    int ligaTexto(int indice, const QString& texto);
    TextoLigado& textoLigado(int indice);
    Conexao::ComandoGuardado* guardado_ = nullptr;
    quint64 geracao_ = 0;
    std::vector<TextoLigado> textos_; // bound texts and blobs, by parameter
    quint64 textosInteiros_ = 0;
    QByteArray ajuste_; // the setting of the connection it makes (a PRAGMA that sets one)
};

// A statement's text from its first word: the blanks and comments before it skipped.
QStringView InicioDoComando(QStringView sql);

// SQLite's affinity of a declared type: 'T'ext, 'I'nteger, 'N'umeric, 'R'eal, 'B'lob.
char Afinidade(const QString& declarado);

// The type of a field from its declared type ("TEXT(14)", "SMALLINT", ...).
void TipoDeclarado(const QString& declarado, int& tipo, int& tamanho);

// Refuses a value longer than its text field (ErroCampoPequeno), and a text holding
// half a surrogate pair (ErroTipoIncompativel), which would not come back as written.
// inteiro: the text is known to hold no surrogate code unit, so it needs no search
// for half a pair.
void ExigeLargura(const InfoCampo& campo, const QVariant& valor, bool inteiro = false);
// Refuses an INSERT or UPDATE that would put a text parameter or literal into a text
// column narrower than it: the statement run by cmd with its parameters bound.
void ConfereLarguras(const Conexao& c, const Comando& cmd, const QVariantList& parametros);

} // namespace db

#pragma once
// The program's database layer, over SQLite.
//
// It offers the operations the program has always relied on from its database
// engine: a database opened shared and writable, record sets of three kinds
// (table, dynaset, snapshot) with their cursor, find and edit operations, fields
// with their descriptions and properties, statements with bound parameters,
// transactions, table descriptions, an integrity check and compaction.
//
// Every failure throws db::Erro with a number and a description. Every value that
// comes from outside the program is passed as a parameter, never spliced into SQL.
// SQL and find criteria are written in SQLite's syntax ("?" for parameters).

#include "erro.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace db {

enum TipoRecordset : int {
    dbOpenTable = 1,    // a whole table, updatable
    dbOpenDynaset = 2,  // the rows of a query, updatable when they come from one table
    dbOpenSnapshot = 4, // a read-only copy of the rows of a query
};

enum TipoCampo : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbMemo = 12,
};

enum AtributoCampo : int {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
};

enum ModoEdicao : int {
    dbEditNone = 0,
    dbEditInProgress = 1,
    dbEditAdd = 2,
};

// A column of a table, in the table's physical order.
struct InfoCampo {
    QString nome;
    int tipo = dbText;    // TipoCampo
    int tamanho = 0;      // width of a text field; bytes of a number
    QVariant padrao;      // the literal default, null when none
    bool autoNumero = false;
    bool obrigatorio = false; // NOT NULL
    bool chave = false;       // part of the primary key
    int atributos() const;    // dbFixedField/dbVariableField | dbAutoIncrField | dbUpdatableField
};

// A declared column type read by the layer as text (TEXT(n), a memo) or not.
bool TipoDeTexto(const QString& declarado);
// Whether SQLite gives a column of the declared type text affinity, so that what is
// stored in it as text stays text ("0012" is not turned into 12).
bool AfinidadeDeTexto(const QString& declarado);

class Recordset;
struct Conexao;

class Banco {
public:
    Banco();
    ~Banco();
    Banco(const Banco&);
    Banco& operator=(const Banco&);

    // Opens an existing database file, shared and writable, with foreign keys on.
    // A missing file or a file that is not a database is an error.
    static Banco Abrir(const QString& arquivo);
    // Opens a database file that is only read (another year's) so that nothing can write
    // it: read-only, its journal mode as the file has it, every write refused. It is read
    // with its locks: a reading (a transaction, or each statement) sees one version of
    // the file whole, and a journal left to roll back is refused (ErroSomenteLeitura),
    // not read past. A file in write-ahead mode, which SQLite reads with its locks only
    // by making files beside it, is read as a file that does not change: no lock, nothing
    // beside it looked for; its caller makes sure that nothing writes it meanwhile.
    static Banco AbrirParaLeitura(const QString& arquivo);
    // Creates a new, empty database file (used by the database builder and tests);
    // fails when the file exists.
    static Banco Cria(const QString& arquivo);

    bool Aberto() const;
    QString Arquivo() const;
    void Close();

    // A table name, or a SELECT. Table kind takes only a table name.
    Recordset OpenRecordset(const QString& fonte, TipoRecordset tipo = dbOpenDynaset,
                            const QVariantList& parametros = {});

    // One INSERT, UPDATE, DELETE or DDL statement; returns the rows it changed.
    // A failure throws; nothing is skipped. A text wider than its column is refused
    // (ErroCampoPequeno) as the record sets refuse it.
    qint64 Execute(const QString& sql, const QVariantList& parametros = {});

    // The first column of the first row of a query, or null when it has no row.
    QVariant Valor(const QString& sql, const QVariantList& parametros = {});

    // Transactions nest: an inner level is a savepoint, and so is the outermost one
    // inside a transaction the caller began with its own text (BEGIN, SAVEPOINT), whose
    // own end then decides. A failed step after which the transaction no longer stands
    // (the engine rolled it back, or the disk or a lock failed) throws TransacaoDesfeita
    // with the level back at 0. A COMMIT that fails is done only where the file certainly
    // holds the transaction whole (the lock's lowering failed after it); else it failed.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int NivelTransacao() const;

    // Table descriptions.
    bool ExisteTabela(const QString& tabela) const;
    QStringList Tabelas() const; // user tables, in creation order
    QList<InfoCampo> Campos(const QString& tabela) const; // physical order; throws when no table
    // What a caller works out from a table's description, kept by the connection with
    // that description and forgotten with it (the table's shape changed, the connection
    // closed): calcula runs on the table's name and description the first time one kind
    // is asked for a table.
    template <typename T>
    std::shared_ptr<const T> DaForma(const QString& tabela,
                                     T (*calcula)(const QString&, const QList<InfoCampo>&)) const {
        static const char tipo = 0; // one kind per T
        return std::static_pointer_cast<const T>(
            Derivado(tabela, &tipo, [calcula](const QString& t, const QList<InfoCampo>& campos) {
                return std::shared_ptr<const void>(std::make_shared<const T>(calcula(t, campos)));
            }));
    }
    // A field property ("Caption", "Description", "Format") of the shipped metadata.
    std::optional<QString> Propriedade(const QString& tabela, const QString& campo,
                                       const QString& nome) const;

    // Checks the file's integrity (the program's "repair"). Throws when the file is
    // missing, not a database, or damaged.
    static void VerificaIntegridade(const QString& arquivo);
    // Writes a compacted copy of origem into destino; fails when destino exists.
    // The origin is never changed. A partial destino is removed on failure. The copy
    // is not synced to disk: SubstituiArquivo syncs it before it takes the old name.
    static void Compacta(const QString& origem, const QString& destino);

    // The same two steps on a connection whose page cache holds the whole file (and
    // the copy being written): the start checks the file on one and writes the copy
    // on another, at the same time.
    static Banco AbreParaReparo(const QString& arquivo);
    void ConfereIntegridade();
    void CompactaEm(const QString& destino);
    // Writes a file's data to the disk through SQLite's file layer, as SQLite syncs
    // its own files: a copy synced while nothing waits for it is synced again by
    // SubstituiArquivo at no cost.
    static void SincronizaArquivo(const QString& arquivo);
    // Puts novo in place of antigo in one atomic step (after syncing novo to disk):
    // at every moment one complete file stands under the name antigo.
    static void SubstituiArquivo(const QString& novo, const QString& antigo);

private:
    friend class Recordset;
    friend class Campo;
    friend class Transacao;
    explicit Banco(std::shared_ptr<Conexao> c);
    // Runs a statement that writes (executa: its steps, giving the rows it changed).
    // Outside any transaction it runs in one of its own, so that its commit, like every
    // other, is decided by what the file holds; a failure is the statement's own.
    static qint64 Escreve(const std::shared_ptr<Conexao>& c, const QString& sql, const std::function<qint64()>& executa);
    std::shared_ptr<const void> Derivado(
        const QString& tabela, const void* tipo,
        const std::function<std::shared_ptr<const void>(const QString&, const QList<InfoCampo>&)>& calcula) const;
    std::shared_ptr<Conexao> c_;
};

// Rolls back in its destructor unless Commit() was called.
// When a failure discards the transaction (TransacaoDesfeita), the guards inside it
// are left without one: until the last of them ends, no transaction begins and
// nothing is written, so that no later step commits on its own what belonged to the
// discarded work; their Commit throws TransacaoDesfeita.
class Transacao {
public:
    explicit Transacao(Banco& banco);
    ~Transacao();
    void Commit();
    // True when a failure discarded this guard's transaction with all in it.
    bool Desfeita() const;
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

private:
    Banco banco_;
    bool ativa_;
    quint64 serie_ = 0;
};

struct Conjunto;

// A field of the current row of a record set.
class Campo {
public:
    QString Name() const;
    QVariant Value() const;       // throws ErroSemRegistroAtual at EOF/BOF
    void SetValue(const QVariant& v); // only while EditMode() != dbEditNone
    Campo& operator=(const QVariant& v) {
        SetValue(v);
        return *this;
    }
    bool IsNull() const { return Value().isNull(); }
    int Type() const;
    int Size() const;
    int Attributes() const;
    // "Caption", "Description", "Format": throws ErroPropriedadeAusente when absent.
    QString Properties(const QString& nome) const;

private:
    friend class Recordset;
    Campo(Recordset* rs, int indice) : rs_(rs), i_(indice) {}
    Recordset* rs_;
    int i_;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    bool Aberto() const;
    int Tipo() const;
    bool Updatable() const;

    bool Eof() const;
    bool Bof() const;
    // Rows reached so far; complete after MoveLast (a table record set knows it at once).
    long RecordCount() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    long AbsolutePosition() const; // 0-based; -1 without a current row
    void SetAbsolutePosition(long posicao);

    // A second cursor over the same rows, on the first row; rows added, changed or
    // deleted through either are seen by both.
    Recordset Clone() const;

    // Moves to the first row, from the start, for which the criteria (an SQLite
    // expression over the record set's column names, "?" for parameters) is true.
    // When none is, NoMatch() is true and the current row stays.
    void FindFirst(const QString& criterio, const QVariantList& parametros = {});
    bool NoMatch() const;

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    int EditMode() const;
    void Delete();
    void Close();

    // Runs the query again (a bound data source's refresh); the cursor goes to the first row.
    void Requery();

    long Bookmark() const;
    void SetBookmark(long marca);
    long LastModified() const; // bookmark of the row last added or changed; -1 when none

    int FieldCount() const;
    Campo Fields(int indice);
    Campo Fields(const QString& nome);
    QVariant Valor(const QString& nome) { return Fields(nome).Value(); }
    QVariant Valor(int indice) { return Fields(indice).Value(); }
    int IndiceCampo(const QString& nome) const; // -1 when absent

private:
    friend class Banco;
    friend class Campo;
    QVariant valorAtual(int i) const;
    void defineValor(int i, const QVariant& v);
    void exigeAberto() const;
    void exigeAtual() const;
    void avancaAte(long pos);
    void visita(long pos);

    std::shared_ptr<Conjunto> conj_;
    long pos_ = -1;            // index into the row store; -1 before the first row
    bool eof_ = true;
    bool bof_ = true;
    long maiorVisitado_ = -1;  // highest row index reached, for RecordCount
    bool noMatch_ = false;
    int modo_ = dbEditNone;
    QList<QVariant> buffer_;   // the row being added or edited
    QList<bool> alterado_;     // fields set in the buffer
};

inline QVariant Campo::Value() const { return rs_->valorAtual(i_); }

} // namespace db

#pragma once
// The rows behind a record set, shared by the record set and its clones.

#include "conexao.h"

#include <cstring>
#include <memory>
#include <vector>

namespace db {

// A value as the engine gave it: numbers in place, texts and blobs as the engine's
// UTF-8 or bytes, turned into the program's values only when a field is read.
struct Celula {
    enum : quint8 { Nulo, Inteiro, Real, Texto, Blob };
    union {
        qint64 i;
        double d;
        const char* p; // a text's or blob's bytes, kept by the record set's store
    };
    quint32 tamanho; // of a text or blob, in bytes
    quint8 tipo;
};

// The values of a record set's rows, row after row. Cells live in blocks that never
// move once filled, texts in blocks of their own; full-size blocks come from the
// connection's reserve and go back to it, so that a large query fills memory already
// in place instead of asking the system for fresh pages and copying as it grows.
class Armazem {
public:
    static constexpr size_t CelulasPorBloco = ReservaBlocos::Tamanho / sizeof(Celula);

    explicit Armazem(std::shared_ptr<ReservaBlocos> reserva) : reserva_(std::move(reserva)) {}
    // A copy is empty, on the same reserve: a record set run again reads its rows anew.
    Armazem(const Armazem& outro) : reserva_(outro.reserva_) {}
    Armazem& operator=(const Armazem&) = delete;
    ~Armazem() { limpa(); }

    void limpa();
    size_t total() const { return total_; }
    Celula& operator[](size_t k) { return blocos_[k / CelulasPorBloco][k % CelulasPorBloco]; }
    const Celula& operator[](size_t k) const { return blocos_[k / CelulasPorBloco][k % CelulasPorBloco]; }
    // A new cell at the end, its contents unset.
    Celula& acrescenta() {
        if (livre_ == fim_)
            cresce();
        ++total_;
        return *livre_++;
    }
    // A copy of n bytes that lasts as long as the store.
    const char* guarda(const char* p, size_t n) {
        if (n == 0)
            return ""; // an empty text, not a missing one
        if (n > size_t(fimTexto_ - livreTexto_))
            novoBlocoTexto(n);
        char* destino = livreTexto_;
        std::memcpy(destino, p, n);
        livreTexto_ += n;
        return destino;
    }

private:
    struct Bloco {
        char* p;
        size_t tamanho;
    };
    void cresce();
    void novoBlocoTexto(size_t n);
    void devolve(const Bloco& b);
    template <typename Lista>
    void anota(Lista& lista, const Bloco& b);

    std::shared_ptr<ReservaBlocos> reserva_;
    std::vector<Celula*> blocos_;
    size_t capacidadePrimeiro_ = 0; // cells of the first block, which grows up to a full one
    Celula* livre_ = nullptr;
    Celula* fim_ = nullptr;
    size_t total_ = 0;
    std::vector<Bloco> textos_;
    char* livreTexto_ = nullptr;
    char* fimTexto_ = nullptr;
};

// The texts a record set writes its table with, built once for its query and kept with
// the query's description, so that record sets opened again on the same query (one per
// row added, in a long run) find them built.
struct TextosEscrita {
    QList<bool> camposInsercao; // the fields the insert text binds
    QString insercao;
    QList<bool> camposAtualizacao; // the fields the update text sets
    QString atualizacao;
    QString onde;     // the row by rowid or by its key, each part with its "?"
    QString releitura; // the row read again, by onde
    QString releituraRowid; // the same, by rowid (a row just added)
    QString exclusao;
    // How each column keeps what is written to it; read at the first write.
    QList<Conexao::ComoGrava> gravacao;
};

struct Conjunto {
    explicit Conjunto(std::shared_ptr<Conexao> c) : con(std::move(c)) {}
    std::shared_ptr<Conexao> con;
    int tipo = dbOpenSnapshot;
    QString sql;
    QVariantList parametros;

    QStringList nomes;           // result columns as the caller sees them
    QHash<QString, int> indice;  // lower-case name, and each name as the query gives it ->
                                 // first column of that name in any case
    QList<InfoCampo> info;       // description of each column
    QStringList origem;          // column of the base table behind each column ("" for expressions)
    QStringList tabelaOrigem;    // table behind each column ("" for expressions)
    QString tabelaBase;          // the one table the rows come from, when updatable
    bool atualizavel = false;
    bool usaRowid = false;       // rows identified by rowid (table kind) instead of their key
    QList<int> colunasChave;     // columns holding the base table's key
    std::shared_ptr<TextosEscrita> textos; // with the description

    int ncols = 0;
    Armazem celulas{con->reserva}; // row-major, ncols per row
    QVector<qint64> rowids;      // when usaRowid
    std::vector<char> excluida;
    long linhas = 0;
    long linhasOriginais = 0;
    long excluidas = 0;
    long ultimaModificada = -1;
    // The rows as the table holds them, while nothing but this set wrote since they were
    // read: read in the transaction that stands (serie), with the connection's count of
    // rows written then (mudancas, -1 once others wrote).
    quint64 serie = 0;
    qint64 mudancas = -1;
    bool emDia() const;
    void escreveu(bool estavaEmDia); // after a write of this set's own

    void carrega();             // runs the query and reads every row
    QVariant v(long linha, int col) const;
    void define(long linha, int col, const QVariant& valor);
    void leCelula(sqlite3_stmt* st, int i, Celula& c);
    // The values onde() finds the row by.
    QVariantList chaveDa(long linha) const;
    // The row's place: rowid = ? or the key's columns, each IS ?.
    const QString& onde();
    // Reads one row of the base table again (after an insert or update), found by its
    // rowid or by onde().
    void releLinha(long linha, bool porRowid, const QVariantList& parametros);
    // Puts in the row what the table keeps of the values written to its columns, when
    // that can be told without reading the row: false when it cannot (the row unchanged).
    bool preencheLinha(long linha, const QList<QVariant>& valores, const QList<bool>& escritos, bool inclusao);
};

} // namespace db

#pragma once
// Errors of the database layer: every failure carries a number and a description,
// the way the program's callers expect them (they show the description, or test
// the number).

#include <QString>
#include <stdexcept>

namespace db {

// Numbers the callers test. They keep the values the program has always shown for
// these conditions; anything else the engine reports comes as ErroMotor.
enum NumeroErro : int {
    ErroMotor = 3000,              // any other failure of the engine; see the description
    ErroSemRegistroAtual = 3021,   // no current record (EOF, BOF, deleted row)
    ErroSemEdicao = 3020,          // Update or CancelUpdate without AddNew or Edit
    ErroChaveDuplicada = 3022,     // a key or unique index would repeat
    ErroSomenteLeitura = 3027,     // the record set or database cannot be updated
    ErroGrupoAusente = 3028,       // workgroup file missing or unreadable
    ErroCredenciais = 3029,        // account name or password not valid
    ErroArquivoNaoEncontrado = 3024, // database file not found
    ErroBancoCorrompido = 3049,    // the file is not a database or is damaged
    ErroArquivoExiste = 3204,      // the target of a compaction already exists
    ErroCampoPequeno = 3163,       // a text longer than its field
    ErroRelacionamento = 3201,     // a row would break a relation (parent missing)
    ErroRegistroRelacionado = 3200,// a parent row still has child rows that do not cascade
    ErroCampoObrigatorio = 3314,   // a field that must hold a value holds null
    ErroItemNaoEncontrado = 3265,  // no field, table or column of that name
    ErroPropriedadeAusente = 3270, // the field has no such property
    ErroTipoIncompativel = 3464,   // a value of the wrong type for its field
    ErroTransacao = 3034,          // commit or rollback without a transaction
    ErroFechado = 3420,            // the object was closed
    ErroDiscoCheio = 3026,         // no room left on the disk for the write
    ErroDisco = 3043,              // the disk failed to read or write
    ErroOcupado = 3218,            // another program holds the database locked
};

// The failures of the disk or of a lock, which the user must act on: told in the
// catalogue's words (codes of the general messages), never in the engine's, with the
// words used when the catalogue cannot be read.
struct FalhaArmazenamento {
    int numero;
    const char* codigo;
    const char* padrao;
};
inline constexpr FalhaArmazenamento FalhasArmazenamento[] = {
    {ErroDiscoCheio, "009010", "Não há espaço suficiente no disco para gravar no banco de dados."},
    {ErroDisco, "009020", "Erro de leitura ou gravação no disco do banco de dados."},
    {ErroOcupado, "009030", "O banco de dados está em uso por outro programa."},
};

// A failure of the disk or of a lock; its description is the catalogue's text.
inline bool ErroDeArmazenamento(int numero) {
    for (const FalhaArmazenamento& f : FalhasArmazenamento)
        if (f.numero == numero)
            return true;
    return false;
}

class Erro : public std::runtime_error {
public:
    Erro(int numero, const QString& descricao)
        : std::runtime_error(descricao.toStdString()), numero_(numero), descricao_(descricao) {}

    int Number() const { return numero_; }
    const QString& Description() const { return descricao_; }

private:
    int numero_;
    QString descricao_;
};

// The transaction a failed step ran in is gone as a whole, with every savepoint in it:
// the engine rolled it back (or the layer did, after a disk or lock failure, when the
// transaction could no longer be trusted). Nothing written since its BeginTrans is
// kept. The number and description are those of the failure that caused it.
class TransacaoDesfeita : public Erro {
public:
    using Erro::Erro;
};

} // namespace db

#pragma once
// The one check of a delivery file's codes, shared by every reader of the file (the
// receipt, the list of written declarations, the import): the header's own code over
// the file name's first 8 characters, the product tag and exercise year, every line's
// check code, the running value that closes at the header's control number after T9,
// and, when the receipt section is there, its five lines (VOR, REC001 to REC003, R9)
// with the R9 line carrying the chain up to itself.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace entrega {

// Whether the receipt section must follow T9 (receipt, list) or may (import).
enum class SecaoRecibo { Exigida, Opcional };

enum class FalhaCadeia {
    Nenhuma,
    SoHeader,    // the file ends after its first line (or is empty)
    Header,      // the header's code, tag or year
    Linha,       // a line too short for its code, or a wrong code (linhaFalha)
    Controle,    // the chain after T9 is not the header's control number
    SemRecibo,   // no receipt section where it is required
    Secao,       // the section's lines are not VOR, REC001-REC003 and R9 once each
    R9,          // the R9 line does not carry the chain, or is not the last line
};

struct CadeiaZOL {
    FalhaCadeia falha = FalhaCadeia::Nenhuma;
    qsizetype linhaFalha = 0; // 1-based line of a Linha failure
    QString header;           // the header's text, code included
    QString controle;         // columns 102-111 of the header
    QString vor;              // the VOR line's text (without its code)
    QString rec003;           // the REC003 line's text
    QString nome;             // the company's whole name, as R9 holds it (the header holds 60 characters)
    bool Ok() const { return falha == FalhaCadeia::Nenhuma; }
};

// Checks the bytes of a delivery file named nomeArquivo (the name alone).
CadeiaZOL Verifica_Cadeia_ZOL(QByteArrayView conteudo, const QString& nomeArquivo, SecaoRecibo secao);

// Whether the path names a valid delivery file with its receipt section: its name
// follows the pattern of the delivery file's name (14 digits, "-VORN-2009-", the year,
// "-", five characters, anything, ".DEC", letters in any case) and its codes pass.
bool Verifica_Arquivo_DEC(const QString& caminho);

// Whether the name (in any case) is that of a delivery file.
bool Nome_Arquivo_DEC(const QString& nome);

} // namespace entrega

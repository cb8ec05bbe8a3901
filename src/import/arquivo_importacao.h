#pragma once
// The pass over an import file before anything is written: its first bytes, the
// header's length, kind and year, then the check codes of every line up to T9, the
// chain that closes at the header's control number and T9's count of lines. Lines
// longer than the longest record stop the reading, so a file of another kind is
// refused without being held whole. Nothing after T9 is read.

#include <QString>

namespace importacao {

enum class FalhaArquivo {
    Nenhuma,
    NaoAberto,     // the file could not be opened or read (erro, descricao)
    NaoVORN,       // 900001: the first bytes are not the header's
    TamanhoHeader, // 900003: the header line is not 374 characters long
    SegundoHeader, // 900015: a second header right after the first
    Ano,           // the header's year is not the exercise year
    Danificado,    // 901261: a line was changed (linha)
    Truncado,      // 901262: lines removed or added, no trailer, a cut last line
};

struct ArquivoImportacao {
    FalhaArquivo falha = FalhaArquivo::Nenhuma;
    qint64 linha = 0;  // the damaged line, counted as the issues count (empty lines too)
    int erro = 0;      // the file error's number (NaoAberto)
    QString descricao; // and its description
    QString texto;     // the lines up to T9 with their CR LF, one character per byte
};

// The longest line a delivery-layout file may hold, without CR LF.
int Maior_Linha_Importacao();

ArquivoImportacao Le_Arquivo_Importacao(const QString& caminho);

// Shows what refused the file (nothing for Nenhuma).
void Mostra_Falha_Arquivo(const ArquivoImportacao& arquivo);

} // namespace importacao

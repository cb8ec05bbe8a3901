#pragma once
// The delivery file while it is written: the writer's state, the one record writer
// every line but the header goes through, and the file itself. The file is written
// whole under a temporary name beside its place and renamed onto it only when
// complete, so a write that ends early leaves no file (an older one stays as it was).

#include "platform/arquivo/arquivo_novo.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace entrega {

// The writer's state (one delivery file is written at a time).
extern QString CaminhoDeclaracao;   // full path of the delivery file being written
extern qint64 PosGravacao;          // 1-based byte at which the next line goes
extern qint64 QtdRegistros;         // lines written since the writer reset it
extern std::int32_t HashAcumulado;  // running check value; 0 before R01
extern QString HashAcumuladoTexto;  // HashAcumulado read as unsigned, ten digits

// A failure of the file itself, with the error number the file-error dialog maps.
using FalhaArquivo = plataforma::FalhaGravacao;
// Set by the file routines when the file failed; cleared by AbreArquivoZOL.
extern std::optional<FalhaArquivo> Falha_Arquivo_ZOL;

// Opens the temporary file for CaminhoDeclaracao; false with Falha_Arquivo_ZOL set.
bool AbreArquivoZOL();
// Completes the file: every byte written, synced and renamed onto CaminhoDeclaracao.
// False with Falha_Arquivo_ZOL set, and then an older file stands as it was.
bool Fecha_Arquivo_ZOL();
// Gives up the file being written; an older file stays as it was.
void Descarta_Arquivo_ZOL();

// Puts bytes at a 1-based position; false with Falha_Arquivo_ZOL set.
bool Poe_Arquivo_ZOL(qint64 posicao, const QByteArray& bytes);

// One line: the writing character rule (the record comes back folded and upper-cased),
// its check code appended and the running value advanced, the length checked against
// the expected size (text, code and CR LF), then the line and CR LF put at PosGravacao.
// False after a message for a refused character or length; false with
// Falha_Arquivo_ZOL set when the file failed.
bool Grava_Registro_ZOL(QString& registro, int tamanhoEsperado);

// The caption of the writer's message boxes.
inline const QString TituloGravar = QStringLiteral("Gravar Declaração");

} // namespace entrega

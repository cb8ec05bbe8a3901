#pragma once
// Files the program exchanges (delivery file, receipt, backup copies) hold text in the
// Windows code page for Western European languages, one byte per character. These are
// the one place where text crosses between that code page and QString, and the one
// running check value every writer and reader of those files computes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace plataforma {

// The bytes of a text in the Windows code page, one per character; nullopt when a
// character has no byte there (the caller names what it was converting).
std::optional<QByteArray> Para_Pagina_Windows(QStringView texto);

// The text of bytes in the Windows code page. Every byte has a character: the five
// bytes the code page leaves unassigned read as the control characters of their value.
QString De_Pagina_Windows(QByteArrayView bytes);

// The 32-bit CRC of the bytes, continued from the value of earlier bytes (0 to start),
// as a signed 32-bit value. Continuing over a second piece gives the value of the two
// pieces together.
std::int32_t Crc32(QByteArrayView bytes, std::int32_t anterior = 0);

// The value of earlier bytes continued over a piece whose own value (from 0) and length
// are known: Crc32(piece, anterior) without reading the piece again.
std::int32_t Crc32_Junta(std::int32_t anterior, std::int32_t trecho, qsizetype tamanho);

// The unsigned reading of a check value in ten digits, zeros in front, as files and
// windows show it.
QString Crc_Em_Digitos(std::int32_t valor);
// The same ten digits written at destino.
void Crc_Em_Digitos(std::int32_t valor, char* destino);

} // namespace plataforma

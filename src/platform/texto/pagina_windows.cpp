#include "platform/texto/pagina_windows.h"

#include <zlib.h>

#include <unordered_map>

#include <algorithm>
#include <array>

namespace plataforma {

namespace {

// Characters of bytes 0x80 to 0x9F; the rest of the code page equals Latin-1. The five
// unassigned bytes map to the control character of their own value, as the system's
// own conversion does, so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kFaixa80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> Byte_De(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kFaixa80.size(); ++i)
        if (kFaixa80[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> Para_Pagina_Windows(QStringView texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (QChar c : texto) {
        const std::optional<char> b = Byte_De(c.unicode());
        if (!b)
            return std::nullopt;
        bytes.append(*b);
    }
    return bytes;
}

QString De_Pagina_Windows(QByteArrayView bytes) {
    // Written in place: one character per byte, the text as long as the bytes.
    QString texto(bytes.size(), Qt::Uninitialized);
    char16_t* destino = reinterpret_cast<char16_t*>(texto.data());
    // Most texts hold no byte of 0x80 to 0x9F: a pass that only looks for one, and a
    // widening copy, go through many bytes at a time; the table serves the others.
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    bool faixa80 = false;
    for (qsizetype i = 0; i < n; ++i)
        faixa80 |= unsigned(u[i]) - 0x80u < 0x20u;
    if (!faixa80) {
        for (qsizetype i = 0; i < n; ++i)
            destino[i] = char16_t(u[i]);
        return texto;
    }
    for (qsizetype i = 0; i < n; ++i)
        destino[i] = u[i] >= 0x80 && u[i] < 0xA0 ? kFaixa80[u[i] - 0x80] : char16_t(u[i]);
    return texto;
}

std::int32_t Crc32(QByteArrayView bytes, std::int32_t anterior) {
    uLong valor = static_cast<std::uint32_t>(anterior);
    const auto* dados = reinterpret_cast<const Bytef*>(bytes.data());
    qsizetype resta = bytes.size();
    // zlib takes a length of its own unsigned type; long texts go in pieces.
    while (resta > 0) {
        const uInt parte = static_cast<uInt>(std::min<qsizetype>(resta, 1 << 30));
        valor = crc32(valor, dados, parte);
        dados += parte;
        resta -= parte;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(valor));
}

std::int32_t Crc32_Junta(std::int32_t anterior, std::int32_t trecho, qsizetype tamanho) {
    // The operator of a length is the costly part, and the lines of a file come in few
    // lengths: each is made once per thread.
    thread_local std::unordered_map<qsizetype, uLong> operadores;
    auto it = operadores.find(tamanho);
    if (it == operadores.end())
        it = operadores.emplace(tamanho, crc32_combine_gen(static_cast<z_off_t>(tamanho))).first;
    const uLong r = crc32_combine_op(static_cast<std::uint32_t>(anterior), static_cast<std::uint32_t>(trecho), it->second);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r));
}

QString Crc_Em_Digitos(std::int32_t valor) {
    // Two of these go to every line of a delivery file: the digits are written in
    // place rather than through a formatting pass.
    std::uint32_t n = static_cast<std::uint32_t>(valor);
    QString digitos(10, Qt::Uninitialized);
    QChar* p = digitos.data();
    for (int i = 9; i >= 0; --i) {
        p[i] = QLatin1Char(char('0' + n % 10));
        n /= 10;
    }
    return digitos;
}

} // namespace plataforma

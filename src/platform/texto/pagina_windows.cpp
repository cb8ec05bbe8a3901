#include "platform/texto/pagina_windows.h"

#include <zlib.h>

#include <unordered_map>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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
    // Most texts hold no byte of 0x80 to 0x9F: a pass that only looks for one, eight
    // bytes at a time, and a widening copy go through them quickly; the table serves
    // the others. A byte is of that range when its top three bits are 100: the bytes
    // so masked and flipped by 0x80 hold a zero byte exactly then.
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    constexpr std::uint64_t Uns = 0x0101010101010101ull, Altos = 0x8080808080808080ull;
    bool faixa80 = false;
    qsizetype i = 0;
    for (; !faixa80 && i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, u + i, sizeof w);
        const std::uint64_t z = (w & 0xE0E0E0E0E0E0E0E0ull) ^ Altos;
        faixa80 = ((z - Uns) & ~z & Altos) != 0;
    }
    for (; !faixa80 && i < n; ++i)
        faixa80 = (u[i] & 0xE0) == 0x80;
    if (!faixa80) {
        for (qsizetype k = 0; k < n; ++k)
            destino[k] = char16_t(u[k]);
        return texto;
    }
    for (qsizetype k = 0; k < n; ++k)
        destino[k] = u[k] >= 0x80 && u[k] < 0xA0 ? kFaixa80[u[k] - 0x80] : char16_t(u[k]);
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

void Crc_Em_Digitos(std::int32_t valor, char* destino) {
    // Two of these go to every line of a delivery file: the digits are written in
    // place rather than through a formatting pass.
    std::uint32_t n = static_cast<std::uint32_t>(valor);
    for (int i = 9; i >= 0; --i) {
        destino[i] = char('0' + n % 10);
        n /= 10;
    }
}

QString Crc_Em_Digitos(std::int32_t valor) {
    char digitos[10];
    Crc_Em_Digitos(valor, digitos);
    return QLatin1String(digitos, 10);
}

} // namespace plataforma

#include "platform/texto/pagina_windows.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *destino++ = u >= 0x80 && u < 0xA0 ? kFaixa80[u - 0x80] : char16_t(u);
    }
    return texto;
}

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORN_CRC_DOBRADO 1

// The CRC register (not inverted) carried over len bytes, len a multiple of 16 and at
// least 64, by folding the bytes 64 at a time with carry-less multiplication: the
// constants are powers of x modulo the CRC's polynomial (bit-reflected), then a
// Barrett reduction to 32 bits. The same value as the byte-wise computation.
// One block of 128 bits folded into the next by the constants' pair.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Dobra(__m128i x, __m128i k, __m128i proximo) {
    const __m128i baixo = _mm_clmulepi64_si128(x, k, 0x00);
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), proximo), baixo);
}

__attribute__((target("pclmul,sse4.1"))) std::uint32_t Crc_Dobrado(const unsigned char* p, std::size_t len,
                                                                    std::uint32_t registro) {
    alignas(16) static const std::uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const std::uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const std::uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const std::uint64_t poli[] = {0x01db710641, 0x01f7011641};
    const auto carrega = [](const unsigned char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    __m128i x1 = carrega(p), x2 = carrega(p + 16), x3 = carrega(p + 32), x4 = carrega(p + 48);
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(int(registro)));
    __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    p += 64;
    len -= 64;
    while (len >= 64) {
        const __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00), x6 = _mm_clmulepi64_si128(x2, x0, 0x00),
                      x7 = _mm_clmulepi64_si128(x3, x0, 0x00), x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
        x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x11), x5), carrega(p));
        x2 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x2, x0, 0x11), x6), carrega(p + 16));
        x3 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x3, x0, 0x11), x7), carrega(p + 32));
        x4 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x4, x0, 0x11), x8), carrega(p + 48));
        p += 64;
        len -= 64;
    }
    // Four lanes folded into one, then the blocks of 16 left.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = Dobra(x1, x0, x2);
    x1 = Dobra(x1, x0, x3);
    x1 = Dobra(x1, x0, x4);
    while (len >= 16) {
        x1 = Dobra(x1, x0, carrega(p));
        p += 16;
        len -= 16;
    }
    // 128 bits to 64, then to 32 by Barrett reduction.
    x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
    const __m128i mascara = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mascara), x0, 0x00), x2);
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poli));
    x2 = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mascara), x0, 0x10), mascara);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return std::uint32_t(_mm_extract_epi32(x1, 1));
}

bool Tem_Dobrado() {
    static const bool tem = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return tem;
}
#endif

} // namespace

std::int32_t Crc32(QByteArrayView bytes, std::int32_t anterior) {
    uLong valor = static_cast<std::uint32_t>(anterior);
    const auto* dados = reinterpret_cast<const Bytef*>(bytes.data());
    qsizetype resta = bytes.size();
#ifdef VORN_CRC_DOBRADO
    // Every line of a delivery file goes through here, most of them longer than 64
    // bytes: where the processor multiplies without carry, the bulk is folded 64 bytes
    // at a time and zlib takes the tail.
    if (resta >= 64 && Tem_Dobrado()) {
        const std::size_t bloco = std::size_t(resta) & ~std::size_t(15);
        valor = ~Crc_Dobrado(dados, bloco, ~std::uint32_t(valor)) & 0xffffffffu;
        dados += bloco;
        resta -= qsizetype(bloco);
    }
#endif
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

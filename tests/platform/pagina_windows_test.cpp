#include "platform/texto/pagina_windows.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

using namespace plataforma;

TEST(PaginaWindows, ConverteCadaCaractereNoSeuByte) {
    struct Caso {
        QString texto;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {QStringLiteral("ABC 123;="), QByteArray("ABC 123;=")},
        {QStringLiteral("AÇÃO é"), QByteArray("A\xC7\xC3O \xE9")},
        {QStringLiteral("€ – “x” ™"), QByteArray("\x80 \x96 \x93x\x94 \x99")},
        {QStringLiteral("ÿ\u0081"), QByteArray("\xFF\x81")},
        {QString(), QByteArray()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const auto bytes = Para_Pagina_Windows(c.texto);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, c.bytes);
        EXPECT_EQ(De_Pagina_Windows(c.bytes), c.texto);
    }
}

TEST(PaginaWindows, RecusaCaractereSemByteNaPagina) {
    for (const QString& t : {QStringLiteral("a\u0080b"), QStringLiteral("Ω"), QStringLiteral("x😀"),
                             QStringLiteral("\u0100")})
        EXPECT_FALSE(Para_Pagina_Windows(t).has_value()) << t.toStdString();
}

TEST(PaginaWindows, TodoByteVoltaAoMesmoByte) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));
    const auto volta = Para_Pagina_Windows(De_Pagina_Windows(todos));
    ASSERT_TRUE(volta.has_value());
    EXPECT_EQ(*volta, todos);
}

TEST(Crc32, ValorConhecidoContinuacaoEDigitos) {
    // The standard check value of the 32-bit CRC over "123456789" is 0xCBF43926.
    const std::int32_t inteiro = Crc32(QByteArrayView("123456789"));
    EXPECT_EQ(static_cast<std::uint32_t>(inteiro), 0xCBF43926u);
    EXPECT_LT(inteiro, 0);
    EXPECT_EQ(Crc32(QByteArrayView("56789"), Crc32(QByteArrayView("1234"))), inteiro);
    EXPECT_EQ(Crc32(QByteArrayView()), 0);
    EXPECT_EQ(Crc_Em_Digitos(inteiro), QStringLiteral("3421780262"));
    EXPECT_EQ(Crc_Em_Digitos(Crc32(QByteArrayView("a"))), QStringLiteral("3904355907"));
    EXPECT_EQ(Crc_Em_Digitos(5), QStringLiteral("0000000005"));
}

// Joining the value of a piece to the value before it gives the value of the whole,
// also when a length comes back (its operator is kept).
TEST(PaginaWindows, Crc32JuntaComoOTodo) {
    const QByteArray a("VORN    2009 cabecalho"), b("R01 linha de registro"), c("R02 outra linha de outro tamanho");
    for (int vez = 0; vez < 2; ++vez)
        for (const QByteArray& x : {b, c, QByteArray()}) {
            EXPECT_EQ(plataforma::Crc32_Junta(plataforma::Crc32(a), plataforma::Crc32(x), x.size()),
                      plataforma::Crc32(a + x));
        }
}

// Long pieces are folded many bytes at a time where the processor allows: every length
// around the fold's blocks (64 bytes, then 16), from any earlier value, gives zlib's
// byte-wise value.
TEST(Crc32, PedacosDeTodoTamanhoComoOZlib) {
    std::mt19937 gerador(20091);
    QByteArray dados(70000, Qt::Uninitialized);
    for (char& b : dados)
        b = char(gerador());
    QList<qsizetype> tamanhos;
    for (qsizetype n = 0; n <= 300; ++n)
        tamanhos << n;
    tamanhos << 1023 << 1024 << 4096 + 15 << 65536 + 63 << dados.size();
    for (const qsizetype n : tamanhos)
        for (const std::uint32_t antes : {0u, 0xFFFFFFFFu, 0x1234ABCDu}) {
            const qsizetype inicio = n % 7; // not aligned to the block
            const QByteArrayView trecho(dados.constData() + inicio, std::min(n, dados.size() - inicio));
            const auto esperado = std::uint32_t(
                crc32(antes, reinterpret_cast<const Bytef*>(trecho.data()), uInt(trecho.size())));
            EXPECT_EQ(std::uint32_t(Crc32(trecho, std::int32_t(antes))), esperado) << n << " de " << antes;
        }
}

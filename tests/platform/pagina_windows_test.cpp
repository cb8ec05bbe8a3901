/*
 * Converts text to and from the single-byte Windows page and computes the 32-bit CRC of bytes. A
 * character with no byte in the page makes the whole conversion give an empty optional, while each
 * of the 256 bytes decodes to a character that encodes back to it. The CRC travels as a signed
 * 32-bit value, can be continued from an earlier value or joined to that of a later piece, and is
 * written as ten unsigned digits.
 */
#include "platform/texto/pagina_windows.h"

#include <gtest/gtest.h>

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
    // U+0080 has no byte because 0x80 is taken by the euro sign, and U+0100 would turn into a zero
    // byte if only its low half were kept.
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
    // Small values are filled with zeros on the left, so the text has ten digits whatever the
    // value.
    EXPECT_EQ(Crc_Em_Digitos(5), QStringLiteral("0000000005"));
}

// Joining the value of a piece to the value before it gives the value of the whole,
// also when a length comes back (its operator is kept).
TEST(PaginaWindows, Crc32JuntaComoOTodo) {
    const QByteArray a("VORN    2009 cabecalho"), b("R01 linha de registro"), c("R02 outra linha de outro tamanho");
    // The second pass brings back the lengths 21, 32 and 0 after others came between.
    for (int vez = 0; vez < 2; ++vez)
        for (const QByteArray& x : {b, c, QByteArray()}) {
            EXPECT_EQ(plataforma::Crc32_Junta(plataforma::Crc32(a), plataforma::Crc32(x), x.size()),
                      plataforma::Crc32(a + x));
        }
}

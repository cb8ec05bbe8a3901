// The amount model: reading and writing Brazilian texts, rounding, range and masks.

#include "sheets/engine/valor.h"

#include <gtest/gtest.h>

#include <limits>

using motor::FalhaCalculo;
using motor::Valor;

namespace {
// Raw amounts count ten-thousandths, so 1,00 is 10000. A refusal by DeTexto passes straight
// through this helper as an exception.
qint64 Bruto(const char* texto) { return Valor::DeTexto(QString::fromUtf8(texto)).Bruto(); }
} // namespace

// Every point is dropped as a thousands mark, whatever its position, so "1234.5" reads as 12345
// and gives 123450000. Digits past the fourth decimal round to the nearest unit: 0,00005 is half a
// unit and goes to the even 0, 0,00015 is one and a half and goes to 2, and 0,000051 is just over
// half and goes to 1.
TEST(Valor, LeTextoBrasileiro) {
    const struct {
        const char* texto;
        qint64 bruto;
    } casos[] = {
        {"1.234,56", 12345600},      {" -12,5 ", -125000},     {"0", 0},
        {"1234.5", 123450000},       {"0,00005", 0},           {"0,00015", 2},  // ties to even
        {"0,000051", 1},             {"+7", 70000},            {",5", 5000},
        {"922337203685477,5807", std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Bruto(c.texto), c.bruto) << c.texto;
}

// DeTexto reports by exception both texts that are no number and numbers too large for the type.
// It also refuses a trailing percent sign, which Formata_Texto accepts.
TEST(Valor, TextoQueNaoENumeroFalha) {
    for (const char* t : {"", " ", "-", "abc", "12a", "1,2,3", "12,50 %", "922337203685478",
                          "99999999999999999999"})
        EXPECT_THROW(Valor::DeTexto(QString::fromUtf8(t)), FalhaCalculo) << t;
    // Converte_Moeda never lets these failures out: it answers the default amount, so a caller
    // cannot tell a bad text from a zero.
    EXPECT_EQ(motor::Converte_Moeda(QStringLiteral("abc")), Valor());
    EXPECT_EQ(motor::Converte_Moeda(QStringLiteral(" 7,5 ")).Bruto(), 75000);
    // Beyond the range is no amount either.
    EXPECT_EQ(motor::Converte_Moeda(QStringLiteral("922337203685478")), Valor());
    // The lowest amount is -922337203685477,5808, so this text lies one ten-thousandth below the
    // range.
    EXPECT_EQ(motor::Converte_Moeda(QStringLiteral("-922337203685477,5809")), Valor());
}

// Texto uses the decimal comma and drops trailing zeros, without thousands marks. Invariante uses
// a point and holds the sign's place with a blank when the amount is not negative, so 12345000
// gives " 1234.5".
TEST(Valor, TextoEInvariante) {
    const struct {
        qint64 bruto;
        const char* texto;
        const char* invariante;
    } casos[] = {
        {12345000, "1234,5", " 1234.5"},
        {-12345600, "-1234,56", "-1234.56"},
        {0, "0", " 0"},
        {-1300, "-0,13", "-0.13"},
        {1, "0,0001", " 0.0001"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Valor::DeBruto(c.bruto).Texto(), QString::fromUtf8(c.texto));
        EXPECT_EQ(Valor::DeBruto(c.bruto).Invariante(), QString::fromUtf8(c.invariante));
    }
}

TEST(Valor, ArredondamentosETransbordamentos) {
    // Conversion from double: ties to the even ten-thousandth.
    EXPECT_EQ(Valor::DeDouble(0.00005).Bruto(), 0);
    // 1234.56 has no exact binary form; rounding to the nearest ten-thousandth, rather than
    // cutting, is what secures 12345600.
    EXPECT_EQ(Valor::DeDouble(1234.56).Bruto(), 12345600);
    // Display rounding: halves away from zero.
    EXPECT_EQ(Valor::DeBruto(1851855).Arredondado(2).Bruto(), 1851900);
    // -1250 is -0,125. At two decimals the half moves away from zero to -0,13, where ties to even
    // would give -0,12.
    EXPECT_EQ(Valor::DeBruto(-1250).Arredondado(2).Bruto(), -1300);
    // 0,125 is less than half of a whole unit, so no places leaves 0.
    EXPECT_EQ(Valor::DeBruto(1250).Arredondado(0).Bruto(), 0);
    // Product: exact, then four decimals.
    EXPECT_EQ((Valor::DeTexto("1234,57") * Valor::DeTexto("0,15")).Bruto(), 1851855);
    // The quotient must be scaled back: 100000 over 40000 is 2,5, stored as 25000.
    EXPECT_EQ(Valor::Divide(Valor::DeInteiro(10), Valor::DeInteiro(4)).Bruto(), 25000);

    const Valor maximo = Valor::DeBruto(std::numeric_limits<qint64>::max());
    // Arithmetic past either end must throw; a wrapped sum would turn a huge total into a
    // plausible negative one.
    EXPECT_THROW(maximo + Valor::DeBruto(1), FalhaCalculo);
    EXPECT_THROW(Valor::DeBruto(std::numeric_limits<qint64>::min()) - Valor::DeBruto(1), FalhaCalculo);
    EXPECT_THROW(maximo * Valor::DeInteiro(2), FalhaCalculo);
    EXPECT_THROW(Valor::DeDouble(1e20), FalhaCalculo);
    // A zero divisor raises the same exception type as an overflow, so one handler covers both.
    EXPECT_THROW(Valor::Divide(Valor::DeInteiro(1), Valor()), FalhaCalculo);
}

// Masks are written with a comma for grouping and a point for decimals, and the output swaps them.
// A percent sign in a mask is literal and does not multiply: 12,5 gives "12,50 %". Each 0 forces a
// digit, hence 5 under "0,000" gives "0.005", while a # after the point shows a digit only if
// there is one. The sign is decided after rounding, so -0,001 at two decimals prints "0,00".
TEST(Valor, FormataPorMascara) {
    const struct {
        const char* valor;
        const char* mascara;
        const char* texto;
    } casos[] = {
        {"1234567,891", "###,###,###,##0.00", "1.234.567,89"},
        {"-0,125", "###,###,###,##0.00", "-0,13"},
        {"0", "###,###,###,##0.00", "0,00"},
        {"185,1855", "#########0.00", "185,19"},
        {"12,5", "##0.00 %", "12,50 %"},
        {"12,3456", "##0.0000", "12,3456"},
        {"1234,5", "###,###,###,##0", "1.235"},
        {"1234,5", "", "1234,5"},
        {"1234,5", "@@@@@@@@", "1234,5"},
        {"-0,001", "0.00", "0,00"},
        {"5", "000", "005"},
        {"5", "0,000", "0.005"},
        {"1,5", "0.000000", "1,500000"},
        {"1,5", "#0.0#", "1,5"},
        {"1,25", "#0.0#", "1,25"},
        {"-1234", "R\\$ #,##0.00", "-R$ 1.234,00"},
        {"123456", "#,##0", "123.456"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(motor::Formata_Valor(Valor::DeTexto(QString::fromUtf8(c.valor)), QString::fromUtf8(c.mascara)),
                  QString::fromUtf8(c.texto))
            << c.valor << " " << c.mascara;
    // Texts: numbers are formatted, anything else stays.
    EXPECT_EQ(motor::Formata_Texto(QStringLiteral("7,5 %"), QStringLiteral("##0.00")), QStringLiteral("7,50"));
    // A date is not a number, so it passes through unchanged instead of failing.
    EXPECT_EQ(motor::Formata_Texto(QStringLiteral("01/02/2008"), QStringLiteral("@@@@@@@@")),
              QStringLiteral("01/02/2008"));
    // A blank text stays empty; it must not turn into "0,00".
    EXPECT_EQ(motor::Formata_Texto(QStringLiteral(" "), QStringLiteral("###,##0.00")), QString());
}

// At the edges of the range, and beyond it, a formatted amount is a readable text:
// the display of a cell or a total never fails.
TEST(Valor, FormataNosExtremos) {
    // Rounded to whole units this amount is 922337203685478, which no longer fits the type.
    // Formatting therefore cannot go through a rounded Valor.
    const Valor maximo = Valor::DeBruto(std::numeric_limits<qint64>::max());
    // The magnitude of the minimum is one more than the maximum, so simply negating the raw number
    // would overflow.
    const Valor minimo = Valor::DeBruto(std::numeric_limits<qint64>::min());
    const struct {
        Valor valor;
        const char* mascara;
        const char* texto;
    } valores[] = {
        {maximo, "###,###,###,###,##0", "922.337.203.685.478"},
        {minimo, "0", "-922337203685478"},
        {maximo, "#,##0.0", "922.337.203.685.477,6"},
        {maximo, "###,###,###,##0.00", "922.337.203.685.477,58"},
        {minimo, "", "-922337203685477,5808"},
    };
    for (const auto& c : valores)
        EXPECT_EQ(motor::Formata_Valor(c.valor, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.texto))
            << c.valor.Bruto() << " " << c.mascara;

    // Neither NaN nor an infinity has digits to show, so each mask, even the empty one, yields the
    // fixed overflow text.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A double within the range first becomes a four-decimal amount and only then meets the mask:
    // 1234.565 turns into 1234,5650 and prints as 1.234,57. One beyond it, such as 9.3e14, is
    // still printed with its digits.
    const struct {
        double numero;
        const char* mascara;
        const char* texto;
    } numeros[] = {
        {1234.565, "###,###,###,##0.00", "1.234,57"}, // as the amount it converts to
        {0.00005, "", "0"},
        {1e20, "###,###,###,##0.00", "100.000.000.000.000.000.000,00"},
        {-1e20, "0", "-100000000000000000000"},
        {9.3e14, "###,###,###,##0.00", "930.000.000.000.000,00"},
        {-9.3e14, "", "-930000000000000"},
        {nan, "###,###,###,##0.00", "Estouro de capacidade"},
        {inf, "0", "Estouro de capacidade"},
        {-inf, "", "Estouro de capacidade"},
    };
    for (const auto& c : numeros)
        EXPECT_EQ(motor::Formata_Valor(c.numero, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.texto))
            << c.numero << " " << c.mascara;

    // Texts past the range are rounded on their decimal digits, halves away from zero: the ,995
    // case carries through all the nines. A percent sign in the text is dropped and reappears only
    // if the mask has one.
    const struct {
        const char* texto;
        const char* mascara;
        const char* resultado;
    } textos[] = {
        {"922337203685477,5807", "###,###,###,###,##0", "922.337.203.685.478"},
        {"-922337203685477,5808", "#,##0.0", "-922.337.203.685.477,6"},
        // beyond the range: its own digits, by the picture
        {" 99999999999999999999,995 ", "###,##0.00", "100.000.000.000.000.000.000,00"},
        {"-922337203685477,5809", "0", "-922337203685478"},
        {"1.000.000.000.000.000,004 %", "##0.00 %", "1000000000000000,00 %"},
    };
    for (const auto& c : textos)
        EXPECT_EQ(motor::Formata_Texto(QString::fromUtf8(c.texto), QString::fromUtf8(c.mascara)),
                  QString::fromUtf8(c.resultado))
            << c.texto << " " << c.mascara;
}

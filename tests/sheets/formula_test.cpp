/*
 * Checks the parser of sheet formulas and the reader of a leading number. AnalisaFormula yields
 * either a formula or a refusal text, and the tests confirm ok() before they look inside the
 * formula. An accepted formula can be a simple chain of line terms, a sequence of pieces cut at
 * parentheses, or a coded rule starting with "#". Texts that the evaluator would read differently
 * from what they say must be refused, not repaired.
 */
#include "sheets/formula.h"

#include <gtest/gtest.h>

#include <cmath>

using sheets::AnalisaFormula;
using sheets::Formula;
using sheets::Peca;

namespace {

struct Caso {
    const char* texto;
    bool aceita;
    // Read only when the text is refused, so accepted cases leave it empty.
    const char* motivo; // part of the refusal text
};

// What the dictionary may hold, and the texts whose evaluation would silently differ
// from what they say.
const Caso kCasos[] = {
    {"05", true, ""},
    {"01+02-03*04/05", true, ""},
    {"01+02%0.15", true, ""},
    {"22-23", true, ""},
    {"(01+02)-(03+04)", true, ""},
    {"01+(02+03)", true, ""},
    {"-(01+02)", true, ""},
    {"(01+02+03)%0.5", true, ""},
    {"(01+02)*(0.5)", true, ""},
    {"#F08   I31", true, ""},
    {"#F17R  I62", true, ""},
    {"01+02 03", false, "branco"},
    {"01x02+03", false, "operador 'x'"},
    {"1+02", false, "dois dígitos"},
    {"01+00", false, "linha 00"},
    {"01%0,15", false, "constante"},
    {"01+02%", false, "constante"},
    {"(01+02)%", false, "fecha parêntese sem abertura"},
    {"01+(", false, "fecha parêntese sem abertura"},
    {"(01+02)*(03)", false, "parece um número de linha"},
    {"(01+02)*(4)", false, "um só caractere"},
    {"(01+02)+03", false, "seria ignorado"},
    {"(01)/(02)", false, "'/' entre grupos"},
    {"((01+02))", false, "aninhados"},
    {"#F08 I31", false, "formato"},
    {"#F 08  I31", false, "esquerda"},
    {"", false, "vazia"},
};

TEST(Formula, AceitaAGramaticaERecusaOQueOAvaliadorLeriaDeOutraForma) {
    for (const Caso& c : kCasos) {
        sheets::AnaliseFormula a = AnalisaFormula(QString::fromUtf8(c.texto));
        EXPECT_EQ(a.ok(), c.aceita) << c.texto << ": " << a.erro.toStdString();
        if (!c.aceita) {
            // Matching a fragment ties each refusal to its own cause; otherwise a text refused for
            // the wrong reason would pass.
            EXPECT_TRUE(a.erro.contains(QString::fromUtf8(c.motivo)))
                << c.texto << ": " << a.erro.toStdString();
        }
    }
}

// The pieces are the evaluator's: operator pieces stand alone, a piece after "%" or
// "*" is a constant.
TEST(Formula, CortaOsGruposComoOAvaliador) {
    // The letters give the pieces in order. In "01+(02+03)" the plus before the parenthesis is cut
    // off from 01, giving EOE, and a leading minus is an operator piece with nothing before it.
    struct Esperado {
        const char* texto;
        const char* pecas; // E expression, O operator, K constant
    };
    const Esperado casos[] = {
        {"(01+02)-(03+04)", "EOE"},
        {"01+(02+03)", "EOE"},
        {"-(01+02)", "OE"},
        {"(01+02+03)%0.5", "EOK"},
        {"(01+02)*(0.5)", "EOK"},
    };
    for (const Esperado& e : casos) {
        sheets::AnaliseFormula a = AnalisaFormula(QString::fromLatin1(e.texto));
        // Stops the test here on a refusal, because the loop below dereferences the formula.
        ASSERT_TRUE(a.ok()) << e.texto << ": " << a.erro.toStdString();
        QString tipos;
        for (const Peca& p : a.formula->pecas)
            tipos += p.tipo == Peca::Tipo::Expressao ? 'E'
                     : p.tipo == Peca::Tipo::Operador ? 'O'
                                                      : 'K';
        EXPECT_EQ(tipos.toStdString(), e.pecas) << e.texto;
    }
}

TEST(Formula, SimplesGuardaTermosEConstante) {
    sheets::AnaliseFormula a = AnalisaFormula(QStringLiteral("01+02%0.15"));
    ASSERT_TRUE(a.ok());
    ASSERT_EQ(a.formula->tipo, Formula::Tipo::Simples);
    // Only the terms count as lines; the 0.15 after the percent sign is not among them.
    EXPECT_EQ(a.formula->linhas(), (QList<int>{1, 2}));
    // Each operator is kept with the term it precedes, so the plus belongs to the second term.
    EXPECT_EQ(a.formula->simples.termos[1].operador, QLatin1Char('+'));
    // The constant stays as text, still to be converted.
    EXPECT_EQ(a.formula->simples.constante, QStringLiteral("0.15"));
}

TEST(Formula, CodificadaNomeiaRegraELinha) {
    sheets::AnaliseFormula a = AnalisaFormula(QStringLiteral("#F06AR I66"));
    ASSERT_TRUE(a.ok());
    // The padding blank between name and line is not part of the name.
    EXPECT_EQ(a.formula->regra.nome, QStringLiteral("F06AR"));
    EXPECT_EQ(a.formula->regra.linha, 66);
}

TEST(Formula, NumeroInicialIgnoraAVirgula) {
    int lidos = 0;
    EXPECT_DOUBLE_EQ(sheets::NumeroInicial(QStringLiteral("0.15"), &lidos), 0.15);
    EXPECT_EQ(lidos, 4);
    // Reading stops at the comma, so "0,15" is worth 0. This is why the grammar refuses a constant
    // written with a comma.
    EXPECT_DOUBLE_EQ(sheets::NumeroInicial(QStringLiteral("0,15"), &lidos), 0.0);
    EXPECT_DOUBLE_EQ(sheets::NumeroInicial(QStringLiteral("15abc")), 15.0);
    EXPECT_DOUBLE_EQ(sheets::NumeroInicial(QStringLiteral("abc"), &lidos), 0.0);
    // The count tells a text without a number from a true zero, as both return 0.
    EXPECT_EQ(lidos, 0);
}

// Signs, blanks, leading zeros and long digit runs read as the general conversion
// reads them, with the characters read counted.
TEST(Formula, NumeroInicialComSinalEDigitos) {
    const struct {
        const char* texto;
        double numero;
        // Leading blanks and the sign are counted too: "  -12+03" takes two blanks, the minus and
        // two digits, which makes 5.
        int lidos;
    } casos[] = {
        {"  -12+03", -12, 5},
        {"+7x", 7, 2},
        {"007", 7, 3},
        {"-.5", -0.5, 3},
        {"999999999999999", 999999999999999.0, 15},
        {"-1234567890123456789", -1234567890123456789.0, 20},
        {"12345678901234567.5", 12345678901234567.5, 19},
    };
    for (const auto& c : casos) {
        // Starts at a value no reading can give, so a count left unset would show.
        int lidos = -1;
        EXPECT_DOUBLE_EQ(sheets::NumeroInicial(QString::fromLatin1(c.texto), &lidos), c.numero) << c.texto;
        EXPECT_EQ(lidos, c.lidos) << c.texto;
    }
    // Negative zero compares equal to zero, so only the sign bit can show that the minus survived.
    EXPECT_TRUE(std::signbit(sheets::NumeroInicial(QStringLiteral("-0"))));
}

} // namespace

/*
 * Feeds texts to AnalisaTransporte to pin which ones it accepts and how an accepted one is split:
 * an F reference into sheet, line and column, a # text into a code and a target line.
 */
#include "sheets/transporte.h"

#include <gtest/gtest.h>

namespace {

TEST(Transporte, LeReferenciasECodigos) {
    struct Caso {
        const char* texto;
        bool aceita;
    };
    const Caso casos[] = {
        {"F06A  I64C1", true},  {"F06AR I64C2", true}, {"F08   I34C1", true},
        {"#F08", true},         {"#F18A  I14", true},  {"#F09AR", true},
        {"F06A I64C1", false},  // sheet field of four characters
        {" F06A I64C1", false}, {"F 06A I64C1", false}, {"F06A  I64C4", false},
        {"F06A  I00C1", false}, {"F06A  I6AC1", false}, {"#F99", false},
        {"#F08  ", false},      {"#F18A  I1", false},   {"", false},
    };
    for (const Caso& c : casos) {
        sheets::AnaliseTransporte a = sheets::AnalisaTransporte(QString::fromLatin1(c.texto));
        EXPECT_EQ(a.ok(), c.aceita) << '"' << c.texto << "\": " << a.erro.toStdString();
    }
}

TEST(Transporte, ReferenciaDaFichaLinhaEColuna) {
    sheets::AnaliseTransporte a = sheets::AnalisaTransporte(QStringLiteral("F06AR I63C2"));
    // ASSERT, not EXPECT: the lines below dereference transporte.
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.transporte->ficha, QStringLiteral("06AR"));
    EXPECT_EQ(a.transporte->linha, 63);
    EXPECT_EQ(a.transporte->coluna, 2);
    EXPECT_EQ(sheets::Referencia(QStringLiteral("08"), 34, 1), QStringLiteral("F08   I34C1"));
    sheets::AnaliseTransporte c = sheets::AnalisaTransporte(QStringLiteral("#F18A  I22"));
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.transporte->codigo, QStringLiteral("F18A"));
    EXPECT_EQ(c.transporte->linhaDestino, 22);
}

} // namespace

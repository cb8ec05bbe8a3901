// The sizes of the sheet grids and their frames by the sheet's lines and columns, as
// tables of (lines, columns) against heights and widths, in twips.

#include "sheets/grade/dimensiona_grid.h"

#include <gtest/gtest.h>

namespace {

// Up to the bound the grid height follows the number of lines; past it the height is fixed and the
// description column gives up vs. With one value column, 25 lines give 25 * 270 + 240 = 6990 and a
// full description, while 26 lines give 7250 and 8205.1655 - 240 = 7965.1655.
TEST(DimensionaGrid, UmaEDuasColunas) {
    struct Caso {
        int janela, linhas, colunas;
        // The sheet code is compared without regard to case: "05C" and "05c" must give the same
        // sizes.
        const char* ficha;
        const char* apuracao;
        bool caption;
        double grade, moldura;
        // Set only for sheet 05C at 26 lines, where moldura is 6100. In the other cases moldura is
        // a small or negative number, so it cannot be taken as a height by itself.
        bool fixa;
        double descricao;
    };
    // hs enters the height of the long sheets with more columns: 26 lines and 5 columns give 255 +
    // 6975 = 7230.
    const double hs = 255, vs = 240;
    const Caso casos[] = {
        // one value column per period: the bound is 25 lines
        {1, 26, 2, "08", "1", false, 7250, 70, false, 8205.1655 - vs},
        {1, 26, 5, "10", "2", false, hs + 6975, 70, false, 8205.1655 - vs},
        {1, 25, 2, "08", "1", false, 25 * 270 + 240, 70, false, 8155.1655},
        {1, 10, 5, "18B", "2", false, 10 * 275 + 425, 70, false, 8155.1655},
        {1, 10, 5, "18A", "2", false, 10 * 275 + 150 + hs, 70, false, 8155.1655},
        // two: the bound is 26 lines
        {2, 27, 3, "04A", "1", false, 7150, 60, false, 6540 - vs},
        {2, 27, 9, "04AR", "2", false, hs + 6875, 60, false, 6540 - vs},
        {2, 26, 3, "05C", "2", false, 6050, 6100, true, 6540.0955},
        {2, 26, 3, "05c", "2", false, 6050, 6100, true, 6540.0955},
        {2, 20, 3, "05C", "1", true, 20 * 275 + 825, -220, false, 6540.0955},
        {2, 20, 3, "05A", "1", false, 20 * 275 + 825, -430, false, 6540.0955},
        {2, 20, 9, "09AR", "2", false, 20 * 275 + 795, 60, false, 6540.0955},
    };
    for (const Caso& c : casos) {
        const DimensoesGrade d = Dimensiona_Grid(c.janela, c.linhas, c.colunas, hs, vs, QLatin1String(c.ficha),
                                                 QLatin1String(c.apuracao), c.caption);
        const std::string onde = std::string(c.ficha) + " L=" + std::to_string(c.linhas) + " C=" +
                                 std::to_string(c.colunas);
        EXPECT_DOUBLE_EQ(d.grade, c.grade) << onde;
        EXPECT_DOUBLE_EQ(d.moldura, c.moldura) << onde;
        EXPECT_EQ(d.molduraFixa, c.fixa) << onde;
        EXPECT_DOUBLE_EQ(d.descricao, c.descricao) << onde;
    }
}

// Sheet and column count both change the result. Sheet 16 with 12 lines is 12 * 322 + 472 = 4336
// high, and 13 columns add one more line height, 4606. Sheet 11 with 11 lines goes from 11 * 270 +
// 270 = 3240 to 11 * 322 + 644 = 4186 when it has 13 columns.
TEST(DimensionaGrid, Estimativa) {
    struct Caso {
        const char* ficha;
        int linhas, colunas;
        double grade, moldura, descricao;
    };
    const double linha = 270;
    const Caso casos[] = {
        {"11", 12, 2, 12 * 322 + 422, 70, 8155.1655},
        {"16", 12, 2, 12 * 322 + 472, 70, 8155.1655},
        {"16", 12, 13, 12 * 322 + 472 + linha, 70, 8155.1655},
        {"11", 11, 2, 11 * 270 + 270, 890, 8155.1655},
        {"11", 11, 13, 11 * 322 + 644, 70, 8175.119},
    };
    for (const Caso& c : casos) {
        const DimensoesGrade d = Dimensiona_Grid_Estimativa(QLatin1String(c.ficha), c.linhas, c.colunas, linha);
        const std::string onde = std::string(c.ficha) + " L=" + std::to_string(c.linhas);
        EXPECT_DOUBLE_EQ(d.grade, c.grade) << onde;
        EXPECT_DOUBLE_EQ(d.moldura, c.moldura) << onde;
        EXPECT_DOUBLE_EQ(d.descricao, c.descricao) << onde;
    }
}

// Here the sheet code alone decides the frame. Sheets 31 and 33 start 800 lower and are shorter,
// and the grid stays lower than its frame: 5790 against 5730.
TEST(DimensionaGrid, MolduraDaLista) {
    struct Caso {
        const char* ficha;
        double topo, esquerda, altura, grade;
    };
    const Caso casos[] = {
        {"23", 270, 1500, 6728, 6682}, {"24", 270, 30, 6728, 6682},
        {"31", 270 + 800, 30, 6750 - 960, 6750 - 960 - 60}, {"33", 270 + 800, 30, 6750 - 960, 6750 - 1020},
    };
    for (const Caso& c : casos) {
        const MolduraBound m = Dimensiona_Bound(QLatin1String(c.ficha));
        EXPECT_DOUBLE_EQ(m.topo, c.topo) << c.ficha;
        EXPECT_DOUBLE_EQ(m.esquerda, c.esquerda) << c.ficha;
        EXPECT_DOUBLE_EQ(m.altura, c.altura) << c.ficha;
        EXPECT_DOUBLE_EQ(m.grade, c.grade) << c.ficha;
        EXPECT_DOUBLE_EQ(m.largura, 10100) << c.ficha;
    }
    // At 15 twips to the pixel this is 543.68, and the next is 436.01; together they show rounding
    // to the nearest pixel, neither cutting nor rounding up.
    EXPECT_EQ(Twips_Em_Pixels(8155.1655), 544);
    EXPECT_EQ(Twips_Em_Pixels(6540.0955), 436);
}

} // namespace

/*
 * Works out heights and widths in twips for the sheet windows from line and column counts, with no
 * state kept between calls. The three-column sizes are built on the two-column ones. The line
 * thresholds choose between a fixed height and one that grows with the lines.
 */
#include "dimensiona_grid.h"

namespace {

bool Numero(const QString& ficha, int a, int b = -1) {
    const int n = ficha.left(2).toInt();
    return n == a || n == b;
}

} // namespace

DimensoesGrade Dimensiona_Grid(int colunasPorPeriodo, int linhas, int colunas, double hs, double vs,
                               const QString& ficha, const QString& formaApuracao, bool captionFixa) {
    DimensoesGrade d;
    if (colunasPorPeriodo == 1) {
        d.moldura = 70;
        if (linhas > 25) {
            d.grade = colunas < 3 ? 7250 : hs + 6975;
            d.descricao = 8205.1655 - vs;
        } else {
            // Up to 25 lines the height follows the line count: 20 lines in 2 columns give 20 *
            // 270 + 240 = 5640.
            d.descricao = 8155.1655;
            if (colunas < 3)
                d.grade = linhas * 270 + 240;
            else if (ficha == QLatin1String("18B"))
                d.grade = linhas * 275 + 425;
            else
                d.grade = linhas * 275 + 150 + hs;
        }
        return d;
    }
    if (linhas > 26) {
        d.grade = colunas < 4 ? 7150 : hs + 6875;
        d.moldura = 60;
        d.descricao = 6540 - vs;
        return d;
    }
    d.descricao = 6540.0955;
    // Must come before the general case, since here moldura is the whole frame height, 50 more
    // than the grid, and not an addition to it.
    if (ficha.toUpper() == QLatin1String("05C") && formaApuracao == QLatin1String("2")) {
        d.grade = 6050;
        d.moldura = 6100;
        d.molduraFixa = true;
        return d;
    }
    if (colunas < 4) {
        d.grade = linhas * 275 + 825;
        d.moldura = captionFixa ? -220 : -430;
    } else {
        d.grade = linhas * 275 + 795;
        d.moldura = 60;
    }
    return d;
}

DimensoesGrade Dimensiona_Grid_Estimativa(const QString& ficha, int linhas, int colunas, double linhaGrade) {
    DimensoesGrade d;
    d.descricao = 8155.1655;
    if (linhas > 11) {
        d.grade = linhas * 322 + (ficha == QLatin1String("16") ? 472 : 422) + (colunas >= 3 ? linhaGrade : 0);
        d.moldura = 70;
    } else if (colunas < 3) {
        d.grade = linhas * 270 + 270;
        d.moldura = 890;
    } else {
        d.grade = linhas * 322 + 644;
        d.moldura = 70;
        d.descricao = 8175.119;
    }
    return d;
}

DimensoesGrade Dimensiona_Grid_Tres_Colunas(int linhas, double hs, double vs, const QString& ficha) {
    // The empty formaApuracao keeps the fixed frame of 05C out, so moldura stays an addition; only
    // the grid height survives the two assignments below.
    DimensoesGrade d = Dimensiona_Grid(2, linhas, 4, hs, vs, ficha, QString(), false);
    d.moldura = ficha == QLatin1String("21") ? -230 : 40;
    d.descricao = 4400;
    return d;
}

MolduraBound Dimensiona_Bound(const QString& ficha, double cabecalho) {
    MolduraBound m;
    if (Numero(ficha, 23, 25))
        m.esquerda = 1500;
    if (ficha.left(2).toInt() >= 23 && ficha.left(2).toInt() <= 26) {
        m.altura = 6728;
        m.grade = m.altura - 46;
    } else if (Numero(ficha, 31, 33)) {
        // Top and height move in opposite directions, so the foot stays at 6860: a header of 800
        // gives top 1070 and height 5790.
        m.topo = 270 + cabecalho;
        m.altura = 6750 - (cabecalho + 160);
        m.grade = m.altura - 60;
    }
    return m;
}

// Legal limits of sheet 09 with rural activity (the sheet 09AR): column 1 holds the
// general activity, column 2 the rural one. Variants 09B and 09C have no check here.

#include "verification/limites_09.h"

using limites::Um;
using limites::Zero;
using motor::Valor;

void Ficha09::LucroExteriorRural() {
    if (d.In_Forma_Tributacao != "1" || m.VarianteSelecionada != QLatin1String("09A"))
        return;
    // No column condition: the amounts of both activities count together against sheet 34, where
    // the general form takes column 1 alone.
    if (m.Soma(9, QStringLiteral("Linha_08")) < m.Soma(34, QStringLiteral("Va_Lucros_Disponibilizados"))) {
        m.Simples(QStringLiteral("093510"));
        MarcaParametroFiscal(8);
    }
}

void Ficha09::PrejuizoTrimestralRural() {
    if (d.In_Forma_Tributacao != "1" || d.In_Forma_Apuracao != "2" || m.VarianteSelecionada != QLatin1String("09A"))
        return;
    // The same shifted comparison as in the general activity, quarters 2 to 4 against 1 to 3, but
    // with both columns added, so one activity can make up for the other.
    Se(Ambas(9, 4) + Ambas(9, 3) + Ambas(9, 2) < Ambas(47, 1) + Ambas(47, 2) + Ambas(47, 3), &Ficha09::P, "093520", 9);
}

void Ficha09::Rurais() {
    if (m.VarianteSelecionada != QLatin1String("09A"))
        return;
    const int q = m.TrimestreAtual;
    const auto F06Ambas = [&](int linha) { return F06(linha, 1) + F06(linha, 2); };
    // Column 0 means no column filter, which adds both activities. The list of bound values must
    // follow the condition: one "?" for the quarter, a second only with a column.
    const auto Soma = [&](int ficha, const char* expressao, int coluna) {
        const QString condicao = coluna ? QStringLiteral("In_Trimestre = ? And In_Coluna = ?") : QStringLiteral("In_Trimestre = ?");
        return m.Soma(ficha, QString::fromLatin1(expressao), condicao, coluna ? QVariantList{q, coluna} : QVariantList{q});
    };
    // 1 to 8
    Se(Soma(9, "Linha_15", 0) < Soma(6, "Linha_45", 0), &Ficha09::P, "093530", 10);
    // Checks split by activity record separately, each with its own code, text and flag: G with 11
    // for column 1, R with 12 for column 2. Checks on the sum of both columns use P.
    Se(F09(29, 1) < F06(60, 1), &Ficha09::G, "093550", 11);
    Se(F09(29, 2) < F06(60, 2), &Ficha09::R, "093555", 12);
    Se(Ambas(36) < F06Ambas(37) - F06Ambas(19), &Ficha09::P, "093560", 13);
    Se(Ambas(37) < F06Ambas(38), &Ficha09::P, "093570", 14);
    if (d.Co_Natureza_Juridica != "2143")
        Se(Ambas(42) > Zero, &Ficha09::P, "093580", 15);
    Se(F09(43, 1) + F09(44, 1) > F06(24, 1) + F06(26, 1) + Um, &Ficha09::G, "093590", 16);
    Se(F09(43, 2) + F09(44, 2) > F06(24, 2) + F06(26, 2) + Um, &Ficha09::R, "093595", 17);
    // The sign of the two activities together decides, so a loss in one that the other outweighs
    // does not trigger these checks.
    if (Ambas(73) < Zero) {
        Se(Ambas(65) > Zero, &Ficha09::P, "093597", 18);
        Se(Ambas(66) > Zero, &Ficha09::P, "093598", 19);
    }
    Se(Ambas(62) > Zero && F06Ambas(19) > Zero && F06Ambas(37) > Zero && Ambas(62) > F06Ambas(19) - F06Ambas(37),
       &Ficha09::P, "093600", 20);
    // 9: the 30 % ceiling of each activity, gated by its line 73 as written.
    Se(F09(73, 1) > Zero && Trinta(F09(70, 1)) + Um < F09(74, 1) + F09(76, 1), &Ficha09::G, "093610", 21);
    Se(F09(73, 2) > Zero && Trinta(F09(70, 2)) + Um < F09(74, 2), &Ficha09::R, "093615", 22);
    // 10
    if (F09(47, 1) > Zero) {
        if (d.In_Forma_Apuracao == "1" || limites::TrimestreMarcado(d.In_Trimestres_Apuracao_IR_CSLL.texto(), q))
            G("093060");
        else if (d.In_Forma_Apuracao == "2" && q == 4)
            G("093070");
    }
    // 11 to 13: compensation between the activities.
    const Valor g70 = F09(70, 1), r70 = F09(70, 2), g72 = F09(72, 1), r71 = F09(71, 2);
    if (g70 >= Zero && g70 < g72) G("093080");
    if (r70 >= Zero && r70 < r71) R("093220");
    if (r70 < Zero && r71 > Zero) R("093230");
    if (g70 < Zero && g72 > Zero) G("093090");
    // The offset is also bound by the other activity's loss, negated to compare amounts: a general
    // loss of -100 covers a rural offset of 100, and 120 is recorded.
    if (g70 < Zero && -g70 < r71) R("093240");
    if (g70 > Zero && r71 > Zero) R("093250");
    // The mirror case: with 500 in g70, -200 in r70 and 250 in g72, the own result is sufficient
    // but the rural loss is not, as 200 < 250.
    if (r70 < Zero && -r70 < g72) G("093100");
    if (g72 > Zero && r70 > Zero) G("093110");
    // 14
    for (int coluna : {1, 2}) {
        const Valor a = F09(73, coluna);
        const Valor b = Soma(9, "Linha_74 + Linha_75 + Linha_76 + Linha_77", coluna);
        if (a >= Zero && a < b)
            coluna == 1 ? G("093120") : R("093260");
        if (a < Zero && b > Zero)
            coluna == 1 ? G("093130") : R("093270");
    }
    // 15
    PrimeiroPeriodo({{F09(74, 1) > Zero || F09(76, 1) > Zero || F09(77, 1) > Zero, "093140", m.TextoPeriodoGeralAtual},
                     {F09(74, 2) > Zero || F09(75, 2) > Zero || F09(76, 2) > Zero || F09(77, 2) > Zero, "093280",
                      m.TextoPeriodoRuralAtual}});
    const auto Difere = [](Valor x, Valor y) { return x != y && (x > Zero || y > Zero); };
    const bool exploracao = d.In_Lucro_Exploracao == "1";
    // 16
    if (exploracao) {
        if (Difere(Ambas(12), F08(20))) P("093030");
        if (Difere(Ambas(49), F08(30))) P("093050");
    }
    // 17: lines that the rural activity may not hold.
    int contador = 140;
    // The counter advances only for lines without a fixed code, so the order of the list
    // determines the codes: 8 gives "093150", 9 "093160", 15 "093170", 36 "093180" and 62
    // "093210". Moving or inserting a line would shift those after it.
    for (int linha : {8, 9, 15, 24, 36, 37, 47, 52, 62}) {
        QString codigo;
        if (linha == 24)
            codigo = QStringLiteral("093195");
        else if (linha == 52)
            codigo = QStringLiteral("093215");
        else {
            contador += 10;
            codigo = QStringLiteral("093%1").arg(contador);
        }
        // Only a positive rural amount is recorded; the code was already counted, so an empty line
        // does not shift the following codes.
        if (F09(linha, 2) > Zero)
            m.Linha(codigo, linha, m.TextoPeriodoRuralAtual);
    }
    // 18
    if (F09(11, 1) > Zero && F09(11, 1) != F06(36, 1)) G("093020");
    // Each activity is compared with its own column of sheet 06, and only when its line is filled.
    if (F09(11, 2) > Zero && F09(11, 2) != F06(36, 2)) R("093165");
    if (F09(48, 1) > Zero && F09(48, 1) != F06(18, 1)) G("093040");
    if (F09(48, 2) > Zero && F09(48, 2) != F06(18, 2)) R("093205");
    // 19 and 20
    if (exploracao && Difere(Ambas(11), F08(19))) P("093015");
    if (exploracao && Difere(Ambas(48), F08(29))) P("093035");
    // 21 and 22: transported values of each activity.
    const QString& g = m.TextoPeriodoGeralAtual;
    const QString& r = m.TextoPeriodoRuralAtual;
    Transportado(13, 1, g, 9, 0);
    Transportado(13, 2, r, 10, 0);
    Transportado(71, 2, r, 0, 11);
    Transportado(72, 1, g, 0, 12);
    const int flags[] = {1, 3, 5, 7};
    int i = 0;
    for (int linha : {1, 5, 6, 7}) {
        Transportado(linha, 1, g, flags[i], 0);
        Transportado(linha, 2, r, flags[i] + 1, 0);
        ++i;
    }
}

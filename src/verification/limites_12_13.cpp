// Legal limits of sheets 12 (income tax on real profit, variants 12A and 12B) and 13
// (incentivised revenue).

#include "verification/limites_fichas.h"
#include "verification/limites_motor.h"

using limites::Um;
using limites::Zero;
using motor::Valor;

// Needs variant 12A or 12B, since the same line number means different things in each; any other
// selection ends before a code is recorded. The withholding tests run once, the remaining ones per
// quarter with small helpers that join a condition, its code and its flag.
void LimitesFicha12(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("12"));
    if (m.FichaSelecionada.isEmpty())
        return;
    const bool a = m.VarianteSelecionada == QLatin1String("12A"), b = m.VarianteSelecionada == QLatin1String("12B");
    if (!a && !b)
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    const bool exploracao = d.In_Lucro_Exploracao == "1";
    // Both variants get the same two withholding tests on different lines: 14 to 16 in 12A, 10 to
    // 12 in 12B.
    if (a) {
        m.Retencao54(12, QStringLiteral("Linha_14"), 2, QStringLiteral("540150"));
        m.Retencao54(12, QStringLiteral("Linha_15 + Linha_16"), 1, QStringLiteral("540160"));
    } else {
        m.Retencao54(12, QStringLiteral("Linha_10"), 2, QStringLiteral("540170"));
        m.Retencao54(12, QStringLiteral("Linha_11 + Linha_12"), 1, QStringLiteral("540180"));
    }
    m.LacoTrimestres(m.Ficha(12), [&] {
        const auto L = [&](int linha) { return m.ValorLinha(12, linha, 1); };
        const QVariantList trimestre{m.TrimestreAtual};
        const QString doTrimestre = QStringLiteral("In_Trimestre = ?");
        // The sheet is a parameter because sheet 8 is summed as well; the current quarter is bound
        // in both cases.
        const auto Soma = [&](int ficha, const char* expressao) {
            return m.Soma(ficha, QString::fromLatin1(expressao), doTrimestre, trimestre);
        };
        // Percentages of line 01; a sum of two lines needs both above 0.
        const Valor base = L(1);
        const auto Excede = [&](Valor valor, int taxaDecimosDeMilesimo) {
            return valor > base * Valor::DeBruto(taxaDecimosDeMilesimo) + Um;
        };
        const auto Uma = [&](int linha, int taxa, const char* codigo, int flag) {
            if (Excede(L(linha), taxa)) {
                m.Periodo(QString::fromLatin1(codigo));
                MarcaParametroFiscal(flag);
            }
        };
        const auto Duas = [&](int l1, int l2, int taxa, const char* codigo, int flag) {
            if (L(l1) > Zero && L(l2) > Zero && Excede(L(l1) + L(l2), taxa)) {
                m.Periodo(QString::fromLatin1(codigo));
                MarcaParametroFiscal(flag);
            }
        };
        if (a) {
            Uma(3, 400, "120510", 23);
            Duas(3, 6, 400, "120520", 24);
            Uma(4, 400, "120530", 25);
            Duas(4, 5, 800, "120540", 26);
            Uma(5, 800, "120550", 27);
            Uma(6, 300, "120560", 28);
            Uma(7, 100, "120570", 29);
            Uma(8, 100, "120572", 30);
        } else {
            Uma(3, 400, "121510", 23);
            Duas(3, 5, 400, "121520", 24);
            Uma(4, 400, "121530", 25);
            Uma(5, 300, "121560", 28);
            Uma(6, 100, "121570", 29);
            Uma(7, 100, "121572", 30);
        }
        const auto Marca = [&](bool condicao, const char* codigo, int flag) {
            if (condicao) {
                m.Periodo(QString::fromLatin1(codigo));
                MarcaParametroFiscal(flag);
            }
        };
        if (a) {
            const Valor lucro = Soma(12, "Linha_01 + Linha_02 - Linha_03 - Linha_04 - Linha_05 - Linha_06 - Linha_07 - "
                                         "Linha_08");
            Marca(L(9) > Zero && lucro + Um < L(9), "120575", 31);
            const Valor aposIsencao = Soma(12, "Linha_01 + Linha_02 - Linha_03 - Linha_04 - Linha_05 - Linha_06 - "
                                               "Linha_07 - Linha_08 - Linha_09");
            Marca(L(10) > Zero && aposIsencao + Um < L(10), "120580", 32);
            Marca(exploracao && m.ValorLinha(10, 36, 1) < L(9) + L(10), "120590", 33);
            Marca(!exploracao && L(9) + L(10) > Zero, "120595", 34);
            Marca(exploracao && m.ValorLinha(10, 37, 1) < L(11), "120600", 35);
            Marca(!exploracao && L(11) > Zero, "120605", 36);
            if (L(23) == Zero && m.ValorLinha(9, 79, 1) > Zero)
                m.Periodo(QStringLiteral("120050"));
            const Valor deducoes = Soma(12, "Linha_03 + Linha_04 + Linha_05 + Linha_06 + Linha_07 + Linha_08 + "
                                            "Linha_09 + Linha_10 + Linha_11 + Linha_12 + Linha_13");
            if (deducoes > Zero && Soma(12, "Linha_01 + Linha_02") < deducoes)
                m.Periodo(QStringLiteral("120030"));
        } else {
            const Valor deducoes =
                Soma(12, "Linha_03 + Linha_04 + Linha_05 + Linha_06 + Linha_07 + Linha_08 + Linha_09");
            if (deducoes > Zero && Soma(12, "Linha_01 + Linha_02") < deducoes)
                m.Periodo(QStringLiteral("121030"));
            const QString q = d.In_Qualificacao_PJ.texto();
            // The qualification decides which line of sheet 9 is consulted: 58 for "2", 56 for
            // "3". Other values get neither test.
            if (q == QLatin1String("2") && L(18) == Zero && m.ValorLinha(9, 58, 1) > Zero)
                m.Periodo(QStringLiteral("121050"));
            if (q == QLatin1String("3") && L(18) == Zero && m.ValorLinha(9, 56, 1) > Zero)
                m.Periodo(QStringLiteral("121055"));
        }
        if (a && exploracao &&
            Soma(8, "Linha_34 + Linha_35 + Linha_36 + Linha_37 + Linha_38 + Linha_39 + Linha_40") > Zero) {
            const int q = m.TrimestreAtual;
            if (L(1) < m.ValorTransporte(1, 1, q))
                m.Linha(QStringLiteral("120010"), 1);
            if (L(2) < m.ValorTransporte(2, 1, q))
                m.Linha(QStringLiteral("120020"), 2);
        }
        m.Transportado(12, 1, 16);
        m.Transportado(12, 2, 17);
    });
}

// Combines tests per quarter with one for the whole sheet: the flag captured by the loop gathers
// whether a row held a value, and it is judged after the last quarter.
void LimitesFicha13(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("13"));
    if (m.FichaSelecionada.isEmpty())
        return;
    const bool treze = m.VarianteSelecionada == QLatin1String("13");
    bool algumPreenchido = false;
    m.LacoTrimestres(m.Ficha(13), [&] {
        if (treze) {
            // The lines are 8 apart, from 5 to 61. They are compared for variant 13 alone, while
            // the search for a filled line below runs for the other variants too.
            for (int linha : {5, 13, 21, 29, 37, 45, 53, 61})
                m.Transportado(13, linha);
            if (m.ValorLinha(13, 21, 1) > Zero)
                m.Periodo(QStringLiteral("130010"));
        }
        // The flag is part of the loop condition, so after the first value found, in this quarter
        // or an earlier one, no further line is read. A negative value also counts.
        for (int linha = 1; linha <= 65 && !algumPreenchido; ++linha)
            algumPreenchido = m.ValorLinha(13, linha, 1) != Zero;
    });
    // This also holds when the loop met no row at all, because the flag then keeps its initial
    // false.
    if (!algumPreenchido)
        m.Simples(QStringLiteral("130020"));
}

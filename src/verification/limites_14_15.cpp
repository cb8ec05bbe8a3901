// Legal limits of sheets 14 (income tax on presumed profit, variants 14A and 14B) and
// 15 (income tax on arbitrated profit). Both walk quarters 1 to 4 whatever the form
// of assessment.

#include "verification/limites_fichas.h"
#include "verification/limites_motor.h"

using limites::Um;
using limites::Zero;
using motor::Valor;

namespace {

// The first quarter of the period: the first "1" of In_Trimestres_Periodo, 0 without one.
int PrimeiroTrimestrePeriodo() { return int(Declaracao_Atual.In_Trimestres_Periodo.texto().indexOf(QLatin1Char('1'))) + 1; }

// Quarters 1 to 4 with a row in which the line is positive: at least two.
bool EmDoisTrimestres(MotorLimites& m, int ficha, int linha) {
    int n = 0;
    FichaLimites& f = m.Ficha(ficha);
    // The engine's own quarter is the counter because positioning and reading depend on it. It
    // ends at 5, so callers must not count on the value it had before; both call this ahead of
    // their own quarter loop.
    for (m.TrimestreAtual = 1; m.TrimestreAtual <= 4; ++m.TrimestreAtual) {
        // A quarter without a row is skipped before anything is read, so values of the previously
        // positioned row cannot be counted twice.
        if (!m.PosicionaTrimestre(f))
            continue;
        m.TextoPeriodoAtual = m.TextoPeriodo(QStringLiteral("T"));
        if (m.ValorLinha(ficha, linha, 1) > Zero)
            ++n;
    }
    // Positive values in quarters 1 and 3 are enough; the quarters need not be adjacent.
    return n >= 2;
}

} // namespace

// Runs the tests on the whole sheet first, then the quarter loop. Inside the loop, tests shared by
// the variants choose their code by variant, and the others sit under their own condition. The
// last group is skipped when neither 14A nor 14B is selected.
void LimitesFicha14(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("14"));
    if (m.FichaSelecionada.isEmpty())
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    const bool a = m.VarianteSelecionada == QLatin1String("14A"), b = m.VarianteSelecionada == QLatin1String("14B");
    if (a && EmDoisTrimestres(m, 14, 27))
        m.Simples(QStringLiteral("140055"));
    if (b && EmDoisTrimestres(m, 14, 58))
        m.Simples(QStringLiteral("141055"));
    if (a) {
        m.Retencao54(14, QStringLiteral("Linha_28"), 2, QStringLiteral("540190"));
        m.Retencao54(14, QStringLiteral("Linha_30 + Linha_31"), 1, QStringLiteral("540200"));
    } else if (b) {
        m.Retencao54(14, QStringLiteral("Linha_62"), 2, QStringLiteral("540210"));
        m.Retencao54(14, QStringLiteral("Linha_64 + Linha_65"), 1, QStringLiteral("540220"));
    }
    // "0110" gives 2. Without a "1" the result is 0, which equals no quarter, so the first-quarter
    // tests below record nothing.
    const int primeiro = PrimeiroTrimestrePeriodo();
    // Either indicator is enough to turn on the last two tests of 14B.
    const bool beneficio = d.In_Lucro_Exploracao == "1" || d.In_Isencao_Reducao == "1";
    m.LacoTrimestres(
        m.Ficha(14),
        [&] {
            const auto L = [&](int linha) { return m.ValorLinha(14, linha, 1); };
            const QVariantList trimestre{m.TrimestreAtual};
            const QString doTrimestre = QStringLiteral("In_Trimestre = ?");
            const auto Soma = [&](int ficha, const char* expressao) {
                return m.Soma(ficha, QString::fromLatin1(expressao), doTrimestre, trimestre);
            };
            // The condition is worked out before the call, so the sums in it are read even when
            // nothing is recorded. Tests without a flag still pass 0 to MarcaParametroFiscal.
            const auto Se = [&](bool condicao, const char* codigo, int flag = 0) {
                if (condicao) {
                    m.Periodo(QString::fromLatin1(codigo));
                    MarcaParametroFiscal(flag);
                }
            };
            Se(Soma(14, "Linha_18 + Linha_19 + Linha_20 + Linha_21 + Linha_22 + Linha_23") == Zero && L(24) == Zero,
               a ? "140040" : "141040");
            if (a)
                Se(Soma(14, "Linha_25 + Linha_26 + Linha_27") <
                       Soma(14, "Linha_28 + Linha_29 + Linha_30 + Linha_31 + Linha_32"),
                   "140060");
            if (b)
                Se(Soma(14, "Linha_56 + Linha_57 + Linha_58") <
                       Soma(14, "Linha_59 + Linha_60 + Linha_61 + Linha_62 + Linha_63 + Linha_64 + Linha_65 + Linha_66"),
                   "141060");
            if (a)
                Se(L(27) > Zero && m.TrimestreAtual == primeiro, "140050");
            if (b) {
                Se(L(58) > Zero && m.TrimestreAtual == primeiro, "141050");
                Se(L(60) > Zero && L(55) == Zero, "141070");
                const Valor treze = Soma(13, "Linha_08 + Linha_16 + Linha_24 + Linha_32 + Linha_40 + Linha_48");
                Se(treze > Zero && L(56) < m.ValorTransporte(56, 1, m.TrimestreAtual), "141043");
                Se(treze > Zero && L(57) < m.ValorTransporte(57, 1, m.TrimestreAtual), "141047");
            }
            // Values transported into the sheet.
            if (a) {
                m.Transportado(14, 5, 22);
                m.Transportado(14, 25, 24);
                m.Transportado(14, 26, 25);
            } else if (b) {
                for (int linha = 1; linha <= 5; ++linha)
                    m.Transportado(14, linha, 17 + linha);
                m.Transportado(14, 9, 23, 23);
                for (int linha : {26, 27, 28, 31, 32, 33, 36, 37, 38, 41, 42, 43, 46, 47, 48, 51, 52, 53})
                    m.Transportado(14, linha);
                m.Transportado(14, 56, 24);
                m.Transportado(14, 57, 25);
                for (int linha : {25, 30, 35, 40, 45, 50})
                    m.Transportado(14, linha);
            }
            if (b)
                Se(L(10) < Soma(13, "Linha_06 + Linha_14 + Linha_22 + Linha_30 + Linha_38 + Linha_46 + Linha_54 + "
                                    "Linha_62"),
                   "141510", 37);
            // Codes of the variants 14A and 14B only.
            if (!a && !b)
                return;
            // Not a quarter's condition: recorded in every quarter with a row.
            Se(d.In_Forma_Tributacao == "2" &&
                   m.Soma(14, QStringLiteral("Linha_12")) < m.Soma(34, QStringLiteral("Va_Lucros_Disponibilizados")),
               a ? "140520" : "141520", 38);
            Se(L(15) < L(21), a ? "140530" : "141530", 39);
            Se(d.Co_Natureza_Juridica != "2143" && L(22) > Zero, a ? "140540" : "141540", 40);
            if (b) {
                Se(L(59) > Zero && L(56) + L(57) + Um < L(59), "141545", 41);
                Se(L(60) > Zero && L(56) + L(57) + L(58) - L(59) + Um < L(60), "141550", 42);
                Se(beneficio && L(55) < L(60), "141560", 43);
                Se(beneficio && L(61) > Zero && L(56) - L(59) - L(60) < L(61), "141570", 44);
            }
        },
        1);
}

// Follows the same course as sheet 14 without variants: whole-sheet tests first, then the
// quarters. The counting of quarters has to finish before the main loop because both move the
// engine's current quarter.
void LimitesFicha15(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("15"));
    if (m.FichaSelecionada.isEmpty())
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    if (EmDoisTrimestres(m, 15, 25))
        m.Simples(QStringLiteral("150055"));
    m.Retencao54(15, QStringLiteral("Linha_26"), 2, QStringLiteral("540230"));
    m.Retencao54(15, QStringLiteral("Linha_28 + Linha_29"), 1, QStringLiteral("540240"));
    // Both sums have no quarter filter, so the comparison is made once here and recorded without a
    // period. Sheet 14 repeats its counterpart in the loop.
    if (d.In_Forma_Tributacao == "3" &&
        m.Soma(15, QStringLiteral("Linha_13")) < m.Soma(34, QStringLiteral("Va_Lucros_Disponibilizados"))) {
        m.Simples(QStringLiteral("150520"));
        MarcaParametroFiscal(45);
    }
    const int primeiro = PrimeiroTrimestrePeriodo();
    m.LacoTrimestres(
        m.Ficha(15),
        [&] {
            const auto L = [&](int linha) { return m.ValorLinha(15, linha, 1); };
            const QVariantList trimestre{m.TrimestreAtual};
            const QString doTrimestre = QStringLiteral("In_Trimestre = ?");
            // Each line is compared with 0 on its own, so a positive and a negative amount cannot
            // cancel out and make the quarter look empty.
            if (L(17) == Zero && L(18) == Zero && L(19) == Zero && L(20) == Zero && L(21) == Zero)
                m.Periodo(QStringLiteral("150040"));
            if (m.Soma(15, QStringLiteral("Linha_23 + Linha_24 + Linha_25"), doTrimestre, trimestre) <
                m.Soma(15, QStringLiteral("Linha_26 + Linha_27 + Linha_28 + Linha_29 + Linha_30"), doTrimestre, trimestre))
                m.Periodo(QStringLiteral("150060"));
            if (L(20) < L(21))
                m.Periodo(QStringLiteral("150070"));
            if (L(25) > Zero && m.TrimestreAtual == primeiro)
                m.Periodo(QStringLiteral("150050"));
            m.Transportado(15, 6, 26);
            m.Transportado(15, 23, 27);
            m.Transportado(15, 24, 28);
            if (L(16) < L(18)) {
                m.Periodo(QStringLiteral("150530"));
                MarcaParametroFiscal(46);
            }
        },
        1);
}

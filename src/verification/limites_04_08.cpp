// Legal limits of sheets 04 (costs), 05 (operating expenses), 06 (result of the
// period) and 08 (profit from exploration).

#include "shell/registros.h"
#include "verification/limites_fichas.h"
#include "verification/limites_motor.h"

using motor::Valor;

namespace {

using limites::Um;
using limites::Zero;

using limites::Nao;
using limites::Sim;

// Joins the sheet's family and the check's number: "040" and "010" give "040010".
QString Codigo(const QString& prefixo, const char* sufixo) { return prefixo + QString::fromLatin1(sufixo); }

// Payments to Brazil (or abroad) in sheets 44 and 45 while the matching expense lines
// of sheets 04 and 05 are 0: prefix + "030" (or "040").
void PagamentosSemDespesa(MotorLimites& m, const QString& prefixo, bool brasil) {
    // The conditions name no quarter, so the sums cover the whole year, column 1 only. The two
    // sheets are added: an expense in either one is enough to pass.
    const Valor despesa = brasil ? m.Soma(4, QStringLiteral("Linha_15 + Linha_37"), QStringLiteral("In_Coluna = 1")) +
                                       m.Soma(5, QStringLiteral("Linha_27"), QStringLiteral("In_Coluna = 1"))
                                 : m.Soma(4, QStringLiteral("Linha_16 + Linha_38"), QStringLiteral("In_Coluna = 1")) +
                                       m.Soma(5, QStringLiteral("Linha_28"), QStringLiteral("In_Coluna = 1"));
    // Only a total absence of expense matters. Once an amount is declared, its size is not
    // compared with the payments.
    if (despesa != Zero)
        return;
    // The same country condition serves both sheets; the rows of sheet 44 are also narrowed by
    // In_Ficha.
    const QString pais = brasil ? QStringLiteral("Upper(No_Pais) = 'BRASIL'") : QStringLiteral("Upper(No_Pais) <> 'BRASIL'");
    const Valor royalties = m.Soma(44,
                                   QStringLiteral("Va_Direitos_Rel_Software + Va_Direitos_Exc_Software + "
                                                  "Va_Direitos_Marcas + Va_Direitos_Patentes + Va_Direitos_Cultivares"),
                                   QStringLiteral("In_Ficha = '44' And ") + pais);
    const Valor servicos =
        m.Soma(45,
               brasil ? QStringLiteral("Va_Servicos_Com_Transferencia + Va_Servicos_Sem_Transferencia_Brasil")
                      : QStringLiteral("Va_Servicos_Com_Transferencia + Va_Servicos_Sem_Transferencia_Exterior"),
               pais);
    // With prefix "040", payments to Brazil give "040030" and payments abroad "040040".
    if (royalties + servicos != Zero)
        m.Simples(Codigo(prefixo, brasil ? "030" : "040"));
}

// A royalty or service expense with both payment answers "0".
void DespesaSemResposta(MotorLimites& m, const QString& codigo, int ficha, const char* expressao) {
    // Both answers must be negative; a single "1" silences the check, whichever kind of expense
    // the line holds. The sum comes last in the condition, so it is queried only when the answers
    // call for it.
    const RegDeclaracao& d = Declaracao_Atual;
    if (Nao(d.In_Royalties_Pagos) && Nao(d.In_Pagamentos_Brasil_Exterior) &&
        m.Soma(ficha, QString::fromLatin1(expressao), QStringLiteral("In_Coluna = 1")) > Zero)
        m.Simples(codigo);
}

// A ceiling of sheet 05: with base >= 0, column 2 below column 1 - base x rate - 1;
// with a negative base, column 2 below column 1. The rate's product is the exact
// fixed-point product rounded to four decimals.
bool Excede(Valor base, Valor u, Valor w, Valor taxa) {
    // Column 2 (w) must hold at least what column 1 (u) has above the ceiling, with a tolerance of
    // 1. For base 10000, rate 0.015 and u 500, the limit is 500 - 150 - 1 = 349: a w of 348
    // exceeds, 349 does not.
    if (base >= Zero)
        return w < u - base * taxa - Um;
    // A negative base allows nothing, so column 2 must cover column 1 in full, here without the
    // tolerance.
    return w < u;
}

} // namespace

void LimitesFicha04(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("04"));
    // Only variant 04A has these checks; the engine leaves FichaSelecionada empty when there is no
    // sheet to examine.
    if (m.FichaSelecionada.isEmpty() || m.VarianteSelecionada != QLatin1String("04A"))
        return;
    // The rural activity has its own family of codes, with the same suffixes: "040010" becomes
    // "043010".
    const QString prefixo = Nao(Declaracao_Atual.In_AtivRural) ? QStringLiteral("040") : QStringLiteral("043");
    DespesaSemResposta(m, Codigo(prefixo, "010"), 4, "Linha_15 + Linha_37");
    DespesaSemResposta(m, Codigo(prefixo, "020"), 4, "Linha_16 + Linha_38");
    PagamentosSemDespesa(m, prefixo, true);
    PagamentosSemDespesa(m, prefixo, false);
}

// Checks sheet 05 in two parts: the limits of each quarter inside the loop, then the year-wide
// comparisons with the payment sheets. The line numbers depend on the variant, while the
// fiscal-parameter flags keep their meaning across variants.
void LimitesFicha05(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("05"));
    if (m.FichaSelecionada.isEmpty())
        return;
    const bool rural = Sim(Declaracao_Atual.In_AtivRural);
    const QString prefixo = Nao(Declaracao_Atual.In_AtivRural) ? QStringLiteral("050") : QStringLiteral("053");
    const QString& v = m.VarianteSelecionada;
    const bool a = v == QLatin1String("05A"), b = v == QLatin1String("05B"), c = v == QLatin1String("05C");
    const auto F05 = [&](int linha, int coluna) { return m.ValorLinha(5, linha, coluna); };
    const auto F06 = [&](int linha) { return m.ValorLinha(6, linha, 1); };
    // Column 2 of a line below its column 1.
    const auto NaoDedutivel = [&](int linha, const char* codigo, int flag) {
        // Here no ceiling applies: a shortfall of column 2 against column 1 is recorded whatever
        // its size, and the flag is marked only together with the issue.
        if (F05(linha, 2) < F05(linha, 1)) {
            m.Periodo(QString::fromLatin1(codigo));
            MarcaParametroFiscal(flag);
        }
    };
    const auto Teto = [&](Valor base, int linha, Valor taxa, const QString& codigo, int flag) {
        if (Excede(base, F05(linha, 1), F05(linha, 2), taxa)) {
            m.Periodo(codigo);
            MarcaParametroFiscal(flag);
        }
    };
    // Raw values carry four decimals: 150 is 0.0150, or 1.5 %, and 200 is 0.0200, or 2 %.
    const Valor taxa15 = Valor::DeBruto(150), taxa2 = Valor::DeBruto(200);
    // The first four digits of the 05A codes; "10" or "20" completes them, as in "050510" or
    // "053520".
    const QString a0 = rural ? QStringLiteral("0535") : QStringLiteral("0505");

    m.LacoTrimestres(m.Ficha(5), [&] {
        if (a)
            Teto(F06(50) + F05(7, 1) + F05(8, 1), 7, taxa15, a0 + QStringLiteral("10"), 1);
        else if (b)
            Teto(F06(58) + F05(8, 1) + F05(9, 1), 8, taxa15, QStringLiteral("051510"), 1);
        else if (c)
            Teto(F06(30) + F05(14, 1) + F05(15, 1), 14, taxa15, QStringLiteral("052510"), 1);

        if (a)
            Teto(F06(50) + F05(8, 1), 8, taxa2, a0 + QStringLiteral("20"), 2);
        else if (b)
            Teto(F06(58) + F05(9, 1), 9, taxa2, QStringLiteral("051520"), 2);
        else if (c)
            Teto(F06(30) + F05(15, 1), 15, taxa2, QStringLiteral("052520"), 2);

        if (a)
            NaoDedutivel(9, rural ? "053530" : "050530", 3);
        else if (b)
            NaoDedutivel(10, "051530", 3);
        else if (c)
            NaoDedutivel(16, "052530", 3);

        // Variant 05C has no line for this check. The rural form of 05A tests a second line, 49,
        // with its own code and flag.
        if (a) {
            NaoDedutivel(25, rural ? "053540" : "050540", 4);
            if (rural)
                NaoDedutivel(49, "053545", 5);
        } else if (b)
            NaoDedutivel(26, "051540", 4);

        if (a) {
            NaoDedutivel(26, rural ? "053550" : "050550", 6);
            if (rural)
                NaoDedutivel(50, "053555", 7);
        } else if (b)
            NaoDedutivel(24, "051550", 6);
        else if (c)
            NaoDedutivel(5, "052550", 6);
    });

    // These sums span the year, so they stay outside the quarter loop, where they would be
    // recorded once per quarter. A payment without expense is reported under both sheets when both
    // are examined, for example as "040030" and "050030".
    if (a) {
        DespesaSemResposta(m, Codigo(prefixo, "010"), 5, "Linha_27");
        DespesaSemResposta(m, Codigo(prefixo, "020"), 5, "Linha_28");
        PagamentosSemDespesa(m, prefixo, true);
        PagamentosSemDespesa(m, prefixo, false);
    }
}

void LimitesFicha06(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("06"));
    if (m.FichaSelecionada.isEmpty())
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    const bool rural = Sim(d.In_AtivRural);
    const QString& v = m.VarianteSelecionada;
    // The chain records at most one issue per quarter: the line that must not be zero is 62, 70 or
    // 42, by variant.
    m.LacoTrimestres(m.Ficha(6), [&] {
        m.TextoPeriodoGeralAtual = m.TextoPeriodoGeral();
        m.TextoPeriodoRuralAtual = m.TextoPeriodoRural();
        const auto F06 = [&](int linha, int coluna) { return m.ValorLinha(6, linha, coluna); };
        // Without rural activity column 1 alone decides; with it, both columns must be zero, so an
        // amount in either activity is enough.
        if (v == QLatin1String("06A") && !rural && F06(62, 1) == Zero)
            m.Periodo(QStringLiteral("060070"));
        else if (v == QLatin1String("06A") && rural && F06(62, 1) == Zero && F06(62, 2) == Zero)
            m.Periodo(QStringLiteral("063070"));
        else if (v == QLatin1String("06B") && F06(70, 1) == Zero)
            m.Periodo(QStringLiteral("061070"));
        else if (v == QLatin1String("06C") && F06(42, 1) == Zero)
            m.Periodo(QStringLiteral("062070"));
    });
    // What follows compares yearly totals with sheets 58 and 59 and exists for variant 06A only.
    if (v != QLatin1String("06A"))
        return;
    const QString prefixo = Nao(d.In_AtivRural) ? QStringLiteral("060") : QStringLiteral("063");
    if (Sim(d.In_Pj_Com_Exportadora) && m.Soma(6, QStringLiteral("Linha_01")) == Zero &&
        m.ExisteRegistroFicha(58, QStringLiteral("Valor_Exportado <> 0")))
        m.Simples(Codigo(prefixo, "010"));
    // The totals must match exactly, with no tolerance of 1, and a difference in either direction
    // is recorded.
    if (Sim(d.In_Efetuou_Vendas_Exportadora) &&
        m.Soma(6, QStringLiteral("Linha_02")) != m.Soma(59, QStringLiteral("Va_Venda")))
        m.Simples(Codigo(prefixo, "020"));
}

void LimitesFicha08(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("08"));
    if (m.FichaSelecionada.isEmpty())
        return;
    // Each quarter is checked on its own. Sheet 08 is read in column 1 only, so its lines are
    // compared with the sum of both columns of sheet 06, general and rural.
    m.LacoTrimestres(m.Ficha(8), [&] {
        const auto F08 = [&](int linha) { return m.ValorLinha(8, linha, 1); };
        const auto F06 = [&](int linha) { return m.ValorLinha(6, linha, 1) + m.ValorLinha(6, linha, 2); };
        if (F08(4) > Zero)
            m.Periodo(QStringLiteral("080005"));
        if (F08(33) != Zero &&
            m.Soma(8,
                   QStringLiteral("Linha_01+Linha_02+Linha_03+Linha_04+Linha_05+Linha_06+Linha_07+Linha_08+Linha_09"),
                   QStringLiteral("In_Trimestre = ?"), {m.TrimestreAtual}) == Zero)
            m.Periodo(QStringLiteral("080010"));
        // This line is compared even when it is zero; the next two, 19 and 29, only when they hold
        // a positive amount.
        if (F08(10) != F06(15))
            m.Periodo(QStringLiteral("080015"));
        if (F08(19) > Zero && F08(19) != F06(36))
            m.Periodo(QStringLiteral("080030"));
        if (F08(29) > Zero && F08(29) != F06(18))
            m.Periodo(QStringLiteral("080050"));
        // The lines are tested in list order, so the list also fixes the order in which their
        // issues are recorded.
        for (int linha : {15, 18, 25, 27, 31, 34, 35, 36, 37, 38, 39, 40, 41, 42, 11, 16, 17, 21, 26, 28})
            m.Transportado(8, linha);
    });
}

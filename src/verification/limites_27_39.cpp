// Legal limits of sheets 27 (tax incentives), 29 (foreign-trade summary), 36 and 37
// (balance sheet), 38 (accumulated profits) and 39 (sources and uses of funds).

#include "verification/limites_fichas.h"
#include "verification/limites_motor.h"

using limites::Zero;
using motor::Valor;

namespace {

// Checks the limits of sheets 27, 29 and 36 to 39, reading values through the engine and recording
// a code for each rule broken. Sheet 27 is checked quarter by quarter, while the others are read
// once for the year. Sheets 36 and 37 turn the variant letter into an index that picks both the
// line to read and a digit of the code, so their tables must keep the order A to D. Most functions
// stop early when their sheet is not selected; sheet 39 is read without selecting it.
const QString AnoDaDeclaracao = QStringLiteral("Ano da Declaração");

// Rates are stored as whole percentages, so 12% is compared as 12 and not as 0.12.
Valor Pct(int n) { return Valor::DeInteiro(n); }

} // namespace

void LimitesFicha27(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("27"));
    if (m.FichaSelecionada.isEmpty())
        return;
    const bool es = Declaracao_Atual.Co_UF_Logradouro == "ES";
    m.LacoTrimestres(m.Ficha(27), [&] {
        const auto L = [&](int linha, int coluna = 1) { return m.ValorLinha(27, linha, coluna); };
        const auto Grava = [&](const char* codigo, int linha) { m.Linha(QString::fromLatin1(codigo), linha); };
        if (m.Soma(27, QStringLiteral("Linha_02 + Linha_03 + Linha_05"), QStringLiteral("In_Trimestre = ? And In_Coluna = 1"),
                   {m.TrimestreAtual}) > Zero &&
            L(1, 2) == Zero)
            Grava("270010", 1);
        // The wider limit is tested first so that a line gets one message: 12 passes, 13 raises
        // 270030 and 101 raises 270020 alone.
        if (L(2) > Pct(100))
            Grava("270020", 2);
        else if (L(2) > Pct(12))
            Grava("270030", 2);
        if (L(3) > Pct(100))
            Grava("270020", 3);
        else if (L(3) > Pct(12))
            Grava("270040", 3);
        // Outside ES a positive rate is already refused, so the limit of 17 is reached only for
        // ES: 18 raises 270060 there and 270050 elsewhere.
        if (L(5) > Pct(100))
            Grava("270020", 5);
        else if (L(5) > Zero && !es)
            Grava("270050", 5);
        else if (L(5) > Pct(17))
            Grava("270060", 5);
        if (L(2) + L(3) > Pct(12))
            m.Periodo(QStringLiteral("270070"));
        // The factor has no exact four-decimal form: its product is taken in double
        // precision and converted once, as the rule states it.
        const Valor l4 = L(4, 2), l5 = L(5, 2);
        if (l4 > Zero && l5 > Zero &&
            L(1, 2) * Valor::DeBruto(2000) < motor::Moeda(l4.ParaDouble() * 1.6666666666666667) + l5)
            m.Periodo(QStringLiteral("270080"));
    });
}

void LimitesFicha29(MotorLimites& m) {
    if (!m.SelecionaAnual(29))
        return;
    const bool a = m.VarianteSelecionada == QLatin1String("29A"), b = m.VarianteSelecionada == QLatin1String("29B");
    // Without this return another variant would be checked as 29B.
    if (!a && !b)
        return;
    const int ultima = a ? 31 : 11;
    for (int linha = 1; linha <= ultima; ++linha)
        if (m.ValorLinha(29, linha, 1) != Zero)
            return;
    m.Simples(a ? QStringLiteral("290005") : QStringLiteral("291005"));
}

namespace {

// The variant's index 0 to 3 (A to D), -1 for another.
int IndiceVariante(const QString& variante) {
    // The length test keeps the read of the third character within the text; "36C" then gives 2.
    if (variante.size() != 3)
        return -1;
    const int i = variante[2].unicode() - 'A';
    return i >= 0 && i <= 3 ? i : -1;
}

} // namespace

void LimitesFicha36(MotorLimites& m) {
    if (!m.SelecionaAnual(36))
        return;
    m.TextoPeriodoAtual = AnoDaDeclaracao;
    static const int linhas36[] = {66, 53, 105, 16}, linhas37[] = {47, 42, 114, 26};
    const int v = IndiceVariante(m.VarianteSelecionada);
    if (v < 0)
        return;
    const Valor ativo = m.ValorLinha(36, linhas36[v], 2), passivo = m.ValorLinha(37, linhas37[v], 2);
    const QString prefixo = QStringLiteral("36") + QString::number(v);
    if (ativo == Zero)
        GravaPendencia(prefixo + QStringLiteral("010"), m.FichaSelecionada, {.sequencia = AnoDaDeclaracao});
    // Independent of the test above: two zero values raise the first code alone, while zero
    // against a nonzero value raises both.
    if (ativo != passivo)
        GravaPendencia(prefixo + QStringLiteral("020"), m.FichaSelecionada, {.sequencia = AnoDaDeclaracao});
}

void LimitesFicha37(MotorLimites& m) {
    if (!m.SelecionaAnual(37))
        return;
    m.TextoPeriodoAtual = AnoDaDeclaracao;
    static const int linhas[] = {47, 42, 114, 26};
    const int v = IndiceVariante(m.VarianteSelecionada);
    if (v < 0 || m.ValorLinha(37, linhas[v], 2) != Zero)
        return;
    OpcoesPendencia o{.sequencia = AnoDaDeclaracao};
    // Variant D alone names its line in the record; the others leave it unset.
    if (v == 3)
        o.linha = 26;
    GravaPendencia(QStringLiteral("37") + QString::number(v) + QStringLiteral("010"), m.FichaSelecionada, o);
}

void LimitesFicha38(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("38"));
    if (m.FichaSelecionada.isEmpty())
        return;
    m.TrimestreAtual = 4;
    const FichaLimites& f = m.Ficha(38);
    if (m.ValorLinha(f, 9, 1) == Zero && m.ValorLinha(f, 14, 1) == Zero)
        m.Simples(QStringLiteral("380010"));
    // Texts: Null reads as the empty text.
    const bool vazia17 = m.TextoCampo(f, QStringLiteral("Linha_17"), 1).isEmpty();
    const bool vazia18 = m.TextoCampo(f, QStringLiteral("Linha_18"), 1).isEmpty();
    // Both texts blank and just one blank are separate codes; two filled texts raise neither.
    if (vazia17 && vazia18)
        m.Simples(QStringLiteral("380020"));
    else if (vazia17 != vazia18)
        m.Simples(QStringLiteral("380030"));
    if (Declaracao_Atual.In_Forma_Tributacao == "1" && Declaracao_Atual.In_Forma_Apuracao == "1")
        for (int linha : {5, 8})
            if (m.ValorLinha(f, linha, 1) != m.ValorTransporte(linha, 1, 4))
                GravaPendencia(QStringLiteral("001430"), m.FichaSelecionada, {.linha = linha});
}

void LimitesFicha39(MotorLimites& m) {
    m.TrimestreAtual = 4;
    // One nonzero line of the two is enough to pass. The sheet number is written out because no
    // sheet was selected here.
    if (m.ValorLinha(39, 7, 1) == Zero && m.ValorLinha(39, 14, 1) == Zero)
        GravaPendencia(QStringLiteral("390010"), QStringLiteral("39"));
}

// Legal limits of sheet 16 (monthly CSLL by estimate). Checked in every situation;
// in a special situation only the basis of each month against sheet 11.

#include "data/banco_dados.h"
#include "verification/limites_fichas.h"
#include "verification/limites_motor.h"

using limites::Zero;
using motor::Valor;

namespace {

// Line 02 of the month is compared with its transported value.
bool AplicaLinha02Ficha16(const QString& base, int primeiroMes, int mes) {
    const RegDeclaracao& d = Declaracao_Atual;
    // With "2" the comparison is made in all months, whatever the basis. Values other than "1" and
    // "2" turn it off.
    if (d.In_PJ_Sujeita_Aliquota_CSLL_15 == "2")
        return true;
    if (d.In_PJ_Sujeita_Aliquota_CSLL_15 != "1")
        return false;
    // From here the indicator is "1". Basis "0" is compared in any month, basis "1" depends on the
    // months below, and another basis is not compared.
    if (base == QLatin1String("0"))
        return true;
    if (base != QLatin1String("1"))
        return false;
    // If the first marked month is May or later, all months are compared. If it is March, for
    // example, April is compared and May is not.
    return primeiroMes >= 5 || (mes >= 1 && mes <= 4);
}

// The 30 % group: the code to record for a month with line 03 above 0, or none.
const char* Trinta(Valor linha02, Valor linha03) {
    const RegDeclaracao& d = Declaracao_Atual;
    const bool acima = linha02 * Valor::DeBruto(3000) < linha03;
    const char* seAcima = acima ? "160070" : nullptr;
    if (d.In_Forma_Tributacao == "6")
        return "160080";
    if (d.In_Forma_Tributacao == "7")
        return d.In_Tipo_Entidade_Imunes_Isentas == "06" || d.In_Tipo_Entidade_Imunes_Isentas == "11" ? seAcima
                                                                                                       : "160080";
    if (d.In_Qualificacao_PJ != "1")
        return seAcima;
    const QString atividade = d.Co_Atividade_Economica.texto().trimmed();
    // Without an activity it is not known which of the two rules applies, so no code is given.
    if (atividade.isEmpty())
        return nullptr;
    return atividade == QLatin1String("6622300") ? seAcima : "160080";
}

} // namespace

// Runs in two modes. When the verified year is the current calendar year, the months get the full
// set and an empty sheet is then checked against sheet 17 or 18. Otherwise the month loop does the
// basis comparison alone.
void LimitesFicha16(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("16"));
    if (m.FichaSelecionada.isEmpty())
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    m.Retencao54(16, QStringLiteral("Linha_09 + Linha_10"), 2, QStringLiteral("540250"));
    m.Retencao54(16, QStringLiteral("Linha_07 + Linha_08"), 1, QStringLiteral("540260"));
    const bool normal = m.AnoDeclaracaoVerificada == AnoCalendarioAtual;
    const int primeiroMes = limites::PrimeiroMesMarcado(QStringLiteral("16"));
    FichaLimites& f = m.Ficha(16);
    bool algumPreenchido = false;
    m.LacoMeses(f, [&] {
        const QString base = m.TextoCampo(f, QStringLiteral("In_Forma_Calc"), 1).trimmed();
        const QString base11 = m.TextoCampo(m.Ficha(11), QStringLiteral("In_Forma_Calc"), 1).trimmed();
        // The bases differ only when one is "0" and the other "1"; an empty or different text on
        // either side gives no mismatch.
        const bool bases01 = (base == QLatin1String("0") && base11 == QLatin1String("1")) ||
                             (base == QLatin1String("1") && base11 == QLatin1String("0"));
        // The return leaves the lambda for this month, not the function, so the loop goes on to
        // the next month.
        if (!normal) {
            if (bases01)
                m.Periodo(QStringLiteral("160010"));
            return;
        }
        const auto L = [&](int linha) { return m.ValorLinha(16, linha, 1); };
        const QVariantList mes{m.MesAtual};
        const QString doMes = QStringLiteral("In_Mes = ?");
        if (base == QLatin1String("0") && L(1) < Zero)
            m.Periodo(QStringLiteral("160040"));
        // The basis read as a number: empty, Null or text reads 0.
        if (d.In_PJ_Sujeita_Aliquota_CSLL_15 == "1" &&
            m.NumeroCampo(f, QStringLiteral("In_Forma_Calc"), 1) == Valor::DeInteiro(1) && primeiroMes < 5 &&
            m.MesAtual > 4 && L(1) > Zero && L(2) == Zero)
            m.Periodo(QStringLiteral("160075"));
        if (L(3) > Zero)
            if (const char* codigo = Trinta(L(2), L(3)))
                m.Periodo(QString::fromLatin1(codigo));
        const Valor a = m.Soma(16, QStringLiteral("Linha_06 + Linha_07 + Linha_08 + Linha_09 + Linha_10"), doMes, mes);
        if (a > Zero && m.Soma(16, QStringLiteral("Linha_02 - Linha_03 - Linha_04 - Linha_05"), doMes, mes) < a)
            m.Periodo(QStringLiteral("160100"));
        if (bases01)
            m.Periodo(QStringLiteral("160010"));
        if (base == QLatin1String("0") && L(3) > Zero)
            m.Periodo(QStringLiteral("160045"));
        Valor soma;
        for (int linha = 1; linha <= 12; ++linha)
            soma += L(linha);
        // One month whose total is not 0 is enough to skip the empty-sheet tests after the loop.
        algumPreenchido = algumPreenchido || soma != Zero;
        if (AplicaLinha02Ficha16(base, primeiroMes, m.MesAtual))
            m.Transportado(16, 2, 29);
        if (base == QLatin1String("1") && m.MesAtual != primeiroMes)
            m.Transportado(16, 5, 0, 30);
    });
    // The mode has to be tested again: in the short mode the loop never sets algumPreenchido, and
    // the sheet would look empty.
    if (!normal || algumPreenchido)
        return;
    const QString t = d.In_Forma_Tributacao.texto();
    // The form of taxation decides which sheet may contradict the empty one: 17 for "1", "4", "8"
    // and "9", 18 for "6" and "7" unless the form of assessment is "3". The groups do not overlap,
    // so at most one code is recorded.
    if ((t == QLatin1String("1") || t == QLatin1String("4") || t == QLatin1String("8") || t == QLatin1String("9")) &&
        m.Soma(17, QStringLiteral("Linha_74 + Linha_75")) > Zero)
        m.Simples(QStringLiteral("160110"));
    else if ((t == QLatin1String("6") || t == QLatin1String("7")) && d.In_Forma_Apuracao != "3" &&
             m.Soma(18, QStringLiteral("Linha_04 + Linha_05")) > Zero)
        m.Simples(QStringLiteral("160120"));
}

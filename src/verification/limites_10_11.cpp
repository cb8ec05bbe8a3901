// Legal limits of sheets 10 (exemption and reduction, by quarter) and 11 (monthly
// income tax by estimate).

#include "verification/limites_fichas.h"
#include "verification/limites_motor.h"

#include <algorithm>

using limites::Zero;
using motor::Valor;

namespace {

// Any of lines 01 to 11 and 13 of the month's row is not 0 (line 12 does not count).
bool MesPreenchidoFicha11(MotorLimites& m) {
    // The test is for difference from 0, so a negative amount also fills the month. The values
    // come from the row the month loop is positioned on, so the call belongs inside that loop.
    for (int linha = 1; linha <= 13; ++linha)
        if (linha != 12 && m.ValorLinha(11, linha, 1) != Zero)
            return true;
    return false;
}


} // namespace

void LimitesFicha10(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("10"));
    if (m.FichaSelecionada.isEmpty())
        return;
    m.LacoTrimestres(m.Ficha(10), [&] {
        const auto F10 = [&](int linha) { return m.ValorLinha(10, linha, 1); };
        const auto F12 = [&](int linha) { return m.ValorLinha(12, linha, 1); };
        if (F12(9) + F12(10) > Zero && F10(36) == Zero)
            m.Periodo(QStringLiteral("100010"));
        if (F12(11) > Zero && F10(37) == Zero)
            m.Periodo(QStringLiteral("100020"));
        for (int linha : {2, 3, 5, 7, 8, 10, 12, 13, 15, 17, 18, 20, 22, 23, 25, 27, 28, 30, 32, 33, 35,
                          1, 6, 11, 16, 21, 26, 31})
            m.Transportado(10, linha);
    });
}

void LimitesFicha11(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("11"));
    if (m.FichaSelecionada.isEmpty())
        return;
    FichaLimites& f = m.Ficha(11);

    // Once: at least two months from the period's start with line 04.
    int comLinha04 = 0;
    // A date without a month counts from January.
    for (m.MesAtual = std::max(1, limites::MesInicioPeriodo()); m.MesAtual <= 12; ++m.MesAtual)
        if (m.PosicionaMes(f) && m.ValorLinha(11, 4, 1) > Zero)
            ++comLinha04;
    if (comLinha04 >= 2)
        m.Simples(QStringLiteral("110035"));
    m.Retencao54(11, QStringLiteral("Linha_07"), 2, QStringLiteral("540130"));
    m.Retencao54(11, QStringLiteral("Linha_09 + Linha_10"), 1, QStringLiteral("540140"));

    const int primeiroMes = limites::PrimeiroMesMarcado(QStringLiteral("11"));
    bool algumPreenchido = false;
    m.LacoMeses(f, [&] {
        const QVariantList mes{m.MesAtual};
        const QString doMes = QStringLiteral("In_Mes = ?");
        const auto F11 = [&](int linha) { return m.ValorLinha(11, linha, 1); };
        // The raw field is compared as trimmed text, so an empty or Null basis does not pass for
        // "0".
        if (f.Campo(f.atual, QStringLiteral("In_Forma_Calc")).toString().trimmed() == QLatin1String("0") &&
            F11(1) < Zero)
            m.Periodo(QStringLiteral("110030"));
        const Valor a = m.Soma(11, QStringLiteral("Linha_07 + Linha_08 + Linha_09 + Linha_10 + Linha_11"), doMes, mes);
        if (a > Zero && m.Soma(11, QStringLiteral("Linha_02+Linha_03+Linha_04-(Linha_05+Linha_06)"), doMes, mes) < a)
            m.Periodo(QStringLiteral("110060"));
        if (m.Soma(11, QStringLiteral("Linha_02 + Linha_03 + Linha_04"), doMes, mes) < F11(5))
            m.Periodo(QStringLiteral("110040"));
        if (m.MesAtual == primeiroMes && F11(4) > Zero)
            m.Periodo(QStringLiteral("110033"));
        m.Transportado(11, 2, 13);
        m.Transportado(11, 3, 14);
        m.Transportado(11, 6, 0, 15);
        // Once a month is found filled, the short circuit spares the later months the reading.
        algumPreenchido = algumPreenchido || MesPreenchidoFicha11(m);
    });

    // What follows concerns a sheet with no filled month; it looks for estimates claimed in sheet
    // 12, whose line pair depends on the qualification.
    if (algumPreenchido)
        return;
    const QString q = Declaracao_Atual.In_Qualificacao_PJ.texto();
    if (q == QLatin1String("2") || q == QLatin1String("3")) {
        if (m.Soma(12, QStringLiteral("Linha_14 + Linha_15")) > Zero)
            m.Simples(QStringLiteral("110080"));
    } else if (m.Soma(12, QStringLiteral("Linha_18 + Linha_19")) > Zero)
        m.Simples(QStringLiteral("110070"));
}

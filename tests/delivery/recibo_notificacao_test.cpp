// The figures the program computes for the receipt and the notice itself: the
// percentage, the payment value, the amount text, the formula of the base and the
// receipt number with its check digits.

#include "delivery/cabecalho_zol.h"
#include "delivery/recibo_impressao.h"
#include "delivery/recibo_leitura.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace entrega;

namespace {

// PercentualMulta and ValorPagamentoNotificacao take no arguments: they work from the global
// DadosNotificacao, so each case fills its fields before calling them.
TEST(Notificacao, PercentualPagamentoEValores) {
    struct Caso {
        const char* meses;
        const char* minimo;
        qint64 reduzida; // ten-thousandths
        // Two points per month late, up to 20: "07" gives 14, while "11" stops at 20 instead of
        // reaching 22.
        int percentual;
        const char* pagamento;
    };
    const Caso casos[] = {
        {"07", "0", 12345700, 14, "617,28"},    // half of 1.234,57, cut after the cents
        {"11", "0", 12345600, 20, "617,28"},
        {"10", "1", 12345700, 20, "1.234,57"},  // the minimum is paid whole
        {"01", "0", 1, 2, "0,00"},
        {"00", "0", 99999999999999900, 0, "4.999.999.999.999,99"},
    };
    // Whatever the locale, "." groups and "," separates the cents.
    const QLocale anterior;
    // This locale swaps the two separators, so a routine that took them from the default locale
    // would give "1,234.57" and fail here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Caso& c : casos) {
        LerNotificacao(QString());
        DadosNotificacao.mesesAtraso = QLatin1String(c.meses);
        DadosNotificacao.indicadorMinimo = QLatin1String(c.minimo);
        DadosNotificacao.multaReduzida = c.reduzida;
        EXPECT_EQ(PercentualMulta(), c.percentual) << c.meses;
        EXPECT_EQ(Formata_Valor_Recibo(ValorPagamentoNotificacao()), QLatin1String(c.pagamento)) << c.meses;
    }
    QLocale::setDefault(anterior);
    EXPECT_EQ(Formata_Valor_Recibo(0), QStringLiteral("0,00"));
    // The cut goes toward zero: -12345678 stands for -1.234,5678 and keeps -1.234,56, where
    // rounding would give -1.234,57.
    EXPECT_EQ(Formata_Valor_Recibo(-12345678), QStringLiteral("-1.234,56"));
}

TEST(Notificacao, FormulaDaBase) {
    const QString f15 = QStringLiteral("Soma Trimestres[F15/(L23 + L24 + L25 + L34)]");
    for (const char* c : {"05", "09", "18"})
        EXPECT_EQ(FormulaBaseMulta(QLatin1String(c)), f15) << c;
    EXPECT_EQ(FormulaBaseMulta(QStringLiteral("01")),
              QStringLiteral("[F12A/(L01 + L02) - (L03 + ... + L08) + L21], apenas quando o resultado for positivo."));
    EXPECT_EQ(FormulaBaseMulta(QStringLiteral("11")),
              QStringLiteral("Soma Trimestres[F14B/(L56 + L57 + L58 + L70)] + Soma Trimestres[F12A/(L01+L02) - (L03 + "
                             "... + L08) + L21], apenas para os trimestres cujo resultado seja positivo."));
    EXPECT_EQ(FormulaBaseMulta(QStringLiteral("20")), QStringLiteral(" 0 "));
    // Codes match as whole texts: "1" is not taken for "01", nor "5 " for "05", and the answer is
    // an empty formula.
    for (const char* c : {"00", "22", "1", "5 ", ""})
        EXPECT_EQ(FormulaBaseMulta(QLatin1String(c)), QString()) << c;
}

TEST(Notificacao, NumeroDoReciboComDigitos) {
    // The expected digits agree with modulus 11 and weights 2 to 9 from the right, starting again
    // at 2. For 0123456789 the sum is 202, remainder 4, so 11 - 4 = 7; with that 7 appended the
    // sum is 245, remainder 3, which gives 8. A result of 10 is written as 0, as in the last digit
    // of the first number.
    const std::pair<const char*, const char*> numeros[] = {
        {"3847667165", "384766716520"}, {"0123456789", "012345678978"}, {"9999999999", "999999999903"}};
    for (const auto& [controle, esperado] : numeros) {
        NumeroControle = QLatin1String(controle);
        EXPECT_EQ(NumeroReciboDV(), QLatin1String(esperado));
    }
    NumeroControle.clear();
}

} // namespace

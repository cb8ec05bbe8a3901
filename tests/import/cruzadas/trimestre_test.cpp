// The quarter-neighbour test shared by the engine's line rules of sheet 04A and the
// import's rules of sheet 04, over every quarter code of four characters.

#include "sheets/engine/motor.h"
#include "shell/registros.h"

#include <gtest/gtest.h>

namespace {

// The rule as its table states it: a quarter under code "1" counts when
//   q1: c2 is "4"; q2: c1 or c3 is "4"; q3: c2 or c4 is "4", or c1 c2 are "4" "1";
//   q4: c3 is "4", or c2 c3 are "4" "1".
bool Esperado(const QString& c, int q)
{
    if (q < 1 || q > 4 || c[q - 1] != QLatin1Char('1'))
        return false;
    auto e = [&c](int i, char v) { return c[i - 1] == QLatin1Char(v); };
    switch (q) {
    case 1: return e(2, '4');
    case 2: return e(1, '4') || e(3, '4');
    case 3: return e(2, '4') || e(4, '4') || (e(1, '4') && e(2, '1'));
    default: return e(3, '4') || (e(2, '4') && e(3, '1'));
    }
}

} // namespace

TEST(TrimestreAdjacente, TodosOsCodigosDeQuatroCaracteres)
{
    const QString simbolos = QStringLiteral("01234 ");
    const RegDeclaracao salvo = Declaracao_Atual;
    for (int n = 0; n < 6 * 6 * 6 * 6; ++n) {
        QString codigo;
        for (int k = n, i = 0; i < 4; ++i, k /= 6)
            codigo += simbolos[k % 6];
        Declaracao_Atual.In_Trimestres_Apuracao_IR_CSLL = codigo;
        for (int q = 0; q <= 5; ++q) {
            EXPECT_EQ(Testa_Trimestre_Adjacente(q), Esperado(codigo, q)) << '"' << codigo.toStdString() << "\" trimestre " << q;
        }
    }
    // The edge cases the rule is known by.
    const struct {
        const char* codigo;
        const char* isentos; // quarters 1 to 4, "1" where the test is true
    } exemplos[] = {{"1414", "1010"}, {"1114", "0010"}, {"4111", "0110"}, {"1141", "0101"}, {"4411", "0011"}};
    for (const auto& e : exemplos) {
        Declaracao_Atual.In_Trimestres_Apuracao_IR_CSLL = e.codigo;
        QString r;
        for (int q = 1; q <= 4; ++q)
            r += Testa_Trimestre_Adjacente(q) ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(r.toStdString(), e.isentos) << e.codigo;
    }
    Declaracao_Atual = salvo;
}

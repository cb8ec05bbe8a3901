// Sheet 57, electoral donations: the checks in their order, and the three-level rule
// of one CNPJ: one kind of beneficiary, then the form, then the triple unique.

#include "criticas_teste.h"

#include "special_sheets/del_rotinas.h"

namespace {

class Doacoes : public CriticaTeste {
  protected:
    static QVariantMap Doacao(const QString& cnpj, const QString& tipo, const QString& forma, double valor) {
        return {{"Nu_CNPJ_Beneficiario", cnpj}, {"Co_Tipo_Beneficiario", tipo}, {"Co_Forma_Doacao", forma},
                {"Valor", valor}};
    }
};

TEST_F(Doacoes, CriticasETresNiveis) {
    const QString B = CNPJ_B;
    const QString C = QStringLiteral("33000167000101");
    struct Caso {
        const char* nome;
        QVariantMap campos;
        const char* codigo; // empty: accepted
        const char* campo;
    };
    // The list grows with the accepted cases, in this order.
    const Caso casos[] = {
        {"sem cnpj", Doacao("", "01", "01", 1), "570010", "Nu_CNPJ_Beneficiario"},
        {"cnpj inválido", Doacao("11444777000162", "01", "01", 1), "570020", "Nu_CNPJ_Beneficiario"},
        {"raiz do declarante", Doacao("11222333000262", "01", "01", 1), "570030", "Nu_CNPJ_Beneficiario"},
        {"sem tipo", Doacao(B, "", "01", 1), "570040", "Co_Tipo_Beneficiario"},
        {"tipo 00", Doacao(B, "00", "01", 1), "570040", "Co_Tipo_Beneficiario"},
        {"primeira sem forma", Doacao(B, "01", "00", 1), "570050", "Co_Forma_Doacao"},
        {"sem valor", Doacao(B, "01", "01", 0), "570060", "Valor"},
        {"primeira", Doacao(B, "01", "01", 1), "", ""},
        {"mesmo tipo, outra forma", Doacao(B, "01", "02", 999999999999.99), "", ""}, // no cap
        {"outro tipo sem forma", Doacao(B, "02", "00", 1), "570070", "Co_Tipo_Beneficiario"},
        {"mesmo tipo sem forma", Doacao(B, "01", "00", 1), "570050", "Co_Forma_Doacao"},
        {"tríplice repetida", Doacao(B, "01", "02", 1), "570080", "Co_Forma_Doacao"},
        {"outro beneficiário", Doacao(C, "03", "07", 1), "", ""},
    };
    ListaRegistros l(Familia_DEL());
    l.Carrega_Ficha();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Inclui(l, c.campos, c.codigo, c.campo);
    }
    ASSERT_EQ(l.Linhas(), 3); // by kind, then CNPJ: B 01 01, B 01 02, C 03 07
    // The only row of C changes its kind: it is not its own duplicate.
    ASSERT_TRUE(l.Altera_Registro(2));
    EXPECT_TRUE(l.Confirma_Registro(Doacao(C, "02", "07", 1)).gravado);
    // The first row of B changed into the second's form: the second counts though the
    // first matching row is the one being changed.
    ASSERT_EQ(l.Valor(0, QStringLiteral("Co_Forma_Doacao")).toString(), QStringLiteral("01"));
    ASSERT_TRUE(l.Altera_Registro(0));
    EXPECT_FALSE(l.Confirma_Registro(Doacao(B, "01", "02", 1)).gravado);
    EXPECT_TRUE(Mostrou(QStringLiteral("570080")));
    // And into another kind: the second row keeps B under kind 01.
    EXPECT_FALSE(l.Confirma_Registro(Doacao(B, "03", "01", 1)).gravado);
    EXPECT_TRUE(Mostrou(QStringLiteral("570070")));
    l.Cancela_Registro();
}

} // namespace

// The trading-company sheets 58 and 59: their checks, one row per CNPJ and NCM, and
// the column total at its cap.

#include "criticas_teste.h"

#include "special_sheets/exportadora_rotinas.h"

namespace {

class Exportadora : public CriticaTeste {
  protected:
    // Sheet 58 has two amounts, bought and exported, where sheet 59 has one. The two sheets also
    // name the CNPJ field differently, so each needs its own builder.
    static QVariantMap Compra(const QString& cnpj, const QString& ncm, double compra, double exportado) {
        return {{"Nu_CNPJ_Prod_Vendedor", cnpj}, {"Co_NCM", ncm}, {"Valor_Compra", compra},
                {"Valor_Exportado", exportado}};
    }
    static QVariantMap Venda(const QString& cnpj, const QString& ncm, double venda) {
        return {{"Nu_CNPJ_CE", cnpj}, {"Co_NCM", ncm}, {"Va_Venda", venda}};
    }
};

// The order of the cases matters, since accepted rows stay in the database. The last case of each
// sheet is a duplicate only because an earlier one stored the same CNPJ_B and NCM 12345678.
TEST_F(Exportadora, CriticasDasDuasFichas) {
    const QString B = CNPJ_B;
    struct Caso {
        bool vendas; // sheet 59
        QVariantMap campos;
        const char* codigo; // empty: accepted
        const char* campo;
    };
    // A purchase needs just one of its two amounts: 0 and 0 is refused, while 0 and 5 or 5 and 0
    // pass. An NCM of blanks counts as missing, but one with a blank inside, such as 1234 678,
    // counts as malformed although it has eight characters.
    const Caso casos[] = {
        {false, Compra("", "12345678", 1, 1), "580010", "Nu_CNPJ_Prod_Vendedor"},
        {false, Compra("11444777000162", "12345678", 1, 1), "580020", "Nu_CNPJ_Prod_Vendedor"},
        {false, Compra("11222333000262", "12345678", 1, 1), "580030", "Nu_CNPJ_Prod_Vendedor"},
        {false, Compra(B, "", 1, 1), "580040", "Co_NCM"},
        {false, Compra(B, "1234567", 1, 1), "580050", "Co_NCM"},
        {false, Compra(B, "12345678", 0, 0), "580070", "Valor_Compra"},
        {false, Compra(B, "12345678", 0, 5), "", ""},
        {false, Compra(B, "87654321", 5, 0), "", ""},
        {false, Compra(B, "12345678", 5, 0), "580080", "Nu_CNPJ_Prod_Vendedor"},
        {true, Venda("", "12345678", 1), "590010", "Nu_CNPJ_CE"},
        {true, Venda("11444777000162", "12345678", 1), "590020", "Nu_CNPJ_CE"},
        {true, Venda(CNPJ_A, "12345678", 1), "590030", "Nu_CNPJ_CE"},
        {true, Venda(B, " ", 1), "590040", "Co_NCM"},
        {true, Venda(B, "1234 678", 1), "590050", "Co_NCM"},
        {true, Venda(B, "12345678", 0), "590070", "Va_Venda"},
        {true, Venda(B, "12345678", 0.01), "", ""},
        {true, Venda(B, "12345679", 0.01), "", ""},
        {true, Venda(B, "12345678", 3), "590080", "Nu_CNPJ_CE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // A fresh list for each case lets the table switch between the sheets; Carrega_Ficha then
        // brings in the rows stored by earlier cases.
        ListaRegistros l(c.vendas ? Familia_VC() : Familia_COM_EXP());
        l.Carrega_Ficha();
        Inclui(l, c.campos, c.codigo, c.campo);
    }
}

// Sheet 58's purchases add up to exactly 999.999.999.999,99: that passes, one cent
// more is over the cap; a change counts its new value in place of its old one.
TEST_F(Exportadora, TotalNoLimite) {
    ListaRegistros l(Familia_COM_EXP());
    l.Carrega_Ficha();
    Inclui(l, Compra(CNPJ_B, "11111111", 999999999999.0, 1));
    Inclui(l, Compra(CNPJ_B, "22222222", 0.99, 1));
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Valor_Compra")), QStringLiteral("999.999.999.999,99"));
    // One cent is a small value in itself; it is the sum, 1.000.000.000.000,00, that is refused.
    Inclui(l, Compra(CNPJ_B, "33333333", 0.01, 1), "001450", "Valor_Compra");
    ASSERT_TRUE(l.Altera_Registro(1));
    EXPECT_TRUE(l.Confirma_Registro(Compra(CNPJ_B, "22222222", 0.98, 1)).gravado);
    // Two rows of 1 each: the refused third purchase left nothing in this total either.
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Valor_Exportado")), QStringLiteral("2,00"));
    // The result is the row to stand on after the deletion: 0 while a row remains, then -1 once
    // the list is empty. Both are values, distinct from an empty optional.
    EXPECT_EQ(l.Exclui_Registro(0), std::optional<int>(0));
    EXPECT_EQ(l.Exclui_Registro(0), std::optional<int>(-1));
    // With no rows the total is blank, not 0,00.
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Valor_Compra")), QString());
}

} // namespace

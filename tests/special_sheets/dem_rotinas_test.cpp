// Sheet 54, income withheld at source: the amounts each answer and revenue code open,
// the checks in their order, one row per CNPJ and revenue code, and the three totals.

#include "criticas_teste.h"

#include "special_sheets/dem_rotinas.h"

namespace {

// The answer and the code decide together. Code 2640 opens the contribution under answer 1 and
// nothing under answer 2. An empty code under answer 1 opens IRRF and CSLL, just as 6190 does,
// while under answer 2 it opens nothing. With an answer other than 1 or 2, even 0916 opens
// nothing.
TEST(ValoresReceita, PorOrgaoECodigo) {
    struct Caso {
        const char* orgao;
        const char* codigo;
        ValoresReceita abertos;
    };
    const Caso casos[] = {
        // answer, code      IRRF   CSLL   contribution
        {"1", "2640", {false, false, true}},
        {"1", "4085", {false, true, false}},
        {"1", "4397", {false, true, false}},
        {"1", "6190", {true, true, false}},
        {"1", "", {true, true, false}},
        {"2", "0916", {true, false, false}},
        {"2", "9999", {true, false, false}},
        {"2", "5987", {false, true, false}},
        {"2", "2631", {false, false, true}},
        {"2", "2640", {false, false, false}},
        {"2", "", {false, false, false}},
        {"", "0916", {false, false, false}},
        {"0", "2640", {false, false, false}},
    };
    // The three flags are compared as one value, so an amount opened by mistake fails the case as
    // surely as one left closed. The answer and code are added to the message to tell which row
    // failed.
    for (const Caso& c : casos)
        EXPECT_EQ(Habilita_Valores_Receita(QLatin1String(c.orgao), QLatin1String(c.codigo)), c.abertos)
            << c.orgao << " " << c.codigo;
}

class RetencoesFonte : public CriticaTeste {
  protected:
    // Builds the field map that the Ok receives, with no check of its own. The four amounts are
    // neighbouring doubles in the order gross, IRRF, CSLL, contribution, so swapping two still
    // compiles and tests another rule. The default name passes the name checks, so only the cases
    // about the name give one.
    static QVariantMap Fonte(const QString& cnpj, const QString& orgao, const QString& codigo, double bruto, double irrf,
                             double csll, double contribuicao, const QString& nome = QStringLiteral("Fonte Ltda")) {
        return {{"Nu_CNPJ", cnpj},          {"No_Fonte_Pagadora", nome}, {"In_Orgao_Publico", orgao},
                {"Co_Receita_IRRF", codigo}, {"Va_Rendimento_Bruto", bruto}, {"Va_IRRF", irrf},
                {"Va_CSLLRF", csll},         {"Va_ContPrev", contribuicao}};
    }
    // Each stored row comes back as number, answer, CNPJ and code, so 1:2:CNPJ:2640 is row 1,
    // answer 2. Linhas_Texto binds the declaration's id to the question mark.
    QStringList Fontes() {
        return Linhas_Texto(QStringLiteral("Select N, In_Orgao_Publico, Nu_CNPJ, Co_Receita_IRRF from PJ_IR_FONTE "
                                           "Where In_Declaracao = ? Order By N"));
    }
};

// Each case has valid values for the checks that come before the one it expects, so the code
// returned also pins the order of the checks.
TEST_F(RetencoesFonte, CriticasEmSuaOrdem) {
    const QString B = CNPJ_B;
    struct Caso {
        const char* nome;
        QVariantMap campos;
        const char* codigo;
        const char* campo;
    };
    // An amount that the code does not open cannot stand in for one it does: 6190 under answer 1
    // with a contribution of 5 is still refused for lack of IRRF and CSLL, and 0916 under answer 2
    // with a CSLL of 1 still lacks its IRRF.
    const Caso casos[] = {
        {"sem cnpj", Fonte("", "2", "5952", 1, 0, 1, 0), "540010", "Nu_CNPJ"},
        {"cnpj inválido", Fonte("11444777000162", "2", "5952", 1, 0, 1, 0), "540020", "Nu_CNPJ"},
        {"sem nome", Fonte(B, "2", "5952", 1, 0, 1, 0, "   "), "540030", "No_Fonte_Pagadora"},
        {"nome de 3", Fonte(B, "2", "5952", 1, 0, 1, 0, " Abc "), "540040", "No_Fonte_Pagadora"},
        {"nome de dígitos", Fonte(B, "2", "5952", 1, 0, 1, 0, "1234"), "540050", "No_Fonte_Pagadora"},
        {"sem código", Fonte(B, "2", "", 1, 0, 1, 0), "540060", "Co_Receita_IRRF"},
        {"código zero", Fonte(B, "2", "0000", 1, 0, 1, 0), "540060", "Co_Receita_IRRF"},
        {"órgão com a raiz do declarante", Fonte(CNPJ_A, "1", "4085", 1, 0, 1, 0), "540080", "Nu_CNPJ"},
        {"órgão sem rendimento", Fonte(B, "1", "4085", 0, 0, 1, 0), "540090", "Va_Rendimento_Bruto"},
        {"órgão 4397 sem csll", Fonte(B, "1", "4397", 1, 0, 0, 0), "540120", "Va_CSLLRF"},
        {"órgão outro código sem ir e csll", Fonte(B, "1", "6190", 1, 0, 0, 5), "540100", "Va_IRRF"},
        {"órgão 2640 sem contribuição", Fonte(B, "1", "2640", 1, 0, 0, 0), "540105", "Va_ContPrev"},
        {"outro sem rendimento", Fonte(B, "2", "0916", 0, 1, 0, 0), "540090", "Va_Rendimento_Bruto"},
        {"outro 0916 sem ir", Fonte(B, "2", "0916", 1, 0, 1, 0), "540110", "Va_IRRF"},
        {"outro 5952 sem csll", Fonte(B, "2", "5952", 1, 1, 0, 0), "540120", "Va_CSLLRF"},
        {"outro 2631 sem contribuição", Fonte(B, "2", "2631", 1, 0, 0, 0), "540105", "Va_ContPrev"},
        {"ir acima do limite", Fonte(B, "2", "0916", 1, 1e12, 0, 0), "001450", "Va_IRRF"},
    };
    ListaRegistros l(Familia_DEM());
    l.Carrega_Ficha();
    // One list serves all the cases. This works because each is refused and Inclui then cancels
    // the record, so the next one starts from a list that is still empty.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Inclui(l, c.campos, c.codigo, c.campo);
    }
    // A refused Ok must leave nothing in the table, not even the row that Inclui_Registro began.
    EXPECT_TRUE(Fontes().isEmpty());
    // The declarant's root as a payer that is no public body; four characters of name;
    // a code in no list needs only the gross income, which has no cap.
    Inclui(l, Fonte(CNPJ_A, "2", "2640", 2e12, 0, 0, 0, "Abcd"));
    // The row gets number 1 although seventeen attempts came before it, so refused records use up
    // no numbers.
    EXPECT_EQ(Fontes(), QStringList{"1:2:" + CNPJ_A + ":2640"});
}

// The rows go in out of order on purpose: numbers follow the sorted position, not the order of
// entry. The public body comes first, then the two rows of CNPJ_B by code, 0916 before 5952,
// though 5952 was entered first.
TEST_F(RetencoesFonte, UmRegistroPorCnpjECodigoETotais) {
    ListaRegistros l(Familia_DEM());
    l.Carrega_Ficha();
    Inclui(l, Fonte(CNPJ_B, "2", "5952", 100, 0, 10, 0));
    Inclui(l, Fonte(CNPJ_B, "2", "0916", 100, 15, 0, 0));
    Inclui(l, Fonte(QStringLiteral("33000167000101"), "1", "2640", 50, 0, 0, 5.5));
    // The same CNPJ was accepted above with another code; only the pair of CNPJ and code has to be
    // unique.
    Inclui(l, Fonte(CNPJ_B, "2", "5952", 100, 0, 10, 0), "540070", "Nu_CNPJ");
    EXPECT_EQ(Fontes(), (QStringList{"1:1:33000167000101:2640", "2:2:" + CNPJ_B + ":0916", "3:2:" + CNPJ_B + ":5952"}));
    // The row changed into the key of another is a duplicate; kept in its own key it is not.
    ASSERT_TRUE(l.Altera_Registro(1));
    // Index 1 counts from zero, so the row being changed is number 2, CNPJ_B with 0916. The
    // refusal leaves the change open, which is why the next Ok needs no new Altera_Registro.
    EXPECT_FALSE(l.Confirma_Registro(Fonte(CNPJ_B, "2", "5952", 100, 0, 10, 0)).gravado);
    EXPECT_TRUE(Mostrou(QStringLiteral("540070")));
    EXPECT_TRUE(l.Confirma_Registro(Fonte(CNPJ_B, "2", "0916", 100, 20, 0, 0)).gravado);
    // The footer follows the change: the IRRF of 15 became 20 and the other two rows hold 0,
    // giving 20,00. The refused attempts add nothing, or the CSLL would be above 10,00.
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Va_IRRF")), QStringLiteral("20,00"));
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Va_CSLLRF")), QStringLiteral("10,00"));
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Va_ContPrev")), QStringLiteral("5,50"));
    // The gross income is left out of the footer, so the list totals only the three withheld
    // amounts.
    EXPECT_FALSE(l.Descricao().colunasRodape.contains(QStringLiteral("Va_Rendimento_Bruto")));
}

} // namespace

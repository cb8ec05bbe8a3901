// Sheet 28, incentivised activities: the projects each benefit allows, the checks of
// the validity against the declaration's period, and the reversed dates that order
// the list.

#include "criticas_teste.h"

#include "shell/controle_dados.h"
#include "special_sheets/ain_rotinas.h"

namespace {

// The list is compared as one blank-separated string, so the order of the codes counts as well as
// the codes themselves. A code without projects of its own ("9"), an empty one and one holding a
// quote all come back as the single entry "0", not as an empty list.
TEST(ProjetosDoBeneficio, PorCodigo) {
    struct Caso {
        const char* beneficio;
        const char* projetos;
    };
    const Caso casos[] = {{"1", "1 2 3 4 6 8"}, {"2", "7 8"}, {"3", "1 2 3 4 8"}, {"4", "1 8"}, {"5", "1 3 8"},
                          {"6", "5"},           {"7", "3 8"}, {"8", "8"},         {"9", "0"},   {"", "0"},
                          {"1'", "0"}};
    for (const Caso& c : casos)
        EXPECT_EQ(Projetos_Do_Beneficio(QLatin1String(c.beneficio)).join(QLatin1Char(' ')), QLatin1String(c.projetos))
            << c.beneficio;
}

class Atividades : public CriticaTeste {
  protected:
    // Dates are typed as day, month and year with no separators ("01012008"). The act has a
    // default because only the case about a blank act needs another value.
    static QVariantMap Atividade(const QString& beneficio, const QString& projeto, const QString& inicio,
                                 const QString& fim, const QString& ato = QStringLiteral("Portaria 12")) {
        return {{"Co_Beneficio_Fiscal", beneficio},
                {"Co_Projeto", projeto},
                {"No_Natureza_Ato", ato},
                {"Da_Inicio_Vigencia", inicio},
                {"Da_Fim_Vigencia", fim}};
    }
};

TEST_F(Atividades, ProjetosCarregadosPorBeneficio) {
    ControleDados projetos;
    // Benefit 6 allows project 5 alone, so the recordset must hold one row: the first MoveNext
    // already reaches its end.
    carregaComboProjeto(projetos, QStringLiteral("6"));
    ASSERT_FALSE(projetos.Recordset().Eof());
    EXPECT_EQ(projetos.Recordset().Valor(QStringLiteral("Co_Projeto")).toString(), QStringLiteral("5"));
    projetos.Recordset().MoveNext();
    EXPECT_TRUE(projetos.Recordset().Eof());
}

// The declaration's period is 01/01 to 31/12 of 2008.
TEST_F(Atividades, CriticasEmSuaOrdem) {
    struct Caso {
        const char* nome;
        QVariantMap campos;
        const char* codigo; // empty: accepted
        const char* campo;
    };
    // Some rows hold two faults to pin which check runs first: an empty start with "99" as the end
    // reports 280180, the start's code. The period's limits are inclusive: a start on 31122008 and
    // an end on 01012008 both pass. Benefit 8 may leave out either date, yet a start it does give
    // is still held to the period, so 01012009 is refused with 280205.
    const Caso casos[] = {
        {"sem benefício", Atividade("", "1", "01012008", "31122008"), "280150", "Co_Beneficio_Fiscal"},
        {"sem projeto", Atividade("1", "0", "01012008", "31122008"), "280160", "Co_Projeto"},
        {"sem ato", Atividade("1", "1", "01012008", "31122008", "  "), "280170", "No_Natureza_Ato"},
        {"sem início antes do fim", Atividade("1", "1", "", "99"), "280180", "Da_Inicio_Vigencia"},
        {"sem fim", Atividade("1", "1", "01012008", ""), "280190", "Da_Fim_Vigencia"},
        {"início 31/02", Atividade("1", "1", "31022008", "31122008"), "280200", "Da_Inicio_Vigencia"},
        {"início curto", Atividade("1", "1", "010108", "31122008"), "280200", "Da_Inicio_Vigencia"},
        {"início após o período", Atividade("1", "1", "01012009", "31122009"), "280205", "Da_Inicio_Vigencia"},
        {"fim 30/02", Atividade("1", "1", "01012008", "30022008"), "280210", "Da_Fim_Vigencia"},
        {"fim antes do período", Atividade("1", "1", "01012007", "31122007"), "280215", "Da_Fim_Vigencia"},
        {"início após o fim", Atividade("1", "1", "02062008", "01062008"), "280220", "Da_Fim_Vigencia"},
        {"reinvestimento com início após o período", Atividade("8", "8", "01012009", ""), "280205",
         "Da_Inicio_Vigencia"},
        {"início no último dia e fim no mesmo", Atividade("1", "1", "31122008", "31122008"), "", ""},
        {"fim no primeiro dia", Atividade("3", "2", "01012000", "01012008"), "", ""},
        {"reinvestimento sem datas", Atividade("8", "8", "", ""), "", ""},
        {"reinvestimento só com o fim", Atividade("8", "8", "", "31122010"), "", ""},
        {"mesmo benefício e datas outra vez", Atividade("1", "1", "31122008", "31122008"), "", ""},
    };
    // One list serves all the cases, so the accepted rows pile up in it. The query at the end then
    // proves two things: the five accepted cases were stored and numbered, and the refused ones
    // left no row. The repeated activity counts as a row of its own, giving rows 1 and 2 the same
    // text.
    ListaRegistros l(Familia_AIN());
    l.Carrega_Ficha();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Inclui(l, c.campos, c.codigo, c.campo);
    }
    // By benefit, then the reversed dates: a row without dates first in its benefit.
    EXPECT_EQ(Linhas_Texto(QStringLiteral("Select N, Co_Beneficio_Fiscal, Da_Inicio_Vigencia_Inv, "
                                          "Da_Fim_Vigencia_Inv from PJ_ATIVIDADES_INCENTIVADAS "
                                          "Where In_Declaracao = ? Order By N")),
              (QStringList{"1:1:20081231:20081231", "2:1:20081231:20081231", "3:3:20000101:20080101",
                                   "4:8::", "5:8::20101231"}));
}

} // namespace

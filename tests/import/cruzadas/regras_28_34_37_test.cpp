// The cross-field rules of sheets 28, 34 and 37 on pending rows of their tables. The
// declaration's period is 01/01 to 31/12/2008.
#include "registro_teste.h"

using Regras28_34_37 = RegrasTeste;

// The last column lists the expected refusals as code/field, and an empty text means the row
// passes. Benefit 1 needs both dates, and '00000000' counts as missing just as '' does, hence
// 900240 on fields 10 and 11; benefit 8 passes with neither date or with just the start. A 2007
// validity is refused on its end (31/12/2007 falls before 01/01/2008, 900860/11), a 2009 one on
// its start (900850/10). With 01/06 to 01/03/2008 both dates lie inside the period, so the refusal
// comes from their order alone.
TEST_F(Regras28_34_37, AtividadesIncentivadas)
{
    // clang-format off
    Confere({
        {"projeto admitido, vigência no período", "28", "", "Co_Beneficio_Fiscal='1' Co_Projeto='6' Da_Inicio_Vigencia='01012008' Da_Fim_Vigencia='31122008'", ""},
        {"projeto não admitido",          "28", "", "Co_Beneficio_Fiscal='6' Co_Projeto='8' Da_Inicio_Vigencia='01012008' Da_Fim_Vigencia='31122008'", "900830/08"},
        {"benefício 9 não admite nenhum", "28", "", "Co_Beneficio_Fiscal='9' Co_Projeto='8' Da_Inicio_Vigencia='01012008' Da_Fim_Vigencia='31122008'", "900830/08"},
        {"benefício 0 só o projeto 0",    "28", "", "Co_Beneficio_Fiscal='0' Co_Projeto='1'", "900830/08"},
        {"benefício 0, projeto em branco vale 0", "28", "", "Co_Beneficio_Fiscal='0' Co_Projeto=' '", ""},
        {"benefício 1 sem datas",         "28", "", "Co_Beneficio_Fiscal='1' Co_Projeto='1' Da_Inicio_Vigencia='' Da_Fim_Vigencia=''", "900240/10 900240/11"},
        {"benefício 1 com datas zeradas", "28", "", "Co_Beneficio_Fiscal='1' Co_Projeto='1' Da_Inicio_Vigencia='00000000' Da_Fim_Vigencia='00000000'", "900240/10 900240/11"},
        {"benefício 8 sem datas",         "28", "", "Co_Beneficio_Fiscal='8' Co_Projeto='8' Da_Inicio_Vigencia='00000000' Da_Fim_Vigencia='00000000'", ""},
        {"benefício 8 só com o início",   "28", "", "Co_Beneficio_Fiscal='8' Co_Projeto='8' Da_Inicio_Vigencia='01012008' Da_Fim_Vigencia='00000000'", ""},
        {"vigência no ano anterior",      "28", "", "Co_Beneficio_Fiscal='1' Co_Projeto='1' Da_Inicio_Vigencia='01012007' Da_Fim_Vigencia='31122007'", "900860/11"},
        {"vigência depois do período",    "28", "", "Co_Beneficio_Fiscal='1' Co_Projeto='1' Da_Inicio_Vigencia='01012009' Da_Fim_Vigencia='31122009'", "900850/10"},
        {"fim antes do início",           "28", "", "Co_Beneficio_Fiscal='1' Co_Projeto='1' Da_Inicio_Vigencia='01062008' Da_Fim_Vigencia='01032008'", "900845/11"},
    });
    // clang-format on
}

// Field 09 is judged by the kind of company: kind 3 is refused when it answers '1', kind 1 when it
// answers '0', while kind 2 passes with '2'. A blank kind falls under neither rule, so its '0'
// passes. Country 105 is refused separately on field 10, which is why the last row carries two
// codes.
TEST_F(Regras28_34_37, EmpresaLider)
{
    // clang-format off
    Confere({
        {"controlada líder",           "34", "", "No_Empresa='A' In_Tipo_Empresa='3' In_Empresa_Lider='1' Co_Pais='249'", "900880/09"},
        {"controlada não líder",       "34", "", "No_Empresa='A' In_Tipo_Empresa='3' In_Empresa_Lider='0' Co_Pais='249'", ""},
        {"filial sem resposta",        "34", "", "No_Empresa='A' In_Tipo_Empresa='1' In_Empresa_Lider='0' Co_Pais='249'", "900885/09"},
        {"sucursal com outra resposta", "34", "", "No_Empresa='A' In_Tipo_Empresa='2' In_Empresa_Lider='2' Co_Pais='249'", ""},
        {"tipo em branco: em nenhuma lista", "34", "", "No_Empresa='A' In_Tipo_Empresa=' ' In_Empresa_Lider='0' Co_Pais='249'", ""},
        {"Brasil",                     "34", "", "No_Empresa='A' In_Tipo_Empresa='3' In_Empresa_Lider='1' Co_Pais='105'", "900880/09 900685/10"},
    });
    // clang-format on
}

// The second leading company of a country is refused; a leader of another country,
// or a country with a quote in it, is not.
TEST_F(Regras28_34_37, SegundaEmpresaLiderDoPais)
{
    const QString filial = QStringLiteral("No_Empresa='A' In_Tipo_Empresa='1' In_Empresa_Lider='1' Co_Pais='249'");
    EXPECT_EQ(Confere(QStringLiteral("34"), filial), QString());
    // The row is stored after it has been checked, because a stored leader of 249 counts against
    // the next one checked.
    Grava(QStringLiteral("34"), filial);
    // This row answers '0', so country 063 has a stored company but no leader, and company C can
    // still lead there.
    Grava(QStringLiteral("34"), QStringLiteral("No_Empresa='B' In_Tipo_Empresa='3' In_Empresa_Lider='0' Co_Pais='063'"));
    EXPECT_EQ(Confere(QStringLiteral("34"), QStringLiteral("No_Empresa='C' In_Tipo_Empresa='2' In_Empresa_Lider='1' Co_Pais='249'")),
              QStringLiteral("900840/09"));
    EXPECT_EQ(Confere(QStringLiteral("34"), QStringLiteral("No_Empresa='C' In_Tipo_Empresa='2' In_Empresa_Lider='1' Co_Pais='063'")),
              QString());
    // Put into a query as it stands, the quote would close the text literal early; the value has
    // to be matched as plain data, where 2'9 equals no stored country.
    EXPECT_EQ(Confere(QStringLiteral("34"), QStringLiteral("No_Empresa='C' In_Tipo_Empresa='2' In_Empresa_Lider='1' Co_Pais=\"2'9\"")),
              QString());
}

TEST_F(Regras28_34_37, PassivoDeEntidadesEQualificacao3)
{
    Confere({
        {"isenta 12 e qualificação 3", "37C", "F=7 E=12 Q=3", "In_Trimestre=0 In_Coluna=1 Linha_91=1 Linha_92=1 Linha_106=1 Linha_107=1 Linha_113=1 Linha_114=1",
                                       "900230/99 900230/113 900230/114 900230/120"},
        {"isenta 12",                  "37C", "F=7 E=12 Q=1", "In_Trimestre=0 In_Coluna=1 Linha_92=1 Linha_107=1", "900230/99"},
        {"isenta de outro tipo",       "37C", "F=7 E=11 Q=3", "In_Trimestre=0 In_Coluna=1 Linha_92=1 Linha_107=1", "900230/114"},
        {"imune 12: só a forma 7",     "37C", "F=6 E=12 Q=1", "In_Trimestre=0 In_Coluna=1 Linha_92=1 Linha_107=1", ""},
        {"lucro real, qualificação 3", "37C", "F=1 Q=3", "In_Trimestre=0 In_Coluna=1 Linha_92=1 Linha_107=1", "900230/114"},
    });
}

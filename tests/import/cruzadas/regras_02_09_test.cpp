// The cross-field rules of sheets 02 to 09 on pending rows of their value tables.
#include "registro_teste.h"

using Regras02a09 = RegrasTeste;

// The rule needs both fields: a blank municipality or a blank UF passes without a look-up. A
// mismatch is reported on the UF, layout order 15, even when it is the municipality that does not
// exist.
TEST_F(Regras02a09, MunicipioDaUF)
{
    // The last row puts its values in double quotes so that they can hold a single one: the
    // municipality arrives as 0'1 and the UF as a lone quote. They must end as an ordinary
    // mismatch, not as a failed query.
    Confere({
        {"o município é da UF",          "02", "", "Co_Municipio='0001' Co_UF_Logradouro='AC'", ""},
        {"o município é de outra UF",    "02", "", "Co_Municipio='0001' Co_UF_Logradouro='SP'", "900555/15"},
        {"município inexistente",        "02", "", "Co_Municipio='9999' Co_UF_Logradouro='AC'", "900555/15"},
        {"sem município",                "02", "", "Co_Municipio='  ' Co_UF_Logradouro='SP'", ""},
        {"sem UF",                       "02", "", "Co_Municipio='0001' Co_UF_Logradouro=' '", ""},
        {"aspas no valor são dados",     "02", "", "Co_Municipio=\"0'1\" Co_UF_Logradouro=\"'\"'\"", "900555/15"},
    });
}

// Lines 43 and 58 of sheet 04 stay 0 unless the period is one of the arbitrated
// profit's own, or borders on one (form "9").
TEST_F(Regras02a09, AjusteDeCustosDoArbitramento)
{
    Confere({
        {"lucro real",                      "04A", "F=1 A=1", "In_Trimestre=0 Linha_43=1", "900570/50"},
        {"arbitrado anual: sem regra",      "04A", "F=4 A=1 RUR=1", "In_Trimestre=0 Linha_43=1 Linha_58=1", ""},
        {"arbitrado trimestral",            "04A", "F=4 A=2", "In_Trimestre=1 Linha_43=1", "900570/50"},
        {"atividade rural: as duas linhas", "04AR", "F=1 A=1 RUR=1", "In_Trimestre=0 Linha_43=1 Linha_58=0.01", "900570/50 900570/65"},
        {"sem atividade rural: só a 43",    "04AR", "F=1 A=1 RUR=0", "In_Trimestre=0 Linha_58=1", ""},
        {"1414, trimestre 1 vizinho",       "04A", "F=9 A=2 T=1414", "In_Trimestre=1 Linha_43=1", ""},
        {"1414, trimestre 2 é do código 4", "04A", "F=9 A=2 T=1414", "In_Trimestre=2 Linha_43=1", "900570/50"},
        {"1414, trimestre 3 vizinho",       "04A", "F=9 A=2 T=1414", "In_Trimestre=3 Linha_43=1", ""},
        {"1114, trimestre 2 não olha dois à frente", "04A", "F=9 A=2 T=1114", "In_Trimestre=2 Linha_43=1", "900570/50"},
        {"1114, trimestre 3 vizinho",       "04A", "F=9 A=2 T=1114", "In_Trimestre=3 Linha_43=1", ""},
        {"4111, trimestre 3 por 4 1",       "04A", "F=9 A=2 T=4111", "In_Trimestre=3 Linha_43=1", ""},
        {"4111, trimestre 4 não olha três atrás", "04A", "F=9 A=2 T=4111", "In_Trimestre=4 Linha_43=1", "900570/50"},
        {"vizinho só vale na forma 9",      "04A", "F=5 A=2 T=1414", "In_Trimestre=1 Linha_43=1", "900570/50"},
    });
}

// Under qualification "1" the walk over the fields refuses, field by field, the
// lines of each column that stay 0.
TEST_F(Regras02a09, DemonstracaoDoResultadoQualificacao1)
{
    Confere({
        {"coluna 1, receita rural",         "06A", "Q=1", "In_Coluna=1 Linha_08=5", "900230/15"},
        {"coluna 1, a venda é livre",       "06A", "Q=1", "In_Coluna=1 Linha_03=5 Linha_51=5", ""},
        {"coluna 2, cada campo o seu",      "06A", "Q=1", "In_Coluna=2 Linha_03=5 Linha_07=1 Linha_51=2 Linha_56=3 Linha_65=4 Linha_66=-1",
                                                          "900230/10 900230/14 900230/58 900230/63 900230/72 900230/73"},
        // Line 08 is typed by nobody: the capture check of the walk refuses its amount.
        {"coluna 2, fora das faixas",       "06A", "Q=1", "In_Coluna=2 Linha_02=5 Linha_08=5 Linha_57=5 Linha_64=5", "900240/15"},
        {"outra qualificação",              "06A", "Q=2", "In_Coluna=2 Linha_03=5 Linha_08=5", "900240/15"},
    });
}

TEST_F(Regras02a09, AjustesDoRTT)
{
    Confere({
        {"08 sem RTT",                    "08", "RTT=0", "In_Trimestre=0 In_Coluna=1 Linha_12=1 Linha_13=2", "901210/19 901210/20"},
        {"08 com RTT: sem regra",         "08", "RTT=1", "In_Trimestre=0 In_Coluna=1 Linha_12=1 Linha_13=2", ""},
        {"09 grupo A e fim",              "09A", "Q=2 RTT=0 RUR=0", "In_Coluna=1 Linha_02=1 Linha_03=1 Linha_27=1 Linha_72=1", "901230/09 901230/10"},
        {"09 outra qualificação com RTT", "09A", "Q=2 RTT=1 RUR=0", "In_Coluna=1 Linha_02=1 Linha_03=1 Linha_72=1", ""},
        {"09 grupos B e C",               "09A", "Q=1 RTT=0 RUR=0",
                                          "In_Coluna=1 Linha_02=1 Linha_03=1 Linha_27=1 Linha_28=1 Linha_53=1 Linha_54=1 Linha_72=1",
                                          "901220/09 901220/10 901220/34 901220/35 901220/60 901220/61 900603/79"},
        {"09 qualificação 1 com RTT: só C", "09A", "Q=1 RTT=1 RUR=0", "In_Coluna=1 Linha_02=1 Linha_27=1 Linha_72=1", "900603/79"},
        {"09 C com atividade rural",      "09A", "Q=1 RTT=1 RUR=1", "In_Coluna=1 Linha_72=1", ""},
        {"09 C na coluna 2",              "09AR", "Q=1 RTT=1 RUR=0", "In_Coluna=2 Linha_72=1", ""},
    });
}

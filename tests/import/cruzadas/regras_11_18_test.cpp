// The cross-field rules of the tax computation sheets 11 to 18 on pending rows of
// their value tables.
#include "registro_teste.h"

using Regras11a18 = RegrasTeste;

// The first estimate month is the first month flagged for the sheet: the period's
// months, or the real-profit months under forms 4, 8 and 9.
TEST_F(Regras11a18, EstimativaMensal)
{
    Confere({
        {"11 balanço: linha 6",            "11", "MP='001111111111'", "In_Mes=5 In_Forma_Calc='0' Linha_06=1", "900640/14"},
        {"11 balanço: linhas 6 e 11",      "11", "MP='001111111111'", "In_Mes=3 In_Forma_Calc='0' Linha_06=1 Linha_11=1", "900640/14 900640/19"},
        {"11 primeiro mês de estimativa",  "11", "MP='001111111111'", "In_Mes=3 In_Forma_Calc='1' Linha_06=1 Linha_11=1", "900630/14"},
        {"11 mês seguinte",                "11", "MP='001111111111'", "In_Mes=4 In_Forma_Calc='1' Linha_06=1", ""},
        {"11 nenhum mês marcado",          "11", "MP='000000000000'", "In_Mes=1 In_Forma_Calc='1' Linha_06=1", ""},
        {"11 forma 4: meses do real",      "11", "F=4 MR='000000000001' MP='111111111111'", "In_Mes=12 In_Forma_Calc='1' Linha_06=1", "900630/14"},
        {"11 forma 4: não o do período",   "11", "F=4 MR='000000000001' MP='111111111111'", "In_Mes=1 In_Forma_Calc='1' Linha_06=1", ""},
        {"16 linha 5 zerada",              "16", "MP='001111111111'", "In_Mes=3 In_Forma_Calc='0' Linha_05=0", ""},
        {"16 balanço",                     "16", "MP='001111111111'", "In_Mes=7 In_Forma_Calc='0' Linha_05=1", "900750/13"},
        {"16 primeiro mês",                "16", "MP='001111111111'", "In_Mes=3 In_Forma_Calc='1' Linha_05=1", "900630/13"},
        {"16 outro mês",                   "16", "MP='001111111111'", "In_Mes=5 In_Forma_Calc='1' Linha_05=1", ""},
        {"16 nenhum mês marcado",          "16", "MP='000000000000'", "In_Mes=1 In_Forma_Calc='1' Linha_05=1", ""},
    });
}

// The qualification picks the lines that are tested: 18 and 19 under "1", 14 and 15 under "2" and
// "3". The sheet code stays "12A" throughout, so the choice comes from the declaration and not
// from the letter.
TEST_F(Regras11a18, ImpostoDoLucroReal)
{
    Confere({
        {"qualificação 1, anual, código 1",  "12A", "Q=1 A=1 T='1111'", "In_Trimestre=1 In_Coluna=1 Linha_18=1 Linha_19=1", ""},
        {"qualificação 1, código 2",         "12A", "Q=1 A=1 T='1211'", "In_Trimestre=2 In_Coluna=1 Linha_18=1 Linha_19=1", "900655/25 900655/26"},
        {"qualificação 1, trimestral",       "12A", "Q=1 A=2 T='1111'", "In_Trimestre=1 In_Coluna=1 Linha_14=1 Linha_19=1", "900655/26"},
        {"trimestre fora de 1 a 4",          "12A", "Q=1 A=1 T='2222'", "In_Trimestre=0 In_Coluna=1 Linha_18=1", ""},
        {"qualificação 2, trimestral",       "12A", "Q=2 A=2", "In_Trimestre=1 In_Coluna=1 Linha_14=1 Linha_15=1 Linha_18=1", "900650/21 900650/22"},
        {"qualificação 3, anual",            "12A", "Q=3 A=1", "In_Trimestre=0 In_Coluna=1 Linha_14=1", ""},
        {"qualificação em branco: em nenhuma lista", "12A", "Q=' ' A=2", "In_Trimestre=1 In_Coluna=1 Linha_14=1", ""},
    });
}

// Exemption, foreign profit and Refis choose the rule set, and RTT then switches one group of
// lines on or off inside it. The cases therefore vary the choices around much the same filled
// lines, so that a changed result points to the choice.
TEST_F(Regras11a18, ImpostoDoLucroPresumido)
{
    Confere({
        {"isenção sem lucro exterior: A1, D",   "14A", "IR=1 LE=0 REF=0 RTT=0", "In_Trimestre=1 Linha_12=1 Linha_13=1 Linha_16=1", "900634/19 901190/23"},
        {"isenção com lucro exterior: D",       "14A", "IR=1 LE=1 REF=0 RTT=0", "In_Trimestre=1 Linha_12=1 Linha_13=1 Linha_19=1", "901190/26"},
        {"Refis e lucro exterior, com RTT",     "14A", "IR=0 LE=1 REF=1 RTT=1", "In_Trimestre=1 Linha_12=1 Linha_13=1 Linha_29=1 Linha_16=1", ""},
        {"Refis e lucro exterior, sem RTT",     "14A", "IR=0 LE=1 REF=1 RTT=0", "In_Trimestre=1 Linha_16=1 Linha_17=1 Linha_18=1 Linha_19=1",
                                                "901190/23 901190/24 901190/25 901190/26"},
        {"sem Refis: A0, C, D",                 "14A", "IR=0 LE=1 REF=0 RTT=1", "In_Trimestre=1 Linha_12=1 Linha_13=1 Linha_29=1 Linha_16=1",
                                                "900624/19 900625/20 900625/36"},
        {"Refis sem lucro exterior: A0 e C livre", "14A", "IR=0 LE=0 REF=1 RTT=1", "In_Trimestre=1 Linha_12=1 Linha_13=1 Linha_29=1", "900624/19"},
        {"isenção em branco: sem regra",        "14A", "IR=' ' LE=0 REF=0 RTT=0", "In_Trimestre=1 Linha_12=1 Linha_16=1", ""},
        {"isenção 2: sem regra",                "14A", "IR=2 LE=0 REF=0 RTT=0", "In_Trimestre=1 Linha_12=1 Linha_16=1", ""},
    });
}

// Sheet 17: the line groups, then the walk over the fields, then the quarter rule.
TEST_F(Regras11a18, ContribuicaoDoLucroReal)
{
    Confere({
        {"E",                     "17", "Q=1 RTT=0 A=1 T='1111'", "In_Trimestre=0 In_Coluna=1 Linha_02=1 Linha_03=1 Linha_27=1 Linha_28=1 Linha_30=1 Linha_46=1 Linha_47=1",
                                  "901260/09 901260/10 901260/34 901260/35 901260/53 901260/54"},
        {"sem grupo com RTT",     "17", "Q=1 RTT=1 A=1 T='1111'", "In_Trimestre=0 In_Coluna=1 Linha_02=1 Linha_27=1 Linha_30=1", ""},
        {"F e G",                 "17", "Q=2 RTT=0 A=1 T='1111'", "In_Trimestre=0 In_Coluna=1 Linha_02=1 Linha_03=1 Linha_27=1 Linha_28=1 Linha_30=1 Linha_46=1 Linha_47=1 Linha_51=1",
                                  "901240/09 901240/10 901250/34 901250/35 901250/37 901250/53 901250/54 901250/58"},
        {"G com RTT",             "17", "Q=3 RTT=1 A=1 T='1111'", "In_Trimestre=0 In_Coluna=1 Linha_02=1 Linha_30=1", "901250/37"},
        {"coluna 1 com atividade rural", "17", "Q=1 RTT=1 A=1 RUR=1", "In_Trimestre=0 In_Coluna=1 Linha_56=1 Linha_57=1 Linha_63=1", "900230/63"},
        {"coluna 1 sem atividade rural", "17", "Q=1 RTT=1 A=1 RUR=0", "In_Trimestre=0 In_Coluna=1 Linha_56=1 Linha_57=1", "900230/63 900230/64"},
        {"coluna 2",              "17", "Q=1 RTT=1 A=1 RUR=1", "In_Trimestre=0 In_Coluna=2 Linha_56=1 Linha_57=1 Linha_62=1 Linha_63=1 Linha_79=1",
                                  "900230/64 900230/70 900230/86"},
        {"trimestral: estimativas", "17", "Q=1 RTT=1 A=2 T='1111'", "In_Trimestre=1 In_Coluna=1 Linha_74=1 Linha_75=1", "900655/81 900655/82"},
        {"código 2 do trimestre", "17", "Q=1 RTT=1 A=1 T='1211'", "In_Trimestre=2 In_Coluna=1 Linha_74=1", "900655/81"},
        {"outro trimestre",       "17", "Q=1 RTT=1 A=1 T='1211'", "In_Trimestre=1 In_Coluna=1 Linha_74=1", ""},
        {"as três etapas em ordem", "17", "Q=1 RTT=0 A=2 RUR=0", "In_Trimestre=1 In_Coluna=1 Linha_02=1 Linha_56=1 Linha_74=1", "901260/09 900230/63 900655/81"},
    });
}

// The form of taxation decides first whether the immune and exempt rules or the presumed and
// arbitrated ones apply; real profit and a blank form reach neither. For the latter, Refis and
// foreign profit are tested before the code of the record's own quarter.
TEST_F(Regras11a18, ContribuicaoDoPresumidoEArbitrado)
{
    Confere({
        {"imune 11, anual",             "18A", "F=6 E=11 A=1", "In_Trimestre=0 In_Coluna=1 Linha_03=1 Linha_04=1", ""},
        {"imune 11, trimestral",        "18A", "F=6 E=11 A=2", "In_Trimestre=1 In_Coluna=1 Linha_03=1 Linha_04=1 Linha_05=1", "900650/11 900650/12"},
        {"isenta 01: linha 3 e fim",    "18A", "F=7 E=01 A=1 REF=0", "In_Trimestre=0 In_Coluna=1 Linha_03=1 Linha_04=1 Linha_10=1", "900775/10"},
        {"lucro real: sem regra",       "18A", "F=1 REF=0 T='4444'", "In_Trimestre=1 In_Coluna=1 Linha_10=1 Linha_14=1", ""},
        {"forma em branco: em nenhuma lista", "18A", "F=' ' E=01 REF=0", "In_Trimestre=1 In_Coluna=1 Linha_03=1 Linha_10=1", ""},
        {"sem Refis",                   "18A", "F=2 REF=0 T='1111'", "In_Trimestre=1 In_Coluna=1 Linha_10=1 Linha_11=1 Linha_29=1", "900780/17 900780/18 900780/36"},
        {"sem Refis, código 4",         "18A", "F=2 REF=0 T='4444'", "In_Trimestre=1 In_Coluna=1 Linha_29=1", "900780/36 900715/36"},
        {"Refis sem lucro exterior",    "18A", "F=2 REF=1 LE=0 T='1111'", "In_Trimestre=1 In_Coluna=1 Linha_10=1 Linha_11=1", "900230/17"},
        {"Refis com lucro exterior",    "18A", "F=2 REF=1 LE=1 T='1111'", "In_Trimestre=1 In_Coluna=1 Linha_10=1", ""},
        {"código 4",                    "18A", "F=3 REF=1 LE=1 T='4111'", "In_Trimestre=1 In_Coluna=1 Linha_14=1 Linha_15=1 Linha_16=1 Linha_17=1 Linha_28=1 Linha_22=1",
                                        "900230/21 900230/22 900230/23 900230/24 900715/35"},
        {"código 3 sem RTT",            "18A", "F=3 REF=1 LE=1 RTT=0 T='3111'", "In_Trimestre=1 In_Coluna=1 Linha_14=1 Linha_17=1 Linha_22=1 Linha_24=1 Linha_28=1",
                                        "901200/21 901200/24 900230/29 900230/31"},
        {"código 3 com RTT",            "18A", "F=3 REF=1 LE=1 RTT=1 T='3111'", "In_Trimestre=1 In_Coluna=1 Linha_14=1 Linha_23=1", "900230/30"},
        {"trimestre sem código",        "18A", "F=3 REF=1 LE=1 T='4444'", "In_Trimestre=0 In_Coluna=1 Linha_14=1", ""},
    });
}

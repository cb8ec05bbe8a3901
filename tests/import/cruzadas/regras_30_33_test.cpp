// The cross-field rules of the foreign-trade sheets 30 to 33 on pending rows of their
// tables: what each operation type fills and leaves empty.
#include "registro_teste.h"

using RegrasComercioExterior = RegrasTeste;

// A sound export of goods, and of services, each changed by the case after it. Every
// field the rules read is set, as the field mapping sets them all.
#define BENS30 "Co_Tipo_Operacao='1' No_Descricao='Aço' Va_Total=1000 Co_Produto_NCM='72081000' Qt_produto_NCM=5 " \
               "Co_Unidade_Medida='10' In_Op_Sujeita_Ajuste=0 In_Metodo_Ajuste='0' Co_Natureza_CNC='' Co_Moeda='000' "
// The blank before the closing quote matters: a case appends its own literal, adjacent literals
// join with nothing between them, and two assignments would otherwise run together. A case that
// names a field again, as BENS30 followed by another Co_Produto_NCM does, relies on the later
// assignment winning.
#define SERVICOS30 "Co_Tipo_Operacao='3' No_Descricao='Projeto' Va_Total=10 Co_Produto_NCM='' In_Metodo_Ajuste='0' Co_Natureza_CNC='' "
// A sound import of goods.
#define BENS32 "Co_Tipo_Operacao='1' No_Descricao='Aço' Va_Total=1000 Co_Produto_NCM='72081000' Qt_produto_NCM=5 " \
               "Co_Unidade_Medida='10' In_Metodo_Ajuste='1' Va_Preco_Medio_Praticado=1 Va_Preco_Medio_Apurado=1 Co_Natureza_CNC='' Co_Moeda='000' "

// An NCM of '00000000' counts as missing for goods (900671/10) but as filled for a service, which
// must leave it empty (900675/10). With In_Op_Sujeita_Ajuste=1 the method and both prices are
// required on fields 14 to 16; with 0 the same fields and the adjustment are refused. Types 4 and
// 5 refuse the flag itself on field 13. The calculated price is compared with the total, so
// 1000.01 against 1000 fails. Type 9 matches no type rule: its NCM and interest pass, but the
// adjustment rules still run, and its price of 5 exceeds a total that was never given.
TEST_F(RegrasComercioExterior, Exportacoes)
{
    // clang-format off
    Confere({
        {"bens completos",                 "30", "", BENS30, ""},
        {"bens sem nada",                  "30", "", "Co_Tipo_Operacao='1' Co_Produto_NCM='' In_Metodo_Ajuste='0' Co_Natureza_CNC=''",
                                           "900663/08 900667/09 900671/10 900671/11 900671/12"},
        {"bens com NCM zerado",            "30", "", BENS30 "Co_Produto_NCM='00000000'", "900671/10"},
        {"serviço com NCM zerado",         "30", "", SERVICOS30 "Co_Produto_NCM='00000000'", "900675/10"},
        {"serviço com quantidade e unidade", "30", "", SERVICOS30 "Qt_produto_NCM=1 Co_Unidade_Medida='10'", "900675/11 900670/12"},
        {"juros completos",                "30", "", "Co_Tipo_Operacao='4' Co_Produto_NCM='' In_Op_Sujeita_Ajuste=0 In_Metodo_Ajuste='0' Va_Juros=50 Co_Natureza_CNC='12345' Co_Moeda='220'", ""},
        {"juros com o que não lhe cabe",   "30", "", "Co_Tipo_Operacao='4' No_Descricao='x' Va_Total=1 Co_Produto_NCM='' Co_Natureza_CNC='' In_Op_Sujeita_Ajuste=1 In_Metodo_Ajuste='1' "
                                                     "Va_Preco_Medio_Praticado=1 Va_Preco_Medio_Apurado=1 Co_Moeda='000'",
                                           "900660/08 900665/09 900666/13 900673/18 900240/21 900240/22"},
        {"sujeita sem método nem preços",  "30", "", BENS30 "In_Op_Sujeita_Ajuste=1", "900700/14 900700/15 900700/16"},
        {"não sujeita com ajuste",         "30", "", BENS30 "Va_Ajuste=3", "900664/17"},
        {"não sujeita com método e preços", "30", "", BENS30 "In_Metodo_Ajuste='2' Va_Preco_Medio_Praticado=1 Va_Preco_Medio_Apurado=2",
                                           "900702/14 900702/15 900702/16"},
        {"preço apurado acima do total",   "30", "", BENS30 "In_Op_Sujeita_Ajuste=1 In_Metodo_Ajuste='1' Va_Preco_Medio_Praticado=1 Va_Preco_Medio_Apurado=1000.01",
                                           "900703/16"},
        {"serviço com juros, taxas, natureza e moeda", "30", "", SERVICOS30 "Va_Juros=1 Va_Taxa_Juros_Minimo=1 Va_Taxa_Juros_Maximo=2 Co_Natureza_CNC='1' Co_Moeda='220'",
                                           "900704/18 900704/19 900704/20 900704/21 900704/22"},
        {"não especificada sujeita a ajuste", "30", "", "Co_Tipo_Operacao='5' Va_Total=9 Co_Produto_NCM='' Co_Natureza_CNC='' In_Op_Sujeita_Ajuste=1 In_Metodo_Ajuste='1' Va_Preco_Medio_Praticado=1 Va_Preco_Medio_Apurado=1",
                                           "900666/13"},
        {"tipo fora de 1 a 5: etapas 5 e 6", "30", "", "Co_Tipo_Operacao='9' Co_Produto_NCM='1' In_Metodo_Ajuste='1' Va_Preco_Medio_Apurado=5 Va_Juros=1",
                                           "900702/14 900702/16 900703/16"},
    });
    // clang-format on
}

// Sheet 32 ignores the adjustment flag and value, so 1 and 5 there change nothing; the operation
// type alone decides whether method and prices belong. Types 1 and 2 are sound with them, and
// goods without them get 900740/14, 900706/15 and 900706/16, while type 5 refuses a method and a
// price. Unlike on sheet 30, a service may carry a zeroed NCM; a real one is refused together with
// its quantity (900680/10 and 11). Unit '00' is missing for goods (900730/12) yet still refused
// for a service (900720/12). For type 4, currency '0A' is no better than none (900240/22).
TEST_F(RegrasComercioExterior, Importacoes)
{
    // clang-format off
    Confere({
        {"bens completos",              "32", "", BENS32, ""},
        {"sem flag nem valor de ajuste", "32", "", BENS32 "In_Op_Sujeita_Ajuste=1 Va_Ajuste=5", ""},
        {"bens com unidade 00",         "32", "", BENS32 "Co_Unidade_Medida='00'", "900730/12"},
        {"serviço com NCM zerado e unidade 00", "32", "", "Co_Tipo_Operacao='2' No_Descricao='S' Va_Total=10 Co_Produto_NCM='00000000' Co_Unidade_Medida='00' Co_Natureza_CNC='' "
                                                          "In_Metodo_Ajuste='1' Va_Preco_Medio_Praticado=1 Va_Preco_Medio_Apurado=1", "900720/12"},
        {"serviço com NCM",             "32", "", "Co_Tipo_Operacao='2' No_Descricao='S' Va_Total=10 Co_Produto_NCM='72081000' Qt_produto_NCM=2 Co_Natureza_CNC='' "
                                                  "In_Metodo_Ajuste='1' Va_Preco_Medio_Praticado=1 Va_Preco_Medio_Apurado=1", "900680/10 900680/11"},
        {"bens sem nada",               "32", "", "Co_Tipo_Operacao='1' Co_Produto_NCM='' In_Metodo_Ajuste='0' Co_Natureza_CNC=''",
                                        "900672/08 900668/09 900730/10 900730/11 900730/12 900740/14 900706/15 900706/16"},
        {"não especificada com método, preço e juros", "32", "", "Co_Tipo_Operacao='5' Va_Total=9 Co_Produto_NCM='' Co_Natureza_CNC='' In_Metodo_Ajuste='3' Va_Preco_Medio_Praticado=1 Va_Juros=1",
                                        "900690/14 900707/15 900708/18"},
        {"juros completos",             "32", "", "Co_Tipo_Operacao='4' Co_Produto_NCM='' In_Metodo_Ajuste='0' Va_Juros=1 Co_Natureza_CNC='1' Co_Moeda='220'", ""},
        {"juros sem juros, natureza e moeda", "32", "", "Co_Tipo_Operacao='4' No_Descricao='x' Co_Produto_NCM='' In_Metodo_Ajuste='0' Co_Natureza_CNC='' Co_Moeda='0A'",
                                        "900710/08 900709/18 900240/21 900240/22"},
        {"preço apurado acima do total", "32", "", BENS32 "Va_Preco_Medio_Apurado=2000", "900703/16"},
    });
    // clang-format on
}

// Both sheets describe the foreign party, so country 105 is refused with the same code, 900685,
// that sheet 34 uses; here the country is field 08 instead of 10.
TEST_F(RegrasComercioExterior, PaisDaParteEstrangeira)
{
    Confere({
        {"31 Brasil",      "31", "", "No_Empresa='A' Co_Pais='105'", "900685/08"},
        {"31 outro país",  "31", "", "No_Empresa='A' Co_Pais='249'", ""},
        {"33 Brasil",      "33", "", "No_Empresa='A' Co_Pais='105'", "900685/08"},
        {"33 outro país",  "33", "", "No_Empresa='A' Co_Pais='063'", ""},
    });
}

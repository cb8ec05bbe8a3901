/*
 * Builds tax declarations from small adjustments laid over a base record, and pairs each one with
 * the folders and sheets expected for it. Base must run first on the record: an adjustment writes
 * just the fields it is about, and the expected lists count on Base's values in the rest. E chains
 * adjustments into one. Perfis holds combinations of tax form, qualification, entity and options;
 * Opcoes switches on one flag at a time; Completa switches them all on together by walking Opcoes,
 * with its result in PastasCompleta. The expected lists are literals, so a change in the folder
 * rules has to be carried into them by hand.
 */
#pragma once
// Declaration profiles shared by the tests of the sheet list and of the import's
// sheet checks: the identification choices of each, and the folders and node lists
// the folder rules give it (a sheet by its code, a heading by its abbreviation in
// brackets).

#include "shell/registros.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace perfis_declaracao {

using Ajuste = std::function<void(RegDeclaracao&)>;

// A declaration of real profit, annual, qualification "1", normal situation, no
// option set.
inline void Base(RegDeclaracao& d) {
    // Replaces the whole record, so that a flag or code set by an earlier profile does not carry
    // over when the same record is used again.
    d = RegDeclaracao();
    d.In_Declaracao = 1;
    // Situation and event go together: sheet 53 is expected for situation "1" with event "2", and
    // in neither of the rows for events "1" and "4".
    d.In_Situacao_Declaracao = "0";
    d.In_Evento = "0";
    d.In_Forma_Tributacao = "1";
    d.In_Forma_Apuracao = "1";
    // The qualification picks the variant of the sheets: under form "1", "1" gives 04A and 36A,
    // "2" gives 04B and 36B, "3" gives 04C and 36C, and "4" shares the A sheets with "1".
    d.In_Qualificacao_PJ = "1";
    // "00" stands for no entity. Forma leaves this field alone, so the taxed profiles keep the
    // value set here.
    d.In_Tipo_Entidade_Imunes_Isentas = "00";
    // One position for each quarter and, below, one for each month. All zeros means no estimate,
    // so sheets 11 and 16 stay out until Meses puts a "1" in.
    d.In_Trimestres_Apuracao_IR_CSLL = "0000";
    d.In_Meses_Real = "000000000000";
}

// Immune or exempt entity: no qualification.
inline Ajuste Imune(const char* forma, const char* entidade, const char* apuracao) {
    // The lambda copies the pointers and not the text, so the arguments must outlive the
    // adjustment; string literals do. The second argument is the entity, where Forma takes the
    // qualification. In the rows below, an apuração of "3" leaves out the CSLL folder and sheet
    // 54, while "1" and "2" bring both.
    return [=](RegDeclaracao& d) {
        d.In_Forma_Tributacao = forma;
        d.In_Tipo_Entidade_Imunes_Isentas = entidade;
        d.In_Forma_Apuracao = apuracao;
        // Needed because Base leaves "1" here, which is a taxed company's qualification.
        d.In_Qualificacao_PJ = "0";
    };
}

// Writes all three fields even when the defaults are used, so inside E it undoes a qualification
// or apuração set before it. Forma("1") gives the same three values as Base; Forma("1", "1", "2")
// changes just the apuração, to quarterly, and has to repeat the qualification to reach the third
// argument. As in Imune, the pointers are kept, so pass literals.
inline Ajuste Forma(const char* forma, const char* qualificacao = "1", const char* apuracao = "1") {
    return [=](RegDeclaracao& d) {
        d.In_Forma_Tributacao = forma;
        d.In_Qualificacao_PJ = qualificacao;
        d.In_Forma_Apuracao = apuracao;
    };
}

// Sets one-character flags to "1".
inline Ajuste Marca(std::initializer_list<Fixo<1> RegDeclaracao::*> campos) {
    // The list's elements live no longer than the call that builds the adjustment, so they are
    // copied into a vector that the lambda then owns. Capturing the list itself would leave it
    // pointing at dead storage when the adjustment runs later.
    std::vector<Fixo<1> RegDeclaracao::*> v(campos);
    return [v](RegDeclaracao& d) {
        // Flags that are not named keep their value; nothing here sets one back to "0". Clearing
        // is left to Base.
        for (auto campo : v)
            d.*campo = "1";
    };
}

// Makes one adjustment out of several, which is what lets a row of Perfis hold a single one. An
// empty list gives an adjustment that changes nothing. The adjustments are copied for the same
// reason as the fields in Marca.
inline Ajuste E(std::initializer_list<Ajuste> ajustes) {
    std::vector<Ajuste> v(ajustes);
    return [v](RegDeclaracao& d) {
        // Applied in the order listed, so the last one to write a field wins: Forma("1") followed
        // by Imune("7", "11", "2") would end with form "7" and qualification "0". The rows below
        // combine adjustments that write different fields, so their order does not matter there.
        for (const Ajuste& a : v)
            a(d);
    };
}

// Twelve characters for the months and four for the quarters. Months alone do not settle the
// estimate: the T8 row with all twelve months and quarters "0000" expects no 11 or 16, the one
// with "100000000000" and "1000" expects both, and quarterly form "1" expects neither even with
// every position set.
inline Ajuste Meses(const char* meses, const char* trimestres = "0000") {
    return [=](RegDeclaracao& d) {
        d.In_Meses_Real = meses;
        d.In_Trimestres_Apuracao_IR_CSLL = trimestres;
    };
}

// Leaves the tax form alone, so the rows that use it by itself expect the sheets of Base's real
// profit, such as 04A and 17.
inline Ajuste Situacao(const char* situacao, const char* evento) {
    return [=](RegDeclaracao& d) {
        d.In_Situacao_Declaracao = situacao;
        d.In_Evento = evento;
    };
}

using RD = RegDeclaracao;

// The folders of this declaration, in order: name and node list. A node list names
// each entry in order: a sheet by its code, a heading by its abbreviation in brackets.
struct PastaEsperada {
    const char* nome;
    // An empty string is a folder that is present but has no nodes, as IRPJ is for T2 Q2. A folder
    // that should not exist has no entry at all, as IRPJ in T0.
    const char* nos;
};

const char* const GeraisReal = "[IG] 50 51A 54 60 61A";
// Shared by the rows whose "Informações" folder has nothing but this heading. A row where an
// option adds a node has to write the full list out.
const char* const GeraisPresumido = "[IG] 50 51A 54 60 61B";
// The same eight sheets wherever the folder appears. The flag alone does not bring it: T0 with
// In_IPI set expects no such folder.
const char* const IPI = "19 [EC] 20 [II] 21 22 [IMe] 23 24 25 26";

struct Perfil {
    // In the labels, T is the tax form, Q the qualification and AP the apuração: "T6 entidade 06
    // AP3" is Imune("6", "06", "3").
    const char* nome;
    // Meant to run on a record that Base has just filled.
    Ajuste ajuste;
    std::vector<PastaEsperada> pastas;
};

// clang-format off
const std::vector<Perfil> Perfis = {
    // Forms of taxation.
    {"T0", Forma("0"), {
        {"Cadastro", "01 02 03"}, {"Informações", GeraisPresumido}, {"Informações Previdenciárias", "64"}}},
    {"T0 com IPI: sem pasta IPI", E({Forma("0"), Marca({&RD::In_IPI})}), {
        {"Cadastro", "01 02 03"}, {"Informações", GeraisPresumido}, {"Informações Previdenciárias", "64"}}},
    {"T1 Q1 anual", Forma("1"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 12A"}, {"CSLL", "17"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T1 Q1 anual com estimativa", E({Forma("1"), Meses("100000000000")}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 11 12A"}, {"CSLL", "16 17"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T1 Q1 trimestral: sem estimativa", E({Forma("1", "1", "2"), Meses("111111111111", "1111")}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 12A"}, {"CSLL", "17"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T1 Q2", Forma("1", "2"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04B 05B 06B 09B 12B"}, {"CSLL", "17"},
        {"Informações", "[DF] 36B 37B 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T1 Q3", Forma("1", "3"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04C 05C 06C 09C 12B"}, {"CSLL", "17"},
        {"Informações", "[DF] 36C 37C 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T1 sem qualificação", Forma("1", "0"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", ""}, {"CSLL", "17"},
        {"Informações", "[DF] 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T1 Q1 rural", E({Forma("1"), Marca({&RD::In_AtivRural})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04AR 05AR 06AR 09AR 12A"}, {"CSLL", "17R"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T1 Q1 com IPI", E({Forma("1"), Marca({&RD::In_IPI})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 12A"}, {"CSLL", "17"}, {"IPI", IPI},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T2 Q1 trimestral", Forma("2", "1", "2"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "14A"}, {"CSLL", "18A"},
        {"Informações", GeraisPresumido}, {"Informações Previdenciárias", "64"}}},
    {"T2 Q1 refis e isenção", E({Forma("2"), Marca({&RD::In_Refis, &RD::In_Isencao_Reducao})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "13 14B"}, {"CSLL", "18A"},
        {"Informações", "[IF] 28 [IG] 50 51A 54 60 61B 62A"}, {"Informações Previdenciárias", "64"}}},
    {"T2 Q1 isenção sem refis", E({Forma("2"), Marca({&RD::In_Isencao_Reducao})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "14A"}, {"CSLL", "18A"},
        {"Informações", "[IF] 28 [IG] 50 51A 54 60 61B"}, {"Informações Previdenciárias", "64"}}},
    {"T2 Q2: IRPJ vazio", Forma("2", "2"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", ""}, {"CSLL", "18A"},
        {"Informações", GeraisPresumido}, {"Informações Previdenciárias", "64"}}},
    {"T3", Forma("3"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "15"}, {"CSLL", "18A"},
        {"Informações", GeraisPresumido}, {"Informações Previdenciárias", "64"}}},
    {"T3 exploração", E({Forma("3"), Marca({&RD::In_Lucro_Exploracao})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "08 10 15"}, {"CSLL", "18A"},
        {"Informações", "[IF] 28 [IG] 50 51A 54 60 61B"}, {"Informações Previdenciárias", "64"}}},
    {"T4 Q1 anual com estimativa", E({Forma("4"), Meses("111111111111")}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 11 12A 15"}, {"CSLL", "16 17 18A"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T5 Q1", Forma("5"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "14A 15"}, {"CSLL", "18A"},
        {"Informações", GeraisPresumido}, {"Informações Previdenciárias", "64"}}},
    {"T5 Q3 refis e isenção", E({Forma("5", "3"), Marca({&RD::In_Refis, &RD::In_Isencao_Reducao})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "15"}, {"CSLL", "18A"},
        {"Informações", "[IF] 28 [IG] 50 51A 54 60 61B 62A"}, {"Informações Previdenciárias", "64"}}},
    {"T8 sem trimestres: sem estimativa", E({Forma("8", "1", "2"), Meses("111111111111", "0000")}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 12A 14A"}, {"CSLL", "17 18A"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T8 com estimativa", E({Forma("8", "1", "2"), Meses("100000000000", "1000")}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 11 12A 14A"}, {"CSLL", "16 17 18A"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T9 exploração e refis", E({Forma("9"), Marca({&RD::In_Lucro_Exploracao, &RD::In_Refis})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 08 09A 10 12A 13 14B 15"}, {"CSLL", "17 18A"},
        {"Informações", "[IF] 28 [DF] 36A 37A 38 [IG] 50 51A 54 60 61A 62A"},
        {"Informações Previdenciárias", "64"}}},
    {"T9 Q2 exploração e refis", E({Forma("9", "2"), Marca({&RD::In_Lucro_Exploracao, &RD::In_Refis})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04B 05B 06B 08 09B 10 12B 15"}, {"CSLL", "17 18A"},
        {"Informações", "[IF] 28 [DF] 36B 37B 38 [IG] 50 51A 54 60 61A 62A"},
        {"Informações Previdenciárias", "64"}}},

    // The cooperative declares on the general company's sheets; 13 and 14B stay the
    // general company's.
    {"T1 Q4 anual", Forma("1", "4"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 12A"}, {"CSLL", "17"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T1 Q4 rural", E({Forma("1", "4"), Marca({&RD::In_AtivRural})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04AR 05AR 06AR 09AR 12A"}, {"CSLL", "17R"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T2 Q4 refis e isenção", E({Forma("2", "4"), Marca({&RD::In_Refis, &RD::In_Isencao_Reducao})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "14A"}, {"CSLL", "18A"},
        {"Informações", "[IF] 28 [IG] 50 51A 54 60 61B 62A"}, {"Informações Previdenciárias", "64"}}},
    {"T3 Q4", Forma("3", "4"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "15"}, {"CSLL", "18A"},
        {"Informações", GeraisPresumido}, {"Informações Previdenciárias", "64"}}},
    {"T4 Q4 anual", Forma("4", "4"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 12A 15"}, {"CSLL", "17 18A"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"T5 Q4", Forma("5", "4"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "14A 15"}, {"CSLL", "18A"},
        {"Informações", GeraisPresumido}, {"Informações Previdenciárias", "64"}}},
    {"T9 Q4 refis", E({Forma("9", "4"), Marca({&RD::In_Refis})}), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 12A 14A 15"}, {"CSLL", "17 18A"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A 62A"},
        {"Informações Previdenciárias", "64"}}},

    // Immune and exempt entities: no IRPJ folder, no sheet 61.
    {"T6 entidade 06 AP3", Imune("6", "06", "3"), {
        {"Cadastro", "01 02 03"}, {"Informações", "[DF] 36A 37A [IG] 51B"},
        {"Informações Previdenciárias", "64"}}},
    {"T6 entidade 01 com estimativa", E({Imune("6", "01", "1"), Meses("100000000000")}), {
        {"Cadastro", "01 02 03"}, {"CSLL", "16 18B"}, {"Informações", "[DF] 36A 37A 39 [IG] 51B 54 60"},
        {"Informações Previdenciárias", "64"}}},
    {"T6 AP3 com IPI", E({Imune("6", "01", "3"), Marca({&RD::In_IPI})}), {
        {"Cadastro", "01 02 03"}, {"IPI", IPI}, {"Informações", "[DF] 36A 37A 39 [IG] 51B 60"},
        {"Informações Previdenciárias", "64"}}},
    {"T7 entidade 11", Imune("7", "11", "2"), {
        {"Cadastro", "01 02 03"}, {"CSLL", "18B"}, {"Informações", "[DF] 36B 37B 39 [IG] 51B 54 60"},
        {"Informações Previdenciárias", "64"}}},
    {"T7 entidade 12 AP3", Imune("7", "12", "3"), {
        {"Cadastro", "01 02 03"}, {"Informações", "[DF] 36C 37C 39 [IG] 51B 60"},
        {"Informações Previdenciárias", "64"}}},
    {"T7 entidade 06", Imune("7", "06", "1"), {
        {"Cadastro", "01 02 03"}, {"CSLL", "18B"}, {"Informações", "[DF] 36D 37D [IG] 51B 54"},
        {"Informações Previdenciárias", "64"}}},
    {"T7 entidade 01 com opções só de tributadas",
     E({Imune("7", "01", "1"), Marca({&RD::In_Pj_Com_Exportadora, &RD::In_Doacoes_Eleitorais,
                                      &RD::In_Efetuou_Vendas_Exportadora, &RD::In_Refis,
                                      &RD::In_Fundos_Clubes})}), {
        {"Cadastro", "01 02 03"}, {"CSLL", "18B"}, {"Informações", "[DF] 36A 37A 39 [IG] 51B 54 60 62B"},
        {"Informações Previdenciárias", "64"}}},
    {"T7 entidade 11 com fundos", E({Imune("7", "11", "1"), Marca({&RD::In_Fundos_Clubes})}), {
        {"Cadastro", "01 02 03"}, {"CSLL", "18B"}, {"Informações", "[DF] 36B 37B 39 [IG] 51B 54 56 60"},
        {"Informações Previdenciárias", "64"}}},

    // Special situation.
    {"situação especial, evento 2", Situacao("1", "2"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 12A"}, {"CSLL", "17"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 53 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"situação especial, evento 4", Situacao("1", "4"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 12A"}, {"CSLL", "17"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
    {"situação especial, evento 1", Situacao("1", "1"), {
        {"Cadastro", "01 02 03"}, {"IRPJ", "04A 05A 06A 09A 12A"}, {"CSLL", "17"},
        {"Informações", "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"}, {"Informações Previdenciárias", "64"}}},
};

// The option flags one by one on the base declaration (real profit): the sheets they
// add to the IRPJ folder and the "Informações" folder.
struct Opcao {
    Fixo<1> RegDeclaracao::*campo;
    const char* nome;
    // The full expected list, not just what the flag adds. Among these rows it differs from the
    // base list only for In_Lucro_Exploracao, which brings 08 and 10.
    const char* irpj;
    const char* informacoes;
};
// A row added here also reaches Completa, so PastasCompleta must then gain its sheets. The lists
// cannot simply be merged: In_Lucro_Exploracao and In_Isencao_Reducao both bring 28, which appears
// once, and In_Oper_Exterior alone gives 29B where the complete declaration has 29A.
// In_Oper_Exterior_Pessoa by itself adds nothing.
const Opcao Opcoes[] = {
    {&RD::In_FinorFinamFunres,           "FinorFinamFunres",    "04A 05A 06A 09A 12A",       "[IF] 27 [DF] 36A 37A 38 [IG] 50 51A 54 60 61A"},
    {&RD::In_Lucro_Exploracao,           "Lucro_Exploracao",    "04A 05A 06A 08 09A 10 12A", "[IF] 28 [DF] 36A 37A 38 [IG] 50 51A 54 60 61A"},
    {&RD::In_Isencao_Reducao,            "Isencao_Reducao",     "04A 05A 06A 09A 12A",       "[IF] 28 [DF] 36A 37A 38 [IG] 50 51A 54 60 61A"},
    {&RD::In_Oper_Exterior,              "Oper_Exterior",       "04A 05A 06A 09A 12A",       "[PT] [OE] 29B [DF] 36A 37A 38 [IG] 50 51A 54 60 61A"},
    {&RD::In_Oper_Exterior_Pessoa,       "Oper_Exterior_Pessoa","04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A"},
    {&RD::In_Lucro_Exterior,             "Lucro_Exterior",      "04A 05A 06A 09A 12A",       "[PE] 34 35 [DF] 36A 37A 38 [IG] 50 51A 54 60 61A"},
    {&RD::In_Comercio_Eletronico,        "Comercio_Eletronico", "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IE] 40 41 [IG] 50 51A 54 60 61A"},
    {&RD::In_Royalties_Recebidos,        "Royalties_Recebidos", "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IE] 42 [IG] 50 51A 54 60 61A"},
    {&RD::In_Rendimentos_Brasil_Exterior,"Rendimentos",         "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IE] 43 [IG] 50 51A 54 60 61A"},
    {&RD::In_Royalties_Pagos,            "Royalties_Pagos",     "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IE] 44 [IG] 50 51A 54 60 61A"},
    {&RD::In_Pagamentos_Brasil_Exterior, "Pagamentos",          "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IE] 45 [IG] 50 51A 54 60 61A"},
    {&RD::In_Inovacao_Tecnologica,       "Inovacao",            "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IE] 46 [IG] 50 51A 54 60 61A"},
    {&RD::In_Capacitacao_Informatica,    "Capacitacao",         "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IE] 47 [IG] 50 51A 54 60 61A"},
    {&RD::In_Repes_Recap,                "Repes_Recap",         "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IE] 48 [IG] 50 51A 54 60 61A"},
    {&RD::In_Polo_Manaus,                "Polo_Manaus",         "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IE] 49 [IG] 50 51A 54 60 61A"},
    {&RD::In_Participacao_Coligadas,     "Coligadas",           "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IG] 50 51A 52 54 60 61A"},
    {&RD::In_Ativo_Exterior,             "Ativo_Exterior",      "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IG] 50 51A 54 55 60 61A"},
    {&RD::In_Fundos_Clubes,              "Fundos_Clubes",       "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IG] 50 51A 54 56 60 61A"},
    {&RD::In_Doacoes_Eleitorais,         "Doacoes",             "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IG] 50 51A 54 57 60 61A"},
    {&RD::In_Pj_Com_Exportadora,         "Pj_Com_Exportadora",  "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IG] 50 51A 54 58 60 61A"},
    {&RD::In_Efetuou_Vendas_Exportadora, "Vendas_Exportadora",  "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IG] 50 51A 54 59 60 61A"},
    {&RD::In_Refis,                      "Refis",               "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A 62A"},
    {&RD::In_Paes,                       "Paes",                "04A 05A 06A 09A 12A",       "[DF] 36A 37A 38 [IG] 50 51A 54 60 61A 63"},
};
// clang-format on

// Every option, with estimate in both taxes and IPI: six folders, 62 sheets.
inline Ajuste Completa() {
    // Does not set qualification or apuração, so the A variants in PastasCompleta rest on Base's
    // "1" in both.
    return [](RegDeclaracao& d) {
        // Form "9" brings the sheets of several forms at once: 04 to 12 and 17 as in form "1", 14
        // as in form "2", 15 and 18A as in form "3".
        d.In_Forma_Tributacao = "9";
        d.In_Situacao_Declaracao = "1";
        // Event "2" is the one that adds sheet 53.
        d.In_Evento = "2";
        d.In_Trimestres_Apuracao_IR_CSLL = "1111";
        d.In_Meses_Real = "111111111111";
        for (const Opcao& o : Opcoes)
            d.*(o.campo) = "1";
        // These two have no row in Opcoes, so the loop does not reach them. The rural flag swaps
        // sheets instead of adding any: 04A becomes 04AR and 17 becomes 17R, while 12A stays.
        d.In_AtivRural = "1";
        d.In_IPI = "1";
    };
}
// The sheets by folder are 3 + 11 + 3 + 8 + 36 + 1 = 62; headings in brackets are not counted.
// Sheets 13 and 14B appear here because refis is set together with exploração and isenção, on
// qualification "1".
const std::vector<PastaEsperada> PastasCompleta = {
    {"Cadastro", "01 02 03"},
    {"IRPJ", "04AR 05AR 06AR 08 09AR 10 11 12A 13 14B 15"},
    {"CSLL", "16 17R 18A"},
    {"IPI", IPI},
    {"Informações", "[IF] 27 28 [PT] [OE] 29A [EX] 30 31 [IM] 32 33 [PE] 34 35 [DF] 36A 37A 38 "
                    "[IE] 40 41 42 43 44 45 46 47 48 49 "
                    "[IG] 50 51A 52 53 54 55 56 57 58 59 60 61A 62A 63"},
    {"Informações Previdenciárias", "64"},
};

} // namespace perfis_declaracao

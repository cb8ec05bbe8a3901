// Sheets 41 to 45: one row per country and sheet; no row of royalties or services
// whose amounts are all zero.

#include "cruzadas_teste.h"

// The rows of a case run in order, and an accepted row counts against the later ones of its sheet.
// Each case starts with no rows: 249 is accepted on sheet 43 in one case and is not a repeat in
// the next.
TEST_F(CruzadasTeste, Fichas41a45)
{
    // No amount is given, so on a country already used the row breaks both rules at once:
    // 900995/07 for the repeat and 900998/08 for the zero amounts.
    const Campos zero42{{"Co_Pais", "249"}};
    // Countries 000 and blank skip the test of the amounts but still count as repeats. 0.0001 is
    // enough for a row not to be all zero, so amounts must not be rounded before the test.
    Roda({
        {"41: o país repete; as duas respostas 2", nullptr,
         {{"41", {{"Co_Pais", "249"}, {"In_Homepage", "1"}, {"In_Servidor_Disposicao", "2"}}, ""},
          {"41", {{"Co_Pais", "249"}, {"In_Homepage", "2"}, {"In_Servidor_Disposicao", "2"}}, "900995/07 900985/08"},
          {"41", {{"Co_Pais", "160"}, {"In_Homepage", "2"}, {"In_Servidor_Disposicao", "1"}}, ""}}},
        {"41: sem exceção para o país 000 ou em branco", nullptr,
         {{"41", {{"Co_Pais", "000"}}, ""}, {"41", {{"Co_Pais", "000"}}, "900995/07"},
          {"41", {{"Co_Pais", ""}}, ""}, {"41", {{"Co_Pais", ""}}, "900995/07"}}},
        {"42/44: a contagem fica na própria ficha", nullptr,
         {{"42", {{"Co_Pais", "249"}, {"Va_Know_How", "10"}}, ""},
          {"44", {{"Co_Pais", "249"}, {"Va_Franquias", "10"}}, ""},
          {"42", {{"Co_Pais", "249"}, {"Va_Direitos_Cultivares", "1"}}, "900995/07"},
          {"42", zero42, "900995/07 900998/08"},
          {"44", {{"Co_Pais", "160"}}, "900998/08"}}},
        {"42: país 000 conta, mas os valores não são testados", nullptr,
         {{"42", {{"Co_Pais", "000"}}, ""}, {"42", {{"Co_Pais", "000"}}, "900995/07"},
          {"44", {{"Co_Pais", "   "}}, ""}}},
        {"43 e 45: tabelas próprias, valores próprios", nullptr,
         {{"43", {{"Co_Pais", "249"}, {"Va_Dividendos", "5"}}, ""},
          {"45", {{"Co_Pais", "249"}, {"Va_Dividendos_Juridica", "5"}}, ""},
          {"43", {{"Co_Pais", "249"}}, "900995/07 900999/08"},
          {"45", {{"Co_Pais", "160"}, {"Va_Juros_Pagos_Fisica", "0.0001"}}, ""},
          {"45", {{"Co_Pais", "023"}}, "900997/08"},
          {"43", {{"Co_Pais", "000"}}, ""}}},
        {"um registro recusado não conta como repetido", nullptr,
         {{"43", {{"Co_Pais", "249"}}, "900999/08"}, {"43", {{"Co_Pais", "249"}, {"Va_Juros", "1"}}, ""}}},
    });
}

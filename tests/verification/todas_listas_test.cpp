// One run over a declaration with every list of sheets 41 to 60 filled: each list
// shows its findings, in report order, and the routines run in the order of the table.

#include "listas_teste.h"

namespace {

QVariant T(const char* s) { return QString::fromUtf8(s); }

class TodasListas : public ListasTeste {};

TEST_F(TodasListas, CadaListaMostraOQueTemDeErrado) {
    // Rows are numbered 1 to 15 across the tables, with 1 used by both sheets 41 and 42, so the
    // last number of a finding leads back to its row. Sheets 42 and 44 share one table, as do 50
    // and 51B, parted by In_Ficha. Rows 5 and 6 have the same CPF without a repeat finding,
    // because repeats count within one sheet. Row 9 lacks more than its CNPJ, yet shows just
    // 540010.
    const QList<LinhaFixa> linhas = {
        {"PJ_COMERCIO_ELETRONICO", {{"N", 1}, {"Co_Pais", T("105")}, {"In_Homepage", T("2")}, {"In_Servidor_Disposicao", T("2")}}},
        {"PJ_ROYALTIES_RECEBIDOS_PAGOS", {{"In_Ficha", T("42")}, {"N", 1}, {"Co_Pais", T("")}}},
        {"PJ_ROYALTIES_RECEBIDOS_PAGOS", {{"In_Ficha", T("44")}, {"N", 2}, {"Co_Pais", T("105")}}},
        {"PJ_RENDIMENTOS_RECEBIDOS_SERVICOS", {{"N", 3}, {"Co_Pais", T("105")}}},
        {"PJ_PAGAMENTOS_SERVICOS", {{"N", 4}, {"Co_Pais", T("")}}},
        {"PJ_DIRIGENTES_SOCIOS_TITULAR", {{"In_Ficha", T("50")}, {"N", 5}, {"Co_Pais", T("105")}, {"In_PF_PJ", T("02")},
                                          {"Nu_CPF_CNPJ", T("52998224725")}, {"No_Nome_Empresarial", T("Ana Souza")},
                                          {"In_Qualificacao_Socio", T("05")}, {"Va_Percentual_Total", 0}}},
        {"PJ_DIRIGENTES_SOCIOS_TITULAR", {{"In_Ficha", T("51B")}, {"N", 6}, {"Nu_CPF_CNPJ", T("52998224725")},
                                          {"No_Nome_Empresarial", T("Ana Souza")}, {"In_Qualificacao_Socio", T("")},
                                          {"Va_Trabalho", 1}}},
        {"PJ_COLIGADAS_CONTROLADAS", {{"N", 7}, {"Co_Pais", T("105")}, {"No_Empresarial", T("Coligada")}}},
        {"PJ_DADOS_SUCESSORAS", {{"N", 8}, {"Nu_CNPJ_Sucessora", T("44455566000183")}, {"No_Empresarial", T("Sucessora")}}},
        {"PJ_IR_FONTE", {{"N", 9}, {"Nu_CNPJ", T("")}}},
        {"PJ_BENS_EXTERIOR", {{"Nu_Ordem", 10}, {"Co_Tipo_Bem", T("")}, {"No_Pais", T("Uruguai")},
                              {"No_Descricao", T("Imóvel")}, {"Va_AnoCalendario", 50000}}},
        {"PJ_FUNDOS_CLUBES_INVESTIMENTO", {{"N", 11}, {"Nu_CNPJ_Fundo", T("")}, {"Nu_Quotista", 1}, {"Nu_Quotas", 1},
                                           {"Va_Patrimonio", 1}, {"Da_Abertura", T("01012000")}}},
        {"PJ_DOACOES_ELEITORAIS", {{"N", 12}, {"Nu_CNPJ_Beneficiario", T("44455566000183")},
                                   {"Co_Tipo_Beneficiario", T("00")}}},
        {"PJ_DETALHAMENTO_EXPORTACOES_CE", {{"N", 13}, {"Nu_CNPJ_Prod_Vendedor", T("44455566000183")},
                                            {"Co_NCM", T("12345678")}}},
        {"PJ_VENDAS_CE", {{"N", 14}, {"Nu_CNPJ_CE", T("44455566000183")}, {"Co_NCM", T("")}, {"Va_Venda", 5}}},
        {"PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA", {{"N", 15}, {"Nu_CNPJ_Estabelecimento", T("000181")},
                                                  {"Va_Receita_Bruta", 5}, {"Co_CNAE", T("")}}},
    };
    // Findings follow the sheets and not the row numbers: sheet 43 with row 3 comes before sheet
    // 44 with row 2. Within a sheet row 0 comes first, as on sheet 53, where the sole successor
    // has no share: the sum falls short (530120) and the row itself fails (530080). Row 7 has
    // neither CNPJ nor Va_Total and draws one finding for each.
    Verifica({"41", "42", "43", "44", "45", "50", "51B", "52", "53", "54", "55", "56", "57", "58", "59", "60"},
             {{"todas as listas",
               linhas,
               {"41 410040 1", "42 420010 1", "43 430020 3", "44 440020 2", "45 450010 4", "50 500150 5",
                "51B 511130 6", "52 520010 7", "52 520080 7", "53 530120 0", "53 530080 8", "54 540010 9", "55 550010 10",
                "56 560010 11", "57 570040 12", "58 580070 13", "59 590040 14",
                "60 600070 0", "60 600030 15"},
               [](RegDeclaracao& d) {
                   // These options switch optional lists on; with its own option off, sheet 52
                   // would draw nothing, whatever its rows hold.
                   d.In_Comercio_Eletronico = d.In_Royalties_Recebidos = d.In_Royalties_Pagos = "1";
                   d.In_Rendimentos_Brasil_Exterior = d.In_Pagamentos_Brasil_Exterior = "1";
                   d.In_Participacao_Coligadas = d.In_Ativo_Exterior = d.In_Fundos_Clubes = "1";
                   d.In_Doacoes_Eleitorais = d.In_Pj_Com_Exportadora = d.In_Efetuou_Vendas_Exportadora = "1";
                   // Sheet 53 is silent in a normal situation, and event 5 is one under which the
                   // shares are tested.
                   d.In_Situacao_Declaracao = "1";
                   d.In_Evento = "5";
                   // Day and month, 3006, agree with the end of the period set next.
                   d.Da_Evento = "30062009";
                   d.Da_Periodo_Final = "3006";
               }}});
}

} // namespace

#pragma once
// The choices of a new declaration with every optional sheet and every yes-or-no box of
// the identification answered yes: the declaration that holds the most sheets and lists
// its form allows.

#include "declaration/nova_declaracao.h"

inline RegNovaDeclaracao Com_Todas_Opcoes(RegNovaDeclaracao d) {
    for (auto* f : {&d.In_Oper_Exterior,
                    &d.In_Doacoes_Eleitorais,
                    &d.In_Lucro_Exploracao,
                    &d.In_Lucro_Exterior,
                    &d.In_Fundos_Clubes,
                    &d.In_FinorFinamFunres,
                    &d.In_Ativo_Exterior,
                    &d.In_Oper_Exterior_Pessoa,
                    &d.In_Comercio_Eletronico,
                    &d.In_Royalties_Recebidos,
                    &d.In_Royalties_Pagos,
                    &d.In_Rendimentos_Brasil_Exterior,
                    &d.In_Pagamentos_Brasil_Exterior,
                    &d.In_Inovacao_Tecnologica,
                    &d.In_Capacitacao_Informatica,
                    &d.In_Repes_Recap,
                    &d.In_Polo_Manaus,
                    &d.In_Refis,
                    &d.In_Paes,
                    &d.In_Participacao_Coligadas,
                    &d.In_Pj_Com_Exportadora,
                    &d.In_Efetuou_Vendas_Exportadora,
                    &d.In_Isencao_Reducao,
                    &d.In_IPI,
                    &d.In_Optante_RTT,
                    &d.In_PJ_Sujeita_Aliquota_CSLL_15})
        *f = "1";
    return d;
}

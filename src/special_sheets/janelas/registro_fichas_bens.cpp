/*
 * Ties window names to functions that build a new window at each call; nothing is built while
 * registering. Some windows are constructed directly, others through a Nova_ function that chooses
 * the configuration of a shared class.
 */
#include "special_sheets/janelas/registro_fichas_bens.h"

#include "shell/registro_janelas.h"
#include "special_sheets/janelas/frmAtividadesIncentivadas.h"
#include "special_sheets/janelas/frmBE_RelBensExterior.h"
#include "special_sheets/janelas/frmDemIRCSLLRetFonte.h"
#include "special_sheets/janelas/frmDoacoesEleitorais.h"
#include "special_sheets/janelas/frmExportadora.h"
#include "special_sheets/janelas/frmFundosClubesInvestimento.h"
#include "special_sheets/janelas/frmValoresPais.h"

void Registra_Fichas_Bens() {
    Registra_Ficha(QStringLiteral("frmAtividadesIncentivadas"), [] { return new frmAtividadesIncentivadas; });
    Registra_Ficha(QStringLiteral("frmBE_RelBensExterior"), [] { return new frmBE_RelBensExterior; });
    Registra_Ficha(QStringLiteral("frmDemIRCSLLRetFonte"), [] { return new frmDemIRCSLLRetFonte; });
    Registra_Ficha(QStringLiteral("frmFundosClubesInvestimento"), [] { return new frmFundosClubesInvestimento; });
    Registra_Ficha(QStringLiteral("frmPjComExportadora"), [] { return Nova_PjComExportadora(); });
    Registra_Ficha(QStringLiteral("frmEfetuouVendasExportadora"), [] { return Nova_EfetuouVendasExportadora(); });
    Registra_Ficha(QStringLiteral("frmDoacoesEleitorais"), [] { return new frmDoacoesEleitorais; });
    // Nova_Royalties looks up the open sheet when this function runs, not when it is registered,
    // so a single name can serve both sheets 42 and 44. The two names below have their sheet
    // numbers fixed in their own Nova_ functions.
    Registra_Ficha(QStringLiteral("frmRoyaltiesRecebidosPagos"), [] { return Nova_Royalties(); });
    Registra_Ficha(QStringLiteral("frmRendimentosRelativos"), [] { return Nova_Rendimentos_Relativos(); });
    Registra_Ficha(QStringLiteral("frmPagamentosRemessas"), [] { return Nova_Pagamentos_Remessas(); });
}

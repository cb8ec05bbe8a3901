#include "special_sheets/janelas/registro_fichas_bens.h"

#include "shell/registro_janelas.h"
#include "special_sheets/janelas/frmBE_RelBensExterior.h"
#include "special_sheets/janelas/frmDemIRCSLLRetFonte.h"

void Registra_Fichas_Bens() {
    Registra_Ficha(QStringLiteral("frmBE_RelBensExterior"), [] { return new frmBE_RelBensExterior; });
    Registra_Ficha(QStringLiteral("frmDemIRCSLLRetFonte"), [] { return new frmDemIRCSLLRetFonte; });
}

/*
 * Ties the names of the foreign trade, profits abroad, holdings and electronic commerce windows to
 * functions that build them on demand. The sheets' calculation routines are registered in the same
 * call, ahead of the windows.
 */
#include "special_sheets/janelas/registro_comercio.h"

#include "shell/registro_janelas.h"
#include "special_sheets/comercio_registro.h"
#include "special_sheets/janelas/frmLE_LucroExterior.h"
#include "special_sheets/janelas/frmLE_Resultado.h"
#include "special_sheets/janelas/frmParticipacaoEComercio.h"
#include "special_sheets/janelas/frmTC_ExpImp.h"

void Registra_Fichas_Comercio() {
    Registra_Rotinas_Comercio();
    // The written return type turns each window's pointer into a QWidget* inside the function
    // itself.
    Registra_Ficha(QStringLiteral("frmTC_ExpImp"), []() -> QWidget* { return new frmTC_ExpImp; });
    Registra_Ficha(QStringLiteral("frmLE_LucroExterior"),
                   []() -> QWidget* { return new frmLE_LucroExterior; });
    Registra_Ficha(QStringLiteral("frmLE_Resultado"),
                   []() -> QWidget* { return new frmLE_Resultado; });
    Registra_Ficha(QStringLiteral("frmParticipacaoColigadaControlada"),
                   []() -> QWidget* { return new frmParticipacaoColigadaControlada; });
    Registra_Ficha(QStringLiteral("frmComercioEletronico"),
                   []() -> QWidget* { return new frmComercioEletronico; });
}

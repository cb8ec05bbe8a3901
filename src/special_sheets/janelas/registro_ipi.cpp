/*
 * Ties three window names to functions that build a new window at each call. The gross revenue
 * operations are registered in the same call, so one start-up step makes both the windows and
 * those operations available.
 */
#include "special_sheets/janelas/registro_ipi.h"

#include "shell/registro_janelas.h"
#include "special_sheets/janelas/frmApuracaoIPI.h"
#include "special_sheets/janelas/frmIPIEstabelecimento.h"
#include "special_sheets/janelas/frmReceitaBrutaEstabelecimento.h"
#include "special_sheets/recb_rotinas.h"

void Registra_Fichas_IPI() {
    Registra_Ficha(QStringLiteral("frmIPIEstabelecimento"), [] { return new frmIPIEstabelecimento; });
    Registra_Ficha(QStringLiteral("frmApuracaoIPI"), [] { return new frmApuracaoIPI; });
    Registra_Ficha(QStringLiteral("frmReceitaBrutaEstabelecimento"), [] { return new frmReceitaBrutaEstabelecimento; });
    Registra_Operacoes_Receita_Bruta();
}

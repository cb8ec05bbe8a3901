/*
 * Hands the verification's parts to the program's registries: two factories, keyed by window name,
 * that each create a dialog for the given parent, then the report, the legal limits and the groups
 * of checks through their own registration functions.
 */
#include "verification/janelas/registro.h"

#include "shell/registro_janelas.h"
#include "verification/janelas/frmEscala.h"
#include "verification/criticas_exterior.h"
#include "verification/criticas_ipi.h"
#include "verification/janelas/frmVerifica.h"
#include "verification/criticas_listas.h"
#include "verification/limites_motor.h"
#include "verification/relatorio.h"

void Registra_Janelas_Verificacao() {
    Registra_Janela(QStringLiteral("frmEscala"), [](QWidget* p) -> QDialog* { return new frmEscala(p); });
    Registra_Janela(QStringLiteral("frmVerifica"), [](QWidget* p) -> QDialog* { return new frmVerifica(p); });
    Registra_Relatorio_Pendencias();
    Registra_Limites_Legais();
    Registra_Criticas_Exterior();
    Registra_Criticas_IPI();
    Registra_Criticas_Listas();
}

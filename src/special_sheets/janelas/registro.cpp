/*
 * Ties each window name to a function that builds the window when it is called, not at
 * registration. frmSocios serves three of the names, told apart by the sheet code given to its
 * constructor.
 */
#include "special_sheets/janelas/registro.h"

#include "special_sheets/janelas/frmDadosSucessora.h"
#include "special_sheets/janelas/frmSocios.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"

void Registra_Janelas_Especiais() {
    Registra_Ficha(QStringLiteral("frmIdentificacaoSocios"), [] { return new frmSocios(QStringLiteral("50")); });
    Registra_Ficha(QStringLiteral("frmRendimentosSocios"), [] { return new frmSocios(QStringLiteral("51A")); });
    Registra_Ficha(QStringLiteral("frmRendimentosDirigentes"), [] { return new frmSocios(QStringLiteral("51B")); });
    Registra_Ficha(QStringLiteral("frmDadosSucessora"), [] { return new frmDadosSucessora; });
}

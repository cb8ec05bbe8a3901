#include "declaration/janelas_gerais.h"

#include "declaration/frmDadContr.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmDadRepre.h"
#include "declaration/frmOpcoes_Fichas.h"
#include "declaration/transporte_anterior.h"
#include "shell/registro_janelas.h"

void Registra_Janelas_Gerais() {
    Registra_Transporte_Anterior();
    Registra_Ficha(QStringLiteral("frmDadContr"), []() -> QWidget* { return new frmDadContr; });
    Registra_Ficha(QStringLiteral("frmDadPJ"), []() -> QWidget* { return new frmDadPJ; });
    Registra_Ficha(QStringLiteral("frmDadRepre"), []() -> QWidget* { return new frmDadRepre; });
    Registra_Janelas_Opcoes();
}

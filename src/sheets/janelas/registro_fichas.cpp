/*
 * Hands the main window's registry a factory for each kind of sheet window and the hooks that act
 * on whichever sheet is open. The hooks look the window up at each call and keep no pointer, so a
 * sheet closed in between is never reached through them.
 */
#include "registro_fichas.h"

#include "frmGenerico.h"
#include "frmGenericoBound.h"
#include "frmGenericoEstimativa.h"

#include "sheets/engine/motor.h"
#include "shell/registro_janelas.h"

#include <QApplication>

namespace {

// Searches the widgets of the whole application, hidden ones included, and takes the first list it
// meets.
frmGenericoBound* ListaAberta() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = qobject_cast<frmGenericoBound*>(w))
            return l;
    return nullptr;
}

} // namespace

void Registra_Janelas_Fichas() {
    Registra_Ficha(QStringLiteral("frmGenericoUmaColuna"), [] { return new frmGenerico(1); });
    Registra_Ficha(QStringLiteral("frmGenericoDuasColunas"), [] { return new frmGenerico(2); });
    Registra_Ficha(QStringLiteral("frmIPIGenericoTresColunas"), [] { return new frmGenerico(3); });
    Registra_Ficha(QStringLiteral("frmGenericoEstimativa"), [] { return new frmGenericoEstimativa; });
    Registra_Ficha(QStringLiteral("frmGenericoBound"), [] { return new frmGenericoBound; });
    RegistroJanelas& r = Registro();
    // Without an open frmGenerico, the free function of the same name does the saving.
    r.Grava_Ficha_Ativa = [] {
        if (frmGenerico* j = Janela_Ficha_Aberta())
            j->Grava();
        else
            Grava_Ficha_Ativa();
    };
    r.Restaura_Grid = [] {
        if (frmGenerico* j = Janela_Ficha_Aberta())
            j->Restaura();
    };
    r.Encerra_Edicao_Bound = [] {
        if (frmGenericoBound* l = ListaAberta())
            l->EncerraLinha();
    };
}

/*
 * Ties window names to functions that build the windows, so that callers elsewhere can open them
 * by name. It also fills the Mostra_Resumo hook, which runs the comparison dialog and returns the
 * user's answer.
 */
#include "declaration/janelas.h"

#include "declaration/classificacao.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/frmExcluir_Decla.h"
#include "declaration/frmNova.h"
#include "declaration/frmResumo.h"
#include "declaration/perfil.h"
#include "shell/formularios.h"
#include "shell/registro_janelas.h"

void Registra_Janelas_Declaracao() {
    Registra_Janela(QStringLiteral("frmNova"), [](QWidget* p) -> QDialog* { return new frmNova(p); });
    Registra_Janela(QStringLiteral("frmAbrir_Decla"), [](QWidget* p) -> QDialog* { return new frmAbrir_Decla(p); });
    Registra_Janela(QStringLiteral("frmExcluir_Decla"),
                    [](QWidget* p) -> QDialog* { return new frmExcluir_Decla(p); });
    // Returns slot 5 and ignores the result of exec(), which is the same for every button.
    Mostra_Resumo = [] {
        frmResumo resumo(Janela_Dona());
        resumo.exec();
        return ParametrosResumo[5];
    };
}

/*
 * Registers the sheet printers, then a factory under each window's name; no window is built until
 * its factory is called with a parent.
 */
#include "printing/janelas/janelas.h"

#include "printing/janelas/frmImprimir_Decla.h"
#include "printing/janelas/frmMsgImpressao.h"
#include "printing/impressoras.h"
#include "shell/registro_janelas.h"

void Registra_Janelas_Impressao() {
    Registra_Impressoras_Fichas();
    Registra_Janela(QStringLiteral("frmImprimir_Decla"),
                    [](QWidget* p) -> QDialog* { return new frmImprimir_Decla(p); });
    Registra_Janela(QStringLiteral("frmMsgImpressao"),
                    [](QWidget* p) -> QDialog* { return new frmMsgImpressao(p); });
}

/*
 * Gives the shell's window registry a factory for each delivery dialog, then sets up receipt
 * printing and the hook that opens the print window for it.
 */
#include "delivery/janelas/registro.h"

#include "delivery/janelas/frmConfirmaGerar.h"
#include "delivery/janelas/frmGerar_Decla.h"
#include "delivery/janelas/frmImprimirRecibo.h"
#include "delivery/janelas/frmKivmox.h"
#include "delivery/janelas/frmMostraDclaGerada.h"
#include "delivery/recibo_impressao.h"
#include "delivery/recibo_leitura.h"
#include "shell/formularios.h"
#include "shell/frmImprimir.h"
#include "shell/registro_janelas.h"

#include <QApplication>

void Registra_Janelas_Entrega() {
    Registra_Janela(QStringLiteral("frmGerar_Decla"), [](QWidget* p) -> QDialog* { return new frmGerar_Decla(p); });
    Registra_Janela(QStringLiteral("frmImprimirRecibo"),
                    [](QWidget* p) -> QDialog* { return new frmImprimirRecibo(p); });
    Registra_Janela(QStringLiteral("frmKivmox"), [](QWidget* p) -> QDialog* { return new frmKivmox(p); });
    Registra_Janela(QStringLiteral("frmMostraDclaGerada"),
                    [](QWidget* p) -> QDialog* { return new frmMostraDclaGerada(p); });
    entrega::Registra_Impressao_Recibo();
    // The print window exists only during the call, as exec() returns once it closes. Its owner is
    // asked for at each call, not at registration.
    entrega::Mostra_Impressao_Recibo = [] {
        frmImprimir impressao(Janela_Dona());
        impressao.exec();
    };
}

#include "janelas_programa.h"

#include "declaration/janelas.h"
#include "declaration/janelas_gerais.h"
#include "delivery/janelas/janelas_copia.h"
#include "delivery/janelas/registro.h"
#include "import/janelas/registro.h"
#include "printing/janelas/janelas.h"
#include "sheets/janelas/registro_fichas.h"
#include "special_sheets/janelas/registro.h"
#include "special_sheets/janelas/registro_comercio.h"
#include "special_sheets/janelas/registro_fichas_bens.h"
#include "special_sheets/janelas/registro_ipi.h"
#include "verification/janelas/registro.h"

void Registra_Janelas_Programa() {
    // The sheet windows the main window opens by kind.
    Registra_Janelas_Fichas();
    // New, open and delete; the identification sheets and the previous year's data.
    Registra_Janelas_Declaracao();
    Registra_Janelas_Gerais();
    // The declaration print: the selection and the progress window.
    Registra_Janelas_Impressao();
    // Verificar Pendências, the issue list and its report.
    Registra_Janelas_Verificacao();
    // The record-list sheets.
    Registra_Janelas_Especiais();
    // Backup copies and their restore.
    Registra_Janelas_Copia();
    // Foreign trade, companies abroad, participations and electronic commerce.
    Registra_Fichas_Comercio();
    // Assets abroad, withheld income, amounts by country, funds, trading companies, donations.
    Registra_Fichas_Bens();
    // The IPI establishments, their balance, and the revenue by establishment.
    Registra_Fichas_IPI();
    // Writing for delivery, the receipt and the transmission.
    Registra_Janelas_Entrega();
    // The import of a delivery-layout file and the list of its issues.
    Registra_Janelas_Importacao();
}

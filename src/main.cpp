// The program: the splash window starts it; the main window stays until the user
// leaves. A start-up that fails has shown its message and ends with a non-zero status.

#include "shell/aplicacao.h"
#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "shell/tela_qt.h"
#include "shell/traducao_qt.h"
#include "sheets/janelas/registro_fichas.h"
#include "declaration/janelas.h"
#include "declaration/janelas_gerais.h"
#include "printing/janelas/janelas.h"
#include "shell/frmImprimir.h"
#include "verification/janelas/registro.h"
#include "special_sheets/janelas/registro.h"
#include "delivery/janelas/janelas_copia.h"
#include "special_sheets/janelas/registro_comercio.h"
#include "special_sheets/janelas/registro_fichas_bens.h"
#include "special_sheets/janelas/registro_ipi.h"
#include "delivery/janelas/registro.h"
#include "import/janelas/registro.h"

int main(int argc, char** argv) {
    // The last boundary: no failure that escapes an event ends the program.
    Aplicacao app(argc, argv);
    // Qt's dialogs in Portuguese; without the translation they stay in English.
    Instala_Traducao_Qt();
    TelaQt tela;
    DefineTela(&tela);
    AmbienteQt ambiente;
    // The sheet windows the main window opens by kind.
    Registra_Janelas_Fichas();
    // New, open and delete; the identification sheets and the previous year's data.
    Registra_Janelas_Declaracao();
    Registra_Janelas_Gerais();
    // The declaration print: the selection and the progress window.
    Registra_Janelas_Impressao();
    // Every report prints on the system's default printer.
    InstalaImpressoraSistema();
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

    frmAbertura abertura(ambiente, QCoreApplication::applicationDirPath());
    abertura.show();
    const int saida = app.exec();

    Libera_Instancia();
    DefineTela(nullptr);
    return saida;
}

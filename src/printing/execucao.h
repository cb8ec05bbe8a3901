#pragma once
// The declaration print run: the state every printer of a declaration reads (the
// cancel flag, the page number, the DECLARACAO row being printed, the folders asked
// for) and the driver that prints, per declaration, the sheet on the screen, the
// whole declaration or the chosen folders, one printed document per declaration.
//
// Printing recalculates and stores every generic sheet it prints. A declaration's
// stores are one transaction, committed when its document ends: a failed save, an
// error that ends the run, or Cancel rolls them back and abandons the document, so
// the declaration's stored sheets are all refreshed or all as they were, and nothing
// half printed is delivered.

#include "platform/db/banco.h"

#include <QString>
#include <QStringList>

// Raised by Cancel; every printer and header returns when it finds it set. Cleared
// when the progress window loads and again just before the driver starts.
extern bool CancelaImpressaoDeclaracao;
// The page number of the document being printed; 0 before its first page header.
extern int NumPagina;
// The DECLARACAO row of the declaration being printed; the sheet printers read the
// identification fields from it.
extern db::Recordset DeclaracaoImpressao;
// The folders to print when the declarations are not printed whole, in print order.
extern QStringList PastasImpressao;

// The driver: prints what the hand-over globals of the shell (DeclaracoesImpressao,
// ImprimeFichaCorrente, ImprimeDeclaracaoCompleta) and PastasImpressao ask for.
// Whatever it loads on the way, it puts Declaracao_Atual, Estabelecimento_Atual and
// Seq_Empresa_Atual back as they were before it returns.
void Impressao_Declaracao();

// Cancel of the progress window: sets the flag and abandons the printer's document.
void Cancela_Impressao_Declaracao();

// The caption of the progress window for the hand-over flags.
QString Titulo_Impressao();

#pragma once
// Between the print run and the sheet printers: the walk of a declaration's sheet
// list, whole or one folder, that hands each sheet to its printer (with the loops over
// IPI establishments, foreign-trade operations and foreign companies, whose sheets
// repeat per establishment, operation or company), the print of the sheet on the
// screen, and the page of a sheet that has nothing to print.

#include "platform/db/banco.h"

#include <QString>

#include <functional>
#include <map>

// ---- the printers of their own (the extension point)
//
// The sheets that the generic printer does not print have printers of their own:
// the identification sheets 01 to 03, the IPI sheets 19, 20 and 23 to 26, sheet 28,
// the foreign-trade operations 30 to 33, the companies abroad 34 and 35, and the
// record-list sheets 41 to 60. Each registers itself at start-up in
// Impressoras_Fichas() under the sheet's two-digit code; the dispatchers open the
// rows first (Monta_SQL_Impressao), print the empty-sheet page when there are none,
// and otherwise call the printer. A code without a printer prints nothing; its empty
// pages and notices still print.
//
// What each call receives, by code, in folder and whole printing (pasta) and in the
// print of the sheet on the screen (corrente):
//   "01", "02"       pasta and corrente: nothing (they read DeclaracaoImpressao)
//   "03"             both: the REPRESENTANTE_RESPONSAVEL row, even when there is none
//   "19"             pasta: the establishment list on the establishment to print
//                    (Estabelecimento_Atual loaded); corrente: the list on its first row
//   "20", "23"-"26"  both: the establishment's rows of the sheet, with the full code
//   "28"             both: the activities with their benefit and project names
//   "30", "32"       pasta: the operations on the one to print, and its number (ordem);
//                    corrente: the operations on the first
//   "31", "33"       pasta: the parties of the operation just printed, possibly none
//                    (LinhaPagina is 0); corrente: the parties of the open operation
//   "34"             pasta: the companies on the one to print (Seq_Empresa_Atual set;
//                    its sheet 35 follows from the generic printer); corrente: the
//                    companies on the first
//   "35"             corrente only: the company's result rows; the generic printer
//                    prints its lines after it
//   "41"-"60"        both: the sheet's rows, with the full code ("51A")
// A printer reports its own printer and database errors (TrataErroImpressao) and
// returns; it returns at once when CancelaImpressaoDeclaracao is set.
struct ChamadaImpressora {
    QString ficha;                      // the full sheet code
    db::Recordset* registros = nullptr; // the rows, as above
    int ordem = 0;                      // the operation's number (30, 32 in pasta)
};
using ImpressoraFicha = std::function<void(const ChamadaImpressora&)>;
struct ImpressorasDaFicha {
    ImpressoraFicha pasta;    // folder and whole printing
    ImpressoraFicha corrente; // the sheet on the screen
};
std::map<QString, ImpressorasDaFicha>& Impressoras_Fichas();

// The line counter of the record-list printers; folder printing sets it to 0 before
// each operation's list of parties.
extern int LinhaPagina;

// ---- the dispatch

// How a sheet code is printed in one way of printing.
enum class FormaImpressao {
    Nada,     // nothing (a code of no sheet, or one printed inside a loop)
    Generica, // the generic printer with `colunas` columns
    Propria,  // its rows, then its own printer or the empty-sheet page
    Laco,     // the loop over establishments (19), operations (30, 32) or companies (34)
};
struct Despacho {
    FormaImpressao forma = FormaImpressao::Nada;
    int colunas = 0;
};
Despacho Despacho_Ficha(const QString& ficha, bool fichaCorrente);

// Prints the rows of the sheet list whose folder is `pasta`, or every row for
// "TODAS" (any letter case). A name no row carries prints nothing. Yields to the
// window system once per row, where Cancel is seen.
void Impressao_Pasta(const QString& pasta);
// Prints the sheet Ficha_Corrente of the open declaration; clears ImprimeFichaCorrente.
void Impressao_FichaCorrente();
// The page of a sheet that has nothing to print.
void FichaNaoPreenchida(const QString& ficha);

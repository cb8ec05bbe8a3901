#pragma once
// The printed list of the last verification run's issues: the rows of SQLPendencias
// under a page header that names the company and the declaration and repeats the
// legend and the two totals. Run by the print-job window (job 1) on Printer().
//
// Each entry is printed whole on one page: the page break is decided on the entry
// about to print. A word longer than its width is cut at the width and goes on in
// the next line (Quebra_Texto of the shell). Without a printer, without rows or on a
// printer failure no document is left open.

// The report; when SQLPendencias selects no row, "Não existe Pendência." and nothing
// is printed.
void ImprimeRelatorioPendencias();
// One page header at the current position.
void ImprimeCabecPendencias(int pagina);

// Installs the report as the print-job window's job 1.
void Registra_Relatorio_Pendencias();

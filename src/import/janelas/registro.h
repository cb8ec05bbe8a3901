#pragma once
// Registers the import dialog and its issue list with the main window, and the issue
// report as the print-job window's job 3.
void Registra_Janelas_Importacao();

#pragma once
// Registers the verification's windows with the main window ("frmEscala" for
// "Verificar Pendências", "frmVerifica" for the issue list) and its report as the
// print-job window's job 1. Called once at start-up.
void Registra_Janelas_Verificacao();

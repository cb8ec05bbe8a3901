#pragma once
// Registers the windows of the declaration set-up with the main window's commands
// ("frmNova", "frmAbrir_Decla", "frmExcluir_Decla") and the comparison dialog with the
// actions of Ok. Called once at start-up.
void Registra_Janelas_Declaracao();

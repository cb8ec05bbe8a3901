#pragma once
// Registers the windows of declaration printing with the main window's commands
// ("frmImprimir_Decla", "frmMsgImpressao"). Called once at start-up.
void Registra_Janelas_Impressao();

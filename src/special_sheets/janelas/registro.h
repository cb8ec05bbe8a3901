#pragma once
// Registers the windows of the specialised sheets with the main window's sheet
// dispatcher, under the names it opens them by (called once at start-up).
void Registra_Janelas_Especiais();

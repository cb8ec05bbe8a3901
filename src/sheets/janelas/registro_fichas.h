#pragma once
// Registers the sheet windows of the engine with the main window's registry, by
// window kind, and the main window's hooks around them (save the open sheet, position
// it again after the verification, end the bound list's edit).
void Registra_Janelas_Fichas();

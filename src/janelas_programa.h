#pragma once
// Every window of the program registered with the main window, as the start does: the
// program and the walk over the main window's entries register the same ones.

void Registra_Janelas_Programa();

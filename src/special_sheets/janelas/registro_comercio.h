#pragma once
// Registers the windows of sheets 30 to 35, 41 and 52 under the dispatcher's names,
// and the routines of those sheets that the engine calls.
void Registra_Fichas_Comercio();

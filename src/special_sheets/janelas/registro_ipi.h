#pragma once
// Registers the windows of the IPI sheets 19 and 20 and of sheet 60 under the names
// the sheet dispatcher opens, and the gross revenue total where the engine calls it.
void Registra_Fichas_IPI();

#pragma once
// Hands the engine the routines of the foreign-trade and foreign-company sheets it
// calls: the header of sheets 31 and 33 and the result of sheet 35.
void Registra_Rotinas_Comercio();

#pragma once
// Registers the carry-over from the previous edition with the actions of Ok and the
// identification sheet windows with the sheet dispatcher. Called once at start-up.
void Registra_Janelas_Gerais();

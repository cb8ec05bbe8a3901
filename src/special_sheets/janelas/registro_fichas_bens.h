#pragma once
// Registers the windows of sheets 28, 42 to 45 and 54 to 59 under the names the
// folder trees open them by.
void Registra_Fichas_Bens();

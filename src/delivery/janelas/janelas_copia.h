#pragma once
// The windows of the backup and the restore, registered under their names in the
// shell's registry, where the Ferramentas commands find them.

void Registra_Janelas_Copia();

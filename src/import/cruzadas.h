#pragma once
// The cross-field rules of the import: after a record was mapped into its row and
// before the row is stored, the rules of its sheet compare its fields with each
// other, with the declaration's choices and with the rows stored earlier in the
// run. Each broken rule is one issue (level "2", the field as two digits) and
// refuses the record (exec.RegistroValido false).

#include "import/execucao.h"

namespace importacao {

// ficha: the sheet code ("04A", "51B", "20"); linha: the sheet-table row being
// imported, mapped and not yet stored.
void Criticas_Cruzadas(Execucao& exec, const QString& ficha, db::Recordset& linha);

} // namespace importacao

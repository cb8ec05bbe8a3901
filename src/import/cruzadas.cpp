// Until the cross-field rules are in place no rule refuses a record.
#include "import/cruzadas.h"

namespace importacao {

void Criticas_Cruzadas(Execucao&, const QString&, db::Recordset&) {}

} // namespace importacao

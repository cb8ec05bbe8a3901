/*
 * Ties the names of the backup and restore dialogs to factories that create a new dialog under the
 * parent they receive.
 */
#include "delivery/janelas/janelas_copia.h"

#include "delivery/janelas/frmUtil_Backup.h"
#include "delivery/janelas/frmUtil_Restaurar.h"
#include "shell/registro_janelas.h"

void Registra_Janelas_Copia() {
    Registra_Janela(QStringLiteral("frmUtil_Backup"), [](QWidget* p) -> QDialog* { return new frmUtil_Backup(p); });
    Registra_Janela(QStringLiteral("frmUtil_Restaurar"),
                    [](QWidget* p) -> QDialog* { return new frmUtil_Restaurar(p); });
}

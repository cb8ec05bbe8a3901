/*
 * Supplies the import dialog as a named factory rather than an instance, then registers the import
 * report.
 */
#include "import/janelas/registro.h"

#include "import/janelas/frmImportar.h"
#include "import/relatorio.h"
#include "shell/registro_janelas.h"

// Each call of the lambda allocates a new dialog, passing it p.
void Registra_Janelas_Importacao() {
    Registra_Janela(QStringLiteral("frmImportar"), [](QWidget* p) -> QDialog* { return new frmImportar(p); });
    importacao::Registra_Relatorio_Importacao();
}

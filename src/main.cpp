// The program: the splash window starts it; the main window stays until the user
// leaves. A start-up that fails has shown its message and ends with a non-zero status.

#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "shell/tela_qt.h"
#include "sheets/janelas/registro_fichas.h"
#include "declaration/janelas.h"
#include "declaration/janelas_gerais.h"
#include "special_sheets/janelas/registro_ipi.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TelaQt tela;
    DefineTela(&tela);
    AmbienteQt ambiente;
    // The sheet windows the main window opens by kind.
    Registra_Janelas_Fichas();
    // New, open and delete; the identification sheets and the previous year's data.
    Registra_Janelas_Declaracao();
    Registra_Janelas_Gerais();
    // The IPI establishments, their balance, and the revenue by establishment.
    Registra_Fichas_IPI();

    frmAbertura abertura(ambiente, QCoreApplication::applicationDirPath());
    abertura.show();
    const int saida = app.exec();

    Libera_Instancia();
    DefineTela(nullptr);
    return saida;
}

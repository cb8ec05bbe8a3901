// The program: the splash window starts it; the main window stays until the user
// leaves. A start-up that fails has shown its message and ends with a non-zero status.

#include "shell/aplicacao.h"
#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "shell/tela_qt.h"
#include "shell/traducao_qt.h"
#include "shell/frmImprimir.h"
#include "janelas_programa.h"

int main(int argc, char** argv) {
    // The last boundary: no failure that escapes an event ends the program.
    Aplicacao app(argc, argv);
    // Qt's dialogs in Portuguese; without the translation they stay in English.
    Instala_Traducao_Qt();
    TelaQt tela;
    DefineTela(&tela);
    AmbienteQt ambiente;
    // Every window the main window opens.
    Registra_Janelas_Programa();
    // Every report prints on the system's default printer.
    InstalaImpressoraSistema();

    frmAbertura abertura(ambiente, QCoreApplication::applicationDirPath());
    abertura.show();
    // With no window manager, nothing else gives the splash the keyboard.
    abertura.activateWindow();
    const int saida = app.exec();

    Libera_Instancia();
    DefineTela(nullptr);
    return saida;
}

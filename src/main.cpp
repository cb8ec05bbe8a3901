// The program: the splash window starts it; the main window stays until the user
// leaves. A start-up that fails has shown its message and ends with a non-zero status.

#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "shell/tela_qt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TelaQt tela;
    DefineTela(&tela);
    AmbienteQt ambiente;

    frmAbertura abertura(ambiente, QCoreApplication::applicationDirPath());
    abertura.show();
    const int saida = app.exec();

    Libera_Instancia();
    DefineTela(nullptr);
    return saida;
}

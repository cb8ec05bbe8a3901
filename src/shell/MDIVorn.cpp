#include "shell/MDIVorn.h"

#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

#include <QMdiArea>

MDIVorn::MDIVorn(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MDIVorn"));
    area_->setObjectName(QStringLiteral("areaMDI"));
    setCentralWidget(area_);
    setWindowTitle(Titulo_Aplicativo);
    resize(800, 600);
}

int MDIVorn::Carrega() {
    if (int saida = Carga_Principal(&declaracoes_))
        return saida;
    setWindowTitle(Titulo_Aplicativo);
    Timer1.setInterval(200);
    Timer1.start();
    TelaAtual().Ampulheta(false);
    return 0;
}

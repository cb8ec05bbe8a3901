// A start of the program in a process of its own, as the tests of starts at once drive
// it, line by line on its input and output:
//   partida <program folder> <CNPJ> [--pausa] [--sem-privilegios] [--caixa-espera]
//           [--regional-errada] [--sem-fontes]
// It says "pronta" and waits for a line, so that two starts are let go together. With
// --pausa it says "aberta" once the lock's file is open and waits for a line before it
// locks it (a start slowed there, as on a loaded machine). It starts as the splash and
// the main window do and says each box ("caixa <text>", line breaks as \n and \r), then
// "sessao" (the main window loaded) or "recusada". A session waits for a line, stores a
// declaration of the CNPJ, says "gravada" and waits for a line before it ends as the
// program ends. --sem-privilegios: bound by the modes of files even as root.
// --caixa-espera: each box, as it is shown, says "espera" and waits for a line (a user
// who has not answered it yet). --regional-errada, --sem-fontes: a machine whose
// regional settings, or fonts, the start refuses. The process ends with 0 whatever the
// start's outcome; anything else is a fault.

#include "data/banco_dados.h"
#include "shell/inicio.h"
#include "support/duplos.h"
#include "support/sem_privilegios.h"

#include <QCoreApplication>

#include <iostream>
#include <memory>
#include <string>

#include <sys/file.h>

namespace {

void Diz(const QString& linha) {
    std::cout << linha.toStdString() << std::endl;
}

void Espera_Linha() {
    std::string linha;
    std::getline(std::cin, linha);
}

int Trava_Depois_Da_Vez(int fd, int operacao) {
    Diz(QStringLiteral("aberta"));
    Espera_Linha();
    return ::flock(fd, operacao);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    std::unique_ptr<teste::SemPrivilegiosDeArquivos> sem;
    if (args.contains(QStringLiteral("--sem-privilegios")))
        sem = std::make_unique<teste::SemPrivilegiosDeArquivos>();
    if (args.contains(QStringLiteral("--pausa")))
        Chamadas_Trava.trava = Trava_Depois_Da_Vez;
    TelaGravada tela;
    if (args.contains(QStringLiteral("--caixa-espera")))
        tela.aoMostrar = [](const QString&) {
            Diz(QStringLiteral("espera"));
            Espera_Linha();
        };
    DefineTela(&tela);
    AmbienteFalso ambiente;
    if (args.contains(QStringLiteral("--regional-errada")))
        ambiente.regional.decimal = QStringLiteral(".");
    if (args.contains(QStringLiteral("--sem-fontes")))
        ambiente.fontes.clear();

    Diz(QStringLiteral("pronta"));
    Espera_Linha();
    int saida = Inicia_Programa(ambiente, args[1]);
    if (saida == 0)
        saida = Carga_Principal();
    for (const TelaGravada::Caixa_& c : tela.caixas)
        Diz(QStringLiteral("caixa ") +
            QString(c.texto).replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r")));
    if (saida == 0) {
        Diz(QStringLiteral("sessao"));
        Espera_Linha();
        Banco_Dados.Execute(QStringLiteral("Insert into DECLARACAO (Nu_CNPJ) VALUES(?)"), {args[2]});
        Diz(QStringLiteral("gravada"));
        Espera_Linha();
    } else {
        Diz(QStringLiteral("recusada"));
    }
    Banco_Dados.Close();
    Area_Trabalho = db::AreaTrabalho();
    Libera_Instancia();
    DefineTela(nullptr);
    return 0;
}

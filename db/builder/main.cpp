// The database builder's command line:
//   construtor_banco constroi <db folder> <output folder>
//       builds VORN2009V21.MDB, its workgroup file and the credential setting;
//   construtor_banco instala <output folder> <program folder>
//       lays them into the program folder, keeping a database already there.

#include "construtor.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 4 || (args[1] != "constroi" && args[1] != "instala")) {
        err << "uso: construtor_banco constroi <pasta db> <pasta de saída>\n"
               "     construtor_banco instala <pasta de saída> <pasta do programa>\n";
        return 2;
    }
    try {
        if (args[1] == "constroi") {
            QDir().mkpath(args[3]);
            construtor::Constroi(args[2], QDir(args[3]).filePath("VORN2009V21.MDB"));
            construtor::EscreveCredenciais(args[2], args[3]);
        } else {
            construtor::Instala(args[2], args[3]);
        }
    } catch (const construtor::FontesInvalidas& e) {
        for (const construtor::ErroFonte& f : e.erros())
            err << QDir(args[2]).filePath(f.arquivo) << (f.linha > 0 ? ":" + QString::number(f.linha) : "")
                << ": erro: " << f.motivo << "\n";
        return 1;
    } catch (const db::Erro& e) {
        err << "erro " << e.Number() << ": " << e.Description() << "\n";
        return 1;
    }
    return 0;
}

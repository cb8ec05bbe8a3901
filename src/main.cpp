// The program: for now it opens its database through the workgroup account and
// reports what it found.

#include "platform/db/grupo.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QDir pasta(QCoreApplication::applicationDirPath());
    try {
        db::Credenciais c = db::LeCredenciais(pasta.filePath("VORN2009V21.ini"));
        db::AreaTrabalho area = db::AreaTrabalho::Criar(pasta.filePath("VORN2009V21.mdw"), c.usuario, c.senha);
        db::Banco banco = area.OpenDatabase(pasta.filePath("VORN2009V21.MDB"));
        db::Recordset header = banco.OpenRecordset("HEADER", db::dbOpenSnapshot);
        out << "Banco " << banco.Arquivo() << "\n";
        if (!header.Eof())
            out << "Versão " << header.Valor("Versao").toString() << ", ano-calendário "
                << header.Valor("AnoCalendario").toString() << ", exercício "
                << header.Valor("AnoExercicio").toString() << "\n";
        out << banco.Tabelas().size() << " tabelas\n";
    } catch (const db::Erro& e) {
        QTextStream(stderr) << "Erro " << e.Number() << ": " << e.Description() << "\n";
        return 1;
    }
    return 0;
}

#pragma once
// Test support: a temporary program folder with a copy of the database built from
// the shipped sources, its workgroup file and its credential setting.

#include "platform/db/banco.h"

#include <QString>
#include <QTemporaryDir>

namespace teste {

class PastaPrograma {
public:
    PastaPrograma(); // copies the built files in
    QString caminho() const { return dir_.path(); }
    QString arquivo(const QString& nome) const { return dir_.filePath(nome); }
    QString banco() const { return arquivo(QStringLiteral("VORN2009V21.MDB")); }
    db::Banco abre() const { return db::Banco::Abrir(banco()); }

private:
    QTemporaryDir dir_;
};

// An empty temporary folder.
class PastaTemporaria {
public:
    QString caminho() const { return dir_.path(); }
    QString arquivo(const QString& nome) const { return dir_.filePath(nome); }

private:
    QTemporaryDir dir_;
};

// Folders of the build and the sources.
QString PastaConstruida();   // where the builder wrote the database
QString FontesBanco();       // the db/ folder of the sources
QString Fixtures();          // tests/fixtures

} // namespace teste

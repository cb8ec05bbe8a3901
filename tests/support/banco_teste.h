#pragma once
// Test support: a temporary program folder with a copy of the database built from
// the shipped sources, its workgroup file and its credential setting.

#include "platform/db/banco.h"

#include <QString>
#include <QTemporaryDir>

namespace teste {

// While it lives, the user's settings folder ($XDG_CONFIG_HOME) is a folder of its own
// too: a test never reads or writes the settings of the user who runs it.
class PastaPrograma {
public:
    PastaPrograma(); // copies the built files in
    // The program folder as the folder `subpasta` inside a temporary folder of its own, so
    // that the folders the program finds beside its own (the previous year's) are the
    // test's alone.
    explicit PastaPrograma(const QString& subpasta);
    ~PastaPrograma();
    PastaPrograma(const PastaPrograma&) = delete;
    PastaPrograma& operator=(const PastaPrograma&) = delete;
    QString caminho() const { return caminho_; }
    QString arquivo(const QString& nome) const { return caminho_ + QLatin1Char('/') + nome; }
    QString banco() const { return arquivo(QStringLiteral("VORN2009V21.MDB")); }
    db::Banco abre() const { return db::Banco::Abrir(banco()); }
    // The temporary folder that holds the program folder (itself when not nested).
    QString pai() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString caminho_;
    QByteArray configAnterior_;
    bool tinhaConfig_ = false;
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

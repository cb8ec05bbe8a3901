/*
 * Gives each test a private program folder: the constructor copies the built files into a
 * temporary folder and points XDG_CONFIG_HOME inside it, and the destructor restores the variable,
 * which the whole process shares.
 */
#include "banco_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace teste {

QString PastaConstruida() { return QFileInfo(QStringLiteral(VORN_BANCO_CONSTRUIDO)).absolutePath(); }
QString FontesBanco() { return QStringLiteral(VORN_FONTES_DB); }
QString Fixtures() { return QStringLiteral(VORN_FIXTURES); }

PastaPrograma::PastaPrograma() : PastaPrograma(QString()) {}

PastaPrograma::PastaPrograma(const QString& subpasta) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    caminho_ = subpasta.isEmpty() ? dir_.path() : dir_.filePath(subpasta);
    if (!QDir().mkpath(caminho_))
        throw std::runtime_error("no program folder");
    QDir origem(PastaConstruida());
    for (const char* nome : {"VORN2009V21.MDB", "VORN2009V21.mdw", "VORN2009V21.ini"}) {
        if (!QFile::copy(origem.filePath(QString::fromLatin1(nome)), arquivo(QString::fromLatin1(nome))))
            throw std::runtime_error(std::string("cannot copy the built ") + nome);
    }
    // The flag tells an unset variable from an empty one, since qgetenv gives an empty array for
    // both. The environment changes last: a constructor that throws runs no destructor, so a
    // failed copy leaves nothing to restore.
    tinhaConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    configAnterior_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config-usuario")).toLocal8Bit());
}

PastaPrograma::~PastaPrograma() {
    if (tinhaConfig_)
        qputenv("XDG_CONFIG_HOME", configAnterior_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

} // namespace teste

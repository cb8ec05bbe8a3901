#pragma once
// Test support: the text of a printed PDF, read back with pdftotext (poppler-utils)
// in its layout. Without pdftotext, Pdftotext() is empty and tests that need it skip.

#include "support/espera.h"

#include <QProcess>
#include <QString>

namespace teste {

inline QString Pdftotext() { return QStringLiteral(VORN_PDFTOTEXT); }

inline QString TextoDoPdf(const QString& arquivo) {
    QProcess p;
    p.start(Pdftotext(), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(LimiteEspera()) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext falhou>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace teste

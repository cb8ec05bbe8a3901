#pragma once
// Test support: the processor time a process has used, user and system, in seconds, as
// the kernel counts it (in ticks of 10 ms); -1 when it cannot be read. For this process
// without an argument.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

namespace teste {

inline double Segundos_De_Processador(qint64 processo = 0) {
    QFile estado(processo > 0 ? QStringLiteral("/proc/%1/stat").arg(processo) : QStringLiteral("/proc/self/stat"));
    if (!estado.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the program's name, which is in parentheses and may hold blanks:
    // the state first, the user time 12th, the system time 13th.
    const QByteArray linha = estado.readAll();
    const qsizetype fim = linha.lastIndexOf(')');
    if (fim < 0)
        return -1;
    const QList<QByteArray> campos = linha.mid(fim + 2).split(' ');
    if (campos.size() < 13)
        return -1;
    const double tiques = double(::sysconf(_SC_CLK_TCK));
    return (campos[11].toDouble() + campos[12].toDouble()) / tiques;
}

} // namespace teste

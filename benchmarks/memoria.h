#pragma once
// Resident memory of the benchmark's own process, from /proc/self/status, in MB: the
// peak so far (VmHWM) and the present (VmRSS). 0 where the file cannot be read.

#include <QByteArray>
#include <QFile>

inline double MemoriaProcessoMB(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray chave = QByteArray(campo) + ':';
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(chave))
            return linha.mid(chave.size()).trimmed().split(' ').value(0).toDouble() / 1024; // kB
    return 0;
}

inline double PicoResidenteMB() { return MemoriaProcessoMB("VmHWM"); }
inline double ResidenteMB() { return MemoriaProcessoMB("VmRSS"); }

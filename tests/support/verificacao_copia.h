#pragma once
// Test support: the check value of a backup copy computed again over its lines and put
// into its header, for the tests and fuzz inputs that change a copy on purpose.

#include "delivery/copia_formato.h"
#include "platform/texto/pagina_windows.h"

#include <QByteArray>

namespace teste {

inline QByteArray RefazVerificacaoCopia(QByteArray copia) {
    if (copia.size() < 46)
        return copia;
    std::int32_t crc = 0;
    qsizetype p = 0;
    for (bool primeira = true; p < copia.size(); primeira = false) {
        qsizetype fim = copia.indexOf("\r\n", p);
        if (fim < 0)
            fim = copia.size();
        QByteArray l = copia.mid(p, fim - p);
        if (primeira)
            l = l.left(35) + "00000000000";
        crc = plataforma::Crc32(l, crc);
        // The trailer's end-of-file character closes the text: no CR LF counts after it.
        if (!l.endsWith(char(26)))
            crc = plataforma::Crc32(QByteArrayView("\r\n"), crc);
        p = fim + 2;
    }
    copia.replace(35, 11, Campo_Verificacao(crc).toLatin1());
    return copia;
}

} // namespace teste

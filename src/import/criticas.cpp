// The set membership every rule of the import uses.
#include "import/criticas.h"

#include <QStringView>

namespace importacao {

bool NaLista(const QString& valor, const QString& lista)
{
    if (valor.trimmed().isEmpty())
        return false;
    for (const QStringView codigo : QStringView(lista).split(u' ', Qt::SkipEmptyParts))
        if (codigo == valor)
            return true;
    return false;
}

} // namespace importacao

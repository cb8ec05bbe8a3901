// The set membership every rule of the import uses.
#include "import/criticas.h"

#include <QStringTokenizer>
#include <QStringView>

namespace importacao {

bool NaLista(const QString& valor, const QString& lista)
{
    // Walked in place: the rules ask it for every record.
    if (QStringView(valor).trimmed().isEmpty())
        return false;
    for (const QStringView codigo : QStringTokenizer(lista, u' ', Qt::SkipEmptyParts))
        if (codigo == valor)
            return true;
    return false;
}

} // namespace importacao

#pragma once
// What the record checks of the import share: columns of a record line, the
// declaration's year, and the membership and character tests the rule tables use.

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "import/criticas.h"
#include "shell/registros.h"

#include <QString>

namespace importacao::criticas {

// Columns ini to fim (1-based, both included) of a record line; blanks past its end.
inline QString Col(const QString& registro, int ini, int fim)
{
    return registro.mid(ini - 1, fim - ini + 1).leftJustified(fim - ini + 1, QLatin1Char(' '));
}
inline QString Col(const QString& registro, int coluna) { return Col(registro, coluna, coluna); }

// Digits and nothing else (no blank).
inline bool SoDigitos(const QString& texto) { return ClassificaCaracteres(texto) == 1; }

// The year a DDMM date of the declaration belongs to: the calendar year in the normal
// situation ("0"), the exercise year otherwise.
inline QString AnoSituacao(const QString& situacao)
{
    return situacao == QLatin1String("0") ? AnoCalendarioAtual : AnoExercicioAtual;
}

// The quarter (1 to 4) of the month of a DDMM date; 0 when the month is no number.
inline int TrimestreDe(const QString& ddmm)
{
    bool ok = false;
    const int mes = ddmm.mid(2, 2).toInt(&ok);
    return ok && mes >= 1 && mes <= 12 ? (mes - 1) / 3 + 1 : 0;
}

// A text made of the character c only, at its full width (an empty text is not).
inline bool SoCaracter(const QString& texto, QChar c)
{
    if (texto.isEmpty())
        return false;
    for (const QChar ch : texto)
        if (ch != c)
            return false;
    return true;
}

} // namespace importacao::criticas

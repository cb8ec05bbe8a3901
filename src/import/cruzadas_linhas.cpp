/*
 * Builds line field names from line numbers and raises an issue for each line whose amount is not
 * zero. The loops go on after an issue, so one record can raise several.
 */
#include "import/cruzadas_linhas.h"

namespace importacao {

QString NomeLinha(int linha) { return QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')); }

void Exige_Zero(RegistroCruzado& r, std::initializer_list<LinhaZerada> linhas)
{
    for (const LinhaZerada& l : linhas)
        if (!r.Zero(NomeLinha(l.linha)))
            r.Problema(QLatin1String(l.codigo), l.campo);
}

void Exige_Zero_Faixa(RegistroCruzado& r, int primeira, int ultima, const char* codigo, int deslocamento)
{
    for (int linha = primeira; linha <= ultima; ++linha)
        if (!r.Zero(NomeLinha(linha)))
            r.Problema(QLatin1String(codigo), linha + deslocamento);
}

int Coluna(RegistroCruzado& r) { return r.Valor(QStringLiteral("In_Coluna")).toInt(); }

} // namespace importacao

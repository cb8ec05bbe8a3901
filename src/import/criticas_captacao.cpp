// Amounts in lines nobody types, and the one operation of type "5" per sheet.
#include "import/criticas_comum.h"

#include <algorithm>

namespace importacao {

namespace {

// Capture type of a line whose value is not entered by the user.
constexpr int NaoDigitada = 6;

// The value column whose capture type applies: column 1 on the list and IPI sheets
// and on sheets of one value column, else the record's own column (columns 7-8),
// which the mapping keeps in exec.ColunaAtual. Chosen anew for every record.
int ColunaCaptacao(const Execucao& exec, int ficha)
{
    const bool coluna1 = ficha == 19 || (ficha >= 23 && ficha <= 26) || ficha == 28 ||
                         (ficha >= 30 && ficha <= 34) || (ficha >= 50 && ficha <= 55);
    if (coluna1 || !exec.Dic_Ficha_Atual || exec.Dic_Ficha_Atual->qtdColunas <= 1)
        return 1;
    return std::clamp(exec.ColunaAtual, 1, 3);
}

} // namespace

bool Critica_Captacao(Execucao& exec, const QString& ficha, double valor)
{
    RotinaAtual = QStringLiteral("(Critica_Captacao)");
    const entrega::CampoLeiaute* campo = exec.Campo_Atual;
    if (!campo)
        return true;
    const int n = ficha.left(2).toInt();
    if (campo->captacao[ColunaCaptacao(exec, n) - 1] != NaoDigitada || valor == 0)
        return true;
    if ((n == 11 && (campo->ordem == 13 || campo->ordem == 17)) ||
        (n == 16 && (campo->ordem == 8 || campo->ordem == 9 || campo->ordem == 13)) || n == 50)
        return true;
    exec.Erro(QStringLiteral("900240"), campo->ordem);
    return false;
}

bool Critica_Operacao5(Execucao& exec, const QString& tipo, const QString& ficha)
{
    if (tipo != QLatin1String("5"))
        return true;
    bool* visto = ficha == QLatin1String("30") ? &exec.Operacao5_30
                  : ficha == QLatin1String("32") ? &exec.Operacao5_32
                                                 : nullptr;
    if (!visto)
        return true;
    if (*visto)
        return false;
    *visto = true;
    return true;
}

} // namespace importacao

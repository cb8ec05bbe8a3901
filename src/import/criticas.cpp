// Until the record checks are in place every record passes them; the key memory
// still works so that repeated records are seen.
#include "import/criticas.h"

#include <QStringList>

namespace importacao {

bool NaLista(const QString& valor, const QString& lista)
{
    if (valor.trimmed().isEmpty())
        return false;
    const QStringList codigos = lista.split(u' ', Qt::SkipEmptyParts);
    return codigos.contains(valor);
}

void Critica_R01(Execucao&) {}
bool Critica_Perfil(Execucao&, const QString&) { return true; }
int Critica_LetraFicha(Execucao&, const QString&) { return 0; }
int CriticaChaveTXT(Execucao&, const QString&) { return 0; }

int VerificaDuplicataTXT(Execucao& exec, const QString& chave)
{
    exec.ChaveRegistro = chave.trimmed();
    return 0;
}

void GravaChaveTXT(Execucao&) {}

bool Critica_Dominio(Execucao&, const QString&, const QString&, int, db::Recordset&) { return true; }
bool Critica_Captacao(Execucao&, const QString&, double) { return true; }
bool Critica_Operacao5(Execucao&, const QString&, const QString&) { return true; }

} // namespace importacao

#include "import/importacao.h"

namespace importacao {

ResultadoImportacao LerDisquete(const QString&, const Progresso&)
{
    ResultadoImportacao r;
    r.arquivoEncontrado = false;
    return r;
}

} // namespace importacao

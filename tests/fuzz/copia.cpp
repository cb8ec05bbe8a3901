// The backup reader: the whole check of a copy against the layout of the database.
#include "comum.h"

#include "data/banco_dados.h"
#include "delivery/copia_formato.h"

namespace {

QList<TabelaCopia> leiaute;

void Inicia() {
    fuzz::AbreBancoConstruido();
    Monta_Leiaute_Copia(Banco_Dados, leiaute);
}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    QByteArray copia(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    if (fuzz::RefazCodigos())
        copia = fuzz::RefazCopia(copia);
    QStringList linhas;
    DeclaracaoCopia d;
    (void)Confere_Copia(copia, leiaute, &linhas, &d);
}

} // namespace

VORN_ALVO_FUZZ(copia, Inicia, Executa)

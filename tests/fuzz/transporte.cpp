// The transport grammar of the sheet dictionary, over any text.
#include "comum.h"

#include "sheets/transporte.h"

namespace {

void Inicia() {}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    (void)sheets::AnalisaTransporte(texto);
}

} // namespace

VORN_ALVO_FUZZ(transporte, Inicia, Executa)

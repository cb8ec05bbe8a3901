// The amount text parser, over any text (read as UTF-8 and as the code page).
#include "comum.h"

#include "platform/texto/pagina_windows.h"
#include "sheets/engine/valor.h"

namespace {

void Inicia() {}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArrayView bytes(dados, qsizetype(tamanho));
    for (const QString& texto : {QString::fromUtf8(bytes), plataforma::De_Pagina_Windows(bytes)}) {
        const motor::Valor v = motor::Valor::DeTexto(texto);
        (void)v;
    }
}

} // namespace

VORN_ALVO_FUZZ(valor, Inicia, Executa)

// The amount text parser, over any text (read as UTF-8 and as the code page). A text
// that is no amount, or too large a one, is refused with FalhaCalculo: that is its
// answer, not a finding.
#include "comum.h"

#include "platform/texto/pagina_windows.h"
#include "sheets/engine/valor.h"

namespace {

void Inicia() {}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArrayView bytes(dados, qsizetype(tamanho));
    for (const QString& texto : {QString::fromUtf8(bytes), plataforma::De_Pagina_Windows(bytes)}) {
        try {
            (void)motor::Valor::DeTexto(texto);
        } catch (const motor::FalhaCalculo&) {
        }
    }
}

} // namespace

VORN_ALVO_FUZZ(valor, Inicia, Executa)

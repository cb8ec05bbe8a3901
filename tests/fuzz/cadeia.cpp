// The delivery file's chain of check codes, as every reader of the file checks it. The
// first byte chooses whether the receipt section is required.
#include "comum.h"

#include "delivery/cadeia_zol.h"
#include "data/banco_dados.h"

namespace {

const QString Nome = QStringLiteral("11222333000181-VORN-2009-2008-ORIGI.DEC");

void Inicia() { AnoExercicioAtual = QStringLiteral("2009"); }

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho == 0)
        return;
    const auto secao = dados[0] & 1 ? entrega::SecaoRecibo::Exigida : entrega::SecaoRecibo::Opcional;
    QByteArray arquivo(reinterpret_cast<const char*>(dados + 1), qsizetype(tamanho - 1));
    if (fuzz::RefazCodigos())
        arquivo = fuzz::RefazEntrega(arquivo, Nome);
    (void)entrega::Verifica_Cadeia_ZOL(arquivo, Nome, secao);
}

} // namespace

VORN_ALVO_FUZZ(cadeia, Inicia, Executa)

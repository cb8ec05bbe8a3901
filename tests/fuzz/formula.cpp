// The formula grammar of the sheet dictionary, over any text.
#include "comum.h"

#include "sheets/formula.h"

namespace {

void Inicia() {}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const sheets::AnaliseFormula a = sheets::AnalisaFormula(texto);
    if (a.ok())
        (void)a.formula->linhas();
    int consumidos = 0;
    (void)sheets::NumeroInicial(texto, &consumidos);
}

} // namespace

VORN_ALVO_FUZZ(formula, Inicia, Executa)

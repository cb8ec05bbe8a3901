/*
 * Turns a db::Erro into a Resultado through one replaceable function pointer, with the error's own
 * description as the fallback.
 */
#include "data/falha_banco.h"

namespace {

TextoFalhaBanco Texto = nullptr;

} // namespace

void Registra_Texto_Falha_Banco(TextoFalhaBanco texto) {
    Texto = texto;
}

Resultado Resultado_Da_Falha(const db::Erro& erro) {
    return {erro.Number(), Texto ? Texto(erro) : erro.Description()};
}

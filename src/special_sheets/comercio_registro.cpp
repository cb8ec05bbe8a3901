/*
 * Connects two engine hooks to the sheets' own routines; call it before the engine uses either of
 * them.
 */
#include "special_sheets/comercio_registro.h"

#include "sheets/engine/motor.h"
#include "sheets/grade/lista_vinculada.h"
#include "special_sheets/le_rotinas.h"
#include "special_sheets/tc_rotinas.h"

void Registra_Rotinas_Comercio() {
    Monta_Cabecalho_Operacao = Monta_Cabecalho_Operacao_TC;
    Operacoes_Fichas_Especiais.Atualiza_Lucro_Liquido = [] { Atualiza_Lucro_Liquido(); };
}

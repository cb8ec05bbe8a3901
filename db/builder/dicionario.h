#pragma once
// The dictionary step of the database builder: reads the sheet dictionary from
// dicionario/ (see dicionario/LEIAME.md), checks it whole and writes DIC_PASTAS,
// DIC_SIMBOLO, DIC_MASCARA, DIC_FICHAS and DIC_LINHAS, with the delivery-file layout
// of every sheet computed from its lines.

#include "construtor.h"

namespace construtor {

// Loads and checks dicionario/; every fault goes to ctx.erro with its file and line.
void CarregaDicionario(Contexto& ctx);

// Run after the value tables exist: checks that the columns of each sheet's value
// table follow its delivery layout from Nu_Pri_Cpo_Tabela on, and sets the field
// bounds of sheets whose layout maps onto a table of the schema.
void ConfereTabelasValores(Contexto& ctx);

} // namespace construtor

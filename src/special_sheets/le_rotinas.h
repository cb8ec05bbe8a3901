#pragma once
// Sheet 34: the companies abroad (branches, agencies, controlled and affiliated
// companies), one row of LE_LUCROS_EXTERIOR each; and the link to sheet 35, the
// statement of each company's result, whose lines 11 and 14 come back into the
// company's row as its result of the period. A company and its empty sheet-35 row
// are written in one transaction, with the key the insert gave.

#include "special_sheets/lista_registros.h"

// The classification's name as the list and the sheet-35 header show it.
QString Nome_Classificacao(const QString& codigo);

// The participation field check: at most 100 per cent.
bool Participacao_Valida(const QVariant& valor);

Familia Familia_LE();

// The result of the period of the current company (Seq_Empresa_Atual): line 11 plus
// line 14 of the sheet-35 grid the engine holds, written into Va_Lucro_Liquido_Per_Base.
// Throws db::Erro.
void Atualiza_Lucro_Liquido();

#pragma once
// The order numbers of a record list: after every save and delete the order field of
// the list's rows (N, or Nu_Ordem) holds 1, 2, 3 ... in the list's own order, which
// printing and delivery follow. Every list of the program renumbers through here.

#include <QString>

class ControleDados;

// Rewrites the order field of the data source's rows, walking a fresh dynaset of its
// record source (with its parameters) on Banco_Dados from the first row: row k gets
// k. A row that already holds its number is left alone. Unless the mode text is
// "GRID" (any case) the data source is refreshed first. The rewrite is one
// transaction (a savepoint inside the caller's): it is written whole or not at all.
// Throws db::Erro; the data source is not refreshed afterwards.
void Renumera_Registros(ControleDados& fonte, const QString& modo, const QString& campoOrdem = QStringLiteral("N"));

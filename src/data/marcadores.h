#pragma once
// Operation markers of DECLARACAO rows and the recovery of interrupted operations.
//
// Operations that build a declaration under a new id while another may still stand
// for it mark the rows with In_Operacao and In_Decla_Excluida; a row is a live
// declaration only when both are 0:
//
//   In_Operacao  In_Decla_Excluida        meaning
//   0            0                        live declaration
//   1            old id or 0              new row being built by an import or a restore
//   3            its own id               temporary row of an imported identification
//   7 or 9       0, later the old id      new row of a copy under changed choices
//   2            old id                   new row complete; the old row is still to go
//   999          id of its replacement    old row being replaced; hidden from every list

#include "data/resultado.h"

// Marks the row id as being replaced by novoId (999 / novoId). An id that matches no
// row (0: nothing to replace) succeeds without change. A failure is returned, and the
// caller must stop its operation.
Resultado MarcaDeclaracaoExistente(qint64 id, qint64 novoId);

// Makes the row that novoId was replacing live again (0 / 0): the first row, by id,
// whose In_Decla_Excluida is novoId. No such row is a success.
Resultado DesmarcaDeclaracaoExistente(qint64 novoId);

// Run at every start before anything counts or lists declarations: old rows whose
// replacement is gone become live, half-built new rows are deleted (their old rows
// become live), complete new rows replace their old rows, and the import's issue lists
// left behind are deleted. A step that fails is left for the next start; the others go
// on.
void Recupera_Operacoes_Pendentes();

// Deletes every issue the import left (module 3 of ERRO_PENDENCIA): a list lives only
// while its window shows it, which deletes it as it closes; what stays outside that is
// a run that stored nothing, or a list whose deletion failed. Throws db::Erro.
void Exclui_Listas_Importacao_Deixadas();

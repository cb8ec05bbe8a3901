#pragma once
// Registers the carry-over from the previous edition with the actions of Ok and the
// identification sheet windows with the sheet dispatcher. Called once at start-up.
void Registra_Janelas_Gerais();

#include <QStringList>
#include <QVariantList>

// The columns of the open declaration's row of a table as stored now; empty without the
// row. An identification window stores its fields only when they differ from what it
// last read or stored, and only while the row still holds what that read or store
// found: anything else may have written it since. The table and the column names come
// from a window's fixed lists, never from input. Throws db::Erro.
QVariantList Linha_Guardada(const QString& tabela, const QStringList& colunas);

#include <functional>

// The row as a store just left it, read by le; empty when it cannot be read now. The
// store is done and is not told as failed for it: the next store then writes whatever
// the row holds, since an empty memory never equals a row.
QVariantList Linha_Depois_Da_Gravacao(const std::function<QVariantList()>& le);

#pragma once
// A declaration of real profit with every optional sheet, filled in every sheet and
// list as its windows leave it, and the picture that compares two declarations row
// for row apart from their ids.

#include "declaration/nova_declaracao.h"

#include <QStringList>

// The choices of real profit with every optional sheet that form may have (the
// exemption and reduction sheet is for presumed profit only).
RegNovaDeclaracao Real();

// What a user's windows would have set besides the values (order numbers, the names
// looked up from codes, the groups of parent rows and their children), then the
// closing steps of an import, so that a written and an imported declaration hold the
// same totals.
void Completa(qint32 id);

// Every row of the declaration in every table, as sorted texts, the auto-numbers and
// markers left out. Folded: texts as the file holds them, and an empty value, null
// and zero told apart from nothing else; else every value as stored.
QStringList Linhas_Declaracao(qint64 id, bool dobra = true);

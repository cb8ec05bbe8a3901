#pragma once
// Deleting declarations and listing them for the open and delete dialogs.

#include "data/resultado.h"

#include <QString>

// Deletes the declaration's DECLARACAO row (every row that hangs from it goes with it
// through the schema's cascades) in one transaction; when it is the open declaration,
// no declaration stays open. `nome`, where given, names it as done (Registra_Feito).
Resultado Exclui_Declaracao(qint32 id, const QString& nome = QString());

// The list both dialogs show: the live declarations, by name, kind, situation and CNPJ.
QString Fonte_Lista_Declaracoes();

// The year shown for a situation in the declaration lists.
QString Texto_Ano_Lista(const QString& situacao);

#pragma once
// A failure of the database as the Resultado a caller shows, in the user's words. The
// mapping of a failure to those words is the shell's (mensagens.cpp), a layer above this
// one: it registers it when the program starts. Until then the description is kept.

#include "data/resultado.h"

#include <QString>

using TextoFalhaBanco = QString (*)(const db::Erro&);

void Registra_Texto_Falha_Banco(TextoFalhaBanco texto);

// The failure's number with the text the user reads for it.
Resultado Resultado_Da_Falha(const db::Erro& erro);

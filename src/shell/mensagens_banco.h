#pragma once
// The user's words for a failure of the database (the mapping lives with the other
// messages, in mensagens.cpp).

#include <QString>

#include <exception>

namespace db {
class Erro;
}

// The text a user reads for a failure of the database layer: the layer's own texts as
// they are (a disk or lock failure carries the catalogue's already); a failure the
// engine told in its own English words by the catalogue's text of its kind ("009040" a
// damaged database, "009050" a file or folder that cannot be written, "009000" any
// other). No engine text reaches a box: every database failure shown comes through here.
QString Texto_Erro_Banco(const db::Erro& erro);
// The same for a failure caught as any exception: a database failure as above, any
// other by its own text.
QString Texto_Da_Excecao(const std::exception& falha);

#pragma once
// The outcome of a routine of the data layer: success, or an error number with the
// text the caller shows. Routines that used to end the program or to swallow an
// error return one of these, and the window that called them decides what to show.
// A database failure becomes one through Resultado_Da_Falha (data/falha_banco.h), in
// the words the user reads.

#include "platform/db/erro.h"

#include <QString>

struct Resultado {
    int numero = 0; // 0 on success
    QString descricao;

    bool ok() const { return numero == 0; }

    static Resultado Sucesso() { return {}; }
};

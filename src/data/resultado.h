#pragma once
// The outcome of a routine of the data layer: success, or an error number with the
// text the caller shows. Routines that used to end the program or to swallow an
// error return one of these, and the window that called them decides what to show.

#include "platform/db/erro.h"

#include <QString>

struct Resultado {
    int numero = 0; // 0 on success
    QString descricao;

    bool ok() const { return numero == 0; }

    static Resultado Sucesso() { return {}; }
    static Resultado De(const db::Erro& e) { return {e.Number(), e.Description()}; }
};

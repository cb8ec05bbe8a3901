#pragma once
// The amount of an entry value of a record list (a number, a text in the Brazilian
// form, or null), as the checks compare it: a value that is no amount counts as 0.

#include "sheets/engine/valor.h"

#include <QVariant>

inline motor::Valor Valor_Entrada(const QVariant& v) {
    try {
        return motor::Valor::DeCampo(v);
    } catch (const motor::FalhaCalculo&) {
        return {};
    }
}

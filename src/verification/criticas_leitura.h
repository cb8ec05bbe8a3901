#pragma once
// Field readers that the checks of the record-list and IPI sheets share: a stored
// text (Null: empty) and a stored amount (Null, empty or not a number: 0).

#include "platform/db/banco.h"
#include "verification/limites_consultas.h"

#include <QString>

inline QString Texto(db::Recordset& rs, const char* campo) { return rs.Valor(QString::fromLatin1(campo)).toString(); }
inline motor::Valor Numero(db::Recordset& rs, const char* campo) {
    return ValorNumerico(rs.Valor(QString::fromLatin1(campo)));
}

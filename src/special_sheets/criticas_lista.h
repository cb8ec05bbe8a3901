#pragma once
// Small helpers of the families' checks over the entry values (field -> value).

#include "data/criticas.h"
#include "special_sheets/lista_registros.h"

#include <QVariantMap>

// The trimmed text of a field.
inline QString Texto(const QVariantMap& campos, const QString& campo) {
    return campos.value(campo).toString().trimmed();
}

// A failed check: the code and the field to focus.
inline FalhaCritica Falha(const char* codigo, const QString& campo) {
    return FalhaCritica{QLatin1String(codigo), campo, {}};
}

// An amount field holding zero (or nothing).
inline bool Zero(const QVariantMap& campos, const QString& campo) {
    const QVariant v = campos.value(campo);
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return true;
    try {
        return motor::Valor::DeCampo(v) == motor::Valor();
    } catch (const motor::FalhaCalculo&) {
        return false; // beyond the range of amounts, and so not zero
    }
}

// At least one of the amount fields is not zero.
inline bool Algum_Valor(const QVariantMap& campos, const QStringList& valores) {
    for (const QString& v : valores)
        if (!Zero(campos, v))
            return true;
    return false;
}

// A whole date of eight digits (DDMMYYYY) that exists.
inline bool Data_Valida(const QString& data) { return data.size() == 8 && ValidaData(data); }

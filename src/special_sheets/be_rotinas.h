#pragma once
// Sheet 55, assets abroad: one row per asset with its type (a code of CB_TIPO_BEM),
// the country, a description and its values at the start and at the end of the
// declaration's period. The type's and the country's names are stored whole with the
// row; only the type label of the window cuts a long name.

#include "special_sheets/lista_registros.h"

#include <QString>

#include <optional>

Familia Familia_BE();

// The name of a typed type code; nothing for "0000" (a class heading) and for a code
// the table does not hold.
std::optional<QString> Localiza_Tipo_Ativo(const QString& codigo);

// The label's text of a type name: whole below 35 characters, else its first 35
// followed by "...".
QString Rotulo_Tipo_Ativo(const QString& nome);

// The heading of a value column: "Valor em " & the period day & " (R$)".
QString Titulo_Valor_Periodo(const QString& ddmm);

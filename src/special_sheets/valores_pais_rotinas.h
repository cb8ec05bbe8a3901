#pragma once
// The amounts by country: sheets 43 and 45 (services, interest and dividends received
// and paid, a table each) and sheets 42 and 44 (royalties received and paid, one table
// told apart by In_Ficha). One row per country and sheet, at least one amount, the
// country's name written with every save. The sheet is the one open when the family
// is made; its two digits begin every message code.

#include "special_sheets/lista_registros.h"

// Sheet 43 for "43", sheet 45 otherwise.
Familia Familia_PR(const QString& ficha);
// Sheet 42 or 44 (In_Ficha = ficha).
Familia Familia_RO(const QString& ficha);

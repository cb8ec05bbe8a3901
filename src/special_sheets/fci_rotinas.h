#pragma once
// Sheet 56, investment funds and clubs: one row per CNPJ root, the position at the
// end of the period (quota holders, quotas, net assets) and the opening and closing
// dates, checked against the declaration's situation, year and period.

#include "special_sheets/lista_registros.h"

Familia Familia_FCI();

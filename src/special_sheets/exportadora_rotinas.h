#pragma once
// The trading-company sheets: 58, the trading company's exports by producer and NCM
// (purchases and exports), and 59, a company's sales to trading companies by NCM.
// One row per CNPJ and NCM; the CNPJ is never the declarant's own root.

#include "special_sheets/lista_registros.h"

// An NCM as it must be: eight digits.
bool NCM_Valido(const QString& ncm);

Familia Familia_COM_EXP();
Familia Familia_VC();

#pragma once
// Sheet 54, income tax and contributions withheld at source: one row per paying
// source (CNPJ) and revenue code. Whether the payer is a public body narrows the
// revenue codes; the code decides which of the three withheld amounts may be entered
// and which must be.

#include "special_sheets/lista_registros.h"

Familia Familia_DEM();

// The withheld amounts open to entry for the public-body answer ("1" yes, "2" no) and
// the revenue code; an amount that is not open holds 0.
struct ValoresReceita {
    bool irrf = false;
    bool csll = false;
    bool contribuicao = false;
    bool operator==(const ValoresReceita&) const = default;
};
ValoresReceita Habilita_Valores_Receita(const QString& orgaoPublico, const QString& codigoReceita);

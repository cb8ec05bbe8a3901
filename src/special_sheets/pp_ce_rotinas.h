#pragma once
// Sheet 52, participations in affiliated and controlled companies in Brazil or abroad
// (PJ_COLIGADAS_CONTROLADAS), and sheet 41, electronic commerce by country
// (PJ_COMERCIO_ELETRONICO): two record lists with their checks.

#include "special_sheets/lista_registros.h"

// Sheet 52. The equity-method result is open only for the forms of taxation "1",
// "4", "8" and "9".
bool Resultado_Patrimonial_Aberto();
// The field checks on leaving: a CNPJ empty or valid; a percentage at most 100.
bool CNPJ_Participacao_Valido(const QString& cnpj);
bool Percentual_Valido(const QVariant& valor);
Familia Familia_PP();

// Sheet 41.
Familia Familia_CE();

#pragma once
// Sheet 28, incentivised activities: the tax benefit, the project the benefit allows,
// the granting act and the validity of the benefit, its dates checked against the
// declaration's period and stored also reversed (YYYYMMDD) for the list's order.

#include "special_sheets/lista_registros.h"

class ControleDados;

Familia Familia_AIN();

// The project codes the benefit allows ("0" alone for a benefit outside 1 to 8).
QStringList Projetos_Do_Beneficio(const QString& beneficio);
// Binds the project data control to the projects the benefit allows.
void carregaComboProjeto(ControleDados& projetos, const QString& beneficio);
// DDMMYYYY as YYYYMMDD; "" for an empty date.
QString Data_Invertida(const QString& data);

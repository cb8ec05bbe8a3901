#pragma once
// The checks of the incentivised activities (sheet 28), of the foreign-trade
// operations and their parties (sheets 30 to 33) and of the participations abroad
// (sheets 34 and 35). Each reads its list once per run, from rows of the open
// declaration selected with bound values, and records through GravaPendencia; a
// sheet that is not in the declaration's list is not checked. Throw db::Erro.

#include <QString>

void VerificaFicha28();
void VerificaFicha34();
// Sheet "30" or "32"; the parties of sheet "31" or "33".
void VerificaOperacoesExterior(const QString& ficha);
void VerificaRemetentesDestinatarios(const QString& ficha);

// Fills the entries "28", "30" to "33" and "34" of the run's step table.
void Registra_Criticas_Exterior();

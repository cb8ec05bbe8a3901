#pragma once
// The legal-limit checks of each sheet, run by VerificaLimitesLegais in its order.
// Each entry selects its sheet, ends when the declaration does not have it, walks
// the sheet's periods and records what it finds through the engine.

#include <QString>

class MotorLimites;

void LimitesFicha04(MotorLimites& m);
void LimitesFicha05(MotorLimites& m);
void LimitesFicha06(MotorLimites& m);
void LimitesFicha08(MotorLimites& m);
void LimitesFicha09(MotorLimites& m);
void LimitesFicha10(MotorLimites& m);
void LimitesFicha11(MotorLimites& m);
void LimitesFicha12(MotorLimites& m);
void LimitesFicha13(MotorLimites& m);
void LimitesFicha14(MotorLimites& m);
void LimitesFicha15(MotorLimites& m);
void LimitesFicha16(MotorLimites& m);
void LimitesFicha17(MotorLimites& m);
void LimitesFicha18(MotorLimites& m);
void LimitesFicha27(MotorLimites& m);
void LimitesFicha29(MotorLimites& m);
void LimitesFicha36(MotorLimites& m);
void LimitesFicha37(MotorLimites& m);
void LimitesFicha38(MotorLimites& m);
void LimitesFicha39(MotorLimites& m);
void LimitesFicha61(MotorLimites& m);
void LimitesFicha62(MotorLimites& m);
void LimitesFicha64(MotorLimites& m);
// Sheets 44 and 45 ("44" or "45") against the royalty and service costs of 04 and 05.
void LimitesFicha44e45(MotorLimites& m, const QString& ficha);
// Sheets 40, 46 to 49 and 63: the code of a sheet whose lines are all 0.
void LimitesFichaPreenchida(MotorLimites& m, int ficha);

#pragma once
// The legal-limit checks of each sheet, run by VerificaLimitesLegais in its order.
// Each entry selects its sheet, ends when the declaration does not have it, walks
// the sheet's periods and records what it finds through the engine.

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

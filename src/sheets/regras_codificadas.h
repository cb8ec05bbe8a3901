#pragma once
// The tax rules built into the program that dictionary texts may name.
//
// A coded formula ("#F08   I31") names a rule by a sheet name and a line; a coded
// transport ("#F08") names a rule family by its code, and the line that carries it
// selects the rule. These tables say which pairs have a rule, so that a dictionary
// text naming a rule that does not exist (which would silently give 0) is refused
// when the database is built, and so that the engine dispatches on the same list.

#include <QString>

namespace sheets {

// True when the coded formula rule "nome" (positions 2-7 of the text without
// blanks, such as "F08" or "F17R") exists for line "linha".
bool ExisteRegraFormula(const QString& nome, int linha);

// True when "codigo" is a coded transport ("F08", "F09AR", ...).
bool ExisteCodigoTransporte(const QString& codigo);

// True when the coded transport "codigo" has a rule for destination line "linha".
bool ExisteRegraTransporte(const QString& codigo, int linha);

} // namespace sheets

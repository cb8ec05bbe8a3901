#pragma once
// How each sheet code is set up: its period kind and its value slots per period.
// The engine sets a sheet up by this table; the database builder checks that the
// dictionary row of each sheet agrees with it.

#include <QString>

#include <optional>

namespace sheets {

enum class Periodo {
    PorDeclaracao, // annual when the declaration assesses annually, else quarterly
    Mensal,
    Trimestral,
    Anual,
    Lista, // a bound list sheet: set up from its table, not from lines
};

struct Montagem {
    Periodo periodo;
    int colunas; // value slots per period (0 for a list sheet)
};

// The set-up of a sheet code; none for a code that is not set up as a generic sheet.
std::optional<Montagem> MontagemDaFicha(const QString& codigo);

} // namespace sheets

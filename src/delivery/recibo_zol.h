#pragma once
// The lines of the delivery file after the sheets: the fiscal-parameter records R80
// and R81, and the receipt section after T9 (the VOR line, REC001 to REC003 and R9),
// from which the receipt can be printed later out of the delivery folder alone.

#include <QString>

#include <array>

namespace entrega {

// Sizes of the fixed lines (text, check code and CR LF).
inline constexpr int TamanhoR80 = 264;
inline constexpr int TamanhoVOR = 294;
inline constexpr int TamanhoREC001 = 618;
inline constexpr int TamanhoREC002 = 408;
inline constexpr int TamanhoREC003 = 323;
inline constexpr int TamanhoR9 = 179;

// The amounts of REC001 and REC002, each a text of 15 characters.
struct ReciboValores {
    std::array<std::array<QString, 4>, 10> trimestrais; // groups A to J, quarters 1 to 4
    std::array<std::array<QString, 12>, 2> mensais;     // groups K and L, months 1 to 12
    QString ipi;
    QString resumo;
};
extern ReciboValores Recibo_Valores;

// Writes R80 and R81 when the declaration has a PARAMETROS_FISCAIS row; false after a
// message or a file failure.
bool Grava_Parametros_Fiscais();

// Fills Recibo_Valores from the declaration's tables.
void Calcula_Recibo_Valores();

// Writes the receipt section; false at the first line that fails.
bool GravarRecibo();

} // namespace entrega

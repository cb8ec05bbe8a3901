#pragma once
// The check of an edited cell of a value sheet: the typed text is normalised, stored
// in the value matrix, checked by the line's mask (dates, CNPJ) and by a few rules of
// single sheets, and the value column is recalculated. A refused value puts the old
// one back.

#include "sheets/grade/grade_valores.h"

#include <QString>

// The message of a column whose recalculation left a line out of range (#1 the line).
inline constexpr const char* MensagemColunaForaDeFaixa = "001455";

// Checks the new text of cell (linha, coluna) before the grid stores it. texto is the
// grid cell's text: on return it holds what the cell is to show. antigo is the value
// the cell held before the edit. Returns true when the update is refused (cancel):
// the cell then stays in edit mode.
bool Grid_BeforeColUpdate(GradeValores& grade, int linha, int coluna, QString& texto,
                          const QString& antigo);

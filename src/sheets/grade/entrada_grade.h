#pragma once
// Typing into a value-sheet grid: the filter of each typed character by the mask and
// value kind of the line under the cursor, the display text of a value cell, and the
// colour of total rows.

#include "sheets/engine/motor.h"
#include "sheets/grade/grade_valores.h"

#include <QString>
#include <QtGlobal>

// The value slot (1 to 3) of a grid column for a layout of 1, 2 or 3 value columns
// per period; 0 for any other layout.
int Slot_Coluna_Layout(int colunasPorPeriodo, int coluna);

// The number of value columns per period that the sheet descriptor gives: 3 when its
// column 3 has useful lines, else 2 when column 2 has, else 1.
int Colunas_Dados_Ficha();

// Whether a mask is a text mask (exactly 10 or 30 "@").
bool Mascara_Texto(const QString& mascara);

// The most integer digits a cell of the mask takes: L - D - 1 with decimals, else L;
// 10 or 30 for a text mask.
int Limite_Inteiros(const QString& mascara, int largura, int decimais);

// The character to let through for a key typed in the current cell (the key itself,
// another code, or 0 to refuse). May open the editor, change its text and ask the
// negative-value question.
int Grid_KeyPress(int tecla, GradeValores& grade);

// The display text of a value cell, by the line table as it stands for the cell's
// column (the engine's, unless the caller has the column's own shape). An empty amount
// is stored back as "0" (an empty date or text as a single blank) in Matriz_Ficha.
QString Grid_FormatText(int colunasPorPeriodo, int coluna, const QString& valor, int linha,
                        const QList<LinhaFicha>& linhas = Tab_Linhas);

// The text of a value of the slot as the user reads it, on the screen and on paper:
// under the slot's mask, so that every amount has its grouping ("2.469.135,78") whether
// the value matrix holds it formatted or as typed or carried ("2469135,78"); nothing
// for a heading or a cell that does not apply.
QString Texto_Exibido(const SlotLinha& slot, const QString& valor);

// The style of a row: blue for total lines (symbol "=" or capture type 7 in slot 1),
// black otherwise; on sheet 38 rows 19 to 21 are emphasised.
struct EstiloLinha {
    quint32 corBGR = 0; // the fore colour as the platform writes it: 0xFF0000 is blue
    bool destaque = false;
};
EstiloLinha MudaCor_Total(int linha);

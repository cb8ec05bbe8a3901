#pragma once
// The generic sheet printer: the sheets of numbered lines with one to three value
// columns per period, printed from the dictionary and the engine's value matrix after
// the engine has recalculated and stored the sheet, period by period under their
// column headings.

#include <QString>

// A sheet that printing recalculated could not be stored. Thrown by the generic
// printer past every printer's own error handling: the print run rolls back the
// declaration's stores and abandons its document.
struct FalhaGravacaoImpressao {
    QString ficha;
    QString motivo; // the failure's own text (a disk or lock failure), when not shown yet
};

// Prints the sheet (full code, "04A", "61B") with colunas value columns per period
// (1 to 3). Throws FalhaGravacaoImpressao when the sheet could not be set up and
// stored; printer and database errors are shown and end the sheet's print.
void Imprime_Ficha_Generica(const QString& ficha, int colunas);

// The heading block over the lines of one period: "Discriminação" at the left and the
// period title or the dictionary's column headings over the value columns, between
// rules, by the number of columns, the declaration's assessment and the sheet.
void Cabecalho_Colunas(const QString& ficha, int colunas, const QString& titulo, int periodo);

#pragma once
// Moving the cursor of a value-sheet grid like a paper form: it stops only on the
// lines that take a value (the input and editable lists of each value column), Tab
// and Enter run down a column and then on to the next one, and the value area's
// caption names the period in view.

#include "sheets/grade/grade_valores.h"

#include <QList>
#include <QString>

#include <functional>

// Set by the sheet set-up and by every key handled here; the row-change rule waits
// for it.
extern bool Grade_Configurada;
extern int Ultima_Tecla_Grade;
extern int Ultima_Linha_Entrada;
extern int Ultima_Linha_Grade;
// The first value column in view when a sideways move began.
extern int Coluna_Esquerda_Grade;

// Gives the focus to an option of the sheet window that continues the grid (by the
// option array's name and index: "optEscrituracao", "optLivroContabil", "optRegime",
// "optSimNao", "Optbaserecbruta"); false when the window has no such visible option.
// Installed by the sheet window.
extern std::function<bool(const QString& opcao, int indice)> Foca_Opcao_Grade;

// Line lists (ascending line indexes; an empty list is the single -1).
int Pertence_Lista(const QList<int>& lista, int linha);       // -1 in the list, else 0
int Proxima_Linha_Lista(const QList<int>& lista, int linha);  // first greater, or -1
int Linha_Anterior_Lista(const QList<int>& lista, int linha); // last smaller, or -1
int Linha_Mais_Proxima(const QList<int>& lista, int linha);
int Linha_Destino_Abaixo(const QList<int>& lista, int linha);
int Linha_Destino_Acima(const QList<int>& lista, int linha);

// The key codes handled (9 Tab, 13 Enter, 33/34 Page Up/Down, 35/36 End/Home, 37..40
// the arrows, 112..123 F1..F12; shift 1 Shift, 2 Ctrl, 4 Alt). Returns the key code
// to keep, 0 when consumed.
int Grid_KeyDown(int tecla, int shift, GradeValores& grade);
// After any move of the cursor (keys and mouse): back onto a permitted line.
void Grid_RowColChange(GradeValores& grade);
// The value area's caption by the period of the first value column in view.
void Atualiza_Titulo_Periodo(GradeValores& grade);

// The percentage checks of sheet 27 run before the cursor leaves a cell; false when
// the cell was reset and the cursor stays.
bool Critica_Ficha_27(GradeValores& grade);

#pragma once
// The sizes of a sheet grid and of the frame that holds it, from the sheet's line and
// column counts (Nu_Max_Linhas, Nu_Max_Colunas). Every measure is in twips, 15 to the
// pixel; the windows convert them.

#include "shell/twips.h"

#include <QString>

struct DimensoesGrade {
    double grade = 0;         // the grid's height
    // The frame's height: the grid's actual height plus this, or this alone when fixed.
    double moldura = 0;
    bool molduraFixa = false;
    double descricao = 0;     // the width of the description column (grid column 0)
};

// The one- and two-column windows (Dimensiona_Grid). hs: the height of the grid's
// horizontal scroll bar, vs: the width of its vertical one (0 while not shown);
// formaApuracao: the declaration's In_Forma_Apuracao; captionFixa: the two-column
// window's fixed part has a caption.
DimensoesGrade Dimensiona_Grid(int colunasPorPeriodo, int linhas, int colunas, double hs, double vs,
                               const QString& ficha, const QString& formaApuracao, bool captionFixa);

// The estimate window of sheets 11 and 16; linhaGrade: the further height the grid
// asks for with more than 11 lines and 3 columns or more (one row).
DimensoesGrade Dimensiona_Grid_Estimativa(const QString& ficha, int linhas, int colunas, double linhaGrade);

// The three-column window: its grid stands at its designed height (the two-column
// window's measures for as many columns), the frame 40 twips below it, on sheet 21
// 230 above its foot.
DimensoesGrade Dimensiona_Grid_Tres_Colunas(int linhas, double hs, double vs, const QString& ficha);

// The bound list window: the frame's top and height and the grid's height.
struct MolduraBound {
    double topo = 270;
    double esquerda = 30;
    double largura = 10100;
    double altura = 6750;
    double grade = 6750 - 46;
};
// cabecalho: the height of the operation header of sheets 31 and 33.
MolduraBound Dimensiona_Bound(const QString& ficha, double cabecalho = 800);

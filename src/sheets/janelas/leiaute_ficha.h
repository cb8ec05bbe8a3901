#pragma once
// The layout the sheet windows share: a maximised child of the main window, the grid
// sized by the sheet's lines and columns, and each value column as wide as the
// largest value its masks show and its heading needs.

#include <QFont>
#include <QList>
#include <QString>

class GradeFicha;
class QWidget;

// The font of the sheet grids: "MS Sans Serif" 8 points, drawn with its
// metric-compatible stand-in where the system does not know the name.
QFont Fonte_Grade();

// The text of the widest value a mask shows (every digit place a 9; the most
// negative value the sheets take is a digit shorter), for the width of a value column.
QString Exemplo_Mascara(const QString& mascara);

// Widths of a sheet grid by the sheet set up last: the description column (pixels),
// a narrow symbol column, each value column wide enough for the masks of its slot in
// every line and for its heading, and the columns of a titled period wide enough for
// the title's words. Returns, by grid column (0 for the description and the symbol),
// the least width of each value column: the same, without the free texts (a mask of
// text places alone), which may show in part and scroll in their cell.
QList<int> Dimensiona_Colunas(GradeFicha& grade, int colunasPorPeriodo, int larguraDescricao);

// The grid's height that shows the heading and every row (pixels), with the heights
// of its frame and of the scroll bar given.
int Altura_Conteudo(GradeFicha& grade, int barraHorizontal);

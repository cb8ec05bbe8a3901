#pragma once
// What the grid routines of the value sheets ask of a sheet grid: the current cell
// and its text, the edit state and caret, the rows and columns in view, the caption
// of the value area and a few actions. The sheet windows adapt their grid widget to
// it; tests drive the routines through a double.
//
// Rows are line indexes of the open sheet (row = bookmark = the line's row in
// Tab_Linhas and in Matriz_Ficha); columns are grid columns (0 the item, 1 the
// description, 2 on the values).

#include <QString>

class GradeValores {
public:
    virtual ~GradeValores() = default;

    // The current line (-1 when the grid has no current row) and grid column.
    virtual int Bookmark() const = 0;
    virtual int Col() const = 0;
    virtual void SetCurrentCell(int linha, int coluna) = 0;

    // The current cell's text: the editor's while the cell is edited.
    virtual QString Text() const = 0;
    virtual void SetText(const QString& texto) = 0;
    virtual bool EditActive() const = 0;
    // Opens the editor on the current cell (true) or leaves edit mode without
    // storing anything (false).
    virtual void SetEditActive(bool ativo) = 0;
    // Ends a cell edit by storing the typed text through the cell check; false when
    // the check refused it (the cell then stays in edit mode).
    virtual bool EncerraEdicao() = 0;
    // Caret (selection start, 0-based) and selection length inside the edited text.
    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    virtual void SetSel(int inicio, int tamanho) = 0;

    // The first line in view and how many lines the view shows.
    virtual int FirstRow() const = 0;
    virtual int VisibleRows() const = 0;
    virtual void ScrollRows(int linhas) = 0;
    // The first value column in view, and a sideways scroll by whole columns.
    virtual int LeftCol() const = 0;
    virtual void ScrollCols(int colunas) = 0;

    // The caption over the value columns.
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& titulo) = 0;
    // 2 highlights the current cell of the value area, 5 shows none.
    virtual void SetMarqueeStyle(int estilo) = 0;
    // Shows Matriz_Ficha again (after a recalculation changed it).
    virtual void Refresh() = 0;
    virtual void SetFocus() = 0;
    // Tab past the last input cell (adiante) or Shift+Tab before the first: the focus
    // leaves the grid for the window's next (or previous) field.
    virtual void PassaFoco(bool adiante) = 0;
};

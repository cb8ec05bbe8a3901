#pragma once
// Checks of a window as the user sees it, by widget geometry: every visible control
// lies inside the window's visible area (the screen, the window, and for a child
// window the main window's document area), or a scroll area it lies in (a scrolled
// form, the document area) can bring it whole into view, and a window that sizes
// itself cuts none of its rows at the edge of its own form where the screen has room
// for them all; no caption, heading, field or list item text is cut, a label that
// wraps cuts no word, a check box or option has its own text or a label beside it (its
// buddy, or on its line), an item of a list, tree or grid that its view cuts shows its
// whole text as a tool tip (in a grid whose rows grow with their text, the row shows
// it whole), a folder tree shows the folder it stands on, a field that takes no typing
// is not drawn white as the fields that take it, and a sheet grid's description column
// is at least as wide as the sheet asks.

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// One fault per line, naming the control by its object name (or class).
QStringList Confere_Geometria(QWidget* janela, const QRect& tela);

// The grid's description column against its width in twips (15 to the pixel), less
// the vertical scroll bar when the grid shows one, and, where every value column fits
// beside it, against the window's width, which it fills; where it does not show every
// line, against the window's height, which it fills too. Nothing when the window has
// no sheet grid or the width is 0.
QStringList Confere_Descricao(QWidget* janela, double larguraTwips);

// Pixels of a width in twips.
inline int Pixels(double twips) { return int(twips / 15.0 + 0.5); }

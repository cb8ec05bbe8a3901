#pragma once
// The Tab walk of a window as a keyboard user makes it: from the stop that holds the
// focus (the first stop when none does), Tab after Tab, each stop is the next one in
// reading order and shows that it has the focus.
//
// The stops are the enabled, visible widgets that the Tab key gives the focus to
// (through no proxy); the parts of a grid, a list or a number field are the field's.
// Reading order: the window's widgets form a tree of blocks (each widget that holds
// others: a frame, a group box, a panel). A block's children that are or hold stops
// are read in rows: taken by their top edge, a child joins the row before when its top
// lies above the middle of every child of that row, else it begins a new row; a row is
// read left to right, and a block is read whole where it stands in its row. A sheet's
// frame in the document area is a window of its own for Tab, left out of the main
// window's walk.
//
// A stop shows its focus when the picture of it with its surround differs with the
// focus on it and on the next stop. A grid that moves among its cells with Tab is
// left by Tab at its last cell.

#include <QList>
#include <QStringList>

class QWidget;

// One fault per line. `volta`: the walk wraps from the last stop to the first (false
// for the main window, whose Tab goes on into the sheet it shows). `adiante`: stops
// that hand the focus on as soon as they take it (a folder button opens its folder
// and gives the focus to its sheet), left out of the walk; their caller checks them.
QStringList Confere_Tabulacao(QWidget* janela, bool volta = true, const QList<QWidget*>& adiante = {});

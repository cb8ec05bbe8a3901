#pragma once
// Tab follows what the eye reads. The application object puts the Tab chain of a
// window in reading order as the window shows and before each key that moves the focus
// on (Tab, Shift+Tab, Enter), so that a window whose fields were made in another
// order, or that shows and hides panels as it is filled in, is walked as it reads.

class QWidget;

// The widget that keeps the Tab chain the control is in: its window, or the frame of a
// sheet in the main window's document area.
QWidget* Escopo_Tabulacao(QWidget* controle);

// Puts the Tab chain of the scope's visible controls in reading order. Each widget
// that holds others (a frame, a group box, a panel) is a block; a block's children
// that are or hold controls are read in rows: taken by their top edge, a child joins
// the row before when its top lies above the middle of every child of that row; a row
// is read left to right, and a block is read whole where it stands in its row. A grid
// or a list is one control with its parts; a sheet's frame inside the scope keeps its
// own chain.
void Ordena_Tabulacao(QWidget* escopo);

#pragma once
// What the user works stays in reach: the control that takes the focus is scrolled
// into view by every area around it. The application object applies it to every
// window of the program.

class QWidget;

// Scrolls each area around the control that scrolls widgets (a scrolled form, the
// main window's document area), from the innermost out, by the least amount that
// shows the control whole, or as much of it as fits. A grid, a list or a tree is
// scrolled to its current item by itself; an area around it is scrolled to that item.
void Mostra_Controle(QWidget* controle);

#pragma once
// What the user works or reads stays in reach: the control that takes the focus is
// scrolled into view by every area around it, and an item whose text its view cuts
// shows the whole text as a tool tip. The application object applies both to every
// window of the program.

#include <Qt>

class QEvent;
class QObject;
class QPoint;
class QString;
class QWidget;

// Scrolls each area around the control that scrolls widgets (a scrolled form, the
// main window's document area), from the innermost out, by the least amount that
// shows the control whole, or as much of it as fits: a control already whole in view
// stays where it is. Where the focus was moved to it from another control (Tab,
// Shift+Tab, a shortcut, the program), an area shows it from the start of its
// contents where it fits there with all that comes before it; a text field the program
// gave the focus (Qt::OtherFocusReason: a window it opens) is shown where it begins,
// from the start of the contents where its beginning lies in the view there, whatever
// the length of its text; the editor a view opens in a cell shows whole, as the cell
// itself. A click puts the focus
// on a control the user sees, and the caret's moves (razao NoFocusReason) are no move
// of the focus: both scroll the least. A grid, a list or a tree is scrolled to its
// current item by itself; an area around it is scrolled to that item. A text field
// larger than the view shows the part with its caret: from its start to the caret
// where that fits. The areas from `ate` out (a window opening in the document area,
// when given) are left as they are.
void Mostra_Controle(QWidget* controle, Qt::FocusReason razao, const QWidget* ate = nullptr);

// Whether the focus came by Tab or Shift+Tab.
bool Foco_Por_Tabulacao(Qt::FocusReason razao);

// A tool-tip event on the viewport of a list, tree or grid over an item whose text
// the view cuts (elided, or past the view's edge) and whose model gives no tool tip
// of its own: shows the whole text, within the screen (a word wider than the screen
// breaks where it reaches its edge), and is true. An item's own tool tip with such a
// word is shown the same way. Anything else is false and left to the view.
bool Dica_Texto_Cortado(QObject* alvo, QEvent* evento);

// Shows the text as the widget's tool tip at the point (global), a word wider than the
// screen broken where it reaches the screen's edge.
void Mostra_Dica(QWidget* widget, const QPoint& ponto, const QString& texto);

// A tool-tip event on a widget whose own tool tip (a company's name on the main
// window's panel, a partner's name) holds a word wider than the screen: shows it
// broken where it reaches the screen's edge, and is true. Anything else is false and
// left to the widget.
bool Dica_Propria_Na_Tela(QObject* alvo, QEvent* evento);

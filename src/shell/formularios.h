#pragma once
// The window side of the shared form routines: field colours by group, the placing of
// dialogs, the screen width, list tool tips, the declaration-list grids and the
// confirmation labels, and the CPF/CNPJ mask of a masked field.

#include <QRect>
#include <QString>

#include <functional>

class QAbstractItemView;
class QPoint;
class QTableView;
class QWidget;
class CampoMascara;

class QColor;

namespace db {
class Recordset;
}

// Colours the controls of the window whose "Tag" property (upper-cased) belongs to
// the groups of the case (see Cor_Grupo); other controls are left as they are.
void Cor_Campos(QWidget* janela, const QString& modo, int caso, int seletor);
// Gives the control the background colour while it takes typing; disabled, it shows the
// grey of a field that cannot be edited, whatever colour it was given.
void Pinta_Fundo(QWidget* controle, const QColor& cor);
// The background colour a control shows in its state (its base colour).
int Cor_Fundo(const QWidget* controle);

// Centres the window sideways and puts it 500 twips (a third of an inch) below the
// vertical centre of its screen.
void Centraliza_Form(QWidget* janela);
// Places the window again once the texts it shows have changed: before it shows, as
// Centraliza_Form; once shown, the window takes the size its texts now need and, where
// that changed its size, is centred again.
void Centraliza_Pelos_Textos(QWidget* janela);
// Centres the window sideways and puts it at the top of its screen's free area.
void Coloca_No_Topo(QWidget* janela);
// Moves the window, its frame included, inside its screen's free area where it leaves
// it, as far as its outer size allows.
void Dentro_Da_Tela(QWidget* janela);
// Sizes the window so that its outer size, frame and title bar included, is the size
// given in twips (15 to the pixel), or more where the frame would leave the content
// less room than it needs (the least size of its layout, or the reach of its controls
// placed at fixed points), or the height that shows a scrolled form's rows whole where
// the screen has room for them all, or the screen's free area where that is smaller;
// a window that grows past the screen's bottom is moved up.
void Dimensiona_Externo(QWidget* janela, double larguraTwips, double alturaTwips);
// Makes a window that sizes itself to its content at least as wide as its title in a
// title bar, in the bold face title bars use, with room for the bar's icon and buttons:
// else the window manager cuts the title ("Excluir…aração"). Called once the title is
// set; the window's layout takes the width as a least one.
void Largura_Do_Titulo(QWidget* janela);
// The window with the frame the window system gives it, where it stands on the screen.
// The toolkit's own frame geometry of a window is brought up to date only as the window
// moves or is resized: a window manager that frames a window where it stands leaves it
// there without its frame. This one asks the window system for the frame; before the
// manager frames a window shown again, it is the frame the window had.
QRect Geometria_Externa(const QWidget* janela);
// The window a box or a dialog the program brings up belongs to: the modal dialog in
// front, else the active window, else the program's main window; none before the main
// window shows. A window without one is framed and placed by the window manager as a
// window of its own, not as a dialog of the program's.
QWidget* Janela_Dona();
// A window whose layout holds wrapped texts (a company's name, a path, a message) is at
// least as tall as they need at the width it has: grown, as far as the screen's free
// area allows, when a text takes more lines or the window becomes narrower. A window
// that keeps a fixed size, or is maximised, is left as it is. The application calls it
// for every window as its layout is laid again and as it is resized.
void Altura_Dos_Textos(QWidget* janela);
// Calls redimensiona whenever the window system gives the window another frame (the
// first showing under a window manager), so that outer sizes stay what they were.
void Ao_Mudar_Moldura(QWidget* janela, std::function<void()> redimensiona);
// The width of the primary screen in pixels.
double Largura_Tela();

// Gives the window a scroll area that fills it and returns the widget inside, which
// takes the window's content: every field stays reachable and keeps its own height
// however small the window is.
QWidget* Area_Rolavel(QWidget* janela);

// The tool tip of a list becomes the text of the item under the point (in the list's
// viewport); it is emptied when no item is there.
void Dica_Item_Lista(QAbstractItemView* lista, const QPoint& ponto);

// A grid of whole rows that the user selects several of at once, read only.
QTableView* Nova_Grade_Selecao(const QString& nome);

// The width in twips of the company's name in the lists of declarations.
inline constexpr double LarguraNomeListas = 2654.929;
// The widths of the six columns of a declaration-list grid, its font, and a minimum
// width that shows the six columns.
void Configura_Grade_Declaracoes(QTableView* grade);

// Fills lblNome, lblCGC, lblAnoCalendario and lblTipo of the window from the DECLARACAO
// row the record set stands on.
void Exibe_Dados_Declaracao(QWidget* janela, db::Recordset& registros);

// A CNPJ (14 characters) or CPF (11) gets its mask and value; other lengths leave the
// control as it was.
void Mascara_CPF_CNPJ(const QString& texto, CampoMascara& controle);

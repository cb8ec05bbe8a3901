#pragma once
// The page header of every printed sheet, the cover block of sheet 01, and the small
// layout steps the declaration printers share. Positions are character cells of
// "Courier New" on Printer(); every rule is drawn with the page header's arguments.

#include <QString>
#include <QStringList>

#include <functional>

// Starts a page (except the first of a document), advances NumPagina and prints the
// header of the sheet: CNPJ, exercise, calendar year, page number and the sheet's
// printed title (Dados_Ficha, which the caller loads first) between two rules.
void Cabecalho_Ficha(const QString& ficha);
// The cover block: ministry, authority and declaration name between rules. It does
// not count its page.
void Folha_Rosto();

// The printed title cut into its lines: pieces of at most 81 characters, each broken
// after its last blank within 81 characters, or at 81 where a piece has no blank.
// The last piece is trimmed.
QStringList Partes_Titulo(const QString& titulo);

// Runs a printer's body: a printer or database error is shown (TrataErroImpressao)
// and ends the body, and the caller goes on; the loss of the declaration's
// transaction goes on to the print run.
void Com_Relato_De_Erros(const std::function<void()>& corpo);

// "Courier New" at the size. The print position keeps its place on the paper: the
// cells of a page are those of the font, so it is given again in the new size's cells.
void Fonte_Impressao(double pontos);
// The size last set by Fonte_Impressao (0 before any).
double Pontos_Impressao();
// Sets the size back without moving the position (after a measurement).
void Restaura_Fonte_Impressao(double pontos);
// Prints the text at the print position and stays on the line, after the text.
void Imprime_Na_Linha(const QString& texto);
// Whether the last text printed on the line by Imprime_Na_Linha ends in a blank.
bool Termina_Em_Branco();
// The rule: from 3 columns right of the current column to 1 column before the right
// edge, pen width 2, then 0.1 line lower.
void Regua();
// A quarter line down, the rule, a quarter line down.
void Regua_Espacada();
// The short rule from the column x1 to 1 column before the right edge.
void Regua_Curta(double x1, double margem);

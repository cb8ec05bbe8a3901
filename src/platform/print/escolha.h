#pragma once
// The printer the user chose in the print set-up ("Configurar Impressão..."): its
// printer, paper, orientation, margins and output file serve every later document of
// the system printer (ImpressoraQt made without a file). Until the user chooses, each
// document follows the system's default printer.
//
// A set-up that prints to a file writes each document at the first free name among
// the file chosen and its numbered names beside it ("declaracao.pdf",
// "declaracao-2.pdf", "declaracao-3.pdf"): a document never replaces a file that
// stands, of this session or an earlier one, and a run of several documents (several
// declarations, the receipt and its notice) keeps every one of them.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace impressao {

// The names of the printers the system knows.
extern std::function<QStringList()> Impressoras_Sistema;

// Shows the print set-up dialog and returns its result (QDialog::Accepted on Ok).
// Tests put a step of their own here that fills the dialog's printer and answers.
extern std::function<int(QPrintDialog&)> Mostra_Dialogo_Impressora;

// Opens the print set-up dialog over the chosen set-up; prepara gives the dialog its
// title and help. The dialog offers the system's printers and a PDF file. On Ok what
// the dialog holds becomes the chosen set-up; on cancel nothing changes. True on Ok.
bool Configura_Impressora(QWidget* pai, const std::function<void(QPrintDialog&)>& prepara);

// Whether the user has chosen a set-up in this session.
bool Impressora_Escolhida();
// Changes each time the user chooses a set-up.
int Geracao_Escolha();

// Makes the printer ready for a document: the chosen set-up, or the system's
// default printer when none was chosen.
void Aplica_Escolha(QPrinter& impressora);

// The PDF file of the chosen set-up; empty when the chosen set-up is not a file.
QString Arquivo_Escolhido();

// The n-th of arquivo's names, from 1: "a.pdf", "a-2.pdf", "a-3.pdf", ... A document
// goes to the first of them at which nothing stands, not even a link.
QString Nome_Numerado(const QString& arquivo, int n);

// Whether the chosen set-up can print: a file was chosen, or the system knows a printer.
bool Ha_Onde_Imprimir();

// The chosen set-up as it is kept between sessions: the printer's name ("Nome") or the
// PDF file ("Arquivo"), the paper's size in millimetres ("PapelLargura", "PapelAltura")
// and the orientation ("Orientacao": "Retrato" or "Paisagem"). Empty when none was chosen.
QVariantMap Escolha_Guardavel();

// Takes a set-up kept by an earlier session as the chosen one, as if the user had
// chosen it. A printer the system no longer knows, a file whose folder is gone, or a
// set-up without either leaves nothing chosen: documents go to the system's default
// printer. True when the set-up was taken.
bool Restaura_Escolha(const QVariantMap& guardada);

// Forgets the chosen set-up, as a session starts.
void Esquece_Escolha();

} // namespace impressao

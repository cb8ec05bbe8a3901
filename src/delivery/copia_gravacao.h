#pragma once
// The backup writer: the copy of one declaration built whole in memory, checked, and
// written into the CNPJ-root folder of the destination under a new name, then renamed
// into place; the run state that the progress window, the writer and the restore share.

#include "data/resultado.h"
#include "delivery/copia_formato.h"

#include <QByteArray>
#include <QString>

#include <functional>

// 2 while a backup runs, 1 while a restore runs.
extern int OperacaoCopia;
// Set by the progress window's Cancel (and by a stop answer): the current declaration
// is abandoned.
extern bool CancelaGravacaoCopia;
extern bool CancelaRecuperacaoCopia;
// The whole run stops after the current declaration.
extern bool InterrompeOperacaoCopia;
// Non-zero: the current declaration is tried again (the error number of the failure).
extern int ErroRepetirCopia;
// Declarations written (or restored) in this run.
extern int QtdCopiasGravadas;
// Free and total bytes of the destination's file system.
extern double EspacoLivreUnidade;
extern double EspacoTotalUnidade;

// The progress bar of the running operation (0 to 99); set by the progress window.
extern std::function<void(int)> Progresso_Copia;

// Clears the run flags and counters before the first declaration of a run.
void Zera_Estado_Copia();
// Gives the window system a turn, at most every Intervalo_Cede_Copia milliseconds, so
// that Cancel acts between rows without a turn for every row of a long copy.
void Cede_Copia();
extern int Intervalo_Cede_Copia;

// Free and total bytes of the file system holding the path: 0, or 1 when it cannot be
// measured.
int EspacoLivreDisco(const QString& caminho, double& livre, double& total);

// The result of a copy cut short by the Cancel button.
inline constexpr int CopiaCancelada = -1;

// The whole text of the copy of declaration id, in the code page: the tables 1 to 52,
// the families parent by parent, TRANSPORTE, the trailer, the CRC in the header.
// CancelaGravacaoCopia is looked at before each of the tables 1 to 52 (CopiaCancelada);
// a value that does not fit its encoding gives ErroConteudoCopia naming table and column.
Resultado Monta_Copia(qint64 id, QByteArray& texto);

// Writes the bytes into a new file of the path's folder and renames it into place: a
// file of that name stays whole until the new one is complete. The error number is a
// file error of the program (61 disk full, 57 device error, 70 permission denied, 75
// path or file access, 76 path not found) with the system's text. A copy that takes a
// name where nothing stood (substitui false) never replaces a file made there meanwhile:
// it fails then, as a path error.
Resultado Grava_Arquivo_Inteiro(const QString& caminho, const QByteArray& bytes, bool substitui = true);

// The existing copy of a declaration in the CNPJ-root folder: a valid copy whose
// DECLARACAO line has the same CNPJ, situation, kind, event and event date; "" when none.
// A failure to read the copy's layout from the database throws db::Erro.
QString Localiza_Copia_Existente(const QString& pastaRaiz, const DeclaracaoCopia& propria);
// The name of a new copy of the declaration in the CNPJ-root folder: NomeArquivoCopia,
// or, when a copy of another declaration holds that name (another event date of the
// same event), the name with "-" and the event date, then "-2", "-3" ... before ".DBK".
// A failure to read the copy's layout throws db::Erro.
QString Nome_Copia_Livre(const QString& pastaRaiz, const DeclaracaoCopia& propria);
// The description of "001220": Descricao_Declaracao, and for a special situation the
// event and its date.
QString Descricao_Declaracao_Copia(const DeclaracaoCopia& d);

// A failed declaration of a run, told once: the error numeroRepetir asks "001110" with
// Retry (ErroRepetirCopia set: the declaration again) or Cancel (cancela set); another
// error shows its text, with the question pergunta when the declaration is not the last
// of the selection (any answer but Yes sets cancela and stops the run).
void Informa_Falha_Copia(int numero, const QString& descricao, bool ultima, int numeroRepetir, bool& cancela,
                         const QString& pergunta, int icone);

// Writes the copy of declaration id below the folder and reports everything itself
// (questions, failures, the success message after the last of the selection).
void GravarCopia(const QString& pasta, qint64 id, double& livre, bool ultima);

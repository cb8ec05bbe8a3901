#pragma once
// The print primitives shared by every report of the program (the pending-issue
// report, the receipt, the import error list, the declaration), the printer they
// print on, and the jobs that the print-job window runs.
//
// The reports lay their pages out in character cells of "Courier New" on Printer();
// see platform/print/impressora.h for the position rules.

#include "platform/print/impressora.h"

#include <QList>
#include <QString>

#include <functional>

// The printer of every report. The windows install the system printer at start-up
// (InstalaImpressoraSistema, frmImprimir.h), which follows the print set-up; tests
// install a double or a PDF printer. Until one is installed, a printer that is not
// installed.
impressao::Impressora& Printer();
void DefineImpressora(impressao::Impressora* impressora);

// The text shown by each job when there is no printer.
inline constexpr const char* TextoSemImpressora = "Não há impressora instalada.";
// What follows it: the way to print to a PDF file, which the print set-up offers on a
// machine without printers.
inline constexpr const char* TextoImprimirEmPdf =
    "Para imprimir em um arquivo PDF, escolha em \"Declaração\", \"Configurar Impressão...\" a impressão em "
    "arquivo e o nome do arquivo, e imprima de novo.";

// What a job shows when there is no printer: TextoSemImpressora in a critical box
// captioned titulo, then TextoImprimirEmPdf in an information box.
void Avisa_Sem_Impressora(const QString& titulo);

// The text of the information box that tells where a document printed to a PDF file
// went: the file's path (Avisa_Impressoes_Em_Arquivo, frmImprimir.h).
QString Texto_Impresso_Em_Arquivo(const QString& arquivo);

// The running job's cancel flag: false while it runs, true once it was cancelled or
// failed. Every job tests it between rows and pages and stops when it is set.
extern bool CancelaImpressao;

// The job the print-job window runs.
enum TrabalhoImpressao : int {
    ImpressaoPendencias = 1, // the pending-issue report
    ImpressaoRecibo = 2,     // the delivery receipt and its penalty notice
    ImpressaoImportacao = 3, // the import error list
};
extern int TipoImpressao;

// The jobs, filled at start-up by the subsystems that own them. A job left empty
// prints nothing.
struct TrabalhosImpressao {
    std::function<void()> relatorioPendencias;    // ImprimeRelatorioPendencias
    std::function<void()> impressaoRecibo;        // Impressao_Recibo
    std::function<QString()> modeloNotificacao;   // the model of DadosNotificacao ("0".."3")
    std::function<void(int)> imprimeNotificacao;  // Imprime_Notificacao
    std::function<void()> verifImportacao;        // Impr_VerifImportacao
};
extern TrabalhosImpressao Trabalhos_Impressao;

// Runs the job of TipoImpressao: 2 is followed by the penalty notice when the
// notice model is "1", "2" or "3" and the receipt was neither cancelled nor failed.
void Executa_Trabalho_Impressao(int tipo);

// What a primitive does with a printer failure: report it (TrataErroImpressao) and
// return, or let it reach the caller, which abandons the whole document.
enum class FalhaImpressao { Relata, Propaga };

// Prints the text right-aligned on the current line (x = page width - text width - 1).
// A printer failure is shown by TrataErroImpressao and the routine returns.
void AjustaDireita(const QString& texto, FalhaImpressao falha = FalhaImpressao::Relata);

// y = y + dy; x = x. Failures reach the caller.
void PosicaoImpressao(double dy, double x);

// dy 0 ends the current line; any other dy moves the position down by dy without
// ending it. Then x = x. Failures reach the caller.
void AvancaLinha(double dy, double x);

// A rule from (x + x1, y + y1) to (page width - x2) cells right of that start and y2
// lines below it, with the pen width; then y = the end's y + dy. Failures reach the
// caller.
void ImprimeLinha(double y, double x, double x1, double y1, double x2, double y2, int caneta,
                  double dy);

// Prints the text word-wrapped to largura characters, each line starting at coluna,
// and returns the number of lines printed (also stored in *linhas when given). A
// word longer than the width is cut at the width, in bold, and the rest goes on in
// the next lines: no text is lost. A printer failure is shown by TrataErroImpressao
// and the routine returns the lines counted so far.
int ImprimeTexto(int largura, const QString& texto, double coluna, int* linhas = nullptr,
                 FalhaImpressao falha = FalhaImpressao::Relata);

// The lines ImprimeTexto prints, for reports that lay them out themselves: each piece
// with whether it is a word cut at the width (printed in bold).
struct LinhaQuebrada {
    QString texto;
    bool cortada = false;
};
QList<LinhaQuebrada> Quebra_Texto(int largura, const QString& texto);

// A job's printer failure: the first one of the job sets CancelaImpressao and is
// reported (TrataErroImpressao); the document is abandoned in every case.
void Abandona_Documento(const impressao::Erro& erro);

// The shared printer-error handler: 482 gives "Não foi possível imprimir, verifique a
// impressora."; a file error of a document for a PDF file (a full disk, a device
// error, ...) the catalogue's message for it, as the delivery file shows it; any other
// non-zero error its description; each in a critical box captioned "Atenção!"; then
// the default pointer.
void TrataErroImpressao(int numero, const QString& descricao);
// The text TrataErroImpressao shows for the error; empty for 0 (nothing to show).
QString Texto_Erro_Impressao(int numero, const QString& descricao);

// The issue reports (the pending issues of verification, the import errors) on
// Printer(), laid out from their left margin. Texto_Relatorio prints the text at x
// and ends the line, or with fica keeps the position on the line just after the text;
// Direita_Relatorio prints it ending at the margin's distance from the right edge;
// Regua_Relatorio draws the separator (pen 2) from margin to margin; Desce_Relatorio
// moves dy lines down, back to the margin. Printer failures reach the caller.
inline constexpr double MargemRelatorio = 7;
void Texto_Relatorio(double x, const QString& texto, bool negrito = false, bool fica = false);
void Direita_Relatorio(const QString& texto, bool negrito = false);
void Regua_Relatorio();
void Desce_Relatorio(double dy);

// The block that opens every page of the issue reports: two lines down, the two
// authorities in bold, the rule, then in the text's size the program and its year, the
// CNPJ with the year of the declaration's situation, the company name (54 characters)
// and the kind of the open declaration, and the rule. Ends at the margin on the rule.
void Imprime_Identificacao_Relatorio(double pontosTopo, double pontosTexto);

// Thrown by Cede_Relatorio once the report was cancelled or failed.
struct RelatorioInterrompido {};
// Between steps: the window repaints and Cancel is seen.
void Cede_Relatorio();

inline constexpr const char* TextoSemPendencia = "Não existe Pendência.";

// Runs a report's body: CancelaImpressao cleared; without a printer the critical box
// TextoSemImpressora and nothing runs. A cancel ends the body quietly; a printer
// failure abandons the document (Abandona_Documento); a database failure sets
// CancelaImpressao and is shown in a critical box captioned "Atenção!".
void Executa_Relatorio(const std::function<void()>& corpo);

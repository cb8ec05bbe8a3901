#pragma once
// The verification run: VerificaPendencias checks the open declaration as a whole.
//
// It recalculates and saves every calculated sheet, runs the checks of the
// identification sheets, the legal limits and the checks of the record-list and IPI
// sheets, records each finding as a pending issue of module 1 (pendencias.h), counts
// errors and warnings and stores the fiscal-parameter flags in PARAMETROS_FISCAIS.
//
// Everything the run writes (steps 2 to 16: issues, flags, recalculated sheets) is
// one transaction; the engine's saves nest in it as savepoints. A database failure,
// or a sheet that could not be calculated or saved, undoes all of it: the database
// is as before the run, the engine forgets what it read, the run's message says why,
// and the result is FalhaVerificacao. The verdict (Veredito_Verificacao) then
// blocks the writing of the declaration.

#include "shell/registros.h"

#include <QString>

#include <functional>
#include <vector>

// The caller's window as the run sees it: a progress bar, a frame caption and a
// yield to the window system. The wait window of the menu command and the delivery
// confirmation window each give one.
class ProgressoVerificacao {
  public:
    virtual ~ProgressoVerificacao() = default;
    // The progress bar, 0 to 100.
    virtual void Progresso(int valor) = 0;
    // The caption of the frame around the bar.
    virtual void Legenda(const QString& texto) = 0;
    // Lets the window repaint.
    virtual void Cede() = 0;
    // True for the delivery confirmation window: the recalculation batch announces
    // itself there ("Executando cálculos e transportes"); the wait window set that
    // caption itself when it opened.
    virtual bool AnunciaCalculos() const { return false; }
};

// A window that shows nothing (benchmarks and callers without a window).
class SemProgresso : public ProgressoVerificacao {
  public:
    void Progresso(int) override {}
    void Legenda(const QString&) override {}
    void Cede() override {}
};

// Results of VerificaPendencias besides a count of issues.
inline constexpr int SemDeclaracao = -1;    // the open declaration has no DECLARACAO row
inline constexpr int FalhaVerificacao = -2; // the run failed; nothing of it was kept

// The globals of the last run. SQLPendencias selects the run's issues in report
// order (the declaration number is written into it as a number); the list window and
// the report read it.
extern int TotalErros;
extern int TotalAvisos;
extern QString SQLPendencias;

// Runs the verification of Declaracao_Atual with the caller's window. Returns
// SemDeclaracao, FalhaVerificacao, or the number of errors and warnings recorded.
int VerificaPendencias(ProgressoVerificacao& janela);

// What the write dialogs need to know about the last run: a declaration may be
// written only when a run of it finished and found no error.
struct VereditoVerificacao {
    qint32 declaracao = 0;  // the declaration of the last run (0: none ran)
    bool concluida = false; // that run finished (false when it failed or returned -1)
    int erros = 0;
    int avisos = 0;
    bool PermiteGravar(qint32 id) const { return concluida && declaracao == id && erros == 0; }
};
VereditoVerificacao Veredito_Verificacao();

// ---------------------------------------------------------------------------
// Extension points: the checks of steps 9 to 12
//
// After the checks of sheets 01 to 03 the run walks Etapas_Verificacao() in order.
// Each entry names what it checks (a sheet code, or "LIMITES" for the legal limits),
// the progress the bar shows before it (-1: unchanged), the option of
// Declaracao_Atual that must be "1" for it to run (null: always) and its routine.
// An entry without a routine is skipped. The subsystem that brings a sheet fills its
// entry at start-up with Registra_Critica; the routine gets the entry's code (one
// routine may serve twin sheets: "42" and "44", "30" and "32") and the caller's
// window, and records what it finds with GravaPendencia. A routine that throws
// db::Erro fails the run; it must not catch and hide a database failure.
//
// The table, in run order:
//   LIMITES (progress 5)  the legal-limit and cross-sheet checks, which move the bar
//   28 (progress 80), 30, 32, 31, 33, 34
//   41 (progress 85) In_Comercio_Eletronico, 42 In_Royalties_Recebidos,
//   44 In_Royalties_Pagos, 43 In_Rendimentos_Brasil_Exterior,
//   45 In_Pagamentos_Brasil_Exterior, 50, 51 (51A and 51B), 52 In_Participacao_Coligadas,
//   53, 54, 55 In_Ativo_Exterior, 56 In_Fundos_Clubes, 57 In_Doacoes_Eleitorais,
//   58 In_Pj_Com_Exportadora, 59 In_Efetuou_Vendas_Exportadora, 60
//   19 (progress 90) In_IPI: the IPI checks, establishment by establishment (19 to 26)
using RotinaCritica = std::function<void(const QString& ficha, ProgressoVerificacao& janela)>;

struct EtapaVerificacao {
    QString ficha;
    int progresso = -1;
    Fixo<1> RegDeclaracao::*portao = nullptr;
    RotinaCritica rotina;
};

inline const QString EtapaLimites = QStringLiteral("LIMITES");

std::vector<EtapaVerificacao>& Etapas_Verificacao();
// Sets the routine of the entry with that code; false when the table has none.
bool Registra_Critica(const QString& ficha, RotinaCritica rotina);

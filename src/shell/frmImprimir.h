#pragma once
// The print-job window: shown modally, it runs the job of TipoImpressao 200 ms after
// it appears and closes itself when the job returns. Its Cancel (Enter or Esc) sets
// CancelaImpressao and abandons the printer's document; the job stops at its next
// test of the flag.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class frmImprimir : public QDialog {
    Q_OBJECT
  public:
    explicit frmImprimir(QWidget* pai = nullptr);

  protected:
    // Esc presses Cancel; the window closes only when the job returns.
    void reject() override { cancela(); }

  private:
    void executa();
    void cancela();

    QLabel* lblImprimindo_;
    QPushButton* cmdCancelar_;
    QTimer* timer_;
};

// Installs the system printer as the printer of every report: the printer, paper and
// file of the print set-up ("Configurar Impressão..."), the one kept by an earlier
// session until the user chooses again, else the system's default printer. Called once
// by the start-up of the windows.
void InstalaImpressoraSistema();

// From now on each document put in a PDF file is told in an information box with the
// file's path (Texto_Impresso_Em_Arquivo). Part of InstalaImpressoraSistema.
void Avisa_Impressoes_Em_Arquivo();

// The print set-up kept in the user's preferences becomes the chosen one
// (impressao::Restaura_Escolha); nothing kept, or a printer gone, leaves the default.
void Restaura_Impressora_Guardada();
// Keeps the chosen print set-up in the user's preferences for the next sessions.
bool Guarda_Impressora_Escolhida();

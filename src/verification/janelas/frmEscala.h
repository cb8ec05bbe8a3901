#pragma once
// The wait window of "Verificar Pendências": a progress bar in a frame. Once on
// screen it runs the verification from a one-shot timer, closes, and shows the issue
// list (frmVerifica), or "Não existe Pendência.", or nothing when the run returned -1
// or failed (the run has said why). It has no button: the run cannot be cancelled.

#include "verification/verificacao.h"

#include <QDialog>

class QGroupBox;
class QProgressBar;
class QTimer;

class frmEscala : public QDialog, public ProgressoVerificacao {
    Q_OBJECT
  public:
    explicit frmEscala(QWidget* pai = nullptr);

    void Progresso(int valor) override;
    void Legenda(const QString& texto) override;
    void Cede() override;

  protected:
    void showEvent(QShowEvent* evento) override;
    // Esc does nothing while the run waits or runs.
    void reject() override {}

  private:
    void executa();

    QGroupBox* FraAvisos_;
    QProgressBar* ProEscala_;
    QTimer* Timer1_;
};

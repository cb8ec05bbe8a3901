#pragma once
// The confirmation of the write: for each chosen declaration in turn it makes it the
// open declaration, verifies it again and sets itself by the result (errors: no
// writing; warnings only: writing allowed with a notice; none: writing allowed), then
// writes it to the chosen unit, skips it, or ends. A write the user gave up at an
// unreadable unit stays on the same declaration.

#include "verification/verificacao.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

class frmConfirmaGerar : public QDialog, public ProgressoVerificacao {
    Q_OBJECT
  public:
    frmConfirmaGerar(QList<qint32> declaracoes, QWidget* pai = nullptr);

    void Progresso(int valor) override;
    void Legenda(const QString& texto) override;
    void Cede() override;
    bool AnunciaCalculos() const override { return true; }

  protected:
    void reject() override;

  private:
    void CarregaUnidades();
    bool CarregaDeclaracao(qint32 id);
    void VerificaDeclaracaoGravar();
    void Verifica_E_Mostra();
    void Botao_Pronto();
    void Proxima_Declaracao_Gravar();
    void Gravar();
    void Pendencias();
    void Mostra_Declaracao();

    QList<qint32> declaracoes_;
    QStringList nomes_; // each declaration as the boxes name it, read as the window opens
    int atual_ = 0;
    QGroupBox* FraPendencias_;
    QProgressBar* ProEscala_;
    QLabel* Label1_;
    QLabel* lblmensagem_;
    QGroupBox* fraDrive_;
    QComboBox* cboUnidade_;
    QWidget* panBotoes_;
    QPushButton* cmdGravar_;
    QPushButton* cmdExibirpendencias_;
    QPushButton* cmdCancelar_;
    QPushButton* cmdEncerrar_;
    QTimer* Timer1_;
};

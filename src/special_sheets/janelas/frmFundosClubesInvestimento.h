#pragma once
// Sheet 56, investment funds and clubs: the fund's CNPJ, its position at the end of
// the period and its opening and closing dates.

#include "special_sheets/janelas/frmListaRegistros.h"

class CampoMascara;
class CampoNumero;

class frmFundosClubesInvestimento : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmFundosClubesInvestimento(QWidget* pai = nullptr);

    CampoMascara* TDBMNu_CNPJ = nullptr;
    CampoNumero* TDBNNu_Quotistas = nullptr;
    CampoNumero* TDBNNu_Quotas = nullptr;
    CampoNumero* TDBNVa_Patrimonio = nullptr;
    CampoMascara* TDBMDataAbertura = nullptr;
    CampoMascara* TDBMDataEncerramento = nullptr;

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    bool Critica_Saida(QWidget* controle) override;
    void Ajusta_Grade() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    QString cnpjValido_;
    QString aberturaValida_;
    QString encerramentoValido_;
};

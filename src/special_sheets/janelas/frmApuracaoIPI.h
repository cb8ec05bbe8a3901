#pragma once
// Sheet 20: the IPI balance of the current establishment by month and part of a
// month; the months offered are those of the establishment's activity.

#include "shell/controle_dados.h"
#include "special_sheets/janelas/frmListaEstabelecimento.h"

class CampoNumero;
class ComboDados;
class QLineEdit;

class frmApuracaoIPI : public frmListaEstabelecimento {
    Q_OBJECT
  public:
    explicit frmApuracaoIPI(QWidget* pai = nullptr);

    ComboDados* cmbMes = nullptr;
    ComboDados* cmbPeriodo = nullptr;
    ComboDados* cmbMovimento = nullptr;
    CampoNumero* TDBNVa_SaldoPAnterior = nullptr;
    CampoNumero* TDBNVa_Debito = nullptr;
    CampoNumero* TDBNVa_Credito = nullptr;
    CampoNumero* TDBVa_SaldoApurado = nullptr;
    QLineEdit* TDBVa_CredorDevedor = nullptr;

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    void Apos_Cancelar() override;
    void Apos_Confirmar() override;
    void Linha_Mudou() override;
    bool Critica_Saida(QWidget* controle) override;
    void showEvent(QShowEvent* evento) override;

  private:
    void Carrega_Meses();
    void Movimento_Mudou();
    void Calcula_Saldo();
    void Abre_Mes(bool aberto);

    ControleDados DaCB_PAMES, DaCB_PERIODO, DaCB_SIM_NAO;
};

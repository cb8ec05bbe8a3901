#pragma once
// Sheet 57, electoral donations: the beneficiary's CNPJ, its kind and the form of the
// donation chosen by name, and the value.

#include "special_sheets/janelas/frmListaRegistros.h"

#include "shell/controle_dados.h"

class CampoMascara;
class CampoNumero;
class ComboDados;

class frmDoacoesEleitorais : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmDoacoesEleitorais(QWidget* pai = nullptr);

    CampoMascara* TDBMNu_CNPJ = nullptr;
    ComboDados* cmbTipoBeneficiario = nullptr;
    ComboDados* cmbFormaDoacao = nullptr;
    CampoNumero* TDBNValor = nullptr;

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    bool Critica_Saida(QWidget* controle) override;

  private:
    ControleDados daTipos_;
    ControleDados daFormas_;
    QString cnpjValido_;
};

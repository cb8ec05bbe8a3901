#pragma once
// Sheet 54, income withheld at source: the paying source's CNPJ and name, whether it
// is a public body (which narrows the revenue codes), the revenue code (which opens
// the withheld amounts it takes) and the amounts.

#include "special_sheets/janelas/frmListaRegistros.h"

#include "shell/controle_dados.h"

class CampoMascara;
class CampoNumero;
class CampoTexto;
class ComboDados;

class frmDemIRCSLLRetFonte : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmDemIRCSLLRetFonte(QWidget* pai = nullptr);

    CampoMascara* TDBMNu_CNPJ = nullptr;
    CampoTexto* TDBTNo_PJ = nullptr;
    ComboDados* cmbOrgaoPublico = nullptr;
    ComboDados* cmbCodReceita = nullptr;
    CampoNumero* TDBNVa_Rendimento_Bruto = nullptr;
    CampoNumero* TDBNVa_IRRF = nullptr;
    CampoNumero* TDBNVa_CSLLRF = nullptr;
    CampoNumero* TDBNVa_ContPrev = nullptr;

    // Opens the amounts the answer and the revenue code take; the others hold 0.
    void Habilita_Valores_Receita();

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    void Apos_Confirmar() override;
    void Apos_Cancelar() override;
    bool Critica_Saida(QWidget* controle) override;

  private:
    void filtra_receitas(const std::optional<QString>& orgao);

    ControleDados daSimNao_;
    ControleDados daReceitas_;
    QString cnpjValido_;
    bool filtrando_ = false;
};

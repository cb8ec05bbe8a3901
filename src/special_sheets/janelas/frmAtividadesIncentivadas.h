#pragma once
// Sheet 28, incentivised activities: the benefit chosen by name narrows the projects
// offered; the validity dates are refused on leaving when malformed.

#include "special_sheets/janelas/frmListaRegistros.h"

#include "shell/controle_dados.h"

class CampoMascara;
class CampoTexto;
class ComboDados;

class frmAtividadesIncentivadas : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmAtividadesIncentivadas(QWidget* pai = nullptr);

    ComboDados* cmbBeneficioFiscal = nullptr;
    ComboDados* cmbProjeto = nullptr;
    CampoTexto* TDBTAtoConcessorio = nullptr;
    CampoMascara* TDBMVigencia[2] = {};

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    void Apos_Confirmar() override;
    void Apos_Cancelar() override;
    bool Critica_Saida(QWidget* controle) override;

  private:
    void projetos_todos();

    ControleDados daBeneficios_;
    ControleDados daProjetos_;
    QString vigenciaValida_[2];
    bool carregando_ = false;
};

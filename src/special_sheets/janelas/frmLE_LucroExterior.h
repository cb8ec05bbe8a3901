#pragma once
// The window of sheet 34: the companies abroad, their classification, country,
// leader answer (branches and agencies only), share and figures. The list's current
// row is the current company, the one sheet 35 shows.

#include "shell/controle_dados.h"
#include "special_sheets/janelas/frmListaRegistros.h"

class CampoNumero;
class CampoTexto;
class ComboDados;

class frmLE_LucroExterior : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmLE_LucroExterior(QWidget* pai = nullptr);

    QString Ultima_Participacao_Valida = QStringLiteral("0");

    CampoTexto* TDBTNomeEmpresa = nullptr;
    ComboDados* cmbClassifiscal = nullptr;
    ComboDados* cmbPais = nullptr;
    QWidget* PictureEmpresaLider = nullptr;
    ComboDados* cmbEmpresaLider = nullptr;
    CampoNumero* tdbNVa_Participacao = nullptr;
    CampoNumero* TDBNVa_Ativo_Total = nullptr;
    CampoNumero* TDBNVa_Patrimonio_Liquido = nullptr;
    CampoNumero* TDBNVa_Lucros_Disponibilizados = nullptr;
    CampoNumero* TDBNVa_IR_Fonte = nullptr;

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    void Linha_Mudou() override;
    bool Critica_Saida(QWidget* controle) override;

  private:
    void classificacao_mudou();

    ControleDados DaPais, DaClassFiscal, DaSimNao;
};

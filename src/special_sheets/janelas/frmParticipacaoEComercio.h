/*
 * Declares two list windows that differ in how much they add to frmListaRegistros. The sheet 52
 * window overrides the entry hooks and keeps fallback values for refused fields; the sheet 41
 * window only adds its combos and their code tables.
 */
#pragma once
// The windows of sheet 52 (participations in affiliated and controlled companies)
// and sheet 41 (electronic commerce by country).

#include "shell/controle_dados.h"
#include "special_sheets/janelas/frmListaRegistros.h"

class CampoMascara;
class CampoNumero;
class CampoTexto;
class ComboDados;

class frmParticipacaoColigadaControlada : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmParticipacaoColigadaControlada(QWidget* pai = nullptr);

    // What a refused field goes back to. Set when an entry starts and renewed each time the field
    // passes its check; the percentages are texts, "0" for a new item.
    QString Ultimo_CNPJ_Valido, Ultimo_Percentual_Total_Valido = QStringLiteral("0"),
                                Ultimo_Percentual_Votante_Valido = QStringLiteral("0");

    ComboDados* cmbPais = nullptr;
    CampoMascara* TDBMNu_CNPJ = nullptr;
    CampoTexto* TDBTNo_PJ = nullptr;
    CampoNumero* TDBNVa_Total = nullptr;
    CampoNumero* TDBNVa_Percentual_Total = nullptr;
    CampoNumero* TDBNVa_Percentual_Votante = nullptr;
    CampoNumero* TDBNVa_Result_Patrimonial = nullptr;

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    bool Critica_Saida(QWidget* controle) override;
    QWidget* Primeiro_Campo() const override;

  private:
    void resultado_patrimonial();
    // The country rows behind cmbPais, loaded in the constructor.
    ControleDados daCB_PAIS;
};

class frmComercioEletronico : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmComercioEletronico(QWidget* pai = nullptr);

    ComboDados* cmbPais = nullptr;
    ComboDados* cmbHomepageDisponivel = nullptr;
    ComboDados* cmbServidorDisponivel = nullptr;

  private:
    ControleDados DaPais, DaSimNao;
};

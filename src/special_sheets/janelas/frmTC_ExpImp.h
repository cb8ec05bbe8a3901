#pragma once
// The window of sheets 30 (exports) and 32 (imports): the operations of the sheet in
// their fixed order, and the entry panel whose fields open, close and clear by the
// operation's type and, on sheet 30, by the arbitration box. The list's current row is
// the current operation of its direction, the one sheets 31 and 33 show.

#include "shell/controle_dados.h"
#include "special_sheets/janelas/frmListaRegistros.h"
#include "special_sheets/tc_rotinas.h"

#include <QList>

class CampoMascara;
class CampoNumero;
class CampoTexto;
class ComboDados;
class QCheckBox;

class frmTC_ExpImp : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmTC_ExpImp(QWidget* pai = nullptr);

    // Applies the chosen type to the entry panel (nothing while the list is browsed):
    // the values are cleared unless Preserva_Valores is set, which one use clears.
    void Aplica_Tipo_Operacao();
    void Limpa_Campos_Operacao();
    // The fields of each group opened, closed or cleared by the type, the box and the
    // sheet; the pseudo-type 6 (the list is browsed) enables every field again.
    void Habilita_Campos_Operacao(int tipo);

    bool Preserva_Valores = false;
    QString Ultimo_NCM_Valido, Ultimo_CNC_Valido;
    QString Tipo_Operacao_Anterior;

    ComboDados* cmbTipoOperacao = nullptr;
    CampoTexto* TDBTDescricao = nullptr;
    CampoNumero* TDBNVa_Total = nullptr;
    CampoMascara* TDBMCo_Produto_NCM = nullptr;
    CampoNumero* TDBMQt_produto_NCM = nullptr;
    ComboDados* cmbUnidadeMedida = nullptr;
    QCheckBox* chkAjuste = nullptr;
    ComboDados* cmbMetodo = nullptr;
    CampoNumero* TDBNVa_Preco_Medio_Praticado = nullptr;
    CampoNumero* TDBNVa_Preco_Medio_Apurado = nullptr;
    CampoNumero* TDBNVa_Ajuste = nullptr;
    CampoNumero* TDBNVa_Juros = nullptr;
    CampoNumero* TDBNVa_Taxa_Juros_Minima = nullptr;
    CampoNumero* TDBNVa_Taxa_Juros_Maxima = nullptr;
    CampoMascara* TDBMCo_Natureza_CNC = nullptr;
    ComboDados* cmbMoeda = nullptr;

  protected:
    QVariant Valor_Campo(QWidget* controle) const override;
    void Define_Campo(QWidget* controle, const QVariant& valor) override;
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    void Apos_Confirmar() override;
    void Apos_Cancelar() override;
    void Linha_Mudou() override;
    bool Critica_Saida(QWidget* controle) override;

  private:
    int tipo() const;
    void aplica_estados();
    void limpa(QWidget* controle);
    QList<QWidget*> grupo(int g) const;

    QString ficha_;
    QString tipoAnterior_; // the family's copy of Tipo_Operacao_Anterior
    bool mostrando_ = false;
    ControleDados DaTipoOperacao, DaMetodo, DaUnidadeMedida, DaMoeda;
};

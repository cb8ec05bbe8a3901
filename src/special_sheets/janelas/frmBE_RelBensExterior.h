#pragma once
// Sheet 55, assets abroad: the type picked in a tree of classes or typed as its code,
// the country, the description and the two values of the period.

#include "special_sheets/janelas/frmListaRegistros.h"

#include "shell/controle_dados.h"

class CampoMascara;
class CampoNumero;
class CampoTexto;
class ComboDados;
class QTreeWidget;
class QTreeWidgetItem;

class frmBE_RelBensExterior : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmBE_RelBensExterior(QWidget* pai = nullptr);

    QPushButton* cmdTipoAtivo = nullptr;
    CampoMascara* TDBMTipoAtivo = nullptr;
    QLabel* lblTipoAtivo = nullptr;
    QTreeWidget* trvTipoAtivo = nullptr;
    ComboDados* cmbPais = nullptr;
    CampoTexto* TDBTDescricao = nullptr;
    CampoNumero* TDBNVa_AnoAnterior = nullptr;
    CampoNumero* TDBNVa_AnoCalendario = nullptr;

    // "...": the tree of types, built when marked, shown with the focus.
    void Abre_Arvore();

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    void Apos_Cancelar() override;
    void Linha_Mudou() override;
    bool Critica_Saida(QWidget* controle) override;
    void Ajusta_Grade() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void monta_arvore();
    // A type node picked: its code in the field, its name in the label.
    void escolhe(QTreeWidgetItem* no);
    void mostra_tipo(const QString& codigo, const QString& nome);
    void fecha_arvore();

    ControleDados daPais_;
    bool remontar_ = true;
    // The type the entry began with or last accepted: a refused typed code returns to it.
    QString codigoValido_;
    QString nomeValido_;
};

#pragma once
// Sheet 60: the sales revenue of each establishment with its preponderant economic
// activity, under the company's total gross sales revenue that the program derives
// from other sheets and stores in the declaration whenever the window opens, loses
// the focus or closes, when it differs from the stored one.

#include "special_sheets/janelas/frmListaEstabelecimento.h"

class CampoMascara;
class CampoNumero;
class QLabel;
class QPushButton;

class frmReceitaBrutaEstabelecimento : public frmListaEstabelecimento {
    Q_OBJECT
  public:
    explicit frmReceitaBrutaEstabelecimento(QWidget* pai = nullptr);
    ~frmReceitaBrutaEstabelecimento() override;

    CampoNumero* TDBNumber2 = nullptr;
    CampoMascara* TDBMNu_CNPJ = nullptr;
    CampoNumero* TDBNReceita_Bruta = nullptr;
    CampoMascara* TDBMAtEcon = nullptr;
    QPushButton* cmdAtEcon = nullptr;
    RotuloNome* lblAtEcon = nullptr;
    QTreeWidget* trvAtEcon = nullptr;

    // Stores the total when it differs from the stored one (Guarda_Va_RBT), and tells
    // an out-of-range one so stored ("600080").
    void Atualiza_Total();

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    void Apos_Confirmar() override;
    void Apos_Cancelar() override;
    void Linha_Mudou() override;
    bool Critica_Saida(QWidget* controle) override;
    void No_Clicado(QTreeWidget* arvore, QTreeWidgetItem* no, bool escolhe) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    // Shows the total; one that cannot be read leaves the field empty and is told once
    // until a read succeeds again.
    void Mostra_Total();
    void Mostra_Atividade(const QString& nome);

    bool montarArvore_ = true;
    bool estouroNaCarga_ = false;
    bool atualizando_ = false;
    bool totalIlegivel_ = false;
    QString atividadeAceita_;
    QString nomeAceito_;
    QMetaObject::Connection foco_;
};

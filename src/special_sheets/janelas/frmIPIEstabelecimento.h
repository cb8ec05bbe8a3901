#pragma once
// Sheet 19: the company's establishments that are industrial or treated as
// industrial for IPI. The row chosen in the list is the current establishment, whose
// IPI sheets 20 to 26 the IPI folder opens.

#include "shell/controle_dados.h"
#include "special_sheets/janelas/frmListaEstabelecimento.h"

class CampoMascara;
class ComboDados;
class QCheckBox;
class QLabel;
class QPushButton;

class frmIPIEstabelecimento : public frmListaEstabelecimento {
    Q_OBJECT
  public:
    explicit frmIPIEstabelecimento(QWidget* pai = nullptr);

    CampoMascara* tdbmCNPJEstabelecimento = nullptr;
    CampoMascara* tdbmTipoEstab = nullptr;
    QPushButton* cmdTipoEstab = nullptr;
    RotuloNome* lblTipoEstab = nullptr;
    QTreeWidget* trvTipoEstab = nullptr;
    QCheckBox* ChKSubstituto = nullptr;
    QCheckBox* ChKSubstituido = nullptr;
    CampoMascara* tdbmDaPeriodoInicial = nullptr;
    QLabel* lblA = nullptr;
    CampoMascara* tdbmDaPeriodoFinal = nullptr;
    QLabel* lblB = nullptr;
    ComboDados* cboEscrituracao = nullptr;

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    void Apos_Confirmar() override;
    void Apos_Cancelar() override;
    void Linha_Mudou() override;
    bool Critica_Saida(QWidget* controle) override;
    void No_Clicado(QTreeWidget* arvore, QTreeWidgetItem* no, bool escolhe) override;

  private:
    void Monta_Arvore_Tipo_Estabelecimento();
    void Mostra_Tipo(const QString& nome);
    void Periodo_Aberto(bool aberto);
    // A start or end date has just reached four digits.
    void Data_Digitada(CampoMascara* campo);
    bool Outro_Estabelecimento() const;
    void Atualiza_Nos();

    ControleDados daSimNao;
    bool montarArvore_ = true;
    bool criticandoData_ = false;
};

#pragma once
// The windows of the amounts by country (sheets 42 to 45): the country and one field
// per amount of the sheet, each captioned as its grid column.

#include "special_sheets/janelas/frmListaRegistros.h"

#include "shell/controle_dados.h"

class CampoNumero;
class ComboDados;

class frmValoresPais : public frmListaRegistros {
    Q_OBJECT
  public:
    frmValoresPais(Familia familia, const QString& nomeJanela, const QString& nomeGrade, QWidget* pai = nullptr);

    ComboDados* cmbPais = nullptr;
    QList<CampoNumero*> valores;

  protected:
    void Apos_Incluir() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    ControleDados daPais_;
};

// Sheet 43 (frmRendimentosRelativos), 45 (frmPagamentosRemessas), 42 and 44
// (frmRoyaltiesRecebidosPagos), for the sheet now open.
frmValoresPais* Nova_Rendimentos_Relativos();
frmValoresPais* Nova_Pagamentos_Remessas();
frmValoresPais* Nova_Royalties();

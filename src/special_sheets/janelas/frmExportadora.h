#pragma once
// The windows of the trading-company sheets: 58 (frmPjComExportadora) and 59
// (frmEfetuouVendasExportadora): a CNPJ, an NCM and the sheet's amounts, the CNPJ and
// the NCM refused on leaving when malformed.

#include "special_sheets/janelas/frmListaRegistros.h"

class CampoMascara;
class CampoNumero;

class frmExportadora : public frmListaRegistros {
    Q_OBJECT
  public:
    struct Valor {
        const char* nome;
        const char* campo;
        const char* rotulo;
    };
    frmExportadora(Familia familia, const QString& nomeJanela, const QString& nomeGrade, const char* nomeCNPJ,
                   const QString& rotuloCNPJ, const QList<Valor>& valores, QWidget* pai = nullptr);

    CampoMascara* cnpj = nullptr;
    CampoMascara* TDBMCo_NCM = nullptr;
    QList<CampoNumero*> valores;

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    bool Critica_Saida(QWidget* controle) override;

  private:
    QString cnpjValido_;
    QString ncmValido_;
};

frmExportadora* Nova_PjComExportadora();
frmExportadora* Nova_EfetuouVendasExportadora();

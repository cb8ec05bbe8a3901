#pragma once
// The window of sheet 53 (frmDadosSucessora): the successor companies, with the
// declaration's event and its date above the list. With the events "2" and "3" the
// percentage is neither asked nor shown, and one successor is the most.

#include "special_sheets/janelas/frmListaRegistros.h"

class CampoMascara;
class CampoNumero;
class CampoTexto;

class frmDadosSucessora : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmDadosSucessora(QWidget* pai = nullptr);

    QLabel* lblTitulo1 = nullptr; // the event
    QLabel* lblTitulo2 = nullptr; // the event date
    CampoMascara* tdbmNu_CNPJ_Sucessora = nullptr;
    CampoTexto* TDBTNo_Empresarial = nullptr;
    CampoNumero* TDBNVa_Percentual_Patrimonio_Liquido = nullptr;

  protected:
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    bool Critica_Saida(QWidget* controle) override;
    void Ajusta_Grade() override;

  private:
    QString lembrado_; // the CNPJ a refused entry gets back
};

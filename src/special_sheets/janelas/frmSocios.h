#pragma once
// The windows of sheets 50 (frmIdentificacaoSocios), 51A (frmRendimentosSocios) and
// 51B (frmRendimentosDirigentes): partners, holders and directors, one class for the
// three as one family serves them, told apart by the sheet code.

#include "special_sheets/janelas/frmListaRegistros.h"

#include <QMap>

class CampoMascara;
class CampoNumero;
class CampoTexto;
class ComboDados;
class ControleDados;

class frmSocios : public frmListaRegistros {
    Q_OBJECT
  public:
    explicit frmSocios(const QString& ficha, QWidget* pai = nullptr);

    ComboDados* cmbPais = nullptr;
    ComboDados* cmbIn_PF_PJ = nullptr;
    CampoMascara* TDBMNu_CPF_CNPJ = nullptr;
    CampoTexto* TDBTNo_PF_PJ = nullptr;
    ComboDados* cmbIn_Qualificacao_Socio = nullptr;
    CampoNumero* TDBNVa_Percentual_Total = nullptr;
    CampoNumero* TDBNVa_Percentual_Votante = nullptr;
    CampoMascara* TDBMNu_CPF_Representante = nullptr;
    ComboDados* cmbIn_Qualificacao_Repre = nullptr;

    // Reloads the qualification lists for the chosen country and kind, and sets the
    // number's mask (sheets 50 and 51A).
    void Filtra_Qualificacao();

  protected:
    void Define_Campo(QWidget* controle, const QVariant& valor) override;
    void Apos_Incluir() override;
    void Apos_Alterar() override;
    void Apos_Confirmar() override;
    void Apos_Cancelar() override;
    bool Critica_Saida(QWidget* controle) override;
    QWidget* Primeiro_Campo() const override;

  private:
    ComboDados* combo(const QString& nome, ControleDados*& fonte, const QString& tabela,
                      const QString& listField, const QString& boundColumn);
    void recarrega_listas();
    void pais_mudou();
    void tipo_mudou();
    void lembra_atuais();

    QString ficha_;
    bool s50_ = false, s51A_ = false;
    ControleDados* daCB_PAIS = nullptr;
    ControleDados* DaCB_TIPO_CONTRIBUINTE = nullptr;
    ControleDados* daCB_QUALIFICACAO_SOCIO = nullptr;
    ControleDados* daCB_QUALIFICACAO_REPRE_LEGAL = nullptr;
    bool carregando_ = false;
    QMap<QString, QVariant> lembrado_; // the values a refused field gets back
};

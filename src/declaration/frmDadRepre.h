#pragma once
// Sheet 03: the company's legal representative and the person responsible for the
// declaration, bound to the declaration's REPRESENTANTE_RESPONSAVEL row. Every field
// is stored when it is left; the two CPFs are checked by their digits, a new
// representative CPF is announced once, and the CRC's UF must be a known state.

#include "declaration/janelas_gerais.h"

#include <QVariantList>
#include <QWidget>

#include <array>

class CampoMascara;
class CampoTexto;
class QLineEdit;

class frmDadRepre : public QWidget {
    Q_OBJECT
  public:
    explicit frmDadRepre(QWidget* pai = nullptr);

    // Index 0 the representative, 1 the responsible.
    std::array<CampoTexto*, 2> TDBTNome{};
    std::array<CampoMascara*, 2> tdbmCPF{};
    std::array<CampoTexto*, 2> TDBTDDDTel{}, TDBTTel{}, TDBTCxPostal{}, TDBTDDDFax{}, TDBTFax{}, TDBTEMail{};
    CampoTexto* TDBTCRC = nullptr;
    CampoTexto* TDBMUF_CRC_Responsavel = nullptr;

    // The check run when a field is left: false keeps the focus in the field. A field
    // that passes is stored.
    bool Sai_Campo(QLineEdit* campo);
    // The CPF rule: true when the field must keep the focus.
    bool CriticaCPFRepresentante(CampoMascara* cpf);
    // Writes every field into the row (nothing while a message box is open) when one
    // differs from what the row holds: what it held when read, or what the last store
    // that succeeded wrote.
    void Grava();

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    QString Coluna(QLineEdit* campo) const;
    QString Armazenado(const QString& coluna) const;
    void Carrega();
    // The fields' values and the declaration, in the order of the fields; with
    // `colunas`, their columns too.
    QVariantList Valores(QStringList* colunas) const;

    QString ufValida_;
    bool saindo_ = false;
    bool fechando_ = false;  // the focus leaving a field as the window closes checks nothing
    GravacaoLinha gravacao_{QStringLiteral("REPRESENTANTE_RESPONSAVEL")};
};

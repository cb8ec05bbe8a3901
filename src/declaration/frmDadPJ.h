#pragma once
// Sheet 02: the company's registration data in the open declaration's DECLARACAO row:
// name, legal nature, economic activity, address, telephones, post-office box and
// e-mail. Every field is stored when it is left. The legal-nature and activity codes
// are checked against their tables (typed, or picked in a tree under "..."), the two
// UFs against CB_UF, and the municipality is chosen among those of the address's UF.
// The name, codes and UF are kept in step in Declaracao_Atual, and the name in the
// main window's identification panels.

#include "declaration/janelas_gerais.h"

#include <QString>
#include <QVariantList>
#include <QWidget>

#include <utility>
#include <vector>

namespace db {
class Erro;
}

class CampoMascara;
class RotuloNome;
class CampoTexto;
class ComboDados;
class ControleDados;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmDadPJ : public QWidget {
    Q_OBJECT
  public:
    explicit frmDadPJ(QWidget* pai = nullptr);

    // The item role that holds a picker node's key, and the characters of an
    // activity's name that its label shows.
    static constexpr int PapelChave = Qt::UserRole;
    static constexpr int TamanhoNomeAtividade = 110;

    CampoTexto* TDBTNome = nullptr;
    CampoMascara* tdbmNatJur = nullptr;
    RotuloNome* lblNatJur = nullptr;
    QPushButton* cmdNatJur = nullptr;
    QTreeWidget* trvNatJur = nullptr;
    CampoMascara* TDBMAtEcon = nullptr;
    RotuloNome* lblAtEcon = nullptr;
    QPushButton* cmdAtEcon = nullptr;
    QTreeWidget* trvAtEcon = nullptr;
    ComboDados* cmbTipo_Logradouro = nullptr;
    CampoTexto* TDBTLogradouro = nullptr;
    CampoTexto* TDBTNumero = nullptr;
    CampoTexto* TDBTComplemento = nullptr;
    CampoTexto* TDBTBairro = nullptr;
    CampoTexto* TDBMUF_Logradouro = nullptr;
    ComboDados* cmbMunicipio = nullptr;
    CampoMascara* TDBMCEP = nullptr;
    CampoTexto* TDBTDDDTel = nullptr;
    CampoTexto* TDBTTel = nullptr;
    CampoTexto* TDBTDDDFax = nullptr;
    CampoTexto* TDBTFax = nullptr;
    CampoTexto* TDBTCxPostal = nullptr;
    CampoTexto* TDBMUF_Caixa_Postal = nullptr;
    CampoMascara* TDBMCEPCxPostal = nullptr;
    CampoTexto* TDBTEMail = nullptr;

    // The check run when a field or list is left: false keeps the focus in it. A field
    // that passes is stored.
    bool Sai_Campo(QWidget* campo);
    // Whether the typed code names a legal nature (an activity); when it does, the
    // code and name go into Declaracao_Atual and the name into the label.
    bool Localiza_NaturezaJuridica();
    bool Localiza_AtividadeEconomica();
    // The pickers, built on the first click of their "..." button.
    void Monta_Arvore_NaturezaJuridica();
    void Monta_Arvore_AtividadeEconomica();
    // A click on a node of a picker, and the choice that closes it (double click, or
    // Enter on a node without children).
    void Clica_No(QTreeWidget* arvore, QTreeWidgetItem* no);
    void Escolhe_No(QTreeWidget* arvore);
    // Writes every field into the row (nothing while a message box is open) when one
    // differs from what the row holds: what it held when read, or what the last store
    // that succeeded wrote. A code that names nothing is replaced by the one in
    // Declaracao_Atual first.
    void Grava();

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    static void Informa_Erro(const db::Erro& e);
    static bool Nome_Do_Codigo(const QString& sql, const QString& codigo, QString& nome);
    // The bound fields and their columns of DECLARACAO.
    std::vector<std::pair<QWidget*, QString>> Campos() const;
    // The fields' values in the order of Campos(), and the declaration.
    QVariantList Valores() const;
    // The columns of Campos(), in its order.
    QStringList Colunas() const;
    void Carrega();
    // Puts the stored code back into a code field, with its name.
    void Restaura_Codigo(CampoMascara* campo);
    void Recarrega_Municipios(const QString& uf);
    void Esvazia_Municipio();
    void UF_Digitada(const QString& texto);
    bool Sai_UF_Logradouro();
    bool Sai_UF_Caixa_Postal();
    void Grava_Nome();
    void Mostra_Arvore(QTreeWidget* arvore);
    void Oculta_Arvore(QTreeWidget* arvore);

    ControleDados* dados_ = nullptr;
    ControleDados* municipios_ = nullptr;
    ControleDados* tiposLogradouro_ = nullptr;
    bool montarNatJur_ = true;
    bool montarAtEcon_ = true;
    QTreeWidgetItem* noNatJur_ = nullptr;
    QTreeWidgetItem* noAtEcon_ = nullptr;
    QString chaveAtEcon_;      // first four characters of the last activity key clicked
    int tamanhoChaveNatJur_ = 0;
    QString ufCaixaValida_;
    bool saindo_ = false;
    bool fechando_ = false;  // the focus leaving a field as the window closes checks nothing
    GravacaoLinha gravacao_{QStringLiteral("DECLARACAO")};
};

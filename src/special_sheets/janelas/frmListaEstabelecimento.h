#pragma once
// What the windows of sheets 19 and 60 share beyond the record-list window: the
// establishment field that shows the company's CNPJ root as fixed text and takes the
// six digits of the branch, the field that was last accepted there, entry fields made
// of a code field with a "..." button and a label, the hidden picker trees, check
// boxes bound to yes/no columns, and the messages of the window's field checks.

#include "special_sheets/janelas/frmListaRegistros.h"

#include <initializer_list>

class CampoMascara;
class RotuloNome;
class QTreeWidget;
class QTreeWidgetItem;

class frmListaEstabelecimento : public frmListaRegistros {
    Q_OBJECT
  public:
    using frmListaRegistros::frmListaRegistros;

  protected:
    // The establishment field, with the mask of the open declaration's root.
    CampoMascara* Novo_Campo_CNPJ(const QString& nome);
    // A row of a code field and its companions (a "..." button, a label); the row is
    // bound in the code field's place and hands it the focus.
    QWidget* Composto(QWidget* campo, std::initializer_list<QWidget*> outros);
    // A code field of the mask (its width that of the exemplo) with its "..." button
    // and its name label, in one row that Composto makes.
    struct CodigoComSeletor {
        CampoMascara* campo;
        class QPushButton* botao;
        RotuloNome* rotulo;
        QWidget* linha;
    };
    CodigoComSeletor Codigo_Com_Seletor(const QString& nomeCampo, const QString& mascara, const QString& exemplo,
                                        const QString& nomeBotao, const QString& nomeRotulo);
    // A hidden picker tree of the given height in twips; Esc and leaving it hide it,
    // Enter on a node chooses it as a double click does.
    QTreeWidget* Nova_Arvore(const QString& nome, double alturaTwips);
    void Mostra_Arvore(QTreeWidget* arvore);
    // A chosen node of a picker tree (a click, or a double click when escolhe is set).
    virtual void No_Clicado(QTreeWidget* /*arvore*/, QTreeWidgetItem* /*no*/, bool /*escolhe*/) {}
    static constexpr int PapelChave = Qt::UserRole;

    // A field check's message in the window's mode (critical icon, OK); the answer.
    int Aviso(const QString& codigo, const QVariantList& parametros = {}, int botoes = 16);
    // The entry panel's fields keep dark text while the panel is locked for browsing.
    void Texto_Legivel();
    // The white or grey of a field that is open or locked.
    static void Pinta(QWidget* campo, bool aberto);

    QVariant Valor_Campo(QWidget* controle) const override;
    void Define_Campo(QWidget* controle, const QVariant& valor) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    CampoMascara* campoCnpj_ = nullptr;
    QString cnpjAceito_; // the six digits last accepted in the establishment field
};

#pragma once
// The declaration's navigator on the left of the main window: the folder buttons and,
// under the open folder's button, that folder's tree of nodes, filled from the node
// tables of shell/fichas_declaracao.h. Selecting a node opens its sheet window through
// the dispatcher (Abre_Ficha_No), which unloads the open sheet window first; the open
// folder and node are remembered when the declaration's windows close and reopened
// when they show again.
//
// Tree nodes are numbered from 1 in the order they were added, and each carries its
// key "n" followed by its entry's Chave.

#include <QObject>
#include <QString>

#include <array>

class MDIVorn;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class ArvoresPastas : public QObject {
    Q_OBJECT
  public:
    explicit ArvoresPastas(MDIVorn* principal);
    ~ArvoresPastas() override;

    // Folders and trees.
    void Abre_Pasta(int pasta);
    void Limpa_Arvores();
    void Preenche_Arvore(int pasta);
    void Oculta_Arvores();
    void Expande_Grupo(const QString& titulo, int pasta);
    void Atualiza_Botoes();

    // The user's click, focus or Enter on a folder's button or on a node: the folder or
    // the node's sheet opened, the user's command until it is.
    void Pasta_Pedida(int pasta);
    void No_Pedido(int pasta);

    // Tree events.
    void Marca_No_Clicado(int no);
    void trvForms_Click(int pasta);
    void Expande_No_Duplo_Clique(int pasta);
    void Marca_Pasta_Aberta();

    // Remembering the open node across a command.
    void Lembra_No_Corrente();
    void Reabre_No_Lembrado(bool manter);

    // Opens the sheet of the selected node of the folder's tree.
    void Abre_Ficha_No(int pasta);

    // The establishments' branch of the IPI tree.
    void Atualiza_Ramo_Arvore(int pasta, int ultimo, bool mostra);
    void Renomeia_No_Estabelecimento(const QString& cabecalho, const QString& valor);

    // The nodes of a folder's tree: by index (1 to the number of nodes), the index of a
    // node (0 when it is not in the tree), the selected node's index (0 for none).
    QTreeWidgetItem* No(int pasta, int indice) const;
    int Indice(int pasta, const QTreeWidgetItem* no) const;
    int Qtd_Nos_Arvore(int pasta) const;
    int No_Selecionado(int pasta) const;
    bool Arvore_Visivel(int pasta) const;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    QTreeWidget* Arvore(int pasta) const;
    // The width of the folder buttons and trees in the panel as wide as it now is.
    int Largura_Botoes() const;
    // The folder's name on its button, on two lines where it is wider than the button.
    void Legenda_Pasta(int pasta);
    // Selects node indice of the folder's tree and makes it current.
    void Seleciona_No(int pasta, int indice);
    // The entry of a node of the folder's tree (0 when none).
    int Entrada_Do_No(int pasta, int indice) const;
    void Adiciona_No(int pasta, int entrada);
    void Expande(int pasta, int indice, bool expande);
    void Aplica_Posicoes(int pasta, bool abrindo);
    // Gives the focus to the first open window whose name begins with "FRM".
    void Foca_Janela_Frm();
    // When the main window holds exactly one child window, that window gets the focus.
    void Foca_Unica_Filha();
    // Shows the sheet window of Ficha_Corrente through the window registry.
    void Mostra_Janela_Ficha();
    void Relata_Erro(int numero, const QString& descricao);

    // Collapses the group heading of that title in the folder's tree.
    void Recolhe_Grupo(int pasta, const QString& titulo);

    MDIVorn* principal_;
    // The node whose sheet window is open, in the open folder (0 for none).
    int noAberto_ = 0;
    // The folder whose opening the sheet window refused just now: the button's click
    // that follows its focus does not ask again.
    int pastaRecusada_ = -1;
    std::array<QList<QTreeWidgetItem*>, 7> nos_;
    std::array<int, 7> topos_; // the buttons' tops, in twips
};

// Builds the navigator of the main window and connects it to the window's commands,
// the message boxes and the node tables. Called once the main window has loaded.
ArvoresPastas* Instala_Arvores(MDIVorn* principal);

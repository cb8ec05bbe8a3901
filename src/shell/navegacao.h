#pragma once
// What the folder trees and the sheet dispatcher decide without a window: the
// current-record globals the sheet windows read, which window shows which sheet and
// with which help context, the queries that choose the current operation or company,
// the visibility of a heading's children in the node tables, the establishment
// number shown in the IPI tree, and the positions of the folder buttons and trees.

#include <QString>

#include <array>
#include <functional>

namespace db {
class Recordset;
}

// The folder and node being selected, the node as it was when the click was handled,
// and a node click that the tree's click handler has not handled yet. No_Corrente is
// declared in shell/inicio.h.
extern int Pasta_Corrente;
extern int No_Anterior;
extern bool No_Clicado;
// The help context that the next sheet window takes as its own.
extern int Contexto_Ajuda;
// The sentence of the refusal window.
extern QString Texto_Impeditivo;
// The current export (sheets 30/31) and import (32/33) operation; 0 when none is chosen.
// The current foreign company, Seq_Empresa_Atual, is in shell/registros.h.
extern qint32 Seq_Exportacao_Atual;
extern qint32 Seq_Importacao_Atual;

// The window that shows a sheet, and the help context it takes.
struct JanelaFicha {
    QString janela;    // the window's name; empty: the code opens nothing
    int contexto = -1; // -1: Contexto_Ajuda stays as it is
    // A dependent sheet opens only when its parent list has rows; otherwise the
    // refusal window shows the sentence.
    QString fichaPai; // "30", "32", "34"; empty for a sheet without a parent
    QString tabelaPai;
    QString recusa;
};
JanelaFicha Janela_Da_Ficha(const QString& codigo);

inline const QString JanelaImpeditiva = QStringLiteral("frmJanela_Impeditiva");
// The help context of the refusal window for the refused sheet.
int Contexto_Janela_Impeditiva(const QString& ficha);

// Rows of the table for the open declaration. Throws db::Erro.
int Conta_Registros_Tabela(const QString& tabela);
// The key of the first row of the sheet's list by order number (In_Seq_Ent_Sai), or
// for "34" the first company of the declaration (In_Seq_Empresa); 0 when there is no
// row. Throws db::Erro.
qint32 Primeiro_Registro_Ficha(const QString& codigo, const QString& tabela);

// The position of the top-level heading of an entry of a folder: the nearest entry
// at or before it at the top level; 0 when there is none.
int Cabecalho_Da_Entrada(int pasta, int entrada);
// The position of the entry whose Chave is the node key without its leading "n"; 0
// when there is none.
int Entrada_Da_Chave(int pasta, const QString& chaveNo);

// Shows (count not 0) or hides the children of a heading of a folder, by name and
// title; false when no folder of that name has such a heading. The open tree of that
// folder follows through the tree hooks.
bool Exibe_Nos_Filhos(const QString& pasta, const QString& cabecalho, int quantidade);
bool Mostra_Nos_Filhos(const QString& pasta, const QString& cabecalho);
bool Oculta_Nos_Filhos(const QString& pasta, const QString& cabecalho);

// The sheet-19 window calls this when the current row of its list changes: the row
// becomes the current establishment, the children of the establishments' heading
// follow the number of establishments and the current-establishment node shows the
// establishment's number. Nothing happens for another folder or an empty list.
void Atualiza_Nos_Estabelecimento(const QString& pasta, db::Recordset& fonte);

// The establishment's number as the IPI tree shows it: the six digits that follow the
// company's CNPJ root as "0000-00".
QString Formata_Estabelecimento(const QString& numero);

// What the node tables ask of the open folder tree; installed by the window that holds
// the trees. Unset, the tables change alone.
struct GanchosArvores {
    // The folder's tree is shown and has nodes.
    std::function<bool(int pasta)> arvoreComNos;
    // A heading's children were shown or hidden: the tree follows.
    std::function<void(int pasta, int ultimoFilho, bool mostra)> atualizaRamo;
    // The node after the heading takes the value as its title (Renomeia_No_Estabelecimento).
    std::function<void(const QString& cabecalho, const QString& valor)> renomeiaNo;
};
extern GanchosArvores Ganchos_Arvores;

// The left panel's layout in twips while a folder opens: the tops of the buttons, and
// the top and height of the folder's tree.
inline constexpr int AlturaBotaoPasta = 450;
struct PosicoesPasta {
    std::array<int, 7> topos{};
    int topoArvore = 0;
    int alturaArvore = 0;
};
// Restacks the buttons above the folder under button 0 and, when the folder is being
// opened, those after it at the bottom of the panel, and places its tree between.
PosicoesPasta Posiciona_Pasta(int pasta, int qtdPastas, int alturaPainel,
                              const std::array<int, 7>& topos, bool abrindo);

#pragma once
// The folders of the open declaration, the node table of each folder and the
// declaration's sheet list. Which sheets a declaration has follows from its
// identification choices by fixed rules, one per folder; the sheet list is the walk
// of the node tables in folder order, and every part of the program that goes over
// the whole declaration (recalculation, verification, printing, delivery, import)
// walks it in that order.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// Folder slots and node positions.
inline constexpr int MaxPastas = 7;     // slots 0 to 6; slot 6 is never used
inline constexpr int MaxNosPasta = 101; // node positions 1 to 101
inline constexpr int MaxFichasDeclaracao = 102;

// The folder names, which are also the captions of the folder buttons.
inline const QString PastaCadastro = QStringLiteral("Cadastro");
inline const QString PastaIRPJ = QStringLiteral("IRPJ");
inline const QString PastaCSLL = QStringLiteral("CSLL");
inline const QString PastaIPI = QStringLiteral("IPI");
inline const QString PastaInformacoes = QStringLiteral("Informações");
inline const QString PastaPrevidenciarias = QStringLiteral("Informações Previdenciárias");

// The IPI heading whose children stand for the current establishment.
inline const QString TituloEstabelecimentos =
    QStringLiteral("Estabelecimentos Industriais ou Equiparados - F19");

struct RegPasta {
    QString Nome;    // empty for an unused slot
    int Qtd_Nos = 0; // entries of the folder's node table
};

// One entry of a folder's node table: one node of its tree.
struct RegNo {
    QString Chave_Pai;     // Chave of the parent entry; empty at the top level
    QString Chave;         // the entry's position as decimal text
    QString Texto;         // the node's title as built
    QString Filho;         // "1" under a parent, "0" at the top level
    QString Expande;       // "1" for a heading expanded with its group
    QString Codigo_Ficha;  // the sheet the node opens; empty for a pure heading
    bool Visivel = false;  // the entry is added to the tree
    int Indice_Arvore = 0; // index of the tree node made for the entry
    QString Texto_Atual;   // the title now shown (the IPI establishment node changes)
};

extern std::array<RegPasta, MaxPastas> Pastas;
// Nos_Pastas[pasta][posicao]; position 0 is not used.
extern std::array<std::array<RegNo, MaxNosPasta + 1>, MaxPastas> Nos_Pastas;
// Qtd_Pastas, the index of the last folder in use, is declared in shell/principal.h.

// Columns of a row of the sheet list.
enum ColunaFichasDeclaracao : int {
    FD_Nu_Max_Colunas = 0,             // maximum value columns, as decimal text
    FD_Codigo = 1,                     // the sheet code ("04AR", "61B", ...)
    FD_Pasta = 2,                      // the folder's index in this declaration
    FD_No_Tabela = 3,                  // the sheet's value table
    FD_In_Mensal_Trimestral_Anual = 4, // the sheet's period kind
    FD_No_Descricao = 5,               // the sheet's title in the dictionary
    FD_No_Pasta = 6,                   // the dictionary's folder name for the sheet
};
using LinhaFichaDeclaracao = std::array<QString, 7>;

// The sheet list of the declaration in Declaracao_Atual, in folder order and node
// order within a folder. A row with an empty code ends the list (there is always
// one: a declaration has at most 62 sheets).
extern std::array<LinhaFichaDeclaracao, MaxFichasDeclaracao> Fichas_Declaracao;

// Rebuilds the folders, their node tables and the sheet list from Declaracao_Atual
// and the dictionary cache (Tab_Fichas). Whoever loads a declaration into
// Declaracao_Atual calls it before walking the list. A code without a dictionary
// row still gets its row, with its code and folder and the other columns empty.
void Monta_Fichas_Declaracao();

// The first step of Monta_Fichas_Declaracao: the folders and node tables alone.
void Monta_Pastas();

// The folder rules, each writing the node table of the given folder slot.
void Monta_Pasta_Cadastro(int pasta);
void Monta_Pasta_IRPJ(int pasta);
void Monta_Pasta_CSLL(int pasta);
void Monta_Pasta_IPI(int pasta);
void Monta_Pasta_Informacoes(int pasta);
void Monta_Pasta_Previdenciarias(int pasta);

// The sheet codes of the list in order, up to the end marker.
QStringList Codigos_Fichas_Declaracao();

// The index of the folder with that name in this declaration, or -1.
int Indice_Pasta(const QString& nome);

// Called at the end of Monta_Pastas so that the folder buttons take the folders'
// names and show or hide; installed by the window that holds them.
extern std::function<void()> Atualiza_Botoes_Pastas;

#pragma once
// The folder work table of the print selection (TabImpress): one row per folder of a
// declaration whose folders were shown, with the mark of the folders chosen for the
// run being prepared. Nothing but the selection reads or writes it.

#include <QList>
#include <QString>
#include <QStringList>

// Deletes every row, of every declaration, in one transaction. Throws db::Erro.
void Limpa_TabImpress();

// Adds, once per declaration, the rows of the folders of the declaration whose sheet
// list Fichas_Declaracao holds: one per run of rows with the same folder name, those
// with a blank name dropped, in one transaction. Throws db::Erro.
void Prepara_TabImpress(qint32 id);

// The declaration's folders, in folder-number order.
struct PastaTabImpress {
    QString numero;
    QString nome;
};
QList<PastaTabImpress> Pastas_TabImpress(qint32 id);

// Marks the folders at the positions (in the order of Pastas_TabImpress) and returns
// the names of the marked folders in folder-number order. Throws db::Erro.
QStringList Monta_Pastas_Impressao(qint32 id, const QList<int>& posicoes);
// Clears the marks of the declaration's folders. Throws db::Erro.
void Desmarca_Pastas_Impressao(qint32 id);

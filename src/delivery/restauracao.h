#pragma once
// The restore of backup copies: the list of the valid copies below a folder, and the
// load of one copy as a new declaration with new keys that takes the place of the
// stored declaration of the same identity (CNPJ, situation, kind).
//
// Each file's restore, the swap included, is one transaction: a Cancel or any failure
// rolls it back whole. Inside it the DECLARACAO rows still carry the operation markers
// (new row 1 / old id or -1, old row 999 / new id; then 2, the old row deleted, 0 / 0),
// so that every state a killed process could leave is one the start-up recovery settles.

#include "delivery/copia_formato.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A row of the restore list: the key fields of the copy's DECLARACAO line, its header's
// version and the file's full path.
struct ItemCopia {
    DeclaracaoCopia dados;
    QString caminho;
};

// The copy's declaration as a box names it (Nome_Da_Declaracao).
QString Nome_Da_Copia(const DeclaracaoCopia& d);

// The versions whose copies are accepted: this program's, "VORN2009V20200",
// "VORN2009V10100" and "VORN2009V10110".
bool Versao_Aceita(const QString& versao);

// Whether the file is a valid copy (Confere_Copia). A file that cannot be opened shows
// "Erro ao tentar abrir a cópia de segurança " and its path.
bool VerificaArquivoCopia(const QString& caminho);

// The valid copies in the subfolders of the folder named by eight digits, sorted as
// text by name, kind, situation and CNPJ. Throws db::Erro when the layout the copies
// are read by cannot be built.
QList<ItemCopia> Lista_Copias(const QString& pasta);

// The live declaration with the identity, or 0 when there is none.
qint64 Localiza_Declaracao_Copia(const QString& cnpj, const QString& situacao, const QString& retificadora);

// The steps for one selected file: a special situation from an older version ("001340"),
// the integrity check ("001110"), then RestaurarCopia, again while ErroRepetirCopia is
// set and the restore was not cancelled.
void Recupera_Copia(const ItemCopia& item, bool ultima);

// Restores the checked lines of a copy (header first, trailer last) and reports
// everything itself: the version check, the question "001330" when a declaration of the
// same identity exists, Cancel, a failed load, the success message after the last file.
void RestaurarCopia(const ItemCopia& item, const QStringList& linhas, bool ultima);

// The swap after a complete load: the new row to 2, the replaced declaration deleted,
// the new row to 0 / 0.
void Conclui_Recuperacao(qint64 novo, qint64 antigo);
// The undo: the replaced declaration live again, the new one deleted while it is at 1.
void Desfaz_Recuperacao(qint64 novo);

// A test seam: called with the name of each step of a restore ("DECLARACAO", the table
// number of each family line, "troca 1" to "troca 3"); a test makes it throw there.
extern std::function<void(const QString& passo)> Ponto_Interrupcao_Copia;

#pragma once
// The checks the readers of the import call on every record: the identification
// record, whether a sheet or variant applies to the declaration, record keys and
// duplicates, field domains, capture and operation counts. Each records its issues
// in the run (Execucao::grava_erro) and answers whether the record may stay.

#include "import/execucao.h"

#include <QList>
#include <QString>

namespace importacao {

// Whether a value is one of the codes of a set written as codes separated by
// blanks ("2 3 5", "09 10 11 26"): exact membership of the whole value; a blank
// value belongs to no set.
bool NaLista(const QString& valor, const QString& lista);

// The identification record (exec.RegR01TXT): sets exec.ErroHeaderR01 when any
// issue was recorded, which ends the import.
void Critica_R01(Execucao& exec);

// Whether the record's sheet (its first four characters, trimmed: "R04A", "R50")
// applies to the declaration; false once at least one issue was recorded.
bool Critica_Perfil(Execucao& exec, const QString& tipo);
// The same for a record not read yet, whose issues carry the line it will have (the
// list reader judges the first record of a sheet before it reads it). The issues of
// the call above carry exec.SeqRegistro, the line of the record just read.
bool Critica_Perfil(Execucao& exec, const QString& tipo, qint64 linha);

// 0: the sheet variant applies; 1: it does not; 2: the letter is no variant of the
// sheet. The code is the sheet code in capitals (characters 2 to 4 of the record).
int Critica_LetraFicha(Execucao& exec, const QString& ficha);

// The record's key part: 0 sound, -1 when at least one issue was recorded.
int CriticaChaveTXT(Execucao& exec, const QString& registro);

// 0 new (exec.ChaveRegistro gets the key); 1 the key was stored already in this
// run; 2 an R19 with the same order number; 3 an R19 of an establishment the
// declaration already holds.
int VerificaDuplicataTXT(Execucao& exec, const QString& chave);

// Keeps exec.ChaveRegistro as a key of the run; called after a record was stored.
void GravaChaveTXT(Execucao& exec);

// Whether a field's text is in its domain (true when the sheet and order have no
// rule). The row is the sheet-table row being filled.
bool Critica_Dominio(Execucao& exec, const QString& ficha, const QString& valor, int ordem,
                     db::Recordset& linha);

// The sheets (a number, or a code where the variant has rules of its own: "51A") and
// layout orders that Critica_Dominio has a rule for.
struct DominioCampo {
    QString ficha;
    int ordem = 0;
};
QList<DominioCampo> Campos_Com_Dominio();

// Whether a captured amount may stay in the current field (exec.Campo_Atual, in
// value column exec.ColunaAtual); false once 900240 was recorded.
bool Critica_Captacao(Execucao& exec, const QString& ficha, double valor);

// Whether an operation of type tipo may follow on sheet "30" or "32".
bool Critica_Operacao5(Execucao& exec, const QString& tipo, const QString& ficha);

} // namespace importacao

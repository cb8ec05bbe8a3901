#pragma once
// A declaration of real profit with every optional sheet, filled in every sheet and
// list as its windows leave it, and the picture that compares two declarations row
// for row apart from their ids.

#include "declaration/nova_declaracao.h"

#include <QStringList>
#include <QVariantMap>

// The choices of real profit with every optional sheet that form may have (the
// exemption and reduction sheet is for presumed profit only).
RegNovaDeclaracao Real();

// The shipped list of CNC codes holds only "00000", which is none: a code of exchange
// contracts for the financial operations, put into the open database's list.
inline constexpr const char* CodigoCNC = "32010";
void Codigo_CNC();

// Every entry field of an operation of sheets 30 and 32 as the window clears it:
// texts empty, amounts 0, combos on code "0" (the currency "000"), the box unticked.
QVariantMap Operacao_Limpa();

// One operation of each type on sheets 30 and 32 that the declaration has, as the
// window saves it, each with one party for its total and interest; the values as
// typed are in Operacoes_Exemplo.
struct OperacaoExemplo {
    const char* ficha;
    const char* tipo;
    QVariantMap abertos; // the fields the type opens, as typed
    double parte;        // the party's amount: the operation's total and interest
};
const QList<OperacaoExemplo>& Operacoes_Exemplo();

// What a user's windows would have set besides the values (order numbers, the names
// looked up from codes, the groups of parent rows and their children), then the
// closing steps of an import, so that a written and an imported declaration hold the
// same totals.
void Completa(qint32 id);

// Every row of the declaration in every table, as sorted texts, the auto-numbers and
// markers left out. Folded: texts as the file holds them, and an empty value, null
// and zero told apart from nothing else; else every value as stored.
QStringList Linhas_Declaracao(qint64 id, bool dobra = true);

// Fails the running test at the first row where the declaration written and the one
// imported differ (a row missing on either side included), showing both.
void Compara_Linhas(const QStringList& escrita, const QStringList& importada);

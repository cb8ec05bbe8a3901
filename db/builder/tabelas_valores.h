#pragma once
// The value tables of the generic sheets, generated from the sheet dictionary.
//
// Each generic sheet keeps its values in the table that DIC_FICHAS.No_Tabela names:
// one record per period and value column, the key columns first, then one column per
// numbered line of the sheet ("Linha_" and the line number in two digits, three from
// 100), in line order. Variants of one sheet number that share a table ("04A", "04B")
// are told apart by In_Ficha, which then belongs to the table's unique key, so the
// rows of two variants never collide. The tables of the record-list sheets are
// written by hand in the schema and left alone here.

#include "construtor.h"

#include <QList>
#include <QString>

namespace construtor {

// One column of a generated table, in physical order.
struct ColunaGerada {
    QString nome;
    QString tipo; // the declared type: INTEGER, SMALLINT, DOUBLE or TEXT(n)
};

struct TabelaGerada {
    QString nome;
    QStringList fichas;          // the sheet codes whose values it keeps
    QList<ColunaGerada> colunas; // keys first, then the line columns
    int chaves = 0;              // how many of the columns are keys
    QString ddl() const;         // the CREATE TABLE statement
};

// True for the sheet numbers whose values the form-sheet engine stores in a value
// table of lines (the generic sheets, the IPI sheets 21 and 22 and sheet 35).
bool FichaGenerica(const QString& codigo);

// The first key of a generic sheet's value table: In_Declaracao, or the parent row
// that the values hang from and are made with (In_Seq_Estabelecimento for the IPI
// sheets 21 and 22, In_Seq_Empresa for sheet 35).
QString ColunaPaiDaFicha(const QString& codigo);

// The tables that DIC_FICHAS and DIC_LINHAS of ctx.banco call for; faults of the
// dictionary (a line that is text in one variant and a number in another, variants
// of one table that disagree on their keys) go to ctx.erro.
QList<TabelaGerada> TabelasDoDicionario(Contexto& ctx);

// The build step: creates the tables above. A generic sheet whose table the schema
// already defines is a fault, and so is a record-list sheet whose table the schema
// lacks.
void GeraTabelasValores(Contexto& ctx);

} // namespace construtor

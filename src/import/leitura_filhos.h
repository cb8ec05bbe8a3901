#pragma once
// What the readers of a parent record with its child records share (foreign-trade
// operations and their parties, companies abroad and their results, IPI
// establishments and their sheets 20 to 26): the sheet of a row of the sheet list,
// the look ahead that tells whether the next record is a child, and the storing of
// one record into a row: mapping, the reader's own columns, the cross-field rules,
// and the row stored with the record's key kept, or dropped.

#include "import/execucao.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace importacao {

// The sheet code of a row of the sheet list; empty for SemFicha.
QString CodigoFicha(int indice);

// Reads the parent record at the reading position (its row in the sheet list is
// indice): false, the record consumed, when the profile check refuses it or the row is
// not the sheet's. Whether it may be stored is then in exec.RegistroValido.
bool LePai(Execucao& exec, int indice, const QString& ficha, QString& registro);

// Whether the record at the reading position is one of the types, the reading not
// stopped; tipo and indice get its type and its row in the sheet list.
bool ProximoEh(Execucao& exec, int& indice, const QStringList& tipos);

// A new row of the sheet's value table (named by the sheet's dictionary), in add mode.
db::Recordset NovaLinha(Execucao& exec, const QString& ficha);

// The value table of the sheet, from its dictionary; a sheet without one is a failure.
QString TabelaFicha(Execucao& exec, const QString& ficha);

// The layout order of the field that fills a column of the row, for a sheet whose
// fields fill the table's columns one after the other.
int OrdemDoCampo(const Execucao& exec, db::Recordset& linha, const QString& coluna);

struct LinhaGravada {
    bool mapeada = false; // every field of the record was accepted
    bool gravada = false; // the row was stored
};

// Stores one record into the row (in add or edit mode): maps the record by the value
// column's formats, sets the reader's columns (preenche), runs the cross-field rules;
// when nothing refused the record, completa may still refuse it (having recorded its
// issue) or fill the row's remaining columns; then the row is stored and the record's
// key kept. A refused record leaves the row as it was.
LinhaGravada GravaRegistro(Execucao& exec, db::Recordset& linha, const QString& ficha,
                           const QString& registro, int coluna,
                           const std::function<void(db::Recordset&)>& preenche = {},
                           const std::function<bool(db::Recordset&)>& completa = {});

} // namespace importacao

#pragma once
// The reading core of the import: record types, the sheet of a record, reading one
// record with its pre-checks, and mapping its fields into a row of the sheet table
// through the field dictionary. The readers of every record kind build on these.

#include "import/execucao.h"

#include <QString>

namespace importacao {

// Index of Fichas_Declaracao meaning "no sheet of the declaration".
constexpr int SemFicha = 100;

// The type of the record at the reading position ("T9 " for the trailer), skipping
// the empty lines before it (each counts as a line).
QString Obtem_Tipo(Execucao& exec);

// The row of the record's sheet in Fichas_Declaracao, SemFicha when the type names
// none; sets exec.Dic_Ficha_Atual to the sheet's dictionary when one is found.
int Obtem_IndFicha(Execucao& exec, const QString& tipo);

// Skips one record.
void LerDummy(Execucao& exec);

// Reads the record at the reading position and runs the checks that need no field:
// characters, sheet, length, key, duplicates. Returns the record's text (empty when
// its characters were refused); exec.RegistroValido tells whether it may be stored.
QString Obtem_Registro_TXT(Execucao& exec);

// Maps the record's fields into the open row (AddNew or Edit) of the sheet's table
// by the dictionary and the value column's format codes; refused fields are issues
// and clear exec.RegistroValido, as does a value column the sheet does not have.
void Importa_Registro(Execucao& exec, const QString& ficha, const QString& registro,
                      db::Recordset& linha, int coluna);

} // namespace importacao

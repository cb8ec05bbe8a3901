#pragma once
// Queries over the open declaration that the legal limits and the record-list checks
// of the verification share. Each is scoped to Declaracao_Atual (and, for tables keyed
// by them, to the current IPI establishment or foreign company) through bound
// parameters; a table that carries none of those keys first is refused, so that no
// caller ever reads or sums the rows of another declaration.

#include "sheets/engine/valor.h"

#include <QString>
#include <QVariantList>

#include <optional>

// A statement of the program with its bound values.
struct ConsultaChave {
    QString sql;
    QVariantList parametros;
};

// "Select * from <tabela> Where ..." with the table's leading key fields in their
// stored order: In_Declaracao (the open declaration), In_Seq_Estabelecimento
// (Estabelecimento_Atual) and In_Seq_Empresa (Seq_Empresa_Atual); the first other
// field ends the walk. Empty for a table whose first field is none of them, or a name
// that is no table of the database. Throws db::Erro.
std::optional<ConsultaChave> MontaSQLChave(const QString& tabela);

// The variant of the first sheet of the declaration's list whose code begins with the
// number ("04AR" gives "04A", "08" gives "08"): characters 7 to 9 of its description,
// trimmed; "" when the list has no such sheet.
QString VarianteFicha(const QString& numero);
// The code and the variant of that sheet; both empty when there is none.
struct FichaListada {
    QString codigo;
    QString variante;
};
FichaListada PrimeiraFichaListada(const QString& numero);

// The sum of the expression over the rows of the open declaration in the table (of
// the current establishment or company when the table has no declaration key) that
// meet the condition ("?" for the values given); 0 when no row does. Every field
// named in the expression counts as 0 where it is Null, so a Null field never hides
// the others of its row. Rounded to four decimals. Throws std::invalid_argument for a
// table MontaSQLChave refuses, db::Erro for a failure of the database.
motor::Valor SomaCamposCondicao(const QString& tabela, const QString& expressao, const QString& condicao = {},
                                const QVariantList& parametros = {});

// A stored number as an amount: Null, an empty text or a text that is not a number
// give 0, a number outside the range of amounts too. Never throws.
motor::Valor ValorNumerico(const QVariant& valor);

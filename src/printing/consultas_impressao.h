#pragma once
// The queries that give a record-list printer its rows: the rows of the sheet's
// value table for the declaration being printed, in print order, and for the sheets
// that hang from an IPI establishment, a foreign-trade operation or a foreign company,
// only that one's rows. Every value is a bound parameter; a table name is taken only
// when the sheet dictionary names it.

#include "platform/db/banco.h"

#include <QString>
#include <QVariantList>

struct ConsultaImpressao {
    QString sql;
    QVariantList parametros;
};

// The operation whose contracting parties (31, 33) folder printing prints; set by
// the operation loop from the operation it walks.
extern qint32 Operacao_Em_Impressao;

// The query of a sheet: tabela the sheet's value table, tipo "" (none), "TC"
// (foreign-trade operations) or "IPI" (IPI establishments), ficha the sheet code
// (full or two digits; empty for sheet 03). Throws db::Erro for a table that the
// dictionary does not name.
ConsultaImpressao Monta_SQL_Impressao(const QString& tabela, const QString& tipo,
                                      const QString& ficha);

// The query opened as a read-only snapshot. Throws db::Erro.
db::Recordset Abre_Registros_Impressao(const QString& tabela, const QString& tipo,
                                       const QString& ficha);

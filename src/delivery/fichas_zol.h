#pragma once
// The sheet records of the delivery file: one record per row of a sheet's value table,
// made by walking the sheet's layout fields in the field dictionary; the key of each
// record; and the families that write each parent row followed by its child rows
// (IPI establishments, foreign companies, foreign-trade operations).
//
// Every routine reads the declaration in Declaracao_Atual and its sheet list in
// Fichas_Declaracao. A false result comes after its message was shown; a file
// failure leaves Falha_Arquivo_ZOL set instead.

#include "delivery/leiaute_zol.h"
#include "platform/db/banco.h"

#include <QString>

#include <functional>
#include <optional>

namespace entrega {

// Starts a write: reads the layout dictionaries unless they were read on the database
// connection still open, and takes the sheet list of the declaration now in
// Fichas_Declaracao.
void Limpa_Dicionarios_ZOL();
// The sheet's dictionary, read once per open database; nullptr when DIC_FICHAS has no
// row.
const DicionarioFicha* Dicionario_ZOL(const QString& ficha);

// Writes every record of one sheet of the declaration's list; true when written or
// nothing is to be written.
bool Grava_FICHA_ZOL(const QString& ficha, const QString& tabela);

// The key (8 characters by the key forms) followed by the declaration's CNPJ,
// situation and rectifying flag and the establishment's CNPJ part (sheets 20 to 26);
// an empty text for a sheet number that has no key form.
QString Monta_CHAVE_ZOL(const QString& ficha, db::Recordset& linha, const QString& estabelecimento,
                        int sequencia);

// The text of one record of the row, without its check code; nullopt after a message
// when a field cannot be written (a refused character, a value wider than its field).
std::optional<QString> Monta_REG_ZOL(const QString& ficha, db::Recordset& linha,
                                     const QString& estabelecimento, int sequencia);

// Writes every row of the record set from the first, numbering from the given
// sequence number.
bool Monta_FICHA_GERAL(const QString& ficha, db::Recordset& linhas, const QString& estabelecimento,
                       int sequencia, int tamanho);

// Lets the window system run between parent rows of the families.
extern std::function<void()> Cede_ZOL;

} // namespace entrega

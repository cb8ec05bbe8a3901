#pragma once
// The helpers that the field checks of the verification share: text checks that
// give a ready message fragment, yes/no tests, look-ups in the declaration's sheet
// list and in code tables, a value reader and the duplicate searches of the
// record-list sheets 57 to 60. They keep no state. Every stored value they look up
// is a bound parameter of the query; table names come from the dictionary.

#include "sheets/engine/valor.h"

#include <QString>

namespace db {
class Recordset;
}

// An amount taken to two decimals (halves away from zero) below -99,999,999,999.99 or
// above 999,999,999,999.99: beyond what the sheets can hold ("001450").
bool ForaDeCapacidade(motor::Valor valor);

// Every character is a digit "0" to "9"; true for an empty text.
bool SoDigitos(const QString& texto);
// False when the text is blank; otherwise true unless the trimmed text is n zeros.
bool CampoInformado(const QString& texto, int n);

// A date DDMMYYYY: empty when it is a real calendar date (year 0001 to 9999);
// otherwise "Data ausente." (blank), "Dia inválido." (29 February of a year not
// divisible by 4, or later days) or "Data inválida.".
QString CriticaData(const QString& texto);
// A day and month DDMM of the year given (the declaration's year): empty when valid,
// " Data inválida." (with its leading blank) otherwise.
QString CriticaDiaMes(const QString& texto, const QString& ano);
// Empty for a CNPJ whose check digits are right; "CNPJ ausente. ", "CNPJ inválido. "
// (wrong length, or not digits) or "CNPJ inválido." (wrong check digit, or zeros).
QString CriticaCNPJ(const QString& texto);
// Both check digits of a CPF of 11 digits are right.
bool CPFValido(const QString& texto);

// The full code ("51A") of the first sheet of the declaration's list whose code
// begins with the two digits; empty when it has none.
QString CodigoFichaDeclaracao(const QString& numero);
// "Bens", "Serviços", "Direitos", "Operações Financeiras", "Não Especificadas" for
// the codes "1" to "5"; empty for any other.
QString TextoTipoOperacao(const QString& codigo);
// CB_CNC holds the code. Throws db::Erro.
bool ExisteNaturezaCNC(const QString& codigo);

// The value of Linha_NN in the first record of the column (In_Coluna, and the extra
// condition of the program when given); 0 when the record set is empty or no record
// matches.
motor::Valor ValorLinhaColuna(db::Recordset& rs, int linha, int coluna, const QString& extra = QString());

// Another record of the declaration (another order number N) repeats the current
// record of the record set: sheet 57 by beneficiary CNPJ and, by the option
// ("BENEFICIARIO" or "DOACAO", any case), its kind or its form of donation; sheet 60
// by establishment CNPJ; sheets 58 and 59 by CNPJ and NCM code. Throw db::Erro.
bool ExisteBeneficiarioRepetido(db::Recordset& rs, const QString& opcao = QString());
bool ExisteEstabelecimentoRepetido(db::Recordset& rs);
bool ExisteNCMRepetido(db::Recordset& rs, int ficha);

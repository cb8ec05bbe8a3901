#pragma once
// Field checks shared by the data-entry windows, the verification and the import:
// CNPJ and CPF numbers with their modulo-11 check digits, dates typed as digits,
// character classes, federal-unit codes and countries repeated in a list. None of
// them shows anything: the caller decides what to say.

#include <QString>

namespace db {
class Recordset;
}

// 14 digits (no letter, no blank), a branch number (characters 9 to 12) other than
// "0000" and both check digits right. The text is judged without its outer blanks.
bool ValidaCNPJ(const QString& texto);
// 11 digits, not all zeros, both check digits right.
bool ValidaCPF(const QString& texto);
// ValidaCPF for 11 characters, ValidaCNPJ for 14 (outer blanks aside), else false.
bool ValidaCPFouCNPJ(const QString& texto);

// Whether the digit at the 1-based position p is the modulo-11 check digit of the
// digits before it, with weights 1 at p, then 2, 3, ... up to t and back to 2. A
// character that is not a digit counts as 0.
bool ConfereDigitoMod11(const QString& texto, int p, int t);
// The modulo-11 check digit for position p, as text.
QString CalculaDigitoMod11(const QString& texto, int p, int t);

// A date of six digits (DDMMYY, the year taken as 19YY) or eight (DDMMYYYY).
bool ValidaData(const QString& texto);

// Compares two dates of n characters (6 or 8); layout 0 is digits only, 1 has
// separators ("DD/MM/YYYY"). 0 when equal or not comparable, 1 when data2 is earlier
// than data1, 2 when it is later.
int ComparaDatas(const QString& data1, const QString& data2, int n, int layout);

// The class of the characters of a text:
//   1 digits only; 6 digits after a leading "-"; 3 letters (a blank counts as a
//   letter); 2 digits and letters; 4 anything else present (punctuation, accented
//   letters, a "-" after the first position); 5 blanks only; 0 empty or a lone "-".
int ClassificaCaracteres(const QString& texto);

// The length of the text without its leading and trailing blanks.
int TamanhoSemBrancos(const QString& texto);

// The code table CB_UF has the code.
bool ExisteUF(const QString& codigo);

// Another row of the list (not the current one, told by its order number N) already
// holds the country. Only the first row with the country decides.
bool PaisRepetido(const QString& codigo, db::Recordset& fonte);

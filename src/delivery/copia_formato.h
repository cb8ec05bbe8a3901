#pragma once
// The backup file (".DBK"): one declaration per file, every row of it in the 62
// declaration tables as one fixed-width line, a header and a trailer, and one running
// CRC over all lines stored in the header.
//
//   header   "00" "VORN2009V21COPSEG01" version(14) check(11)            CR LF
//   data     table number "01".."62", then each column by its type     CR LF
//   trailer  "99" "VORN2009V21COPSEG01" character 26                    CR LF
//
// Column encodings (no separators; a reader adds up the widths):
//
//   type       width  value                                     null
//   Boolean    1      "1" true, "0" false                       "0"
//   Byte       3      the value, zero-filled                    "000"
//   Integer    9      value x 10000; negative "-" and 8 digits  nine "0"
//   Long       10     the value; negative "-" and 9 digits      ten "0"
//   Single     14     value x 10000, as Integer                 fourteen "0"
//   Double     18     value x 10000, as Integer                 eighteen "0"
//   Text(n)    n      left-aligned, blank-filled                n blanks
//
// Scaled values are rounded to the nearest ten-thousandth, halves away from zero,
// from the decimal reading of the number (never through a double product).

#include "data/resultado.h"
#include "platform/db/banco.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>

inline constexpr const char* MarcaCopia = "VORN2009V21COPSEG01";
// The file-name pattern of backup files, as the dialogs list them.
// (Some "?" are escaped so that no trigraph forms.)
inline constexpr const char* PadraoArquivoCopia = "?????????????\?-VORN-2009-??\?\?-????\?*.DBK";
inline constexpr int TabelaDeclaracao = 1;
inline constexpr int PrimeiraTabelaFamilia = 53;
inline constexpr int TabelaTransporte = 62;
inline constexpr int QtdTabelasCopia = 62;
inline constexpr int LarguraCabecalhoCopia = 46; // without its CR LF

// Error number of a declaration whose content cannot be written into a copy (a value
// too wide for its encoding, a line break, a character outside the code page). The
// text names the table and the column.
inline constexpr int ErroConteudoCopia = 2001;
// Error number of a copy that fails the integrity or the structure check.
inline constexpr int ErroCopiaInvalida = 2003;

// The width of a column in a copy; 0 for a type the copy does not carry.
int Largura_Campo_Copia(const db::InfoCampo& campo);

// Appends the value encoded for its column to a line in the code page; false with the
// reason when it does not fit (too wide, a line break, a character outside the code
// page, not a number). zeroInicial: as for Codifica_Campo.
bool Anexa_Campo(const db::InfoCampo& campo, const QVariant& valor, bool zeroInicial, QByteArray& linha,
                 QString* motivo = nullptr);
// A value encoded for its column, or nullopt with the reason when it does not fit.
// zeroInicial: a text whose first character is the character 0 is written as "0"
// (the rows of every table except the parents of the grouped families).
std::optional<QString> Codifica_Campo(const db::InfoCampo& campo, const QVariant& valor, bool zeroInicial,
                                      QString* motivo = nullptr);
// The value a column of a line holds, or nullopt when the text is not a value of its
// type. An all-blank text gives an invalid QVariant: the column is left unset.
std::optional<QVariant> Decodifica_Campo(const db::InfoCampo& campo, QStringView texto);

// One table of a copy: its columns in physical order and how its rows are chosen.
struct TabelaCopia {
    int numero = 0;
    QString nome;
    QList<db::InfoCampo> campos;
    int largura = 0;     // of a data line, table number included
    QString chave;       // the key column that chooses the rows (In_Declaracao or a parent's key)
    QStringList fichas;  // In_Ficha values of a table shared by two sheets; empty for all
    int pai = 0;         // the family parent of a child table; 0 for the others
    QList<int> filhas;   // the child tables of a family parent
};

// The 62 tables, indexes 1 to 62 (0 is empty), described from the database. A table
// whose leading columns hold no key column or more than one, or a column of a type
// the copy does not carry, is a program error: the result says which.
Resultado Monta_Leiaute_Copia(db::Banco& banco, QList<TabelaCopia>& leiaute);

// The key fields of a copy's DECLARACAO line.
struct DeclaracaoCopia {
    QString Nu_CNPJ, No_Nome_Empresarial, In_Retificadora, In_Situacao_Declaracao, In_Evento, Da_Evento;
    QString versao; // of the header, columns 22-35
};

// A copy read whole and checked: the running CRC against the header, the header and
// trailer, every line's table and width, every number field, exactly one DECLARACAO
// line and it first, its CNPJ of 14 digits and one-digit flags. On success the lines
// are given without their ends (the header first, the trailer last, without its
// character 26) and the declaration's key fields are filled.
bool Confere_Copia(const QByteArray& bytes, const QList<TabelaCopia>& leiaute, QStringList* linhas = nullptr,
                   DeclaracaoCopia* declaracao = nullptr);

// The header with its check field set to the value, and the trailer, in the code page.
QByteArray Cabecalho_Copia(const QString& versao, std::int32_t crc, bool comCampo = true);
QByteArray Rodape_Copia();
// The check field: a blank or "-", the digits, blank-filled to 11.
QString Campo_Verificacao(std::int32_t crc);

// The year of a situation: the calendar year for "0", the exercise year otherwise.
QString Ano_Da_Situacao(const QString& situacao);
// CNPJ "-VORN-2009-" year "-" ORIGI/RETIF ["-" event's file text] ".DBK", upper-cased.
QString NomeArquivoCopia(const QString& cnpj, const QString& situacao, const QString& retificadora,
                         const QString& evento);

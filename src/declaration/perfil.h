#pragma once
// Declaration profiles: positional strings of the identification choices that tell
// whether two declarations were set up alike (comparison form) and which choices
// changed between a declaration and its copy (migration form), and the readable
// summaries that the comparison dialog shows side by side.

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

namespace db {
class Recordset;
}
struct RegNovaDeclaracao;

// The identification columns of DECLARACAO as the record holds them, by column name:
// every text column of the record at its full width (the integer bounds as numbers).
QMap<QString, QString> Colunas_Nova(const RegNovaDeclaracao& d);

// The same columns of the current row of a DECLARACAO record set; a null column is
// given at its full width in blanks, so that no later position moves.
QMap<QString, QString> Colunas_Existente(db::Recordset& rs);

// The comparison profile: 126 positions of choices, then the trimmed receipt number
// of the declaration rectified.
QString Perfil_Comparacao(const QMap<QString, QString>& colunas);
// The migration profile: 35 positions, then the receipt number (trimmed when
// aparar is true, as stored otherwise).
QString Perfil_Migracao(const QMap<QString, QString>& colunas, bool aparar);

// The column of DECLARACAO at a 1-based position of the migration profile, and its
// value in a profile.
struct PosicaoPerfil {
    const char* coluna;
    int inicio; // 1-based
    int largura;
};
const PosicaoPerfil& Posicao_Migracao(const char* coluna);
QString Valor_Perfil(const QString& perfil, const char* coluna);

// What the comparison dialog shows and returns (slots 0 to 8): the two summaries, the
// two message codes, the button panel, the answer, the identification lines and the
// caption of the confirming button.
extern std::array<QString, 9> ParametrosResumo;

// The summary of a declaration, line by line (CR LF), its first line the column title.
// nova chooses the wording of the new declaration's column where the two differ.
QString Monta_Resumo(const QMap<QString, QString>& colunas, bool nova);

// The identification lines of slots 6 (new) and 7 (existing).
QString Identificacao_Nova(const QString& cnpj, const QString& situacao);
QString Identificacao_Existente(const QString& cnpj, const QString& situacao);

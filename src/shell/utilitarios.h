#pragma once
// Small routines the windows share: field colours by edit mode, the standard display
// of a declaration, the period texts of the identification data, text, file and
// date routines and one sum over the open declaration's rows.

#include <QString>
#include <QVariantList>

// Field colours.
inline constexpr int CorCinza = 0xC0C0C0;  // a field that cannot be edited
inline constexpr int CorBranca = 0xFFFFFF; // an editable field

// seletor 1: grey in mode "GRID" (any case), white in the others; 2 white; 3 grey.
int Cor_Modo(const QString& modo, int seletor);
// The colour Cor_Campos gives a control of this tag in the case, or -1 when the case
// leaves the control as it is.
int Cor_Grupo(int caso, const QString& tag, const QString& modo, int seletor);

// A text laid into a mask of "@" places, filled from the right: blanks where the text
// is short, extra characters in front where it is long. Other characters of the mask
// stand as they are ("@@.@@@.@@@/@@@@-@@" for a CNPJ, "@@/@@/@@@@" for a date).
QString Formata_Arroba(const QString& texto, const QString& mascara);
inline constexpr const char* MascaraCNPJ = "@@.@@@.@@@/@@@@-@@";
inline constexpr const char* MascaraData = "@@/@@/@@@@";

// The number at the start of a text, after leading blanks ("12ab" 12, "" 0, "-3" -3).
double Valor_Numerico(const QString& texto);

// Display of the declaration-list grids: column 0 the CNPJ, 4 the event's name, 5 the
// event date ("" when it is zero); other columns as they are.
QString Formata_Coluna_Lista(int coluna, const QString& valor);
// "Nome Empresarial: ", the name, "CNPJ: ", "Ano-calendário: ", "Tipo: ", line by line.
QString Descricao_Declaracao(const QString& cnpj, const QString& nome, const QString& situacao,
                             const QString& retificadora);
// A declaration as a box names it among others: its CNPJ with the mask, and its kind and
// year where they are not the original of the calendar year ("11.222.333/0001-81
// (retificadora, ano-calendário 2009)"), so that two declarations of one company differ.
QString Nome_Da_Declaracao(const QString& cnpj, const QString& situacao, const QString& retificadora);

// "Apuração do IRPJ e da CSLL por Trimestre:" and the quarters assessed with their regimes.
QString Texto_Periodos_Apuracao(const QString& trimestres);
// "Trimestres de Arbitramento:" and the arbitrated quarters.
QString Texto_Trimestres_Arbitramento(const QString& trimestres);

// The 1-based position of procura in texto searching forward (sentido 1) or backward
// (2); 0 when absent. Invalid arguments show "Parâmetro Inválido" and give 0.
int Posicao_Cadeia(const QString& texto, const QString& procura, int sentido);
// texto without any occurrence of caractere (one character; otherwise unchanged).
QString Retira_Caracter(QString& texto, const QString& caractere);
// A number padded to largura: tipo 0 zeros on the left (a minus stays first), tipo 1
// blanks on the right; "" when texto is empty or tipo is not 0 or 1. A value wider
// than largura comes back trimmed and whole, never cut or emptied: a writer of
// fixed-width fields compares the length.
QString Ajusta_Tamanho(const QString& texto, int largura, int tipo);
// The number of "." among the first n characters.
int Conta_Pontos(const QString& texto, int n);
// CR LF.
QString FimDeLinha();

// Whether the path names a file or folder, hidden ones included.
bool ExisteArquivo(const QString& caminho);
// Counts the entries of a folder ("." and ".." apart): 1 with quantidade set when it
// holds any, 0 when empty, or the error number (76) when it cannot be listed.
int Conta_Arquivos(const QString& pasta, int& quantidade);
// The kind of medium holding the path: "2" removable, "3" fixed, "4" network,
// "5" optical disc, "1" when the path does not exist.
QString Tipo_Unidade(const QString& caminho);

// The day before a date as "DDMM".
QString Dia_Anterior(const QString& dia, const QString& mes, const QString& ano);

// Sum(expressao) over the open declaration's rows of tabela, with " And " condicao
// when given ("?" for the values in parametros); 0 when there is no row or the sum is
// null. Rounded to four decimals. Errors of the engine throw db::Erro.
double SomaCamposDeclaracao(const QString& tabela, const QString& expressao,
                            const QString& condicao = QString(), const QVariantList& parametros = {});

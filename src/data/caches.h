#pragma once
// In-memory copies of the parts of the sheet dictionary that the program looks up
// all the time. Loaded once at start-up and read-only afterwards. The loaders throw
// db::Erro when the dictionary cannot be read.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

// Columns of a Tab_Fichas row (0 to 29 are filled; column 30 stays empty).
enum ColunaTabFichas : int {
    TF_Nu_Ficha = 0,
    TF_In_Mensal_Trimestral_Anual = 1,
    TF_No_Descricao = 2,
    TF_No_Descricao_Impressao = 3,
    TF_No_Pasta = 4,
    TF_Nu_Max_Colunas = 5,
    TF_Nu_Max_Linhas = 6,
    TF_Nu_Pri_Col_Captacaocol1 = 7,
    TF_Nu_Ult_Col_Captacaocol1 = 8,
    TF_Nu_Pri_Lin_Util_col1 = 9,
    TF_Nu_Ult_Lin_Util_col1 = 10,
    TF_Nu_Pri_Lin_Foco_col1 = 11,
    TF_Nu_Pri_Col_Captacaocol2 = 12,
    TF_Nu_Ult_Col_Captacaocol2 = 13,
    TF_Nu_Pri_Lin_Util_col2 = 14,
    TF_Nu_Ult_Lin_Util_col2 = 15,
    TF_Nu_Pri_Lin_Foco_col2 = 16,
    TF_Nu_Pri_Col_Captacaocol3 = 17,
    TF_Nu_Ult_Col_Captacaocol3 = 18,
    TF_Nu_Pri_Lin_Util_col3 = 19,
    TF_Nu_Ult_Lin_Util_col3 = 20,
    TF_Nu_Pri_Lin_Foco_col3 = 21,
    TF_Ds_Cabec_Col1 = 22,
    TF_Ds_Cabec_Col2 = 23,
    TF_Ds_Cabec_Col3 = 24,
    TF_No_Tabela = 25,
    TF_Nu_Tamanho_Registro = 26,
    TF_Nu_Pri_Cpo_Tabela = 27,
    TF_Nu_Ult_Cpo_Tabela = 28,
    TF_Nu_Qtd_Colunas = 29,
};
inline constexpr int ColunasTabFichas = 31;
using LinhaTabFichas = std::array<QVariant, ColunasTabFichas>;

// One row per dictionary sheet whose folder exists, in order of sheet code, plus an
// empty row after the last; Ult_Tab_Fichas is the last row filled (-1 when none).
extern QList<LinhaTabFichas> Tab_Fichas;
extern int Ult_Tab_Fichas;

// The value table of each two-digit sheet number, indexes 4 to 64 (others empty).
extern std::array<QString, 65> TabelasPorFicha;

// Symbol and mask texts by numeric code, from 0 to the highest code; a code without
// a row, or with a null text, holds an empty text.
extern QStringList Tab_Simbolos;
extern QStringList Tab_Mascaras;

void Carrega_Tab_Simbolos();
void Carrega_Tab_Mascaras();
void Carrega_Tab_Fichas();
void Carrega_Tabelas_Fichas();

// The column (0 to 29) of the Tab_Fichas row whose sheet code equals the given one
// exactly; a null value for a code that is not there or a column out of range.
QVariant Obtem_Dado_Ficha(const QString& ficha, int coluna);

#pragma once
// Writing a new declaration: its DECLARACAO row from DadosNovaDeclaracao, its
// representative and group rows, and one blank row per period and value column of
// every sheet that applies to it, so that each generic sheet opens on stored rows.
// Every routine here throws db::Erro and runs inside the caller's transaction.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One sheet of a declaration's sheet list: Nu_Max_Colunas, the code with its variant
// letters, its value table and its period kind ("M", "T", "A", "TA", or "G" for the
// sheets kept in tables of their own).
struct FichaDeclaracao {
    int maxColunas = 0;
    QString ficha;
    QString tabela;
    QString periodo;
};

// The codes of the sheets that apply to Declaracao_Atual, in folder order, computed
// from it when called (by default the folder rules' Monta_Fichas_Declaracao, which
// also leaves the shell's sheet list built for it). Touches no window.
extern std::function<QStringList()> Lista_Fichas_Declaracao;

// The sheet list of Declaracao_Atual with the dictionary's data of each sheet. Throws
// db::Erro when the list is not registered.
QList<FichaDeclaracao> Fichas_Da_Declaracao();

// A test seam: called with the name of each step of the operations that build or
// replace a declaration; a test makes it throw to interrupt the operation there.
extern std::function<void(const QString& passo)> Ponto_Interrupcao;
void Passo(const QString& nome);

// Value columns per period for a sheet's Nu_Max_Colunas: 1 for 2, 5, 13; 2 for 3, 9,
// 25; 3 for 4, 37; none for any other.
int Colunas_Por_Periodo(int maxColunas);

// Whether a sheet of the period kind is kept once, as the fourth quarter, in
// Declaracao_Atual.
bool Ficha_Anual(const QString& periodo);

// Adds the DECLARACAO row of DadosNovaDeclaracao (its period flags recomputed from its
// period) with the operation marker; when existente is not 0 and copiaEmpresa is set,
// the company columns (positions 62 to the last but one) come from that row. Returns
// the new id, also left in DadosNovaDeclaracao.In_Declaracao.
qint32 Inclui_Declaracao(qint32 existente, int operacao, bool copiaEmpresa);

// Loads the row into Declaracao_Atual.
void Abre_Declaracao_Id(qint32 id);

// Makes the new row the open declaration, writes its representative row and, when
// criaRegistros is set, its group rows and blank sheet rows.
void Abre_NovaDeclaracao(bool criaRegistros);

// The representative row of existente copied into the row of nova (every column after
// the key).
void Copia_Representante(qint32 existente, qint32 nova);

void Insere_Grupos(qint32 id);
void Cria_Fichas_Declaracao();
void Cria_Registros_Mensais(int maxColunas, const QString& ficha, const QString& tabela,
                            const QString& periodo);
void Cria_Registros_Trimestrais(int maxColunas, const QString& ficha, const QString& tabela,
                                const QString& periodo);
// One blank row of the sheet for Declaracao_Atual at a period (month or quarter) and
// value column.
void Insere_Registro_Branco(const QString& ficha, const QString& tabela, int periodo, int coluna);

// Sets to 0 the month fields (positions 4 to 15) outside the period of
// Declaracao_Atual in the rows of the declaration id in the table.
void Zera_Meses_Fora_Periodo(const QString& tabela, qint32 id);

// The small row routines of the IPI and foreign-company sheets.
void Insere_Creditos_Debitos_IPI(qint32 estabelecimento);
void Exclui_Apuracao_Fora_Periodo(qint32 estabelecimento, const QString& inicio, const QString& fim);
void Insere_Resultado_Exercicio(qint32 empresa);

// The column names of a table, in physical order.
QStringList Nomes_Campos(const QString& tabela);
// The key columns of a value table: those before the first "Linha_" column.
QStringList Chaves_Tabela(const QString& tabela);

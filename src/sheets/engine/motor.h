#pragma once
// The form-sheet engine: sets a generic sheet up from the dictionary, loads its
// stored values into the value matrix, fills its transported lines, applies its line
// rules, recalculates its formulas, saves it, and recalculates a whole declaration.
//
// The engine's state describes the last sheet set up, for a window or in the
// background; a background set-up (Calcula_Ficha) replaces it even while a window
// shows another sheet. All of it is logic: the sheet windows show the value matrix
// through a model of their own.
//
// Calculation failures are shown at once in a box (through the shell's Tela seam)
// and the calculation goes on; database failures of a save are rolled back and
// reported, and the caller learns of them from the result.

#include "sheets/engine/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// ---------------------------------------------------------------------------
// Sheet descriptor

// The dictionary row of the sheet being set up or shown (the 30 columns of a
// Tab_Fichas row). Nu_Max_Colunas becomes the index of the last value column once
// the sheet is set up; Nu_Pri_Lin_Foco_col1 is lowered outside the normal situation.
struct RegDadosFicha {
    QString Nu_Ficha, In_Mensal_Trimestral_Anual, No_Descricao, No_Descricao_Impressao, No_Pasta;
    qint16 Nu_Max_Colunas = 0, Nu_Max_Linhas = 0;
    qint16 Nu_Pri_Col_Captacaocol1 = 0, Nu_Ult_Col_Captacaocol1 = 0, Nu_Pri_Lin_Util_col1 = 0,
           Nu_Ult_Lin_Util_col1 = 0, Nu_Pri_Lin_Foco_col1 = 0;
    qint16 Nu_Pri_Col_Captacaocol2 = 0, Nu_Ult_Col_Captacaocol2 = 0, Nu_Pri_Lin_Util_col2 = 0,
           Nu_Ult_Lin_Util_col2 = 0, Nu_Pri_Lin_Foco_col2 = 0;
    qint16 Nu_Pri_Col_Captacaocol3 = 0, Nu_Ult_Col_Captacaocol3 = 0, Nu_Pri_Lin_Util_col3 = 0,
           Nu_Ult_Lin_Util_col3 = 0, Nu_Pri_Lin_Foco_col3 = 0;
    QString Ds_Cabec_Col1, Ds_Cabec_Col2, Ds_Cabec_Col3, No_Tabela;
    qint16 Nu_Tamanho_Registro = 0, Nu_Pri_Cpo_Tabela = 0, Nu_Ult_Cpo_Tabela = 0,
           Nu_Qtd_Colunas = 0;
};
extern RegDadosFicha Dados_Ficha;

// Fills Dados_Ficha from the first Tab_Fichas row whose code equals the given one
// exactly; when none does, from row 0, and the result is false.
bool Carrega_Dados_Ficha(const QString& ficha);

// ---------------------------------------------------------------------------
// Line table, line lists and value matrix

// Capture types of a line in a value slot.
enum Captacao : int {
    CapEntrada = 1,
    CapCalculada = 2,
    CapCalculadaEditavel = 3,
    CapTransportadaEditavel = 4,
    CapTitulo = 5,
    CapNaoSeAplica = 6,
    CapTransportada = 7,
};

// One value slot of a line.
struct SlotLinha {
    int captacao = CapNaoSeAplica;
    int valor = 0;         // value kind
    QString mascara;       // value mask text
    QString mascaraI;      // second mask text
    QString reduzida;      // reduced value mask
    int largura = 0;
    int decimais = 0;
    QString formula;       // Ds_Total_ColN
    QString transporte;    // Ds_Transp_ColN
};

// A row of the line table.
struct LinhaFicha {
    int Nu_Linha_Corrida = 0;
    int Nu_item = 0;
    QString descricao;
    QString simbolo;
    std::array<SlotLinha, 3> slot; // slots 1 to 3 at 0 to 2
};

// The line's text as the user reads it in the grid and in print: its number (two
// digits at least, as the messages cite it) and a point before the description; a
// heading (number 0) has its description alone.
QString Texto_Linha(const LinhaFicha& linha);

extern QList<LinhaFicha> Tab_Linhas;
// Line number -> row of Tab_Linhas; -1 for a number the sheet does not have.
extern QList<int> Ind_Linhas;

enum ListaLinhas : int {
    Lista_Entrada = 0,      // type 1
    Lista_Bloqueada = 1,    // types 2, 5, 6, 7
    Lista_Editavel = 2,     // types 3, 4
    Lista_Calculada = 3,    // type 2
    Lista_Transportada = 4, // types 4, 7
    Lista_Formula = 5,      // types 2, 3
};
// Per slot (0 to 2) and list: sorted rows; an empty list is the single -1.
extern std::array<std::array<QList<int>, 6>, 3> Listas_Linhas;

// The cells of the open sheet: one row per line, column 0 the text, 1 the symbol,
// value columns from 2. Cells hold texts.
class MatrizValores {
public:
    void Limpa() { celulas_.clear(), colunas_ = 0; }
    void Redimensiona(int linhas, int colunas);
    int Linhas() const { return int(celulas_.size()); }
    int Colunas() const { return colunas_; }
    const QString& operator()(int linha, int coluna) const { return celulas_[linha][coluna]; }
    QString& operator()(int linha, int coluna) { return celulas_[linha][coluna]; }

    bool operator==(const MatrizValores&) const = default;

private:
    QList<QStringList> celulas_;
    int colunas_ = 0;
};
extern MatrizValores Matriz_Ficha;

// Set-up state of the last sheet set up.
extern QString Tipo_Periodo;            // "M", "T", "A", or empty
extern int Colunas_Periodo;             // value slots per period, 1 to 3
extern QString Trimestres_Ficha_Corrente;
extern QString Meses_Ficha_Corrente;
extern int Primeiro_Trimestre_Ficha;
extern QList<int> Meses_Coluna_Estimativa; // sheets 11 and 16: the month of value column n at n - 1
extern QStringList Cabecalho_Coluna;       // the heading of each grid column (window set-up)
extern QStringList Titulo_Area_Coluna;     // the value area's caption over each grid column
extern int Regra_Coluna_Atual;             // grid column the line rules last shaped

// Whole-declaration recalculation: type 3 and 4 lines only update the transport cache.
extern bool Recalculando_Declaracao;
// Basis of each month (1 to 12) of sheets 11 and 16: "0" gross revenue, "1" balance sheet.
extern std::array<QString, 13> Forma_Calc_Mes;
// Answers of the option buttons that some sheets keep in their records.
extern QString Opcao_29A_PJ_Enquadrada, Opcao_61A_Linha_11, Opcao_61A_Linha_12,
    Opcao_61A_Linha_13, Opcao_61A_Linha_14, Opcao_61B_Linha_11, Opcao_61B_Linha_12,
    Opcao_61B_Linha_13, Opcao_64_Imune_Isenta;
// One flag per sheet number: the sheet must be recalculated before a sheet that uses it
// is shown.
extern std::array<quint8, 100> Fichas_Pendentes;

void Carrega_Linhas_Ficha(int apresentacao, const QString& ficha);
void Habilita_Tipo(int novoTipo, int linha, int coluna, const QString& formula,
                   const QString& transporte, int slot, int codigoMascara, int tipoValor);
void Desabilita_Linha(int linha, int coluna, int slot);
void Move_Linha_Lista(int linha, QList<int>* inserirEm, QList<int>* retirarDe);
int Indice_Captacao_Coluna(int linha, int coluna);
void Libera_Linha_Situacao_Especial(int linha);
// The reduced mask, width and decimals of a mask text.
void Decompoe_Mascara(const QString& mascara, QString& reduzida, int& largura, int& decimais);
// Whether the row is in a list of the slot that the grid column shows.
bool Linha_Bloqueada_Coluna(int linha, int coluna);
bool Linha_Calculada_Coluna(int linha, int coluna);
bool Linha_Transportada_Coluna(int linha, int coluna);

// ---------------------------------------------------------------------------
// Periods and columns

int Obtem_Trimestre_Mes(int mes);
int Obtem_Trimestre_Coluna(int coluna);
int Obtem_Mes_Coluna(int coluna, const QString& ficha);
int Obtem_Coluna_Periodo(int coluna, const QString& tipoPeriodo);
int Obtem_Decendio_Coluna(int coluna);
// The slot (1 to 3) that a grid column shows; 0 when Colunas_Periodo is none of 1 to 3.
int Slot_Da_Coluna(int coluna);

// ---------------------------------------------------------------------------
// Sheet set-up, records and storage

// Period kind and slots of a code; false for a code that is not set up as a generic
// sheet (list sheets included).
bool Montagem_Ficha(const QString& ficha, QString& tipoPeriodo, int& colunas);

// Sets up Ficha_Corrente for its window, after refreshing its stale upstream sheets
// unless semAtualizar.
void Monta_Ficha(bool semAtualizar = false);
// Sets up a sheet. Without a code, Ficha_Corrente for a window; with a code, in the
// background, ending with its save. False when the sheet could not be set up or saved
// (told to the user). Inside a caller's transaction, a failure that loses it
// (db::TransacaoDesfeita) is not told here: it is thrown on, the sheet left unread, and
// the caller, whose work went with it, tells it once.
bool Configura_Ficha(int apresentacao, const QString& tipoPeriodo, int colunas,
                     const QString& ficha = QString());
void Monta_Colunas_Grid(const QString& tipoPeriodo, const QString& ficha = QString());
// The sheets that opening the code refreshes, in order, with whether each is
// refreshed only when it is one of the declaration's sheets.
struct AtualizacaoPrevia {
    QString ficha;
    bool seListada;
};
QList<AtualizacaoPrevia> Fichas_A_Atualizar(const QString& ficha);
// The sheet numbers that a save of the sheet number marks.
QList<int> Fichas_Dependentes(int numero);

QString Monta_SQL_Ficha(const QString& ficha, QVariantList& parametros);
// False when a record could not be loaded; the sheet is then not saved. The loss of a
// caller's transaction is thrown on, as Configura_Ficha throws it.
bool Carrega_Registros_Ficha(const QString& ficha);
void Inicializa_Grid();
bool Ficha_Na_Declaracao(const QString& ficha);

// Saves the sheet (its records and transport cache) in one transaction and marks
// the sheets depending on it. A failure is rolled back, reported, and gives false;
// the stored sheet then stays as it was. A sheet that is not the one the engine's
// state describes (the last set up, for the open declaration) is refused with a
// message. Asked for while a message box is up, the save is done once the box has
// closed (Conclui_Gravacao_Pendente), and the result is false. `junto` writes what is
// kept with the sheet (sheet 35: its company's result), in the same transaction.
// A sheet unchanged since it was stored is not written: the rows a save would write
// are those its table holds, whoever wrote them. Its transport cache is still written where it differs, and `junto` still runs (it
// must write only what differs). A save that failed is no save: the next one writes.
// A read that fails before anything is to be written, of a sheet the user has not typed
// into since it was set up (Marca_Ficha_Digitada), is told as the read it is: nothing
// typed is lost, and the stored sheet stays as it was; a sheet whose load failed and
// that holds nothing typed is not saved, and says nothing more.
bool Grava_Ficha(const QString& ficha, const std::function<void()>& junto = {});
// The user typed a value into the current sheet: until it is saved, a save that fails
// loses it.
void Marca_Ficha_Digitada();
bool Grava_Ficha_Ativa();
// Does the save asked for while a box was up, when no box is up any more.
void Conclui_Gravacao_Pendente();
bool Calcula_Ficha(const QString& ficha, int apresentacao);

// The operations of the special sheets that the save calls; registered by that
// subsystem at start-up. Unregistered, they are skipped.
struct OperacoesFichasEspeciais {
    std::function<void()> Atualiza_Lucro_Liquido; // sheet 35, before its save
    // Sheet 60, in place of a save: stores the company's gross revenue total; true
    // when the total was out of range and 0 was stored.
    std::function<bool()> Atualiza_Va_RBT;
};
extern OperacoesFichasEspeciais Operacoes_Fichas_Especiais;

// Recalculates and saves every generic sheet of the open declaration in the order
// of its sheet list (the shell's Fichas_Declaracao, which whoever loaded the
// declaration has built). True when every sheet was saved. The run is one transaction:
// when it is lost (a disk or lock failure), nothing of the run is kept and the user is
// told so, once; inside a caller's transaction (an import), whose work went with it,
// the loss is thrown on (db::TransacaoDesfeita) for the caller to tell.
bool Recalcula_Declaracao(bool gravaNovamente);

// ---------------------------------------------------------------------------
// Transport cache

void Carrega_Cache_Transporte(const QString& ficha);
QString Le_Cache_Transporte(const QString& ficha, int linha, int periodo, int coluna);
void Grava_Cache_Transporte(const QString& ficha, int linha, int periodo, int coluna,
                            const QString& valor);
// Writes the rows of the cache that differ from the stored ones. Throws db::Erro.
void Salva_Cache_Transporte(const QString& ficha);
// Whether the stored cache holds every value of the cache: Salva_Cache_Transporte
// would write nothing. Throws db::Erro.
bool Cache_Transporte_Guardado(const QString& ficha);
// Lines the cache holds, in slot order (for tests and the verification).
QList<int> Linhas_Cache_Transporte();

// ---------------------------------------------------------------------------
// Transports

// The transported lines of the sheet set up. A read that fails is shown and counted
// (Mostra_Leitura_Perdida); the loss of a caller's transaction with it is thrown on.
void Calcula_Transportes(const QString& ficha);
// A value out of range gives 0, or, when foraDoIntervalo is given, sets it and is
// returned as it is, for the caller to report.
motor::Valor Avalia_Transporte(int linha, int colunaPeriodo, int periodo, int numeroLinha,
                               int coluna, bool* foraDoIntervalo = nullptr);
// Throws FalhaCalculo or db::Erro.
motor::Valor Le_Valor_Transporte(const QString& referencia, int periodo);
// While one lives, the source records that transports and coded rules read are read
// once each and kept; a sheet set-up holds one, since the tables it reads do not
// change while it runs.
class Memoria_Leituras {
public:
    Memoria_Leituras();
    ~Memoria_Leituras();
    Memoria_Leituras(const Memoria_Leituras&) = delete;
    Memoria_Leituras& operator=(const Memoria_Leituras&) = delete;
    // Forgets what was read: a save has changed a table.
    static void Esquece();
};
// The sheets a coded transport reads ("F08" reads "06A" and "06AR").
QStringList Fichas_Origem_Transporte_Codificado(const QString& codigo);
// The coded transport of a code for a destination line; throws FalhaCalculo or db::Erro.
motor::Valor Transporte_Codificado(const QString& codigo, int linha, int periodo,
                                   int colunaPeriodo);

// ---------------------------------------------------------------------------
// Formulas and recalculation

// The value of a line formula in a grid column. A failure is shown in a box; falhou
// (when given) is set when a grouped or coded formula failed, and the value is then
// what stood when it failed. Throws only the loss of a caller's transaction
// (db::TransacaoDesfeita), which the caller tells.
motor::Valor Avalia_Formula(const QString& formula, int linha, int coluna, const QString& ficha,
                            bool* falhou = nullptr);
motor::Valor Avalia_Expressao(const QString& formula, int coluna);
// "-1", or the number of the first line whose value is out of range.
QString Calcula_Coluna(const QString& ficha, int coluna = -1);

// Period routines of the additional income tax.
extern int Mes_Inicio_Periodo, Mes_Fim_Periodo;
extern motor::Valor Base_Adicional;
int Conta_Meses_Periodo(int periodo, bool comIndicador = false);
int Conta_Meses_Balanco(int mes);
motor::Valor Calcula_Adicional_IR(int periodo, bool comIndicador = false);
motor::Valor Soma_Positivos_Linha78(int periodo);
// The coded formula rule named by the text ("#F11   I03") for the grid column;
// throws FalhaCalculo or db::Erro. resultado holds the partial value on a failure.
void Regra_Codificada(const QString& nome, int linha, int coluna, const QString& ficha,
                      motor::Valor& resultado);

// ---------------------------------------------------------------------------
// Per-sheet line rules

// Whether a quarter (1 to 4) assessed under code "1" borders on a quarter under code
// "4" in In_Trimestres_Apuracao_IR_CSLL: the next quarter, or a quarter before it
// through a run of "1" (quarter 1 looks only forward, none looks two forward). The
// line rules of sheet 04A and the import's rules of sheet 04 both ask it.
bool Testa_Trimestre_Adjacente(int trimestre);
void Regras_Linhas_04A(const QString& ficha, int trimestre, int coluna, bool semCalculo = false);
void Regras_Linhas_Estimativa(const QString& ficha, int mes, int coluna, bool semCalculo = false);
void Regras_Linhas_12A(const QString& ficha, int trimestre, int coluna, bool semCalculo = false);
void Regras_Linhas_17(const QString& ficha, int trimestre, int coluna, bool semCalculo = false);
void Regras_Linhas_18A(const QString& ficha, int trimestre, int coluna, bool semCalculo = false);
void Regras_Linhas_18B(const QString& ficha, int trimestre, int coluna, bool semCalculo = false);
void Regras_Linhas_Regime_Trimestre(const QString& ficha, int mes, int coluna,
                                    bool semCalculo = false);
// The line rule of a sheet for a grid column with its period, after setting
// Regra_Coluna_Atual to 99; false when the sheet has no rule.
bool Aplica_Regra_Coluna(const QString& ficha, int coluna, bool semCalculo);
// The line table as the sheet's line rule shapes it for the grid column's period,
// the engine's state left as it was: what a cell of that column is (typed, carried,
// computed or not applicable). Empty for a sheet without a rule, whose table is the
// same for every column.
QList<LinhaFicha> Linhas_Da_Coluna(const QString& ficha, int coluna);

// ---------------------------------------------------------------------------
// Reports

// Shows a calculation failure in a box with the critical icon, unless it was told already
// (Avisa_Falha).
void Mostra_Falha(const QString& texto);
// Shows a read of the database that failed while a calculation went on without it
// (the cell kept what it held), and counts it: a set-up that met one has not read what
// it shows, and is not saved.
void Mostra_Leitura_Perdida(const QString& texto);
extern int Leituras_Perdidas;
// While one lives, only the first read lost is shown (the others are counted): a
// calculation that goes on past a lost read tells it once.
class Uma_Leitura_Perdida_Mostrada {
public:
    Uma_Leitura_Perdida_Mostrada();
    ~Uma_Leitura_Perdida_Mostrada();
    Uma_Leitura_Perdida_Mostrada(const Uma_Leitura_Perdida_Mostrada&) = delete;
    Uma_Leitura_Perdida_Mostrada& operator=(const Uma_Leitura_Perdida_Mostrada&) = delete;

private:
    int anterior_;
};

// A line of a sheet whose calculated (or transported) value lay out of range and was
// not taken. During a sheet set-up the lines are gathered and shown once, naming the
// sheet and the lines, when the set-up ends (Encerra); otherwise at once. A set-up that
// a failure cuts short shows nothing of its lines: the failure is what the user reads.
void Relata_Fora_Do_Intervalo(const QString& ficha, int linha, bool transportado);
class Agrupa_Fora_Do_Intervalo {
public:
    Agrupa_Fora_Do_Intervalo();
    // Ends the gathering; the outermost shows what was gathered.
    void Encerra();
    // Without Encerra (a failure unwinds the set-up) the outermost forgets the lines.
    ~Agrupa_Fora_Do_Intervalo();
    Agrupa_Fora_Do_Intervalo(const Agrupa_Fora_Do_Intervalo&) = delete;
    Agrupa_Fora_Do_Intervalo& operator=(const Agrupa_Fora_Do_Intervalo&) = delete;

private:
    bool encerrado_ = false;
};

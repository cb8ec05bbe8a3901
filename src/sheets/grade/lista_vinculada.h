#pragma once
// The bound list sheets (23 to 26, 31 and 33): lists of records of free length over a
// value table whose own field properties say how each column looks and what it
// takes. This is the logic of the list window: the columns from the field
// properties, the record source, the key filter and display of a cell, the cell and
// row checks, the column total and its cap, the order numbers and the count kept in
// the parent operation of sheets 31 and 33. The rows are read and written through a
// data control; every value typed is a parameter of the statements, never part of
// their text.

#include "shell/controle_dados.h"
#include "shell/tela.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

// The current operation of sheets 30/31 and 32/33 (Seq_Exportacao_Atual,
// Seq_Importacao_Atual) is the shell's.
#include "shell/navegacao.h"
// The five header lines of the parent operation of sheets 31 and 33, and the routine
// that fills them for an operation sequence (registered by the operation lists).
extern std::array<QString, 5> Cabecalho_Operacao;
extern std::function<void(qint32 sequencia)> Monta_Cabecalho_Operacao;

// --- Field-property conventions -------------------------------------------------

// "Caption": the text outside square brackets is the caption, the digits inside them
// the width in characters (0 when none).
void Le_Caption_Bound(const QString& caption, QString& titulo, int& largura);
// "Format": the input kind; outside -10..99, or absent, kind 0.
int Le_Format_Bound(const std::optional<QString>& formato);
// "Description": the texts of group headings 1 and 2 it gives, and the heading
// (1 or 2, 0 none) the column stands under.
void Le_Description_Bound(const QString& descricao, QString& t1, QString& t2, int& titulo);

// Mask conventions: integer places, decimal places and skeleton of a mask text.
int Casas_Inteiras_Mascara(const QString& mascara);
int Casas_Decimais_Mascara(const QString& mascara);
QString Esqueleto_Mascara(const QString& mascara);
// A value shown through a mask: numeric masks format the number, "@" places are
// filled from the value (from the right when it is shorter), literals stand.
QString Aplica_Mascara_Bound(const QString& valor, const QString& mascara);

// The class of a cell for the key filter, by the first character of its mask.
enum ClasseCelulaBound { CelulaNumerica, CelulaMascaraTexto, CelulaSimNao, CelulaTextoLivre };
ClasseCelulaBound Classe_Mascara_Bound(const QString& mascara);

// What the key filter decided: the key to let through (0 drops it) and whether a ","
// keystroke follows it (typing "," in an empty amount gives "0,").
struct TeclaBound {
    int tecla = 0;
    bool injetaVirgula = false;
};
// The key filter of a cell of the given mask: e the edit text, caret its 0-based
// caret position.
TeclaBound Filtra_Tecla_Bound(int tecla, const QString& mascara, const QString& e, int caret);

// What the key-down rule of the list grid decided for a key.
enum AcaoTeclaBound {
    TeclaPassa,          // the key goes on
    TeclaDescartada,     // dropped
    TeclaUltimaLinha,    // dropped: the grid has no current row and goes to the last one
    TeclaAbreLista,      // dropped: the cell's drop-down list opens
    TeclaConfirmaCelula, // dropped: the cell's text is typed again and Tab follows
};
// The key-down rule (key codes and shift state as the sheet grids use them): tipo the
// current column's input kind, editando a cell edit is open, caret and tamanho the
// caret and the length of its text.
AcaoTeclaBound Trata_Tecla_Bound(int tecla, int shift, int tipo, bool temLinha, bool editando, int caret,
                                 int tamanho);

// --- Columns --------------------------------------------------------------------

struct ColunaBound {
    enum Papel { Oculta, Ordem, Dados };
    Papel papel = Dados;
    QString campo;        // the bound field ("N" for the order column)
    int tipoCampo = 0;    // db::TipoCampo
    int tamanho = 0;      // field size
    QString titulo;       // caption
    int largura = 0;      // width in characters (order column: 0, it is 650 twips)
    int tipo = 0;         // input kind
    int alinhamento = 1;  // 0 left, 1 right, 2 centre
    int maxCaracteres = 0;
    int cabecalho = 0;    // group heading the column stands under (1, 2) or 0
    QList<QPair<QString, QString>> valores; // list kinds: stored value, name shown
};

struct CabecalhoBound {
    QString texto;
    int primeiraColuna = -1;
    int ultimaColuna = -1;
};

// The outcome of a check: refused or not, and the cell's text afterwards.
struct CriticaBound {
    bool cancela = false;
    QString texto;
};

class ListaVinculada {
public:
    ListaVinculada();

    // Sets the list up for the sheet (Monta_Ficha_Bound): descriptor, masks, columns,
    // record source, rows, order numbers. False (after a box) when it could not.
    bool Monta(const QString& ficha);

    const QString& Ficha() const { return ficha_; }
    const QString& Tabela() const { return tabela_; }
    const QString& Titulo() const { return titulo_; }
    int Limite() const { return limite_; } // -1 no limit
    bool TemNumeroOrdem() const { return temN_; }
    bool TemRodape() const; // sheets 23 to 26
    int ColunaTotalRotulo() const; // 4 (23, 25), 6 (24, 26), -1 (31, 33)
    const QList<ColunaBound>& Colunas() const { return colunas_; }
    const std::array<CabecalhoBound, 2>& Cabecalhos() const { return cabecalhos_; }
    bool TituloDuasLinhas() const { return duasLinhas_; }
    const QStringList& Mascaras() const { return mascaras_; }
    int ColunaValor() const { return int(colunas_.size()) - 2; }
    const QString& SQL() const { return sql_; }
    const QVariantList& Parametros() const { return parametros_; }
    ControleDados& Data1() { return data1_; }

    // --- The list's state ------------------------------------------------------------
    // One state, changed by the user's steps below and by nothing else: the rows, held
    // whole or none (Lida); the pending row, a row typed and not yet stored, with why it
    // is not (Motivo); and the line the user went to (the cursor). The grid shows the
    // Linhas() lines, then the new-row line while the list may take a row. Held whole,
    // those lines are the stored rows, then the pending row when it is a new one. A list
    // that could not be read again holds no rows: its lines are then lines that show no
    // row, up to the pending row kept at the line it was typed on.
    int Linhas() const;
    bool TemLinhaNova() const;
    int LinhasDaGrade() const { return Linhas() + (TemLinhaNova() ? 1 : 0); }
    // Whether the list holds its rows (false after a reading failed, until read again).
    bool Lida() const { return data1_.Carregado(); }
    // A line of the grid: what it shows, as a token that stays with it while the rows are
    // read again and written (a stored row by its key, a row stored from the new row
    // keeping that row's token; the pending new row; the new-row line; empty for a line
    // that shows no row), the values of its cells as Texto gives them, and whether it is
    // the pending new row (whose cells in edit show their masks whole).
    struct LinhaGrade {
        QString id;
        QStringList valores;
        bool novaPendente = false;
    };
    // Every line of the grid, read in one pass over the rows.
    QList<LinhaGrade> Grade();
    QString Identidade(int linha);
    // The line of a token, -1 when no line shows it.
    int Linha_Da_Identidade(const QString& id);
    // The line the user went to (-1 before any move): the line that shows what the line
    // gone to showed, or the same line where nothing shows it any more.
    int Linha_Do_Cursor();

    // --- The user's steps -------------------------------------------------------------
    // The cursor moved onto a line of the grid (a key, a click): a list that holds no rows
    // reads them first, and a pending row is written when the line gone to shows another
    // (a failure is told, and the row stays pending as typed). The cursor stays on the
    // line gone to, wherever the reading and the write put it. False when the move read
    // and wrote nothing (the lines are as they were).
    bool Vai_Para(int linha);
    // Before a value enters a line other than the pending row's, a list that holds no
    // rows reads them: the line that shows what the line showed, or -1 (told) when the
    // rows cannot be read or the new-row line is gone with the list full.
    int Le_Para_Linha(int linha);
    // Boxes shown by the checks and writes are held back (a closing asks its own question).
    void Cala(bool calada) { calada_ = calada; }
    // The value of a cell as text (the pending edit when the row has one).
    QString Texto(int linha, int coluna);
    // The display text of a cell; editando: the cell is being edited.
    QString Exibe(int linha, int coluna, bool editando);
    // The same for the cell's value as Texto gives it.
    QString Formata(int linha, int coluna, const QString& valor, bool editando) const;
    // The display mask of a column for a value.
    QString Mascara_Exibicao(int coluna, const QString& valor) const;

    // The cell check before a typed value enters the row (Critica_Celula_Bound).
    CriticaBound Critica_Celula(int linha, int coluna, const QString& valor);
    // The row check and write (Valida_Linha_Bound): true when the row was written or
    // there was nothing to write; false when it was refused (it stays pending). A write
    // that fails, or a total beyond the cap, is shown unless `mostraFalha` is false
    // (the caller tells Motivo).
    bool Grava_Linha(bool mostraFalha = true);
    // Puts a checked value into the row its line shows: the pending row, a stored row,
    // or a new row begun on the new-row line. A row pending on another line is written
    // first; false (the value not taken, that row still pending as typed) when it cannot
    // be, or when the rows cannot be read (told in a box). A line that shows no row
    // takes no value.
    bool Define_Celula(int linha, int coluna, const QString& texto);
    // The order column's index, -1 without one.
    int Coluna_Ordem() const;
    // Drops the pending row.
    void Descarta_Linha();
    bool Pendente() const { return pendente_.ativo; }
    int Linha_Pendente() const { return pendente_.ativo ? pendente_.linha : -1; }
    bool Rejeitada() const { return rejeitada_; }
    // Tells why the row being edited cannot be written.
    void Avisa_Recusa();
    // Whether the last cell check refused its value without a box (no entry of the
    // cell's list, neither S nor N): a key that would leave the cell tells why it stays.
    bool Recusa_Sem_Aviso() const { return recusaSemAviso_; }
    // Why the row being edited cannot be written (a refused cell, the total cap, a
    // failure, told by its first line); empty when nothing refused it.
    const QString& Motivo() const { return motivo_; }

    // The value column's total with the given text in place of the row's stored
    // value exceeds the cap (Excede_Total_Bound).
    bool Excede_Total(int linha, const QString& valor);
    // The total shown in the footer, as last read with the rows: the formatted total,
    // empty when 0 or when the list holds no rows.
    QString Total_Rodape() const;

    // Deletes the row of a line after the question (a row pending on another line is
    // written first, and while it cannot be nothing is deleted); the cursor stands on
    // the line to stand on afterwards.
    void Exclui_Registro(int linha);
    // Rewrites N as 1..n in the list's order and reads the rows again.
    void Renumera();
    // Sheets 31 and 33: the parent operation's count of parties, counted in the database;
    // written in the transaction of the step that adds or deletes a party.
    void Atualiza_Operacao();
    // Reads the rows and the total again, the pending row put at its place among them;
    // when that fails the list holds none. Throws db::Erro.
    void Atualiza();

private:
    // Reads them when the list holds none. Throws db::Erro.
    void Le_Se_Preciso();
    // The key of the stored row at a line (its line where the table has none), null
    // where the list holds no stored row; and the line of the stored row of a key, -1
    // when the list holds it not.
    QVariant Chave_Da_Linha(int linha);
    int Linha_Da_Chave(const QVariant& chave);
    QStringList identidades();
    QList<LinhaGrade> grade(bool valores);
    QString id_da_chave(const QVariant& chave) const;
    QString id_pendente() const;
    QString novo_token();
    void poe_cursor(int linha);
    // A row not stored or a value not taken for a failure: Motivo tells it by its first
    // line, the box (unless held back) whole.
    void nao_gravada(const std::exception& falha);
    // Exclui_Registro's work: the line to stand on afterwards, or -1 for none.
    int exclui(int linha);
    void avisa_limite();

    void monta_colunas();
    void configura_coluna(ColunaBound& c, const db::InfoCampo& campo, const QString& descricao);
    QString monta_sql(QVariantList& parametros) const;
    QString onde(QVariantList& parametros) const;
    QVariant valor_campo(const QString& campo, const QString& texto) const;
    int indice_campo(const QString& campo) const;
    void mostra(const QString& texto, int estilo = vbCritical);
    void le_total();
    void esvazia();
    bool rele_depois_de(const QString& feito, const QString& aviso, bool linhas);
    qint64 conta_armazenadas() const;
    int linha_da_pendente();
    void recusa(int coluna, const QString& detalhe);

    QString ficha_, tabela_, titulo_, sql_;
    QVariantList parametros_;
    int limite_ = -1;
    bool temN_ = false;
    bool temPaisN_ = false;
    bool duasLinhas_ = false;
    bool rejeitada_ = false;
    bool recusaSemAviso_ = false;
    bool calada_ = false;
    QString motivo_;
    QString total_;
    QString avisoNaoRelida_; // catalogue 001480, read as the list is set up
    QStringList mascaras_;
    QList<db::InfoCampo> campos_;
    QList<ColunaBound> colunas_;
    std::array<CabecalhoBound, 2> cabecalhos_;
    ControleDados data1_;
    struct LinhaPendente {
        bool ativo = false;
        bool nova = false;
        int linha = -1;
        QStringList textos; // per grid column
        QVariant chave;     // a stored row's key (its auto-number)
        QString token;      // a new row's token (the new-row line's, taken as it began)
    } pendente_;
    // The cursor: the token of the line the user went to, and that line.
    struct {
        QString id;
        int linha = -1;
    } cursor_;
    QString tokenNova_;              // the new-row line's token
    int tokens_ = 0;                 // tokens given so far
    QHash<QString, QString> herdadas_; // a stored row's key token -> the token it was typed under
    QString chave_; // the auto-number field, empty without one
};

// The total cap of a list column.
inline constexpr double Limite_Total_Bound = 999999999999.99;
// The message of a value or a total beyond the calculation capacity.
inline constexpr const char* MensagemCapacidade = "001450";

#pragma once
// The common frame of the record-list printers: one record loop, driven by the
// layout of each printer (page limit, step, cancel tests, totalled columns, closing
// block), the text conventions of the printed blocks (order numbers, document masks,
// number formats, code names) and the placement of their lines.
//
// A block, and the totals after the last block, never run past the page: one that
// would end below the printable height starts a new page under the page header
// first, whatever the printer's line counter says.

#include "platform/db/banco.h"
#include "sheets/engine/valor.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace impressao {
class Impressora;
}

namespace lista {

// The printer of the reports (Printer()).
impressao::Impressora& P();
// 9 points, regular: the type of the blocks.
void Fonte_Bloco();

// ---- number and text conventions

inline constexpr const char* FormatoQuantia = "##,###,###,###,##0.#0";
inline constexpr const char* FormatoQuantiaCurta = "#,###,##0.#0";
inline constexpr const char* FormatoTaxa = "##0.###0";
inline constexpr const char* FormatoContagem = "###,###,###,##0";

// The field as trimmed text; a Null field is an empty text.
QString Texto(db::Recordset& rs, const QString& campo);
// A number in a picture of fixed decimals, "." grouping and "," decimals whatever the
// locale; Null or an empty text gives an empty text, a text that holds no number too.
QString Numero(const QVariant& valor, const char* figura);
QString Quantia(const QVariant& valor);
// A CNPJ of 14 characters or a CPF of 11 under its mask; any other length nothing.
QString Documento(const QString& numero);
QString Cnpj(const QString& numero); // 14 characters only
// The event of a declaration by In_Evento: "" (0), "Extinção" (1) ... "Desenquadramento"
// (7); "" for any other value.
QString Nome_Evento(const QString& codigo);
// The trimmed text under a character-place mask ("@@/@@/@@@@"); nothing when empty.
QString Mascara(const QString& texto, const char* mascara);
// The order number zero-padded to the width.
QString Ordem(const QVariant& n, int largura);
// "SIM" when the answer is "1", "NÃO" otherwise.
QString Sim_Nao(const QString& resposta);
// The name of a code in its table; a code without a row (or empty) gives "".
QString Nome_Codigo(const QString& tabela, const QString& campoCodigo, const QString& campoNome,
                    const QString& codigo);

// ---- placement of the lines of a block

// A quarter line down, the column, the text ending its line.
void Linha(const QString& texto, double coluna = 3);
// A quarter line down, the column, the text staying on the line.
void Inicio_Linha(const QString& texto, double coluna = 3);
// A quarter line down, the label staying on the line, the value right-aligned.
void Linha_Valor(const QString& rotulo, const QString& valor, double coluna = 3);
// Down by dy (without ending the line), at the column.
void Desce(double dy, double coluna);
// The column of a value after a label that stays on the line: the column asked for,
// or after the label when the label reaches it (no text over another), a blank between
// them when the label ends in none ("Estabelecimento: 11.222...", never joined).
double Coluna(double coluna);
// The text wrapped to the width at the column; the number of lines printed.
int Texto_Longo(int largura, const QString& texto, double coluna);
// The title of the sheet now loaded (Dados_Ficha) between two rules: the rule, `antes`
// of a line down at column 3, the title, `depois` of a line down, the rule.
void Titulo_Entre_Reguas(double antes, double depois);
// A quarter line down at the current column and an empty line.
void Fecha_Bloco();

// A line of a label: printed after dy lines down (0: where the previous line ended)
// at the column.
struct PedacoRotulo {
    QString texto;
    double coluna = 0;
    double dy = 0;
};
using Rotulo = std::vector<PedacoRotulo>;
// The label's pieces: each but the last ends its line, the last stays on it. The
// first starts at the print position.
void Imprime_Rotulo(const Rotulo& rotulo);
// A quarter line down at the column, the label, and the value right-aligned.
void Linha_Valor(const Rotulo& rotulo, const QString& valor, double coluna = 3);

// ---- the record loop
// A totalled column: its field and the label of its line in the totals block, whose
// last piece stays on the line for the total.
struct Totalizada {
    QString campo;
    Rotulo rotulo;
};

struct LeiauteLista {
    int limite = 0;
    bool atingir = false; // a new page when the counter reaches the limit (else exceeds it)
    int passo = 0;
    bool cancelaPorRegistro = true; // the loop stops on the cancel flag
    bool retornaNoPrimeiro = true;  // returns when cancelled after the first page header
    bool retornaNoCabecalho = true; // returns when cancelled after a later page header
    // Before the loop, after the first page header.
    std::function<void()> inicio;
    // After a later page header.
    std::function<void()> aposCabecalho;
    // Whether the row is printed (the others are passed over, not counted).
    std::function<bool(db::Recordset&)> imprime;
    // Prints the block of the row; the lines it adds to the step.
    std::function<int(db::Recordset&)> bloco;
    std::vector<Totalizada> totais;
    // Closing block in place of the totals block, with the running totals.
    std::function<void(const std::vector<motor::Valor>&)> fecho;
};

// The running total after one more value: the sum rounded to cents; Null counts 0.
motor::Valor Soma(motor::Valor total, const QVariant& valor);

// Prints the sheet's rows under the page header of `ficha` (loaded and printed here,
// unless semCabecalho), counting lines in `contador`. Printer and database errors
// are reported and end the printer.
void Imprime_Lista(const QString& ficha, db::Recordset& rs, const LeiauteLista& leiaute,
                   int& contador, bool semCabecalho = false);

// The page header of the sheet, with its descriptor loaded first.
void Cabecalho(const QString& ficha);

// Whether `corpo`, printed from here, would pass the printable height (measured
// without printing anything).
bool Passa_Da_Pagina(const std::function<void()>& corpo);

} // namespace lista

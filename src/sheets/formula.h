#pragma once
// Line formulas of the generic sheets (the texts of Ds_Total_Col1..3).
//
// Three kinds of text:
//   plain    "01+02-03", "05", "01+02%0.15": two-digit line numbers of the same sheet
//            joined by "+", "-", "*", "/", taken strictly from left to right, with an
//            optional "%" and a constant (decimal point ".") that multiplies the running
//            value and ends the formula;
//   grouped  "(01+02)-(03+04)", "-(01+02)", "(01+02+03)%0.5": plain formulas in
//            parentheses joined by "+", "-", "*" and "%"; after "*" or "%" the next piece
//            is a constant factor; groups do not nest;
//   coded    "#F08   I31": a tax rule built into the program, named by "#F", the sheet
//            code in five characters, "I" and the line in two digits.
//
// AnalisaFormula cuts a grouped text exactly as the evaluator does, so the pieces it
// returns are the pieces the evaluator combines. It refuses every text whose evaluation
// would quietly differ from what the text says: an unknown operator, anything after a
// blank, a group that the evaluator skips or ignores, a constant written like a line
// operand, nested groups, "/" between groups, and the texts that stop the program.

#include <QList>
#include <QString>

#include <optional>

namespace sheets {

// One operand of a plain formula with the operator before it (none for the first).
struct Termo {
    QChar operador; // '+', '-', '*', '/'; null for the first operand
    int linha = 0;  // 1..99
};

// A plain formula.
struct Expressao {
    QList<Termo> termos;
    QString constante; // the factor after "%", as written; empty when none
};

// One piece of a grouped formula, in the evaluator's cutting.
struct Peca {
    enum class Tipo { Operador, Expressao, Constante };
    Tipo tipo = Tipo::Operador;
    QChar operador;       // Operador: '+', '-', '*', '%'
    Expressao expressao;  // Expressao: a group (or a plain text before the first group)
    QString constante;    // Constante: the factor after "*" or "%", as written
};

// The rule named by a coded formula.
struct RegraFormula {
    QString nome; // positions 2-7 without blanks: "F08", "F17R"
    int linha = 0;
};

struct Formula {
    enum class Tipo { Simples, Agrupada, Codificada };
    Tipo tipo = Tipo::Simples;
    QString texto;
    Expressao simples;  // Simples
    QList<Peca> pecas;  // Agrupada
    RegraFormula regra; // Codificada

    // Every line operand the formula reads, in order of appearance (plain and grouped).
    QList<int> linhas() const;
};

struct AnaliseFormula {
    std::optional<Formula> formula;
    QString erro; // why the text was refused; empty when it was read
    bool ok() const { return formula.has_value(); }
};

AnaliseFormula AnalisaFormula(const QString& texto);

// The leading number of a text: the number it begins with, blanks ignored, "." as the
// decimal point, up to the first character that cannot continue it; 0 when none.
// "consumidos" receives the number of characters read (blanks included).
double NumeroInicial(const QString& texto, int* consumidos = nullptr);
double NumeroInicial(QStringView texto, int* consumidos = nullptr);

} // namespace sheets

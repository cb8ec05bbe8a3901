#pragma once
// Amounts of the sheets: a fixed-point number of four decimals held as a signed
// 64-bit count of ten-thousandths. Amounts are stored as double and shown with the
// Brazilian separators (decimal comma, "." grouping); every calculation of the
// sheets runs on this type so that sums of money are exact.
//
// An operation that cannot give an amount (a sum outside the range, a division by
// zero, a text that is not a number) throws FalhaCalculo with the description the
// user is shown.

#include <QString>
#include <QVariant>

#include <cstdint>

namespace motor {

// An arithmetic failure of a calculation, with the text the user is shown.
struct FalhaCalculo {
    QString descricao;
};

// Descriptions of the failures.
QString TextoDivisaoPorZero();
QString TextoEstouro();
QString TextoTipoIncompativel();
QString TextoForaDoIntervalo();

class Valor {
public:
    static constexpr qint64 Escala = 10000;

    constexpr Valor() = default;
    static constexpr Valor DeBruto(qint64 decimosDeMilesimo) { return Valor(decimosDeMilesimo); }
    static Valor DeInteiro(qint64 inteiro);
    // Rounded to the nearest ten-thousandth, ties to the even neighbour; a number
    // outside the range throws.
    static Valor DeDouble(double numero);
    // A text in the Brazilian form ("1.234,56", "-12,5", " 7 "); anything else throws.
    static Valor DeTexto(const QString& texto);
    // A database value: a number as it is, a text as DeTexto, null as 0.
    static Valor DeCampo(const QVariant& valor);

    constexpr qint64 Bruto() const { return v_; }
    double ParaDouble() const { return double(v_) / double(Escala); }

    // Decimal comma, no grouping, no trailing zeros: 1234,5; 0; -0,13.
    QString Texto() const;
    // "." as decimal point, no grouping, a leading blank when not negative: " 1234.5".
    QString Invariante() const;
    // Rounded to the given number of decimals, halves away from zero.
    Valor Arredondado(int decimais) const;

    friend Valor operator+(Valor a, Valor b);
    friend Valor operator-(Valor a, Valor b);
    Valor operator-() const;
    // The exact product rounded to four decimals, ties to the even neighbour.
    friend Valor operator*(Valor a, Valor b);
    // Both sides as double, the quotient back to an amount; by zero throws.
    static Valor Divide(Valor a, Valor b);
    Valor& operator+=(Valor b) { return *this = *this + b; }
    Valor& operator-=(Valor b) { return *this = *this - b; }

    friend constexpr bool operator==(Valor a, Valor b) { return a.v_ == b.v_; }
    friend constexpr auto operator<=>(Valor a, Valor b) { return a.v_ <=> b.v_; }

private:
    constexpr explicit Valor(qint64 v) : v_(v) {}
    qint64 v_ = 0;
};

// The value of a double expression converted once: DeDouble(numero).
inline Valor Moeda(double numero) { return Valor::DeDouble(numero); }

// The text read as an amount; 0 when it is empty or not a number. Never throws.
Valor Converte_Moeda(const QString& texto);

// The amount as a mask shows it. Numeric pictures ("###,###,###,##0.00", "##0.00 %",
// "0") give the value rounded to the picture's decimals, halves away from zero, with
// "." grouping where the picture groups and a decimal comma; the other characters
// of the picture are written as they stand. An empty mask, or one of character
// places ("@@/@@/@@@@"), gives Texto(). Never throws: the edges of the range are
// shown as they round.
QString Formata_Valor(Valor valor, const QString& mascara);

// A stored number shown as the amount it converts to; a number beyond the range of
// amounts shows its own digits the same way, and NaN or an infinity the description
// of an overflow. Never throws: the cells and totals of a stored row always show.
QString Formata_Valor(double numero, const QString& mascara);

// A cell or field text shown by a mask: a numeric picture formats the number the
// text holds (a trailing " %" allowed), a number beyond the range of amounts from its
// own digits; a text that holds no number, and every character-place mask, keep the
// text as it is (without surrounding blanks). Never throws.
QString Formata_Texto(const QString& texto, const QString& mascara);

} // namespace motor

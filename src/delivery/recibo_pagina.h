#pragma once
// The page moves the receipt and the notice share (internal to their printers): every
// failure reaches the caller, which abandons the document.

#include "shell/impressao.h"

#include <QString>

#include <algorithm>

namespace entrega::pagina {

inline constexpr double Margem = 7; // MargemRecibo
inline const QString Fonte = QStringLiteral("Courier New");

inline impressao::Impressora& P() { return Printer(); }
// The font size. The printer counts cells of the current font: the position is
// carried over to the new cells so that the page goes on where it was.
inline void Tamanho(double pontos) {
    const double largura = P().ScaleWidth(), altura = P().ScaleHeight();
    P().DefineFonte(Fonte, pontos);
    if (largura > 0 && altura > 0) {
        P().CurrentX *= P().ScaleWidth() / largura;
        P().CurrentY *= P().ScaleHeight() / altura;
    }
}
// The column of a text that follows a label printed at the margin: the given column,
// or the end of the label where the label is wider (a cell of the printer may be wider
// than the twelfth of an inch the layout counts in).
inline double Apos(const QString& rotulo, double coluna) { return std::max(coluna, Margem + rotulo.size()); }
inline void Negrito(bool n) { P().FontBold(n); }
// A text at the column that ends the line.
inline void Linha(const QString& t, double x = Margem) {
    P().CurrentX = x;
    P().Print(t);
}
// A text at the column that leaves the position on the same line.
inline void Mesma(const QString& t, double x = Margem) {
    const double y = P().CurrentY;
    Linha(t, x);
    P().CurrentY = y;
}
inline void Direita(const QString& t) { AjustaDireita(t, FalhaImpressao::Propaga); }
inline int Quebrado(int largura, const QString& t, double x) {
    return ImprimeTexto(largura, t, x, nullptr, FalhaImpressao::Propaga);
}
inline void Desce(double dy) { PosicaoImpressao(dy, Margem); }
// A rule from column 7 to one column short of the right edge; the position moves
// down by the advance.
inline void Regra(double avanco = 0.1) { ImprimeLinha(P().CurrentY, 4, 3, 0, 8, 0, 2, avanco); }
inline QString SimNao(const QString& texto, const QString& flag) {
    return texto + (flag == QLatin1String("1") ? QStringLiteral("  SIM") : QStringLiteral("  NÃO"));
}

} // namespace entrega::pagina

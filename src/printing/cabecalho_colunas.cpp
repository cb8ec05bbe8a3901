/*
 * Prints the column headings of a sheet, choosing a layout by sheet code, number of columns and
 * whether the declaration is quarterly. Each layout is a chain of small steps (move down, print at
 * the left, print at the right, draw a rule) joined by the comma operator, which runs them
 * strictly from left to right. The steps share the printer's current position, so moving one
 * changes where the later ones print. Headings come from the given title or from slices of the
 * column texts in Dados_Ficha, which must already hold the sheet.
 */
#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "printing/ficha_generica.h"

#include "sheets/engine/motor.h"
#include "shell/impressao.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"

namespace {

const QString Discriminacao = QStringLiteral("Discriminação");

// Spaces two headings that are printed as one text: their distance depends on these blanks, since
// both share a single right-hand print.
QString Bl(int n) {
    return QString(n, QLatin1Char(' '));
}

// Characters a to b (1-based) of a heading; shorter or empty past its end.
QString Fatia(const QString& texto, int a, int b) {
    // mid counts from 0 and takes a length: characters 11 to 19 become mid(10, 9).
    return texto.mid(a - 1, b - a + 1);
}
QString C1(int a, int b) {
    return Fatia(Dados_Ficha.Ds_Cabec_Col1, a, b);
}
QString C2(int a, int b) {
    return Fatia(Dados_Ficha.Ds_Cabec_Col2, a, b);
}

impressao::Impressora& P() {
    return Printer();
}
// Keeps the current column, where Q3 goes back to column 3. A chain that prints at the left after
// a rule needs Q3 or Coluna3 first.
void Q() {
    AvancaLinha(0.25, P().CurrentX);
}
void Q3() {
    AvancaLinha(0.25, 3);
}
// Stays on its line, so the right-hand heading that follows begins at the same height.
void D() {
    Imprime_Na_Linha(Discriminacao);
}
void R(const QString& texto) {
    AjustaDireita(texto);
}
void Coluna3() {
    P().CurrentX = 3;
}
// Changes the line only and leaves the column as it is.
void Desce(double d) {
    P().CurrentY += d;
}
void FimDeLinhaImpressa() {
    P().Print(QString());
}
void ReguaCurta() {
    Regua_Curta(59, 60);
}

void UmaColuna(const QString& ficha, bool trimestral, const QString& titulo) {
    // The order of the tests matters: sheet 64 is caught for both kinds of period, before the
    // general annual case, and the listed sheets come first because their annual heading carries
    // the title. In a quarterly declaration those sheets reach the last branch, which prints the
    // same heading.
    if (!trimestral && QStringList{"14A", "14B", "15", "18A"}.contains(ficha)) {
        Q3(), D(), R(titulo + QStringLiteral(" Valor "));
    } else if (ficha == QLatin1String("64")) {
        Q3(), D(), FimDeLinhaImpressa();
    } else if (!trimestral) {
        Q3(), D(), R(QStringLiteral("Valor "));
    } else if (ficha == QLatin1String("17")) {
        Coluna3(), D(), R(titulo + Bl(2));
    } else {
        Q3(), D(), R(titulo + QStringLiteral(" Valor "));
    }
    // The common end of the one-column layouts, sheet 64 included.
    Q(), Regua(), Desce(0.5), Fonte_Impressao(10);
}

// Tests run from particular sheets to general ones, and some depend on the period. An annual 61B
// matches no branch of its own and takes the general annual layout; a quarterly sheet 17 other
// than 17R ends in the last branch.
void DuasColunas(const QString& ficha, bool trimestral, const QString& titulo) {
    if (ficha.startsWith(QLatin1String("36")) || ficha.startsWith(QLatin1String("37"))) {
        // These sheets have fixed headings, the same for both kinds of period; neither the title
        // nor the stored column texts are used.
        Coluna3(), D(), R(QStringLiteral("Último Balanço do Ano      ")), Q(), ReguaCurta(), Q(),
            R(QStringLiteral("Imediatamente                 ")),
            R(QStringLiteral("  Anterior       da Declaração")), Q(), Regua(), Q();
    } else if (ficha == QLatin1String("27") && !trimestral) {
        Coluna3(), D(), R(titulo + Bl(4)), Q(), Regua(), Desce(0.5);
    } else if (ficha == QLatin1String("27")) {
        Regua(), Q3(), D(), R(titulo + Bl(4)), Q(), Regua(), AvancaLinha(0.5, P().CurrentX);
    } else if (ficha == QLatin1String("61A") && !trimestral) {
        Coluna3(), D(), R(titulo + QStringLiteral(" Valor ")), Q(), Regua(), Q();
    } else if (ficha == QLatin1String("61A")) {
        Coluna3(), D(), R(QStringLiteral(" Valor ")), Desce(0.25), Regua(), Desce(0.5);
    } else if (ficha == QLatin1String("61B") && trimestral) {
        Q3(), R(QStringLiteral("               Ano             ")), Q(), Regua_Curta(62, 63), Q3(),
            D(), R(QStringLiteral("Imediatamente                ")),
            R(QStringLiteral("Anterior      da Declaração")), Q(), Regua();
    } else if (!trimestral && ficha.startsWith(QLatin1String("17"))) {
        // Each stored heading is cut in two and the halves are stacked: characters 1 to 10 of the
        // first beside 1 to 12 of the second, then 11 to 19 beside 15 to 23. Characters 13 and 14
        // of the second are not printed, so the stored texts must keep these positions.
        Coluna3(), D(), R(C1(1, 10) + Bl(5) + C2(1, 12) + Bl(1)),
            R(C1(11, 19) + Bl(8) + C2(15, 23) + Bl(3)), Q(), Regua(), Q();
    } else if (!trimestral) {
        Coluna3(), D(), R(C1(1, 6) + Bl(4) + C2(1, 12) + Bl(2)),
            R(C1(6, 15) + Bl(6) + C2(14, 24) + Bl(3)), Q(), Regua(), Q();
    } else if (ficha == QLatin1String("17R")) {
        // The title stands above both columns, with the short rule between it and the stacked
        // column headings.
        Coluna3(), D(), R(titulo + Bl(8)), Q(), ReguaCurta(), Q(),
            R(C1(1, 10) + Bl(6) + C2(1, 12) + Bl(1)), R(C1(11, 19) + Bl(12) + C2(18, 25) + Bl(3)),
            Desce(0.25), Regua(), Desce(0.5);
    } else if (ficha.startsWith(QLatin1String("04A")) || ficha.startsWith(QLatin1String("05A"))) {
        // Matches by prefix, so every sheet whose code begins with 04A or 05A takes this layout
        // when quarterly.
        Coluna3(), D(), R(titulo + Bl(12)), Q(), ReguaCurta(), Q(),
            R(C1(1, 10) + Bl(5) + C2(1, 12)), R(C1(11, 28) + Bl(6) + C2(14, 39) + Bl(1)),
            Desce(0.25), Regua(), Desce(0.5);
    } else {
        // Differs from the branch above only in the quarter line between the left heading and the
        // title.
        Coluna3(), D(), Q(), R(titulo + Bl(12)), Q(), ReguaCurta(), Q(),
            R(C1(1, 10) + Bl(5) + C2(1, 12)), R(C1(11, 28) + Bl(6) + C2(14, 39) + Bl(1)),
            Desce(0.25), Regua(), Desce(0.5);
    }
}

void TresColunas(const QString& ficha) {
    if (ficha == QLatin1String("21") || ficha == QLatin1String("22")) {
        const int brancos = ficha == QLatin1String("21") ? 5 : 6;
        // The declaration gives only the first 8 characters, and the establishment's own part
        // follows: "11222333000181" gives "11222333", which a part "000181" completes to 14
        // digits.
        const QString cnpj = Declaracao_Atual.Nu_CNPJ.mid(0, 8).trimmed() +
                             Estabelecimento_Atual.Nu_CNPJ_Estabelecimento.trimmed();
        Q3();
        P().Print(QStringLiteral("CNPJ do Estabelecimento: ") +
                  Formata_Arroba(cnpj, QLatin1String(MascaraCNPJ)));
        Q(), Regua(), Q3(), D();
        R(Dados_Ficha.Ds_Cabec_Col1 + Bl(brancos) + Dados_Ficha.Ds_Cabec_Col2 + Bl(brancos) +
          Dados_Ficha.Ds_Cabec_Col3);
        Q(), Regua(), FimDeLinhaImpressa();
    } else {
        // Other three-column sheets get a rule and no column texts here.
        Q(), Regua(), FimDeLinhaImpressa();
    }
}

// Sheets 06AR and 09AR, whatever the number of columns.
void ColunasRurais(bool trimestral, const QString& titulo) {
    if (!trimestral) {
        Q3(), D(), R(C1(1, 11) + Bl(3) + C2(1, 13)), R(C1(11, 19) + Bl(7) + C2(15, 22) + Bl(3)),
            Q(), Regua(), Desce(0.5);
    } else {
        // The quarterly form adds the title and the short rule above the two stacked lines of
        // headings.
        Q3(), D(), R(titulo + Bl(12)), Q(), ReguaCurta(), Q(), R(C1(1, 10) + Bl(4) + C2(1, 13)),
            R(C1(11, 19) + Bl(7) + C2(15, 22) + Bl(3)), Q(), Regua(), FimDeLinhaImpressa();
    }
}

} // namespace

void Cabecalho_Colunas(const QString& ficha, int colunas, const QString& titulo, int) {
    try {
        // Set before the cancel test, so the size is 10 on return even when nothing is printed.
        Fonte_Impressao(10);
        P().FontBold(false);
        if (CancelaImpressaoDeclaracao)
            return;
        // The declaration's assessment, not the sheet's print mode.
        const bool trimestral = Declaracao_Atual.In_Forma_Apuracao == "2";
        // Tested before the column count, which would otherwise send these sheets to the general
        // layouts. A count outside 1 to 3 prints no heading for other sheets.
        if (ficha == QLatin1String("06AR") || ficha == QLatin1String("09AR"))
            ColunasRurais(trimestral, titulo);
        else if (colunas == 1)
            UmaColuna(ficha, trimestral, titulo);
        else if (colunas == 2)
            DuasColunas(ficha, trimestral, titulo);
        else if (colunas == 3)
            TresColunas(ficha);
    } catch (const impressao::Erro& e) {
        // Only printer errors end here; a database error passes on to the caller.
        TrataErroImpressao(e.Number(), e.Description());
    }
}

// The per-sheet line rules: lines that are typed in one period, calculated or
// transported in another and not applicable in a third, by the regime under which
// the period is assessed. The line table holds one shape per slot for every period,
// so a rule shapes it for one grid column at a time.

#include "sheets/engine/motor.h"

#include "shell/registros.h"

namespace {

// The frame of every rule: nothing when the column is already shaped.
bool JaAplicada(int coluna) {
    // Regra_Coluna_Atual is one mark shared by every rule here, whatever the sheet. A second call
    // for the same column does nothing until the mark holds another value.
    if (Regra_Coluna_Atual == coluna)
        return true;
    // The mark is set before any line is shaped, so a rule that then leaves early, without shaping
    // or calculating, still counts as applied for this column.
    Regra_Coluna_Atual = coluna;
    return false;
}

// The slot chooses which of the line's shapes is written. The two empty texts are the formula and
// the transport, which a typed line has none of.
void Entrada(int linha, int coluna, int slot = 1, int tipoValor = 1) {
    Habilita_Tipo(CapEntrada, linha, coluna, QString(), QString(), slot, 1, tipoValor);
}
void Calculada(int linha, int coluna, const QString& formula, int slot = 1) {
    Habilita_Tipo(CapCalculadaEditavel, linha, coluna, formula, QString(), slot, 1, 1);
}
void Transportada(int linha, int coluna, const QString& transporte, int slot = 1) {
    Habilita_Tipo(CapTransportadaEditavel, linha, coluna, QString(), transporte, slot, 1, 1);
}
void NaoSeAplica(int linha, int coluna, int slot = 1) { Desabilita_Linha(linha, coluna, slot); }

// Quarters count from 1. Outside the text the answer is a blank, which equals no digit and
// converts to 0, so callers need no length test of their own.
QChar Q(int t) {
    const QString& q = Declaracao_Atual.In_Trimestres_Apuracao_IR_CSLL;
    return t >= 1 && t <= q.size() ? q[t - 1] : QLatin1Char(' ');
}
bool Especial() { return Declaracao_Atual.In_Situacao_Declaracao != "0"; }
// Turns the position of the first '1' among the sheet's months into a month number: "001100000000"
// gives 3. With no '1', indexOf gives -1 and the result is 0, which equals no month but still
// passes the f1 < 5 tests below.
int F1(const QString& ficha) { return int(Meses_Ficha(ficha).indexOf(QLatin1Char('1'))) + 1; }
const QString& A15() { return Declaracao_Atual.In_PJ_Sujeita_Aliquota_CSLL_15; }

// With semCalculo the caller gets the lines shaped and no calculation run.
void Recalcula(const QString& ficha, int coluna, bool semCalculo) {
    if (!semCalculo)
        Calcula_Coluna(ficha, coluna);
}

QString Codigo(const char* ficha, int linha) {
    return QStringLiteral("#F%1I%2").arg(QLatin1String(ficha), -5).arg(linha, 2, 10, QLatin1Char('0'));
}

} // namespace

// True for a quarter marked '1' that has a '4' right beside it or, for quarters 3 and 4, two
// places back with a '1' between. With "4111", quarters 2 and 3 qualify and quarter 4 does not;
// with "1144", quarter 2 qualifies and quarter 1 does not.
bool Testa_Trimestre_Adjacente(int trimestre) {
    if (Q(trimestre) != QLatin1Char('1'))
        return false;
    const QString q = Declaracao_Atual.In_Trimestres_Apuracao_IR_CSLL;
    switch (trimestre) {
    case 1:
        return Q(2) == QLatin1Char('4');
    case 2:
        return Q(1) == QLatin1Char('4') || Q(3) == QLatin1Char('4');
    case 3:
        return Q(2) == QLatin1Char('4') || Q(4) == QLatin1Char('4') || q.left(2) == QLatin1String("41");
    case 4:
        return Q(3) == QLatin1Char('4') || q.mid(1, 2) == QLatin1String("41");
    default:
        return false;
    }
}

void Regras_Linhas_04A(const QString& ficha, int t, int coluna, bool semCalculo) {
    if (JaAplicada(coluna))
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    // Two columns share each quarter: even columns are shaped in slot 1 with value type 4, odd
    // ones in slot 2 with value type 1.
    const bool impar = coluna % 2 != 0;
    const int slot = impar ? 2 : 1;
    const int tipoValor = impar ? 1 : 4;
    const bool n = Testa_Trimestre_Adjacente(t);
    const bool e = (d.In_Forma_Tributacao == "4" && d.In_Forma_Apuracao == "1") ||
                   (n && d.In_Forma_Tributacao == "9");
    for (int linha : {43, 58}) {
        if (linha == 58 && d.In_AtivRural != "1")
            continue;
        if (e)
            Entrada(linha, coluna, slot, tipoValor);
        else
            NaoSeAplica(linha, coluna, slot);
    }
    Recalcula(ficha, coluna, semCalculo);
}

void Regras_Linhas_Estimativa(const QString& ficha, int m, int coluna, bool semCalculo) {
    if (JaAplicada(coluna))
        return;
    // A month outside 1 to 12 gives an empty text, which takes the same path as any form other
    // than "1".
    const QString b = m >= 1 && m <= 12 ? Forma_Calc_Mes[m] : QString();
    const int f1 = F1(ficha);
    if (ficha == QLatin1String("11")) {
        if (b != QLatin1String("1")) {
            NaoSeAplica(6, coluna);
            NaoSeAplica(11, coluna);
        } else {
            Entrada(11, coluna);
            if (m == f1)
                NaoSeAplica(6, coluna);
            else if (Especial())
                Entrada(6, coluna);
            else
                Calculada(6, coluna, Codigo("11", 6));
        }
    } else if (ficha == QLatin1String("16")) {
        if (b != QLatin1String("1")) {
            if (Especial())
                Entrada(2, coluna);
            else
                Calculada(2, coluna, Codigo("16", 2));
            NaoSeAplica(5, coluna);
        } else {
            if (m == f1)
                NaoSeAplica(5, coluna);
            else if (Especial())
                Entrada(5, coluna);
            else
                Calculada(5, coluna, Codigo("16", 5));
            if (A15() == "1") {
                if ((f1 < 5 && m > 4) || Especial())
                    Entrada(2, coluna);
                else
                    Calculada(2, coluna, Codigo("16", 2));
            } else if (A15() == "2") {
                if (Especial())
                    Entrada(2, coluna);
                else
                    Calculada(2, coluna, Codigo("16", 2));
            }
        }
    } else {
        // Any other sheet leaves here with its column marked but neither shaped nor calculated.
        return;
    }
    Recalcula(ficha, coluna, semCalculo);
}

void Regras_Linhas_12A(const QString& ficha, int t, int coluna, bool semCalculo) {
    if (JaAplicada(coluna))
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    const int r = QString(Q(t)).toInt();
    // The order of the two tests decides mixed cases: form "2" with a quarter marked '1' gets
    // typed lines, and so does form "1" with a quarter marked '2'.
    if (d.In_Forma_Apuracao == "1" || r == 1) {
        Entrada(18, coluna);
        Entrada(19, coluna);
    } else if (d.In_Forma_Apuracao == "2" || r == 2) {
        NaoSeAplica(18, coluna);
        NaoSeAplica(19, coluna);
    } else {
        return;
    }
    Recalcula(ficha, coluna, semCalculo);
}

void Regras_Linhas_17(const QString& ficha, int t, int coluna, bool semCalculo) {
    if (JaAplicada(coluna))
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    const bool rural = d.In_AtivRural != "0";
    // A rural sheet pairs its columns by quarter: column 2 uses slot 1 and column 3 uses slot 2.
    // The other sheets have only slot 1.
    const int slot = rural ? (coluna % 2 == 0 ? 1 : 2) : 1;
    const QString g = rural ? Codigo("17R", 62) : Codigo("17", 62);
    // The lines opened for typing are ones for which F17 and F17R bring no value under the same
    // qualification. A change to the line maps there has to be matched here.
    if (!Qualificacao_Geral(d.In_Qualificacao_PJ)) {
        for (int l : {22, 23, 35, 44})
            Entrada(l, coluna, slot);
    } else {
        Entrada(29, coluna, slot);
        Entrada(48, coluna, slot);
    }
    const int f1 = F1(ficha);
    // The treatment for A15 "2", which the "1" branch also falls back on outside its typed cases.
    auto comoDois = [&] {
        if (Especial())
            Entrada(62, coluna, slot);
        else
            Calculada(62, coluna, g, slot);
    };
    if (A15() == "1") {
        if (d.In_Forma_Apuracao == "1") {
            if (f1 < 5)
                Entrada(62, coluna, slot);
            else
                comoDois();
        } else if (d.In_Forma_Apuracao == "2") {
            // Under form "2" only the second quarter is typed on account of f1, while form "1"
            // opens the line in every column.
            if (f1 < 5 && t == 2)
                Entrada(62, coluna, slot);
            else
                comoDois();
        }
    } else if (A15() == "2") {
        comoDois();
    }
    // Lines 74 and 75 exist in slot 1 only; their type comes from the column's own
    // quarter, shaped on the slot-1 column of that quarter (on a one-column sheet the
    // column itself), so that no quarter inherits the type of the one before it.
    const int primeira = rural && coluna % 2 != 0 ? coluna - 1 : coluna;
    if (d.In_Forma_Apuracao != "1" && Q(t) != QLatin1Char('1')) {
        NaoSeAplica(74, primeira);
        NaoSeAplica(75, primeira);
    } else {
        Entrada(74, primeira);
        Entrada(75, primeira);
    }
    Recalcula(ficha, coluna, semCalculo);
}

void Regras_Linhas_18A(const QString& ficha, int t, int coluna, bool semCalculo) {
    if (JaAplicada(coluna))
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    const int f1 = F1(ficha);
    if (A15() == "1") {
        if ((f1 < 5 && t == 2) || Especial())
            Entrada(25, coluna);
        else
            Calculada(25, coluna, Codigo("18A", 25));
    } else if (A15() == "2") {
        if (Especial())
            Entrada(25, coluna);
        else
            Calculada(25, coluna, Codigo("18A", 25));
    }
    // A mark text too short for the quarter gives an empty piece, which counts as not marked.
    auto marcado = [t](const QString& s) { return s.mid(t - 1, 1) == QLatin1String("1"); };
    auto linhas14a17 = [&] {
        for (int l = 14; l <= 17; ++l)
            if (Especial())
                Entrada(l, coluna);
            else
                Transportada(l, coluna, Codigo("18A", l));
    };
    if (!marcado(d.In_Trimestres_Arbitramento)) {
        linhas14a17();
        Entrada(28, coluna);
        if (d.In_Refis == "1")
            Entrada(29, coluna);
    } else {
        for (int l : {14, 15, 16, 17, 28, 29})
            NaoSeAplica(l, coluna);
    }
    if (!marcado(d.In_Trimestres_Presumido)) {
        for (int l : {22, 23})
            if (Especial())
                Entrada(l, coluna);
            else
                Transportada(l, coluna, Codigo("18A", l));
        Habilita_Tipo(CapCalculada, 24, coluna, QStringLiteral("22-23"), QString(), 1, 1, 1);
    } else {
        if (d.In_Optante_RTT == "2")
            for (int l = 14; l <= 17; ++l)
                NaoSeAplica(l, coluna);
        else if (d.In_Optante_RTT == "1")
            linhas14a17();
        for (int l : {22, 23, 24})
            NaoSeAplica(l, coluna);
    }
    if (!semCalculo) {
        Calcula_Transportes(ficha);
        Calcula_Coluna(ficha, coluna);
    }
}

void Regras_Linhas_18B(const QString& ficha, int t, int coluna, bool semCalculo) {
    if (JaAplicada(coluna))
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    const int f1 = F1(ficha);
    const QString g = Codigo("18B", 2);
    if (A15() == "1") {
        if (d.In_Forma_Apuracao == "1") {
            // Form "1" tests only the first marked month, whereas form "2" also requires the
            // second quarter.
            if (f1 < 5 || Especial())
                Entrada(2, coluna);
            else
                Calculada(2, coluna, g);
        } else if (d.In_Forma_Apuracao == "2") {
            if ((f1 < 5 && t == 2) || Especial())
                Entrada(2, coluna);
            else
                Calculada(2, coluna, g);
        }
    } else if (A15() == "2") {
        if (Especial())
            Entrada(2, coluna);
        else
            Calculada(2, coluna, g);
    }
    Recalcula(ficha, coluna, semCalculo);
}

void Regras_Linhas_Regime_Trimestre(const QString& ficha, int m, int coluna, bool semCalculo) {
    if (JaAplicada(coluna))
        return;
    if (!UmDe(Declaracao_Atual.In_Forma_Tributacao, QStringLiteral("4 8 9")))
        return;
    // The columns are months but the regime is held by quarter, so all months of one quarter get
    // the same shape.
    const int k = Obtem_Trimestre_Mes(m);
    if (UmDe(QString(Q(k)), QStringLiteral("1 2"))) {
        Entrada(9, coluna, 1, 3);
        Entrada(10, coluna, 1, 3);
    } else {
        NaoSeAplica(9, coluna);
        NaoSeAplica(10, coluna);
    }
    Recalcula(ficha, coluna, semCalculo);
}

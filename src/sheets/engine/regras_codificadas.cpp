// The tax rules that coded formulas name, and the period routines of the additional
// income tax.

#include "sheets/engine/motor.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/registros.h"

using motor::FalhaCalculo;
using motor::Valor;

// Works out the value of a coded formula for one line and grid column of the open sheet, and
// counts the months that set the allowance of the additional income tax. Regra_Codificada clears
// the result, wraps column and sheet code in a Contexto and hands over to the function of the
// named sheet, which writes through the reference, so a partial value survives a thrown
// FalhaCalculo. Operands come from Matriz_Ficha, so the lines a rule reads must be calculated
// before it; lines of 14B and 08 also read stored records of sheets 13 and 06. The counting
// routines refresh the two month globals from the open declaration, and Base_Adicional must be set
// before Calcula_Adicional_IR runs.
int Mes_Inicio_Periodo = 0, Mes_Fim_Periodo = 0;
// Input of Calcula_Adicional_IR, passed as a global: it keeps its last value, so a caller that
// forgets to set it taxes the base of an earlier rule.
Valor Base_Adicional;

namespace {

// The month is the third and fourth characters of the period texts; a text without a number there
// gives 0. The counting routines call this first, so the globals follow the declaration now open.
void MesesDoPeriodo() {
    Mes_Inicio_Periodo = Declaracao_Atual.Da_Periodo_Inicial.mid(2, 2).toInt();
    Mes_Fim_Periodo = Declaracao_Atual.Da_Periodo_Final.mid(2, 2).toInt();
}

// Positions count from 1. A position past the end of the text gives an empty piece and so false,
// which lets callers pass short or empty flag texts.
bool Marcado(const QString& flags, int posicao) {
    return posicao >= 1 && flags.mid(posicao - 1, 1) == QLatin1String("1");
}

} // namespace

// The months whose allowance of 20000 each applies to the period. The first case that fits
// decides: joined quarters under forms 8 and 9, then a single quarter, then the whole span
// (comIndicador), then the marked months.
int Conta_Meses_Periodo(int periodo, bool comIndicador) {
    MesesDoPeriodo();
    const RegDeclaracao& d = Declaracao_Atual;
    const QString q = d.In_Trimestres_Apuracao_IR_CSLL;
    auto mesesDoTrimestre = [](int i) {
        // A quarter in which the activity began counts from the first month: with a start in month
        // 5, quarter 2 gives 6 - 5 + 1 = 2. A quarter that ended before the start gives 0 or less.
        return 3 * i - 2 >= Mes_Inicio_Periodo ? 3 : 3 * i - Mes_Inicio_Periodo + 1;
    };
    if ((d.In_Forma_Tributacao == "8" || d.In_Forma_Tributacao == "9") && Marcado(q, periodo)) {
        // Quarters 1 and 3 count together across the "4" between them: what is left of quarter 1
        // plus three months. A start in month 2 gives 2 + 3 = 5, which is 7 - 2.
        if (q.left(3) == QLatin1String("141"))
            return 7 - Mes_Inicio_Periodo;
        // The same joining one quarter later: quarters 2 and 4 give 3 + 3 months.
        if (q.mid(1, 3) == QLatin1String("141"))
            return 6;
        int n = 0;
        // Walks back through the unbroken run of "1" quarters ending at this one. With "1100",
        // quarter 2 and a start in month 1, the result is 3 + 3 = 6.
        for (int i = periodo; i >= 1 && Marcado(q, i); --i)
            n += mesesDoTrimestre(i);
        return n;
    }
    if (d.In_Forma_Apuracao == "2" || Tipo_Periodo == QLatin1String("T"))
        return mesesDoTrimestre(periodo);
    if (comIndicador)
        return Mes_Fim_Periodo - Mes_Inicio_Periodo + 1;
    int n = 0;
    for (int i = Mes_Inicio_Periodo; i <= Mes_Fim_Periodo; ++i)
        if (Marcado(d.In_Meses_Real, i) || Marcado(d.In_Meses_Presumido, i))
            ++n;
    return n;
}

// Months accumulated up to mes for a balance-sheet basis. Forms 8 and 9 count the real-profit
// months alone; other forms also count the presumed ones, from the first month of the period.
int Conta_Meses_Balanco(int mes) {
    MesesDoPeriodo();
    const RegDeclaracao& d = Declaracao_Atual;
    if (d.In_Forma_Tributacao == "8" || d.In_Forma_Tributacao == "9") {
        const bool nuncaPara = d.In_Trimestres_Apuracao_IR_CSLL.mid(1, 3) == QLatin1String("141");
        int desde = 1;
        // Accumulation restarts after the latest "0" month. With "110111000000" and month 6, the
        // "0" at 3 gives desde = 4 and a count of 3. When mes itself is "0", desde passes it and
        // the count is 0. The "141" pattern over quarters 2 to 4 skips this search, so the count
        // runs from month 1.
        if (!nuncaPara)
            for (int i = mes; i >= 1; --i)
                if (d.In_Meses_Real.mid(i - 1, 1) == QLatin1String("0")) {
                    desde = i + 1;
                    break;
                }
        int n = 0;
        for (int i = desde; i <= mes; ++i)
            if (Marcado(d.In_Meses_Real, i))
                ++n;
        return n;
    }
    int n = 0;
    for (int i = Mes_Inicio_Periodo; i <= mes; ++i)
        if (Marcado(d.In_Meses_Real, i) || Marcado(d.In_Meses_Presumido, i))
            ++n;
    return n;
}

// Ten per cent of what Base_Adicional exceeds 20000 per counted month. With 3 months and a base of
// 100000, the limit is 60000 and the result 4000. The caller sets Base_Adicional first.
Valor Calcula_Adicional_IR(int periodo, bool comIndicador) {
    const int n = Conta_Meses_Periodo(periodo, comIndicador);
    // A negative count arises when the quarter ended before the declaration's first month; it is
    // reported as an overflow instead of producing a negative limit.
    if (n < 0 || n > 255)
        throw FalhaCalculo{motor::TextoEstouro()};
    const Valor limite = Valor::DeInteiro(20000LL * n);
    if (limite >= Base_Adicional)
        return Valor();
    return Valor::DeDouble((Base_Adicional - limite).ParaDouble() * 0.10);
}

Valor Soma_Positivos_Linha78(int periodo) {
    Valor a, b;
    if (Declaracao_Atual.In_AtivRural != "1") {
        a = Le_Valor_Transporte(QStringLiteral("F09A  I78C1"), periodo);
    } else {
        a = Le_Valor_Transporte(QStringLiteral("F09AR I78C1"), periodo);
        b = Le_Valor_Transporte(QStringLiteral("F09AR I78C2"), periodo);
    }
    Valor s;
    if (a > Valor())
        s += a;
    if (b > Valor())
        s += b;
    return s;
}

namespace {

// What a rule reads of the open sheet.
struct Contexto {
    // The grid column being calculated; L, D and M read it when they are given no column.
    int c;
    QString ficha;

    // The checks turn a line the sheet does not have (-1 in Ind_Linhas) or a neighbouring column
    // past the grid into a calculation failure instead of an index out of bounds.
    const QString& Celula(int linha, int coluna) const {
        if (linha < 1 || linha >= Ind_Linhas.size() || Ind_Linhas[linha] < 0 || coluna < 0 ||
            coluna >= Matriz_Ficha.Colunas())
            throw FalhaCalculo{motor::TextoForaDoIntervalo()};
        return Matriz_Ficha(Ind_Linhas[linha], coluna);
    }
    // Strict: an empty cell or a text that is not a number is a failure.
    Valor L(int linha, int coluna = -1) const { return Valor::DeTexto(Celula(linha, coluna < 0 ? c : coluna)); }
    // Strict, because it goes through L: a blank cell throws here too.
    double D(int linha, int coluna = -1) const { return L(linha, coluna).ParaDouble(); }
    // Lenient: empty or not a number reads 0.
    Valor M(int linha, int coluna = -1) const {
        return motor::Converte_Moeda(Celula(linha, coluna < 0 ? c : coluna));
    }
    int Trimestre() const { return Obtem_Trimestre_Coluna(c); }
    int Mes() const { return Obtem_Mes_Coluna(c, ficha); }
    // The period number that the month counts expect: a month on monthly sheets, a quarter on the
    // others.
    int IndicePeriodo() const {
        return Tipo_Periodo == QLatin1String("M") || Tipo_Periodo == QLatin1String("D") ? Mes() : Trimestre();
    }
    // Value columns start at 2, so in a two-column period the first is even and its partner is c +
    // 1; from the second, the partner is c - 1.
    bool Primeira() const { return c % 2 == 0; }
};

Valor Taxa(double base, double taxa) { return Valor::DeDouble(base * taxa); }

Valor Positivo(Valor v) { return v > Valor() ? v : Valor(); }

// The social-contribution rate by the quarter of the column.
Valor TaxaPorTrimestre(double base, int trimestre) {
    if (trimestre == 1)
        return Taxa(base, 0.09);
    if (trimestre == 3 || trimestre == 4)
        return Taxa(base, 0.15);
    // Quarter 2 gives 0, as does a number outside 1 to 4.
    return Valor();
}

// Gives 0 when no month is marked, since indexOf returns -1; callers testing for 5 or later then
// treat it like an early start.
int PrimeiroMesMarcado(const QString& ficha) {
    return int(Meses_Ficha(ficha).indexOf(QLatin1Char('1'))) + 1;
}

// Compensation of a profit in one column with a loss in the other.
Valor Compensa(Valor lucro, Valor outro) {
    // The part of the profit that the loss absorbs, as a positive amount: 100 against -30 gives
    // 30, and 100 against -150 gives 100, the whole profit. Two profits or two losses give 0.
    if (lucro > Valor() && outro < Valor())
        return lucro + outro >= Valor() ? -outro : lucro;
    return Valor();
}

void Ficha11(const Contexto& x, int linha, Valor& r) {
    if (linha == 2) {
        if (x.M(1) > Valor())
            r = Taxa(x.M(1).ParaDouble(), 0.15);
    } else if (linha == 3) {
        // The clamp keeps the index inside the 13 entries of Forma_Calc_Mes. A month on the
        // balance-sheet basis has the allowance of its accumulated months, another month that of
        // one: with 3 months and a base of 90000, the tax is 10% of 30000, or 3000.
        const int k = x.IndicePeriodo();
        const Valor b = x.M(1);
        if (b <= Valor())
            return;
        const qint64 n = Forma_Calc_Mes[std::clamp(k, 0, 12)] == QLatin1String("1") ? Conta_Meses_Balanco(k) : 1;
        const Valor limite = Valor::DeInteiro(20000LL * n);
        if (b > limite)
            r = Taxa((b - limite).ParaDouble(), 0.10);
    } else if (linha == 6) {
        for (int j = 2; j <= x.c - 1; ++j) {
            const Valor a = x.M(2, j) + x.M(3, j) + x.M(4, j) - x.M(5, j) - x.M(6, j);
            if (a > Valor())
                r += a;
        }
    } else if (linha == 12) {
        // Tax payable for the month: what the months before paid may cover it, and
        // then nothing is payable; the excess comes back in the year's balance.
        Valor a = x.M(2) + x.M(3) + x.M(4);
        for (int l = 5; l <= 11; ++l)
            a -= x.M(l);
        r = Positivo(a);
    }
}

void Ficha13(const Contexto& x, int linha, Valor& r) {
    if (linha % 8 != 5 || linha > 61)
        return;
    r = Taxa(x.D(linha - 4), 0.016) + Taxa(x.D(linha - 3), 0.08) + Taxa(x.D(linha - 2), 0.16) +
        Taxa(x.D(linha - 1), 0.32);
}

void Ficha14(const Contexto& x, const QString& nome, int linha, Valor& r) {
    if (linha == 5) {
        r = Valor::DeDouble(x.D(1) * 0.016 + x.D(2) * 0.08 + x.D(3) * 0.16 + x.D(4) * 0.32);
        return;
    }
    if (nome == QLatin1String("F14A")) {
        if (linha == 25 && x.L(24) > Valor())
            r = Taxa(x.D(24), 0.15);
        if (linha == 26) {
            const int n = Conta_Meses_Periodo(x.IndicePeriodo(), true);
            const Valor limite = Valor::DeInteiro(20000LL * n);
            if (x.L(24) > limite)
                r = Taxa((x.L(24) - limite).ParaDouble(), 0.10);
        }
        return;
    }
    if (linha == 56) {
        if (x.L(24) > Valor())
            r = Taxa(x.D(24), 0.15);
        return;
    }
    if (linha == 57) {
        // Must come before the call below, which reads the base from this global.
        Base_Adicional = x.L(24);
        r = Calcula_Adicional_IR(x.IndicePeriodo(), true);
        return;
    }
    // The two arrays run in parallel, and their index also picks the sheet 13 field, so they must
    // change together. A line in bases takes the share of the 15% tax, and the line after it the
    // share of the additional tax.
    static const int bases[] = {27, 32, 37, 42, 47, 52};
    static const double fatores[] = {1, 0.75, 0.7, 0.5, 0.25, 0.3333};
    for (int j = 0; j < 6; ++j) {
        if (linha != bases[j] && linha != bases[j] + 1)
            continue;
        const Valor l24 = x.L(24);
        if (l24 <= Valor())
            return; // no ratio: every group gives 0
        const int q = x.Trimestre();
        // Reads the stored record of sheet 13, not the open matrix, so that sheet must have been
        // saved for the quarter; a missing row is a failure.
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from %1 Where In_Declaracao = ? And In_Trimestre = ?").arg(TabelasPorFicha[13]),
            db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao, q});
        if (rs.Eof())
            throw FalhaCalculo{QStringLiteral("Não há registro da ficha 13 do %1º trimestre.").arg(q)};
        // Index 0 reads Linha_08, index 1 Linha_16, and so on to Linha_48 for index 5.
        const QVariant campo = rs.Valor(QStringLiteral("Linha_") + QString::number(8 + 8 * j).rightJustified(2, QLatin1Char('0')));
        rs.Close();
        if (campo.isNull())
            throw FalhaCalculo{motor::TextoTipoIncompativel()};
        const double t = x.D(20) + l24.ParaDouble();
        if (t == 0)
            throw FalhaCalculo{motor::TextoDivisaoPorZero()};
        const double razao = Valor::DeCampo(campo).ParaDouble() / t;
        Base_Adicional = l24;
        const Valor a = Calcula_Adicional_IR(q, true);
        const int n = Conta_Meses_Periodo(x.IndicePeriodo(), true);
        if (linha == bases[j])
            r = Valor::DeDouble(razao * (0.15 * l24.ParaDouble() * fatores[j]));
        else if (!(Valor::DeInteiro(20000LL * n) >= l24 || a == Valor()))
            r = Valor::DeDouble(razao * (a.ParaDouble() * fatores[j]));
        return;
    }
}

void Ficha15(const Contexto& x, int linha, Valor& r) {
    if (linha == 6) {
        r = Valor::DeDouble(x.D(1) * 0.0192 + x.D(2) * 0.096 + x.D(3) * 0.192 + x.D(4) * 0.384 + x.D(5) * 0.45);
        return;
    }
    if (linha != 23 && linha != 24)
        return;
    const Valor l19 = x.L(19), l22 = x.L(22);
    Base_Adicional = (l19 > Valor() ? l19 : Valor()) + (l22 > Valor() ? l22 : Valor());
    r = linha == 23 ? Taxa(Base_Adicional.ParaDouble(), 0.15) : Calcula_Adicional_IR(x.IndicePeriodo(), true);
}

void Ficha16(const Contexto& x, int linha, Valor& r) {
    const QString resposta = Declaracao_Atual.In_PJ_Sujeita_Aliquota_CSLL_15;
    if (linha == 2) {
        if (resposta == QLatin1String("2")) {
            if (x.M(1) > Valor())
                r = Taxa(x.D(1), 0.09);
        } else if (resposta == QLatin1String("1")) {
            const int m = x.Mes();
            // On the gross-revenue basis the month alone decides: 9% up to month 4, 15% after it.
            if (Forma_Calc_Mes[m] == QLatin1String("0")) {
                if (x.M(1) > Valor())
                    r = Taxa(x.D(1), m > 4 ? 0.15 : 0.09);
            } else if (PrimeiroMesMarcado(x.ficha) >= 5) {
                if (x.M(1) > Valor())
                    r = Taxa(x.D(1), 0.15);
            } else if (m <= 4 && x.M(1) > Valor()) {
                r = Taxa(x.D(1), 0.09);
            }
        }
    } else if (linha == 5) {
        for (int j = 2; j <= x.c - 1; ++j) {
            const Valor a = x.M(2, j) - x.M(3, j) - x.M(4, j) - x.M(5, j);
            if (a > Valor())
                r += a;
        }
    } else if (linha == 11) {
        // Contribution payable for the month, never below 0 (as line 12 of sheet 11).
        Valor a = x.M(2);
        for (int l = 3; l <= 10; ++l)
            a -= x.M(l);
        r = Positivo(a);
    }
}

// Line 62 of 17 and 17R, and line 02 of 18B: the social contribution of a base line.
Valor ContribuicaoPorResposta(const Contexto& x, int base, const QString& fichaMeses) {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString resposta = d.In_PJ_Sujeita_Aliquota_CSLL_15;
    const bool positiva = x.M(base) > Valor();
    if (resposta == QLatin1String("2"))
        return positiva ? Taxa(x.D(base), 0.09) : Valor();
    if (resposta != QLatin1String("1"))
        return Valor();
    const int primeiro = PrimeiroMesMarcado(fichaMeses);
    // Under form "1" a rate applies when the marked months begin at 5 or later; with an earlier
    // start, or none marked, the line is 0.
    if (d.In_Forma_Apuracao == "1")
        return primeiro < 5 || !positiva ? Valor() : Taxa(x.D(base), 0.15);
    if (d.In_Forma_Apuracao == "2") {
        if (!positiva)
            return Valor();
        // A start in month 5 or later gives 15% even in quarter 2, where the rate by quarter would
        // give 0.
        return primeiro >= 5 ? Taxa(x.D(base), 0.15) : TaxaPorTrimestre(x.D(base), x.Trimestre());
    }
    return Valor();
}

void Ficha17(const Contexto& x, const QString& nome, int linha, Valor& r) {
    if (linha == 62) {
        r = ContribuicaoPorResposta(x, 61, x.ficha);
        return;
    }
    if (nome != QLatin1String("F17R"))
        return;
    const bool primeira = x.Primeira();
    if (linha == 56 && !primeira)
        r = Compensa(x.L(55), x.L(55, x.c - 1));
    else if (linha == 57 && primeira)
        r = Compensa(x.L(55), x.L(55, x.c + 1));
    else if (linha == 58)
        r = primeira ? x.L(55) - x.L(57) + x.L(56, x.c + 1) : x.L(55) - x.L(56) + x.L(57, x.c - 1);
    else if (linha == 64 && primeira)
        r = x.M(62) + x.M(62, x.c + 1) + x.M(63);
}

void Ficha18A(const Contexto& x, int linha, Valor& r) {
    if (linha != 25)
        return;
    // A negative base counts 0 on its own, so a loss on one line does not reduce the other.
    const Valor a = x.M(21), b = x.M(24);
    const double base = ((a > Valor() ? a : Valor()) + (b > Valor() ? b : Valor())).ParaDouble();
    const QString resposta = Declaracao_Atual.In_PJ_Sujeita_Aliquota_CSLL_15;
    if (resposta == QLatin1String("2"))
        r = Taxa(base, 0.09);
    else if (resposta == QLatin1String("1"))
        r = PrimeiroMesMarcado(QStringLiteral("18A")) >= 5 ? Taxa(base, 0.15) : TaxaPorTrimestre(base, x.Trimestre());
}

void Ficha08(const Contexto& x, int linha, Valor& r) {
    if (linha >= 34 && linha <= 42) {
        const Valor l33 = x.L(33), l10 = x.L(10);
        if (l33 >= Valor() && l10 != Valor())
            r = Valor::DeDouble(l33.ParaDouble() * x.D(linha - 33) / l10.ParaDouble());
        return;
    }
    if (linha != 31)
        return;
    const int q = x.Trimestre();
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from %1 Where In_Declaracao = ? And In_Trimestre = ? Order By In_Coluna")
            .arg(TabelasPorFicha[6]),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao, q});
    // Presumed and arbitrated profit have sheet 08 but no sheet 06: its part counts 0
    // there, instead of failing on every recalculation. Where sheet 06 belongs to the
    // declaration, a missing row is still a failure.
    const bool temFicha06 = UmDe(Declaracao_Atual.In_Forma_Tributacao, QStringLiteral("1 4 8 9"));
    // With rural activity sheet 06 has two rows to add for the quarter; otherwise one is read.
    const int linhas = !temFicha06 ? 0 : Declaracao_Atual.In_AtivRural == "1" ? 2 : 1;
    const bool zeradas = x.L(19) == Valor() && x.L(20) == Valor() && x.L(29) == Valor() && x.L(30) == Valor();
    Valor a, b;
    for (int n = 0; n < linhas; ++n, rs.MoveNext()) {
        if (rs.Eof())
            throw FalhaCalculo{QStringLiteral("Não há registro da ficha 06 do %1º trimestre.").arg(q)};
        // A null field is a failure, not a 0.
        auto campo = [&rs](int l) {
            const QVariant v = rs.Valor(QStringLiteral("Linha_%1").arg(l, 2, 10, QLatin1Char('0')));
            if (v.isNull())
                throw FalhaCalculo{motor::TextoTipoIncompativel()};
            return Valor::DeCampo(v);
        };
        for (int l = zeradas ? 18 : 19; l <= 22; ++l)
            a += campo(l);
        for (int l = zeradas ? 36 : 37; l <= 40; ++l)
            b += campo(l);
    }
    if (!zeradas) {
        a += x.L(20);
        b += x.L(30);
    }
    // Keeps the excess of a over b: 500 and 300 give 200, while 300 and 500 give 0.
    r = a >= b ? a - b : Valor();
}

void Ficha09AR(const Contexto& x, int linha, Valor& r) {
    const bool primeira = x.Primeira();
    if (linha == 71 && !primeira)
        r = Compensa(x.L(70), x.L(70, x.c - 1));
    else if (linha == 72 && primeira)
        r = Compensa(x.L(70), x.L(70, x.c + 1));
    else if (linha == 73)
        r = primeira ? x.L(70) - x.L(72) + x.L(71, x.c + 1) : x.L(70) - x.L(71) + x.L(72, x.c - 1);
}

void Ficha27(const Contexto& x, int linha, Valor& r) {
    if (x.Primeira() || !(linha == 2 || linha == 3 || linha == 5 || linha == 6))
        return;
    if (x.L(1) > Valor())
        r = Valor::DeDouble(x.D(1) * x.D(linha, x.c - 1) / 100);
}

void Ficha36C(const Contexto& x, int linha, Valor& r) {
    if (linha == 1)
        r = x.L(99) - x.L(100) + x.L(101) + x.L(102);
    else if (linha == 2)
        r = x.L(71) + x.L(82) + x.L(91) + x.L(98) + x.L(103);
    else if (linha == 3)
        r = x.L(38) + x.L(104);
}

// The lines of 37C that do not apply to the declaration are blank: they count 0.
void Ficha37C(const Contexto& x, int linha, Valor& r) {
    const RegDeclaracao& d = Declaracao_Atual;
    switch (linha) {
    case 1:
        r = x.M(96) + x.M(97) + x.M(98) + x.M(99);
        break;
    case 2:
        r = x.M(101) + x.M(102) - x.M(103) + x.M(104);
        break;
    case 3:
        r = x.M(95) + x.M(100) + x.M(105);
        break;
    case 4:
        r = x.M(107) + x.M(108) + x.M(109) + x.M(110) + x.M(111) + x.M(112);
        break;
    case 5:
        r = x.M(47) + x.M(91);
        r += d.In_Forma_Tributacao == "7" && d.In_Tipo_Entidade_Imunes_Isentas == "12" ? x.M(113) : x.M(106);
        break;
    default:
        break;
    }
}

} // namespace

// The name is compared whole, so it must arrive as the bare code, such as "F11", with the line
// number in linha. Clearing resultado first means an unknown name, or a line without a rule, gives
// 0 and not the caller's earlier value.
void Regra_Codificada(const QString& nome, int linha, int coluna, const QString& ficha, Valor& resultado) {
    resultado = Valor();
    const Contexto x{coluna, ficha};
    if (nome == QLatin1String("F11"))
        Ficha11(x, linha, resultado);
    else if (nome == QLatin1String("F13"))
        Ficha13(x, linha, resultado);
    else if (nome == QLatin1String("F14A") || nome == QLatin1String("F14B"))
        Ficha14(x, nome, linha, resultado);
    else if (nome == QLatin1String("F15"))
        Ficha15(x, linha, resultado);
    else if (nome == QLatin1String("F16"))
        Ficha16(x, linha, resultado);
    else if (nome == QLatin1String("F17") || nome == QLatin1String("F17R"))
        Ficha17(x, nome, linha, resultado);
    else if (nome == QLatin1String("F18A"))
        Ficha18A(x, linha, resultado);
    else if (nome == QLatin1String("F18B")) {
        if (linha == 2)
            resultado = ContribuicaoPorResposta(x, 1, QStringLiteral("18B"));
    } else if (nome == QLatin1String("F06AR")) {
        if (linha == 66 && x.Primeira())
            resultado = x.L(64) + x.L(64, coluna + 1) - x.L(65);
    } else if (nome == QLatin1String("F08"))
        Ficha08(x, linha, resultado);
    else if (nome == QLatin1String("F09AR"))
        Ficha09AR(x, linha, resultado);
    else if (nome == QLatin1String("F27"))
        Ficha27(x, linha, resultado);
    else if (nome == QLatin1String("F36C"))
        Ficha36C(x, linha, resultado);
    else if (nome == QLatin1String("F37C"))
        Ficha37C(x, linha, resultado);
}

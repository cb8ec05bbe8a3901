// Legal limits of sheet 09 (real profit): the entry, the checks of the general
// activity (variants 09A, 09B and 09C) and the first-period check shared with the
// rural activity.

#include "data/banco_dados.h"
#include "verification/limites_09.h"
#include "verification/limites_fichas.h"

using limites::Nao;
using limites::Sim;
using limites::Um;
using limites::Zero;
using motor::Valor;

// Holds references to the engine and the current declaration, so both must outlive the object; a
// change of quarter in the engine is seen at once.
Ficha09::Ficha09(MotorLimites& motor) : m(motor), d(Declaracao_Atual) {}

// The optional quarter lets the fourth-quarter loss check read the other quarters while the loop
// stands on the last one.
Valor Ficha09::F09(int linha, int coluna, std::optional<int> trimestre) { return m.ValorLinha(9, linha, coluna, trimestre); }
Valor Ficha09::F06(int linha, int coluna) { return m.ValorLinha(6, linha, coluna); }
Valor Ficha09::F04(int linha) { return m.ValorLinha(4, linha, 1); }
Valor Ficha09::F08(int linha) { return m.ValorLinha(8, linha, 1); }
Valor Ficha09::Ambas(int linha, std::optional<int> trimestre) { return F09(linha, 1, trimestre) + F09(linha, 2, trimestre); }
// At four decimals the raw value 3000 is 0.3, so 1000 gives 300.
Valor Ficha09::Trinta(Valor v) { return v * Valor::DeBruto(3000); }

void Ficha09::P(const char* codigo) { m.Periodo(QString::fromLatin1(codigo)); }
void Ficha09::G(const char* codigo) { m.Periodo(QString::fromLatin1(codigo), m.TextoPeriodoGeralAtual); }
void Ficha09::R(const char* codigo) { m.Periodo(QString::fromLatin1(codigo), m.TextoPeriodoRuralAtual); }

// The form is a pointer to P, G or R, which decides the period text of the issue. Issue and flag
// go together: a false condition leaves both undone.
void Ficha09::Se(bool condicao, void (Ficha09::*forma)(const char*), const char* codigo, int flag) {
    if (!condicao)
        return;
    (this->*forma)(codigo);
    MarcaParametroFiscal(flag);
}

void Ficha09::Transportado(int linha, int coluna, const QString& texto, int abaixo, int acima) {
    m.Transportado(9, linha, coluna, texto, abaixo, acima);
}

void Ficha09::PrimeiroPeriodo(const QList<Oferta>& ofertas) {
    const bool anual = d.In_Forma_Apuracao == "1";
    // The range test must stay before the index, which is the quarter less one. The text holds one
    // character per quarter: with "1000" the first quarter is skipped as arbitrated and the second
    // is the one examined.
    const bool trimestral = d.In_Forma_Apuracao == "2" && m.TrimestreAtual >= 1 && m.TrimestreAtual <= 4 &&
                            d.In_Trimestres_Arbitramento.texto()[m.TrimestreAtual - 1] == QLatin1Char('0') &&
                            !m.PeriodoInicial09Verificado;
    if (!anual && !trimestral)
        return;
    const QString inicio = d.Da_Periodo_Inicial.texto();
    // Turns a start that begins with day and month into year, month, day: "1503" gives the year
    // followed by "0315". In that order a plain text comparison sorts by date, so "0315" is later
    // than "0101", while a start on "0101" is not.
    const QString data = m.AnoDeclaracaoVerificada + inicio.mid(2, 2) + inicio.mid(0, 2);
    const bool posterior = data > AnoCalendarioAtual + QStringLiteral("0101");
    // Each offer is judged on its own, so one call can record several issues. The calendar year
    // and the quarter travel in the line and column fields of the issue.
    for (const Oferta& o : ofertas)
        if (o.compensa && posterior)
            GravaPendencia(QString::fromLatin1(o.codigo), m.FichaSelecionada,
                           {.sequencia = o.texto, .linha = AnoCalendarioAtual.toInt(), .coluna = m.TrimestreAtual});
    // Set even when nothing was recorded, so in a quarterly assessment later quarters are not
    // examined. A caller with several offers must therefore pass them in one call.
    m.PeriodoInicial09Verificado = true;
}

void Ficha09::LucroExteriorGeral() {
    if (d.In_Forma_Tributacao != "1")
        return;
    const Valor exterior = m.Soma(34, QStringLiteral("Va_Lucros_Disponibilizados"));
    const QString& v = m.VarianteSelecionada;
    // The check covers the whole year: recorded without a period text.
    if (v == QLatin1String("09A") && m.Soma(9, QStringLiteral("Linha_08"), QStringLiteral("In_Coluna = 1")) < exterior) {
        m.Simples(QStringLiteral("090510"));
        MarcaParametroFiscal(8);
    } else if ((v == QLatin1String("09B") || v == QLatin1String("09C")) &&
               m.Soma(9, QStringLiteral("Linha_07")) < exterior) {
        m.Simples(v == QLatin1String("09B") ? QStringLiteral("091510") : QStringLiteral("092510"));
        MarcaParametroFiscal(8);
    }
}

void Ficha09::PrejuizoTrimestralGeral() {
    if (d.In_Forma_Tributacao != "1" || d.In_Forma_Apuracao != "2")
        return;
    const QString& v = m.VarianteSelecionada;
    // Adds column 1 of one line over three quarters. An amount in the compensation line of
    // quarters 1 to 3 must reappear in quarters 2 to 4: with 100, 0 and 50 there, later additions
    // of 100, 0 and 40 give 140 < 150 and are recorded.
    const auto soma = [&](int linha, int a, int b, int c) { return F09(linha, 1, a) + F09(linha, 1, b) + F09(linha, 1, c); };
    if (v == QLatin1String("09A"))
        Se(soma(9, 4, 3, 2) < soma(47, 1, 2, 3), &Ficha09::G, "090520", 9);
    else if (v == QLatin1String("09B") || v == QLatin1String("09C")) {
        const int compensacao = v == QLatin1String("09B") ? 39 : 38;
        Se(soma(8, 4, 3, 2) < soma(compensacao, 1, 2, 3), &Ficha09::P,
           d.In_Qualificacao_PJ == "2" ? "091520" : "092520", 9);
    }
}

// Runs the numbered checks for the current quarter. At most one of a, b and c is true, so the up
// to three forms of a check exclude each other and differ in lines and codes. The general period
// text must already be set, because G uses it.
void Ficha09::Gerais() {
    const QString& v = m.VarianteSelecionada;
    const bool a = v == QLatin1String("09A"), b = v == QLatin1String("09B"), c = v == QLatin1String("09C");
    const bool natureza2143 = d.Co_Natureza_Juridica == "2143";
    const int q = m.TrimestreAtual;

    // 1 to 4: deductions of sheet 09 below their lines of sheet 06.
    if (a) Se(F09(15) < F06(45), &Ficha09::P, "090530", 10);
    if (b) Se(F09(16) < F06(53), &Ficha09::P, "091530", 10);
    if (c) Se(F09(16) < F06(21), &Ficha09::P, "092530", 10);
    if (a) Se(F09(29) < F06(60), &Ficha09::G, "090550", 11);
    if (b) Se(F09(20) < F06(68), &Ficha09::P, "091550", 11);
    if (c) Se(F09(20) < F06(40), &Ficha09::P, "092550", 11);
    if (a) Se(F09(36) < F06(37) - F06(19), &Ficha09::G, "090560", 13);
    if (a) Se(F09(37) < F06(38), &Ficha09::G, "090570", 14);
    // 5
    if (a && !natureza2143) Se(F09(42) > Zero, &Ficha09::P, "090580", 15);
    // Nature "2143" is exempt; for the others a positive amount in the line is enough to record
    // the issue.
    if (b && !natureza2143) Se(F09(34) > Zero, &Ficha09::P, "091580", 15);
    // 6
    if (a) Se(F09(43) + F09(44) > F06(24) + F06(26) + Um, &Ficha09::G, "090590", 16);
    // The sum may pass its counterpart in sheet 06 by up to 1: against 999, a sum of 1000 is
    // accepted and 1001 recorded.
    if (b) Se(F09(35) + F09(36) > F06(38) + F06(39) + Um, &Ficha09::P, "091590", 16);
    if (c) Se(F09(34) + F09(35) > F06(9) + Um, &Ficha09::P, "092590", 16);
    // 7: with a negative base, the lines that only a profit may hold.
    const auto Base = [&](int base, int l1, int l2, const char* c1, const char* c2) {
        // The two lines are tested separately, so a negative base can give two issues.
        if (F09(base) < Zero) {
            Se(F09(l1) > Zero, &Ficha09::P, c1, 18);
            Se(F09(l2) > Zero, &Ficha09::P, c2, 19);
        }
    };
    if (a) Base(73, 65, 66, "090597", "090598");
    if (b) Base(55, 42, 43, "091597", "091598");
    if (c) Base(53, 41, 42, "092597", "092598");
    // 8
    if (a)
        Se(F09(62) > Zero && F06(19) > Zero && F06(37) > Zero && F09(62) > F06(19) - F06(37), &Ficha09::G, "090600", 20);
    // 9: loss offsetting at most 30 % of the adjusted profit.
    if (a) Se(F09(70) > Zero && Trinta(F09(70)) + Um < F09(74) + F09(76), &Ficha09::G, "090610", 21);
    if (b) Se(F09(55) > Zero && Trinta(F09(55)) + Um < F09(56), &Ficha09::P, "091610", 21);
    if (c) Se(F09(53) > Zero && Trinta(F09(53)) + Um < F09(54), &Ficha09::P, "092610", 21);
    // 10
    const bool anual = d.In_Forma_Apuracao == "1";
    // An annual assessment or a marked quarter takes the first code. The second is left for the
    // fourth quarter of a quarterly assessment, so quarters 1 to 3 without a mark record nothing.
    const bool quartoTrimestral = d.In_Forma_Apuracao == "2" && q == 4;
    if (a && F09(47) > Zero) {
        if (anual || limites::TrimestreMarcado(d.In_Trimestres_Apuracao_IR_CSLL.texto(), q))
            G("090060");
        else if (quartoTrimestral)
            G("090070");
    }
    // The outer test guarantees b or c, so "not b" in the choices below means variant 09C.
    if ((b || c) && F09(b ? 39 : 38) > Zero) {
        if (anual)
            P(b ? "091060" : "092060");
        else if (quartoTrimestral)
            P(b ? "091070" : "092070");
    }
    // 11
    if (a) {
        const Valor x = F09(73);
        const Valor y = m.Soma(9, QStringLiteral("Linha_74 + Linha_76 + Linha_77"),
                               QStringLiteral("In_Trimestre = ? And In_Coluna = 1"), {q});
        if (x >= Zero && x < y)
            G("090120");
        if (x < Zero && y > Zero)
            G("090130");
    }
    // 12
    if (a)
        PrimeiroPeriodo({{F09(74) > Zero || F09(76) > Zero || F09(77) > Zero, "090140", m.TextoPeriodoGeralAtual}});
    // Called in every quarter; PrimeiroPeriodo itself decides whether this is the one to examine.
    if (b)
        PrimeiroPeriodo({{F09(56) > Zero, "091140", m.TextoPeriodoAtual}});
    if (c)
        PrimeiroPeriodo({{F09(54) > Zero, "092140", m.TextoPeriodoAtual}});
    // 13
    if (b || c) {
        const Valor x = F09(b ? 55 : 53), y = F09(b ? 56 : 54);
        if (y > Zero && x < y)
            P(b ? "091120" : "092120");
        if (x < Zero && y > Zero)
            P(b ? "091130" : "092130");
    }
    // 14: lines equal to their lines of sheets 04 and 06.
    if (a) {
        // In 09A an empty line is accepted, and only a positive amount must match sheet 06.
        // Variants 09B and 09C below demand equality even at zero.
        if (F09(11) > Zero && F09(11) != F06(36))
            P("090020");
        if (F09(48) > Zero && F09(48) != F06(18))
            P("090040");
    }
    if (b) {
        if (F09(10) != F06(50)) P("091020");
        if (F09(40) != F06(41)) P("091040");
        if (F09(27) != F04(17)) P("091025");
        if (F09(48) != F06(32)) P("091075");
    }
    if (c) {
        if (F09(10) != F06(19)) P("092020");
        if (F09(39) != F06(5)) P("092040");
        if (F09(29) != F06(18)) P("092025");
        if (F09(47) != F06(4)) P("092075");
    }
    // 15 and 16: lines equal to sheet 08 when the company has an exploration profit.
    const auto Difere = [](Valor x, Valor y) { return x != y && (x > Zero || y > Zero); };
    // Difere ignores a pair in which neither side is positive: 0 against 50 is recorded, 0 against
    // -50 is not.
    if (a && Sim(d.In_Lucro_Exploracao)) {
        if (Difere(F09(12), F08(20))) P("090030");
        if (Difere(F09(49), F08(30))) P("090050");
        if (Difere(F09(11), F08(19))) P("090015");
        if (Difere(F09(48), F08(29))) P("090035");
    }
    // 17 and 18: values transported into the sheet.
    if (a) {
        Transportado(13, 1, m.TextoPeriodoGeralAtual, 9, 0);
        const int flags[] = {1, 3, 5, 7};
        int i = 0;
        for (int linha : {1, 5, 6, 7})
            Transportado(linha, 1, m.TextoPeriodoGeralAtual, flags[i++], 0);
    } else if (b || c) {
        const int flags[] = {1, 5, 7, 9};
        int i = 0;
        for (int linha : {1, 5, 6, 12})
            Transportado(linha, 1, m.TextoPeriodoAtual, flags[i++], 0);
    }
}

void LimitesFicha09(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("09"));
    if (m.FichaSelecionada.isEmpty())
        return;
    Ficha09 f(m);
    const bool rural = Sim(Declaracao_Atual.In_AtivRural);
    // The foreign-profit check compares yearly sums, so it runs once, before the quarter loop.
    if (rural)
        f.LucroExteriorRural();
    else
        f.LucroExteriorGeral();
    // Must be cleared before the loop; while it is true, PrimeiroPeriodo passes over the quarters
    // of a quarterly assessment.
    m.PeriodoInicial09Verificado = false;
    m.LacoTrimestres(m.Ficha(9), [&] {
        // Both texts belong to the current quarter and are renewed before the checks, since G, R
        // and several calls below read them from the engine.
        m.TextoPeriodoGeralAtual = m.TextoPeriodoGeral();
        m.TextoPeriodoRuralAtual = m.TextoPeriodoRural();
        // The loss check compares quarters with one another and is made once, when the loop
        // reaches the last one.
        if (m.TrimestreAtual == 4) {
            if (rural)
                f.PrejuizoTrimestralRural();
            else
                f.PrejuizoTrimestralGeral();
        }
        if (rural)
            f.Rurais();
        else
            f.Gerais();
    });
}

// Legal limits of the information sheets: 40, 44 and 45, 46 to 49, 61, 62, 63 and 64.

#include "data/banco_dados.h"
#include "sheets/engine/motor.h"
#include "shell/registros.h"
#include "verification/limites_fichas.h"
#include "verification/limites_motor.h"

using limites::Zero;
using motor::Valor;

namespace {

// Checks the information sheets: whether they are filled in, and whether their answers agree with
// other sheets and with the tax form of the open declaration. Sheets that need only the first test
// share one table-driven function, while 44 and 45, 61, 62 and 64 have their own. Values come
// through the engine, and the codes in Declaracao_Atual decide which rules apply. Sheets 61 and 62
// must be selected before their variant is read, since it chooses the column or the set of lines.
const QString AnoDaDeclaracao = QStringLiteral("Ano da Declaração");

// Many checks of sheet 61 apply only when the year being verified is the current calendar year.
bool AnoNormal(const MotorLimites& m) { return m.AnoDeclaracaoVerificada == AnoCalendarioAtual; }

bool UmDe(const Fixo<1>& campo, std::initializer_list<const char*> valores) {
    for (const char* v : valores)
        if (campo == v)
            return true;
    return false;
}

// The whole part of a stored number (Null, empty or text: 0).
qint64 Inteiro(const Valor& v) { return v.Bruto() / Valor::Escala; }

} // namespace

void LimitesFichaPreenchida(MotorLimites& m, int ficha) {
    struct Regra {
        int ficha, linhas;
        const char* codigo;
    };
    // Each row gives the sheet, the number of lines passed to FichaPreenchida and the code. A
    // sheet absent from the table is passed over without a record, so a new one needs a row here.
    static const Regra regras[] = {{40, 22, "400010"}, {46, 27, "460010"}, {47, 12, "470010"},
                                   {48, 38, "480010"}, {49, 29, "490010"}, {63, 12, "630010"}};
    for (const Regra& r : regras)
        if (r.ficha == ficha && !m.FichaPreenchida(ficha, r.linhas))
            GravaPendencia(QString::fromLatin1(r.codigo), QString::number(ficha));
}

void LimitesFicha44e45(MotorLimites& m, const QString& ficha) {
    const RegDeclaracao& d = Declaracao_Atual;
    if (d.In_Forma_Tributacao != "1" || !Qualificacao_Geral(d.In_Qualificacao_PJ))
        return;
    const QString coluna1 = QStringLiteral("In_Coluna = 1");
    // The same rule serves both sheets, with the code built from the argument: "44" gives 440040
    // and "45" gives 450040. The payment lookup is reached only when the sum is positive.
    if (m.Soma(4, QStringLiteral("Linha_15 + Linha_37"), coluna1) + m.Soma(5, QStringLiteral("Linha_27"), coluna1) > Zero &&
        !m.ExistePagamentoPais(true))
        GravaPendencia(ficha + QStringLiteral("0040"), ficha);
    if (m.Soma(4, QStringLiteral("Linha_16 + Linha_38"), coluna1) + m.Soma(5, QStringLiteral("Linha_28"), coluna1) > Zero &&
        !m.ExistePagamentoPais(false))
        GravaPendencia(ficha + QStringLiteral("0060"), ficha);
}

void LimitesFicha61(MotorLimites& m) {
    if (!m.SelecionaAnual(61))
        return;
    FichaLimites& f = m.Ficha(61);
    m.TextoPeriodoAtual = AnoDaDeclaracao;
    const RegDeclaracao& d = Declaracao_Atual;
    const bool normal = AnoNormal(m);
    const bool a = m.VarianteSelecionada == QLatin1String("61A");
    const bool b = m.VarianteSelecionada == QLatin1String("61B");
    if (!a && !b)
        return;
    // The two variants keep their values in different columns; reading the wrong one would test
    // the other variant's data.
    const int coluna = a ? 1 : 2;
    const auto L = [&](int linha) { return m.ValorLinha(f, linha, coluna); };
    bool vazia = true;
    for (int linha = 1; linha <= 10 && vazia; ++linha)
        vazia = L(linha) == Zero;
    if (a) {
        if (vazia)
            m.Simples(QStringLiteral("610005"));
        else if (normal && L(2) == Zero) {
            // The variant of sheet 12 decides which of its lines is summed: 7 for 12A, 6 for 12B.
            // When the sheet is not listed the variant is empty and neither test applies.
            const QString v12 = VarianteFicha(QStringLiteral("12"));
            if (v12 == QLatin1String("12A") && m.Soma(12, QStringLiteral("Linha_07")) > Zero)
                m.Simples(QStringLiteral("610020"));
            else if (v12 == QLatin1String("12B") && m.Soma(12, QStringLiteral("Linha_06")) > Zero)
                m.Simples(QStringLiteral("610021"));
        }
        // In another year, 610005 is the one code that 61A can raise.
        if (!normal)
            return;
        if (L(11) == Zero)
            m.Simples(QStringLiteral("610030"));
        if (L(12) == Zero)
            m.Simples(QStringLiteral("610040"));
        if (L(13) == Zero)
            m.Simples(QStringLiteral("610050"));
        if (UmDe(d.In_Forma_Tributacao, {"1", "4", "8", "9"}) && Qualificacao_Geral(d.In_Qualificacao_PJ) &&
            L(14) == Zero &&
            m.Soma(4, QStringLiteral("Linha_18 + Linha_23 + Linha_55 + Linha_56 + Linha_57")) > Zero)
            m.Simples(QStringLiteral("610060"));
        return;
    }
    if (vazia)
        m.Simples(QStringLiteral("611005"));
    else if (normal && L(1) == Zero)
        GravaPendencia(QStringLiteral("611010"), m.FichaSelecionada, {.sequencia = AnoDaDeclaracao});
    // The whole value of a field, as the delivery file writes it; Null, empty or text
    // read as 0 and never stop the run.
    const auto Campo = [&](const QString& nome) { return Inteiro(m.NumeroCampo(f, nome, 2)); };
    // Arbitrated profit answers none of the questions (its window disables them) and the
    // import refuses the sheet's record that holds an answer: one stored by an earlier
    // program is named here, before the file is written, in the import's words.
    if (d.In_Forma_Tributacao == "3")
        for (int linha : {11, 12, 13})
            if (Campo(QStringLiteral("Linha_%1").arg(linha)) != 0)
                m.Linha(QStringLiteral("900715"), linha);
    if (!normal || !UmDe(d.In_Forma_Tributacao, {"2", "5"}))
        return;
    if (Campo(QStringLiteral("Linha_11")) == 0)
        m.Simples(QStringLiteral("611040"));
    if (Campo(QStringLiteral("Linha_11")) == 2 &&
        SomaCamposCondicao(QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO"), QStringLiteral("Linha_02"),
                           QStringLiteral("In_Coluna = 2")) > Zero &&
        Campo(QStringLiteral("Linha_13")) == 0)
        m.Simples(QStringLiteral("611060"));
    if (Campo(QStringLiteral("Linha_12")) == 0)
        m.Simples(QStringLiteral("611050"));
}

void LimitesFicha62(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("62"));
    if (m.FichaSelecionada.isEmpty())
        return;
    FichaLimites& f = m.Ficha(62);
    const RegDeclaracao& d = Declaracao_Atual;
    // Variants other than 62A are read once, at quarter 4, and one nonzero line among the twelve
    // is enough to pass.
    if (m.VarianteSelecionada != QLatin1String("62A")) {
        m.TrimestreAtual = 4;
        for (int linha = 1; linha <= 12; ++linha)
            if (m.ValorLinha(f, linha, 1) != Zero)
                return;
        m.Simples(QStringLiteral("621010"));
        return;
    }
    static const int contam[] = {1, 2, 3, 4, 6, 11, 12, 13, 14, 15, 16, 17};
    // Reads whatever month the sheet is positioned on, so it is called from inside LacoMeses.
    const auto SomaMes = [&] {
        Valor s;
        for (int linha : contam)
            s += m.ValorLinha(f, linha, 1);
        return s;
    };
    Valor total;
    m.LacoMeses(f, [&] { total += SomaMes(); });
    // A sheet whose counting lines are all zero is told once; the months are still
    // checked for line 8, which does not count.
    if (total == Zero)
        m.Simples(QStringLiteral("620010"));
    // The empty-sheet code above is raised whatever the situation; the monthly checks need "0".
    if (d.In_Situacao_Declaracao != "0")
        return;
    const QString apuracao = d.In_Trimestres_Apuracao_IR_CSLL.texto();
    const bool real = UmDe(d.In_Forma_Tributacao, {"1", "4", "8", "9"});
    m.LacoMeses(f, [&] {
        // The total from the first pass must be complete before this one: it keeps an empty sheet
        // from being reported again for each month.
        if (total != Zero && SomaMes() == Zero)
            m.PeriodoColuna(QStringLiteral("620020"), m.TextoPeriodoAtual, m.MesAtual);
        const int q = Obtem_Trimestre_Mes(m.MesAtual);
        // The text holds one character per quarter. With "1200", May falls in quarter 2 and reads
        // the second character, "2". A quarter beyond the text gives a null character, which
        // matches neither code.
        const QChar c = q >= 1 && q <= apuracao.size() ? apuracao[q - 1] : QChar();
        const auto L = [&](int linha) { return m.ValorLinha(f, linha, 1); };
        if ((c == QLatin1Char('1') || c == QLatin1Char('2')) && real && L(8) > Zero && L(8) != L(9) + L(10))
            m.PeriodoColuna(QStringLiteral("620030"), m.TextoPeriodoAtual, m.MesAtual);
    });
}

void LimitesFicha64(MotorLimites& m) {
    const FichaLimites& f = m.Ficha(64);
    const bool imune = Declaracao_Atual.In_Forma_Tributacao == "6" || Declaracao_Atual.In_Forma_Tributacao == "7";
    // ValorNumerico turns Null or empty text into 0, so an unanswered question and a stored 0 are
    // treated alike.
    const Valor resposta = ValorNumerico(f.Campo(0, QStringLiteral("In_Entidade_Imune_Isenta")));
    if (imune && resposta == Zero)
        GravaPendencia(QStringLiteral("640010"), QStringLiteral("64"));
    // Only immune and exempt entities answer the question (the window disables it for
    // the others) and the import refuses the record of any other that holds an answer.
    if (!imune && resposta != Zero)
        GravaPendencia(QStringLiteral("900715"), QStringLiteral("64"));
    // Applies to every tax form, so it can add a second record to one raised above.
    if (!m.FichaPreenchida(64, 33))
        GravaPendencia(QStringLiteral("640020"), QStringLiteral("64"));
}

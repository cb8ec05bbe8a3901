// The operations of the legal-limit engine on a database holding two declarations:
// the second, made first, has rows that would change every sum, read and transport
// if it leaked into the open one.

#include "limites_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/registros.h"
#include "verification/limites_motor.h"

#include <stdexcept>

namespace {

using motor::Valor;

class MotorLimitesTeste : public LimitesTeste {
  protected:
    // The other declaration: sheet 05A and 08 rows, transports and list rows.
    void OutraDeclaracao() {
        // NovaDeclaracao changes Declaracao_Atual, and the rows below are stored under it. A test
        // calls this first and then makes its own declaration, which becomes the open one.
        NovaDeclaracao({}, {"05A", "08"});
        // All four quarters get 900, far from the amounts the tests use, so a query that forgets
        // the declaration's key gives a plainly wrong result in any quarter.
        for (int t = 1; t <= 4; ++t) {
            Poe("05A", t, 1, 7, 900);
            Poe("08", t, 1, 15, 900);
        }
        PoeTransporte("08", 15, 1, 1, 900);
        PoeTransporte("08", 18, 1, 1, 900);
        Banco_Dados.Execute(QStringLiteral("Insert Into PJ_PAGAMENTOS_SERVICOS (In_Declaracao, No_Pais, "
                                           "Va_Servicos_Com_Transferencia) Values (?, 'Brasil', 900)"),
                            {Declaracao_Atual.In_Declaracao});
    }
    static Valor V(double d) { return Valor::DeDouble(d); }
};

TEST_F(MotorLimitesTeste, ConsultasFicamNaDeclaracaoAbertaERecusamTabelaSemChave) {
    OutraDeclaracao();
    NovaDeclaracao({}, {"05A"});
    Poe("05A", 4, 1, 7, 10);
    // Both amounts go to the same row, that of quarter 4 and column 1, so the query built below
    // must return one row and not two.
    Poe("05A", 4, 1, 8, 1);
    const std::optional<ConsultaChave> c = MontaSQLChave(QStringLiteral("PJ_DESPESAS_OPERACIONAIS"));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->parametros, (QVariantList{Declaracao_Atual.In_Declaracao}));
    // The statement is counted as a subquery with its own parameters. The result 1 also shows that
    // the four 05A rows of the other declaration are left out.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from (%1)").arg(c->sql), c->parametros).toInt(), 1);
    // A Null field inside the expression counts as 0: line 9 is Null in this row.
    EXPECT_EQ(SomaCamposCondicao(QStringLiteral("PJ_DESPESAS_OPERACIONAIS"), QStringLiteral("Linha_07 + Linha_09")), V(10));
    // No row has column 2, and a sum over no rows must be zero, not Null.
    EXPECT_EQ(SomaCamposCondicao(QStringLiteral("PJ_DESPESAS_OPERACIONAIS"), QStringLiteral("Linha_08"),
                                 QStringLiteral("In_Coluna = ?"), {2}),
              Valor());
    // The pass sums the rows it read as the statement sums them.
    MotorLimites m;
    // The engine reads the rows here, so every amount must be in the database before this call.
    m.AbreFichasLimites();
    for (const char* e : {"Linha_07 - (Linha_08 + Linha_09)", "Linha_07+Linha_08", "-(Linha_08-Linha_07)"})
        EXPECT_EQ(m.Soma(5, QString::fromLatin1(e), QStringLiteral("In_Coluna = ? And In_Trimestre = 4"), {1}),
                  SomaCamposCondicao(QStringLiteral("PJ_DESPESAS_OPERACIONAIS"), QString::fromLatin1(e),
                                     QStringLiteral("In_Coluna = ? And In_Trimestre = 4"), {1}))
            << e;
    EXPECT_EQ(m.Soma(5, QStringLiteral("Linha_07 - (Linha_08 + Linha_09)")), V(9));
    // Tables whose first field is no key of the declaration, and names that are no table.
    for (const char* t : {"CB_PAIS", "TRANSPORTE_X", "DIC_FICHAS", "PJ_X; Drop Table DECLARACAO"}) {
        // The same refusal shows in two ways: MontaSQLChave returns no query, while
        // SomaCamposCondicao throws. The last name carries a second statement and must be turned
        // down as a table name before it becomes SQL.
        EXPECT_FALSE(MontaSQLChave(QString::fromLatin1(t)).has_value()) << t;
        EXPECT_THROW(SomaCamposCondicao(QString::fromLatin1(t), QStringLiteral("1")), std::invalid_argument) << t;
    }
}

TEST_F(MotorLimitesTeste, ValorLinhaAchaOPeriodoPelaOrdemDosCamposENaoLeOutraDeclaracao) {
    OutraDeclaracao();
    NovaDeclaracao({"In_Forma_Apuracao=2"}, {"05A", "11"});
    Poe("05A", 2, 1, 7, 12.5);
    Poe("05A", 2, 2, 7, 3);
    Poe("11", 3, 1, 1, 44); // monthly: month 3
    MotorLimites m;
    m.AbreFichasLimites();
    // Without an argument the current period is used. In {5, 7, 1, 1, 0, 2, 12.5} the current
    // quarter is 1, but argument 2 wins and reads 12.5. In {11, 1, 1, 3, 4, 3, 0} the argument 3
    // does not replace month 4 on a monthly sheet, so the 44 of month 3 is not read. A missing
    // line, column or row gives 0, and sheet 08 has rows only in the other declaration.
    struct Caso {
        int ficha, linha, coluna, trimestre, mes;
        std::optional<int> argumento;
        double esperado;
    } casos[] = {
        {5, 7, 1, 2, 0, {}, 12.5}, {5, 7, 2, 2, 0, {}, 3},   {5, 7, 1, 1, 0, {}, 0},  {5, 7, 1, 1, 0, 2, 12.5},
        {5, 8, 1, 2, 0, {}, 0},    {5, 7, 3, 2, 0, {}, 0},   {11, 1, 1, 4, 3, {}, 44}, {11, 1, 1, 3, 4, 3, 0},
        {8, 15, 1, 1, 0, {}, 0},
    };
    for (const Caso& c : casos) {
        // One engine serves all cases: its rows are read once, and only the current quarter and
        // month change between reads.
        m.TrimestreAtual = c.trimestre;
        m.MesAtual = c.mes;
        EXPECT_EQ(m.ValorLinha(c.ficha, c.linha, c.coluna, c.argumento), V(c.esperado))
            << c.ficha << " " << c.linha << " " << c.coluna << " " << c.trimestre;
    }
}

TEST_F(MotorLimitesTeste, ValorCampoNuloVazioOuTextoLeZeroNosNumerosEVazioNosTextos) {
    NovaDeclaracao({}, {"05A"});
    // This creates the row of quarter 4, which the Update statements in the loop need as their
    // target.
    Poe("05A", 4, 1, 1, 0);
    const qint32 id = Declaracao_Atual.In_Declaracao;
    MotorLimites m;
    m.AbreFichasLimites();
    m.TrimestreAtual = 4;
    // Text that is no number reads as 0 but keeps its text, as "abc" shows. A decimal comma is
    // accepted, so "12,5" reads as 12.5, and Null gives 0 and the empty text.
    struct Caso {
        QVariant guardado;
        double numero;
        QString texto;
    } casos[] = {{QVariant(), 0, ""}, {QString(""), 0, ""}, {QStringLiteral("abc"), 0, "abc"},
                 {QStringLiteral("12,5"), 12.5, "12,5"}, {7.25, 7.25, "7.25"}};
    for (const Caso& c : casos) {
        // The value is written by a direct Update so that Null and text can be stored in a field
        // that normally holds an amount.
        Banco_Dados.Execute(QStringLiteral("Update PJ_DESPESAS_OPERACIONAIS Set Linha_01 = ? Where In_Declaracao = ?"),
                            {c.guardado, id});
        // A fresh engine is needed for each case, since m read its rows before the field was
        // changed.
        MotorLimites n;
        n.AbreFichasLimites();
        n.TrimestreAtual = 4;
        EXPECT_EQ(n.NumeroCampo(n.Ficha(5), QStringLiteral("Linha_01"), 1), V(c.numero)) << c.texto.toStdString();
        EXPECT_EQ(n.TextoCampo(n.Ficha(5), QStringLiteral("Linha_01"), 1), c.texto);
        EXPECT_EQ(n.ValorLinha(5, 1, 1), V(c.numero));
    }
    // No row of the period: the empty text, read as 0.
    m.TrimestreAtual = 2;
    EXPECT_EQ(m.ValorCampo(m.Ficha(5), QStringLiteral("Linha_01"), 1), QVariant(QString()));
    EXPECT_EQ(m.NumeroCampo(m.Ficha(5), QStringLiteral("Linha_01"), 1), Valor());
}

TEST_F(MotorLimitesTeste, ValorTransporteLeOSlotDaLinhaDaFichaSelecionada) {
    OutraDeclaracao();
    NovaDeclaracao({}, {"08"});
    // PoeTransporte takes line, period, column, while ValorTransporte below takes line, column,
    // period. The amounts 20 and 21 differ so that a mix-up of columns shows.
    PoeTransporte("08", 15, 4, 1, 20);
    PoeTransporte("08", 15, 4, 2, 21);
    PoeTransporte("09A", 18, 4, 1, 5); // another sheet's slot for line 18
    MotorLimites m;
    m.SelecionaFicha(QStringLiteral("08"));
    EXPECT_EQ(m.ValorTransporte(15, 1, 4), V(20));
    EXPECT_EQ(m.ValorTransporte(15, 2, 4), V(21));
    // The other declaration holds 900 in exactly this line, column and period, so zero also proves
    // that its row is not read.
    EXPECT_EQ(m.ValorTransporte(15, 1, 1), Valor()); // a period without a value row
    EXPECT_EQ(m.ValorTransporte(18, 1, 4), Valor()); // a line without a slot of this sheet
}

TEST_F(MotorLimitesTeste, SelecionaFichaEVarianteDaDescricao) {
    NovaDeclaracao({}, {"04AR", "05B", "08", "61A"});
    // "04" finds the listed sheet 04AR, whose variant is 04A, and the full number "04AR" finds it
    // too. The variant "04A" is not itself a way to select it, and "06" is not in the list: both
    // give empty texts.
    struct Caso {
        const char* numero;
        const char* ficha;
        const char* variante;
    } casos[] = {{"04", "04AR", "04A"}, {"05", "05B", "05B"}, {"08", "08", "08"},
                 {"04AR", "04AR", "04A"}, {"04A", "", ""}, {"06", "", ""}};
    MotorLimites m;
    // The same engine is used throughout, so a failed selection must clear the previous one: "04A"
    // comes right after "04AR" succeeded.
    for (const Caso& c : casos) {
        m.SelecionaFicha(QString::fromLatin1(c.numero));
        EXPECT_EQ(m.FichaSelecionada, QString::fromLatin1(c.ficha)) << c.numero;
        EXPECT_EQ(m.VarianteSelecionada, QString::fromLatin1(c.variante)) << c.numero;
        EXPECT_EQ(VarianteFicha(QString::fromLatin1(c.numero)), QString::fromLatin1(c.variante)) << c.numero;
    }
}

TEST_F(MotorLimitesTeste, TextosDoPeriodoPorApuracaoEFormaDeTributacao) {
    // With a yearly form the sheet 06 has no period text, and the general and rural texts are bare
    // labels that appear only when In_AtivRural is 1. With a period text the label is joined by "
    // - ". The sign in "4° Trimestre" is a degree sign and the one in "1º Período" an ordinal, so
    // the two must not be made alike.
    struct Caso {
        QStringList perfil;
        const char* ficha;
        const char* tipo;
        int periodo;
        const char* texto, *geral, *rural;
    } casos[] = {
        {{"In_Forma_Apuracao=1"}, "06", "T", 4, "", "", ""},
        {{"In_Forma_Apuracao=1"}, "15", "T", 4, "4° Trimestre", "", ""},
        {{"In_Forma_Apuracao=1", "In_AtivRural=1"}, "06", "T", 4, "", "Atividade Geral", "Atividade Rural"},
        {{"In_Forma_Apuracao=2"}, "06", "T", 2, "2° Trimestre", "2° Trimestre", "2° Trimestre"},
        {{"In_Forma_Apuracao=2", "In_AtivRural=1"}, "06", "T", 3, "3° Trimestre", "3° Trimestre - Atividade Geral",
         "3° Trimestre - Atividade Rural"},
        {{"In_Forma_Apuracao=2", "In_Forma_Tributacao=9", "In_Periodos_Estimativa=1100"}, "06", "T", 2,
         "1º Período", "1º Período", "1º Período"},
        {{"In_Forma_Apuracao=3"}, "06", "T", 1, "", "", ""},
        {{"In_Forma_Apuracao=2"}, "11", "M", 3, "Março", "Março", "Março"},
        {{"In_Forma_Apuracao=2"}, "06", "X", 1, "", "", ""},
    };
    for (const Caso& c : casos) {
        NovaDeclaracao(c.perfil, {"06A", "11", "15"});
        MotorLimites m;
        m.SelecionaFicha(QString::fromLatin1(c.ficha));
        // Quarter and month get the same number, so the type letter alone decides which is used:
        // "T" the quarter, "M" the month, and an unknown "X" gives an empty text.
        m.TrimestreAtual = m.MesAtual = c.periodo;
        // The general and rural texts take no argument, so the period text is stored in the engine
        // before they are asked for.
        m.TextoPeriodoAtual = m.TextoPeriodo(QString::fromLatin1(c.tipo));
        EXPECT_EQ(m.TextoPeriodoAtual, QString::fromUtf8(c.texto)) << c.perfil.join(' ').toStdString();
        EXPECT_EQ(m.TextoPeriodoGeral(), QString::fromUtf8(c.geral)) << c.perfil.join(' ').toStdString();
        EXPECT_EQ(m.TextoPeriodoRural(), QString::fromUtf8(c.rural)) << c.perfil.join(' ').toStdString();
    }
}

TEST_F(MotorLimitesTeste, ExistenciasEFichaPreenchida) {
    OutraDeclaracao();
    NovaDeclaracao({}, {"05A"});
    // Each pass reads the table once: a new pass after each change.
    EXPECT_FALSE(MotorLimites().ExistePagamentoPais(true));
    EXPECT_FALSE(MotorLimites().FichaPreenchida(5, 30));
    Poe("05A", 3, 1, 7, 5); // another quarter than the fourth
    EXPECT_FALSE(MotorLimites().FichaPreenchida(5, 30));
    Poe("05A", 4, 1, 30, 5);
    EXPECT_FALSE(MotorLimites().FichaPreenchida(5, 29));
    EXPECT_TRUE(MotorLimites().FichaPreenchida(5, 30));
    MotorLimites m;
    Banco_Dados.Execute(QStringLiteral("Insert Into PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, No_Pais) "
                                       "Values (?, '42', 'Brasil')"),
                        {Declaracao_Atual.In_Declaracao});
    EXPECT_FALSE(m.ExistePagamentoPais(true)); // a row of sheet 42 in the shared table
    Banco_Dados.Execute(QStringLiteral("Insert Into PJ_PAGAMENTOS_SERVICOS (In_Declaracao, No_Pais) Values (?, 'bRaSiL')"),
                        {Declaracao_Atual.In_Declaracao});
    // The same engine said false before this insert, so the lookup has to see rows written after
    // its first call. The country is compared without regard to case.
    EXPECT_TRUE(m.ExistePagamentoPais(true));
    // With Brazil as the only country in this declaration, asking for payments to other countries
    // finds nothing.
    EXPECT_FALSE(m.ExistePagamentoPais(false));
    EXPECT_TRUE(m.ExisteRegistroFicha(45, QStringLiteral("No_Pais = ?"), {QStringLiteral("bRaSiL")}));
}

TEST_F(MotorLimitesTeste, NadaPassaDeUmaExecucaoParaAOutra) {
    // The first pass selects sheet 05A of a quarterly declaration; the second runs over
    // a declaration whose list lacks sheet 05 but whose table has rows.
    NovaDeclaracao({"In_Forma_Apuracao=2", "In_Royalties_Pagos=1"}, {"05A"});
    Poe("05A", 1, 1, 9, 50);
    // The fields are message, sheet, sequence, line and column, joined as Executa does.
    EXPECT_EQ(Executa(), (QStringList{"050530 | 05A | 1° Trimestre | 0 | 1"}));
    NovaDeclaracao({"In_Forma_Apuracao=2", "In_Royalties_Pagos=1"}, {"06A"});
    Poe("05A", 1, 1, 9, 50);
    // The same amount stands in the table as before, but the list now has only sheet 06A. A
    // selection left over from the first pass would report 050530 again.
    EXPECT_EQ(Executa(), QStringList());
}

} // namespace

namespace {

TEST_F(MotorLimitesTeste, ABarraAvancaNaOrdemDoRoteiro) {
    NovaDeclaracao({"In_Royalties_Pagos=1"}, {"05A"});
    Poe("05A", 4, 1, 9, 0);
    Executa();
    // The bar is first set to 55 and then runs from 10 to 90 in steps of 5 and ends at 100; the
    // steps are made even for sheets that the declaration lacks.
    EXPECT_EQ(janela.valores, (QList<int>{55, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 100}));
    // janela outlives both runs, so the values of the first are cleared before the second.
    janela.valores.clear();
    NovaDeclaracao({"In_Situacao_Declaracao=1"}, {"05A"});
    Executa();
    // With In_Situacao_Declaracao = 1 the pass stops after the first setting of the bar, so none
    // of the steps follow.
    EXPECT_EQ(janela.valores, (QList<int>{55}));
}

} // namespace

// The print primitives on a recording printer: word wrap, right alignment, the print
// position rules, rules across the page and the printer-error handler.

#include "support/duplos.h"
#include "support/impressora_gravada.h"
#include "shell/impressao.h"

#include <gtest/gtest.h>

namespace {

// Puts a recording printer and a recording screen behind the print primitives for the length of
// one test. What a primitive draws becomes a line of text in impressora.chamadas, and a box it
// shows lands in tela.caixas, so the tests call a primitive and then compare these records and the
// printer's CurrentX and CurrentY. gtest builds a new fixture for each test, so both recorders
// start empty.
class Primitivas : public ::testing::Test {
  protected:
    void SetUp() override {
        DefineImpressora(&impressora);
        DefineTela(&tela);
    }
    void TearDown() override {
        // Both recorders are members of this fixture; taking them out here keeps the globals from
        // pointing at them once the test object is gone.
        DefineImpressora(nullptr);
        DefineTela(nullptr);
    }
    ImpressoraGravada impressora;
    TelaGravada tela;
};

TEST_F(Primitivas, TextoCurtoImprimeUmaLinhaNaColuna) {
    int linhas = 0;
    EXPECT_EQ(ImprimeTexto(40, QStringLiteral("  Receita bruta  "), 5, &linhas), 1);
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(impressora.chamadas, QStringList{QStringLiteral("T 5 0 Receita bruta")});
    EXPECT_EQ(impressora.CurrentY, 1);
}

TEST_F(Primitivas, TextoLongoQuebraNosBrancos) {
    // 100 characters of words at width 40.
    const QString texto = QStringLiteral("Lucro real apurado no periodo de apuracao conforme a escrituracao "
                                         "comercial e fiscal da pessoa juridica.");
    ASSERT_EQ(texto.size(), 104);
    // Two lines of 40 hold 80 characters, so 104 need three at least. "apuracao" ends at character
    // 41, one past the width, and has to go whole to the second line.
    EXPECT_EQ(ImprimeTexto(40, texto, 3), 3);
    const QStringList t = impressora.Textos();
    ASSERT_EQ(t.size(), 3);
    for (const QString& l : t)
        EXPECT_LE(l.trimmed().size(), 40) << l.toStdString();
    // The lines are joined with nothing between them, so the words stay apart only if the blank at
    // each break was printed too. That is also why the width is checked on the trimmed line.
    EXPECT_EQ(t.join(QString()).simplified(), texto.simplified());
    EXPECT_FALSE(t[0].endsWith(QLatin1String("apura"))) << "quebrou no meio da palavra";
    EXPECT_TRUE(impressora.chamadas[1].startsWith(QLatin1String("T 3 1 ")));
}

TEST_F(Primitivas, PalavraMaiorQueALarguraNaoPerdeTexto) {
    // An address with no blank: cut at the width, in bold, and the rest goes on.
    const QString palavra = QStringLiteral("https://") + QString(92, QLatin1Char('x'));
    // The word has 8 + 92 = 100 characters: two pieces of 40, then the last 20 share the third
    // line with " fim".
    const QString texto = palavra + QStringLiteral(" fim");
    EXPECT_EQ(ImprimeTexto(40, texto, 0), 3);
    ASSERT_EQ(impressora.chamadas.size(), 3);
    // The recorder marks bold text with " [N]": the two pieces cut at the width carry it, the line
    // that ends the word does not.
    EXPECT_TRUE(impressora.chamadas[0].endsWith(QLatin1String(" [N]")));
    EXPECT_TRUE(impressora.chamadas[1].endsWith(QLatin1String(" [N]")));
    EXPECT_FALSE(impressora.chamadas[2].endsWith(QLatin1String(" [N]")));
    QString impresso;
    for (const QString& l : impressora.Textos())
        impresso += QString(l).remove(QStringLiteral(" [N]"));
    EXPECT_EQ(impresso, palavra.left(80) + palavra.mid(80) + QStringLiteral(" fim"));
    EXPECT_FALSE(impressora.FontBold());
}

TEST_F(Primitivas, FalhaDaImpressoraMostraCaixaEContaAsLinhasFeitas) {
    impressora.falhaNaChamada = 1;
    // Starting from -1 shows that the count is written even when the printing fails.
    int linhas = -1;
    ImprimeTexto(10, QStringLiteral("um dois tres quatro cinco seis"), 0, &linhas);
    EXPECT_EQ(linhas, 1);
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_EQ(tela.caixas[0].texto, QStringLiteral("Não foi possível imprimir, verifique a impressora."));
    EXPECT_EQ(tela.caixas[0].titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(tela.caixas[0].estilo, vbCritical);
}

TEST_F(Primitivas, OutroErroMostraSuaDescricao) {
    TrataErroImpressao(7, QStringLiteral("Memória insuficiente"));
    // Error number 0 shows no box, so the list below holds the text of error 7 alone.
    TrataErroImpressao(0, QStringLiteral("nada"));
    EXPECT_EQ(tela.Textos(), QStringList{QStringLiteral("Memória insuficiente")});
}

TEST_F(Primitivas, PosicaoDeImpressao) {
    // AvancaLinha with 0 ends the line; with 0.5 it moves half a line without ending it.
    impressora.CurrentX = 12;
    impressora.CurrentY = 4;
    // The line moves by an amount while the column is set outright: 4 goes to 5, then 5.5, then
    // 7.5, and the column is 7, 2 and 30. Moving draws nothing, so no call is recorded.
    AvancaLinha(0, 7);
    EXPECT_EQ(impressora.CurrentY, 5);
    EXPECT_EQ(impressora.CurrentX, 7);
    AvancaLinha(0.5, 2);
    EXPECT_EQ(impressora.CurrentY, 5.5);
    EXPECT_EQ(impressora.CurrentX, 2);
    PosicaoImpressao(2, 30);
    EXPECT_EQ(impressora.CurrentY, 7.5);
    EXPECT_EQ(impressora.CurrentX, 30);
    EXPECT_TRUE(impressora.chamadas.isEmpty());
}

TEST_F(Primitivas, AjustaDireitaTerminaUmaCelulaAntesDaMargem) {
    impressora.CurrentY = 3;
    AjustaDireita(QStringLiteral("Página 2"));
    // "Página 2" has 8 characters and so takes columns 71 to 78, leaving 79 free.
    EXPECT_EQ(impressora.chamadas, QStringList{QStringLiteral("T 71 3 Página 2")});
    EXPECT_EQ(impressora.CurrentY, 4);
    EXPECT_EQ(impressora.CurrentX, 0);
}

TEST_F(Primitivas, RegrasHorizontais) {
    struct Caso {
        double x1, x2;
        QString linha;
    } casos[] = {
        {3, 4, QStringLiteral("L 3 10 79 10 2")},
        {3, 8, QStringLiteral("L 3 10 75 10 2")},
        {59, 60, QStringLiteral("L 59 10 79 10 2")},
        {62, 63, QStringLiteral("L 62 10 79 10 2")},
    };
    // The right end recorded in these cases is 80 - (x2 - x1): 80 - 1 = 79 for 3 and 4, 80 - 5 =
    // 75 for 3 and 8. The left end is x1 itself.
    for (const Caso& c : casos) {
        impressora.chamadas.clear();
        ImprimeLinha(10, 0, c.x1, 0, c.x2, 0, 2, 1);
        EXPECT_EQ(impressora.chamadas, QStringList{c.linha});
        EXPECT_EQ(impressora.CurrentY, 11);
    }
}

TEST_F(Primitivas, SemImpressoraOTrabalhoRelataFalha) {
    // With no printer defined, Printer() can still be asked; the print call returns 0 lines and
    // shows one box.
    DefineImpressora(nullptr);
    EXPECT_FALSE(Printer().Instalada());
    EXPECT_EQ(ImprimeTexto(40, QStringLiteral("texto"), 0), 0);
    EXPECT_EQ(tela.caixas.size(), 1);
}

TEST_F(Primitivas, TrabalhoDoReciboSegueComANotificacaoDoModelo) {
    struct Caso {
        QString modelo;
        int notificacao; // 0 none
    } casos[] = {{QStringLiteral("0"), 0}, {QStringLiteral("1"), 1}, {QStringLiteral("3"), 3},
                 {QStringLiteral("4"), 0}, {QString(), 0}};
    for (const Caso& c : casos) {
        QStringList feito;
        Trabalhos_Impressao = {};
        // These functions hold references to locals of the loop, so they must be cleared before
        // the test ends, as the last line does.
        Trabalhos_Impressao.impressaoRecibo = [&] { feito << QStringLiteral("recibo"); };
        Trabalhos_Impressao.modeloNotificacao = [&] { return c.modelo; };
        Trabalhos_Impressao.imprimeNotificacao = [&](int m) { feito << QString::number(m); };
        Executa_Trabalho_Impressao(ImpressaoRecibo);
        QStringList esperado{QStringLiteral("recibo")};
        if (c.notificacao)
            esperado << QString::number(c.notificacao);
        EXPECT_EQ(feito, esperado) << c.modelo.toStdString();
    }
    Trabalhos_Impressao = {};
}

} // namespace

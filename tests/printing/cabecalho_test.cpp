// The page header, the cover and the column headings, as the recording printer sees
// them.

#include "impressao_teste.h"

#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "printing/ficha_generica.h"
#include "sheets/engine/motor.h"
#include "shell/registros.h"

#include <QRegularExpression>

namespace {

// The printing code reads the current declaration from a global, so each test starts from a blank
// record holding only a CNPJ and situation "0". Page number, sheet description and tax period are
// globals too, and the tests that depend on them set them themselves.
class Cabecalho : public ImpressaoTeste {
  protected:
    void SetUp() override {
        ImpressaoTeste::SetUp();
        Declaracao_Atual = RegDeclaracao();
        Declaracao_Atual.Nu_CNPJ = CNPJ_A;
        Declaracao_Atual.In_Situacao_Declaracao = "0";
    }
};

TEST_F(Cabecalho, TitulosLongosQuebramNoUltimoBrancoOuEm81ESempreTerminam) {
    const QString a40 = QString(40, QLatin1Char('a'));
    const QString x81 = QString(81, QLatin1Char('x'));
    struct Caso {
        const char* ficha;
        QString titulo;
        QStringList linhas; // the title's lines
        double coluna;      // of the last line
    };
    // A line holds up to 81 characters. A title of 40 letters, a blank and 41 letters has 82, so
    // it breaks after the blank, which stays at the end of the first line. With no blank to break
    // at, the cut falls at 81: 164 letters give lines of 81, 81 and 2. The column where the last
    // line starts depends on the sheet: 16 for "04A", 17 for "29A", while "19" goes back to 3 and
    // puts 11 blanks before the text.
    const Caso casos[] = {
        {"04A", x81, {x81}, 3},
        {"04A",
         a40 + " " + QString(41, QLatin1Char('b')),
         {a40 + " ", QString(41, QLatin1Char('b'))},
         16},
        {"19",
         a40 + " " + QString(41, QLatin1Char('b')),
         {a40 + " ", QString(11, QLatin1Char(' ')) + QString(41, QLatin1Char('b'))},
         3},
        {"29A",
         a40 + " " + QString(41, QLatin1Char('b')),
         {a40 + " ", QString(41, QLatin1Char('b'))},
         17},
        {"04A", x81 + "y", {x81, "y"}, 16},
        {"04A", x81 + x81 + "zz", {x81, x81, "zz"}, 16},
    };
    for (const Caso& c : casos) {
        // The recorder and the page number carry over from case to case. Both are cleared so that
        // each header is again the first one and its texts start at index 0.
        impressora.chamadas.clear();
        NumPagina = 0;
        Dados_Ficha.No_Descricao_Impressao = c.titulo;
        Cabecalho_Ficha(QLatin1String(c.ficha));
        const QStringList textos = Textos();
        // Two texts are printed ahead of the title, the CNPJ first. Stopping here when there are
        // too few also keeps last() below from being called on an empty list.
        ASSERT_GE(textos.size(), 2 + c.linhas.size()) << c.ficha;
        EXPECT_EQ(textos.mid(2), c.linhas) << c.ficha << " " << c.titulo.size();
        const QString ultima =
            impressora.chamadas.filter(QRegularExpression(QStringLiteral("^T "))).last();
        // A recorded text call reads "T", a blank, then the column, so field 1 between blanks is
        // where the last line was put.
        EXPECT_EQ(ultima.section(QLatin1Char(' '), 1, 1).toDouble(), c.coluna) << c.ficha;
    }
}

TEST_F(Cabecalho, PaginasNumeradasDe1ComOAnoDaSituacao) {
    Dados_Ficha.No_Descricao_Impressao = QStringLiteral("Ficha X");
    const struct {
        const char* situacao;
        const char* direita;
    } casos[] = {
        {"0", "VORN 2009  Ano-calendário 2008  Pag. "},
        {"1", "VORN 2009  Ano-calendário 2009  Pag. "},
        {"2", "VORN 2009  Ano-calendário   Pag. "},
    };
    // Each case prints header, cover, header. The situation chooses the year: "0" gives 2008, "1"
    // gives 2009, and "2" leaves it blank but keeps the blanks around it.
    for (const auto& c : casos) {
        impressora.chamadas.clear();
        NumPagina = 0;
        Declaracao_Atual.In_Situacao_Declaracao = c.situacao;
        Cabecalho_Ficha(QStringLiteral("04A"));
        Folha_Rosto();
        Cabecalho_Ficha(QStringLiteral("04A"));
        const QStringList t = Textos();
        EXPECT_EQ(t.at(0), QStringLiteral("CNPJ 11.222.333/0001-81"));
        EXPECT_EQ(
            t.filter(QStringLiteral("Pag.")),
            (QStringList{QString::fromUtf8(c.direita) + "1", QString::fromUtf8(c.direita) + "2"}))
            << c.situacao;
        // The first header feeds no page; the cover and the second header do, and
        // only the headers count.
        EXPECT_EQ(impressora.chamadas.count(QStringLiteral("P")), 2);
        EXPECT_NE(impressora.chamadas.first(), QStringLiteral("P"));
        EXPECT_EQ(NumPagina, 2);
        // The cover's lines are sought in order among all the texts, since those of the two
        // headers stand around them.
        EXPECT_TRUE(
            Em_Ordem(t, {QStringLiteral("MINISTÉRIO DA PELVORA"), QStringLiteral("QUELTARA"),
                         QStringLiteral("SECRETARIA DA ORVALA DO BRASIL"),
                         QStringLiteral("V O R N  2009")}));
    }
}

TEST_F(Cabecalho, CancelamentoNaoAlimentaPagina) {
    // A page number other than zero matters: the first header feeds no page in any case, so
    // starting from 0 would not show that the cancellation held the feed back.
    NumPagina = 3;
    CancelaImpressaoDeclaracao = true;
    Cabecalho_Ficha(QStringLiteral("04A"));
    Folha_Rosto();
    EXPECT_TRUE(impressora.chamadas.isEmpty()) << impressora.chamadas.join('|').toStdString();
    EXPECT_EQ(NumPagina, 3);
}

// The heading block, one row per row of its tables. C1 and C2 are the alphabet so
// that each slice shows where it was cut.
TEST_F(Cabecalho, CabecalhoColunasPorColunasApuracaoEFicha) {
    // Both headings have 40 different characters, so any slice in the expected texts can be traced
    // back to its start and length.
    Dados_Ficha.Ds_Cabec_Col1 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$");
    Dados_Ficha.Ds_Cabec_Col2 = QStringLiteral("abcdefghijklmnopqrstuvwxyz9876543210%&*()");
    Dados_Ficha.Ds_Cabec_Col3 = QStringLiteral("Col3");
    // The establishment keeps only the last six digits of its CNPJ. Joined to the first eight of
    // the declaration's, they give the 11.222.333/0002-62 expected for sheets "21" and "22".
    Estabelecimento_Atual.Nu_CNPJ_Estabelecimento = "000262";
    const QString D = QStringLiteral("Discriminação");
    const QString T = QStringLiteral("2º Trimestre");
    auto bl = [](int n) { return QString(n, QLatin1Char(' ')); };
    struct Caso {
        const char* ficha;
        int colunas;
        const char* apuracao;
        QStringList textos;
    };
    // The texts depend on sheet, column count and tax period together: "61B" has fixed wording
    // under "2" but slices of both headings under "1". The slices need not follow on from each
    // other: for "17R" the second row takes nine characters from K and nine from o, leaving out m
    // and n, while for "06AR" the letter K ends one row and starts the next. Three columns print
    // only for some sheets, and "04B" gives nothing.
    const Caso casos[] = {
        // one column
        {"14A", 1, "1", {D, T + " Valor "}},
        {"64", 1, "1", {D}},
        {"04B", 1, "1", {D, "Valor "}},
        {"17", 1, "2", {D, T + bl(2)}},
        {"64", 1, "2", {D}},
        {"04B", 1, "2", {D, T + " Valor "}},
        // two columns
        {"36A",
         2,
         "1",
         {D, "Último Balanço do Ano      ", "Imediatamente                 ",
          "  Anterior       da Declaração"}},
        {"27", 2, "1", {D, T + bl(4)}},
        {"27", 2, "2", {D, T + bl(4)}},
        {"61A", 2, "1", {D, T + " Valor "}},
        {"61A", 2, "2", {D, " Valor "}},
        {"61B",
         2,
         "2",
         {"               Ano             ", D, "Imediatamente                ",
          "Anterior      da Declaração"}},
        {"17R",
         2,
         "1",
         {D, "ABCDEFGHIJ" + bl(5) + "abcdefghijkl" + bl(1),
          "KLMNOPQRS" + bl(8) + "opqrstuvw" + bl(3)}},
        {"61B",
         2,
         "1",
         {D, "ABCDEF" + bl(4) + "abcdefghijkl" + bl(2),
          "FGHIJKLMNO" + bl(6) + "nopqrstuvwx" + bl(3)}},
        {"17R",
         2,
         "2",
         {D, T + bl(8), "ABCDEFGHIJ" + bl(6) + "abcdefghijkl" + bl(1),
          "KLMNOPQRS" + bl(12) + "rstuvwxy" + bl(3)}},
        {"04AR",
         2,
         "2",
         {D, T + bl(12), "ABCDEFGHIJ" + bl(5) + "abcdefghijkl",
          "KLMNOPQRSTUVWXYZ01" + bl(6) + "nopqrstuvwxyz9876543210%&*" + bl(1)}},
        {"05C",
         2,
         "2",
         {D, T + bl(12), "ABCDEFGHIJ" + bl(5) + "abcdefghijkl",
          "KLMNOPQRSTUVWXYZ01" + bl(6) + "nopqrstuvwxyz9876543210%&*" + bl(1)}},
        // three columns
        {"21",
         3,
         "1",
         {"CNPJ do Estabelecimento: 11.222.333/0002-62", D,
          Dados_Ficha.Ds_Cabec_Col1 + bl(5) + Dados_Ficha.Ds_Cabec_Col2 + bl(5) + "Col3"}},
        {"22",
         3,
         "1",
         {"CNPJ do Estabelecimento: 11.222.333/0002-62", D,
          Dados_Ficha.Ds_Cabec_Col1 + bl(6) + Dados_Ficha.Ds_Cabec_Col2 + bl(6) + "Col3"}},
        {"04B", 3, "1", {}},
        // 06AR and 09AR
        {"06AR",
         2,
         "1",
         {D, "ABCDEFGHIJK" + bl(3) + "abcdefghijklm", "KLMNOPQRS" + bl(7) + "opqrstuv" + bl(3)}},
        {"09AR",
         2,
         "2",
         {D, T + bl(12), "ABCDEFGHIJ" + bl(4) + "abcdefghijklm",
          "KLMNOPQRS" + bl(7) + "opqrstuv" + bl(3)}},
    };
    for (const Caso& c : casos) {
        impressora.chamadas.clear();
        Declaracao_Atual.In_Forma_Apuracao = c.apuracao;
        Cabecalho_Colunas(QLatin1String(c.ficha), c.colunas, T, 2);
        // The whole list is compared, so an extra text, a different order or one blank too many
        // between the slices fails the case.
        EXPECT_EQ(Textos(), c.textos) << c.ficha << " " << c.colunas << " " << c.apuracao;
    }
}

} // namespace

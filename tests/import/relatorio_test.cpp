// The import's issue report: the message wrapping, the totals by level, the rows on a
// recording printer and the whole report in a PDF read back.

#include "pendencias_teste.h"

#include "import/relatorio.h"
#include "platform/print/impressora_qt.h"
#include "shell/impressao.h"
#include "support/impressora_gravada.h"
#include "support/texto_pdf.h"

#include <QRegularExpression>

#include <algorithm>

using namespace importacao;

namespace {

struct Quebra {
    const char* nome;
    QString mensagem;
    QStringList linhas;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Quebra;
// a failure then shows the case's name instead of the object's bytes.
void PrintTo(const Quebra& q, std::ostream* os) { *os << q.nome; }

// Blankless runs exactly as long as the two limits: 70 for the first piece of a broken message, 75
// for those that follow.
const QString X70 = QString(70, QLatin1Char('x'));
const QString Y75 = QString(75, QLatin1Char('y'));

// Words of four letters and a blank, n characters in all.
QString Palavras(int n) { return QStringLiteral("abcd ").repeated(n / 5 + 1).left(n).trimmed(); }

class QuebraMensagem : public ::testing::TestWithParam<Quebra> {};

TEST_P(QuebraMensagem, PedacosAteUmBrancoOuCortados) {
    const Quebra& q = GetParam();
    const QStringList linhas = Quebra_Mensagem_Importacao(q.mensagem);
    EXPECT_EQ(linhas, q.linhas);
    // Nothing is lost and no piece passes its width (a message alone on its line is
    // shorter than 75).
    QString juntas = linhas.join(QString());
    // The blank at a break belongs to neither piece, so both sides are compared without blanks.
    // The message is copied because remove changes the string in place.
    EXPECT_EQ(juntas.remove(QLatin1Char(' ')), QString(q.mensagem).remove(QLatin1Char(' ')));
    for (qsizetype i = 0; i < linhas.size(); ++i)
        EXPECT_LE(linhas[i].size(), linhas.size() == 1 ? 74 : i == 0 ? 70 : 75) << i;
}

// Palavras trims, so a length that is a multiple of five comes back one shorter: Palavras(70) has
// 69 characters and Palavras(75) has 74. In the second case 74 + 1 = 75 characters is one too many
// for a single line, and the break falls at the last blank within 70, leaving "abcdx". The third
// message has 69 + 1 + 159 = 229 characters and breaks into 69, 74, 74 and 9.
INSTANTIATE_TEST_SUITE_P(
    Relatorio, QuebraMensagem,
    ::testing::Values(
        Quebra{"de_74_numa_linha", Palavras(74), {Palavras(74)}},
        Quebra{"de_75_no_branco_ate_70", Palavras(74) + QLatin1Char('x'), {Palavras(70), QStringLiteral("abcdx")}},
        Quebra{"seguintes_no_branco_ate_75", Palavras(70) + QLatin1Char(' ') + Palavras(160),
               {Palavras(70), Palavras(75), Palavras(160).mid(75).trimmed().left(75).trimmed(),
                Palavras(160).mid(150).trimmed()}},
        // A piece without a blank within its width is cut there, it does not loop.
        Quebra{"sem_branco_em_70", X70 + QStringLiteral("xxxxx fim"), {X70, QStringLiteral("xxxxx fim")}},
        Quebra{"sem_branco_em_75", QStringLiteral("inicio ") + Y75 + Y75 + QStringLiteral("yy"),
               {QStringLiteral("inicio"), Y75, Y75, QStringLiteral("yy")}},
        Quebra{"sem_branco_algum", X70 + Y75 + QStringLiteral("z"), {X70, Y75, QStringLiteral("z")}}),
    [](const ::testing::TestParamInfo<Quebra>& i) { return std::string(i.param.nome); });

class RelatorioImportacao : public PendenciasTeste {
  protected:
    void SetUp() override {
        PendenciasTeste::SetUp();
        // Impr_VerifImportacao takes no arguments, so the declaration and the printer are handed
        // over through globals. The number matches the base fixture's Declaracao_Atual and the
        // issues the tests insert.
        Declaracao_Pendencias = 77;
        DefineImpressora(&impressora);
    }
    void TearDown() override {
        // The global must let go of the member impressora before the fixture is destroyed.
        DefineImpressora(nullptr);
        Declaracao_Pendencias = 0;
        PendenciasTeste::TearDown();
    }
    // The calls that printed a text beginning with the start.
    QStringList Com(const QString& inicio) const {
        QStringList r;
        // A printed text is recorded as "T column line text", with " [N]" at the end when bold.
        // Section 3 onwards is therefore the whole text, with its own leading and inner blanks
        // kept.
        for (const QString& c : impressora.chamadas)
            if (c.startsWith(QLatin1String("T ")) && c.section(QLatin1Char(' '), 3).startsWith(inicio))
                r << c;
        return r;
    }
    ImpressoraGravada impressora;
};

// The list and the report count by the level the issue was recorded with, whatever its
// text: the list once left out the errors whose text began with two codes.
TEST_F(RelatorioImportacao, TotaisPeloNivelIguaisNaListaENoRelatorio) {
    // Three errors and one warning count for declaration 77. The fifth issue belongs to module 1
    // and the sixth to declaration 78, so both must stay out of the totals and the rows.
    Pendencia(77, "00003", "R04A", "", "2", "900025 texto que começa pelo código");
    Pendencia(77, "00004", "R04A", "", "2", "900027 outro");
    Pendencia(77, "00005", "R05", "03", "2", "Valor não numérico");
    Pendencia(77, "00006", "R12", "", "4", "Ficha não se aplica");
    Pendencia(77, "00007", "R12", "", "2", "De outro módulo", 1);
    Pendencia(78, "00008", "R12", "", "2", "De outra declaração");
    const TotaisImportacao t = Totais_Importacao(77);
    EXPECT_EQ(t.erros, 3);
    EXPECT_EQ(t.avisos, 1);

    Impr_VerifImportacao();
    const QStringList avisos = Com(QString(15, QLatin1Char(' ')) + QStringLiteral("TOTAL DE AVISOS = 1"));
    const QStringList erros = Com(QString(15, QLatin1Char(' ')) + QStringLiteral("TOTAL DE ERROS = 3"));
    ASSERT_EQ(avisos.size(), 1) << impressora.chamadas.join('\n').toStdString();
    ASSERT_EQ(erros.size(), 1);
    // Section 2 is the print line, so equal values put both totals side by side.
    EXPECT_EQ(avisos[0].section(QLatin1Char(' '), 2, 2), erros[0].section(QLatin1Char(' '), 2, 2)) << "same line";
    EXPECT_EQ(Com(QStringLiteral("Registro ")).size(), 4);
    EXPECT_TRUE(Com(QStringLiteral("De out")).isEmpty());
}

// Rows in the order they were recorded; the field order only when there is one; the
// level bold on the message's first line, the following pieces at column 17.
TEST_F(RelatorioImportacao, LinhasDoRegistroENivelEMensagemQuebrada) {
    // 9 + 139 = 148 characters. The first piece takes "Registro" and 12 words (68 characters), the
    // second 15 words (74) and the third the one word left, hence the three pieces expected below.
    const QString longa = QStringLiteral("Registro ") + Palavras(140);
    Pendencia(77, "00012", "R04A", "", "4", QStringLiteral("Ficha não se aplica"));
    Pendencia(77, "00003", "R02", "07", "2", longa);
    Impr_VerifImportacao();

    // The long message itself begins with "Registro ", so the search includes the first digits of
    // the sequence to match the heading rows alone.
    const QStringList registros = Com(QStringLiteral("Registro 000"));
    ASSERT_EQ(registros.size(), 2) << impressora.chamadas.join('\n').toStdString();
    // Recorded in the order 00012, 00003, so a report sorted by sequence would fail here. The
    // first issue has an empty order and must end right after its type.
    EXPECT_TRUE(registros[0].endsWith(QStringLiteral(" Registro 00012 Tipo R04A [N]"))) << registros[0].toStdString();
    EXPECT_TRUE(registros[1].endsWith(QStringLiteral(" Registro 00003 Tipo R02  Ordem do Campo 07 [N]")));
    EXPECT_TRUE(registros[0].startsWith(QStringLiteral("T 9 ")));

    const QStringList aviso = Com(QStringLiteral("Aviso - "));
    ASSERT_EQ(aviso.size(), 1);
    const QString yAviso = aviso[0].section(QLatin1Char(' '), 2, 2);
    EXPECT_EQ(aviso[0], QStringLiteral("T 9 %1 Aviso -  [N]").arg(yAviso));
    // The level starts at column 9 and "Aviso - " has 8 characters, so the message goes on at 17,
    // on the same line. Comparing the entire call also shows that it is not bold.
    EXPECT_EQ(Com(QStringLiteral("Ficha não se aplica")), QStringList{QStringLiteral("T 17 %1 Ficha não se aplica").arg(yAviso)});

    const QStringList pedacos = Quebra_Mensagem_Importacao(longa);
    ASSERT_EQ(pedacos.size(), 3);
    // If no error level was printed, value(0) gives an empty string that matches no call, and the
    // index of -1 stops the test at the assertion below.
    const qsizetype i = impressora.chamadas.indexOf(Com(QStringLiteral("Erro - ")).value(0));
    ASSERT_GE(i, 0);
    const QString yErro = impressora.chamadas[i].section(QLatin1Char(' '), 2, 2);
    // The three pieces must be the very next calls. "Erro - " has 7 characters, so the first piece
    // starts at 9 + 7 = 16; the others go to 17, each one line further down.
    EXPECT_EQ(impressora.chamadas.mid(i + 1, 3),
              (QStringList{QStringLiteral("T 16 %1 %2").arg(yErro, pedacos[0]),
                           QStringLiteral("T 17 %1 %2").arg(yErro.toDouble() + 1).arg(pedacos[1]),
                           QStringLiteral("T 17 %1 %2").arg(yErro.toDouble() + 2).arg(pedacos[2])}));
    EXPECT_EQ(impressora.chamadas.last(), QStringLiteral("F"));
}

// Past line 54 a new page begins with the header, its own page number and no legend.
TEST_F(RelatorioImportacao, QuebraDePaginaSemLegenda) {
    // Twenty errors of a heading and a message each are enough to pass one page but not two, as
    // the single "P" below requires.
    for (int i = 1; i <= 20; ++i)
        Pendencia(77, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("R41"), QString(), "2",
                  QStringLiteral("Pendência número %1").arg(i));
    Impr_VerifImportacao();
    const qsizetype quebra = impressora.chamadas.indexOf(QStringLiteral("P"));
    ASSERT_GT(quebra, 0);
    EXPECT_EQ(impressora.chamadas.count(QStringLiteral("P")), 1);
    for (const QString& c : impressora.chamadas.mid(0, quebra)) {
        if (c.startsWith(QLatin1String("T "))) {
            EXPECT_LE(c.section(QLatin1Char(' '), 2, 2).toDouble(), 54 + 3) << c.toStdString();
        }
    }
    const QStringList titulos = Com(QStringLiteral("RELAÇÃO DE ERROS DA IMPORTAÇÃO DO VORN 2009"));
    // One title per page, while the legend's "ERROS:" is found once in the whole document.
    EXPECT_EQ(titulos.size(), 2);
    EXPECT_EQ(Com(QStringLiteral("Página 2")).size(), 1);
    EXPECT_EQ(Com(QStringLiteral("ERROS:")).size(), 1);
    // Every row once.
    for (int i = 1; i <= 20; ++i) {
        const QString texto = QStringLiteral("Pendência número %1").arg(i);
        // The whole text is compared, not its beginning: "Pendência número 1" also begins the
        // texts of 10 to 19, and Com would find 11 calls for it.
        EXPECT_EQ(std::count_if(impressora.chamadas.begin(), impressora.chamadas.end(),
                                [&](const QString& c) { return c.section(QLatin1Char(' '), 3) == texto; }),
                  1)
            << i;
    }
}

struct SemDocumento {
    const char* nome;
    bool instalada;
    bool linhas;
    const char* caixa;
};

// The base is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SemImpressao : public RelatorioImportacao, public ::testing::WithParamInterface<SemDocumento> {};

TEST_P(SemImpressao, CaixaENenhumDocumento) {
    const SemDocumento& s = GetParam();
    impressora.instalada = s.instalada;
    if (s.linhas)
        Pendencia(77, "00003", "R02", "", "2", "Erro");
    // Inserted in both cases, so the "sem_pendencias" case shows that another declaration's issue
    // does not count as something to print.
    Pendencia(78, "00003", "R02", "", "2", "De outra declaração");
    Impr_VerifImportacao();
    // Without a printer the Part's text, then the way to a PDF file.
    const QString caixa = QString::fromUtf8(s.caixa);
    // The case without a printer does have an issue to print, so its first box can only be about
    // the printer; with one installed, the lack of issues gives a single box.
    EXPECT_EQ(tela.Textos(), (s.instalada ? QStringList{caixa} : QStringList{caixa, QString::fromUtf8(TextoImprimirEmPdf)}));
    EXPECT_TRUE(impressora.chamadas.isEmpty()) << impressora.chamadas.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Relatorio, SemImpressao,
                         ::testing::Values(SemDocumento{"sem_impressora", false, true, "Não há impressora instalada."},
                                           SemDocumento{"sem_pendencias", true, false, "Não existe Pendência."}),
                         [](const ::testing::TestParamInfo<SemDocumento>& i) { return std::string(i.param.nome); });

TEST_F(RelatorioImportacao, PdfComIdentificacaoTotaisELinhas) {
    // The text is read back with an external tool, so the test is skipped, not failed, on a
    // machine without it.
    if (teste::Pdftotext().isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    Pendencia(77, "00002", "R01", "23", "2", QStringLiteral("Situação da declaração inválida"));
    Pendencia(77, "40000", "R41", "", "4", QStringLiteral("Ficha não se aplica à declaração"));
    teste::PastaTemporaria pastaPdf;
    const QString arquivo = pastaPdf.arquivo(QStringLiteral("importacao.pdf"));
    impressao::ImpressoraQt pdf(arquivo);
    // Takes the recorder's place for this test. The file is read while pdf is still alive, so the
    // report must have finished the document by the time it returns.
    DefineImpressora(&pdf);
    Impr_VerifImportacao();
    EXPECT_TRUE(tela.Textos().isEmpty()) << tela.Textos().join('|').toStdString();
    QString texto = teste::TextoDoPdf(arquivo);
    // Runs of blanks and tabs from the page layout become one blank, but line breaks stay. Each
    // expected text must therefore sit on one line, which also checks that both totals share
    // theirs.
    texto.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    for (const char* esperado :
         {"MINISTÉRIO DA PELVORA", "QUELTARA - VORN 2009", "CNPJ: 11.222.333/0001-81 Ano-calendário: 2008",
          "Nome Empresarial: D'ÁVILA & IRMÃOS LTDA", "Tipo: Retificadora",
          "RELAÇÃO DE ERROS DA IMPORTAÇÃO DO VORN 2009 Página 1",
          "NO REGISTRO TIPO R01 >>> IMPEDEM a importação da declaração.", "TOTAL DE AVISOS = 1 TOTAL DE ERROS = 1",
          "Registro 00002 Tipo R01 Ordem do Campo 23", "Erro - Situação da declaração inválida",
          "Registro 40000 Tipo R41", "Aviso - Ficha não se aplica à declaração"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

} // namespace

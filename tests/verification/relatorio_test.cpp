// The printed issue list: into a PDF read back, and on a recording printer where the
// positions matter (page breaks, cut words, errors, cancel).

#include "verificacao_teste.h"

#include "data/banco_dados.h"
#include "platform/print/impressora_qt.h"
#include "shell/impressao.h"
#include "support/impressora_gravada.h"
#include "support/texto_pdf.h"
#include "verification/pendencias.h"
#include "verification/relatorio.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using teste::TextoDoPdf;

// A window system whose yields can stand for the print-job window's Cancel.
class TelaCede : public TelaRegistro {
  public:
    int cedidas = 0;
    std::function<void(int)> aoCeder;
    void Cede() override {
        if (aoCeder)
            aoCeder(++cedidas);
    }
};

// A word of 100 characters, and a message of 150 in words of 9.
const QString Palavra100 = QStringLiteral("Abcdefghij").repeated(10);
QString Mensagem150() {
    QStringList palavras;
    for (int i = 0; i < 15; ++i)
        palavras << QStringLiteral("palavra%1").arg(i, 2, 10, QLatin1Char('0'));
    return palavras.join(QLatin1Char(' ')); // 15 x 9 + 14 blanks
}

class Relatorio : public VerificacaoTeste {
  protected:
    void SetUp() override {
        VerificacaoTeste::SetUp();
        DefineTela(&telaCede);
        AbreDeclaracaoCorreta();
        Banco_Dados.Execute(QStringLiteral("Insert Into CB_MENSAGENS Values ('280901', '2', 'Pendência número #1', 0, 0), "
                                           "('280902', '4', ?, 0, 0), ('280903', '2', ?, 0, 0)"),
                            {Mensagem150(), QStringLiteral("Início ") + Palavra100 + QStringLiteral(" fim")});
    }
    void TearDown() override {
        DefineImpressora(nullptr);
        DefineTela(nullptr);
        VerificacaoTeste::TearDown();
    }
    // A run that records the issues the routine of sheet 28 gives.
    void Verifica(std::function<void()> pendencias) {
        Registra_Critica(QStringLiteral("28"), [pendencias](const QString&, ProgressoVerificacao&) { pendencias(); });
        ASSERT_GE(VerificaPendencias(janela), 0);
    }
    void Curtas(int n) {
        Verifica([n] {
            for (int i = 1; i <= n; ++i)
                GravaPendencia(QStringLiteral("280901"), QStringLiteral("28"), {.numero = i});
        });
    }

    TelaCede telaCede;
    teste::PastaTemporaria pastaPdf;
};

TEST_F(Relatorio, PdfDeDuasPaginasComMensagemLongaEPalavraLonga) {
    if (teste::Pdftotext().isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    Verifica([] {
        for (int i = 1; i <= 12; ++i)
            GravaPendencia(QStringLiteral("280901"), QStringLiteral("28"), {.linha = i, .numero = i});
        GravaPendencia(QStringLiteral("280902"), QStringLiteral("28"), {.linha = 13});
        GravaPendencia(QStringLiteral("280903"), QStringLiteral("28"), {.linha = 14});
    });
    const QString arquivo = pastaPdf.arquivo(QStringLiteral("pendencias.pdf"));
    impressao::ImpressoraQt pdf(arquivo);
    DefineImpressora(&pdf);
    ImprimeRelatorioPendencias();
    EXPECT_TRUE(telaCede.textos.isEmpty()) << telaCede.textos.join('|').toStdString();

    const QString texto = TextoDoPdf(arquivo);
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2) << texto.toStdString();
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS DA VORN 2009")));
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Página %1").arg(p + 1)));
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("CNPJ: 11.222.333/0001-81")));
        EXPECT_TRUE(paginas[p].contains(QRegularExpression(QStringLiteral("TOTAL DE ERROS = 13 +TOTAL DE AVISOS = 1"))));
    }
    // Every entry, once, whole.
    QString corrido = texto;
    corrido.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(corrido.count(QStringLiteral("Pendência número %1").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
    EXPECT_TRUE(corrido.contains(QStringLiteral("Aviso - ") + Mensagem150())) << corrido.toStdString();
    // The long word is cut at the width and goes on in the next line: nothing is lost.
    EXPECT_TRUE(corrido.contains(QStringLiteral("Erro - Início ") + Palavra100.left(70) + QLatin1Char(' ') +
                                 Palavra100.mid(70) + QStringLiteral(" fim")))
        << corrido.toStdString();
    EXPECT_TRUE(corrido.contains(QStringLiteral("Ficha 28")));
}

TEST_F(Relatorio, MensagemDe150CaracteresEmTresLinhasDaColuna17) {
    Verifica([] { GravaPendencia(QStringLiteral("280902"), QStringLiteral("28")); });
    ImpressoraGravada impressora;
    impressora.largura = 96;
    DefineImpressora(&impressora);
    ImprimeRelatorioPendencias();
    // The level stands from column 9, in bold; the message goes on from column 17 on
    // the same line and takes three lines.
    const int nivel = int(impressora.chamadas.indexOf(QRegularExpression(QStringLiteral("^T 9 .* Aviso -  \\[N\\]$"))));
    ASSERT_GE(nivel, 0) << impressora.chamadas.join('\n').toStdString();
    QStringList linhas;
    for (const QString& c : impressora.chamadas.mid(nivel + 1))
        if (c.startsWith(QLatin1String("T 17 ")))
            linhas << c.section(QLatin1Char(' '), 3);
    ASSERT_EQ(linhas.size(), 3) << impressora.chamadas.join('\n').toStdString();
    EXPECT_EQ(linhas.join(QLatin1Char(' ')).simplified(), Mensagem150());
    for (const QString& l : linhas)
        EXPECT_LE(l.trimmed().size(), 70);
    EXPECT_EQ(impressora.chamadas[nivel].section(QLatin1Char(' '), 2, 2),
              impressora.chamadas[nivel + 1].section(QLatin1Char(' '), 2, 2));
    EXPECT_EQ(impressora.chamadas.last(), QStringLiteral("F"));
}

// Each entry is printed on one page whole: the break is decided on the entry about to
// print, after short entries as after long ones.
TEST_F(Relatorio, QuebraDePaginaPelaEntradaQueVaiImprimir) {
    Verifica([] {
        for (int i = 1; i <= 9; ++i)
            GravaPendencia(QStringLiteral("280901"), QStringLiteral("28"), {.linha = 2 * i, .numero = i});
        for (int i = 1; i <= 4; ++i) {
            GravaPendencia(QStringLiteral("280902"), QStringLiteral("28"), {.linha = 2 * i + 1});
            GravaPendencia(QStringLiteral("280903"), QStringLiteral("28"), {.linha = 2 * i + 1});
        }
    });
    ImpressoraGravada impressora;
    DefineImpressora(&impressora);
    ImprimeRelatorioPendencias();
    int paginas = 1;
    double maior = 0;
    for (const QString& c : impressora.chamadas) {
        if (c == QLatin1String("P"))
            ++paginas;
        if (c.startsWith(QLatin1String("T ")))
            maior = std::max(maior, c.section(QLatin1Char(' '), 2, 2).toDouble());
    }
    EXPECT_GE(paginas, 2);
    EXPECT_LT(maior, 60) << impressora.chamadas.join('\n').toStdString();
    EXPECT_EQ(impressora.chamadas.count(QStringLiteral("F")), 1);
}

TEST_F(Relatorio, SemLinhasSemImpressoraErroECancelamento) {
    const QString arquivo = pastaPdf.arquivo(QStringLiteral("vazio.pdf"));
    // No rows: nothing is started.
    Verifica([] {});
    {
        impressao::ImpressoraQt pdf(arquivo);
        DefineImpressora(&pdf);
        ImprimeRelatorioPendencias();
        DefineImpressora(nullptr);
    }
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(telaCede.textos, QStringList{QStringLiteral("Não existe Pendência.")});

    Curtas(30);
    // No printer.
    telaCede.textos.clear();
    ImpressoraGravada semImpressora;
    semImpressora.instalada = false;
    DefineImpressora(&semImpressora);
    ImprimeRelatorioPendencias();
    EXPECT_EQ(telaCede.textos,
              (QStringList{QString::fromUtf8(TextoSemImpressora), QString::fromUtf8(TextoImprimirEmPdf)}));
    EXPECT_TRUE(semImpressora.chamadas.isEmpty());

    // A printer error: one box, the document abandoned.
    telaCede.textos.clear();
    ImpressoraGravada falha;
    falha.falhaNaChamada = 12;
    DefineImpressora(&falha);
    ImprimeRelatorioPendencias();
    EXPECT_EQ(telaCede.textos, QStringList{QStringLiteral("Não foi possível imprimir, verifique a impressora.")});
    EXPECT_EQ(falha.chamadas.last(), QStringLiteral("A"));
    EXPECT_TRUE(CancelaImpressao);

    // Cancel, as the print-job window's button does, while the entries print: the
    // report stops at the next entry and the PDF goes.
    telaCede.textos.clear();
    {
        impressao::ImpressoraQt pdf(arquivo);
        DefineImpressora(&pdf);
        int entradas = 0;
        telaCede.aoCeder = [&](int n) {
            if (n == 8) {
                CancelaImpressao = true;
                Printer().KillDoc();
                Printer().EndDoc();
            }
            entradas = n;
        };
        ImprimeRelatorioPendencias();
        telaCede.aoCeder = nullptr;
        DefineImpressora(nullptr);
        EXPECT_EQ(entradas, 8);
    }
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(telaCede.textos.isEmpty()) << telaCede.textos.join('|').toStdString();
}

} // namespace

// The character-cell printer set to a file: a known two-page report is written as PDF
// and its text read back with pdftotext; an abandoned document leaves no file.

#include "platform/print/impressora_qt.h"
#include "support/banco_teste.h"
#include "support/texto_pdf.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using teste::TextoDoPdf;

TEST(ImpressoraPdf, PaginaConhecidaLidaDeVolta) {
    if (teste::Pdftotext().isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    teste::PastaTemporaria pasta;
    const QString arquivo = pasta.arquivo(QStringLiteral("relatorio.pdf"));
    impressao::ImpressoraQt p(arquivo);
    ASSERT_TRUE(p.Instalada());
    EXPECT_GT(p.ScaleWidth(), 80);
    EXPECT_GT(p.ScaleHeight(), 60);

    p.CurrentX = 3;
    p.Print(QStringLiteral("RELATÓRIO DE PENDÊNCIAS"));
    p.DrawWidth(2);
    p.Line(3, 1.5, p.ScaleWidth() - 1, 1.5);
    p.CurrentY = 3;
    p.CurrentX = 10;
    p.Print(QStringLiteral("Ficha 04A  Linha 12"));
    p.FontBold(true);
    p.CurrentX = 10;
    p.Print(QStringLiteral("Valor inválido"));
    p.FontBold(false);
    p.NewPage();
    p.Print(QStringLiteral("Segunda página"));
    p.EndDoc();

    const QString texto = TextoDoPdf(arquivo);
    const QStringList paginas = texto.split(QLatin1Char('\f'));
    ASSERT_GE(paginas.size(), 2) << texto.toStdString();
    const QStringList linhas = paginas[0].split(QLatin1Char('\n'));
    ASSERT_GE(linhas.size(), 5) << texto.toStdString();
    EXPECT_EQ(linhas[0].trimmed(), QStringLiteral("RELATÓRIO DE PENDÊNCIAS"));
    // Line 3 of the page, ten cells in.
    const int l = int(linhas.indexOf(QRegularExpression(QStringLiteral(".*Ficha 04A.*"))));
    ASSERT_GE(l, 2);
    EXPECT_GT(linhas[l].indexOf(QLatin1String("Ficha")), linhas[0].indexOf(QLatin1String("RELAT")));
    EXPECT_EQ(linhas[l + 1].trimmed(), QStringLiteral("Valor inválido"));
    EXPECT_EQ(paginas[1].trimmed(), QStringLiteral("Segunda página"));
}

TEST(ImpressoraPdf, DocumentoAbandonadoNaoFica) {
    teste::PastaTemporaria pasta;
    const QString arquivo = pasta.arquivo(QStringLiteral("abandonado.pdf"));
    impressao::ImpressoraQt p(arquivo);
    p.Print(QStringLiteral("começo"));
    p.KillDoc();
    p.EndDoc(); // the print-job window ends the document after abandoning it
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(p.CurrentY, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

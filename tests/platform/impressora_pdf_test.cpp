// The character-cell printer set to a file: a known two-page report is written as PDF
// and its text read back with pdftotext; a document never replaces a file that stands,
// takes the first free numbered name and tells where it went; a document abandoned, or
// one whose writing fails at any system call or on a full medium, leaves no file and
// the earlier files as they were.

#include "platform/print/escolha.h"
#include "platform/print/impressora_qt.h"
#include "support/banco_teste.h"
#include "support/disco_cheio.h"
#include "support/saida_falha.h"
#include "support/texto_pdf.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>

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

// The entries of a folder with their bytes.
QMap<QString, QByteArray> Conteudo(const QString& pasta) {
    QMap<QString, QByteArray> c;
    const QDir d(pasta);
    for (const QString& nome : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(d.filePath(nome));
        c.insert(nome, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<link>"));
    }
    return c;
}

void Grava(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A document of n lines, 50 to the page.
void Documento(impressao::Impressora& p, int linhas = 3) {
    for (int i = 0; i < linhas; ++i) {
        if (i > 0 && i % 50 == 0)
            p.NewPage();
        p.Print(QStringLiteral("Linha %1 do documento").arg(i + 1));
    }
    p.EndDoc();
}

TEST(ImpressoraPdf, DocumentoAbandonadoNaoFica) {
    teste::PastaTemporaria pasta;
    const QString arquivo = pasta.arquivo(QStringLiteral("abandonado.pdf"));
    {
        impressao::ImpressoraQt p(arquivo);
        p.Print(QStringLiteral("começo"));
        p.KillDoc();
        p.EndDoc(); // the print-job window ends the document after abandoning it
        EXPECT_FALSE(QFile::exists(arquivo));
        EXPECT_EQ(p.CurrentY, 0);
    }
    // Nor does it take away a file that stands at its name; nor does a document left
    // open when its printer goes.
    Grava(arquivo, "de outro");
    {
        impressao::ImpressoraQt p(arquivo);
        p.Print(QStringLiteral("começo"));
        p.KillDoc();
        impressao::ImpressoraQt aberto(arquivo);
        aberto.Print(QStringLiteral("começo"));
    }
    EXPECT_EQ(Conteudo(pasta.caminho()), (QMap<QString, QByteArray>{{QStringLiteral("abandonado.pdf"), "de outro"}}));
}

// Each document takes the first free name among the file and its numbered names: a
// file of an earlier session, even a link that leads nowhere, is never replaced, and
// each document is told with the path it went to.
TEST(ImpressoraPdf, CadaDocumentoNumNomeLivre) {
    teste::PastaTemporaria pasta;
    const QString arquivo = pasta.arquivo(QStringLiteral("declaracao.pdf"));
    Grava(arquivo, "32 páginas de ontem");
    ASSERT_TRUE(QFile::link(pasta.arquivo(QStringLiteral("sumiu.pdf")), pasta.arquivo(QStringLiteral("declaracao-2.pdf"))));
    Grava(pasta.arquivo(QStringLiteral("declaracao-4.pdf")), "outro");
    QStringList avisados;
    const auto antes = std::exchange(impressao::Documento_Em_Arquivo, [&](const QString& a) { avisados << a; });
    const auto restaura = qScopeGuard([&] { impressao::Documento_Em_Arquivo = antes; });

    impressao::ImpressoraQt p(arquivo);
    Documento(p);
    Documento(p);
    const QStringList esperados{pasta.arquivo(QStringLiteral("declaracao-3.pdf")),
                                pasta.arquivo(QStringLiteral("declaracao-5.pdf"))};
    EXPECT_EQ(avisados, esperados);
    EXPECT_EQ(p.Ultimo_Arquivo(), esperados.last());
    const auto c = Conteudo(pasta.caminho());
    EXPECT_EQ(c.value(QStringLiteral("declaracao.pdf")), "32 páginas de ontem");
    EXPECT_EQ(c.value(QStringLiteral("declaracao-4.pdf")), "outro");
    EXPECT_FALSE(QFileInfo::exists(pasta.arquivo(QStringLiteral("sumiu.pdf"))));
    for (const QString& a : esperados)
        EXPECT_TRUE(c.value(QFileInfo(a).fileName()).startsWith("%PDF-")) << a.toStdString();
    EXPECT_EQ(c.size(), 5);
    if (!teste::Pdftotext().isEmpty()) {
        EXPECT_TRUE(teste::TextoDoPdf(esperados[0]).contains(QStringLiteral("Linha 3 do documento")));
    }
}

// A name taken by another program while the document is written: the file made at
// the name meanwhile is never replaced, the document goes to the next free name and the
// user is told that one; with the file system making the new file without a name, and
// with one that cannot (the new file named from the start).
TEST(ImpressoraPdf, NomeTomadoDuranteAGravacao) {
    struct Caso {
        const char* nome;
        bool semNome;
    };
    // The writer's opening of its new file is the moment between the choice of a name
    // and the naming: another program makes the file then.
    static QString tomado;
    static bool recusaSemNome = false;
    const auto abre = [](const char* caminho, int modo, mode_t permissoes) {
        if (!tomado.isEmpty()) {
            QFile f(tomado);
            if (f.open(QIODevice::WriteOnly))
                f.write("de outro programa");
            tomado.clear();
        }
        if (recusaSemNome && (modo & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return plataforma::Chamadas_Saida_Sistema().abre(caminho, modo, permissoes);
    };
    const auto restaura = qScopeGuard([] { plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema(); });
    for (const Caso c : {Caso{"sem nome", true}, Caso{"com nome provisório", false}}) {
        teste::PastaTemporaria pasta;
        const QString arquivo = pasta.arquivo(QStringLiteral("declaracao.pdf"));
        QStringList avisados;
        const auto aviso = std::exchange(impressao::Documento_Em_Arquivo, [&](const QString& a) { avisados << a; });
        const auto devolve = qScopeGuard([&] { impressao::Documento_Em_Arquivo = aviso; });
        tomado = arquivo;
        recusaSemNome = !c.semNome;
        plataforma::Chamadas_Saida.abre = abre;
        impressao::ImpressoraQt p(arquivo);
        Documento(p);
        const QString segundo = pasta.arquivo(QStringLiteral("declaracao-2.pdf"));
        EXPECT_EQ(avisados, QStringList{segundo}) << c.nome;
        EXPECT_EQ(p.Ultimo_Arquivo(), segundo) << c.nome;
        const auto conteudo = Conteudo(pasta.caminho());
        EXPECT_EQ(conteudo.keys(), (QStringList{QStringLiteral("declaracao-2.pdf"), QStringLiteral("declaracao.pdf")}))
            << c.nome;
        EXPECT_EQ(conteudo.value(QStringLiteral("declaracao.pdf")), "de outro programa") << c.nome;
        EXPECT_TRUE(conteudo.value(QStringLiteral("declaracao-2.pdf")).startsWith("%PDF-")) << c.nome;
    }
}

// The set-up's file is the base of the names too, and its set-up's page the page: the
// same cells as the printer the set-up makes.
TEST(ImpressoraPdf, ArquivoDaEscolha) {
    teste::PastaTemporaria pasta;
    const QString arquivo = pasta.arquivo(QStringLiteral("escolhido.pdf"));
    Grava(arquivo, "anterior");
    const auto restaura = qScopeGuard([] { impressao::Esquece_Escolha(); });
    ASSERT_TRUE(impressao::Restaura_Escolha({{QStringLiteral("Arquivo"), arquivo}, {QStringLiteral("Orientacao"), QStringLiteral("Paisagem")}}));
    EXPECT_EQ(impressao::Arquivo_Escolhido(), arquivo);
    EXPECT_EQ(impressao::Escolha_Guardavel().value(QStringLiteral("Arquivo")).toString(), arquivo);
    impressao::ImpressoraQt sistema;
    impressao::ImpressoraQt nomeada(arquivo);
    ASSERT_TRUE(sistema.Instalada());
    EXPECT_GT(sistema.ScaleWidth(), sistema.ScaleHeight()); // landscape
    Documento(sistema);
    EXPECT_EQ(sistema.Ultimo_Arquivo(), pasta.arquivo(QStringLiteral("escolhido-2.pdf")));
    Documento(nomeada);
    EXPECT_EQ(nomeada.Ultimo_Arquivo(), pasta.arquivo(QStringLiteral("escolhido-3.pdf")));
    EXPECT_EQ(Conteudo(pasta.caminho()).value(QStringLiteral("escolhido.pdf")), "anterior");
}

// The writing of a document failed at each system call of the checked writer, and on a
// medium with room for fewer bytes than the document: EndDoc reports the file error,
// nothing is told as written, the earlier file stands and no file is left; the next
// document, with the fault gone, is written. On a file system that makes files without a
// name (linked at their name) and on one that does not (renamed without replacing).
TEST(ImpressoraPdf, FalhaDeGravacaoNaoDeixaArquivo) {
    teste::PastaTemporaria pasta;
    const QString arquivo = pasta.arquivo(QStringLiteral("recibo.pdf"));
    Grava(arquivo, "recibo anterior");
    const QMap<QString, QByteArray> antes = Conteudo(pasta.caminho());
    QStringList avisados;
    const auto aviso = std::exchange(impressao::Documento_Em_Arquivo, [&](const QString& a) { avisados << a; });
    const auto restaura = qScopeGuard([&] { impressao::Documento_Em_Arquivo = aviso; });

    teste::SaidaFalha saida;
    for (const bool semNome : {true, false}) {
        SCOPED_TRACE(semNome ? "sem nome" : "com nome provisório");
        saida.RecusaSemNome(!semNome);
        // The size of the document, and the calls of its writing.
        saida.Conta();
        qint64 tamanho = 0;
        int chamadas[teste::SaidaFalha::QtdChamadas];
        {
            impressao::ImpressoraQt p(arquivo);
            Documento(p, 200);
            tamanho = QFileInfo(p.Ultimo_Arquivo()).size();
            QFile::remove(p.Ultimo_Arquivo());
            for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t)
                chamadas[t] = saida.Contagem(teste::SaidaFalha::Chamada(t));
        }
        ASSERT_GT(tamanho, 8192); // a medium short of it is a real case
        // Put at its name without a rename that could replace.
        EXPECT_EQ(chamadas[teste::SaidaFalha::Renomeacao], 0);
        ASSERT_GT(chamadas[semNome ? teste::SaidaFalha::Ligacao : teste::SaidaFalha::RenomeacaoNova], 0);

        struct Caso {
            QString nome;
            std::function<void(std::optional<teste::DiscoCheio>&)> arma;
            int numero; // the file error
        };
        QList<Caso> casos;
        for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t)
            for (int k = 1; k <= chamadas[t]; ++k)
                casos.append({QStringLiteral("%1 %2").arg(QLatin1String(teste::SaidaFalha::Nome(teste::SaidaFalha::Chamada(t)))).arg(k),
                              [&saida, t, k](std::optional<teste::DiscoCheio>&) { saida.Arma(teste::SaidaFalha::Chamada(t), k, EIO); },
                              57});
        for (const qint64 livres : {qint64(0), qint64(4096), qint64(8192), tamanho / 2, tamanho - 1})
            casos.append({QStringLiteral("%1 bytes livres").arg(livres), [livres](std::optional<teste::DiscoCheio>& d) { d.emplace(livres); }, 61});

        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome.toStdString());
            avisados.clear();
            saida.Conta();
            impressao::ImpressoraQt p(arquivo);
            int numero = 0;
            {
                std::optional<teste::DiscoCheio> disco;
                c.arma(disco);
                try {
                    Documento(p, 200);
                } catch (const impressao::Erro& e) {
                    numero = e.Number();
                }
            }
            EXPECT_EQ(numero, c.numero);
            EXPECT_TRUE(avisados.isEmpty());
            EXPECT_TRUE(p.Ultimo_Arquivo().isEmpty());
            EXPECT_EQ(Conteudo(pasta.caminho()), antes);
            // With the fault gone the printer works on.
            saida.Conta();
            Documento(p, 1);
            EXPECT_EQ(avisados, QStringList{pasta.arquivo(QStringLiteral("recibo-2.pdf"))});
            QFile::remove(pasta.arquivo(QStringLiteral("recibo-2.pdf")));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

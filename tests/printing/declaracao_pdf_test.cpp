// A filled declaration printed whole by every printer to a PDF file and read back as
// its reader sees it: the identification pages, each IPI establishment with its
// sheets in establishment order, each operation followed by its parties, the record
// lists with their totals, no word past its page or over another.

#include "impressao_teste.h"

#include "data/banco_dados.h"
#include "platform/print/impressora_qt.h"
#include "printing/execucao.h"
#include "printing/ficha_generica.h"
#include "printing/impressoras.h"
#include "sheets/engine/motor.h"
#include "shell/mensagens.h"
#include "shell/impressao.h"
#include "shell/principal.h"
#include "support/espera.h"
#include "support/texto_pdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

class DeclaracaoPdf : public ImpressaoTeste {
  protected:
    // What `corpo` prints on a PDF printer writing `arquivo`, read back by pdftotext,
    // with each run of the blanks that `brancos` matches made one blank; the print
    // showed no box.
    QString Impresso(const QString& arquivo, const std::function<void()>& corpo, const QString& brancos) {
        {
            impressao::ImpressoraQt pdf(arquivo);
            DefineImpressora(&pdf);
            corpo();
            pdf.EndDoc();
            DefineImpressora(&impressora);
        }
        EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
        return teste::TextoDoPdf(arquivo).replace(QRegularExpression(brancos), QStringLiteral(" "));
    }
};

qsizetype Depois(const QString& texto, const QString& procura, qsizetype de) {
    return de < 0 ? -1 : texto.indexOf(procura, de);
}

// A PDF file of the build folder's impressos/, kept for a person to look at.
QString Arquivo_Impresso(const QString& nome) {
    QDir().mkpath(QStringLiteral(VORN_PASTA_IMPRESSOS));
    // A print to a file never overwrites one: the last run's file goes first, so that
    // the test reads what this run printed.
    const QString arquivo = QDir(QStringLiteral(VORN_PASTA_IMPRESSOS)).filePath(nome);
    QFile::remove(arquivo);
    return arquivo;
}

// What a reader of a printed PDF would find wrong: a word past its page, or two words
// of one line (their baselines within half a line) sharing ink. pdftotext places each
// word in points from the page's top left.
QStringList Defeitos_Do_Pdf(const QString& arquivo) {
    QProcess p;
    p.start(teste::Pdftotext(), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(teste::LimiteEspera()))
        return {QStringLiteral("pdftotext não terminou")};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression item(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.-]+)\" "
                       "yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    struct Palavra {
        QRectF caixa;
        QString texto;
    };
    QSizeF folha;
    QList<Palavra> linha; // the words of the page
    QStringList defeitos;
    int pagina = 0;
    for (auto i = item.globalMatch(html); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        if (!m.captured(1).isEmpty()) {
            folha = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            linha.clear();
            ++pagina;
            continue;
        }
        const Palavra a{QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                               QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                        m.captured(7)};
        if (!QRectF(QPointF(0, 0), folha).contains(a.caixa))
            defeitos << QStringLiteral("fora da pág. %1: %2").arg(pagina).arg(a.texto);
        for (const Palavra& b : linha)
            if (qAbs(b.caixa.bottom() - a.caixa.bottom()) < a.caixa.height() / 2 &&
                a.caixa.left() < b.caixa.right() - 0.1 && b.caixa.left() < a.caixa.right() - 0.1)
                defeitos << QStringLiteral("sobrepostas na pág. %1: %2 e %3").arg(pagina).arg(b.texto, a.texto);
        linha << a;
    }
    return defeitos;
}

TEST_F(DeclaracaoPdf, DeclaracaoInteiraLidaDoPdf) {
    if (teste::Pdftotext().isEmpty())
        GTEST_SKIP() << "sem pdftotext";
    const qint32 id = Cria_Preenchida();
    // Two export operations: the first with its two parties named, the second without.
    Banco_Dados.Execute(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Nu_Ordem = 1, "
                                       "Co_Tipo_Operacao = '2', No_Descricao = 'Consultoria' "
                                       "WHERE In_Declaracao = ? AND In_Ficha = '30'"),
                        {id});
    Banco_Dados.Execute(QStringLiteral("UPDATE TC_REMETENTES_DESTINATARIO_DIVISAS SET N = rowid - "
                                       "(SELECT MIN(rowid) FROM TC_REMETENTES_DESTINATARIO_DIVISAS "
                                       "WHERE In_Ficha = '31') + 1 WHERE In_Ficha = '31'"));
    Banco_Dados.Execute(QStringLiteral("UPDATE TC_REMETENTES_DESTINATARIO_DIVISAS SET No_Empresa = "
                                       "'Cliente ' || N, In_Condicao_Pessoa = '1' WHERE In_Ficha = '31'"));
    Banco_Dados.Execute(QStringLiteral("INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, "
                                       "In_Ficha, Nu_Ordem, Co_Tipo_Operacao, Va_Total) VALUES (?, "
                                       "'30', 2, '5', 80)"),
                        {id});
    Banco_Dados.Execute(QStringLiteral("UPDATE PJ_VENDAS_CE SET N = 1, Nu_CNPJ_CE = '11444777000161', "
                                       "CO_NCM = '12345678', Va_Venda = 1234.5 WHERE In_Declaracao = ?"),
                        {id});
    Registra_Impressoras_Fichas();
    const QString arquivo = Arquivo_Impresso(QStringLiteral("declaracao.pdf"));
    DeclaracoesImpressao = {id};
    ImprimeDeclaracaoCompleta = true;
    // As read: pdftotext lays the page out in its own blanks, so runs of blanks count
    // as one.
    const QString texto = Impresso(arquivo, [] { Impressao_Declaracao(); }, QStringLiteral(" +"));
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GT(paginas.size(), 20);
    // The cover page holds sheets 01 and 02; sheet 03 is page 2.
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("CNPJ: 11.222.333/0001-81")));
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Nome Empresarial:")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Pag. 2")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("DADOS DO REPRESENTANTE DA PESSOA JURÍDICA")));
    // The establishments in CNPJ order, each with its sheets.
    const QString matriz = QStringLiteral("CNPJ do Estabelecimento: 11.222.333/0001-81");
    const QString filial = QStringLiteral("CNPJ do Estabelecimento: 11.222.333/0002-62");
    qsizetype p = texto.indexOf(matriz);
    p = Depois(texto, QStringLiteral("Saldo Credor Período Anterior"), p);
    p = Depois(texto, QStringLiteral("T O T A L"), p);
    p = Depois(texto, filial, p);
    p = Depois(texto, QStringLiteral("Saldo Credor Período Anterior"), p);
    p = Depois(texto, QStringLiteral("T O T A L"), p);
    EXPECT_GE(p, 0);
    // (Sheet 60 names the establishments too, each after its order number.)
    const QRegularExpression cabecalhoMatriz(QStringLiteral("(?<!\\.)") + QRegularExpression::escape(matriz));
    EXPECT_LT(texto.lastIndexOf(cabecalhoMatriz), texto.indexOf(filial));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\d\\.") + QRegularExpression::escape(matriz))))
        << texto.mid(texto.lastIndexOf(QStringLiteral("CNPJ do Estabelecimento")) - 20, 80).toStdString();
    // Each operation on its page, its parties below it, or the notice.
    qsizetype o = texto.indexOf(QStringLiteral("Total da Operação:"));
    o = Depois(texto, QStringLiteral("Descrição: Consultoria"), o);
    o = Depois(texto, QStringLiteral("Contratantes das Exportações"), o);
    o = Depois(texto, QStringLiteral("01.Nome da Pessoa Jurídica/Física: Cliente 1"), o);
    o = Depois(texto, QStringLiteral("Considerada Vinculada"), o);
    o = Depois(texto, QStringLiteral("02.Nome da Pessoa Jurídica/Física: Cliente 2"), o);
    o = Depois(texto, QStringLiteral("2.Exportações:"), o);
    o = Depois(texto, QStringLiteral("Ficha 31 - Operações com o Exterior - Contratantes das Exportações"), o);
    o = Depois(texto, QStringLiteral("*** FICHA NÃO PREENCHIDA ***"), o);
    EXPECT_GE(o, 0) << texto.toStdString();
    // A record list with its total, in the Brazilian number form.
    qsizetype v = texto.indexOf(QStringLiteral("0001.CNPJ da Comercial Exportadora:"));
    v = Depois(texto, QStringLiteral("11.444.777/0001-61"), v);
    v = Depois(texto, QStringLiteral("Código NCM: 1234.56.78"), v);
    v = Depois(texto, QStringLiteral("1.234,50"), v);
    v = Depois(texto, QStringLiteral("T O T A L"), v);
    v = Depois(texto, QStringLiteral("1.234,50"), v);
    EXPECT_GE(v, 0);
    // Every page after the cover under its header, numbered in order.
    for (int i = 1; i < paginas.size(); ++i)
        EXPECT_TRUE(paginas.at(i).contains(QStringLiteral("Pag. %1").arg(i + 1)))
            << i << paginas.at(i).left(300).toStdString();
    // Every printer keeps its words on the page and off each other's.
    EXPECT_EQ(Defeitos_Do_Pdf(arquivo), QStringList());
}

// Sheet 36A (73 printed lines) to a PDF file, read back as its reader sees it: every
// line on a page, with its number, the last two ("Total do Ativo Não Circulante",
// "Total do Ativo") too; each page under the page header and the column headings;
// every word inside its page and none printed over another.
TEST_F(DeclaracaoPdf, Ficha36ATodaNasFolhas) {
    if (teste::Pdftotext().isEmpty())
        GTEST_SKIP() << "sem pdftotext";
    Cria_Preenchida();
    const QString arquivo = Arquivo_Impresso(QStringLiteral("ficha36A.pdf"));
    // A description wrapped over two lines reads whole: line ends count as blanks.
    const QString texto = Impresso(
        arquivo, [] { Imprime_Ficha_Generica(QStringLiteral("36A"), 2); }, QStringLiteral("[ \n]+"));
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 2);
    for (int i = 0; i < paginas.size(); ++i) {
        EXPECT_TRUE(paginas.at(i).contains(QStringLiteral("Pag. %1").arg(i + 1))) << i;
        EXPECT_TRUE(paginas.at(i).contains(QStringLiteral("Discriminação"))) << i;
    }
    ASSERT_EQ(Tab_Linhas.size(), 73);
    for (const LinhaFicha& l : Tab_Linhas)
        EXPECT_TRUE(texto.contains(Texto_Linha(l))) << Texto_Linha(l).toStdString();
    // The number the verification cites is the one printed before the line.
    EXPECT_TRUE(Obtem_Mensagem(QStringLiteral("360010")).contains(QStringLiteral("(linha 66)")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("66.Total do Ativo")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("65.Total do Ativo Não Circulante")));

    EXPECT_EQ(Defeitos_Do_Pdf(arquivo), QStringList());
}

// The filled declaration with every name and text of its rows as long as its column
// holds (words of a few letters): every printer wraps or places them so that no word
// passes its page or stands over another.
TEST_F(DeclaracaoPdf, TextosDaLarguraDasColunas) {
    if (teste::Pdftotext().isEmpty())
        GTEST_SKIP() << "sem pdftotext";
    const qint32 id = Cria_Preenchida();
    // The tables of the declaration's rows: those keyed by it, its establishments, its
    // operations or its companies.
    const QStringList chaves = {"In_Declaracao", "In_Seq_Estabelecimento", "In_Seq_Ent_Sai", "In_Seq_Empresa"};
    for (const QString& tabela : Banco_Dados.Tabelas()) {
        const QList<db::InfoCampo> campos = Banco_Dados.Campos(tabela);
        if (std::none_of(campos.begin(), campos.end(),
                         [&](const db::InfoCampo& c) { return chaves.contains(c.nome, Qt::CaseInsensitive); }))
            continue;
        for (const db::InfoCampo& c : campos) {
            if (!c.nome.startsWith(QLatin1String("No_"), Qt::CaseInsensitive) || c.tipo != db::dbText ||
                c.tamanho <= 0)
                continue;
            QString longo;
            for (int n = 1; longo.size() < c.tamanho; ++n)
                longo += QStringLiteral("Nome%1 ").arg(n);
            Banco_Dados.Execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(tabela, c.nome), {longo.left(c.tamanho).trimmed()});
        }
    }
    Abre(id);
    Registra_Impressoras_Fichas();
    DeclaracoesImpressao = {id};
    ImprimeDeclaracaoCompleta = true;
    const QString arquivo = Arquivo_Impresso(QStringLiteral("textos_longos.pdf"));
    Impresso(arquivo, [] { Impressao_Declaracao(); }, QStringLiteral(" +"));
    EXPECT_EQ(Defeitos_Do_Pdf(arquivo), QStringList());
}

} // namespace

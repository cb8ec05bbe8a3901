// A filled declaration printed whole by every printer to a PDF file and read back as
// its reader sees it: the identification pages, each IPI establishment with its
// sheets in establishment order, each operation followed by its parties, the record
// lists with their totals.

#include "impressao_teste.h"

#include "data/banco_dados.h"
#include "platform/print/impressora_qt.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"
#include "shell/impressao.h"
#include "shell/principal.h"
#include "support/texto_pdf.h"

#include <QRegularExpression>

namespace {

class DeclaracaoPdf : public ImpressaoTeste {};

qsizetype Depois(const QString& texto, const QString& procura, qsizetype de) {
    return de < 0 ? -1 : texto.indexOf(procura, de);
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
    teste::PastaTemporaria saida;
    const QString arquivo = saida.arquivo(QStringLiteral("declaracao.pdf"));
    {
        impressao::ImpressoraQt pdf(arquivo);
        DefineImpressora(&pdf);
        DeclaracoesImpressao = {id};
        ImprimeDeclaracaoCompleta = true;
        Impressao_Declaracao();
        DefineImpressora(&impressora);
    }
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
    // As read: pdftotext lays the page out in its own blanks, so runs of blanks count
    // as one.
    QString texto = teste::TextoDoPdf(arquivo);
    texto.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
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
    EXPECT_LT(texto.lastIndexOf(matriz), texto.indexOf(filial));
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
}

} // namespace

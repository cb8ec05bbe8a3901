// The record-list printers of sheets 41 to 60: how many blocks a page holds, where
// the totals go, the text conventions, and the faults of null amounts and of blocks
// and totals that would run past the page.

#include "lista_teste.h"

#include "printing/execucao.h"
#include "printing/lista_impressao.h"

#include <QLocale>

namespace {

class Listas : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        Nova(Com_Todas_Opcoes(Escolhas(CNPJ_A, "1", "1", "1")));
    }
};

struct Capacidade {
    const char* ficha;
    const char* tabela;
    int largura; // of the order number
    int porPagina;
    const char* total; // the first text of the totals block, or nullptr
    QVariantMap extras;
};

const Capacidade Capacidades[] = {
    {"41", "PJ_COMERCIO_ELETRONICO", 3, 12, nullptr, {}},
    {"42", "PJ_ROYALTIES_RECEBIDOS_PAGOS", 3, 4, "T O T A L", {{"In_Ficha", "42"}}},
    {"44", "PJ_ROYALTIES_RECEBIDOS_PAGOS", 3, 4, "T O T A L", {{"In_Ficha", "44"}}},
    {"43", "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS", 3, 4, "T O T A L", {}},
    {"45", "PJ_PAGAMENTOS_SERVICOS", 3, 3, "T O T A L", {}},
    {"50", "PJ_DIRIGENTES_SOCIOS_TITULAR", 3, 5, nullptr, {{"In_Ficha", "50"}}},
    {"51A", "PJ_DIRIGENTES_SOCIOS_TITULAR", 3, 4, nullptr, {{"In_Ficha", "51A"}}},
    {"51B", "PJ_DIRIGENTES_SOCIOS_TITULAR", 3, 6, nullptr, {{"In_Ficha", "51B"}}},
    {"52", "PJ_COLIGADAS_CONTROLADAS", 4, 6, nullptr, {}},
    {"53", "PJ_DADOS_SUCESSORAS", 3, 7, nullptr, {}},
    {"54", "PJ_IR_FONTE", 4, 4, "T O T A L", {}},
    {"56", "PJ_FUNDOS_CLUBES_INVESTIMENTO", 4, 7, nullptr, {}},
    {"57", "PJ_DOACOES_ELEITORAIS", 4, 10, nullptr, {}},
    {"58", "PJ_DETALHAMENTO_EXPORTACOES_CE", 4, 10, "T O T A L", {}},
    {"59", "PJ_VENDAS_CE", 4, 12, "T O T A L", {}},
    {"60", "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA", 4, 10, "TOTAL - Receita", {}},
};

QString Ordem(int n, int largura) {
    return QString::number(n).rightJustified(largura, QLatin1Char('0')) + QLatin1Char('.');
}

// n and n + 1 rows of every sheet: one page, then the (n + 1)-th block under a second
// page header; the totals after the last block, on its page.
TEST_F(Listas, BlocosPorPaginaETotais) {
    for (const Capacidade& c : Capacidades) {
        for (const int linhas : {c.porPagina, c.porPagina + 1}) {
            SCOPED_TRACE(std::string(c.ficha) + " com " + std::to_string(linhas));
            const QString tabela = QLatin1String(c.tabela);
            Banco_Dados.Execute(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ?").arg(tabela),
                                {id});
            for (int n = 1; n <= linhas; ++n) {
                QVariantMap campos = c.extras;
                campos.insert(QStringLiteral("N"), n);
                Insere(tabela, campos);
            }
            impressora.chamadas.clear();
            impressora.CurrentY = 0;
            NumPagina = 0;
            Imprime(QLatin1String(c.ficha), tabela);
            const int paginas = linhas > c.porPagina ? 2 : 1;
            EXPECT_EQ(Paginas(), paginas);
            const int ultimo = Indice(Ordem(linhas, c.largura));
            ASSERT_GE(ultimo, 0);
            EXPECT_LT(Cabecalho(paginas), ultimo);
            if (paginas == 2) {
                EXPECT_GT(Cabecalho(2), Indice(Ordem(linhas - 1, c.largura)));
            }
            if (c.total) {
                EXPECT_GT(Indice(QLatin1String(c.total)), ultimo);
            }
            EXPECT_EQ(impressora.chamadas.count(QStringLiteral("P")), paginas - 1);
        }
    }
}

TEST(FormatosLista, NumerosComSeparadoresFixos) {
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        QVariant valor;
        const char* figura;
        const char* esperado;
    } casos[] = {
        {1234567.891, lista::FormatoQuantia, "1.234.567,89"},
        {0.0, lista::FormatoQuantia, "0,00"},
        {-12.5, lista::FormatoQuantia, "-12,50"},
        {0.005, lista::FormatoQuantia, "0,01"},
        {1234567.0, lista::FormatoQuantiaCurta, "1.234.567,00"},
        {12.34567, lista::FormatoTaxa, "12,3457"},
        {5.0, "#0.#0", "5,00"},
        {99.999, "##0.#0", "100,00"},
        {1234567.0, lista::FormatoContagem, "1.234.567"},
        {QVariant(), lista::FormatoQuantia, ""},
        {QStringLiteral(" "), lista::FormatoQuantia, ""},
        {QStringLiteral("1500.5"), lista::FormatoQuantia, "1.500,50"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(lista::Numero(c.valor, c.figura), QString::fromUtf8(c.esperado))
            << c.valor.toString().toStdString() << " " << c.figura;
    QLocale::setDefault(antes);
}

TEST(FormatosLista, DocumentosPeloTamanho) {
    const struct {
        const char* numero;
        const char* documento;
        const char* cnpj;
    } casos[] = {
        {"11222333000181", "11.222.333/0001-81", "11.222.333/0001-81"},
        {" 12345678909 ", "123.456.789-09", ""},
        {"1122233300018", "", ""},
        {"", "", ""},
        {"112223330001811", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(lista::Documento(QLatin1String(c.numero)), QLatin1String(c.documento)) << c.numero;
        EXPECT_EQ(lista::Cnpj(QLatin1String(c.numero)), QLatin1String(c.cnpj)) << c.numero;
    }
    EXPECT_EQ(lista::Mascara(QStringLiteral("31122008"), "@@/@@/@@@@"), QStringLiteral("31/12/2008"));
    EXPECT_EQ(lista::Mascara(QStringLiteral("  "), "@@/@@/@@@@"), QString());
}

// Every partial sum rounded to cents: 0.005 three times is 0.01 + 0.005 = 0.02 (halves
// away from zero) + 0.005 = 0.03, where the plain sum would print 0.02.
TEST(FormatosLista, TotalArredondadoACadaSoma) {
    motor::Valor t;
    for (int i = 0; i < 3; ++i)
        t = lista::Soma(t, 0.005);
    EXPECT_EQ(motor::Formata_Valor(t, QLatin1String(lista::FormatoQuantia)), QStringLiteral("0,03"));
    motor::Valor muitos;
    for (int i = 0; i < 1000; ++i)
        muitos = lista::Soma(muitos, 0.1);
    EXPECT_EQ(motor::Formata_Valor(muitos, QLatin1String(lista::FormatoQuantia)),
              QStringLiteral("100,00"));
    EXPECT_EQ(lista::Soma(motor::Valor(), QVariant()), motor::Valor());
}

TEST_F(Listas, TotaisSomamAsLinhasArredondadas) {
    for (int n = 1; n <= 3; ++n)
        Insere(QStringLiteral("PJ_VENDAS_CE"), {{"N", n}, {"Va_Venda", 0.005}});
    Imprime(QStringLiteral("59"), QStringLiteral("PJ_VENDAS_CE"));
    const QStringList t = Textos();
    const int total = Indice(QStringLiteral("T O T A L"));
    ASSERT_GE(total, 0);
    EXPECT_TRUE(Em_Ordem(t.mid(total), {QStringLiteral("Valor da Venda"), QStringLiteral("0,03")}));
}

// A null amount prints nothing on its line and counts 0 in the total: the rows after
// it and the totals still print.
TEST_F(Listas, QuantiaNulaContaZero) {
    Insere(QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS"),
           {{"In_Ficha", "42"}, {"N", 1}, {"No_Pais", "ALEMANHA"}, {"Va_Know_How", QVariant()}});
    Insere(QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS"),
           {{"In_Ficha", "42"}, {"N", 2}, {"No_Pais", "BRASIL"}, {"Va_Know_How", 10.5}});
    Imprime(QStringLiteral("42"), QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS"));
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(QLatin1Char('\n')).toStdString();
    const QStringList t = Textos();
    EXPECT_TRUE(Em_Ordem(t, {QStringLiteral("001.País: ALEMANHA"),
                             QStringLiteral("    Exploração de Know-How"),
                             QStringLiteral("    Exploração de Franquias"),
                             QStringLiteral("002.País: BRASIL"), QStringLiteral("10,50"),
                             QStringLiteral("T O T A L"), QStringLiteral("Exploração de Know-How"),
                             QStringLiteral("10,50")}));
}

// Codes without a row in their tables print their labels alone; "01" and "02" of the
// person kind are the 1 and 2 of the layout.
TEST_F(Listas, CodigosSemLinhaETipoDePessoa) {
    Insere(QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"),
           {{"In_Ficha", "50"}, {"N", 1}, {"Nu_CPF_CNPJ", "11222333000181"}, {"In_PF_PJ", "01"},
            {"Co_Pais", "999"}, {"In_Qualificacao_Socio", "99"}});
    Insere(QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"),
           {{"In_Ficha", "50"}, {"N", 2}, {"Nu_CPF_CNPJ", "1234567890"}, {"In_PF_PJ", "02"}});
    Insere(QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"),
           {{"In_Ficha", "50"}, {"N", 3}, {"In_PF_PJ", "3"}});
    Imprime(QStringLiteral("50"), QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"));
    const QStringList t = Textos();
    EXPECT_TRUE(Em_Ordem(t, {QStringLiteral("001.CPF/CNPJ: "), QStringLiteral("11.222.333/0001-81"),
                             QStringLiteral("País: "), QStringLiteral("PF/PJ: Pessoa Jurídica"),
                             QStringLiteral("Qualificação: "), QStringLiteral("002.CPF/CNPJ: "),
                             QStringLiteral("País: "), QStringLiteral("PF/PJ: Pessoa Física"),
                             QStringLiteral("003.CPF/CNPJ: ")}));
    // The 10-digit document prints no value; the third person no PF/PJ line.
    EXPECT_EQ(t.filter(QStringLiteral("PF/PJ:")).size(), 2);
    EXPECT_EQ(t.filter(QStringLiteral("11.222.333/0001-81")).size(), 2); // the header's too
}

// A long description near the end of the page: the block would pass the printable
// height, so it starts a new page under the page header, though the counter allows it
// (a block of a one-line description would still fit on this short page).
TEST_F(Listas, DescricaoLongaPertoDoFimDaPagina) {
    impressora.altura = 36;
    QString longa;
    for (int i = 0; i < 24; ++i)
        longa += QStringLiteral("palavra%1 ").arg(i, 2, 10, QLatin1Char('0'));
    for (int n = 1; n <= 4; ++n)
        Insere(QStringLiteral("PJ_BENS_EXTERIOR"),
               {{"Nu_Ordem", n}, {"Co_Tipo_Bem", "01"}, {"No_Pais", "ALEMANHA"},
                {"No_Descricao", n == 4 ? longa : QStringLiteral("Imóvel")},
                {"Va_AnoAnterior", 1.0}, {"Va_AnoCalendario", 2.0}});
    Imprime(QStringLiteral("55"), QStringLiteral("PJ_BENS_EXTERIOR"));
    EXPECT_EQ(Paginas(), 2);
    EXPECT_LT(Cabecalho(2), Indice(QStringLiteral("0004.Tipo de Ativo: ")));
    EXPECT_GT(Cabecalho(2), Indice(QStringLiteral("0003.Tipo de Ativo: ")));
    // Nothing printed below the page.
    for (const QString& c : impressora.chamadas)
        if (c.startsWith(QLatin1String("T "))) {
            EXPECT_LE(c.section(QLatin1Char(' '), 2, 2).toDouble() + 1, impressora.altura) << c.toStdString();
        }
}

// Totals that would pass the page start a new one under the page header.
TEST_F(Listas, TotaisQueNaoCabemVaoParaNovaPagina) {
    for (int n = 1; n <= 4; ++n)
        Insere(QStringLiteral("PJ_PAGAMENTOS_SERVICOS"), {{"N", n}, {"Va_Demais_Juros", 1.0}});
    Banco_Dados.Execute(QStringLiteral("DELETE FROM PJ_PAGAMENTOS_SERVICOS WHERE N = 4"));
    impressora.altura = 60; // the three blocks fit, their totals do not
    Imprime(QStringLiteral("45"), QStringLiteral("PJ_PAGAMENTOS_SERVICOS"));
    EXPECT_EQ(Paginas(), 2);
    EXPECT_GT(Indice(QStringLiteral("T O T A L")), Cabecalho(2));
    EXPECT_GT(Cabecalho(2), Indice(QStringLiteral("003. País: ")));
}

} // namespace

// The record-list printers of sheets 41 to 60: how many blocks a page holds, where
// the totals go, the text conventions, and the faults of null amounts and of blocks
// and totals that would run past the page.

#include "lista_teste.h"

#include "printing/execucao.h"
#include "printing/lista_impressao.h"
#include "shell/inicio.h"
#include "shell/principal.h"
#include "shell/navegacao.h"
#include "shell/registros.h"
#include "special_sheets/formata_celula.h"

#include <QLocale>

namespace {

class Listas : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        Nova(Com_Todas_Opcoes(Escolhas(CNPJ_A, "1", "1", "1")));
    }
};

QString Ordem(int n, int largura) {
    return QString::number(n).rightJustified(largura, QLatin1Char('0')) + QLatin1Char('.');
}

// n and n + 1 rows of every printer: one page, then the (n + 1)-th block under a second
// page header; the totals after the last block, on its page.
TEST_F(Listas, BlocosPorPaginaETotais) {
    // The parents of the rows: an export and an import operation, an establishment.
    const qint64 exportacao = Insere(QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"),
                                     {{"In_Ficha", "30"}, {"Nu_Ordem", 1}, {"Co_Tipo_Operacao", "2"}});
    const qint64 importacao = Insere(QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"),
                                     {{"In_Ficha", "32"}, {"Nu_Ordem", 1}, {"Co_Tipo_Operacao", "5"}});
    Seq_Exportacao_Atual = qint32(exportacao);
    Seq_Importacao_Atual = qint32(importacao);
    const qint64 estabelecimento = Estabelecimento(QStringLiteral("000181"));
    const auto n3 = [](int n) { return Ordem(n, 3); };
    const auto n4 = [](int n) { return Ordem(n, 4); };
    const auto ipi = [](int n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); };
    const auto mes = [](int n) { return QStringLiteral("Mês: ") + Meses.at(size_t(n)); };
    const auto estab = [](int n) {
        return QStringLiteral("CNPJ do Estabelecimento: ") +
               lista::Mascara(QStringLiteral("11222333%1").arg(n, 6, 10, QLatin1Char('0')), "@@.@@@.@@@/@@@@-@@");
    };
    const auto empresa = [](int n) { return QStringLiteral("Empresa %1").arg(n, 2, 10, QLatin1Char('0')); };
    const auto parte = [](int n) { return Ordem(n, 2); };
    const auto nada = [](int) { return QVariantMap(); };
    struct Capacidade {
        const char* ficha;
        const char* tabela;
        const char* tipo; // of the query
        bool corrente;
        int porPagina;
        const char* total; // the first text of the totals block, or nullptr
        std::function<QString(int)> marca;  // the first text of the n-th block
        std::function<QVariantMap(int)> linha; // the fields of the n-th row
    };
    const QVariantMap ipiPai{{"In_Seq_Estabelecimento", estabelecimento}};
    const auto com = [](QVariantMap m, const char* campo, const QVariant& v) {
        m.insert(QLatin1String(campo), v);
        return m;
    };
    const auto fixo = [&](QVariantMap m) { return [m](int) { return m; }; };
    const Capacidade casos[] = {
        {"41", "PJ_COMERCIO_ELETRONICO", "", false, 12, nullptr, n3, nada},
        {"42", "PJ_ROYALTIES_RECEBIDOS_PAGOS", "", false, 4, "T O T A L", n3, fixo({{"In_Ficha", "42"}})},
        {"44", "PJ_ROYALTIES_RECEBIDOS_PAGOS", "", false, 4, "T O T A L", n3, fixo({{"In_Ficha", "44"}})},
        {"43", "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS", "", false, 4, "T O T A L", n3, nada},
        {"45", "PJ_PAGAMENTOS_SERVICOS", "", false, 3, "T O T A L", n3, nada},
        {"50", "PJ_DIRIGENTES_SOCIOS_TITULAR", "", false, 5, nullptr, n3, fixo({{"In_Ficha", "50"}})},
        {"51A", "PJ_DIRIGENTES_SOCIOS_TITULAR", "", false, 4, nullptr, n3, fixo({{"In_Ficha", "51A"}})},
        {"51B", "PJ_DIRIGENTES_SOCIOS_TITULAR", "", false, 6, nullptr, n3, fixo({{"In_Ficha", "51B"}})},
        {"52", "PJ_COLIGADAS_CONTROLADAS", "", false, 6, nullptr, n4, nada},
        {"53", "PJ_DADOS_SUCESSORAS", "", false, 7, nullptr, n3, nada},
        {"54", "PJ_IR_FONTE", "", false, 4, "T O T A L", n4, nada},
        {"56", "PJ_FUNDOS_CLUBES_INVESTIMENTO", "", false, 7, nullptr, n4, nada},
        {"57", "PJ_DOACOES_ELEITORAIS", "", false, 10, nullptr, n4, nada},
        {"58", "PJ_DETALHAMENTO_EXPORTACOES_CE", "", false, 10, "T O T A L", n4, nada},
        {"59", "PJ_VENDAS_CE", "", false, 12, "T O T A L", n4, nada},
        {"60", "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA", "", false, 10, "TOTAL - Receita", n4, nada},
        {"23", "IPI_REMETENTE_DESTINATARIO_MERC_INS", "IPI", false, 55, "T O T A L", ipi,
         fixo(com(ipiPai, "In_Ficha", "23"))},
        {"24", "IPI_ENTRADAS_SAIDAS_MERC_INS", "IPI", false, 55, "T O T A L", ipi,
         fixo(com(ipiPai, "In_Ficha", "24"))},
        {"25", "IPI_REMETENTE_DESTINATARIO_MERC_INS", "IPI", true, 55, "T O T A L", ipi,
         fixo(com(ipiPai, "In_Ficha", "25"))},
        {"26", "IPI_ENTRADAS_SAIDAS_MERC_INS", "IPI", true, 55, "T O T A L", ipi,
         fixo(com(ipiPai, "In_Ficha", "26"))},
        {"20", "IPI_APURACAO_SALDO", "IPI", false, 5, nullptr, mes,
         [&](int n) { return com(com(ipiPai, "In_Mes", QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))), "In_Periodo", "00"); }},
        {"28", "PJ_ATIVIDADES_INCENTIVADAS", "", false, 23, nullptr, [](int n) { return Ordem(n, 3) + " Benefício"; }, nada},
        {"34", "LE_LUCROS_EXTERIOR", "", true, 5, nullptr, empresa,
         [&](int n) { return QVariantMap{{"No_Empresa", empresa(n)}, {"In_Tipo_Empresa", "1"}}; }},
        {"31", "TC_REMETENTES_DESTINATARIO_DIVISAS", "TC", true, 8, nullptr, parte,
         fixo({{"In_Seq_Ent_Sai", exportacao}, {"In_Ficha", "31"}})},
        {"33", "TC_REMETENTES_DESTINATARIO_DIVISAS", "TC", true, 8, nullptr, parte,
         fixo({{"In_Seq_Ent_Sai", importacao}, {"In_Ficha", "33"}})},
        // Last: its rows replace the establishment of the lists above. Its line counter
        // allows ten establishments a page, but ten take 86 lines of the 80 of the page:
        // the tenth goes to the next page rather than below the paper's edge.
        {"19", "IPI_ESTABELECIMENTOS", "IPI", true, 9, nullptr, estab,
         [](int n) {
             return QVariantMap{{"Nu_CNPJ_Estabelecimento", QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))},
                                {"Da_Periodo_Inicial", "0101"}, {"Da_Periodo_Final", "3112"}};
         }},
    };
    for (const Capacidade& c : casos) {
        const QString ficha = QLatin1String(c.ficha);
        const QString tabela = QLatin1String(c.tabela);
        const QString numero = ficha == QLatin1String("20")   ? QStringLiteral("In_Mes")
                               : ficha == QLatin1String("19") ? QString()
                               : ficha == QLatin1String("34") ? QString()
                                                              : QStringLiteral("N");
        for (const int linhas : {c.porPagina, c.porPagina + 1}) {
            SCOPED_TRACE(std::string(c.ficha) + " com " + std::to_string(linhas));
            const QString chave = c.linha(1).contains(QStringLiteral("In_Seq_Estabelecimento")) ? QStringLiteral("In_Seq_Estabelecimento = ?")
                                  : c.linha(1).contains(QStringLiteral("In_Seq_Ent_Sai")) ? QStringLiteral("In_Seq_Ent_Sai = ?")
                                  : QStringLiteral("In_Declaracao = ?");
            const QVariant valorChave = chave.startsWith(QLatin1String("In_Seq_Estab")) ? QVariant(estabelecimento)
                                        : chave.startsWith(QLatin1String("In_Seq_Ent")) ? c.linha(1).value(QStringLiteral("In_Seq_Ent_Sai"))
                                                                                         : QVariant(id);
            Banco_Dados.Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, chave), {valorChave});
            for (int n = 1; n <= linhas; ++n) {
                QVariantMap campos = c.linha(n);
                if (!numero.isEmpty() && !campos.contains(numero))
                    campos.insert(numero, n);
                Insere(tabela, campos);
            }
            impressora.chamadas.clear();
            impressora.CurrentY = 0;
            NumPagina = 0;
            ImprimeFichaCorrente = c.corrente;
            Imprime(ficha, tabela, QLatin1String(c.tipo), c.corrente);
            ImprimeFichaCorrente = false;
            const int paginas = linhas > c.porPagina ? 2 : 1;
            EXPECT_EQ(Paginas(), paginas);
            const int ultimo = Indice(c.marca(linhas));
            ASSERT_GE(ultimo, 0) << Textos().join(QLatin1Char('\n')).toStdString();
            EXPECT_LT(Cabecalho(paginas), ultimo);
            if (paginas == 2) {
                EXPECT_GT(Cabecalho(2), Indice(c.marca(linhas - 1)));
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

// A value printed after its label's colon keeps a blank between them, whether the
// label ends in one or reaches the value's column: the CNPJ after its label on 58, 59
// and 60, the revenue's name after "Código Receita: " on 54.
TEST_F(Listas, ValorSeparadoDoRotulo) {
    const QString receita =
        Banco_Dados.Valor(QStringLiteral("Select Min(Co_Receita) from CB_RECEITA_IR_CSLL_RET_FONTE")).toString();
    const QString cnae =
        Banco_Dados.Valor(QStringLiteral("Select Min(Co_Atividade) from CB_ATIVIDADE_ECONOMICA")).toString();
    ASSERT_FALSE(receita.isEmpty() || cnae.isEmpty());
    const QString nomeReceita = Banco_Dados
                                    .Valor(QStringLiteral("Select No_Receita from CB_RECEITA_IR_CSLL_RET_FONTE "
                                                          "Where Co_Receita = ?"),
                                           {receita})
                                    .toString()
                                    .simplified();
    const struct {
        const char* ficha;
        const char* tabela;
        QVariantMap campos;
        QString esperado; // the label and its value, as they read
    } casos[] = {
        {"54", "PJ_IR_FONTE",
         {{"N", 1}, {"Nu_CNPJ", "11222333000181"}, {"No_Fonte_Pagadora", "FONTE"}, {"Co_Receita_IRRF", receita}},
         QStringLiteral("Código Receita: ") + nomeReceita.section(QLatin1Char(' '), 0, 1)},
        {"58", "PJ_DETALHAMENTO_EXPORTACOES_CE", {{"N", 1}, {"Nu_CNPJ_Prod_Vendedor", "11222333000181"}},
         QStringLiteral("Produtor/Vendedor: 11.222.333/0001-81")},
        {"59", "PJ_VENDAS_CE", {{"N", 1}, {"Nu_CNPJ_CE", "11222333000181"}},
         QStringLiteral("Exportadora: 11.222.333/0001-81")},
        {"60", "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA", {{"N", 1}, {"Nu_CNPJ_Estabelecimento", "000181"}, {"Co_CNAE", cnae}},
         QStringLiteral("Estabelecimento: 11.222.333/0001-81")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ficha);
        impressora.chamadas.clear();
        Insere(QLatin1String(c.tabela), c.campos);
        Imprime(QLatin1String(c.ficha), QLatin1String(c.tabela));
        EXPECT_EQ(Defeitos_Das_Paginas(), QStringList());
        EXPECT_TRUE(Texto_Corrido().contains(c.esperado)) << Texto_Corrido().toStdString();
    }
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

// A goods description of the 100 characters its column holds, on the inputs and the
// outputs of an IPI establishment: it goes on below the row rather than under the
// amount, and no row passes the page.
TEST_F(Listas, MercadoriaDeDescricaoLongaNaoCobreOValor) {
    const qint64 estabelecimento = Estabelecimento(QStringLiteral("000181"));
    QString longa;
    for (int i = 0; longa.size() < 100; ++i)
        longa += QStringLiteral("Mercadoria%1 ").arg(i);
    longa = longa.left(100).trimmed();
    for (const char* ficha : {"24", "26"}) {
        SCOPED_TRACE(ficha);
        for (int n = 1; n <= 60; ++n)
            Insere(QStringLiteral("IPI_ENTRADAS_SAIDAS_MERC_INS"),
                   {{"In_Seq_Estabelecimento", estabelecimento}, {"In_Ficha", ficha}, {"N", n},
                    {"CO_CLASSIFICACAO_FISCAL", "12345678"}, {"NO_MERCADORIA_INSUMO", longa},
                    {"Va_Mercadoria_Insumo", 123456789012.34}, {"IN_SUBSTITUICAO_TRIBUTARIA", "S"}});
        impressora.chamadas.clear();
        impressora.CurrentY = 0;
        NumPagina = 0;
        Imprime(QLatin1String(ficha), QStringLiteral("IPI_ENTRADAS_SAIDAS_MERC_INS"), QStringLiteral("IPI"));
        EXPECT_EQ(Defeitos_Das_Paginas(), QStringList());
        EXPECT_EQ(Texto_Corrido().count(longa), 60);
        EXPECT_EQ(Texto_Corrido().count(QStringLiteral("123.456.789.012,34")), 60);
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

// Sheet 20 prints each balance as its list shows it: a month in credit below 0 and
// CREDOR, as the window and the import store it; a credit stored as its amount with
// the creditor code (declarations imported earlier) as its amount and CREDOR.
TEST_F(Listas, Ficha20SaldoComoNaGrade) {
    const qint64 estabelecimento = Estabelecimento(QStringLiteral("000181"));
    struct Caso {
        int mes;
        double saldo;
        const char* codigo;
        const char* texto;
    };
    const Caso casos[] = {{1, 30000, "2", "Credor/Devedor:  DEVEDOR"},
                          {2, -30000, "1", "Credor/Devedor: CREDOR"},
                          {3, 30000, "1", "Credor/Devedor: CREDOR"}};
    QStringList esperados;
    for (const Caso& c : casos) {
        Insere(QStringLiteral("IPI_APURACAO_SALDO"),
               {{"In_Seq_Estabelecimento", estabelecimento},
                {"In_Mes", QStringLiteral("%1").arg(c.mes, 2, 10, QLatin1Char('0'))},
                {"In_Periodo", "00"},
                {"In_Movimento", "1"},
                {"Linha_04", c.saldo},
                {"In_Credor_Devedor", c.codigo}});
        esperados << QStringLiteral("Mês: ") + Meses.at(size_t(c.mes)) << QLatin1String(c.texto)
                  << QStringLiteral("Saldo Apurado") << Formata_Celula_Grade(QStringLiteral("IPI02"), 6, c.saldo);
    }
    Imprime(QStringLiteral("20"), QStringLiteral("IPI_APURACAO_SALDO"), QStringLiteral("IPI"));
    EXPECT_EQ(esperados[7], QStringLiteral("-30.000,00"));
    EXPECT_TRUE(Em_Ordem(Textos(), esperados)) << Textos().join(u'\n').toStdString();
}

} // namespace

// The sheet dispatcher's decisions without windows: which window shows each sheet and
// with which help context, the current operation and company chosen from the lists,
// the children of the establishments' heading and the layout of the folder panel.

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as texts.
static void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

#include <memory>

namespace {

// clang-format off
struct Despacho {
    const char* codigo;
    const char* janela;  // empty: the code opens nothing
    int contexto;        // -1: the help context is left as it is
};
// These short names only keep the table narrow. The test converts them to QString before
// comparing, so the text is what must match the dispatcher's window name, not the pointer.
const char* const G1 = "frmGenericoUmaColuna";
const char* const G2 = "frmGenericoDuasColunas";
const char* const G3 = "frmIPIGenericoTresColunas";
const char* const GE = "frmGenericoEstimativa";
const char* const GB = "frmGenericoBound";
// Codes are matched whole, not by prefix: 51A and 51B open windows while a bare 51 opens nothing.
// A code ending in R keeps the help context of its plain form but may use another window: 06A
// takes the one-column window and 06AR the two-column one, both with 7207. Adding or moving a
// sheet in the dispatcher means changing its row here too.
const Despacho Despachos[] = {
    {"01", "frmDadContr", -1}, {"02", "frmDadPJ", -1}, {"03", "frmDadRepre", -1},
    {"04A", G2, 7205}, {"04AR", G2, 7205}, {"04B", G1, 8205}, {"04C", G1, 8290},
    {"05A", G2, 7206}, {"05AR", G2, 7206}, {"05B", G2, 8206}, {"05C", G2, 8294},
    {"06A", G1, 7207}, {"06AR", G2, 7207}, {"06B", G1, 8207}, {"06C", G1, 8298},
    {"08", G1, 7209},
    {"09A", G1, 7210}, {"09AR", G2, 7210}, {"09B", G1, 8300}, {"09C", G1, 8302},
    {"10", G1, 7211}, {"11", GE, 7212}, {"12A", G1, 7213}, {"12B", G1, 8304}, {"13", G1, 7232},
    {"14A", G1, 7214}, {"14B", G1, 7000}, {"15", G1, 7215}, {"16", GE, 7329},
    {"17", G1, 7330}, {"17R", G2, 7330}, {"18A", G1, 7331}, {"18B", G1, 7332},
    {"19", "frmIPIEstabelecimento", 7634}, {"20", "frmApuracaoIPI", 7635},
    {"21", G3, 7636}, {"22", G3, 7637}, {"23", GB, 7638}, {"24", GB, 7639}, {"25", GB, 7640}, {"26", GB, 7641},
    {"27", "frmIncentivosFiscais", 7216}, {"28", "frmAtividadesIncentivadas", 7217},
    {"29A", "frmResumoEntradaSaida", 7218}, {"29B", G1, 8242},
    {"30", "frmTC_ExpImp", 7219}, {"31", GB, 7220}, {"32", "frmTC_ExpImp", 7221}, {"33", GB, 7222},
    {"34", "frmLE_LucroExterior", 7223}, {"35", "frmLE_Resultado", 7224},
    {"36A", G2, 7225}, {"36B", G2, 8244}, {"36C", G2, 8245}, {"36D", G2, 9999},
    {"37A", G2, 7226}, {"37B", G2, 8246}, {"37C", G2, 8247}, {"37D", G2, 9999},
    {"38", G1, 7227}, {"39", G1, 7853}, {"40", G1, 7901},
    {"41", "frmComercioEletronico", 7903}, {"42", "frmRoyaltiesRecebidosPagos", 7905},
    {"43", "frmRendimentosRelativos", 7907}, {"44", "frmRoyaltiesRecebidosPagos", 7909},
    {"45", "frmPagamentosRemessas", 7911},
    {"46", G1, 5006}, {"47", G1, 5007}, {"48", G1, 5008}, {"49", G1, 5009},
    {"50", "frmIdentificacaoSocios", 8248},
    {"51A", "frmRendimentosSocios", 7850}, {"51B", "frmRendimentosDirigentes", 7855},
    {"52", "frmParticipacaoColigadaControlada", 7851}, {"53", "frmDadosSucessora", 8250},
    {"54", "frmDemIRCSLLRetFonte", 7856}, {"55", "frmBE_RelBensExterior", 7888},
    {"56", "frmFundosClubesInvestimento", 7852}, {"57", "frmDoacoesEleitorais", 7858},
    {"58", "frmPjComExportadora", 7860}, {"59", "frmEfetuouVendasExportadora", 7862},
    {"60", "frmReceitaBrutaEstabelecimento", 7864},
    {"61A", "frmInformacoesReal", 7228}, {"61B", "frmInformacoesPresuArbit", 7230},
    {"62A", G1, 7854}, {"62B", G1, 7957}, {"63", G1, 5800},
    {"64", "frmInformacoesPrevidenciarias", 5802},
    // Codes that open nothing.
    {"51", "", -1}, {"61", "", -1}, {"07", "", -1}, {"65", "", -1}, {"", "", -1}, {"R88", "", -1},
};
// clang-format on

TEST(Despacho, JanelaEContextoDeCadaFicha) {
    for (const Despacho& d : Despachos) {
        // The trace puts the sheet's code in the failure message; without it a failing row could
        // not be told from the others in the loop.
        SCOPED_TRACE(d.codigo);
        const JanelaFicha j = Janela_Da_Ficha(QString::fromLatin1(d.codigo));
        EXPECT_EQ(j.janela, QString::fromLatin1(d.janela));
        // For a code that opens nothing, both halves are checked: an empty window name and -1, so
        // an unknown sheet leaves the help context untouched instead of setting it to 0.
        EXPECT_EQ(j.contexto, d.contexto);
    }
}

// A dependent sheet names its parent sheet, the table holding the parent's records and the text
// that refuses entry when there are none. The three have to agree, since the same table serves 30
// and 32 and only the parent's code tells their rows apart.
TEST(Despacho, FichasDependentesERecusa) {
    const struct {
        const char* codigo;
        const char* pai;
        const char* tabela;
        const char* recusa;
        // The refusal has its own lookup by code, yet gives the same number the sheet has in
        // Despachos: 7220 for sheet 31, for instance.
        int contextoRecusa;
    } casos[] = {
        {"31", "30", "TC_ENTRADAS_SAIDAS_EXTERIOR", "Nenhuma Operação de Exportação incluída",
         7220},
        {"33", "32", "TC_ENTRADAS_SAIDAS_EXTERIOR", "Nenhuma Operação de Importação incluída",
         7222},
        {"35", "34", "LE_LUCROS_EXTERIOR", "Nenhuma Empresa incluída", 7224},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const JanelaFicha j = Janela_Da_Ficha(QString::fromLatin1(c.codigo));
        EXPECT_EQ(j.fichaPai, QString::fromLatin1(c.pai));
        EXPECT_EQ(j.tabelaPai, QString::fromLatin1(c.tabela));
        // The texts carry accents, so they are read as UTF-8; read as Latin-1, each accented
        // letter would become two characters and the comparison would fail.
        EXPECT_EQ(j.recusa, QString::fromUtf8(c.recusa));
        EXPECT_EQ(Contexto_Janela_Impeditiva(QString::fromLatin1(c.codigo)), c.contextoRecusa);
    }
    // Sheet 30 is a parent and depends on nothing: its parent is empty, and its refusal context is
    // 0, not the -1 that JanelaFicha uses for a context left alone.
    EXPECT_TRUE(Janela_Da_Ficha(QStringLiteral("30")).fichaPai.isEmpty());
    EXPECT_EQ(Contexto_Janela_Impeditiva(QStringLiteral("30")), 0);
}

// The number is trimmed, filled with zeros on the left to six digits and split before the last
// two: "95" becomes "000095" and then "0000-95". An empty value stays empty instead of turning
// into zeros, and a value with letters comes back as it was, even at six characters.
TEST(Estabelecimento, NumeroComoAArvoreMostra) {
    const struct {
        const char* valor;
        const char* texto;
    } casos[] = {
        {"000195", "0001-95"},
        {"000195        ", "0001-95"},
        {"123456", "1234-56"},
        {"95", "0000-95"},
        {"", ""},
        {"12AB56", "12AB56"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Formata_Estabelecimento(QString::fromLatin1(c.valor)),
                  QString::fromLatin1(c.texto))
            << c.valor;
}

TEST(PainelDePastas, PosicoesDeBotoesEArvore) {
    // The array has seven slots though the calls name 5 as the last folder, so slot 6 lies outside
    // the layout. Its 2880 is there to show that the function leaves it alone.
    const std::array<int, 7> iniciais{0, 480, 960, 1440, 1920, 2400, 2880};
    // Folder 0 of six: every other button at the bottom, the tree fills the gap.
    PosicoesPasta p = Posiciona_Pasta(0, 5, 8000, iniciais, true);
    // The last button sits 510 above the bottom, at 7490, and the others stack upwards from it in
    // steps of 450, which puts button 1 at 7490 - 1800 = 5690.
    EXPECT_EQ(p.topos[5], 8000 - 510);
    EXPECT_EQ(p.topos[1], 8000 - 510 - 4 * 450);
    // The tree starts 10 below the open folder's button: one button of 450 plus 10. It ends where
    // button 1 begins, so its height is 5690 - 460 = 5230.
    EXPECT_EQ(p.topoArvore, 460);
    EXPECT_EQ(p.alturaArvore, p.topos[1] - 460);
    EXPECT_EQ(p.topos[6], 2880); // slot 6 is never moved
    // The last folder: the upper buttons stack under button 0 and the tree reaches 70
    // twips above the panel's bottom.
    p = Posiciona_Pasta(5, 5, 8000, p.topos, true);
    // The tops left by the first layout are the input here, so button 5 has to travel from 7490 up
    // to 2250. The tree then starts at 2710 and is 8000 - 2710 - 70 = 5220 high.
    EXPECT_EQ(p.topos[5], 5 * 450);
    EXPECT_EQ(p.topoArvore, 6 * 450 + 10);
    EXPECT_EQ(p.alturaArvore, 8000 - (6 * 450 + 10) - 70);
    // A click on the open folder only restacks the buttons above it.
    const std::array<int, 7> abertos{0, 5000, 5450, 5900, 6350, 6800, 2880};
    p = Posiciona_Pasta(2, 5, 8000, abertos, false);
    EXPECT_EQ(p.topos[1], 450);
    EXPECT_EQ(p.topos[2], 900);
    // Button 3 keeps the 5900 it came in with. A full layout would have moved it to 7490 - 2 * 450
    // = 6590, so this value tells the two modes apart.
    EXPECT_EQ(p.topos[3], 5900);
}

// The queries and the node tables, over the built database.
class NavegacaoBanco : public ::testing::Test {
  protected:
    // Two declarations exist but only number 1 is current, so rows added under number 2 show
    // whether a query filters by declaration.
    void SetUp() override {
        Banco_Dados = pasta.abre();
        Carrega_Tab_Fichas();
        for (int id : {1, 2})
            Banco_Dados.Execute(
                QStringLiteral("INSERT INTO DECLARACAO (In_Declaracao, Nu_CNPJ) VALUES (?, ?)"),
                {id, QStringLiteral("1122233300018%1").arg(id)});
        // The current records are globals shared by all the tests, so they are cleared before the
        // fields this fixture relies on are filled in.
        Limpa_Registros_Atuais();
        Declaracao_Atual.In_Declaracao = 1;
        Declaracao_Atual.In_Forma_Tributacao = "1";
        Declaracao_Atual.In_Forma_Apuracao = "1";
        Declaracao_Atual.In_Qualificacao_PJ = "1";
        Declaracao_Atual.In_IPI = "1";
        // The node tables are built from the fields set just above. A test that changes one of
        // those fields has to call this again before it looks at Nos_Pastas.
        Monta_Fichas_Declaracao();
    }
    void TearDown() override {
        // The hooks hold lambdas that capture a test's local variables by reference. Those locals
        // are gone once the test body ends, so hooks left in place would refer to dead variables
        // in the next test.
        Ganchos_Arvores = GanchosArvores();
        Limpa_Registros_Atuais();
        // The database is closed here, while the member pasta that opened it is still alive; it is
        // destroyed only after TearDown.
        Banco_Dados.Close();
    }
    // The insert leaves out In_Seq_Ent_Sai, so a test that needs a row's sequence asks Seq for it.
    void Operacao(int declaracao, const char* ficha, int ordem) {
        Banco_Dados.Execute(
            QStringLiteral("INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, "
                           "Nu_Ordem) VALUES (?, ?, ?)"),
            {declaracao, QLatin1String(ficha), ordem});
    }
    qint32 Seq(int declaracao, const char* ficha, int ordem) {
        return Banco_Dados
            .Valor(QStringLiteral("Select In_Seq_Ent_Sai from TC_ENTRADAS_SAIDAS_EXTERIOR Where "
                                  "In_Declaracao = ? and In_Ficha = ? and Nu_Ordem = ?"),
                   {declaracao, QLatin1String(ficha), ordem})
            .toInt();
    }
    teste::PastaPrograma pasta;
};

TEST_F(NavegacaoBanco, PrimeiraOperacaoPelaOrdemEPrimeiraEmpresa) {
    // With no rows the answer is 0, which stands for no current record.
    EXPECT_EQ(Primeiro_Registro_Ficha(QStringLiteral("30"),
                                      QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR")),
              0);
    // Each row rules out a wrong answer: one of another sheet, one of another declaration, and
    // order 2 inserted before order 1, so that taking the first row inserted would fail.
    Operacao(1, "32", 0);
    Operacao(2, "30", 0);
    Operacao(1, "30", 2);
    Operacao(1, "30", 1);
    EXPECT_EQ(Primeiro_Registro_Ficha(QStringLiteral("30"),
                                      QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR")),
              Seq(1, "30", 1));
    EXPECT_EQ(Primeiro_Registro_Ficha(QStringLiteral("32"),
                                      QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR")),
              Seq(1, "32", 0));
    // The count covers the current declaration across its sheets: two rows of 30 and one of 32.
    // The row of declaration 2 is left out.
    EXPECT_EQ(Conta_Registros_Tabela(QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR")), 3);

    EXPECT_EQ(Primeiro_Registro_Ficha(QStringLiteral("34"), QStringLiteral("LE_LUCROS_EXTERIOR")),
              0);
    // Declaration 2 goes in first, so a search that forgot the declaration could land on its row.
    // This table is searched without an order number, and the lowest In_Seq_Empresa wins.
    for (int declaracao : {2, 1, 1})
        Banco_Dados.Execute(
            QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao) VALUES (?)"),
            {declaracao});
    const qint32 primeira =
        Banco_Dados
            .Valor(QStringLiteral(
                "Select Min(In_Seq_Empresa) from LE_LUCROS_EXTERIOR Where In_Declaracao = 1"))
            .toInt();
    EXPECT_EQ(Primeiro_Registro_Ficha(QStringLiteral("34"), QStringLiteral("LE_LUCROS_EXTERIOR")),
              primeira);
}

TEST_F(NavegacaoBanco, FilhosDoCabecalhoDosEstabelecimentos) {
    const int ipi = Indice_Pasta(PastaIPI);
    // An assertion that stops the test, because the index is used to subscript Nos_Pastas below.
    ASSERT_EQ(ipi, 3);
    int chamadas = 0;
    Ganchos_Arvores.arvoreComNos = [&](int p) { return p == ipi; };
    // The hook gets the folder, the last entry of the branch and whether to show it. Entry 1 is
    // the heading and 2 to 11 are its children, hence 11.
    Ganchos_Arvores.atualizaRamo = [&](int p, int ultimo, bool mostra) {
        ++chamadas;
        EXPECT_EQ(p, ipi);
        EXPECT_EQ(ultimo, 11);
        EXPECT_FALSE(mostra);
    };
    // The last argument decides visibility: 0 hides the children and a positive number shows them.
    // The heading itself stays visible either way.
    EXPECT_TRUE(Exibe_Nos_Filhos(PastaIPI, TituloEstabelecimentos, 0));
    EXPECT_TRUE(Nos_Pastas[ipi][1].Visivel);
    for (int i = 2; i <= 11; ++i)
        EXPECT_FALSE(Nos_Pastas[ipi][i].Visivel) << i;
    // The tree is told once for the whole branch, not once per child.
    EXPECT_EQ(chamadas, 1);
    // The list of sheets does not change with the establishments.
    EXPECT_TRUE(Codigos_Fichas_Declaracao().contains(QStringLiteral("26")));

    // A folder the declaration does not have: false, nothing changes.
    Ganchos_Arvores.atualizaRamo = [&](int, int, bool) { ++chamadas; };
    // This call and the next ask for the children to be shown, so entry 2 still being hidden
    // proves that an unknown folder or heading changes nothing.
    EXPECT_FALSE(Exibe_Nos_Filhos(QStringLiteral("Outra"), TituloEstabelecimentos, 1));
    EXPECT_FALSE(Exibe_Nos_Filhos(PastaIPI, QStringLiteral("Outro cabeçalho"), 1));
    EXPECT_FALSE(Nos_Pastas[ipi][2].Visivel);
    EXPECT_EQ(chamadas, 1);

    // With the tree closed only the table changes.
    Ganchos_Arvores.arvoreComNos = [](int) { return false; };
    // The result is true even though no tree was refreshed: it says that the folder and heading
    // were found, not that anything was redrawn.
    EXPECT_TRUE(Exibe_Nos_Filhos(PastaIPI, TituloEstabelecimentos, 2));
    for (int i = 2; i <= 11; ++i)
        EXPECT_TRUE(Nos_Pastas[ipi][i].Visivel) << i;
    EXPECT_EQ(chamadas, 1);
}

TEST_F(NavegacaoBanco, LinhaDaListaDeEstabelecimentosViraCorrente) {
    const int ipi = Indice_Pasta(PastaIPI);
    // The children start hidden, so their visibility later can only come from
    // Atualiza_Nos_Estabelecimento.
    Exibe_Nos_Filhos(PastaIPI, TituloEstabelecimentos, 0);
    QString cabecalho, valor;
    Ganchos_Arvores.renomeiaNo = [&](const QString& c, const QString& v) {
        cabecalho = c;
        valor = v;
    };
    db::Recordset vazia = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = 1"));
    Atualiza_Nos_Estabelecimento(PastaIPI, vazia);
    EXPECT_TRUE(valor.isEmpty());
    EXPECT_FALSE(Nos_Pastas[ipi][2].Visivel);

    // The higher number is inserted first, so 000195 leads the recordset below only because of its
    // Order By.
    Banco_Dados.Execute(
        QStringLiteral("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                       "Co_Tipo_Estabelecimento) VALUES (1, '000272', '01'), (1, '000195', '01')"));
    db::Recordset fonte = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = 1 Order By "
                       "Nu_CNPJ_Estabelecimento"));
    // Another folder name: nothing.
    Atualiza_Nos_Estabelecimento(PastaCSLL, fonte);
    EXPECT_TRUE(valor.isEmpty());
    // The wrong folder name must stop the call before it touches the current establishment, not
    // just before it renames the node.
    EXPECT_EQ(Estabelecimento_Atual.In_Seq_Estabelecimento, 0);

    Atualiza_Nos_Estabelecimento(PastaIPI, fonte);
    // The recordset's first row becomes the current establishment. The value is trimmed because
    // the number may come back padded with blanks.
    EXPECT_EQ(Estabelecimento_Atual.Nu_CNPJ_Estabelecimento.trimmed(), QStringLiteral("000195"));
    EXPECT_NE(Estabelecimento_Atual.In_Seq_Estabelecimento, 0);
    EXPECT_TRUE(Nos_Pastas[ipi][2].Visivel);
    EXPECT_EQ(cabecalho, TituloEstabelecimentos);
    // The hook receives the plain number, not the "0001-95" form that Formata_Estabelecimento
    // gives.
    EXPECT_EQ(valor.trimmed(), QStringLiteral("000195"));
}

TEST_F(NavegacaoBanco, CabecalhoEChaveDasEntradas) {
    // These two fields bring in the foreign operation sheets, and the rebuild is needed because
    // SetUp built the tables without them.
    Declaracao_Atual.In_Oper_Exterior = "1";
    Declaracao_Atual.In_Oper_Exterior_Pessoa = "1";
    Monta_Fichas_Declaracao();
    const int info = Indice_Pasta(PastaInformacoes);
    // "Contratantes das Exportações - F31" is entry 6, under "Exportações" (4), under
    // "Preços de Transferência" (1).
    EXPECT_EQ(Nos_Pastas[info][6].Codigo_Ficha, QStringLiteral("31"));
    // The climb goes to the top of the branch, from 6 through 4 to 1, and does not stop at the
    // nearest heading.
    EXPECT_EQ(Cabecalho_Da_Entrada(info, 6), 1);
    // A key is the letter n followed by the entry's number. Without the letter, or past the last
    // entry, the answer is 0, which is free to mean none because entries count from 1.
    EXPECT_EQ(Entrada_Da_Chave(info, QStringLiteral("n6")), 6);
    EXPECT_EQ(Entrada_Da_Chave(info, QStringLiteral("6")), 0);
    EXPECT_EQ(Entrada_Da_Chave(info, QStringLiteral("n99")), 0);
    // Qtd_Nos is itself a valid index, that of the last entry, since the entries start at 1.
    const int ig = Cabecalho_Da_Entrada(info, Pastas[info].Qtd_Nos);
    EXPECT_EQ(Nos_Pastas[info][ig].Texto, QStringLiteral("Informações Gerais"));
}

} // namespace

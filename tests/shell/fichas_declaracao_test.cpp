// The declaration's folders, node tables and sheet list, for a table of declaration
// profiles whose expected folders are written out from the folder rules.

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/fichas_declaracao.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "support/banco_teste.h"
#include "perfis_declaracao.h"

#include <QMap>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as texts.
static void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// Headings in the expected node lists, written in brackets.
const QMap<QString, QString> Cabecalhos{
    {QStringLiteral("IF"), QStringLiteral("Incentivos Fiscais")},
    {QStringLiteral("PT"), QStringLiteral("Preços de Transferência")},
    {QStringLiteral("OE"), QStringLiteral("Operações com Exterior")},
    {QStringLiteral("EX"), QStringLiteral("Exportações")},
    {QStringLiteral("IM"), QStringLiteral("Importações")},
    {QStringLiteral("PE"), QStringLiteral("Participações no Exterior")},
    {QStringLiteral("DF"), QStringLiteral("Demonstrações Financeiras")},
    {QStringLiteral("IE"), QStringLiteral("Informações Econômicas")},
    {QStringLiteral("IG"), QStringLiteral("Informações Gerais")},
    {QStringLiteral("EC"), QStringLiteral("Estabelecimento Corrente")},
    {QStringLiteral("II"), QStringLiteral("Informações")},
    {QStringLiteral("IMe"), QStringLiteral("Insumos e Mercadorias")},
};

// The node title of each sheet code (sheet 18A has one per form of taxation, below).
const QMap<QString, QString> Titulos{
    {"01", "Dados Iniciais - F01"},
    {"02", "Dados Cadastrais - F02"},
    {"03", "Dados do Representante e do Responsável - F03"},
    {"04A", "Custo dos Bens e Serviços Vendidos - F04A"},
    {"04AR", "Custo dos Bens e Serviços Vendidos - F04A"},
    {"04B", "Despesas da Atividade Financeira - F04B"},
    {"04C", "Receitas e Despesas de Seguros, Previdência e Capitalização- F04C"},
    {"05A", "Despesas Operacionais - F05A"},
    {"05AR", "Despesas Operacionais - F05A"},
    {"05B", "Despesas Operacionais Instituições Financeiras - F05B"},
    {"05C", "Despesas Administrativas - F05C"},
    {"06A", "Resultado do Período de Apuração - F06A"},
    {"06AR", "Resultado do Período de Apuração - F06A"},
    {"06B", "Resultado do Período de Apuração - F06B"},
    {"06C", "Resultado do Período de Apuração - F06C"},
    {"08", "Lucro da Exploração - F08"},
    {"09A", "Lucro Real - F09A"},
    {"09AR", "Lucro Real - F09A"},
    {"09B", "Lucro Real - F09B"},
    {"09C", "Lucro Real - F09C"},
    {"10", "Isenção e Redução do Imposto - F10"},
    {"11", "IR Mensal por Estimativa - F11"},
    {"12A", "IR sobre o Lucro Real - F12A"},
    {"12B", "IR sobre o Lucro Real - F12B"},
    {"13", "Receitas Incentivadas - F13"},
    {"14A", "IR sobre o Lucro Presumido - F14A"},
    {"14B", "IR sobre o Lucro Presumido e Cálculo da Isenção e Redução - F14B"},
    {"15", "IR sobre o Lucro Arbitrado - F15"},
    {"16", "CSLL - Mensal por Estimativa - F16"},
    {"17", "CSLL - Lucro Real - F17"},
    {"17R", "CSLL - Lucro Real - F17"},
    {"18B", "CSLL - Cálculo - F18B"},
    {"19", "Estabelecimentos Industriais ou Equiparados - F19"},
    {"20", "Apuração do Saldo do IPI - F20"},
    {"21", "Entradas e Créditos - F21"},
    {"22", "Saídas e Débitos - F22"},
    {"23", "Remetentes de Insumos/Mercadorias - F23"},
    {"24", "Entradas de Insumos/Mercadorias - F24"},
    {"25", "Destinatários de Produtos/Mercadorias/Insumos - F25"},
    {"26", "Saídas de Produtos/Mercadorias/Insumos - F26"},
    {"27", "Aplicações em Incentivos Fiscais - F27"},
    {"28", "Atividades Incentivadas - F28"},
    {"29A", "Operações com o Exterior - Pessoa Vinculada - F29A"},
    {"29B", "Operações com o Exterior - Pessoa Não Vinculada - F29B"},
    {"30", "Exportações - F30"},
    {"31", "Contratantes das Exportações - F31"},
    {"32", "Importações - F32"},
    {"33", "Contratantes das Importações - F33"},
    {"34", "Participações no Exterior - F34"},
    {"35", "Resultado do Período de Apuração - F35"},
    {"36A", "Ativo - Balanço Patrimonial - F36A"},
    {"36B", "Ativo - Balanço Patrimonial - F36B"},
    {"36C", "Ativo - Balanço Patrimonial - F36C"},
    {"36D", "Ativo - Balanço Patrimonial - F36D"},
    {"37A", "Passivo - Balanço Patrimonial - F37A"},
    {"37B", "Passivo - Balanço Patrimonial - F37B"},
    {"37C", "Passivo - Balanço Patrimonial - F37C"},
    {"37D", "Passivo - Balanço Patrimonial - F37D"},
    {"38", "Lucros ou Prejuízos Acumulados - F38"},
    {"39", "Origem e Aplicação de Recursos - F39"},
    {"40", "Comércio Eletrônico e Tecnologia da Informação - F40"},
    {"41", "Comércio Eletrônico - F41"},
    {"42", "Royalties Recebidos do Brasil e do Exterior - F42"},
    {"43", "Rendimentos de Serviços, Juros e Divid. Recebidos do Brasil/Exterior - F43"},
    {"44", "Royalties Pagos a Beneficiários do Brasil e do Exterior - F44"},
    {"45", "Pagtos./Remessas a Título Serv., Juros/Divid. a Benef. Brasil/Exterior - F45"},
    {"46", "Inovação Tecnológica e Desenvolvimento Tecnológico - F46"},
    {"47", "Capacitação de Informática e Inclusão Digital - F47"},
    {"48", "Repes, Recap, Padis, PATVD ou Reidi - F48"},
    {"49", "Pólo Industrial de Manaus e Amazônia Ocidental - F49"},
    {"50", "Identificação de Sócios ou Titular - F50"},
    {"51A", "Rendimentos de Dirigentes, Conselheiros, Sócios ou Titular - F51A"},
    {"51B", "Rendimentos de Dirigentes e Conselheiros - F51B"},
    {"52", "Coligadas ou Controladas - F52"},
    {"53", "Dados de Sucessoras - F53"},
    {"54", "IR, CSLL e Contribuição Previdenciária Retidos na Fonte - F54"},
    {"55", "Ativos no Exterior - F55"},
    {"56", "Fundos/Clubes de Investimento - F56"},
    {"57", "Doações a Campanhas Eleitorais - F57"},
    {"58", "Detalhamento das Exportações da Comercial Exportadora - F58"},
    {"59", "Vendas a Comercial Exportadora com Fim Específico de Exportação - F59"},
    {"60", "Receita de Vendas por CNAE - F60"},
    {"61A", "Outras Informações - F61A"},
    {"61B", "Outras Informações - F61B"},
    {"62A", "Refis - F62A"},
    {"62B", "Refis - F62B"},
    {"63", "Paes - F63"},
    {"64", "Informações Previdenciárias - F64"},
};

// Sheet 18A has no entry in Titulos because its title depends on the declaration's
// In_Forma_Tributacao. Codes "2" and "8" give the Presumido title, "3" and "4" the Arbitrado one,
// and any other value, an empty one included, falls through to the combined title.
QString Titulo_18A(const QString& tributacao) {
    if (tributacao == "2" || tributacao == "8")
        return QStringLiteral("CSLL - Lucro Presumido - F18A");
    if (tributacao == "3" || tributacao == "4")
        return QStringLiteral("CSLL - Lucro Arbitrado - F18A");
    return QStringLiteral("CSLL - Lucro Presumido/Arbitrado - F18A");
}

// Every sheet code the folder rules can produce.
const QStringList TodosOsCodigos =
    QStringLiteral(
        "01 02 03 04A 04AR 04B 04C 05A 05AR 05B 05C 06A 06AR 06B 06C 08 09A 09AR 09B 09C 10 11 "
        "12A 12B 13 14A 14B 15 16 17 17R 18A 18B 19 20 21 22 23 24 25 26 27 28 29A 29B 30 31 32 "
        "33 34 35 36A 36B 36C 36D 37A 37B 37C 37D 38 39 40 41 42 43 44 45 46 47 48 49 50 51A 51B "
        "52 53 54 55 56 57 58 59 60 61A 61B 62A 62B 63 64")
        .split(QLatin1Char(' '));

using namespace perfis_declaracao;


// Fixture around global state: Monta fills Declaracao_Atual and rebuilds the folders, and Confere
// and the tests then read Pastas, Nos_Pastas and Fichas_Declaracao. The helpers are static and
// keep no results of their own, so a check always describes the latest Monta.
class FichasDeclaracao : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The folder object has to exist before it can
    // open the database, and Banco_Dados stays open for all tests because the dictionary query
    // further down uses it too.
    static void SetUpTestSuite() {
        pasta = std::make_unique<teste::PastaPrograma>();
        Banco_Dados = pasta->abre();
        Carrega_Tab_Fichas();
    }
    // The connection is closed before the folder object it was opened from is released. Without
    // the explicit reset, the static pointer would keep that object until the program exits.
    static void TearDownTestSuite() {
        Banco_Dados.Close();
        pasta.reset();
    }
    // Runs after each test, also after one that stopped at a failed assertion, but not between the
    // rounds of a loop inside a test.
    void TearDown() override { Limpa_Declaracao_Atual(); }

    // Base comes first so that the profile's own changes have the last word; the rebuild comes
    // last because it takes no argument and works from the global declaration. Calling ajuste
    // before Base could let Base overwrite it.
    static void Monta(const Ajuste& ajuste) {
        Base(Declaracao_Atual);
        ajuste(Declaracao_Atual);
        Monta_Fichas_Declaracao();
    }

    // The node list of a folder as the expected lists write it.
    static QString Nos(int p) {
        QStringList nos;
        // Entries are counted from 1 and Qtd_Nos is the last one in use, so index 0 is not read
        // here.
        for (int i = 1; i <= Pastas[p].Qtd_Nos; ++i) {
            const RegNo& no = Nos_Pastas[p][i];
            if (!no.Codigo_Ficha.isEmpty()) {
                nos << no.Codigo_Ficha;
                continue;
            }
            // Looks the abbreviation up backwards from the heading text, so an entry without a
            // sheet code and with the text "Exportações" is written as "[EX]". The texts in
            // Cabecalhos must stay distinct, since key() returns just one match. An unknown
            // heading gives an empty key and is written out in full, which makes it readable in
            // the failure message.
            const QString abrev = Cabecalhos.key(no.Texto);
            nos << QStringLiteral("[%1]").arg(abrev.isEmpty() ? no.Texto : abrev);
        }
        return nos.join(QLatin1Char(' '));
    }

    // Compares folders, node tables, titles and the sheet list with the expectation.
    static void Confere(const std::vector<PastaEsperada>& esperadas) {
        // Qtd_Pastas is the index of the last folder, not the number of folders: six expected
        // folders mean 5. A mismatch leaves Confere at once, before the folders are compared, but
        // does not end the calling test, so a loop over profiles goes on to the next one.
        ASSERT_EQ(Qtd_Pastas, int(esperadas.size()) - 1);
        QStringList codigos;
        QStringList pastasDasFichas;
        for (int p = 0; p < int(esperadas.size()); ++p) {
            SCOPED_TRACE(esperadas[p].nome);
            EXPECT_EQ(Pastas[p].Nome, QString::fromUtf8(esperadas[p].nome));
            EXPECT_EQ(Nos(p), QString::fromUtf8(esperadas[p].nos));
            for (int i = 1; i <= Pastas[p].Qtd_Nos; ++i) {
                const RegNo& no = Nos_Pastas[p][i];
                // Chave is the entry's own position as text. Chave_Pai of other entries refers to
                // it, so a gap or a shift here would also break the parent links.
                EXPECT_EQ(no.Chave, QString::number(i));
                EXPECT_TRUE(no.Visivel);
                EXPECT_EQ(no.Texto_Atual, no.Texto);
                if (no.Codigo_Ficha.isEmpty())
                    continue;
                const QString titulo = no.Codigo_Ficha == "18A"
                                           ? Titulo_18A(Declaracao_Atual.In_Forma_Tributacao)
                                           : Titulos.value(no.Codigo_Ficha);
                // Titulos.value gives an empty text for a code it does not hold, so a new sheet
                // without a title in the table fails here instead of passing unnoticed.
                EXPECT_EQ(no.Texto, titulo) << no.Codigo_Ficha.toStdString();
            }
            // Nothing of an earlier declaration is left after the folder's entries.
            EXPECT_TRUE(Nos_Pastas[p][Pastas[p].Qtd_Nos + 1].Chave.isEmpty());
            // Gathers the sheet codes across folders in order, leaving out the bracketed headings.
            // The flat sheet list must be exactly this sequence: with "01 02 03" in folder 0, rows
            // 0 to 2 carry folder "0" and row 3 starts the next folder that has sheets.
            for (const QString& t :
                 QString::fromUtf8(esperadas[p].nos).split(' ', Qt::SkipEmptyParts)) {
                if (t.startsWith('['))
                    continue;
                codigos << t;
                pastasDasFichas << QString::number(p);
            }
        }
        // Slots past the last expected folder must be blank up to MaxPastas. This catches folders
        // left behind when a large declaration is followed by a smaller one.
        for (int p = int(esperadas.size()); p < MaxPastas; ++p) {
            EXPECT_TRUE(Pastas[p].Nome.isEmpty());
            EXPECT_EQ(Pastas[p].Qtd_Nos, 0);
        }
        EXPECT_EQ(Codigos_Fichas_Declaracao(), codigos);
        for (int i = 0; i < codigos.size(); ++i)
            EXPECT_EQ(Fichas_Declaracao[i][FD_Pasta], pastasDasFichas[i])
                << codigos[i].toStdString();
        // The row after the last sheet has an empty code. That row is the end mark on which the
        // loop over Fichas_Declaracao in the dictionary test stops.
        EXPECT_TRUE(Fichas_Declaracao[codigos.size()][FD_Codigo].isEmpty());
    }

    // Shared by the whole suite, because the database is opened once and not per test.
    static std::unique_ptr<teste::PastaPrograma> pasta;
};
std::unique_ptr<teste::PastaPrograma> FichasDeclaracao::pasta;

TEST_F(FichasDeclaracao, PerfisDeDeclaracao) {
    for (const Perfil& p : Perfis) {
        SCOPED_TRACE(p.nome);
        // Every rebuild starts from a declaration with more folders and sheets.
        Monta(Completa());
        Monta(p.ajuste);
        Confere(p.pastas);
    }
}

// Turns on one option at a time over the base declaration. Only the IRPJ and Informações lists
// come from the option table; the other three folders are written out here because no option in it
// may change them.
TEST_F(FichasDeclaracao, OpcoesUmaAUma) {
    for (const Opcao& o : Opcoes) {
        SCOPED_TRACE(o.nome);
        // campo is a pointer to a member of the declaration, so one lambda can set whichever field
        // the table row names. Capturing o by reference is fine since Monta calls the lambda
        // before the round ends.
        Monta([&o](RegDeclaracao& d) { d.*(o.campo) = "1"; });
        Confere({{"Cadastro", "01 02 03"},
                 {"IRPJ", o.irpj},
                 {"CSLL", "17"},
                 {"Informações", o.informacoes},
                 {"Informações Previdenciárias", "64"}});
    }
    SCOPED_TRACE("Oper_Exterior com Oper_Exterior_Pessoa");
    // The loop above sets single fields, so a result that needs two of them together has to be
    // built separately. Here the pair brings in the [PT] group with 29A under [OE], 30 and 31
    // under [EX], and 32 and 33 under [IM].
    Monta(Marca({&RD::In_Oper_Exterior, &RD::In_Oper_Exterior_Pessoa}));
    Confere({{"Cadastro", "01 02 03"},
             {"IRPJ", "04A 05A 06A 09A 12A"},
             {"CSLL", "17"},
             {"Informações",
              "[PT] [OE] 29A [EX] 30 31 [IM] 32 33 [DF] 36A 37A 38 [IG] 50 51A 54 60 61A"},
             {"Informações Previdenciárias", "64"}});
}

TEST_F(FichasDeclaracao, DeclaracaoCompletaTemSeisPastasE62Fichas) {
    Monta(Completa());
    Confere(PastasCompleta);
    // Confere takes its count from the expected lists themselves, so this literal also guards
    // those lists: a sheet dropped from both the rules and PastasCompleta would still be noticed.
    // Of the 62, folder 3 holds 8 and folder 4 holds 36.
    EXPECT_EQ(Codigos_Fichas_Declaracao().size(), 62);
    // The index is the folder's zero-based place in the current declaration, not a fixed number.
    // It is 4 here, while in the five-folder declarations of the option test the same folder
    // stands at 3. A name that is not present gives -1.
    EXPECT_EQ(Indice_Pasta(QStringLiteral("Informações")), 4);
    EXPECT_EQ(Indice_Pasta(QStringLiteral("Outra")), -1);
}

// Parents and headings of the grouped folders: "pai:item" per entry, "-" at the top.
TEST_F(FichasDeclaracao, HierarquiaDasPastasAgrupadas) {
    Monta(Completa());
    // Writes each entry with its parent's key, which is the parent's 1-based position in the same
    // folder. In folder 3, "7:23" means that sheet 23 hangs under entry 7, [IMe], which hangs
    // under 4, [II], then under 2, [EC], and finally under entry 1, sheet 19.
    const auto Hierarquia = [](int p) {
        QStringList nos;
        for (int i = 1; i <= Pastas[p].Qtd_Nos; ++i) {
            const RegNo& no = Nos_Pastas[p][i];
            const QString item = no.Codigo_Ficha.isEmpty()
                                     ? QStringLiteral("[%1]").arg(Cabecalhos.key(no.Texto))
                                     : no.Codigo_Ficha;
            nos << (no.Chave_Pai.isEmpty() ? QStringLiteral("-") : no.Chave_Pai) + ':' + item;
            // Headings and sub-headings expand with their group, and so does sheet 19,
            // which heads the establishment's sheets.
            const bool expande = no.Codigo_Ficha.isEmpty() || no.Codigo_Ficha == "19";
            EXPECT_EQ(no.Expande, expande ? QStringLiteral("1") : QStringLiteral("0")) << i;
            // Filho must agree with Chave_Pai: "1" exactly when the entry has a parent.
            EXPECT_EQ(no.Filho, no.Chave_Pai.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"))
                << i;
        }
        return nos.join(' ');
    };
    EXPECT_EQ(Hierarquia(3),
              QStringLiteral("-:19 1:[EC] 2:20 2:[II] 4:21 4:22 4:[IMe] 7:23 7:24 7:25 7:26"));
    // Since parents are given by position, an added or removed entry shifts the keys after it. One
    // more sheet under [IF] would move [PT] from 4 to 5, and its children's parent keys with it.
    EXPECT_EQ(
        Hierarquia(4),
        QStringLiteral("-:[IF] 1:27 1:28 -:[PT] 4:[OE] 5:29A 4:[EX] 7:30 7:31 4:[IM] 10:32 10:33 "
                       "-:[PE] 13:34 13:35 -:[DF] 16:36A 16:37A 16:38 "
                       "-:[IE] 20:40 20:41 20:42 20:43 20:44 20:45 20:46 20:47 20:48 20:49 "
                       "-:[IG] 31:50 31:51A 31:52 31:53 31:54 31:55 31:56 31:57 31:58 31:59 "
                       "31:60 31:61A 31:62A 31:63"));
    // The remaining four of the six folders are flat: no entry has a parent and none expands,
    // unlike the two grouped folders checked above.
    for (int p : {0, 1, 2, 5})
        for (int i = 1; i <= Pastas[p].Qtd_Nos; ++i) {
            EXPECT_TRUE(Nos_Pastas[p][i].Chave_Pai.isEmpty());
            EXPECT_EQ(Nos_Pastas[p][i].Expande, QStringLiteral("0"));
        }
}

// The sheet list takes each sheet's dictionary row by its full code: the value table,
// period kind, title and folder name of "04AR" are its own, not those of "04A".
TEST_F(FichasDeclaracao, ColunasVemDoDicionarioPeloCodigoCompleto) {
    Monta(Completa());
    for (int i = 0; !Fichas_Declaracao[i][FD_Codigo].isEmpty(); ++i) {
        const LinhaFichaDeclaracao& linha = Fichas_Declaracao[i];
        // The query runs inside a lambda called on the spot, so the recordset is gone before the
        // comparisons begin. The inner join returns no row when either the sheet or its folder is
        // absent from the dictionary; the list is then empty.
        const QVariantList dic = [&] {
            db::Recordset r = Banco_Dados.OpenRecordset(
                QStringLiteral(
                    "Select f.Nu_Max_Colunas, f.No_Tabela, f.In_Mensal_Trimestral_Anual, "
                    "f.No_Descricao, p.No_Pasta from DIC_FICHAS f join DIC_PASTAS p "
                    "on p.Nu_Pasta = f.Nu_Pasta Where f.Nu_Ficha = ?"),
                db::dbOpenSnapshot, {linha[FD_Codigo]});
            if (r.Eof())
                return QVariantList();
            return QVariantList{r.Valor(0), r.Valor(1), r.Valor(2), r.Valor(3), r.Valor(4)};
        }();
        SCOPED_TRACE(linha[FD_Codigo].toStdString());
        // Stops the test before an empty list is indexed. The trace set just above names the sheet
        // code concerned.
        ASSERT_EQ(dic.size(), 5);
        // Both sides are compared as text, so a null column in the dictionary matches an empty
        // text in the sheet list. The indexes 0 to 4 follow the column order of the Select and
        // must change with it.
        EXPECT_EQ(linha[FD_Nu_Max_Colunas], dic[0].toString());
        EXPECT_EQ(linha[FD_No_Tabela], dic[1].toString());
        EXPECT_EQ(linha[FD_In_Mensal_Trimestral_Anual], dic[2].toString());
        EXPECT_EQ(linha[FD_No_Descricao], dic[3].toString());
        EXPECT_EQ(linha[FD_No_Pasta], dic[4].toString());
    }
    // A fixed point of the dictionary, to be sure the comparison above compares something.
    EXPECT_EQ(Fichas_Declaracao[3][FD_Codigo], QStringLiteral("04AR"));
    EXPECT_EQ(Fichas_Declaracao[3][FD_No_Tabela], QStringLiteral("PJ_DESPESAS_CUSTOS"));
    EXPECT_EQ(Fichas_Declaracao[3][FD_No_Descricao],
              QStringLiteral("Ficha 04AR - Custo dos Bens e Serviços Vendidos - Atividade Rural"));
    EXPECT_EQ(Fichas_Declaracao[3][FD_No_Pasta], QStringLiteral("IRPJ"));
}

// Every code the rules can produce is produced by some profile above and has its row
// in the dictionary; no profile produces another code.
TEST_F(FichasDeclaracao, TodosOsCodigosTemLinhaNoDicionario) {
    std::set<QString> produzidos;
    // Must be called after each Monta, since the list it reads describes only the current
    // declaration. The set drops codes that several profiles share.
    const auto Junta = [&produzidos] {
        for (const QString& c : Codigos_Fichas_Declaracao())
            produzidos.insert(c);
    };
    for (const Perfil& p : Perfis) {
        Monta(p.ajuste);
        Junta();
    }
    // Six further builds, three forms with two values of q each, to reach codes that the profile
    // table alone need not cover.
    for (const char* forma : {"1", "4", "8"})
        for (const char* q : {"2", "3"}) {
            Monta(Forma(forma, q));
            Junta();
        }
    Monta(Completa());
    Junta();
    Monta(Marca({&RD::In_Oper_Exterior}));
    Junta();
    const std::set<QString> todos(TodosOsCodigos.begin(), TodosOsCodigos.end());
    EXPECT_EQ(produzidos, todos);
    for (const QString& c : TodosOsCodigos)
        EXPECT_FALSE(Obtem_Dado_Ficha(c, TF_No_Tabela).isNull()) << c.toStdString();
}

TEST_F(FichasDeclaracao, BotoesDasPastasSeguemAReconstrucao) {
    int chamadas = 0;
    // Starts at -1, which no rebuild reports, so a hook that was not called cannot pass for a
    // correct count.
    int pastasVistas = -1;
    // The hook reads Qtd_Pastas at the moment it is called, so the test also fixes the order: the
    // rebuild must have set the new folder count before it notifies the buttons.
    Atualiza_Botoes_Pastas = [&] {
        ++chamadas;
        pastasVistas = Qtd_Pastas;
    };
    Monta(Completa());
    EXPECT_EQ(pastasVistas, 5);
    Monta(Forma("0"));
    // Index of the last folder again: the small declaration has three folders, and the value must
    // drop from 5 to 2 instead of keeping the larger one.
    EXPECT_EQ(pastasVistas, 2);
    // Two rebuilds, two calls: the hook fires exactly once per rebuild.
    EXPECT_EQ(chamadas, 2);
    // The lambda refers to local variables of this test, so it must be removed before they go out
    // of scope; a rebuild in a later test would otherwise call it. The checks above are EXPECT,
    // which do not return early, so a failed one still reaches this line.
    Atualiza_Botoes_Pastas = nullptr;
}

} // namespace

// Look-ups and binders over the shipped code tables: the rows and orders of each list,
// values with quotes passed as parameters, and the code-to-text look-ups.

#include "data/banco_dados.h"
#include "shell/consultas.h"
#include "shell/controle_dados.h"
#include "shell/registros.h"
#include "support/banco_teste.h"

#include <QCollator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Runs the look-ups and list binders against a copy of the database opened for each test, then
// checks the rows they give. SetUp puts the folder, the connection, the current declaration and
// the current sheet into the globals, because the functions under test take few of these as
// arguments. A test has a binder fill controle, and Coluna reads one column of it back as strings,
// so both the choice of rows and their order can be compared. The suites Caracteristicas and
// Eventos need no tables and stand outside the fixture.
class Consultas : public ::testing::Test {
  protected:
    void SetUp() override {
        // These globals must be in place before the test body runs: the calls below pass neither a
        // folder nor a connection.
        PastaPrograma = pasta.caminho();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        Banco_Dados = pasta.abre();
        // The current declaration and sheet outlive a test. One test leaves In_Declaracao at 3 and
        // another leaves a sheet name, and either would change what a later binder selects.
        Limpa_Declaracao_Atual();
        Ficha_Corrente.clear();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the global connection is
        // closed while pasta still exists.
        Banco_Dados.Close();
        Ficha_Corrente.clear();
    }
    // One column of every row of the control, in its order.
    static QStringList Coluna(ControleDados& c, const QString& campo) {
        QStringList v;
        db::Recordset& rs = c.Recordset();
        // Eof and Bof both true mean there are no rows; an empty list comes back without the
        // cursor being moved.
        if (rs.Eof() && rs.Bof())
            return v;
        // Starts from the first row on each call, so several columns can be read from one load:
        // the loop leaves the cursor past the last row.
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext())
            v << rs.Valor(campo).toString();
        return v;
    }
    teste::PastaPrograma pasta;
    ControleDados controle;
};

TEST_F(Consultas, PaisesSemBrasilEmOrdemPortuguesa) {
    Carrega_Tabela_Codigos(controle, QStringLiteral("CB_PAIS"));
    EXPECT_EQ(QFileInfo(controle.DatabaseName).canonicalFilePath(), QFileInfo(pasta.banco()).canonicalFilePath());
    const QStringList codigos = Coluna(controle, QStringLiteral("Co_Pais"));
    const QStringList nomes = Coluna(controle, QStringLiteral("No_Pais"));
    // Counted in the table itself, so the expected sizes follow its contents: one row fewer
    // without a value, the full count when a value is passed.
    const int todos = Banco_Dados.Valor(QStringLiteral("Select Count(*) from CB_PAIS")).toInt();
    EXPECT_EQ(nomes.size(), todos - 1);
    EXPECT_FALSE(codigos.contains(QStringLiteral("105")));
    // Accented initials sort with their letter, not after "Z".
    EXPECT_EQ(nomes.indexOf(QStringLiteral("África do Sul")), nomes.indexOf(QStringLiteral("Afeganistão")) + 1);
    // An independent Brazilian Portuguese order to hold the list against. Case is ignored, so
    // capitals alone do not decide a position.
    QCollator pt(QLocale(QLocale::Portuguese, QLocale::Brazil));
    pt.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList ordenados = nomes;
    // The sort is stable: names the collator holds equal keep the order the list gave them, so
    // only a real difference of order fails the comparison.
    std::stable_sort(ordenados.begin(), ordenados.end(),
                     [&](const QString& a, const QString& b) { return pt.compare(a, b) < 0; });
    EXPECT_EQ(nomes, ordenados);

    // With a value passed, the list keeps Brazil, code 105, and so has as many rows as the table.
    Carrega_Tabela_Codigos(controle, QStringLiteral("CB_PAIS"), QStringLiteral("x"));
    EXPECT_TRUE(Coluna(controle, QStringLiteral("Co_Pais")).contains(QStringLiteral("105")));
    EXPECT_EQ(Coluna(controle, QStringLiteral("Co_Pais")).size(), todos);
}

TEST_F(Consultas, QualificacoesDeSocioPorPessoaPaisEFicha) {
    // valor joins the two-digit kind of person with the country's name, or with nothing when it is
    // not Brazil. The sheet changes the list for "02BRASIL": 50 gives four codes, 51B nine. For
    // "02" alone, sheet 51B gives just 05, 06 and 00. The "02brasil" case shows that the country's
    // case does not matter.
    struct Caso {
        const char* valor;
        const char* ficha;
        QStringList codigos;
    } casos[] = {
        {"02BRASIL", "50", {"01", "02", "09", "00"}},
        {"02brasil", "51A", {"01", "02", "09", "10", "11", "12", "13", "14", "15", "17", "00"}},
        {"02BRASIL", "51B", {"10", "11", "12", "13", "14", "15", "16", "17", "00"}},
        {"02BRASIL", "52", {"01", "02", "09", "10", "11", "12", "00"}},
        {"02", "51B", {"05", "06", "00"}},
        {"01BRASIL", "50", {"03", "04", "00"}},
        {"01", "50", {"07", "08", "00"}},
    };
    for (const Caso& c : casos) {
        // The binder has no argument for the sheet and reads it from this global, so it must be
        // set before the load.
        Ficha_Corrente = QString::fromLatin1(c.ficha);
        Carrega_Tabela_Codigos(controle, QStringLiteral("CB_QUALIFICACAO_SOCIO"), QString::fromLatin1(c.valor));
        // Ordered by Nu_Ordem: the listed codes, in the order of the table.
        QStringList esperado = c.codigos;
        // The codes in the cases are written in no binding order: "00" stands last there but goes
        // wherever its Nu_Ordem puts it. The sort is not stable, so codes within one case need
        // different Nu_Ordem values.
        std::sort(esperado.begin(), esperado.end(), [](const QString& a, const QString& b) {
            const auto ordem = [](const QString& q) {
                return Banco_Dados.Valor(QStringLiteral("Select Nu_Ordem from CB_QUALIFICACAO_SOCIO Where "
                                                        "In_Qualificacao_Socio = ?"), {q}).toInt();
            };
            return ordem(a) < ordem(b);
        });
        EXPECT_EQ(Coluna(controle, QStringLiteral("In_Qualificacao_Socio")), esperado) << c.valor << " " << c.ficha;
    }
    // A value of no kind leaves the list as it was.
    const QStringList antes = Coluna(controle, QStringLiteral("In_Qualificacao_Socio"));
    // The control still holds the last case, "01" on sheet 50, when this value arrives; "03" is
    // neither of the two kinds of person.
    Carrega_Tabela_Codigos(controle, QStringLiteral("CB_QUALIFICACAO_SOCIO"), QStringLiteral("03"));
    EXPECT_EQ(Coluna(controle, QStringLiteral("In_Qualificacao_Socio")), antes);
    // The three rows are 07, 08 and 00 from the last case, which proves that the comparison above
    // was not between two empty lists.
    EXPECT_EQ(antes.size(), 3);
}

TEST_F(Consultas, TabelasComFiltroEOrdem) {
    struct Caso {
        const char* tabela;
        // nullopt loads the table with no value, which is not the same as passing one: for CB_PAIS
        // above, the presence of a value changed the rows.
        std::optional<QString> valor;
        const char* campo;
        // the check on the column's values
        std::function<void(const QStringList&)> confere;
    } casos[] = {
        {"CB_UF", std::nullopt, "Co_Uf",
         [](const QStringList& v) {
             // The 26 states and the Federal District.
             EXPECT_EQ(v.size(), 27);
             EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
         }},
        {"CB_PERIODO", std::nullopt, "Co_Periodo",
         [](const QStringList& v) {
             // Codes 04 and 05 are left out of the list, while 00 stays in it.
             EXPECT_FALSE(v.contains(QStringLiteral("04")));
             EXPECT_FALSE(v.contains(QStringLiteral("05")));
             EXPECT_TRUE(v.contains(QStringLiteral("00")));
         }},
        {"CB_SIM_NAO", std::nullopt, "No_SimNao",
         [](const QStringList& v) { EXPECT_EQ(v, (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")})); }},
        {"CB_PROJETO", QStringLiteral("1"), "Co_Projeto",
         [](const QStringList& v) { EXPECT_EQ(v, QStringList{QStringLiteral("0")}); }},
        {"CB_TIPO_CONTRIBUINTE", std::nullopt, "Co_Tipo_Contribuinte",
         [](const QStringList& v) { EXPECT_EQ(v, (QStringList{QStringLiteral("02"), QStringLiteral("01")})); }},
        {"CB_QUALIFICACAO_REPRE_LEGAL", QStringLiteral("01"), "In_Qualificacao_Repre",
         [](const QStringList& v) {
             EXPECT_EQ(v, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("6")}));
         }},
        {"CB_RECEITA_IR_CSLL_RET_FONTE", QStringLiteral(" 2 "), "Co_Receita",
         [](const QStringList& v) {
             EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
             for (const QString& c : v) {
                 // The filter was passed as " 2 ", so the blanks round it must not count. Each
                 // code's own In_Orgao_Publico is read back: 2 and 3 both belong in this list, any
                 // other value fails.
                 const int orgao = Banco_Dados
                                       .Valor(QStringLiteral("Select In_Orgao_Publico from "
                                                             "CB_RECEITA_IR_CSLL_RET_FONTE Where Co_Receita = ?"),
                                              {c})
                                       .toInt();
                 EXPECT_TRUE(orgao == 2 || orgao == 3) << c.toStdString();
             }
             EXPECT_FALSE(v.contains(QStringLiteral("2640"))); // a code of public bodies only
         }},
        {"CB_MUNICIPIO", QStringLiteral("BA"), "No_Municipio",
         [](const QStringList& v) {
             // An apostrophe inside a name must come through the load unchanged.
             EXPECT_TRUE(v.contains(QStringLiteral("DIAS D'AVILA")));
             // A lower bound rather than an exact count: enough to tell a whole state's list from
             // a part of it.
             EXPECT_GT(v.size(), 400);
         }},
    };
    for (const Caso& c : casos) {
        // The checks run inside lambdas shared by one loop; the trace adds the table's name to
        // their failure messages.
        SCOPED_TRACE(c.tabela);
        Carrega_Tabela_Codigos(controle, QString::fromLatin1(c.tabela), c.valor);
        c.confere(Coluna(controle, QString::fromLatin1(c.campo)));
    }
}

TEST_F(Consultas, ValoresComAspasSaoParametros) {
    // The apostrophe is part of the name sought, and exactly one row, in BA, must match it.
    Carrega_Dados_Filtro(controle, QStringLiteral("CB_MUNICIPIO"), QStringLiteral("No_Municipio"),
                         QStringLiteral("DIAS D'AVILA"));
    EXPECT_EQ(Coluna(controle, QStringLiteral("Co_Uf")), QStringList{QStringLiteral("BA")});
    // A value that would have closed the quote and widened the filter finds nothing.
    Carrega_Dados_Filtro(controle, QStringLiteral("CB_UF"), QStringLiteral("Co_Uf"), QStringLiteral("x' Or '1'='1"));
    EXPECT_TRUE(Coluna(controle, QStringLiteral("Co_Uf")).isEmpty());
    // The condition carries a "?" and the value travels apart from it in the list, so the
    // condition's text never holds the quote.
    EXPECT_EQ(Obtem_Campo(QStringLiteral("CB_MUNICIPIO"), QStringLiteral("No_Municipio = ?"), QStringLiteral("Co_Uf"),
                          {QStringLiteral("DIAS D'AVILA")}),
              QStringLiteral("BA"));
    // QString() compares equal to an empty string as well as a null one, so either result passes.
    EXPECT_EQ(Nome_Pais(QStringLiteral("1' Or '1'='1")), QString());
    // Names of tables and fields are the program's: anything else is refused.
    EXPECT_THROW(Carrega_Dados_Filtro(controle, QStringLiteral("CB_UF; Drop Table CB_UF"), QStringLiteral("Co_Uf"),
                                      QStringLiteral("BA")),
                 db::Erro);
}

TEST_F(Consultas, DeclaracoesVivasPorNome) {
    // The ids run against the order of the names, so sorting by id would fail. The rows also bring
    // an accented initial, an apostrophe and one declaration with In_Operacao 2.
    const struct {
        int id;
        const char* nome;
        int operacao;
    } linhas[] = {{1, "Zebu Ltda", 0}, {2, "Água Clara SA", 0}, {3, "Beta'Sigma", 0}, {4, "Alfa", 2}};
    for (const auto& l : linhas)
        Banco_Dados.Execute(QStringLiteral("Insert into DECLARACAO (In_Declaracao, Nu_CNPJ, No_Nome_Empresarial, "
                                           "In_Operacao) VALUES(?, '11222333000181', ?, ?)"),
                            {l.id, QString::fromUtf8(l.nome), l.operacao});
    // "Alfa" is left out for its In_Operacao of 2; the others come as Água, Beta, Zebu, which is
    // 2, 3, 1.
    Carrega_Lista_Declaracoes(controle);
    EXPECT_EQ(Coluna(controle, QStringLiteral("In_Declaracao")), (QStringList{"2", "3", "1"}));
    // This list takes "Alfa" too. It falls after "Água Clara SA", since the accent is ignored and
    // "g" comes before "l": 2, 4, 3, 1.
    Carrega_Lista_Todas_Declaracoes(controle);
    EXPECT_EQ(Coluna(controle, QStringLiteral("In_Declaracao")), (QStringList{"2", "4", "3", "1"}));
    // The binder is given only the table; the row comes from the current declaration, so the id
    // must be set first.
    Declaracao_Atual.In_Declaracao = 3;
    Carrega_Dados_Declaracao(controle, QStringLiteral("DECLARACAO"));
    EXPECT_EQ(Coluna(controle, QStringLiteral("No_Nome_Empresarial")), QStringList{QStringLiteral("Beta'Sigma")});
}

TEST_F(Consultas, NomesDeCodigos) {
    EXPECT_EQ(Nome_Pais(QStringLiteral("105")), QStringLiteral("Brasil"));
    EXPECT_EQ(Nome_Pais(QStringLiteral("999")), QString());
    // The second argument picks the form of the text: 1 gives it accented in mixed case, 2 in
    // capitals without accents. For Nome_Forma_Tributacao below, the short form in capitals is
    // asked for with 0.
    EXPECT_EQ(Nome_Situacao(QStringLiteral("2"), 1), QStringLiteral("Fusão"));
    EXPECT_EQ(Nome_Situacao(QStringLiteral("2"), 2), QStringLiteral("FUSAO"));
    EXPECT_EQ(Nome_Situacao(QStringLiteral("X"), 1), QString());
    EXPECT_EQ(Nome_Forma_Tributacao(QStringLiteral("2"), 1), QStringLiteral("Lucro Presumido"));
    EXPECT_EQ(Nome_Forma_Tributacao(QStringLiteral("2"), 0), QStringLiteral("PRESUMIDO"));
    // The two codes each give one half of the text: 31 and 1 make "Exportações" and "Bens", 33 and
    // 2 make "Importações" and "Serviços".
    EXPECT_EQ(Nome_Tipo_Operacao(QStringLiteral("31"), QStringLiteral("1")), QStringLiteral("Exportações: Bens"));
    EXPECT_EQ(Nome_Tipo_Operacao(QStringLiteral("33"), QStringLiteral("2")), QStringLiteral("Importações: Serviços"));
    EXPECT_EQ(Nome_Tipo_Contribuinte(QStringLiteral("02")), QStringLiteral("PESSOA FÍSICA"));
    // The second argument chooses which set of codes is meant: 1 kinds of contributor, 2
    // countries, 3 kinds of link. The blank at the start of the text is part of the result.
    EXPECT_EQ(Descricao_Codigo(QStringLiteral("02"), 1), QStringLiteral(" Industrial / Beneficiamento"));
    EXPECT_TRUE(Descricao_Codigo(QStringLiteral("06"), 1).startsWith(QLatin1String(" Equiparados a Industrial / ")));
    EXPECT_EQ(Descricao_Codigo(QStringLiteral("105"), 2), QStringLiteral("Brasil"));
    EXPECT_EQ(Descricao_Codigo(QStringLiteral("1"), 3), QStringLiteral("Considerada Vinculada"));
    EXPECT_EQ(Descricao_Codigo(QStringLiteral("77"), 1), QString());
}

TEST_F(Consultas, QualificacaoNosDoisSentidos) {
    // The last argument gives the direction: 0 turns a code into a labelled text, 1 turns a text
    // into its bare code. The form decides which argument is read: 1 and 2 use the second, 6 and 7
    // the third. A blank before the form does not matter.
    EXPECT_EQ(Texto_Qualificacao(QStringLiteral(" 1"), QStringLiteral("1"), QString(), 0),
              QStringLiteral("Qualificação da Pessoa Jurídica:  PJ em Geral"));
    EXPECT_EQ(Texto_Qualificacao(QStringLiteral("2"), QStringLiteral("PJ em Geral"), QString(), 1), QStringLiteral("1"));
    EXPECT_EQ(Texto_Qualificacao(QStringLiteral("6"), QString(), QStringLiteral("02"), 0),
              QStringLiteral("Tipo de Entidade:  Educacional"));
    EXPECT_EQ(Texto_Qualificacao(QStringLiteral("6"), QString(), QStringLiteral("Educacional"), 1),
              QStringLiteral("02"));
    // The search by text keeps to the types of the given form: "Educacional" is 02 under form 6
    // and nothing under form 7.
    EXPECT_EQ(Texto_Qualificacao(QStringLiteral("7"), QString(), QStringLiteral("Educacional"), 1), QString());
    // "99", the other entities, is a type of both forms, named and found by its form.
    for (const QString& forma : {QStringLiteral("6"), QStringLiteral("7")}) {
        EXPECT_EQ(Texto_Qualificacao(forma, QString(), QStringLiteral("99"), 0), QStringLiteral("Tipo de Entidade:  Outras"));
        EXPECT_EQ(Texto_Qualificacao(forma, QString(), QStringLiteral("Outras"), 1), QStringLiteral("99"));
    }
    // Form 0 has no line, even with a qualification that form 1 would accept.
    EXPECT_EQ(Texto_Qualificacao(QStringLiteral("0"), QStringLiteral("1"), QString(), 0), QString());
}

TEST(Caracteristicas, LinhasPorFormaEItem) {
    struct Caso {
        const char *forma, *qualificacao;
        int item;
        // How adicional counts depends on the item. In item 1 it is ignored when resposta is "0",
        // and adds a second, indented line when resposta is "1". In item 4 an answer of "1" gives
        // a line only if adicional is "1" too.
        const char *resposta, *adicional;
        // Empty where the item does not apply to the form and qualification: item 5 gives a line
        // for form 7 with "11" but none with "01".
        QString texto;
    } casos[] = {
        {"1", "1", 1, "0", "1", QStringLiteral("Operações com o Exterior:  NÃO")},
        {"1", "1", 1, "1", "0",
         QStringLiteral("Operações com o Exterior:  SIM\r\n          Operações com Pessoa Vinculada/Interposta "
                        "Pessoa/País com Tributação Favorecida:  NÃO")},
        {"6", "1", 2, "1", "0", QString()},
        {"2", "1", 2, "1", "0", QStringLiteral("Doações a Campanhas Eleitorais:  SIM")},
        {"1", "1", 3, "0", "0", QStringLiteral("Lucro da Exploração:  NÃO")},
        {"1", "2", 3, "1", "0", QString()},
        {"2", "1", 4, "1", "0", QString()},
        {"2", "1", 4, "1", "1", QStringLiteral("Participações no Exterior:  SIM")},
        {"7", "11", 5, "1", "0", QStringLiteral("Administradora de Fundos e Clubes de Investimento:  SIM")},
        {"7", "01", 5, "1", "0", QString()},
        {"6", "0", 7, "0", "0", QStringLiteral("Ativos no Exterior:  NÃO")},
        {"5", "1", 8, "1", "1", QStringLiteral("Isenção e Redução do Imposto:  SIM")},
        {"5", "2", 8, "1", "1", QString()},
        {"9", "1", 9, "1", "0", QStringLiteral("Atividade Rural:  SIM")},
        {"8", "2", 10, "0", "0", QStringLiteral("Finor/Finam/Funres:  NÃO")},
        {"8", "0", 10, "0", "0", QString()},
        {"1", "1", 6, "1", "1", QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Texto_Caracteristicas(QString::fromLatin1(c.forma), QString::fromLatin1(c.qualificacao), c.item,
                                        QString::fromLatin1(c.resposta), QString::fromLatin1(c.adicional)),
                  c.texto)
            << "forma " << c.forma << " item " << c.item;
}

TEST(Eventos, DescricaoEDatasDoPeriodo) {
    // " 3" shows that a blank before the code is accepted; "7" and "-1" lie just outside the known
    // codes on either side and give no name.
    struct Caso {
        const char* codigo;
        QString nome;
    } casos[] = {{"0", QStringLiteral("Normal")},       {" 3", QStringLiteral("Incorporação/Incorporada")},
                 {"6", QStringLiteral("Cisão Parcial")}, {"7", QString()},
                 {"-1", QString()}};
    for (const Caso& c : casos)
        EXPECT_EQ(Descricao_Evento(QString::fromLatin1(c.codigo)), c.nome) << c.codigo;

    // The two years differ on purpose, so each date below shows which of them it was built from.
    AnoCalendarioAtual = QStringLiteral("2008");
    AnoExercicioAtual = QStringLiteral("2009");
    Declaracao_Atual.In_Situacao_Declaracao = QStringLiteral("0");
    EXPECT_EQ(Ano_Declaracao(), QStringLiteral("2008"));
    // "0101" stands for the opening balance: not the first of January but the day before it, hence
    // the last day of 2007 for calendar year 2008.
    EXPECT_EQ(Formata_Data_Periodo(QStringLiteral("0101")), QStringLiteral("31/12/2007"));
    EXPECT_EQ(Formata_Data_Periodo(QStringLiteral("3112")), QStringLiteral("31/12/2008"));
    // With an event in the declaration the year comes from AnoExercicioAtual, so "3006" falls in
    // 2009 and not in 2008.
    Declaracao_Atual.In_Situacao_Declaracao = QStringLiteral("1");
    EXPECT_EQ(Formata_Data_Periodo(QStringLiteral("3006")), QStringLiteral("30/06/2009"));
    // This test has no fixture to clear the global declaration, so it does so itself before the
    // next test.
    Limpa_Declaracao_Atual();
}

} // namespace

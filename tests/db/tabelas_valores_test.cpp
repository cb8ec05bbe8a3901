// The value tables that the builder generates from the sheet dictionary.

#include "support/banco_teste.h"
#include "tabelas_valores.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace construtor;

namespace {

// A database with the shipped schema and the small dictionary of
// tests/fixtures/tabelas_valores, before the value tables are generated.
class TabelasValoresTest : public ::testing::Test {
  protected:
    // Builds the starting state in order: an empty database, the shipped schema, then the three
    // dictionary files of the fixture. The value tables are left out, so that a test can change
    // the dictionary or look at the schema before calling gera(). Faults of the loads collect in
    // erros, and the fatal check at the end keeps the test body from running on a half-loaded
    // database.
    void SetUp() override {
        banco = db::Banco::Cria(pasta.arquivo("t.db"));
        Contexto esquema{QDir(teste::FontesBanco()), banco, erros};
        CarregaEsquema(esquema);
        // Same database and fault list as above; only the source folder differs, so the small
        // dictionary lands in the shipped schema.
        Contexto fixture{QDir(teste::Fixtures() + "/tabelas_valores"), banco, erros};
        for (const char* arquivo : {"DIC_MASCARA.tsv", "DIC_FICHAS.tsv", "DIC_LINHAS.tsv"})
            CarregaTsv(fixture, QString::fromLatin1(arquivo));
        ASSERT_TRUE(erros.isEmpty()) << textos().toStdString();
    }
    // Runs the generator on the current state of the database and adds its faults to erros. It
    // does not clear the list, so a caller that runs it more than once must do that first.
    void gera() {
        Contexto ctx{QDir(teste::FontesBanco()), banco, erros};
        GeraTabelasValores(ctx);
    }
    QString textos() const {
        QStringList t;
        for (const ErroFonte& e : erros)
            t << e.texto();
        return t.join('\n');
    }
    // Describes each column as one text in table order, so that a whole table can be compared as a
    // list. The width is added for text only; the helpers L, I, D and T must produce exactly the
    // same spelling.
    QStringList colunas(const QString& tabela) {
        QStringList c;
        for (const db::InfoCampo& i : banco.Campos(tabela))
            c << QStringLiteral("%1 %2%3").arg(i.nome).arg(i.tipo).arg(
                i.tipo == db::dbText ? QStringLiteral("(%1)").arg(i.tamanho) : QString());
        return c;
    }
    // Declared before banco so that the folder outlives the database file opened in it.
    teste::PastaTemporaria pasta;
    db::Banco banco;
    QList<ErroFonte> erros;
};

// "name type(width)" with the layer's field types.
QString L(const char* nome) {
    return QStringLiteral("%1 %2").arg(QLatin1String(nome)).arg(db::dbLong);
}
QString I(const char* nome) {
    return QStringLiteral("%1 %2").arg(QLatin1String(nome)).arg(db::dbInteger);
}
QString D(const char* nome) {
    return QStringLiteral("%1 %2").arg(QLatin1String(nome)).arg(db::dbDouble);
}
// Matches the form that colunas() gives a text field, with the width in brackets directly after
// the type number.
QString T(const char* nome, int n) {
    return QStringLiteral("%1 %2(%3)").arg(QLatin1String(nome)).arg(db::dbText).arg(n);
}

TEST_F(TabelasValoresTest, ChavesPrimeiroDepoisUmaColunaPorLinha) {
    gera();
    ASSERT_TRUE(erros.isEmpty()) << textos().toStdString();
    struct Caso {
        const char* tabela;
        // The complete list: a missing, extra or misplaced column fails, not just a wrong type.
        QStringList colunas;
    };
    // In the first case the generated lines are 01, 02, 03 and 05. No Linha_04 is invented for the
    // gap, because columns come from the dictionary's lines and not from a running count.
    const Caso casos[] = {
        // Two variants: In_Ficha tells their rows apart; lines of both, in line order.
        {"PJ_DESPESAS_CUSTOS",
         {L("In_Declaracao"), T("In_Ficha", 4), I("In_Trimestre"), I("In_Coluna"), D("Linha_01"),
          D("Linha_02"), D("Linha_03"), D("Linha_05")}},
        // One sheet: no In_Ficha; a date line is text as wide as its mask's places.
        {"PJ_LUCRO_EXPLORACAO",
         {L("In_Declaracao"), I("In_Trimestre"), I("In_Coluna"), D("Linha_01"), T("Linha_02", 8)}},
        // Monthly, with the month's basis after the column.
        {"PJ_IR_MENSAL_ESTIMATIVA",
         {L("In_Declaracao"), I("In_Mes"), I("In_Coluna"), T("In_Forma_Calc", 1), D("Linha_01"),
          D("Linha_13")}},
        // Per establishment; a text mask in a slot that does not apply does not count.
        {"IPI_CREDITOS_DEBITOS",
         {L("In_Seq_Estabelecimento"), T("In_Ficha", 4), I("In_Trimestre"), I("In_Coluna"),
          D("Linha_01")}},
        // One row per company abroad, keyed by the company alone.
        {"LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
         {L("In_Seq_Empresa"), D("Linha_11"), D("Linha_14")}},
        {"PJ_INFORMACOES_GERAIS_PRESUMIDO",
         {L("In_Declaracao"), I("In_Trimestre"), I("In_Coluna"), T("In_Escrituracao", 1),
          D("Linha_10"), T("Linha_11", 1)}},
        // The answer at position 4, counted from 1; line numbers from 100 take three digits.
        {"PJ_INFORMACOES_PREVIDENCIARIAS",
         {L("In_Declaracao"), I("In_Trimestre"), I("In_Coluna"), T("In_Entidade_Imune_Isenta", 1),
          D("Linha_01"), D("Linha_105")}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(colunas(QString::fromLatin1(c.tabela)), c.colunas) << c.tabela;
}

TEST_F(TabelasValoresTest, ListaDeRegistrosFicaComoOEsquemaEscreveu) {
    const char* ddl = "SELECT sql FROM sqlite_master WHERE name = 'PJ_DIRIGENTES_SOCIOS_TITULAR'";
    // Must be read before gera(), since it is the reference for the comparison. SQLite keeps the
    // text of the CREATE statement, so equal text afterwards shows that the definition was not
    // replaced.
    QString antes = banco.Valor(ddl).toString();
    gera();
    ASSERT_TRUE(erros.isEmpty()) << textos().toStdString();
    EXPECT_EQ(banco.Valor(ddl).toString(), antes);
    // Also rules out a second table generated beside the first under a longer name with the same
    // beginning.
    EXPECT_EQ(banco
                  .Valor("SELECT count(*) FROM sqlite_master WHERE name LIKE 'PJ_DIRIGENTES%' AND "
                         "type = 'table'")
                  .toInt(),
              1);
}

TEST_F(TabelasValoresTest, VariantesNaoColidemEUmaVarianteNaoSeRepete) {
    gera();
    banco.Execute("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')");
    QVariant id = banco.Valor("SELECT max(In_Declaracao) FROM DECLARACAO");
    // Quarter and column are fixed at 4 and 1, so the rows below differ in In_Ficha alone and any
    // clash must come from the key.
    const char* insere =
        "INSERT INTO PJ_DESPESAS_CUSTOS (In_Declaracao, In_Ficha, In_Trimestre, In_Coluna) "
        "VALUES (?, ?, 4, 1)";
    banco.Execute(insere, {id, "04A"});
    banco.Execute(insere, {id, "04B"});
    // The same declaration, sheet, quarter and column a second time must be refused by the table
    // itself. The count that follows shows that the failed insert left no row behind.
    EXPECT_THROW(banco.Execute(insere, {id, "04A"}), db::Erro);
    EXPECT_EQ(banco.Valor("SELECT count(*) FROM PJ_DESPESAS_CUSTOS WHERE In_Ficha = '04A'").toInt(),
              1);
    // New rows hold 0 in their lines, not null (sums skip nulls).
    EXPECT_EQ(
        banco.Valor("SELECT Linha_05 FROM PJ_DESPESAS_CUSTOS WHERE In_Ficha = '04A'").toDouble(),
        0.0);
}

// Covers three routes to a declaration: directly, through an establishment and through a company
// abroad. The last two need the cascade to pass through a table in between.
TEST_F(TabelasValoresTest, ValoresVaoComSeuPai) {
    gera();
    banco.Execute("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')");
    QVariant id = banco.Valor("SELECT max(In_Declaracao) FROM DECLARACAO");
    banco.Execute("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao) VALUES (?)", {id});
    banco.Execute("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao) VALUES (?)", {id});
    // Taking the key from the parent by SELECT gives one row per establishment, here exactly one,
    // without reading its number first.
    banco.Execute("INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, In_Ficha, "
                  "In_Trimestre, In_Coluna) "
                  "SELECT In_Seq_Estabelecimento, '21', 4, 1 FROM IPI_ESTABELECIMENTOS");
    banco.Execute("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) "
                  "SELECT In_Seq_Empresa FROM LE_LUCROS_EXTERIOR");
    banco.Execute(
        "INSERT INTO PJ_LUCRO_EXPLORACAO (In_Declaracao, In_Trimestre, In_Coluna) VALUES (?, 4, 1)",
        {id});
    // A row without its parent is refused.
    EXPECT_THROW(
        banco.Execute(
            "INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) VALUES (999)"),
        db::Erro);
    // Only the top table is emptied; the three generated tables must follow by themselves.
    banco.Execute("DELETE FROM DECLARACAO");
    for (const char* t :
         {"IPI_CREDITOS_DEBITOS", "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", "PJ_LUCRO_EXPLORACAO"})
        EXPECT_EQ(banco.Valor(QString("SELECT count(*) FROM %1").arg(t)).toInt(), 0) << t;
}

// Each case spoils the good dictionary in one way and expects a reported fault and no generated
// table.
TEST_F(TabelasValoresTest, DicionarioQueDiscordaNaoGeraNada) {
    struct Caso {
        const char* nome;
        const char* sql;
        // Searched for without regard to case in the joined fault texts, so it needs to hold only
        // the telling part, such as the line or the table name.
        const char* motivo; // a piece of the reported fault
    };
    const Caso casos[] = {
        {"linha texto numa variante e número na outra",
         "UPDATE DIC_LINHAS SET Co_Mascara_VCol1 = 2 WHERE Nu_Ficha = '04B' AND Nu_item = 2",
         "Linha 2"},
        {"máscara de texto e de número na mesma linha",
         "UPDATE DIC_LINHAS SET Co_Mascara_VCol2 = 2 WHERE Nu_Ficha = '22'", "linha 1"},
        {"variantes com períodos diferentes",
         "UPDATE DIC_FICHAS SET In_Mensal_Trimestral_Anual = 'M' WHERE Nu_Ficha = '04B'",
         "chaves diferentes"},
        {"tabela de valores escrita também no esquema",
         "UPDATE DIC_FICHAS SET No_Tabela = 'PJ_IR_FONTE' WHERE Nu_Ficha = '08'", "PJ_IR_FONTE"},
        {"lista cuja tabela o esquema não tem",
         "UPDATE DIC_FICHAS SET No_Tabela = 'PJ_SOCIOS' WHERE Nu_Ficha = '50'", "PJ_SOCIOS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The change to the dictionary is made inside a transaction and rolled back at the end of
        // the round, so each case starts from the same good dictionary.
        banco.BeginTrans();
        banco.Execute(QString::fromUtf8(c.sql));
        // The list lives outside the database and the rollback does not touch it; without this,
        // faults of an earlier case would satisfy the checks of the next.
        erros.clear();
        gera();
        ASSERT_FALSE(erros.isEmpty());
        EXPECT_TRUE(textos().contains(QString::fromUtf8(c.motivo), Qt::CaseInsensitive))
            << textos().toStdString();
        // This table is generated when the dictionary is in order. Several cases spoil quite
        // different sheets, so its absence shows that one fault holds back the whole generation
        // and not just the table concerned.
        EXPECT_FALSE(banco.ExisteTabela("PJ_DESPESAS_CUSTOS"));
        banco.Rollback();
    }
}

} // namespace

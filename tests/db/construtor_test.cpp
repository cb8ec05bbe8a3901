// The database builder: sources in, database out; a malformed source is refused with
// its file, line and reason, and nothing is written.

#include "construtor.h"
#include "support/banco_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// An ASSERT in a helper ends only the helper, not the test that called it, though the failure is
// still recorded. The file is closed when f goes out of scope, so its whole text is on disk before
// the builder reads it.
void Escreve(const QString& arquivo, const QByteArray& texto) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// CB_MUNICIPIO refers to CB_UF, which gives both tests below a relation to satisfy or break, along
// with a width limit, a numeric column and primary keys.
const QByteArray EsquemaPequeno =
    "-- a small schema\n"
    "CREATE TABLE CB_UF (Co_UF TEXT(2) NOT NULL PRIMARY KEY, No_UF TEXT(30));\n"
    "\n"
    "CREATE TABLE CB_MUNICIPIO (\n"
    "    Co_Municipio TEXT(4) NOT NULL PRIMARY KEY,\n"
    "    No_Municipio TEXT(50),\n"
    "    Co_UF TEXT(2) REFERENCES CB_UF,\n"
    "    Nu_Populacao INTEGER\n"
    ");\n";

// The data files start with a header naming the columns, and a line beginning with # is skipped.
// In a field, a backslash and t stand for a tab and a backslash and N for null; the doubled
// backslashes in the C++ text put those two characters in the file.
TEST(ConstrutorTest, ConstroiDasFontes) {
    teste::PastaTemporaria pasta;
    Escreve(pasta.arquivo("db/schema/00.sql"), EsquemaPequeno);
    // Children before parents: relations are checked only at the end.
    Escreve(pasta.arquivo("db/data/CB_MUNICIPIO.tsv"),
            "# a comment\nCo_Municipio\tNo_Municipio\tCo_UF\tNu_Populacao\n"
            "1178\tFIGUEIRAO\tMS\t3000\n9999\tD'ÁVILA\\tCOM TAB\tMS\t\\N\n");
    Escreve(pasta.arquivo("db/data/CB_UF.tsv"), "Co_UF\tNo_UF\nMS\tMato Grosso do Sul\n");
    const QString saida = pasta.arquivo("saida.db");
    construtor::Constroi(pasta.arquivo("db"), saida);
    db::Banco b = db::Banco::Abrir(saida);
    // The apostrophe and the tab must both arrive unchanged: the first could end an SQL literal
    // and the second could be taken for a field separator.
    EXPECT_EQ(b.Valor("SELECT No_Municipio FROM CB_MUNICIPIO WHERE Co_Municipio = '9999'").toString(),
              "D'ÁVILA\tCOM TAB");
    EXPECT_TRUE(b.Valor("SELECT Nu_Populacao FROM CB_MUNICIPIO WHERE Co_Municipio = '9999'").isNull());
    EXPECT_EQ(b.Valor("SELECT Nu_Populacao FROM CB_MUNICIPIO WHERE Co_Municipio = '1178'").toInt(), 3000);
    // The name with .novo must not remain after a successful build.
    EXPECT_FALSE(QFileInfo::exists(saida + ".novo"));
}

TEST(ConstrutorTest, FonteMalFormadaERecusadaComArquivoLinhaEMotivo) {
    struct Caso {
        const char* nome;
        const char* arquivo;
        QByteArray conteudo;
        // The path is relative to the source folder, and is just "data" when the fault belongs to
        // no single file.
        const char* arquivoEsperado;
        int linhaEsperada;
        const char* trecho; // part of the reason
    };
    const Caso casos[] = {
        {"sql inválido", "schema/10.sql", "CREATE TABLE X (a TEXT(2));\n\nCREATE TABLEE Y (b INTEGER);\n",
         "schema/10.sql", 3, "syntax"},
        {"memo, guardado como número", "schema/10.sql", "CREATE TABLE X (a TEXT(2));\n\nCREATE TABLE Y (\n  b TEXT,\n  c MEMO\n);\n",
         "schema/10.sql", 3, "Y.c"},
        {"coluna sem tipo", "schema/10.sql", "CREATE TABLE X (a TEXT(2), b);\n", "schema/10.sql", 1, "X.b"},
        {"texto lido como número", "schema/10.sql", "CREATE TABLE X (a CHARACTER(10));\n", "schema/10.sql", 1, "X.a"},
        {"sql sem ponto e vírgula", "schema/10.sql", "CREATE TABLE X (a TEXT(2))\n", "schema/10.sql", 1, "incompleto"},
        {"tabela inexistente", "data/CB_NADA.tsv", "a\n1\n", "data/CB_NADA.tsv", 0, "CB_NADA"},
        {"coluna inexistente", "data/CB_UF.tsv", "Co_UF\tNo_Estado\nMS\tx\n", "data/CB_UF.tsv", 1, "No_Estado"},
        {"campos a menos", "data/CB_UF.tsv", "Co_UF\tNo_UF\nMS\n", "data/CB_UF.tsv", 2, "campos"},
        {"texto largo demais", "data/CB_UF.tsv", "Co_UF\tNo_UF\nMSX\tx\n", "data/CB_UF.tsv", 2, "largura"},
        {"número inválido", "data/CB_MUNICIPIO.tsv", "Co_Municipio\tNu_Populacao\n0001\tmil\n",
         "data/CB_MUNICIPIO.tsv", 2, "número"},
        {"chave repetida", "data/CB_UF.tsv", "Co_UF\tNo_UF\nMS\ta\nMS\tb\n", "data/CB_UF.tsv", 3, "UNIQUE"},
        {"escape desconhecido", "data/CB_UF.tsv", "Co_UF\tNo_UF\nMS\ta\\q\n", "data/CB_UF.tsv", 2, "escape"},
        {"relação sem linha pai", "data/CB_MUNICIPIO.tsv", "Co_Municipio\tCo_UF\n0001\tZZ\n", "data", 0, "relacionamentos"},
    };
    for (const Caso& c : casos) {
        teste::PastaTemporaria pasta;
        // The sound schema is always present, so the one file the case adds is the only source of
        // the error. A schema case goes into 10.sql beside it.
        Escreve(pasta.arquivo("db/schema/00.sql"), EsquemaPequeno);
        Escreve(pasta.arquivo(QString("db/") + c.arquivo), c.conteudo);
        const QString saida = pasta.arquivo("saida.db");
        // Plain text stands where the output will go. It need not be a database, since a refused
        // build must not touch it.
        Escreve(saida, "banco anterior");
        try {
            construtor::Constroi(pasta.arquivo("db"), saida);
            // Reached only if the build accepts the malformed source. ADD_FAILURE lets the loop go
            // on, so the remaining cases are still tried.
            ADD_FAILURE() << c.nome;
        } catch (const construtor::FontesInvalidas& e) {
            // Checked before the call to first(), which requires a list that is not empty.
            ASSERT_FALSE(e.erros().isEmpty()) << c.nome;
            const construtor::ErroFonte& erro = e.erros().first();
            EXPECT_EQ(erro.arquivo, c.arquivoEsperado) << c.nome;
            EXPECT_EQ(erro.linha, c.linhaEsperada) << c.nome;
            // Only a part of the reason is compared, ignoring case, because some of the words come
            // from the database engine.
            EXPECT_TRUE(erro.motivo.contains(c.trecho, Qt::CaseInsensitive)) << c.nome << ": " << erro.texto().toStdString();
        }
        // The earlier output stays as it was, and no half-built file is left.
        QFile f(saida);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("banco anterior")) << c.nome;
        EXPECT_FALSE(QFileInfo::exists(saida + ".novo")) << c.nome;
    }
}

// Installs twice into the same folder, with a change made between the two, to show that the second
// install replaces neither the database nor the group file.
TEST(ConstrutorTest, InstalacaoGuardaOBancoExistente) {
    teste::PastaTemporaria pasta;
    const QString programa = pasta.arquivo("programa");
    construtor::Instala(teste::PastaConstruida(), programa);
    {
        // The inner block ends the life of b before the second install, so that the install does
        // not meet a database this test still holds.
        db::Banco b = db::Banco::Abrir(QDir(programa).filePath("VORN2009V21.MDB"));
        // The added table plays the part of the user's own data: it exists only in the installed
        // copy, so a replaced database would lack it.
        b.Execute("CREATE TABLE DECLARACOES_DO_USUARIO (x INTEGER)");
    }
    QFile mdw(QDir(programa).filePath("VORN2009V21.mdw"));
    ASSERT_TRUE(mdw.open(QIODevice::ReadOnly));
    // The raw bytes are kept because a rewritten group file could hold the same account and still
    // differ, for instance by a new salt.
    const QByteArray grupo = mdw.readAll();
    mdw.close();

    construtor::Instala(teste::PastaConstruida(), programa); // a second install over the first
    db::Banco b = db::Banco::Abrir(QDir(programa).filePath("VORN2009V21.MDB"));
    EXPECT_TRUE(b.ExisteTabela("DECLARACOES_DO_USUARIO"));
    // The file was closed after the first reading, so opening it again starts at the beginning and
    // sees what is on disk now.
    ASSERT_TRUE(mdw.open(QIODevice::ReadOnly));
    EXPECT_EQ(mdw.readAll(), grupo); // the account that opens it stays too
}

TEST(ConstrutorTest, BancoEntregueTemCabecalhoEDicionario) {
    teste::PastaPrograma programa;
    db::Banco b = programa.abre();
    db::Recordset h = b.OpenRecordset("HEADER", db::dbOpenSnapshot);
    // The row must exist before its fields are read, hence an assertion that stops the test.
    ASSERT_FALSE(h.Eof());
    EXPECT_EQ(h.Valor("Versao").toString(), "VORN2009V21210");
    EXPECT_EQ(h.Valor("AnoCalendario").toString(), "2008");
    EXPECT_EQ(h.Valor("AnoExercicio").toString(), "2009");
    // Only the presence of the dictionary tables is checked here, not their rows; the header above
    // is compared value by value.
    for (const char* tabela : {"DIC_FICHAS", "DIC_PASTAS", "DIC_LINHAS", "DIC_SIMBOLO", "DIC_MASCARA"})
        EXPECT_TRUE(b.ExisteTabela(tabela)) << tabela;
}

} // namespace

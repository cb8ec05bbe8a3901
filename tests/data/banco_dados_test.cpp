// The program folder, the workgroup account and the services around the database.

#include "data/banco_dados.h"
#include "support/banco_teste.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Adding is idempotent and removing takes off one separator at most. A path that ends in two
// slashes therefore still ends in one after Retira_Barra, as the last case pins.
TEST(Barras, IncluiERetiraUmSeparadorSemMudarACaixa) {
    EXPECT_EQ(Inclui_Barra(QStringLiteral("/opt/Vorn")), QStringLiteral("/opt/Vorn/"));
    EXPECT_EQ(Inclui_Barra(QStringLiteral("/opt/Vorn/")), QStringLiteral("/opt/Vorn/"));
    EXPECT_EQ(Retira_Barra(QStringLiteral("/opt/Vorn/")), QStringLiteral("/opt/Vorn"));
    EXPECT_EQ(Retira_Barra(QStringLiteral("/opt/Vorn")), QStringLiteral("/opt/Vorn"));
    EXPECT_EQ(Retira_Barra(QStringLiteral("/opt/Vorn//")), QStringLiteral("/opt/Vorn/"));
}

// Every test works on its own program folder, to which the globals PastaPrograma and Arquivo_Banco
// are pointed. The member pasta outlives TearDown, so the database is closed while its folder
// object still exists.
class BancoDados : public ::testing::Test {
  protected:
    void SetUp() override {
        PastaPrograma = pasta.caminho();
        Arquivo_Banco = QLatin1String(NomeArquivoBanco);
        // Abre_Banco writes the year into its error text ("Banco VORN" plus the year), so a year
        // left over from another test would change the expected messages.
        AnoExercicioAtual.clear();
    }
    void TearDown() override {
        Banco_Dados.Close();
        // The workspace is a global and would otherwise carry an account already opened into the
        // next test.
        Area_Trabalho = db::AreaTrabalho();
    }
    teste::PastaPrograma pasta;
};

TEST_F(BancoDados, CredenciaisDaConfiguracaoAbremOBanco) {
    // Monta_Credenciais comes before Abre_Banco because it fills Senha_Banco and Usuario_Banco,
    // the account the opening relies on.
    Monta_Credenciais();
    EXPECT_EQ(Senha_Banco.size(), 10);
    EXPECT_EQ(Usuario_Banco.size(), 8);
    EXPECT_EQ(Senha_Banco, Senha_Banco.toUpper());
    const Resultado r = Abre_Banco();
    ASSERT_TRUE(r.ok()) << r.descricao.toStdString();
    EXPECT_TRUE(Banco_Dados.Aberto());
}

TEST_F(BancoDados, SemConfiguracaoNaoHaConta) {
    // The file goes before the credentials are built. Monta_Credenciais then just leaves the
    // password empty, and the failure is reported later, by Abre_Banco.
    QFile::remove(pasta.arquivo(QLatin1String(NomeArquivoCredenciais)));
    Monta_Credenciais();
    EXPECT_TRUE(Senha_Banco.isEmpty());
    const Resultado r = Abre_Banco();
    EXPECT_EQ(r.descricao,
              QStringLiteral("Banco VORN não encontrado ou corrompido.\nImpossível abrir Base."));
    EXPECT_FALSE(Banco_Dados.Aberto());
}

TEST_F(BancoDados, SenhaErradaNaoAbre) {
    Monta_Credenciais();
    // Swapping the first character for another letter guarantees a wrong password of unchanged
    // length: a leading A becomes B, and anything else becomes A.
    Senha_Banco[0] = Senha_Banco[0] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    AnoExercicioAtual = QStringLiteral("2009");
    const Resultado r = Abre_Banco();
    EXPECT_EQ(r.numero, db::ErroCredenciais);
    EXPECT_EQ(
        r.descricao,
        QStringLiteral("Banco VORN2009 não encontrado ou corrompido.\nImpossível abrir Base."));
}

TEST_F(BancoDados, ArquivoDeGrupoAusente) {
    QFile::remove(pasta.arquivo(QStringLiteral("VORN2009V21.mdw")));
    Monta_Credenciais();
    db::AreaTrabalho area;
    // The folder is given here with a trailing slash and in the next test without one. The message
    // must still show one separator before the file name.
    const Resultado r =
        Cria_Workspace(pasta.caminho() + QLatin1Char('/'), QLatin1String(NomeArquivoGrupo),
                       Usuario_Banco, Senha_Banco, area);
    EXPECT_EQ(r.numero, db::ErroGrupoAusente);
    EXPECT_EQ(r.descricao,
              QStringLiteral("Arquivo ") + pasta.caminho() +
                  QStringLiteral("/VORN2009V21.mdw não encontrado.\nReinstale o Programa VORN."));
    EXPECT_FALSE(area.Criada());
    // The opening of the database gives the same words.
    EXPECT_EQ(Abre_Banco().descricao, r.descricao);
}

// After one good check of the account, each later one still answers for the file
// and the account as they are then.
TEST_F(BancoDados, ContaJaConferidaAindaSegueOArquivoEAConta) {
    Monta_Credenciais();
    const QString usuario = Usuario_Banco, senha = Senha_Banco;
    const QString grupo = pasta.arquivo(QStringLiteral("VORN2009V21.mdw"));
    const struct {
        const char* caso;
        QString senhaArquivo; // empty: the file is left as it is
        QString senhaDada;
        int numero;
    } casos[] = {
        {"the same account again", {}, senha, 0},
        {"another password given", {}, senha.left(9), db::ErroCredenciais},
        {"the file rewritten for another password", QStringLiteral("OUTRASENHA"), senha, db::ErroCredenciais},
        {"the file rewritten for the account, new salt", senha, senha, 0},
    };
    for (const auto& c : casos) {
        db::AreaTrabalho area;
        // A good check has to come first in each round, since what is under test is whether a
        // later check still looks at the file and the account again.
        ASSERT_TRUE(Cria_Workspace(pasta.caminho(), QLatin1String(NomeArquivoGrupo), usuario, senha, area).ok());
        if (!c.senhaArquivo.isEmpty())
            db::EscreveArquivoGrupo(grupo, usuario, c.senhaArquivo);
        // A second, fresh area is used so that Criada() tells the outcome of the later call and
        // not that of the first.
        db::AreaTrabalho outra;
        const Resultado r = Cria_Workspace(pasta.caminho(), QLatin1String(NomeArquivoGrupo), usuario, c.senhaDada, outra);
        EXPECT_EQ(r.numero, c.numero) << c.caso;
        EXPECT_EQ(outra.Criada(), c.numero == 0) << c.caso;
        // Puts the right account back. After the round that wrote OUTRASENHA, the next round's
        // opening check would otherwise fail.
        db::EscreveArquivoGrupo(grupo, usuario, senha);
    }
}

TEST_F(BancoDados, SemArquivoDeSistemaNadaECriado) {
    db::AreaTrabalho area;
    // With no group file named, the call succeeds without creating anything, so ok() alone does
    // not prove that a workspace exists.
    EXPECT_TRUE(Cria_Workspace(pasta.caminho(), QString(), QString(), QString(), area).ok());
    EXPECT_FALSE(area.Criada());
}

TEST_F(BancoDados, ContaSoDeclaracoesVivas) {
    Banco_Dados = pasta.abre();
    // The pairs are In_Operacao and In_Decla_Excluida. Only the two {0, 0} rows count: {1, 0} and
    // {7, 0} fail on the operation, {0, 9} on the other marker, and the rest on both.
    const std::pair<int, int> marcadores[] = {{0, 0}, {0, 0}, {1, 0},   {2, 1},
                                              {3, 5}, {7, 0}, {999, 4}, {0, 9}};
    for (const auto& [operacao, excluida] : marcadores)
        Banco_Dados.Execute(
            QStringLiteral("Insert into DECLARACAO (Nu_CNPJ, In_Operacao, In_Decla_Excluida) "
                           "VALUES('11222333000181', ?, ?)"),
            {operacao, excluida});
    EXPECT_EQ(Conta_Declaracoes(), 2);
}

} // namespace

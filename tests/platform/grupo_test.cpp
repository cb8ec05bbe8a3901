// The workgroup file and the credential setting.

#include "platform/db/grupo.h"
#include "support/banco_teste.h"
#include "support/disco_cheio.h"
#include "support/sosias.h"

#include <QDir>

#include <QFile>

#include <gtest/gtest.h>

using namespace db;

namespace {

// ASSERT_TRUE in this void helper returns from the helper alone, so the calling test carries on
// after a failed open. The QFile closes as the helper returns, which puts the bytes on disk before
// the test reads them.
void Escreve(const QString& arquivo, const QByteArray& texto) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

TEST(GrupoTest, SoAContaDoArquivoCriaAAreaDeTrabalho) {
    teste::PastaTemporaria pasta;
    const QString grupo = pasta.arquivo("g.mdw");
    EscreveArquivoGrupo(grupo, "USUARIO1", "SENHA12345");
    QFile f(grupo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("SENHA12345")); // only a salted hash is kept

    EXPECT_TRUE(AreaTrabalho::Criar(grupo, "USUARIO1", "SENHA12345").Criada());
    struct Caso {
        const char* usuario;
        const char* senha;
    };
    // Each of the first three pairs differs from the stored account in one respect: the password's
    // last character, the user name, or the letter case of the password. The last pair is blank.
    const Caso errados[] = {{"USUARIO1", "SENHA12346"}, {"USUARIO2", "SENHA12345"}, {"USUARIO1", "senha12345"}, {"", ""}};
    for (const Caso& c : errados) {
        try {
            AreaTrabalho::Criar(grupo, c.usuario, c.senha);
            // Reached only when Criar returns instead of throwing. The failure is not fatal, so
            // the remaining pairs are still tried.
            ADD_FAILURE() << c.usuario << " " << c.senha;
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), ErroCredenciais);
        }
    }
}

TEST(GrupoTest, ArquivoAusenteOuDanificado) {
    teste::PastaTemporaria pasta;
    Escreve(pasta.arquivo("lixo.mdw"), "qualquer coisa\n");
    // The header, account and salt are in place but there is no hash line, so a file that starts
    // well must still be refused with the same number as a missing one.
    Escreve(pasta.arquivo("sem_hash.mdw"), "GRUPO-DE-TRABALHO 1\nconta=U\nsal=00ff\n");
    for (const char* nome : {"nao_existe.mdw", "lixo.mdw", "sem_hash.mdw"}) {
        try {
            AreaTrabalho::Criar(pasta.arquivo(nome), "U", "S");
            ADD_FAILURE() << nome;
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), ErroGrupoAusente) << nome;
        }
    }
}

TEST(GrupoTest, CredenciaisMontadasDaConfiguracao) {
    teste::PastaTemporaria pasta;
    // Positions count from 1 and the letters come out in upper case: 1 to 10 give ABCDEFGHIJ,
    // while 10 down to 3 give JIHGFEDC.
    Escreve(pasta.arquivo("ok.ini"), "[Credenciais]\nAlfabeto=abcdefghij\n"
                                     "PosicoesSenha=1,2,3,4,5,6,7,8,9,10\nPosicoesUsuario=10,9,8,7,6,5,4,3\n");
    Credenciais c = LeCredenciais(pasta.arquivo("ok.ini"));
    EXPECT_EQ(c.senha, "ABCDEFGHIJ");
    EXPECT_EQ(c.usuario, "JIHGFEDC");

    Escreve(pasta.arquivo("curta.ini"), "[Credenciais]\nAlfabeto=abc\nPosicoesSenha=1,2\nPosicoesUsuario=1\n");
    // The counts match the accepted file, ten and eight, so the refusal here comes from positions
    // beyond the three-letter alphabet.
    Escreve(pasta.arquivo("fora.ini"), "[Credenciais]\nAlfabeto=abc\n"
                                       "PosicoesSenha=1,2,3,4,5,6,7,8,9,99\nPosicoesUsuario=1,1,1,1,1,1,1,1\n");
    for (const char* nome : {"curta.ini", "fora.ini", "nao_existe.ini"})
        EXPECT_THROW(LeCredenciais(pasta.arquivo(nome)), Erro) << nome;
}

TEST(GrupoTest, ProgramaConstruidoAbreComAsCredenciaisDaConfiguracao) {
    teste::PastaPrograma programa;
    Credenciais c = LeCredenciais(programa.arquivo("VORN2009V21.ini"));
    AreaTrabalho area = AreaTrabalho::Criar(programa.arquivo("VORN2009V21.mdw"), c.usuario, c.senha);
    Banco b = area.OpenDatabase(programa.banco());
    EXPECT_EQ(b.Valor("SELECT Versao FROM HEADER").toString(), "VORN2009V21210");
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray Conteudo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The workgroup file is written whole or not at all: a medium one byte short leaves the
// earlier file, and the failure is reported.
TEST(GrupoEscritaTest, DiscoCheioDeixaOArquivoAnterior) {
    teste::PastaTemporaria pasta;
    const QString grupo = pasta.arquivo("g.mdw");
    db::EscreveArquivoGrupo(grupo, "USUARIO1", "SENHA12345");
    const QByteArray anterior = Conteudo(grupo);
    {
        // Both user names have eight characters and the password is the same, so the new text
        // needs as much room as the old one. The inner block removes the limit before the checks.
        teste::DiscoCheio disco(anterior.size() - 1);
        EXPECT_THROW(db::EscreveArquivoGrupo(grupo, "USUARIO2", "SENHA12345"), db::Erro);
    }
    EXPECT_EQ(Conteudo(grupo), anterior);
    // Hidden entries are listed too, so a partly written file left behind under another name would
    // show.
    EXPECT_EQ(QDir(pasta.caminho()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("g.mdw")});
}

// Files of a user whose names look like the writer's new files stay beside the workgroup
// file it writes again.
TEST(GrupoEscritaTest, SosiasDoUsuarioFicam) {
    teste::PastaTemporaria pasta;
    const QString grupo = pasta.arquivo("g.mdw");
    db::EscreveArquivoGrupo(grupo, "USUARIO1", "SENHA12345");
    const QByteArray anterior = Conteudo(grupo);
    const QMap<QString, QByteArray> sosias = teste::Planta_Sosias(grupo);
    db::EscreveArquivoGrupo(grupo, "USUARIO2", "SENHA12345");
    // Proves that the second write took place; otherwise the look-alikes would survive trivially.
    EXPECT_NE(Conteudo(grupo), anterior);
    EXPECT_EQ(teste::Sosias_Perdidas(sosias).join(QLatin1Char(' ')).toStdString(), "");
}

} // namespace

TEST(GrupoTest, ArquivoGravadoAntesAindaAbre) {
    // A workgroup file as installed programs hold it: PBKDF2 with HMAC-SHA256, the salt
    // 00 01 .. 0f, 20000 rounds, 32 bytes.
    teste::PastaTemporaria pasta;
    // The text is fixed instead of coming from EscreveArquivoGrupo. A change made alike to the
    // writing and checking of hashes would pass the tests that write their own file, but fail
    // here.
    Escreve(pasta.arquivo("antigo.mdw"),
            "GRUPO-DE-TRABALHO 1\nconta=USUARIO1\nsal=000102030405060708090a0b0c0d0e0f\niteracoes=20000\n"
            "hash=d42ca5dc04ad3df3a684a914d5ed4c07f9b061de7e66f83c94c8b118dd7de47f\n");
    EXPECT_TRUE(AreaTrabalho::Criar(pasta.arquivo("antigo.mdw"), "USUARIO1", "QWERTYUIOP").Criada());
    // One changed last letter must be refused, which shows that the stored hash is really
    // compared.
    EXPECT_THROW(AreaTrabalho::Criar(pasta.arquivo("antigo.mdw"), "USUARIO1", "QWERTYUIOQ"), Erro);
}

// The program folder on a network file system (NFS), whose clients keep the system's
// lock as a lock of the whole file, granted only on a file open for writing: put through
// the lock's seam, beside the system's own lock. The start locks the file it may write,
// and says why where it may only read it.

#include "data/banco_dados.h"
#include "shell/inicio.h"
#include "support/banco_teste.h"
#include "support/duplos.h"
#include "support/sem_privilegios.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

// The lock as a network file system takes it: an exclusive lock on a file not open for
// writing is refused (EBADF).
int Trava_Em_Rede(int fd, int operacao) {
    const int modo = ::fcntl(fd, F_GETFL);
    if ((operacao & LOCK_EX) != 0 && modo >= 0 && (modo & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return ::flock(fd, operacao);
}

// A medium mounted read-only: every opening for writing refused, as the system answers
// (a file that is there is found before the medium refuses to make it).
int Abre_Em_Meio_So_De_Leitura(const char* caminho, int modo, mode_t permissoes) {
    if ((modo & O_ACCMODE) != O_RDONLY) {
        struct stat s {};
        errno = (modo & O_CREAT) != 0 && (modo & O_EXCL) != 0 && ::lstat(caminho, &s) == 0 ? EEXIST : EROFS;
        return -1;
    }
    return Chamadas_Trava_Sistema().abre(caminho, modo, permissoes);
}

class TravaEmRede : public ::testing::Test {
  protected:
    void SetUp() override {
        pastaOriginal_ = QDir::currentPath();
        Libera_Instancia();
        Banco_Dados.Close();
        DefineTela(&tela);
        NovaPasta();
    }
    void TearDown() override {
        Chamadas_Trava = Chamadas_Trava_Sistema();
        Banco_Dados.Close();
        Area_Trabalho = db::AreaTrabalho();
        Libera_Instancia();
        DefineTela(nullptr);
        QDir::setCurrent(pastaOriginal_);
    }
    void NovaPasta() {
        pasta = std::make_unique<teste::PastaPrograma>();
        QFile ajuda(pasta->arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
        ajuda.write("ITSF");
    }
    QString Trava() const { return pasta->arquivo(QStringLiteral("VORN2009V21.lck")); }
    // The lock's file left by an earlier start, with the mode given.
    void TravaDeAntes(mode_t modo) {
        QFile f(Trava());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(Trava()).constData(), modo), 0);
    }

    std::unique_ptr<teste::PastaPrograma> pasta;
    AmbienteFalso ambiente;
    TelaGravada tela;

  private:
    QString pastaOriginal_;
};

// Each state of the lock's file, under the network's rule and under the system's own
// lock. A start that takes the lock goes on to the regional settings, which this machine
// fails on purpose, so that it ends there at once: its box says it went past the lock.
TEST_F(TravaEmRede, PastaEmRedeTravaOArquivoAbertoParaGravar) {
    const QString regional = QStringLiteral(
        "Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções Regionais "
        "do Painel de Controle, na guia Número, o símbolo decimal para ',' , o número de dígitos "
        "decimais para 2, o símbolo de agrupamento de dígitos para '.' e o número de dígitos de grupo "
        "para 3.");
    const auto soLeitura = [this] {
        return QStringLiteral("Não é permitido gravar no arquivo de trava do programa, que o sistema de arquivos "
                              "dessa pasta só trava aberto para gravação:\n") +
               Trava() +
               QStringLiteral("\nEle pode ser de outro usuário. Se ninguém estiver usando o programa nessa pasta, "
                              "apague esse arquivo e abra o programa novamente.");
    };
    const auto pastaSemGravacao = [this] {
        return QStringLiteral("Não é permitido gravar na pasta do programa:\n") + pasta->caminho() +
               QStringLiteral("\nVerifique se é permitido gravar nessa pasta e abra o programa novamente.");
    };
    std::unique_ptr<teste::SemPrivilegiosDeArquivos> semPrivilegios;
    const struct {
        const char* caso;
        bool rede;
        std::function<void()> prepara;
        std::function<QString()> caixa; // null: the start went past the lock
    } casos[] = {
        {"pasta limpa", true, nullptr, nullptr},
        {"trava de uma sessão anterior", true, [this] { TravaDeAntes(0644); }, nullptr},
        {"trava que este usuário só pode ler", true,
         [&] {
             TravaDeAntes(0444);
             semPrivilegios = std::make_unique<teste::SemPrivilegiosDeArquivos>();
         },
         soLeitura},
        {"trava num meio só de leitura", true,
         [this] {
             TravaDeAntes(0644);
             Chamadas_Trava.abre = Abre_Em_Meio_So_De_Leitura;
         },
         pastaSemGravacao},
        {"trava do sistema, pasta limpa", false, nullptr, nullptr},
        {"trava do sistema, trava que este usuário só pode ler", false,
         [&] {
             TravaDeAntes(0444);
             semPrivilegios = std::make_unique<teste::SemPrivilegiosDeArquivos>();
         },
         nullptr},
        {"trava do sistema, trava num meio só de leitura", false,
         [this] {
             TravaDeAntes(0644);
             Chamadas_Trava.abre = Abre_Em_Meio_So_De_Leitura;
         },
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        NovaPasta();
        tela = TelaGravada();
        ambiente = AmbienteFalso();
        ambiente.regional.decimal = QStringLiteral(".");
        Chamadas_Trava = Chamadas_Trava_Sistema();
        if (c.rede)
            Chamadas_Trava.trava = Trava_Em_Rede;
        if (c.prepara)
            c.prepara();
        EXPECT_EQ(Inicia_Programa(ambiente, pasta->caminho()), SaidaFalhaInicio);
        semPrivilegios.reset();
        Chamadas_Trava = Chamadas_Trava_Sistema();
        Libera_Instancia();
        EXPECT_EQ(tela.Textos().join('|').toStdString(), (c.caixa ? c.caixa() : regional).toStdString());
    }
}

// Under the network's rule a whole start holds the folder for its session: a second start
// is told that a session runs. The file it made is readable by every user of the folder.
TEST_F(TravaEmRede, SessaoEmRedeRecusaASegunda) {
    Chamadas_Trava.trava = Trava_Em_Rede;
    ASSERT_EQ(Inicia_Programa(ambiente, pasta->caminho()), 0) << tela.Textos().join('|').toStdString();
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(Trava()).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0444, 0444u);
    TelaGravada outra;
    DefineTela(&outra);
    EXPECT_EQ(Inicia_Programa(ambiente, pasta->caminho()), SaidaFalhaInicio);
    EXPECT_EQ(outra.Textos().join('|').toStdString(), "Já existe uma seção aberta para o aplicativo. ");
}

} // namespace

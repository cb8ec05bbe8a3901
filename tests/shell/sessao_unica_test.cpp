// One session per program folder, whatever two starts do at once: two starts, each a
// process of its own (partida.cpp), let go together from a barrier, over a clean folder,
// the lock a killed session left, a lock of the earlier kind naming a live process, and
// a first start slowed between opening the lock's file and locking it; and a folder or
// another user's unreadable file in the lock's place. Each trial is judged by how many
// sessions ran, what every other start said, and what the database holds once the
// sessions have stored their work and ended. And a start that ends, its box left
// waiting, beside a start let go meanwhile.

#include "data/banco_dados.h"
#include "support/banco_teste.h"
#include "support/espera.h"
#include "support/pasta_somente_leitura.h"
#include "support/sem_privilegios.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A start in a process of its own, spoken to line by line.
class Partida {
  public:
    Partida(const QString& pasta, const QString& cnpj, const QStringList& opcoes) {
        int entrada[2], saida[2];
        if (::pipe2(entrada, O_CLOEXEC) != 0 || ::pipe2(saida, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, entrada[0], 0);
        posix_spawn_file_actions_adddup2(&acoes, saida[1], 1);
        QList<QByteArray> textos{QByteArrayLiteral(VORN_PARTIDA), QFile::encodeName(pasta), cnpj.toLatin1()};
        for (const QString& o : opcoes)
            textos << o.toLatin1();
        std::vector<char*> argv;
        for (QByteArray& t : textos)
            argv.push_back(t.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, VORN_PARTIDA, &acoes, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&acoes);
        ::close(entrada[0]);
        ::close(saida[1]);
        escrita_ = entrada[1];
        leitura_ = saida[0];
    }
    ~Partida() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {escrita_, leitura_})
            if (fd >= 0)
                ::close(fd);
    }
    Partida(const Partida&) = delete;
    Partida& operator=(const Partida&) = delete;

    // Lets it go on from where it waits.
    void Segue() {
        if (escrita_ >= 0 && ::write(escrita_, "\n", 1) != 1)
            ADD_FAILURE() << "the start took no line";
    }
    // The next line it says; empty once it has ended, or when none came within the bound.
    QString Linha() {
        const QDeadlineTimer limite(teste::LimiteEspera());
        while (!buffer_.contains('\n')) {
            pollfd p{leitura_, POLLIN, 0};
            if (::poll(&p, 1, int(qMax<qint64>(0, limite.remainingTime()))) <= 0)
                return QString();
            char bloco[4096];
            const ssize_t lidos = ::read(leitura_, bloco, sizeof bloco);
            if (lidos <= 0)
                return QString();
            buffer_.append(bloco, lidos);
        }
        const qsizetype fim = buffer_.indexOf('\n');
        const QString linha = QString::fromUtf8(buffer_.left(fim));
        buffer_.remove(0, fim + 1);
        return linha;
    }
    // Waits for the line; false (the lines before it recorded as a failure) when another
    // or none came.
    bool Espera(const QString& esperada) {
        const QString linha = Linha();
        EXPECT_EQ(linha.toStdString(), esperada.toStdString());
        return linha == esperada;
    }
    // The boxes of the start, up to "sessao" or "recusada"; true for a session.
    bool Desfecho(QStringList& caixas) {
        for (QString linha = Linha();; linha = Linha()) {
            if (linha.startsWith(QLatin1String("caixa ")))
                caixas << linha.mid(6).replace(QLatin1String("\\n"), QLatin1String("\n"));
            else if (linha == QLatin1String("sessao") || linha == QLatin1String("recusada"))
                return linha == QLatin1String("sessao");
            else {
                ADD_FAILURE() << "the start said \"" << linha.toStdString() << "\"";
                return false;
            }
        }
    }
    // Its end, as the process's status, waited for: 0 once it ended as it should.
    int Fim() {
        if (pid_ > 0 && ::waitpid(pid_, &status_, 0) == pid_)
            pid_ = -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    // Ends it the way a killed session ends.
    void Mata() {
        if (pid_ > 0 && ::kill(pid_, SIGKILL) == 0 && ::waitpid(pid_, nullptr, 0) == pid_)
            pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int status_ = -1;
    int escrita_ = -1;
    int leitura_ = -1;
    QByteArray buffer_;
};

QByteArray Resumo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

class SessaoUnica : public ::testing::Test {
  protected:
    // A program folder of its own for each case.
    void NovaPasta() {
        pasta = std::make_unique<teste::PastaPrograma>();
        QFile ajuda(pasta->arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
        ajuda.write("ITSF");
    }
    QString Trava() const { return pasta->arquivo(QStringLiteral("VORN2009V21.lck")); }
    // A session that is killed once it is open: its lock's file left behind.
    void Sessao_Morta() {
        Partida p(pasta->caminho(), QStringLiteral("00000000000000"), {});
        ASSERT_TRUE(p.Espera(QStringLiteral("pronta")));
        p.Segue();
        QStringList caixas;
        ASSERT_TRUE(p.Desfecho(caixas)) << caixas.join('|').toStdString();
        p.Mata();
        ASSERT_TRUE(QFileInfo(Trava()).isFile());
    }
    QStringList Declaracoes() {
        db::Banco::VerificaIntegridade(pasta->banco());
        db::Banco b = pasta->abre();
        QStringList cnpjs;
        for (db::Recordset rs = b.OpenRecordset(QStringLiteral("Select Nu_CNPJ from DECLARACAO"), db::dbOpenSnapshot);
             !rs.Eof(); rs.MoveNext())
            cnpjs << rs.Valor(0).toString();
        cnpjs.sort();
        return cnpjs;
    }

    std::unique_ptr<teste::PastaPrograma> pasta;
};

TEST_F(SessaoUnica, DuasAberturasJuntasUmaSoRodaEAOutraDizPorque) {
    // The boxes, their lock's file named.
    const auto naoArquivo = [this] {
        return QStringLiteral("No lugar do arquivo de trava do programa há uma pasta ou outro item que não é um "
                              "arquivo:\n") +
               Trava() + QStringLiteral("\nRetire ou renomeie esse item e abra o programa novamente.");
    };
    const auto ilegivel = [this] {
        return QStringLiteral("Não é permitido ler o arquivo de trava do programa:\n") + Trava() +
               QStringLiteral("\nEle pode ser de outro usuário. Se ninguém estiver usando o programa nessa pasta, "
                              "apague esse arquivo e abra o programa novamente.");
    };
    const auto jaExiste = [] { return QStringLiteral("Já existe uma seção aberta para o aplicativo. "); };
    const auto semTrava = [this] { QFile::remove(Trava()); };
    const struct {
        const char* caso;
        std::function<void()> prepara; // once, before the trials
        std::function<void()> antes;   // before each trial
        int tentativas;
        bool pausa;         // the first start slowed between opening the lock's file and locking it
        bool mataSessao;    // the trial's session killed at its end, its lock left to the next
        bool semPrivilegios; // the starts bound by the modes of files, as another user
        int sessoes;
        std::function<QString()> recusa; // the box of every start that does not run
    } casos[] = {
        {"pasta limpa", nullptr, semTrava, 6, false, false, false, 1, jaExiste},
        {"trava deixada por uma sessão morta", [this] { Sessao_Morta(); }, nullptr, 6, false, true, false, 1,
         jaExiste},
        {"trava do tipo antigo com o número de um processo vivo de outro programa",
         [this] {
             QFile f(Trava());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray::number(qint64(::getpid())) + "\ntest_shell\n" +
                     QSysInfo::machineHostName().toUtf8() + "\n");
         },
         nullptr, 6, false, false, false, 1, jaExiste},
        {"a primeira mais lenta entre fazer o arquivo e travá-lo", nullptr, semTrava, 2, true, false, false, 1,
         jaExiste},
        {"a primeira mais lenta ao tomar a trava de uma sessão morta", [this] { Sessao_Morta(); }, nullptr, 2, true,
         true, false, 1, jaExiste},
        {"uma pasta no lugar da trava", [this] { ASSERT_TRUE(QDir(pasta->caminho()).mkdir("VORN2009V21.lck")); },
         nullptr, 1, false, false, false, 0, naoArquivo},
        {"a trava de outro usuário, que não pode ser lida",
         [this] { ASSERT_TRUE(teste::Arquivo_De_Outro_Usuario(Trava())); },
         nullptr, 1, false, false, true, 0, ilegivel},
    };

    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        NovaPasta();
        const QString p = pasta->caminho();
        if (c.prepara)
            c.prepara();
        if (HasFatalFailure())
            return;
        QStringList guardadas = Declaracoes();
        const QByteArray bancoAntes = Resumo(pasta->banco());
        for (int t = 0; t < c.tentativas; ++t) {
            SCOPED_TRACE(t);
            if (c.antes)
                c.antes();
            QStringList opcoes;
            if (c.semPrivilegios)
                opcoes << QStringLiteral("--sem-privilegios");
            std::unique_ptr<Partida> partidas[2];
            QString cnpjs[2];
            for (int i = 0; i < 2; ++i) {
                cnpjs[i] = QString::number(11000000000000LL + ++numero);
                partidas[i] = std::make_unique<Partida>(
                    p, cnpjs[i], i == 0 && c.pausa ? opcoes + QStringList{QStringLiteral("--pausa")} : opcoes);
                ASSERT_TRUE(partidas[i]->Espera(QStringLiteral("pronta")));
            }
            bool sessao[2] = {false, false};
            QStringList caixas[2];
            if (c.pausa) {
                // The first opens the lock's file and stops before locking it; the second
                // starts whole meanwhile; then the first locks.
                partidas[0]->Segue();
                ASSERT_TRUE(partidas[0]->Espera(QStringLiteral("aberta")));
                partidas[1]->Segue();
                sessao[1] = partidas[1]->Desfecho(caixas[1]);
                partidas[0]->Segue();
                sessao[0] = partidas[0]->Desfecho(caixas[0]);
                EXPECT_TRUE(sessao[1]) << "the start that came second while the first was slowed did not run";
            } else {
                partidas[0]->Segue();
                partidas[1]->Segue();
                for (int i = 0; i < 2; ++i)
                    sessao[i] = partidas[i]->Desfecho(caixas[i]);
            }
            ASSERT_EQ(int(sessao[0]) + int(sessao[1]), c.sessoes)
                << caixas[0].join('|').toStdString() << " / " << caixas[1].join('|').toStdString();
            for (int i = 0; i < 2; ++i) {
                if (sessao[i]) {
                    EXPECT_TRUE(caixas[i].isEmpty()) << caixas[i].join('|').toStdString();
                    // The session stores a declaration once the other start has ended.
                    ASSERT_EQ(partidas[1 - i]->Fim(), 0);
                    partidas[i]->Segue();
                    ASSERT_TRUE(partidas[i]->Espera(QStringLiteral("gravada")));
                    guardadas << cnpjs[i];
                    if (c.mataSessao) {
                        partidas[i]->Mata();
                    } else {
                        partidas[i]->Segue();
                        EXPECT_EQ(partidas[i]->Fim(), 0);
                    }
                } else {
                    EXPECT_EQ(caixas[i], QStringList{c.recusa()});
                }
            }
            for (int i = 0; i < 2; ++i) {
                if (!sessao[i]) {
                    EXPECT_EQ(partidas[i]->Fim(), 0);
                }
            }
            guardadas.sort();
            EXPECT_EQ(Declaracoes(), guardadas);
            EXPECT_FALSE(QFileInfo::exists(pasta->arquivo(QStringLiteral("NwVORN2009V21.MDB"))));
            if (c.sessoes == 0)
                EXPECT_EQ(Resumo(pasta->banco()), bancoAntes) << "a start that did not run changed the database";
            else
                EXPECT_TRUE(QFileInfo(Trava()).isFile());
        }
    }
}

// A start that ends after it took the lock (a folder it cannot write, the machine's
// regional settings or fonts, the help file, the repair, the main window's loading) holds
// no lock while its box waits: the start beside it, let go meanwhile, runs a session
// where its machine is sound, or ends at the same cause, never told of a session that
// does not run.
TEST_F(SessaoUnica, PartidaQueTerminaNaoTravaAOutraEnquantoSuaCaixaEspera) {
    std::unique_ptr<teste::PastaSomenteLeitura> somenteLeitura;
    const QStringList semPrivilegios{QStringLiteral("--sem-privilegios")};
    const struct {
        const char* caso;
        std::function<void()> prepara;
        QStringList ambas;    // options of both starts
        QStringList primeira; // of the first one only, whose box waits
        bool outraRoda;       // the second runs a session; else it ends with the first one's box
        const char* caixa;    // the beginning of the first one's box
    } casos[] = {
        {"pasta sem gravação com a trava de antes",
         [&] {
             QFile f(Trava());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.close();
             somenteLeitura = std::make_unique<teste::PastaSomenteLeitura>(pasta->caminho());
         },
         semPrivilegios, {}, false, "Não é permitido gravar na pasta do programa:"},
        {"configurações regionais", nullptr, {}, {QStringLiteral("--regional-errada")}, true,
         "Para o sistema funcionar corretamente, alterar em Configurações Regionais"},
        {"fontes", nullptr, {}, {QStringLiteral("--sem-fontes")}, true,
         "Para o sistema funcionar corretamente, desmarque"},
        {"arquivo de ajuda ausente", [this] { QFile::remove(pasta->arquivo(QStringLiteral("VORN2009V21.chm"))); },
         {}, {}, false, "Arquivo do sistema, "},
        {"banco danificado",
         [this] {
             QFile f(pasta->banco());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(100);
             f.write(QByteArray(4096, '\x5a'));
         },
         {}, {}, false, "Não foi possível reparar o Banco de Dados!"},
        {"versão do banco na carga da janela principal",
         [this] { pasta->abre().Execute(QStringLiteral("Update HEADER Set Versao = 'OUTRA'")); }, {}, {}, false,
         "Versão do banco de dados incorreta."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        NovaPasta();
        if (c.prepara)
            c.prepara();
        if (HasFatalFailure())
            return;
        Partida primeira(pasta->caminho(), QStringLiteral("11000000000001"),
                         c.ambas + c.primeira + QStringList{QStringLiteral("--caixa-espera")});
        Partida segunda(pasta->caminho(), QStringLiteral("11000000000002"), c.ambas);
        ASSERT_TRUE(primeira.Espera(QStringLiteral("pronta")));
        ASSERT_TRUE(segunda.Espera(QStringLiteral("pronta")));
        primeira.Segue();
        ASSERT_TRUE(primeira.Espera(QStringLiteral("espera")));
        // The first one's box waits: the second one starts whole.
        segunda.Segue();
        QStringList caixasSegunda;
        const bool sessao = segunda.Desfecho(caixasSegunda);
        EXPECT_EQ(sessao, c.outraRoda) << caixasSegunda.join('|').toStdString();
        if (sessao) {
            segunda.Segue();
            EXPECT_TRUE(segunda.Espera(QStringLiteral("gravada")));
            segunda.Segue();
        }
        EXPECT_EQ(segunda.Fim(), 0);
        primeira.Segue();
        QStringList caixasPrimeira;
        EXPECT_FALSE(primeira.Desfecho(caixasPrimeira));
        EXPECT_EQ(primeira.Fim(), 0);
        ASSERT_EQ(caixasPrimeira.size(), 1) << caixasPrimeira.join('|').toStdString();
        EXPECT_TRUE(caixasPrimeira[0].startsWith(QString::fromUtf8(c.caixa))) << caixasPrimeira[0].toStdString();
        if (!c.outraRoda) {
            EXPECT_EQ(caixasSegunda.join('|').toStdString(), caixasPrimeira.join('|').toStdString());
        }
        somenteLeitura.reset();
    }
}

} // namespace

// The writer of outside files: every system call of a write failing in turn, and a
// medium too small, each leave the earlier file byte for byte and nothing beside it, and
// give the file error number of the failure.

#include "platform/arquivo/arquivo_novo.h"
#include "support/banco_teste.h"
#include "support/disco_cheio.h"
#include "support/saida_falha.h"
#include "support/sosias.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using plataforma::ArquivoNovo;
using plataforma::FalhaGravacao;

namespace {

void Escreve(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Entradas(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void Esvazia(const QString& pasta) {
    for (const QString& e : Entradas(pasta))
        QFile::remove(QDir(pasta).filePath(e));
}

class ArquivoNovoTest : public ::testing::Test {
  protected:
    // A file put as the delivery file is: a body larger than the buffer at byte 10, the
    // head put at byte 0 afterwards, a tail after the body.
    std::optional<FalhaGravacao> Grava() {
        ArquivoNovo a(caminho);
        if (a.Abre() && a.Poe(10, corpo) && a.Poe(0, "CABECALHO\n") && a.Poe(10 + corpo.size(), "FIM\n") && a.Conclui())
            return std::nullopt;
        return a.Falha();
    }

    teste::PastaTemporaria pasta;
    const QString caminho = pasta.arquivo("saida.txt");
    const QByteArray anterior = "ANTERIOR\n";
    const QByteArray corpo = QByteArray(150000, 'x');
};

TEST_F(ArquivoNovoTest, CadaChamadaQueFalhaDeixaOArquivoAnterior) {
    teste::SaidaFalha saida;
    Escreve(caminho, anterior);
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_FALSE(Grava());
    EXPECT_EQ(Le(caminho), "CABECALHO\n" + corpo + "FIM\n");
    const QFileDevice::Permissions doUsuario = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    EXPECT_EQ(QFile::permissions(caminho) & ~doUsuario, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(Entradas(pasta.caminho()), QStringList{QStringLiteral("saida.txt")});
    EXPECT_GE(saida.Contagem(teste::SaidaFalha::Escrita), 3);

    struct Erro {
        int erro;
        int numero;
    };
    const Erro erros[] = {{EIO, 57}, {ENOSPC, 61}, {EDQUOT, 61}, {EROFS, 70}};
    int passos[teste::SaidaFalha::QtdChamadas];
    for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t)
        passos[t] = saida.Contagem(teste::SaidaFalha::Chamada(t));
    for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t)
        for (int k = 1; k <= passos[t]; ++k)
            for (const Erro& e : erros) {
                const auto tipo = teste::SaidaFalha::Chamada(t);
                const std::string caso = std::string(teste::SaidaFalha::Nome(tipo)) + ' ' + std::to_string(k) +
                                         ", errno " + std::to_string(e.erro);
                Escreve(caminho, anterior);
                saida.Arma(tipo, k, e.erro);
                const std::optional<FalhaGravacao> f = Grava();
                EXPECT_TRUE(saida.Falhou()) << caso;
                ASSERT_TRUE(f) << caso;
                EXPECT_EQ(f->numero, e.numero) << caso;
                EXPECT_EQ(Le(caminho), anterior) << caso;
                EXPECT_EQ(Entradas(pasta.caminho()), QStringList{QStringLiteral("saida.txt")}) << caso;
            }
}

// A medium with room for fewer bytes than the file, down to none: the disk-full error,
// the earlier file as it was; with room for every byte the file is written.
TEST_F(ArquivoNovoTest, DiscoCheio) {
    const qint64 tamanho = 10 + corpo.size() + 4;
    for (const qint64 livres : {qint64(0), qint64(9), qint64(65536), tamanho - 4, tamanho - 1, tamanho}) {
        Escreve(caminho, anterior);
        std::optional<FalhaGravacao> f;
        {
            teste::DiscoCheio disco(livres);
            f = Grava();
        }
        if (livres == tamanho) {
            EXPECT_FALSE(f) << livres;
            EXPECT_EQ(Le(caminho).size(), tamanho);
            continue;
        }
        ASSERT_TRUE(f) << livres;
        EXPECT_EQ(f->numero, 61) << livres;
        EXPECT_EQ(Le(caminho), anterior) << livres;
        EXPECT_EQ(Entradas(pasta.caminho()), QStringList{QStringLiteral("saida.txt")}) << livres;
    }
}

// The new file has no name in the folder until it is whole and synced, so that a
// program killed while it writes leaves nothing beside the earlier file. A file system
// that cannot make a file without a name gets a named one, removed on failure.
TEST_F(ArquivoNovoTest, NadaAoLadoEnquantoEscreve) {
    struct Caso {
        const char* nome;
        bool semNome; // whether the file system makes files without a name
    };
    static bool recusaSemNome = false;
    const auto abre = [](const char* arquivo, int modo, mode_t permissoes) {
        if (recusaSemNome && (modo & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return plataforma::Chamadas_Saida_Sistema().abre(arquivo, modo, permissoes);
    };
    const int teste = ::open(QFile::encodeName(pasta.caminho()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool sistemaFazSemNome = teste >= 0;
    if (sistemaFazSemNome)
        ::close(teste);
    for (const Caso& c : {Caso{"sem nome", true}, Caso{"com nome provisório", false}}) {
        if (c.semNome && !sistemaFazSemNome) {
            std::cout << "[ aviso ] o sistema de arquivos da pasta temporária não faz arquivos sem nome\n";
            continue;
        }
        recusaSemNome = !c.semNome;
        plataforma::Chamadas_Saida.abre = abre;
        Escreve(caminho, anterior);
        {
            ArquivoNovo a(caminho);
            ASSERT_TRUE(a.Abre() && a.Poe(0, corpo)) << c.nome; // more than the buffer: written out
            if (c.semNome)
                EXPECT_EQ(Entradas(pasta.caminho()).join(QLatin1Char(' ')).toStdString(), "saida.txt") << c.nome;
            else
                EXPECT_EQ(Entradas(pasta.caminho()).size(), 2) << c.nome;
            ASSERT_TRUE(a.Poe(corpo.size(), "FIM\n") && a.Conclui()) << c.nome;
        }
        EXPECT_EQ(Le(caminho), corpo + "FIM\n") << c.nome;
        EXPECT_EQ(Entradas(pasta.caminho()).join(QLatin1Char(' ')).toStdString(), "saida.txt") << c.nome;

        Escreve(caminho, anterior);
        {
            teste::SaidaFalha saida;
            plataforma::Chamadas_Saida.abre = abre;
            saida.Arma(teste::SaidaFalha::Renomeacao, 1, EIO);
            ASSERT_TRUE(Grava()) << c.nome;
        }
        EXPECT_EQ(Le(caminho), anterior) << c.nome;
        EXPECT_EQ(Entradas(pasta.caminho()).join(QLatin1Char(' ')).toStdString(), "saida.txt") << c.nome;
    }
    plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema();
}

// The new file named for the time between its naming and its rename, as a program
// killed then leaves it: a child process writes and ends at the rename. Returns the
// entries the child left beside those that stood.
QStringList Morto_Antes_De_Renomear(const QString& caminho, bool semNome) {
    const QStringList antes = Entradas(QFileInfo(caminho).absolutePath());
    // Each child draws other names than the one before, forked from the same state.
    QRandomGenerator::global()->generate();
    const pid_t filho = ::fork();
    if (filho == 0) {
        static bool recusaSemNome;
        recusaSemNome = !semNome;
        plataforma::Chamadas_Saida.abre = [](const char* c, int modo, mode_t permissoes) {
            if (recusaSemNome && (modo & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return plataforma::Chamadas_Saida_Sistema().abre(c, modo, permissoes);
        };
        plataforma::Chamadas_Saida.renomeia = [](const char*, const char*) -> int { ::_exit(0); };
        plataforma::Grava_Arquivo_Novo(caminho, "MORTO");
        ::_exit(1);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    QStringList deixadas = Entradas(QFileInfo(caminho).absolutePath());
    for (const QString& e : antes)
        deixadas.removeOne(e);
    return deixadas;
}

// What a write killed between the naming of its new file and the rename left beside the
// file is removed by the next write to that name, and only that: a file of a user
// that looks like it (a name one letter longer or shorter, another kind of entry with
// such a name, the old file's name with a suffix of the same length) and what was left
// by a write to another name stay.
TEST_F(ArquivoNovoTest, SobraDeGravacaoInterrompidaSaiNaProxima) {
    Escreve(caminho, anterior);
    // The second write killed removes what the first left, and leaves its own.
    const QStringList primeira = Morto_Antes_De_Renomear(caminho, true);
    ASSERT_EQ(primeira.size(), 1);
    const QStringList sobras = Morto_Antes_De_Renomear(caminho, false);
    ASSERT_EQ(sobras.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pasta.arquivo(primeira.first())));
    const QString outra = pasta.arquivo("saida.txt.bak");
    const QStringList deOutra = Morto_Antes_De_Renomear(outra, false);
    ASSERT_EQ(deOutra.size(), 1);
    const QString sobra = sobras.first();
    QString trocada = sobra;
    trocada[trocada.size() - 1] = trocada.back() == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    const QString sufixo = sobra.mid(QStringLiteral("saida.txt").size());
    const QStringList doUsuario{sobra + QLatin1Char('x'), sobra.chopped(1),
                                QStringLiteral("saida.txt.") + QString(sufixo.size() - 1, QLatin1Char('a')),
                                QStringLiteral("saida.txt.antigo"), QStringLiteral("saida.txt.Ab12Cd")};
    for (const QString& u : doUsuario)
        Escreve(pasta.arquivo(u), "DO USUÁRIO");
    ASSERT_TRUE(QDir(pasta.caminho()).mkdir(trocada));
    QString ligacao = sobra;
    ligacao[ligacao.size() - 2] = ligacao[ligacao.size() - 2] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    ASSERT_TRUE(QFile::link(pasta.arquivo(sobra), pasta.arquivo(ligacao)));

    ASSERT_FALSE(plataforma::Grava_Arquivo_Novo(caminho, "NOVO"));
    EXPECT_EQ(Le(caminho), "NOVO");
    QStringList esperadas = doUsuario + deOutra + QStringList{QStringLiteral("saida.txt"), trocada, ligacao};
    esperadas.sort();
    QStringList ficaram = Entradas(pasta.caminho());
    ficaram.sort();
    EXPECT_EQ(ficaram, esperadas);
    for (const QString& u : doUsuario)
        EXPECT_EQ(Le(pasta.arquivo(u)), QByteArray("DO USUÁRIO"));
}

// How a write puts its file, and the file systems it meets.
enum class Modo { Substitui, Primeira, Numerada };
struct Sistema {
    const char* nome;
    bool semNome; // whether it makes files without a name
};
const Sistema Sistemas[] = {{"sem nome", true}, {"com nome provisório", false}};

// Whether the folder's file system makes files without a name (the test is told).
bool Faz_Sem_Nome(const QString& pasta) {
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::cout << "[ aviso ] o sistema de arquivos da pasta temporária não faz arquivos sem nome\n";
        return false;
    }
    ::close(fd);
    return true;
}

// The system's calls, files without a name refused where the case says so.
bool recusaSemNome = false;
int Abre_Conforme(const char* caminho, int modo, mode_t permissoes) {
    if (recusaSemNome && (modo & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return plataforma::Chamadas_Saida_Sistema().abre(caminho, modo, permissoes);
}
void Usa_Sistema(const Sistema& s) {
    plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema();
    recusaSemNome = !s.semNome;
    plataforma::Chamadas_Saida.abre = Abre_Conforme;
}

// The names of a file that replaces nothing: the name alone, or the name, name-2, ...
std::function<QString(int)> Nomes(const QString& caminho, Modo modo) {
    return [caminho, modo](int n) {
        if (n == 1)
            return caminho;
        return modo == Modo::Numerada ? caminho + QLatin1Char('-') + QString::number(n) : QString();
    };
}

std::optional<FalhaGravacao> Grava_Como(Modo modo, const QString& caminho, const QByteArray& bytes,
                                        QString* posto = nullptr) {
    if (modo == Modo::Substitui)
        return plataforma::Grava_Arquivo_Novo(caminho, bytes);
    QString onde;
    const auto f = plataforma::Grava_Arquivo_Novo(Nomes(caminho, modo), bytes, onde);
    if (posto)
        *posto = onde;
    return f;
}

const struct {
    const char* nome;
    Modo modo;
} Modos[] = {{"substitui", Modo::Substitui}, {"primeira", Modo::Primeira}, {"numerada", Modo::Numerada}};

// Files of a user whose names look like the writer's new files stay beside the file,
// byte for byte, whatever the way of the write and the file system.
TEST_F(ArquivoNovoTest, SosiasDoUsuarioFicam) {
    const bool fazSemNome = Faz_Sem_Nome(pasta.caminho());
    for (const Sistema& s : Sistemas)
        for (const auto& m : Modos) {
            if (s.semNome && !fazSemNome)
                continue;
            const std::string caso = std::string(s.nome) + ", " + m.nome;
            Usa_Sistema(s);
            Esvazia(pasta.caminho());
            const QMap<QString, QByteArray> sosias = teste::Planta_Sosias(caminho);
            ASSERT_EQ(sosias.size(), teste::Nomes_Sosias(QStringLiteral("saida.txt")).size()) << caso;
            if (m.modo == Modo::Substitui)
                Escreve(caminho, anterior);
            QString posto;
            const std::optional<FalhaGravacao> f = Grava_Como(m.modo, caminho, "NOVO", &posto);
            EXPECT_FALSE(f) << caso << ": " << (f ? f->numero : 0);
            EXPECT_EQ(Le(caminho), "NOVO") << caso;
            EXPECT_EQ(teste::Sosias_Perdidas(sosias).join(QLatin1Char(' ')).toStdString(), "") << caso;
            EXPECT_EQ(Entradas(pasta.caminho()).size(), sosias.size() + 1) << caso;
        }
    plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema();
}

// A name as long as the system takes (255 bytes), plain and with characters of two bytes
// cut anywhere, is written in every way: the new file beside it has a name the system
// takes too.
TEST_F(ArquivoNovoTest, NomeDoTamanhoMaximo) {
    const QString cedilhas = QString(127, QChar(0x00E7));
    const QString nomes[] = {QString(251, QLatin1Char('a')) + QStringLiteral(".pdf"), QLatin1Char('x') + cedilhas,
                             QStringLiteral("xy") + cedilhas.left(126) + QLatin1Char('z')};
    const bool fazSemNome = Faz_Sem_Nome(pasta.caminho());
    for (const QString& nome : nomes) {
        ASSERT_EQ(QFile::encodeName(nome).size(), 255);
        const QString alvo = pasta.arquivo(nome);
        for (const Sistema& s : Sistemas)
            for (const auto& m : Modos) {
                if (s.semNome && !fazSemNome)
                    continue;
                for (const bool comAnterior : {false, true}) {
                    if (comAnterior && m.modo != Modo::Substitui)
                        continue;
                    const std::string caso = nome.left(3).toStdString() + ", " + s.nome + ", " + m.nome +
                                             (comAnterior ? ", sobre o anterior" : "");
                    Usa_Sistema(s);
                    Esvazia(pasta.caminho());
                    if (comAnterior)
                        Escreve(alvo, anterior);
                    const std::optional<FalhaGravacao> f = Grava_Como(m.modo, alvo, "NOVO");
                    EXPECT_FALSE(f) << caso << ": " << (f ? f->numero : 0);
                    EXPECT_EQ(Le(alvo), "NOVO") << caso;
                    EXPECT_TRUE(Entradas(pasta.caminho()) == QStringList{nome}) << caso;
                }
            }
    }
    plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema();
}

// A second write to the same name started from inside a call of the first, while the
// first's new file has its name beside the place (as another window of the program
// does): neither takes the other's new file for a leftover, both write. Over a file,
// the first one's rename comes last; at free names, the second takes the first name.
namespace sobreposta {
plataforma::ChamadasSaida sistema;
teste::SaidaFalha::Chamada onde;
std::function<void()> segunda;
void Na(teste::SaidaFalha::Chamada c) {
    if (c != onde || !segunda)
        return;
    const std::function<void()> s = std::move(segunda);
    segunda = nullptr;
    s();
}
} // namespace sobreposta

TEST_F(ArquivoNovoTest, GravacoesSobrepostasAoMesmoNome) {
    using C = teste::SaidaFalha;
    struct Caso {
        const char* nome;
        Modo modo;
        bool semNome;
        C::Chamada onde;
    };
    const Caso casos[] = {
        {"substitui, sem nome, ao fechar", Modo::Substitui, true, C::Fechamento},
        {"substitui, sem nome, ao renomear", Modo::Substitui, true, C::Renomeacao},
        {"substitui, com nome, ao escrever", Modo::Substitui, false, C::Escrita},
        {"substitui, com nome, ao renomear", Modo::Substitui, false, C::Renomeacao},
        {"numerada, com nome, ao escrever", Modo::Numerada, false, C::Escrita},
        {"numerada, com nome, ao pôr no nome livre", Modo::Numerada, false, C::RenomeacaoNova},
    };
    const bool fazSemNome = Faz_Sem_Nome(pasta.caminho());
    for (const Caso& c : casos) {
        if (c.semNome && !fazSemNome)
            continue;
        Usa_Sistema({c.nome, c.semNome});
        sobreposta::sistema = plataforma::Chamadas_Saida;
        plataforma::Chamadas_Saida.escreve = [](int fd, const void* d, size_t t, off_t p) {
            sobreposta::Na(C::Escrita);
            return sobreposta::sistema.escreve(fd, d, t, p);
        };
        plataforma::Chamadas_Saida.fecha = [](int fd) {
            sobreposta::Na(C::Fechamento);
            return sobreposta::sistema.fecha(fd);
        };
        plataforma::Chamadas_Saida.renomeia = [](const char* de, const char* para) {
            sobreposta::Na(C::Renomeacao);
            return sobreposta::sistema.renomeia(de, para);
        };
        plataforma::Chamadas_Saida.renomeiaNova = [](const char* de, const char* para) {
            sobreposta::Na(C::RenomeacaoNova);
            return sobreposta::sistema.renomeiaNova(de, para);
        };
        Esvazia(pasta.caminho());
        if (c.modo == Modo::Substitui)
            Escreve(caminho, anterior);
        std::optional<FalhaGravacao> segunda = FalhaGravacao{-1, {}};
        QString postaSegunda, postaPrimeira;
        sobreposta::onde = c.onde;
        sobreposta::segunda = [&] { segunda = Grava_Como(c.modo, caminho, "SEGUNDA", &postaSegunda); };
        const std::optional<FalhaGravacao> primeira = Grava_Como(c.modo, caminho, "PRIMEIRA", &postaPrimeira);
        EXPECT_FALSE(sobreposta::segunda) << c.nome << ": a segunda não começou";
        sobreposta::segunda = nullptr;
        EXPECT_FALSE(primeira) << c.nome << ": " << (primeira ? primeira->numero : 0) << ' '
                               << (primeira ? primeira->descricao.toStdString() : "");
        EXPECT_FALSE(segunda) << c.nome << ": " << (segunda ? segunda->numero : 0);
        QStringList esperadas{QStringLiteral("saida.txt")};
        if (c.modo == Modo::Substitui) {
            EXPECT_EQ(Le(caminho), "PRIMEIRA") << c.nome;
        } else {
            EXPECT_EQ(Le(caminho), "SEGUNDA") << c.nome;
            EXPECT_EQ(Le(caminho + QStringLiteral("-2")), "PRIMEIRA") << c.nome;
            esperadas << QStringLiteral("saida.txt-2");
        }
        EXPECT_EQ(Entradas(pasta.caminho()), esperadas) << c.nome;
    }
    plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema();
}

// A write in another process stopped between the naming of its new file and the rename,
// in three states: still running (it goes on afterwards and puts its file), gone while
// another process still holds its new file (as one on another machine, or with other
// process numbers, does), gone with the file free. A write to the name meanwhile removes
// only the last; the first then puts its file, and the second's file goes once its
// holder is gone too.
TEST_F(ArquivoNovoTest, SoSaiASobraDeQuemSeFoi) {
    enum Estado { Rodando, Segurada, Livre };
    const struct {
        const char* nome;
        Estado estado;
    } casos[] = {{"ainda gravando", Rodando}, {"segurada por outro", Segurada}, {"de um processo que se foi", Livre}};
    const bool fazSemNome = Faz_Sem_Nome(pasta.caminho());
    for (const Sistema& s : Sistemas)
        for (const auto& c : casos) {
            if (s.semNome && !fazSemNome)
                continue;
            const std::string caso = std::string(s.nome) + ", " + c.nome;
            plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema();
            Esvazia(pasta.caminho());
            Escreve(caminho, anterior);
            static int pronto[2], segue[2];
            static Estado estado;
            estado = c.estado;
            ASSERT_EQ(::pipe(pronto), 0);
            ASSERT_EQ(::pipe(segue), 0);
            QRandomGenerator::global()->generate();
            const pid_t filho = ::fork();
            if (filho == 0) {
                ::close(pronto[0]);
                ::close(segue[1]);
                Usa_Sistema(s);
                plataforma::Chamadas_Saida.renomeia = [](const char* de, const char* para) -> int {
                    if (estado == Segurada && ::fork() == 0) {
                        // The new file's holder, which outlives the process named in it.
                        char b;
                        while (::read(segue[0], &b, 1) > 0) {
                        }
                        ::_exit(0);
                    }
                    if (::write(pronto[1], "p", 1) != 1 || estado != Rodando)
                        ::_exit(0);
                    char b;
                    while (::read(segue[0], &b, 1) > 0) {
                    }
                    return plataforma::Chamadas_Saida_Sistema().renomeia(de, para);
                };
                ::_exit(plataforma::Grava_Arquivo_Novo(caminho, "DO OUTRO") ? 1 : 0);
            }
            ::close(pronto[1]);
            ::close(segue[0]);
            char b = 0;
            ASSERT_EQ(::read(pronto[0], &b, 1), 1) << caso;
            int situacao = 0;
            if (c.estado != Rodando)
                ::waitpid(filho, &situacao, 0);
            QStringList sobras = Entradas(pasta.caminho());
            sobras.removeOne(QStringLiteral("saida.txt"));
            ASSERT_EQ(sobras.size(), 1) << caso;

            EXPECT_FALSE(plataforma::Grava_Arquivo_Novo(caminho, "NOVO")) << caso;
            EXPECT_EQ(Le(caminho), "NOVO") << caso;
            EXPECT_EQ(QFileInfo::exists(pasta.arquivo(sobras.first())), c.estado != Livre) << caso;

            // The other process and the holder let go; the pipe ends when both are gone.
            ::close(segue[1]);
            while (::read(pronto[0], &b, 1) > 0) {
            }
            ::close(pronto[0]);
            if (c.estado == Rodando) {
                ::waitpid(filho, &situacao, 0);
                EXPECT_TRUE(WIFEXITED(situacao) && WEXITSTATUS(situacao) == 0) << caso << ": o outro falhou";
                EXPECT_EQ(Le(caminho), "DO OUTRO") << caso;
            } else {
                ASSERT_FALSE(plataforma::Grava_Arquivo_Novo(caminho, "NOVO")) << caso;
            }
            EXPECT_EQ(Entradas(pasta.caminho()), QStringList{QStringLiteral("saida.txt")}) << caso;
        }
    plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema();
}

// Another process holds the writer's new file in the instant after the writer made it
// (as a sweep run by a copy of the program that cannot see this process, or any other
// holder, does): the file is not the writer's. The writer neither writes nor removes
// it; it makes another, and where every file it makes is held by another it fails,
// saying why. Where the holder removed the file before letting it go, the writer makes
// another too, rather than writing a file that no longer has a name.
namespace tomada {
enum Acao { Segura, Remove };
Acao acao;
int vezes; // how many of the writer's new files are taken (0: every one)
int tomadas;
bool semNome;
std::vector<int> seguras;

int Abre(const char* caminho, int modo, mode_t permissoes) {
    const bool pedeSemNome = (modo & O_TMPFILE) == O_TMPFILE;
    if (pedeSemNome && !semNome) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = plataforma::Chamadas_Saida_Sistema().abre(caminho, modo, permissoes);
    if (fd < 0 || (vezes != 0 && tomadas == vezes) || (!pedeSemNome && !std::strstr(caminho, ".vorn-novo-")))
        return fd;
    ++tomadas;
    const QByteArray nome = pedeSemNome ? "/proc/self/fd/" + QByteArray::number(fd) : QByteArray(caminho);
    const int outro = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(outro, 0);
    EXPECT_EQ(::flock(outro, LOCK_EX | LOCK_NB), 0);
    if (acao == Remove) {
        ::unlink(caminho);
        ::close(outro);
    } else {
        seguras.push_back(outro);
    }
    return fd;
}
} // namespace tomada

TEST_F(ArquivoNovoTest, ArquivoQueOutroSeguraNaoEDoEscritor) {
    struct Caso {
        const char* nome;
        bool semNome;
        tomada::Acao acao;
        int vezes;
    };
    const Caso casos[] = {
        {"com nome, segurado uma vez", false, tomada::Segura, 1},
        {"com nome, removido por quem o segurou uma vez", false, tomada::Remove, 1},
        {"com nome, todos segurados", false, tomada::Segura, 0},
        {"com nome, todos removidos por quem os segurou", false, tomada::Remove, 0},
        {"sem nome, segurado", true, tomada::Segura, 1},
    };
    const bool fazSemNome = Faz_Sem_Nome(pasta.caminho());
    for (const Caso& c : casos) {
        if (c.semNome && !fazSemNome)
            continue;
        Esvazia(pasta.caminho());
        Escreve(caminho, anterior);
        tomada::acao = c.acao;
        tomada::vezes = c.vezes;
        tomada::tomadas = 0;
        tomada::semNome = c.semNome;
        plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema();
        plataforma::Chamadas_Saida.abre = tomada::Abre;
        const std::optional<FalhaGravacao> f = plataforma::Grava_Arquivo_Novo(caminho, "NOVO");
        plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema();

        // The files another holds stay, empty, beside the file.
        QStringList ficaram = Entradas(pasta.caminho());
        ficaram.removeOne(QStringLiteral("saida.txt"));
        EXPECT_EQ(ficaram.size(), c.acao == tomada::Segura && !c.semNome ? tomada::tomadas : 0) << c.nome;
        for (const QString& e : std::as_const(ficaram))
            EXPECT_EQ(Le(pasta.arquivo(e)), QByteArray()) << c.nome << ": " << e.toStdString();
        for (const int fd : tomada::seguras)
            ::close(fd);
        tomada::seguras.clear();

        const bool grava = c.vezes == 1 && !c.semNome;
        if (grava) {
            EXPECT_FALSE(f) << c.nome << ": " << f->numero << ' ' << f->descricao.toStdString();
            EXPECT_EQ(Le(caminho), "NOVO") << c.nome;
            EXPECT_EQ(tomada::tomadas, 1) << c.nome;
            continue;
        }
        EXPECT_TRUE(f) << c.nome;
        if (!f)
            continue;
        EXPECT_EQ(f->numero, 75) << c.nome;
        EXPECT_EQ(f->descricao, QString::fromLocal8Bit(std::strerror(EWOULDBLOCK))) << c.nome;
        EXPECT_EQ(Le(caminho), anterior) << c.nome;
    }
}

// A file system with neither files without a name, a rename that replaces nothing, nor
// second names: a file that replaces nothing is written all the same at the first free
// name, replacing nothing; each call of the write failing in turn gives the file error of
// its own failure and leaves the folder as it was, nothing made at a name.
TEST_F(ArquivoNovoTest, SistemaSemLigacoes) {
    teste::SaidaFalha saida;
    saida.RecusaSemNome(true);
    saida.SemLigacoes(true);
    struct Erro {
        int erro;
        int numero;
    };
    const Erro erros[] = {{EIO, 57}, {ENOSPC, 61}, {EACCES, 70}};
    for (const Modo modo : {Modo::Primeira, Modo::Numerada}) {
        const bool tomado = modo == Modo::Numerada; // the first name taken by an earlier file
        const auto prepara = [&] {
            Esvazia(pasta.caminho());
            if (tomado)
                Escreve(caminho, anterior);
        };
        prepara();
        const QStringList antes = Entradas(pasta.caminho());
        saida.Conta();
        QString posto;
        const std::optional<FalhaGravacao> f = Grava_Como(modo, caminho, "NOVO", &posto);
        ASSERT_FALSE(f) << tomado << ": " << f->numero << ' ' << f->descricao.toStdString();
        EXPECT_EQ(posto, tomado ? caminho + QStringLiteral("-2") : caminho);
        EXPECT_EQ(Le(posto), "NOVO");
        if (tomado) {
            EXPECT_EQ(Le(caminho), anterior);
        }
        EXPECT_EQ(Entradas(pasta.caminho()).size(), antes.size() + 1);

        int passos[teste::SaidaFalha::QtdChamadas];
        for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t)
            passos[t] = saida.Contagem(teste::SaidaFalha::Chamada(t));
        EXPECT_GE(passos[teste::SaidaFalha::SegundoNome], 1);
        for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t)
            for (int k = 1; k <= passos[t]; ++k)
                for (const Erro& e : erros) {
                    const auto tipo = teste::SaidaFalha::Chamada(t);
                    const std::string caso = std::to_string(tomado) + ' ' + teste::SaidaFalha::Nome(tipo) + ' ' +
                                             std::to_string(k) + ", errno " + std::to_string(e.erro);
                    prepara();
                    saida.Arma(tipo, k, e.erro);
                    const std::optional<FalhaGravacao> falha = Grava_Como(modo, caminho, "NOVO");
                    EXPECT_TRUE(saida.Falhou()) << caso;
                    ASSERT_TRUE(falha) << caso;
                    EXPECT_EQ(falha->numero, e.numero) << caso;
                    EXPECT_EQ(Entradas(pasta.caminho()), antes) << caso;
                    if (tomado) {
                        EXPECT_EQ(Le(caminho), anterior) << caso;
                    }
                }
    }
}

// The bytes land where they were put whatever the pieces: many small ones that fill the
// buffer again and again, one larger than the buffer alone or after small ones, a piece
// put back before the end (as the header is), and small ones after a large one. The
// file is set against the same pieces laid in memory.
TEST_F(ArquivoNovoTest, PedacosEmQualquerOrdem) {
    struct Pedaco {
        qint64 posicao; // -1: right after the previous piece
        QByteArray bytes;
    };
    const auto linhas = [](int n, char c) {
        QList<Pedaco> p;
        for (int i = 0; i < n; ++i)
            p.append({-1, QByteArray(97 + i % 50, char(c + i % 7)) + "\r\n"});
        return p;
    };
    const QByteArray grande(200000, 'g');
    struct Caso {
        const char* nome;
        QList<Pedaco> pedacos;
    };
    QList<Pedaco> pequenasGrandePequenas = linhas(500, 'a');
    pequenasGrandePequenas.append({-1, grande});
    pequenasGrandePequenas.append(linhas(900, 'k'));
    QList<Pedaco> comCabecalho{{377, QByteArray()}};
    comCabecalho.append(linhas(2000, 'A'));
    comCabecalho.append({0, QByteArray(376, 'H') + "\r"});
    comCabecalho.append({-2, "FIM\r\n"}); // -2: after the longest end reached
    QList<Pedaco> grandeNoInicio{{0, grande}};
    grandeNoInicio.append(linhas(10, 'q'));
    grandeNoInicio.append({-1, grande});
    const Caso casos[] = {
        {"pequenas que enchem o buffer muitas vezes", linhas(3000, 'a')},
        {"pequenas, uma maior que o buffer, pequenas", pequenasGrandePequenas},
        {"cabeçalho posto depois das linhas", comCabecalho},
        {"grandes no início e depois de pequenas", grandeNoInicio},
    };
    for (const Caso& c : casos) {
        QByteArray esperado;
        qint64 fim = 0, maior = 0;
        ArquivoNovo a(caminho);
        ASSERT_TRUE(a.Abre()) << c.nome;
        for (const Pedaco& p : c.pedacos) {
            const qint64 em = p.posicao == -1 ? fim : p.posicao == -2 ? maior : p.posicao;
            if (esperado.size() < em + p.bytes.size())
                esperado.resize(em + p.bytes.size(), '\0');
            std::copy(p.bytes.begin(), p.bytes.end(), esperado.begin() + em);
            ASSERT_TRUE(a.Poe(em, p.bytes)) << c.nome;
            fim = em + p.bytes.size();
            maior = std::max(maior, fim);
        }
        ASSERT_TRUE(a.Conclui()) << c.nome;
        const QByteArray lido = Le(caminho);
        EXPECT_EQ(lido.size(), esperado.size()) << c.nome;
        EXPECT_TRUE(lido == esperado) << c.nome;
    }
}

} // namespace

// A folder is made with its missing parents; each folder creation that fails gives the
// file error number of its error and leaves none of the folders it made; a file in the
// way or as a parent is a path error; a folder there already is kept without a call.
TEST_F(ArquivoNovoTest, CriaPastaDizOQueFalhou) {
    const QString funda = pasta.arquivo("a/b/c");
    teste::SaidaFalha saida;
    QStringList feitas;
    ASSERT_FALSE(plataforma::Cria_Pasta(funda, &feitas));
    EXPECT_EQ(feitas, (QStringList{pasta.arquivo("a"), pasta.arquivo("a/b"), funda}));
    EXPECT_EQ(saida.Contagem(teste::SaidaFalha::CriacaoPasta), 3);
    saida.Conta();
    ASSERT_FALSE(plataforma::Cria_Pasta(funda, &feitas));
    EXPECT_EQ(saida.Contagem(teste::SaidaFalha::CriacaoPasta), 0);
    EXPECT_EQ(feitas.size(), 3);
    ASSERT_TRUE(QDir(pasta.arquivo("a")).removeRecursively());

    struct Erro {
        int erro;
        int numero;
    };
    for (const Erro e :
         {Erro{ENOSPC, 61}, Erro{EDQUOT, 61}, Erro{EIO, 57}, Erro{EACCES, 70}, Erro{EROFS, 70}})
        for (int k = 1; k <= 3; ++k) {
            saida.Arma(teste::SaidaFalha::CriacaoPasta, k, e.erro);
            feitas.clear();
            const std::optional<FalhaGravacao> f = plataforma::Cria_Pasta(funda, &feitas);
            ASSERT_TRUE(f) << k << ' ' << e.erro;
            EXPECT_EQ(f->numero, e.numero) << k << ' ' << e.erro;
            EXPECT_TRUE(feitas.isEmpty()) << k << ' ' << e.erro;
            EXPECT_TRUE(Entradas(pasta.caminho()).isEmpty()) << k << ' ' << e.erro;
        }
    saida.Conta();

    Escreve(pasta.arquivo("arquivo"), anterior);
    const std::optional<FalhaGravacao> noCaminho = plataforma::Cria_Pasta(pasta.arquivo("arquivo"));
    ASSERT_TRUE(noCaminho);
    EXPECT_EQ(noCaminho->numero, 75);
    const std::optional<FalhaGravacao> comoPai = plataforma::Cria_Pasta(pasta.arquivo("arquivo/d"));
    ASSERT_TRUE(comoPai);
    EXPECT_EQ(comoPai->numero, 76);
    EXPECT_EQ(Le(pasta.arquivo("arquivo")), anterior);
}

namespace {

// A file put in place of another keeps who may use it, whatever this process's mask: its
// permissions, its group and, where this user may give a file away (root), its owner. So
// a database the users of a folder share, or a file a user opened to a group, stays
// theirs. Every way the program puts a file in place of another: the writer, with a file
// made without a name or named from the start, and a copy renamed over the database (its
// compaction, an installation).
TEST(ArquivoNoLugar, GuardaPermissoesGrupoEDonoDoAnterior) {
    const bool root = ::geteuid() == 0;
    // A group other than this user's own: one of its others, or one of the test's as root.
    std::optional<gid_t> grupo;
    if (root) {
        grupo = 4242;
    } else {
        std::vector<gid_t> grupos(size_t(std::max(0, ::getgroups(0, nullptr))));
        grupos.resize(size_t(std::max(0, ::getgroups(int(grupos.size()), grupos.data()))));
        for (const gid_t g : grupos)
            if (g != ::getegid())
                grupo = g;
    }
    const uid_t dono = root ? 4243 : ::geteuid();
    const struct {
        const char* nome;
        std::function<bool(const QString&)> poe;
    } formas[] = {
        {"gravador, arquivo sem nome",
         [](const QString& c) { return !plataforma::Grava_Arquivo_Novo(c, QByteArrayLiteral("NOVO")); }},
        {"gravador, arquivo com nome",
         [](const QString& c) {
             teste::SaidaFalha saida;
             saida.RecusaSemNome(true);
             return !plataforma::Grava_Arquivo_Novo(c, QByteArrayLiteral("NOVO"));
         }},
        {"cópia renomeada sobre o banco",
         [](const QString& c) {
             Escreve(c + QStringLiteral(".novo"), QByteArrayLiteral("NOVO"));
             db::Banco::SubstituiArquivo(c + QStringLiteral(".novo"), c);
             return true;
         }},
    };
    const struct {
        mode_t modo;
        bool doGrupo; // the file given to the other group
    } anteriores[] = {{0666, false}, {0664, true}, {0640, true}, {0600, false}};
    teste::PastaTemporaria pasta;
    const QString caminho = pasta.arquivo(QStringLiteral("VORN2009V21.MDB"));
    const QByteArray nome = QFile::encodeName(caminho);
    const mode_t mascara = ::umask(022);
    for (const auto& f : formas)
        for (const auto& a : anteriores) {
            SCOPED_TRACE(testing::Message() << f.nome << ", " << std::oct << a.modo << (a.doGrupo ? " do grupo" : ""));
            QFile::remove(caminho);
            Escreve(caminho, QByteArrayLiteral("ANTERIOR"));
            ASSERT_EQ(::chown(nome.constData(), dono, a.doGrupo && grupo ? *grupo : gid_t(-1)), 0) << std::strerror(errno);
            ASSERT_EQ(::chmod(nome.constData(), a.modo), 0);
            struct stat antes {}, depois {};
            ASSERT_EQ(::stat(nome.constData(), &antes), 0);
            ASSERT_TRUE(f.poe(caminho));
            ASSERT_EQ(::stat(nome.constData(), &depois), 0);
            EXPECT_EQ(Le(caminho), "NOVO");
            EXPECT_NE(depois.st_ino, antes.st_ino);
            EXPECT_EQ(depois.st_mode & 07777, a.modo);
            EXPECT_EQ(depois.st_gid, antes.st_gid);
            EXPECT_EQ(depois.st_uid, antes.st_uid);
        }
    ::umask(mascara);
    if (!grupo)
        GTEST_SKIP() << "no group of this user's other than its own: the group was not changed";
}

} // namespace

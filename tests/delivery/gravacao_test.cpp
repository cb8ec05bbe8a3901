// The writer over real files: the check of the place, the refusals before anything is
// written, and failures in the middle, after which no new file stands and an older
// one is as it was.

#include "entrega_teste.h"

#include "data/caches.h"
#include "delivery/saida_zol.h"
#include "support/disco_cheio.h"
#include "support/saida_falha.h"
#include "support/sosias.h"
#include "shell/mensagens.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

using namespace entrega;

namespace {

const QString Recibo = QStringLiteral("O Recibo será impresso somente após a transmissão da declaração.");

class Gravacao_ : public EntregaTeste {
  protected:
    void SetUp() override {
        EntregaTeste::SetUp();
        RegNovaDeclaracao e = Escolhas(CNPJ_A, "1", "2", "1");
        e.In_Doacoes_Eleitorais = "1";
        id = Nova(e, false);
        Banco_Dados.Execute(QStringLiteral("Insert into PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais) Values (?, '249')"),
                            {id});
        nome = QStringLiteral("11222333000181-VORN-2009-2008-ORIGI.dec");
        recibo = QStringLiteral("11222333000181-VORN-2009-2008-ORIGI.rec");
        pastaPropria = QDir(pasta->caminho()).filePath(QStringLiteral("Declaracoes Gravadas/11222333000181-VORN-2009-2008-ORIGI"));
    }
    void Escreve(const QString& pastaAlvo, const QString& arquivo, const QByteArray& conteudo = "OLD") {
        QDir().mkpath(pastaAlvo);
        QFile f(QDir(pastaAlvo).filePath(arquivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    QStringList Conteudo(const QString& p) const {
        return QDir(p).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    qint32 id = 0;
    QString nome, recibo, pastaPropria;
};

struct CasoLugar {
    const char* descricao;
    bool propria;                      // the program's own place, or another unit
    std::initializer_list<const char*> antes; // entries before ("D" the delivery file, "R" its receipt)
    std::initializer_list<int> respostas;
    std::initializer_list<const char*> mensagens; // codes shown, "fim" the closing message
    ResultadoGravacao resultado;
};

TEST_F(Gravacao_, ConferenciaDoLugar) {
    using R = ResultadoGravacao;
    const CasoLugar casos[] = {
        {"primeira gravação", true, {}, {}, {"fim"}, R::Gravada},
        {"arquivo anterior, substitui", true, {"D"}, {vbYes}, {"001130", "fim"}, R::Gravada},
        {"arquivo anterior, não substitui", true, {"D"}, {vbNo}, {"001130"}, R::Recusada},
        {"transmitida", true, {"D", "R"}, {}, {"001160"}, R::Recusada},
        {"outro arquivo", true, {"x.txt"}, {vbCancel}, {"001170"}, R::Recusada},
        {"outro arquivo antes do da declaração", true, {"D", "a.txt"}, {vbOK, vbCancel}, {"001170", "001170"}, R::Recusada},
        {"só o recibo", true, {"R"}, {vbCancel}, {"001170"}, R::Recusada},
        // A new file left by a write whose process is gone (no process has that number) is
        // the writer's, not an entry of the place.
        {"temporário esquecido", true, {".D.vorn-novo-4999999-Ab12Cd"}, {}, {"fim"}, R::Gravada},
        {"outra unidade vazia", false, {}, {}, {"fim"}, R::Gravada},
        {"outra unidade, arquivo anterior", false, {"D"}, {vbYes}, {"001130", "fim"}, R::Gravada},
        {"outra unidade, transmitida", false, {"D", "R"}, {vbCancel}, {"001120"}, R::Recusada},
        {"outra unidade, outro arquivo", false, {"zz.doc"}, {vbCancel}, {"001120"}, R::Recusada},
    };
    int n = 0;
    for (const CasoLugar& c : casos) {
        const QString unidade = c.propria ? QString() : pasta->arquivo(QStringLiteral("unidade%1").arg(++n));
        const QString lugar = c.propria ? pastaPropria : unidade;
        QDir(pastaPropria).removeRecursively();
        QDir().mkpath(lugar);
        for (const char* e : c.antes) {
            const QString x = QString::fromUtf8(e);
            Escreve(lugar, x == QLatin1String("D")   ? nome
                           : x == QLatin1String("R") ? recibo
                           : x.startsWith(QLatin1String("D.")) ? nome + x.mid(1)
                           : x.startsWith(QLatin1String(".D.")) ? QLatin1Char('.') + nome + x.mid(2)
                                                                : x);
        }
        const QStringList antes = Conteudo(lugar);
        tela.caixas.clear();
        // Answers beyond the script give up, so that a question asked once too often
        // shows in the messages instead of running on.
        tela.respostas.assign(c.respostas.begin(), c.respostas.end());
        tela.respostas.insert(tela.respostas.end(), {vbCancel, vbCancel});
        const Gravacao g = Grava(id, unidade);
        EXPECT_EQ(g.resultado, c.resultado) << c.descricao;
        QStringList esperadas;
        for (const char* m : c.mensagens)
            esperadas << (QLatin1String(m) == QLatin1String("fim")
                              ? Recibo
                              : Compoe_Mensagem(QLatin1String(m), QFileInfo(lugar).fileName()));
        EXPECT_EQ(tela.Textos(), esperadas) << c.descricao;
        if (c.resultado == R::Gravada) {
            EXPECT_EQ(g.caminho, QDir(lugar).filePath(nome)) << c.descricao;
            EXPECT_TRUE(Le(g.caminho).startsWith("VORN    ")) << c.descricao;
        } else {
            EXPECT_EQ(Conteudo(lugar), antes) << c.descricao; // nothing written, nothing removed
            if (QFile::exists(QDir(lugar).filePath(nome))) {
                EXPECT_EQ(Le(QDir(lugar).filePath(nome)), QByteArray("OLD")) << c.descricao;
            }
        }
    }
}

// A file of a user whose name looks like the writer's new file, alone beside the
// declaration's file in the program's own place or on another unit, is another entry
// of the place: the user is asked to clear the place, and nothing is written or removed.
TEST_F(Gravacao_, SosiaDoUsuarioEOutraEntrada) {
    for (const bool propria : {true, false})
        for (const QString& sosia : teste::Nomes_Sosias(nome)) {
            const std::string caso = (propria ? "própria, " : "outra unidade, ") + sosia.toStdString();
            const QString unidade = propria ? QString() : pasta->arquivo(QStringLiteral("unidade-sosias"));
            const QString lugar = propria ? pastaPropria : unidade;
            ASSERT_FALSE(lugar.isEmpty());
            QDir(lugar).removeRecursively();
            Escreve(lugar, nome);
            Escreve(lugar, sosia, "DO USUÁRIO");
            const QStringList antes = Conteudo(lugar);
            tela.caixas.clear();
            tela.respostas = {vbCancel, vbCancel};
            const Gravacao g = Grava(id, unidade);
            EXPECT_EQ(g.resultado, ResultadoGravacao::Recusada) << caso;
            EXPECT_EQ(tela.Textos(), QStringList{Compoe_Mensagem(propria ? QStringLiteral("001170")
                                                                         : QStringLiteral("001120"),
                                                                  QFileInfo(lugar).fileName())})
                << caso;
            EXPECT_EQ(Conteudo(lugar), antes) << caso;
            EXPECT_EQ(Le(QDir(lugar).filePath(nome)), QByteArray("OLD")) << caso;
            EXPECT_EQ(Le(QDir(lugar).filePath(sosia)), QByteArray("DO USUÁRIO")) << caso;
        }
}

// An entry with the writer's name for the declaration's new file, beside the
// declaration's file: only what the writer's next write removes (a regular file of a
// writing process that is gone, which nobody holds) is not an entry of the place. The
// new file of a write of another process that is still running, a folder of that name
// and a file another holds are: the user is asked to clear the place, and nothing is
// written or removed.
TEST_F(Gravacao_, NovoArquivoDoEscritorAoLadoDaDeclaracao) {
    enum Tipo { Arquivo, Pasta, Segurado };
    const QString deMorto = QLatin1Char('.') + nome + QStringLiteral(".vorn-novo-4999999-Ab12Cd");
    const QString deVivo = QLatin1Char('.') + nome + QStringLiteral(".vorn-novo-%1-Ab12Cd").arg(::getppid());
    const struct {
        const char* descricao;
        QString nome;
        Tipo tipo;
        bool entrada; // an entry of the place
    } casos[] = {
        {"de uma gravação de outro processo que ainda roda", deVivo, Arquivo, true},
        {"pasta com o nome", deMorto, Pasta, true},
        {"segurado por outro", deMorto, Segurado, true},
        {"sobra de uma gravação que se foi", deMorto, Arquivo, false},
    };
    for (const auto& c : casos) {
        QDir(pastaPropria).removeRecursively();
        Escreve(pastaPropria, nome);
        const QString novo = QDir(pastaPropria).filePath(c.nome);
        if (c.tipo == Pasta)
            ASSERT_TRUE(QDir().mkpath(novo)) << c.descricao;
        else
            Escreve(pastaPropria, c.nome, "DO ESCRITOR");
        const int trava = c.tipo == Segurado ? ::open(QFile::encodeName(novo).constData(), O_RDONLY | O_CLOEXEC) : -1;
        if (c.tipo == Segurado) {
            ASSERT_EQ(::flock(trava, LOCK_EX | LOCK_NB), 0) << c.descricao;
        }
        const auto solta = qScopeGuard([trava] {
            if (trava >= 0)
                ::close(trava);
        });
        const QStringList antes = Conteudo(pastaPropria);
        tela.caixas.clear();
        tela.respostas = {c.entrada ? vbCancel : vbYes, vbCancel, vbCancel};
        const Gravacao g = Grava(id);
        const QString pastaNome = QFileInfo(pastaPropria).fileName();
        if (c.entrada) {
            EXPECT_EQ(g.resultado, ResultadoGravacao::Recusada) << c.descricao;
            EXPECT_EQ(tela.Textos(), QStringList{Compoe_Mensagem(QStringLiteral("001170"), pastaNome)}) << c.descricao;
            EXPECT_EQ(Conteudo(pastaPropria), antes) << c.descricao;
            EXPECT_EQ(Le(QDir(pastaPropria).filePath(nome)), QByteArray("OLD")) << c.descricao;
        } else {
            EXPECT_EQ(g.resultado, ResultadoGravacao::Gravada) << c.descricao;
            EXPECT_EQ(tela.Textos(), (QStringList{Compoe_Mensagem(QStringLiteral("001130"), pastaNome), Recibo}))
                << c.descricao;
            EXPECT_EQ(Conteudo(pastaPropria), QStringList{nome}) << c.descricao;
            EXPECT_TRUE(Le(g.caminho).startsWith("VORN    ")) << c.descricao;
        }
    }
}

// The place from outside: the unit the dialog hands over, and what stands in the program's
// own place. A unit or declaration folder that is a link a user made to a real folder is
// that folder; a link at the file's own name is not the declaration's file, so nothing is
// ever written through it outside the place; whatever is not a folder cannot be read.
struct CasoCaminho {
    const char* descricao;
    // Sets the case up below raiz (the program folder), with fora a folder outside every
    // place; returns the unit ("" for the program's own place).
    std::function<QString(const QString& raiz, const QString& fora)> prepara;
    const char* mensagem;  // the catalogue code of the first box ("" none but the closing one)
    const char* gravadoEm; // the file's folder after, below raiz ("" nowhere)
};

TEST_F(Gravacao_, CaminhosDeFora) {
    const auto link = [](const QString& alvo, const QString& nomeLink) {
        QDir().mkpath(QFileInfo(nomeLink).path());
        EXPECT_TRUE(QFile::link(alvo, nomeLink)) << nomeLink.toStdString();
    };
    const QString nomeArquivo = nome;
    const QString propria =
        QStringLiteral("Declaracoes Gravadas/11222333000181-VORN-2009-2008-ORIGI");
    const CasoCaminho casos[] = {
        {"unidade com ..",
         [](const QString& r, const QString&) {
             QDir().mkpath(r + QStringLiteral("/midia"));
             QDir().mkpath(r + QStringLiteral("/outra"));
             return r + QStringLiteral("/midia/../outra");
         },
         "", "outra"},
        {"unidade é link para pasta de fora",
         [&](const QString& r, const QString& f) {
             link(f, r + QStringLiteral("/midia"));
             return r + QStringLiteral("/midia");
         },
         "", "fora"},
        {"unidade é link pendente",
         [&](const QString& r, const QString& f) {
             link(f + QStringLiteral("/sumiu"), r + QStringLiteral("/midia"));
             return r + QStringLiteral("/midia");
         },
         "001110", ""},
        {"unidade com quebra de linha",
         [](const QString& r, const QString&) {
             QDir().mkpath(r + QStringLiteral("/mí\ndia"));
             return r + QStringLiteral("/mí\ndia");
         },
         "", "mí\ndia"},
        {"arquivo no lugar da unidade",
         [this](const QString& r, const QString&) {
             Escreve(r, QStringLiteral("midia"));
             return r + QStringLiteral("/midia");
         },
         "001110", ""},
        {"arquivo da declaração é link pendente para fora",
         [&](const QString& r, const QString& f) {
             link(f + QLatin1Char('/') + nomeArquivo, r + QStringLiteral("/midia/") + nomeArquivo);
             return r + QStringLiteral("/midia");
         },
         "001120", ""},
        {"arquivo da declaração é link para arquivo de fora",
         [&](const QString& r, const QString& f) {
             Escreve(f, QStringLiteral("alheio.txt"));
             link(f + QStringLiteral("/alheio.txt"), r + QStringLiteral("/midia/") + nomeArquivo);
             return r + QStringLiteral("/midia");
         },
         "001120", ""},
        {"arquivo no lugar das declarações gravadas",
         [this](const QString& r, const QString&) {
             Escreve(r, QStringLiteral("Declaracoes Gravadas"));
             return QString();
         },
         "990052", ""},
        {"arquivo no lugar da pasta da declaração",
         [&](const QString& r, const QString&) {
             Escreve(QFileInfo(r + QLatin1Char('/') + propria).path(),
                     QFileInfo(propria).fileName());
             return QString();
         },
         "990075", ""},
        {"pasta da declaração é link pendente",
         [&](const QString& r, const QString& f) {
             link(f + QStringLiteral("/sumiu"), r + QLatin1Char('/') + propria);
             return QString();
         },
         "990075", ""},
        {"pasta da declaração é link para pasta de fora",
         [&](const QString& r, const QString& f) {
             link(f, r + QLatin1Char('/') + propria);
             return QString();
         },
         "", "fora"},
        {"recibo da declaração é link na própria pasta",
         [&](const QString& r, const QString& f) {
             Escreve(f, QStringLiteral("alheio.txt"));
             link(f + QStringLiteral("/alheio.txt"),
                  r + QLatin1Char('/') + propria + QLatin1Char('/') + recibo);
             return QString();
         },
         "001170", ""},
    };
    int n = 0;
    for (const CasoCaminho& c : casos) {
        // A program folder of its own per case, so that nothing of one case meets the next.
        const QString raiz = pasta->arquivo(QStringLiteral("caso%1").arg(++n));
        const QString fora = pasta->arquivo(QStringLiteral("fora%1").arg(n));
        QDir().mkpath(raiz);
        QDir().mkpath(fora);
        PastaPrograma = raiz;
        const QString unidade = c.prepara(raiz, fora);
        const QStringList antesFora = Conteudo(fora);
        tela.caixas.clear();
        // Yes to a replacement, then Cancel: a link taken for the file would be written through.
        tela.respostas = {vbYes, vbCancel, vbCancel};
        const Gravacao g = Grava(id, unidade);
        const QString onde = QString::fromUtf8(c.gravadoEm);
        if (*c.mensagem) {
            ASSERT_FALSE(tela.caixas.isEmpty()) << c.descricao;
            const QString catalogo = Obtem_Mensagem(QLatin1String(c.mensagem));
            EXPECT_TRUE(
                tela.caixas[0].texto.startsWith(catalogo.left(catalogo.indexOf(QLatin1Char('#')))))
                << c.descricao << ": " << tela.caixas[0].texto.toStdString();
        }
        if (onde.isEmpty()) {
            EXPECT_NE(g.resultado, ResultadoGravacao::Gravada) << c.descricao;
            EXPECT_EQ(Conteudo(fora), antesFora) << c.descricao; // nothing written outside
            if (QFile::exists(fora + QStringLiteral("/alheio.txt"))) {
                EXPECT_EQ(Le(fora + QStringLiteral("/alheio.txt")), QByteArray("OLD"))
                    << c.descricao;
            }
            continue;
        }
        EXPECT_EQ(g.resultado, ResultadoGravacao::Gravada) << c.descricao;
        EXPECT_EQ(tela.Textos(), QStringList{Recibo}) << c.descricao;
        const QString pastaArquivo =
            onde == QLatin1String("fora") ? fora : raiz + QLatin1Char('/') + onde;
        EXPECT_TRUE(Le(pastaArquivo + QLatin1Char('/') + nome).startsWith("VORN    "))
            << c.descricao;
    }
}

TEST_F(Gravacao_, UnidadeIlegivelCancelada) {
    tela.respostas = {vbRetry, vbCancel};
    const Gravacao g = Grava(id, pasta->arquivo(QStringLiteral("sem-disquete")));
    EXPECT_EQ(g.resultado, ResultadoGravacao::Cancelada);
    EXPECT_EQ(Gravacao_Cancelada, -1);
    EXPECT_EQ(tela.Textos(), QStringList({Compoe_Mensagem(QStringLiteral("001110")),
                                          Compoe_Mensagem(QStringLiteral("001110"))}));
}

TEST_F(Gravacao_, RecusasAntesDeGravar) {
    struct Caso {
        const char* descricao;
        VereditoVerificacao veredito;
        std::function<void()> prepara;
        QString mensagem;
    };
    const QString f03 = Obtem_Dado_Ficha(QStringLiteral("03"), 2).toString();
    const Caso casos[] = {
        {"verificação não concluída", {id, false, 0, 0}, [] {}, Compoe_Mensagem(QStringLiteral("001180"))},
        {"verificação com erros", {id, true, 2, 0}, [] {}, Compoe_Mensagem(QStringLiteral("001180"))},
        {"verificação de outra declaração", {id + 1, true, 0, 0}, [] {}, Compoe_Mensagem(QStringLiteral("001180"))},
        {"ficha fora do dicionário",
         {id, true, 0, 0},
         // A database whose dictionary lacks the sheet: the dictionary is read once per
         // open database, and the cases before have read it whole, so the database is
         // opened again as the program finds it.
         [&] {
             Banco_Dados.Execute(QStringLiteral("Delete from DIC_LINHAS Where Nu_Ficha = '41'"));
             Banco_Dados.Execute(QStringLiteral("Delete from DIC_FICHAS Where Nu_Ficha = '41'"));
             Banco_Dados.Close();
             Banco_Dados = pasta->abre();
         },
         Compoe_Mensagem(QStringLiteral("001210"), QStringLiteral("41"))},
        {"sem representante",
         {id, true, 0, 0},
         [&] { Banco_Dados.Execute(QStringLiteral("Delete from REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?"), {id}); },
         Compoe_Mensagem(QStringLiteral("001240"), f03)},
    };
    for (const Caso& c : casos) {
        c.prepara();
        tela.caixas.clear();
        const Gravacao g = entrega::GravarDisqueteZOL(id, QString(), c.veredito);
        EXPECT_EQ(g.resultado, ResultadoGravacao::Recusada) << c.descricao;
        EXPECT_EQ(tela.Textos(), QStringList{c.mensagem}) << c.descricao;
        EXPECT_FALSE(QDir(pastaPropria).exists()) << c.descricao;
    }
}

// A record refused in the middle of the file: the message names the sheet and the
// field, and the older file stays as it was.
TEST_F(Gravacao_, RegistroRecusadoNoMeio) {
    struct Caso {
        const char* descricao;
        const char* sql;
        QString mensagem;
    };
    const QString invalido = QStringLiteral("Registro referente a ficha < 02 > contem algum caracter inválido.\nCampo: ");
    const Caso casos[] = {
        {"porcentagem", "Update DECLARACAO Set No_Logradouro = 'Rua 10% Norte'", QString()},
        {"ponto e vírgula", "Update DECLARACAO Set No_Logradouro = 'Rua A;B'", QString()},
        {"igual", "Update DECLARACAO Set No_Logradouro = 'Rua A=B'", QString()},
        {"valor largo",
         "Insert into PJ_DOACOES_ELEITORAIS (In_Declaracao, Valor) Select In_Declaracao, 1e13 from DECLARACAO",
         Compoe_Mensagem(QStringLiteral("001190"), QStringLiteral("57"), QStringLiteral("Valor"), 14)},
    };
    const QString campo = QStringLiteral("Logradouro");
    for (const Caso& c : casos) {
        QDir(pastaPropria).removeRecursively();
        Escreve(pastaPropria, nome);
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Logradouro = 'Rua Norte'"));
        Banco_Dados.Execute(QStringLiteral("Delete from PJ_DOACOES_ELEITORAIS"));
        Banco_Dados.Execute(QLatin1String(c.sql));
        tela.caixas.clear();
        tela.respostas = {vbYes};
        const Gravacao g = Grava(id);
        EXPECT_EQ(g.resultado, ResultadoGravacao::Recusada) << c.descricao;
        ASSERT_EQ(tela.caixas.size(), 2) << c.descricao;
        EXPECT_EQ(tela.caixas[1].texto, c.mensagem.isEmpty() ? invalido + campo : c.mensagem) << c.descricao;
        EXPECT_EQ(Conteudo(pastaPropria), QStringList{nome}) << c.descricao;
        EXPECT_EQ(Le(QDir(pastaPropria).filePath(nome)), QByteArray("OLD")) << c.descricao;
    }
}

TEST_F(Gravacao_, DispositivoFalhaNoMeio) {
    Preenche(id); // a file of some size
    Escreve(pastaPropria, nome);
    teste::SaidaFalha saida;
    saida.Arma(teste::SaidaFalha::Escrita, 1, EIO);
    tela.respostas = {vbYes, vbCancel};
    EXPECT_EQ(Grava(id).resultado, ResultadoGravacao::Falhou);
    EXPECT_EQ(tela.Textos(), QStringList({Compoe_Mensagem(QStringLiteral("001130")), Compoe_Mensagem(QStringLiteral("990057"))}));
    EXPECT_EQ(Conteudo(pastaPropria), QStringList{nome});
    EXPECT_EQ(Le(QDir(pastaPropria).filePath(nome)), QByteArray("OLD"));

    // Retry: the place is checked again and the whole file written from its start.
    saida.Arma(teste::SaidaFalha::Escrita, 1, EIO);
    tela.caixas.clear();
    tela.respostas = {vbYes, vbRetry, vbYes};
    const Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, ResultadoGravacao::Gravada);
    EXPECT_EQ(tela.Textos().first(), Compoe_Mensagem(QStringLiteral("001130")));
    EXPECT_EQ(tela.Textos().last(), Recibo);
    EXPECT_EQ(Conteudo(pastaPropria), QStringList{nome});
    EXPECT_GT(Le(g.caminho).size(), 20000);

    // The same declaration written in one go gives the same bytes.
    const QByteArray primeira = Le(g.caminho);
    saida.Conta();
    tela.respostas = {vbYes};
    ASSERT_EQ(Grava(id).resultado, ResultadoGravacao::Gravada);
    EXPECT_EQ(Le(g.caminho), primeira);
}

// On a medium without unnamed files, a write that fails with the medium gone and whose
// new file cannot be removed leaves that file beside the declaration's. It is this
// process's own leftover, which no write of it holds: "Repetir" writes the file (the
// leftover swept), and the place is not refused for it.
TEST_F(Gravacao_, SobraDaPropriaGravacaoNaoImpedeRepetir) {
    Escreve(pastaPropria, nome);
    teste::SaidaFalha saida;
    saida.RecusaSemNome(true);
    saida.Arma(teste::SaidaFalha::Escrita, 1, EIO);
    saida.ArmaTambem(teste::SaidaFalha::Remocao, 1, EIO);
    const QString pastaNome = QFileInfo(pastaPropria).fileName();
    tela.respostas = {vbYes, vbRetry, vbYes, vbCancel, vbCancel};
    const Gravacao g = Grava(id);
    EXPECT_EQ(saida.Contagem(teste::SaidaFalha::Remocao), 1);
    EXPECT_EQ(g.resultado, ResultadoGravacao::Gravada);
    EXPECT_EQ(tela.Textos(), (QStringList{Compoe_Mensagem(QStringLiteral("001130"), pastaNome),
                                          Compoe_Mensagem(QStringLiteral("990057")),
                                          Compoe_Mensagem(QStringLiteral("001130"), pastaNome), Recibo}));
    EXPECT_EQ(Conteudo(pastaPropria), QStringList{nome});
    EXPECT_TRUE(Le(QDir(pastaPropria).filePath(nome)).startsWith("VORN    "));
}

// The receipt of the file that is replaced goes only once the new file is in place: a
// rename that fails keeps the earlier file and its receipt; once in place, the receipt
// is gone. The receipt stands when the file is written (put there after the place was
// checked, as the opening of the new file comes).
TEST_F(Gravacao_, ReciboSaiSoComOArquivoNoLugar) {
    static QString reciboPosto;
    static bool falhaRenomeacao;
    plataforma::Chamadas_Saida.abre = [](const char* c, int modo, mode_t permissoes) {
        QFile f(reciboPosto);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write("RECIBO");
        return plataforma::Chamadas_Saida_Sistema().abre(c, modo, permissoes);
    };
    plataforma::Chamadas_Saida.renomeia = [](const char* de, const char* para) {
        if (falhaRenomeacao) {
            errno = EIO;
            return -1;
        }
        return plataforma::Chamadas_Saida_Sistema().renomeia(de, para);
    };
    const auto restaura = qScopeGuard([] { plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema(); });
    reciboPosto = QDir(pastaPropria).filePath(recibo);
    for (const bool falha : {true, false}) {
        Escreve(pastaPropria, nome);
        QFile::remove(reciboPosto);
        falhaRenomeacao = falha;
        tela.caixas.clear();
        tela.respostas = {vbYes, vbCancel};
        const Gravacao g = Grava(id);
        if (falha) {
            EXPECT_EQ(g.resultado, ResultadoGravacao::Falhou);
            EXPECT_EQ(tela.Textos().last(), Compoe_Mensagem(QStringLiteral("990057")));
            EXPECT_EQ(Conteudo(pastaPropria), (QStringList{nome, recibo}));
            EXPECT_EQ(Le(QDir(pastaPropria).filePath(nome)), QByteArray("OLD"));
            EXPECT_EQ(Le(reciboPosto), QByteArray("RECIBO"));
        } else {
            EXPECT_EQ(g.resultado, ResultadoGravacao::Gravada);
            EXPECT_EQ(Conteudo(pastaPropria), QStringList{nome});
            EXPECT_TRUE(Le(g.caminho).startsWith("VORN    "));
        }
    }
}

// A first write refused in the middle of the file leaves no declaration folder.
TEST_F(Gravacao_, PrimeiraGravacaoRecusadaNaoDeixaPasta) {
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Logradouro = 'Rua 10% Norte'"));
    QDir(pastaPropria).removeRecursively();
    EXPECT_EQ(Grava(id).resultado, ResultadoGravacao::Recusada);
    EXPECT_EQ(tela.caixas.size(), 1);
    EXPECT_FALSE(QDir(pastaPropria).exists());
}

// A medium with room for fewer bytes than the file: the write fails wherever the room
// ends, in the middle of the lines or in the last bytes (those the file keeps until it
// is closed), and nothing is reported written. An earlier file stays byte for byte; a
// first write leaves neither its file nor the declaration's folder. With room for the
// whole file, it is written.
TEST_F(Gravacao_, DiscoCheio) {
    Preenche(id); // a file of some size
    ASSERT_EQ(Grava(id).resultado, ResultadoGravacao::Gravada);
    const QString arquivo = QDir(pastaPropria).filePath(nome);
    const QByteArray anterior = Le(arquivo);
    const qint64 tamanho = anterior.size();
    ASSERT_GT(tamanho, 20000);
    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 11 Where In_Declaracao = ?"), {id});
    const QString disco = Compoe_Mensagem(QStringLiteral("990061"));
    for (const bool primeira : {false, true})
        for (const qint64 livres : {qint64(0), qint64(376), tamanho / 2, tamanho - 1800, tamanho - 1, tamanho}) {
            const QString caso = QStringLiteral("%1, %2 de %3 bytes livres")
                                     .arg(primeira ? QStringLiteral("primeira gravação") : QStringLiteral("sobre a anterior"))
                                     .arg(livres)
                                     .arg(tamanho);
            QDir(pastaPropria).removeRecursively();
            if (!primeira)
                Escreve(pastaPropria, nome, anterior);
            tela.caixas.clear();
            tela.respostas = primeira ? std::deque<int>{vbCancel, vbCancel} : std::deque<int>{vbYes, vbCancel, vbCancel};
            Gravacao g;
            {
                teste::DiscoCheio cheio(livres);
                g = Grava(id);
            }
            if (livres == tamanho) {
                EXPECT_EQ(g.resultado, ResultadoGravacao::Gravada) << caso.toStdString();
                EXPECT_EQ(Le(arquivo).size(), tamanho) << caso.toStdString();
                continue;
            }
            EXPECT_EQ(g.resultado, ResultadoGravacao::Falhou) << caso.toStdString();
            EXPECT_FALSE(tela.Textos().contains(Recibo)) << caso.toStdString();
            EXPECT_TRUE(tela.Textos().contains(disco)) << caso.toStdString() << ": " << tela.Textos().join(QStringLiteral(" | ")).toStdString();
            if (primeira) {
                EXPECT_FALSE(QDir(pastaPropria).exists()) << caso.toStdString();
            } else {
                EXPECT_EQ(Conteudo(pastaPropria), QStringList{nome}) << caso.toStdString();
                EXPECT_TRUE(Le(arquivo) == anterior) << caso.toStdString();
            }
        }
}

TEST_F(Gravacao_, CapacidadeDeRegistros) {
    // The lines before T9 of the declaration with IPI: T9's count less T9 and the header.
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_IPI = '1' Where In_Declaracao = ?"), {id});
    ASSERT_EQ(Grava(id).resultado, ResultadoGravacao::Gravada);
    const auto contagem = [](const QByteArray& arquivo) {
        return arquivo.mid(arquivo.indexOf("\nT9") + 1 + 21, 5);
    };
    const int base = contagem(Le(QDir(pastaPropria).filePath(nome))).toInt() - 2;
    // Up to 99,997 lines: establishments of 37 lines (R19 and 36 assessments), and the
    // rest in sheet 41.
    const int faltam = 99997 - base;
    Banco_Dados.Execute(QStringLiteral("With Recursive n(k) As (Select 1 Where ?1 > 0 Union All Select k + 1 from n Where k < ?1) "
                                       "Insert into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) "
                                       "Select ?2, substr('00000' || k, -6) from n"),
                        {faltam / 37, id});
    Banco_Dados.Execute(QStringLiteral("With Recursive m(k) As (Select 1 Union All Select k + 1 from m Where k < 12), "
                                       "p(k) As (Values (0), (1), (2)) "
                                       "Insert into IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo) "
                                       "Select e.In_Seq_Estabelecimento, substr('0' || m.k, -2), substr('0' || p.k, -2) "
                                       "from IPI_ESTABELECIMENTOS e, m, p Where e.In_Declaracao = ?"),
                        {id});
    Banco_Dados.Execute(QStringLiteral("With Recursive n(k) As (Select 1 Where ?1 > 0 Union All Select k + 1 from n Where k < ?1) "
                                       "Insert into PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais) Select ?2, '249' from n"),
                        {faltam % 37, id});
    QDir(pastaPropria).removeRecursively();
    tela.caixas.clear();
    // 99,997 lines before T9 are written, T9 counting 99,999.
    const Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, ResultadoGravacao::Gravada) << tela.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contagem(Le(g.caminho)), QByteArray("99999"));
    // One more is refused before T9, and nothing is left.
    QDir(pastaPropria).removeRecursively();
    Banco_Dados.Execute(QStringLiteral("Insert into PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais) Values (?, '249')"), {id});
    tela.caixas.clear();
    EXPECT_EQ(Grava(id).resultado, ResultadoGravacao::Recusada);
    EXPECT_EQ(tela.Textos(), QStringList{QStringLiteral("Quantidade de registros excede a capacidade.")});
    EXPECT_TRUE(Conteudo(pastaPropria).isEmpty());
}

// The path shown before the write is the file's path on disk, in the program's own
// place (over three lines) and on another unit.
TEST_F(Gravacao_, CaminhoMostradoExiste) {
    const QString inicio = QStringLiteral("A declaração será gravada no arquivo:\r\n");
    for (const QString& unidade : {QString(), pasta->arquivo(QStringLiteral("outra unidade"))}) {
        QDir().mkpath(unidade.isEmpty() ? pastaPropria : unidade);
        QStringList alvos;
        const ProgressoGravacao p{{}, [&](const QString& a) { alvos << a; }, {}};
        const Gravacao g = GravarDisqueteZOL(id, unidade, Limpa(id), p);
        ASSERT_EQ(g.resultado, ResultadoGravacao::Gravada) << unidade.toStdString();
        ASSERT_EQ(alvos.size(), 1);
        ASSERT_TRUE(alvos[0].startsWith(inicio));
        const QString mostrado = alvos[0].mid(inicio.size()).remove(QStringLiteral("\r\n"));
        EXPECT_EQ(mostrado, g.caminho);
        EXPECT_TRUE(QFileInfo(mostrado).isFile()) << mostrado.toStdString();
    }
}

// A folder of the write that cannot be made is told by what failed (a full disk, a
// device error, a permission), never as a unit that cannot be read; nothing of it stays,
// and Retry makes it.
TEST_F(Gravacao_, PastaQueNaoPodeSerCriada) {
    const QString gravadas = QFileInfo(pastaPropria).path();
    struct Caso {
        int k; // the folder that fails: 1 "Declaracoes Gravadas", 2 the declaration's
        int erro;
        const char* codigo;
    };
    teste::SaidaFalha saida;
    for (const Caso c : {Caso{1, ENOSPC, "990061"}, Caso{2, ENOSPC, "990061"},
                         Caso{1, EIO, "990057"}, Caso{2, EACCES, "991070"}}) {
        QDir(gravadas).removeRecursively();
        saida.Arma(teste::SaidaFalha::CriacaoPasta, c.k, c.erro);
        tela.caixas.clear();
        tela.respostas = {vbCancel};
        EXPECT_EQ(Grava(id).resultado, ResultadoGravacao::Falhou) << c.k << ' ' << c.erro;
        EXPECT_TRUE(saida.Falhou());
        EXPECT_EQ(tela.Textos(), QStringList{Compoe_Mensagem(QString::fromLatin1(c.codigo))})
            << c.k << ' ' << c.erro;
        EXPECT_FALSE(QFileInfo::exists(gravadas)) << c.k << ' ' << c.erro;
    }
    saida.Arma(teste::SaidaFalha::CriacaoPasta, 2, ENOSPC);
    tela.caixas.clear();
    tela.respostas = {vbRetry};
    const Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, ResultadoGravacao::Gravada);
    EXPECT_EQ(tela.Textos(), QStringList({Compoe_Mensagem(QStringLiteral("990061")), Recibo}));
    EXPECT_EQ(Conteudo(pastaPropria), QStringList{nome});
}

} // namespace

namespace {

TEST_F(Gravacao_, ProgressoNaJanela) {
    Preenche(id);
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Pagamentos_Brasil_Exterior = '1' Where In_Declaracao = ?"),
                        {id});
    QStringList fases, alvos;
    QList<double> barra;
    const ProgressoGravacao p{[&](const QString& f) { fases << f; }, [&](const QString& a) { alvos << a; },
                              [&](double v) { barra << v; }};
    ASSERT_EQ(GravarDisqueteZOL(id, QString(), Limpa(id), p).resultado, ResultadoGravacao::Gravada);
    EXPECT_EQ(fases, QStringList({QStringLiteral("Gravando Declaração para Entrega à ZOL"),
                                  QStringLiteral("Verificando pendências da declaração")}));
    ASSERT_EQ(alvos.size(), 1);
    EXPECT_TRUE(alvos[0].startsWith(QStringLiteral("A declaração será gravada no arquivo:\r\n")));
    EXPECT_TRUE(alvos[0].contains(QStringLiteral("/11222333000181-VORN-2009-2008-ORIGI.dec\r\n")));
    // The bar follows the sheet numbers times 1.88 while they stay within 100 (sheet
    // 45 gives 84.6; 54 and above leave it), then the header and the receipt.
    ASSERT_GE(barra.size(), 5);
    EXPECT_EQ(barra.first(), 0);
    EXPECT_TRUE(std::is_sorted(barra.begin(), barra.end() - 3));
    for (double v : barra)
        EXPECT_TRUE(v <= 100);
    EXPECT_TRUE(barra.contains(45 * 1.88));
    EXPECT_FALSE(barra.contains(54 * 1.88));
    EXPECT_EQ(barra.mid(barra.size() - 3), QList<double>({90.24, 92.12, 100}));
}

} // namespace

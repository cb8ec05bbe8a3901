// Work done belongs to the operation that did it. An operation that runs an event loop
// (a command's modal window) sees the presses made there as operations of their own:
// each starts with nothing done and its box tells only its own work; what they stored,
// and what they left to do, comes back to the command once its window is gone, for its
// later steps to tell. An event that reaches the last boundary claims no operation's
// work. "Shown" belongs to the failure: the same failure is told once on its way up,
// every other one is told, one after the other.

#include "data/banco_dados.h"
#include "shell/mensagens_banco.h"
#include "shell/protecao.h"
#include "support/duplos.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

void Falha() { throw db::Erro(db::ErroMotor, QStringLiteral("Primeira linha.\nRepita a operação.")); }
void Outra() { throw db::Erro(db::ErroMotor, QStringLiteral("Outra linha.")); }
const QString Comum = QStringLiteral("Primeira linha.\nRepita a operação. - 3000");
const QString DeOutra = QStringLiteral("Outra linha. - 3000");
QString Feito(const char* feito, const char* etapa, const char* falta = nullptr, const char* motivo = "Primeira linha.") {
    return Texto_Feito_Mas(QString::fromUtf8(feito), QString::fromUtf8(etapa), QString::fromUtf8(motivo),
                           falta ? QString::fromUtf8(falta) : QString());
}
void Exclui() { Registra_Feito(QStringLiteral("A declaração foi excluída")); }

// A run over the declarations A, B and C: each named to do as the run starts.
const Restante NaoExcluidas{QStringLiteral("a declaração de %1 não foi excluída"),
                            QStringLiteral("as declarações de %1 não foram excluídas")};
void Nomeia(const QStringList& nomes) {
    for (const QString& n : nomes)
        A_Fazer(n, NaoExcluidas);
}
std::function<void()> ExcluiDe(const char* nome) {
    return [nome] { Registra_Feito(QStringLiteral("A declaração de %1 foi excluída").arg(QLatin1String(nome)),
                                   QLatin1String(nome)); };
}

class TrabalhoDaOperacao : public ::testing::Test {
  protected:
    void SetUp() override { DefineTela(&tela_); }
    void TearDown() override { DefineTela(nullptr); }

    // The command: runs its window's event loop, where each press comes as an event
    // behind its own boundary (or none, for an event whose handler has none), and then
    // its own later step.
    void Comando(const std::vector<std::pair<bool, std::function<void()>>>& pressoes,
                 const std::function<void()>& depois, const std::function<void()>& antes = {}) {
        Executa_Operacao([&] {
            if (antes)
                antes();
            QEventLoop janela;
            for (const auto& p : pressoes)
                QTimer::singleShot(0, &janela, [p] {
                    if (p.first)
                        Executa_Operacao(p.second);
                    else
                        p.second();
                });
            QTimer::singleShot(0, &janela, &QEventLoop::quit);
            janela.exec();
            depois();
        });
    }

    TelaGravada tela_;
};

TEST_F(TrabalhoDaOperacao, CadaOperacaoDizSoOQueElaFez) {
    const auto nada = [] {};
    const auto menus = [] { Etapa(QStringLiteral("atualizar os menus"), Falha); };
    const struct {
        const char* caso;
        std::vector<std::pair<bool, std::function<void()>>> pressoes;
        std::function<void()> depois;
        QStringList caixas;
    } casos[] = {
        {"a segunda pressão falha", {{true, Exclui}, {true, Falha}}, nada, {Comum}},
        {"a segunda pressão falha depois de uma falha tratada",
         {{true, Exclui},
          {true,
           [] {
               try {
                   Etapa(QStringLiteral("ler a lista"), Falha);
               } catch (const db::Erro&) {
               }
               Falha();
           }}},
         nada,
         {Comum}},
        {"o comando diz o que a janela fez", {{true, Exclui}, {true, nada}}, menus,
         {Feito("A declaração foi excluída", "atualizar os menus")}},
        {"a falha depois da janela é dita depois da falha dentro dela", {{true, Exclui}, {true, Falha}}, menus,
         {Comum, Feito("A declaração foi excluída", "atualizar os menus")}},
        {"a falha que chega ao despacho não diz o trabalho do comando", {{true, Exclui}, {false, Falha}}, nada,
         {QString::fromUtf8(TextoFalhaEscapada) + QStringLiteral("\n\n") + Comum}},
        {"cada pressão uma caixa",
         {{true, [] { Etapa(QStringLiteral("excluir"), [] { Exclui(); Falha(); }); }}, {true, Falha}},
         nada,
         {Feito("A declaração foi excluída", "excluir"), Comum}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tela_.caixas.clear();
        Comando(c.pressoes, c.depois);
        EXPECT_EQ(tela_.Textos(), c.caixas);
    }
}

// The same failure, shown by a handler on its way up, is not told again by the boundary
// that ends it; a failure after it, of the same step, operation or command, is told,
// unless in the words the operation has just shown.
TEST_F(TrabalhoDaOperacao, AMesmaFalhaUmaVezCadaOutraASuaVez) {
    const auto mostraESegue = [](const std::function<void()>& f) {
        return [f] {
            try {
                f();
            } catch (...) {
                Avisa_Falha(Texto_Da_Falha(std::current_exception()), QString());
                throw;
            }
        };
    };
    const struct {
        const char* caso;
        std::function<void()> operacao;
        QStringList caixas;
    } casos[] = {
        {"mostrada por quem a tratou e lançada de novo", mostraESegue(Falha), {Comum}},
        {"mostrada em dois níveis a caminho do limite", mostraESegue(mostraESegue(Falha)), {Comum}},
        {"outra falha do mesmo passo, na mesma operação",
         [] {
             try {
                 Falha();
             } catch (...) {
                 Avisa_Falha(Texto_Da_Falha(std::current_exception()), QString());
             }
             Outra();
         },
         {Comum, DeOutra}},
        {"um limite de dentro falhou e a operação falha depois",
         [] {
             Executa_Operacao(Falha);
             Outra();
         },
         {Comum, DeOutra}},
        {"o mesmo passo tentado de novo falha com as mesmas palavras",
         [] {
             Executa_Operacao(Falha);
             Falha();
         },
         {Comum}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tela_.caixas.clear();
        EXPECT_FALSE(Executa_Operacao(c.operacao));
        EXPECT_EQ(tela_.Textos(), c.caixas);
    }
}

// Events run while an operation yields to the window system are operations of their
// own: a timer failing then tells only its own failure, and what one stored goes back to
// the operation that yielded, whose own failure after it tells that work too.
TEST_F(TrabalhoDaOperacao, EventoDuranteACessaoEOutraOperacao) {
    Executa_Operacao([] {
        Exclui();
        QTimer::singleShot(0, [] { Executa_Operacao(Falha); });
        QTimer::singleShot(0, [] { Executa_Operacao([] { Registra_Feito(QStringLiteral("O registro foi gravado")); }); });
        Cede_Eventos(true);
        Etapa(QStringLiteral("atualizar os menus"), Falha);
    });
    EXPECT_EQ(tela_.Textos(),
              (QStringList{Comum, Feito("A declaração foi excluída. O registro foi gravado", "atualizar os menus")}));
}

// A failure while the box of another is up (a timer in the box's loop) is told after
// that box closes, once for each text; a text the user is reading is not repeated.
TEST_F(TrabalhoDaOperacao, FalhaNoLacoDaCaixaDitaDepoisDela) {
    int caixas = 0;
    tela_.aoMostrar = [&caixas](const QString&) {
        if (caixas++ > 0)
            return;
        QEventLoop caixa;
        for (const auto& f : {std::function<void()>(Outra), std::function<void()>(Outra), std::function<void()>(Falha)})
            QTimer::singleShot(0, &caixa, [f] { Executa_Operacao(f); });
        QTimer::singleShot(0, &caixa, &QEventLoop::quit);
        caixa.exec();
    };
    Executa_Operacao(Falha);
    tela_.aoMostrar = nullptr;
    EXPECT_EQ(tela_.Textos(), (QStringList{Comum, DeOutra}));
}

// A command over several declarations names each as its run starts; each is settled as
// it is done or let go. The box of a failure after work done names what remains, in
// the press that failed and in the command after its window, and says that nothing
// need be done again only where nothing remains.
TEST_F(TrabalhoDaOperacao, ORestanteDoComandoNomeadoAteOFim) {
    const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const auto nomeia = [abc] { Nomeia(abc); };
    const auto menus = [] { Etapa(QStringLiteral("atualizar os menus"), Outra); };
    const auto nada = [] {};
    const struct {
        const char* caso;
        std::function<void()> antes; // the command, before its window
        std::vector<std::pair<bool, std::function<void()>>> pressoes;
        std::function<void()> depois;
        QStringList caixas;
    } casos[] = {
        {"a segunda falha: a primeira feita, as outras não", nomeia,
         {{true, [] { ExcluiDe("A")(); Etapa(QStringLiteral("excluir a declaração de B"), Falha); }}}, nada,
         {Feito("A declaração de A foi excluída", "excluir a declaração de B", "as declarações de B e C não foram excluídas")}},
        {"a última falha", nomeia,
         {{true, [] { ExcluiDe("A")(); ExcluiDe("B")(); Etapa(QStringLiteral("excluir a declaração de C"), Falha); }}}, nada,
         {Feito("A declaração de A foi excluída. A declaração de B foi excluída", "excluir a declaração de C",
                "a declaração de C não foi excluída")}},
        {"o comando depois da janela diz o que ficou", nomeia,
         {{true, [] { ExcluiDe("A")(); Falha(); }}}, menus,
         {Feito("A declaração de A foi excluída", "concluir os passos seguintes", "as declarações de B e C não foram excluídas"),
          Feito("A declaração de A foi excluída", "atualizar os menus", "as declarações de B e C não foram excluídas",
                "Outra linha. - 3000")}},
        {"o que ficou, feito numa pressão seguinte", nomeia,
         {{true, [] { ExcluiDe("A")(); Falha(); }}, {true, [] { ExcluiDe("B")(); ExcluiDe("C")(); }}}, menus,
         {Feito("A declaração de A foi excluída", "concluir os passos seguintes", "as declarações de B e C não foram excluídas"),
          Feito("A declaração de A foi excluída. A declaração de B foi excluída. A declaração de C foi excluída",
                "atualizar os menus", nullptr, "Outra linha. - 3000")}},
        {"o que ficou, deixado pelo usuário", nomeia,
         {{true, [] { ExcluiDe("A")(); Dispensa(QStringLiteral("B")); }}, {true, [] { Dispensa(QStringLiteral("C")); }}},
         menus, {Feito("A declaração de A foi excluída", "atualizar os menus", nullptr, "Outra linha. - 3000")}},
        {"nomeada numa pressão, feita noutra", nada,
         {{true, [] { Nomeia({QStringLiteral("A"), QStringLiteral("B")}); }}, {true, ExcluiDe("A")}}, menus,
         {Feito("A declaração de A foi excluída", "atualizar os menus", "a declaração de B não foi excluída",
                "Outra linha. - 3000")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tela_.caixas.clear();
        Comando(c.pressoes, c.depois, c.antes);
        EXPECT_EQ(tela_.Textos().join(QStringLiteral(" | ")).toStdString(), c.caixas.join(QStringLiteral(" | ")).toStdString());
    }
    // Nothing carries over to the next command.
    tela_.caixas.clear();
    Comando({{true, ExcluiDe("D")}}, menus);
    EXPECT_EQ(tela_.Textos().join(QStringLiteral(" | ")).toStdString(),
              Feito("A declaração de D foi excluída", "atualizar os menus", nullptr, "Outra linha. - 3000").toStdString());
}

} // namespace

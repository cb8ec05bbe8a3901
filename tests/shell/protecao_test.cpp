// Work done belongs to the operation that did it. An operation that runs an event loop
// (a command's modal window) sees the presses made there as operations of their own:
// each starts with nothing done and its box tells only its own work; what they stored
// comes back to the command once its window is gone, for its later steps to tell. An
// event that reaches the last boundary, or runs while an operation yields, claims no
// operation's work. One box for each operation.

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
const QString Comum = QStringLiteral("Primeira linha.\nRepita a operação. - 3000");
QString Feito(const char* feito, const char* etapa) {
    return Texto_Feito_Mas(QString::fromUtf8(feito), QString::fromUtf8(etapa), QStringLiteral("Primeira linha."));
}
void Exclui() { Registra_Feito(QStringLiteral("A declaração foi excluída")); }

class TrabalhoDaOperacao : public ::testing::Test {
  protected:
    void SetUp() override { DefineTela(&tela_); }
    void TearDown() override { DefineTela(nullptr); }

    // The command: runs its window's event loop, where each press comes as an event
    // behind its own boundary (or none, for an event whose handler has none), and then
    // its own later step.
    void Comando(const std::vector<std::pair<bool, std::function<void()>>>& pressoes,
                 const std::function<void()>& depois) {
        Executa_Operacao([&] {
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
        {"uma caixa: a falha da janela já foi dita", {{true, Exclui}, {true, Falha}}, menus, {Comum}},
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

// The closing of a command's window asks whether the command told a failure: told by an
// earlier press in the window or by the command before it showed the window, not by
// another command, nor by an event of a yield.
TEST_F(TrabalhoDaOperacao, FalhaJaMostradaNoComando) {
    const auto fecha = [](bool& dita) { return [&dita] { dita = Falha_Mostrada_No_Comando(); }; };
    bool dita = true;
    Comando({{true, Exclui}, {true, fecha(dita)}}, [] {});
    EXPECT_FALSE(dita) << "nada falhou";
    Comando({{true, Falha}, {true, fecha(dita)}}, [] {});
    EXPECT_TRUE(dita) << "uma pressão anterior falhou";
    dita = false;
    Executa_Operacao([&] {
        Executa_Operacao(Falha);
        Comando({{true, fecha(dita)}}, [] {});
    });
    EXPECT_TRUE(dita) << "o comando falhou antes da janela";
    Comando({{true, fecha(dita)}}, [] {});
    EXPECT_FALSE(dita) << "outro comando";
    Executa_Operacao([&] {
        Executa_Operacao(Falha);
        QTimer::singleShot(0, [&] { Executa_Operacao(fecha(dita)); });
        Cede_Eventos(true);
    });
    EXPECT_FALSE(dita) << "um evento durante a cessão";
    EXPECT_EQ(tela_.caixas.size(), 3);
}

// Events run while an operation yields to the window system belong to no operation of
// it: a timer failing then tells only its own failure, and the operation's own failure
// after it is told all the same, with its work.
TEST_F(TrabalhoDaOperacao, EventoDuranteACessaoEOutraOperacao) {
    Executa_Operacao([] {
        Exclui();
        QTimer::singleShot(0, [] { Executa_Operacao(Falha); });
        Cede_Eventos(true);
        Etapa(QStringLiteral("atualizar os menus"), Falha);
    });
    EXPECT_EQ(tela_.Textos(), (QStringList{Comum, Feito("A declaração foi excluída", "atualizar os menus")}));
}

} // namespace

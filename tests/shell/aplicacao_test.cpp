// The last boundary, where the application dispatches events: a failure that a
// handler lets through ends neither the program nor its event
// loop; what the handler began in the database is rolled back and the box says that
// the failure was not handled, in the catalogue's words for a failing disk even when
// the catalogue itself can no longer be read.

#include "data/banco_dados.h"
#include "shell/aplicacao.h"
#include "shell/mensagens.h"
#include "shell/protecao.h"
#include "support/banco_teste.h"
#include "support/duplos.h"
#include "support/espera.h"
#include "support/vfs_falha.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>
#include <stdexcept>

namespace {

class UltimaFronteira : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(dynamic_cast<Aplicacao*>(QCoreApplication::instance()), nullptr);
        vfs_ = std::make_unique<teste::VfsFalha>();
        Banco_Dados = pasta_.abre();
        DefineTela(&tela_);
    }
    void TearDown() override {
        DefineTela(nullptr);
        Banco_Dados.Close();
        vfs_.reset();
    }
    qint64 Mensagens() { return Banco_Dados.Valor(QStringLiteral("Select Count(*) from CB_MENSAGENS")).toLongLong(); }
    // Begins a transaction and deletes a row, as an operation does before it fails.
    void Comeca() {
        Banco_Dados.BeginTrans();
        Banco_Dados.Execute(QStringLiteral("Delete from CB_MENSAGENS Where CO_MENSAGEM = '001205'"));
    }
    // Runs the handler from the event loop, then a second timer after it: the loop
    // must still be there to run it.
    bool DoLaco(const std::function<void()>& handler) {
        bool seguiu = false;
        QTimer::singleShot(0, [handler] { handler(); });
        QTimer::singleShot(0, [&seguiu] { seguiu = true; });
        return teste::Espera([&] { return seguiu; });
    }

    teste::PastaPrograma pasta_;
    std::unique_ptr<teste::VfsFalha> vfs_;
    TelaGravada tela_;
};

struct Falha {
    const char* nome;
    std::function<void()> lanca;
    const char* texto; // the box's text after the first line
};

const Falha Falhas[] = {
    {"disco", [] { throw db::Erro(db::ErroDisco, QStringLiteral("Erro de leitura no disco.")); }, "Erro de leitura no disco."},
    {"banco", [] { throw db::Erro(db::ErroMotor, QStringLiteral("no such table: X")); }, "no such table: X - 3000"},
    {"outra", [] { throw std::runtime_error("vetor fora dos limites"); }, "vetor fora dos limites"},
    {"desconhecida", [] { throw 7; }, "Falha de origem desconhecida."},
};

TEST_F(UltimaFronteira, FalhaDeUmTemporizadorEDesfeitaEMostrada) {
    const qint64 antes = Mensagens();
    for (const Falha& f : Falhas) {
        tela_.caixas.clear();
        EXPECT_TRUE(DoLaco([&] {
            Comeca();
            f.lanca();
        })) << f.nome;
        EXPECT_EQ(Banco_Dados.NivelTransacao(), 0) << f.nome;
        EXPECT_EQ(Mensagens(), antes) << f.nome;
        ASSERT_EQ(tela_.caixas.size(), 1) << f.nome;
        EXPECT_EQ(tela_.caixas[0].texto,
                  QString::fromUtf8(TextoFalhaEscapada) + QStringLiteral("\n\n") + QString::fromUtf8(f.texto))
            << f.nome;
    }
}

// The catalogue read of a message fails with every read of the disk: the box still
// says so in the catalogue's words, read when the database was opened.
TEST_F(UltimaFronteira, CatalogoIlegivelAindaDizQueODiscoFalhou) {
    const QString esperado = Compoe_Mensagem(QStringLiteral("009020")).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ASSERT_FALSE(esperado.startsWith(QLatin1String("****")));
    tela_.caixas.clear();
    EXPECT_TRUE(DoLaco([this] {
        vfs_->Arma(teste::VfsFalha::Leitura, 1, teste::VfsFalha::CodigoDe(teste::VfsFalha::Leitura), true);
        Mensagem(QStringLiteral("001205"), vbCritical);
    }));
    vfs_->Desarma();
    EXPECT_TRUE(vfs_->Falhou());
    ASSERT_EQ(tela_.caixas.size(), 1) << tela_.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tela_.caixas[0].texto.startsWith(QString::fromUtf8(TextoFalhaEscapada)));
    EXPECT_TRUE(tela_.caixas[0].texto.endsWith(esperado)) << tela_.caixas[0].texto.toStdString();
}

} // namespace

namespace {

// A key event as the application object is given it: from the keyboard (a scan code) or
// sent by the program (none), at a moment in milliseconds, marked a repeat by the toolkit
// or not.
struct Tecla {
    QEvent::Type tipo;
    int tecla;
    quint32 codigo;
    quint64 momento;
    bool repeticao = false;
};

void Envia(QWidget* alvo, const Tecla& t) {
    QKeyEvent evento(t.tipo, t.tecla, Qt::NoModifier, t.codigo, 0, 0, QString(), t.repeticao);
    evento.setTimestamp(t.momento);
    QApplication::sendEvent(alvo, &evento);
}

constexpr auto Desce = QEvent::KeyPress;
constexpr auto Sobe = QEvent::KeyRelease;
constexpr quint32 Teclado = 36; // Return's scan code
constexpr quint32 Programa = 0;

// Enter held down presses the focused button once, however its repeats come (marked by
// the toolkit, or as a release and a press at one moment a while after the key went
// down); Enter pressed twice presses it twice, on the keyboard however fast, from the
// program however close together.
TEST(EnterSegurado, ApertaOBotaoUmaVez) {
    const struct {
        const char* caso;
        std::vector<Tecla> teclas; // moments from 0, each case moved past the last one's
        int cliques;
    } casos[] = {
        {"segurado, repetições como soltura e pressão no mesmo momento",
         {{Desce, Qt::Key_Return, Teclado, 0}, {Sobe, Qt::Key_Return, Teclado, 500}, {Desce, Qt::Key_Return, Teclado, 500},
          {Sobe, Qt::Key_Return, Teclado, 533}, {Desce, Qt::Key_Return, Teclado, 533}, {Sobe, Qt::Key_Return, Teclado, 600}},
         1},
        {"segurado, repetições marcadas",
         {{Desce, Qt::Key_Enter, Teclado, 0}, {Desce, Qt::Key_Enter, Teclado, 500, true},
          {Desce, Qt::Key_Enter, Teclado, 533, true}, {Sobe, Qt::Key_Enter, Teclado, 600}},
         1},
        {"duas vezes no teclado",
         {{Desce, Qt::Key_Return, Teclado, 0}, {Sobe, Qt::Key_Return, Teclado, 80}, {Desce, Qt::Key_Return, Teclado, 200},
          {Sobe, Qt::Key_Return, Teclado, 280}},
         2},
        {"duas vezes no teclado, a segunda no momento em que a primeira subiu",
         {{Desce, Qt::Key_Return, Teclado, 0}, {Sobe, Qt::Key_Return, Teclado, 60}, {Desce, Qt::Key_Return, Teclado, 60},
          {Sobe, Qt::Key_Return, Teclado, 120}},
         2},
        {"duas vezes pelo programa, no mesmo momento",
         {{Desce, Qt::Key_Return, Programa, 0}, {Sobe, Qt::Key_Return, Programa, 0}, {Desce, Qt::Key_Return, Programa, 0},
          {Sobe, Qt::Key_Return, Programa, 0}},
         2},
    };
    quint64 base = 10'000'000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget janela;
        auto* botao = new QPushButton(QStringLiteral("Ok"), &janela);
        int cliques = 0;
        QObject::connect(botao, &QPushButton::clicked, [&cliques] { ++cliques; });
        janela.show();
        botao->setFocus();
        for (Tecla t : c.teclas) {
            t.momento += base;
            Envia(botao, t);
        }
        EXPECT_EQ(cliques, c.cliques);
        base += 10'000;
    }
}

// Enter held down on a button that opens a confirmation with its "Sim" the default: the
// repeats reach the confirmation and press nothing there; the key let go, a new press
// answers it.
TEST(EnterSegurado, RepeticaoNaoRespondeAConfirmacaoQueAbriu) {
    QWidget janela;
    auto* excluir = new QPushButton(QStringLiteral("Excluir"), &janela);
    int sim = 0;
    int simNasRepeticoes = -1;
    int aberturas = 0;
    QObject::connect(excluir, &QPushButton::clicked, [&] {
        ++aberturas;
        QDialog confirma(&janela);
        auto* botaoSim = new QPushButton(QStringLiteral("Sim"), &confirma);
        botaoSim->setDefault(true);
        QObject::connect(botaoSim, &QPushButton::clicked, &confirma, [&] {
            ++sim;
            confirma.accept();
        });
        QTimer::singleShot(0, &confirma, [&] {
            constexpr quint64 b = 20'000'000;
            QWidget* foco = confirma.focusWidget() ? confirma.focusWidget() : &confirma;
            for (const Tecla& t : {Tecla{Sobe, Qt::Key_Return, Teclado, b + 500}, Tecla{Desce, Qt::Key_Return, Teclado, b + 500},
                                   Tecla{Desce, Qt::Key_Return, Teclado, b + 533, true}})
                Envia(foco, t);
            simNasRepeticoes = sim;
            for (const Tecla& t : {Tecla{Sobe, Qt::Key_Return, Teclado, b + 600}, Tecla{Desce, Qt::Key_Return, Teclado, b + 900}})
                Envia(foco, t);
            if (confirma.isVisible())
                confirma.reject();
        });
        confirma.exec();
    });
    janela.show();
    excluir->setFocus();
    Envia(excluir, {Desce, Qt::Key_Return, Teclado, 20'000'000});
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(simNasRepeticoes, 0) << "a repetição do Enter respondeu Sim";
    EXPECT_EQ(sim, 1) << "o Enter pressionado de novo não respondeu Sim";
}

} // namespace

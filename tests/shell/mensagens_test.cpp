// Messages by code and the reporting of file and device errors.

#include "data/banco_dados.h"
#include "support/duplos.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/protecao.h"
#include "support/banco_teste.h"
#include "support/comando_falha.h"
#include "support/vfs_falha.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Records, with each box, whether Mensagem said it was showing one.
class TelaDeMensagem : public TelaGravada {
  public:
    // Grows by one with each box, in step with the list of boxes the base class keeps, so the same
    // index in both refers to the same box; a test that clears one clears the other.
    QList<bool> exibindo;
    int Caixa(const QString& texto, int estilo, const QString& titulo) override {
        // The flag is read while the box is up, before the base class gives the answer: once
        // Mensagem has returned it is down again, and a check from the test would come too late.
        exibindo.append(Exibindo_Mensagem);
        return TelaGravada::Caixa(texto, estilo, titulo);
    }
};

// The routines under test work through globals: the open database, the screen, the edit mode, the
// enabling flag, the title and the navigation hooks. SetUp gives each of them a known value before
// every test, so a test may change them freely without the next one depending on it.
class Mensagens : public ::testing::Test {
  protected:
    void SetUp() override {
        Banco_Dados = pasta.abre();
        // Three rows made for the composition cases: TST001 has one placeholder twice and a ##
        // break, TST002 has the placeholders in descending order plus #5 and #0, which no value
        // fills, and TST003 has no placeholder at all.
        Banco_Dados.Execute(QStringLiteral(
            "Insert into CB_MENSAGENS (CO_MENSAGEM, IN_MENSAGEM, No_Mensagem) VALUES "
            "('TST001', '2', '#1 e #1##fim'), ('TST002', '2', '#4#3#2#1 #5 #0'), ('TST003', '4', "
            "'Sem valores')"));
        DefineTela(&tela);
        Modo_Edicao = QStringLiteral("Menu");
        Mensagem_Habilitada = false;
        Titulo_Aplicativo = QStringLiteral("VORN 2009 V2.1");
        // The hooks write down what they are asked, in order: the first gives "libera" for true
        // and "trava" for false, the second gives "marca". They capture the fixture, so they must
        // not outlive it.
        Navegacao = {[this](bool h) { navegacao << (h ? "libera" : "trava"); },
                     [this] { navegacao << "marca"; }};
    }
    // The database is closed while its folder still exists, since the folder is a member and goes
    // after this. The screen and the hooks are taken out of the globals for the same reason: both
    // point into this fixture.
    void TearDown() override {
        Banco_Dados.Close();
        DefineTela(nullptr);
        Navegacao = {};
        Modo_Edicao.clear();
    }
    teste::PastaPrograma pasta;
    TelaDeMensagem tela;
    QStringList navegacao;
};

// The cases fix the order of the work: values go in first, in a way that does not look again at
// what was put in, and ## becomes a line break last. So the value "#1" stays as "#1", while "a##b"
// is broken in two.
TEST_F(Mensagens, ComposicaoDoTexto) {
    const ParametroMensagem nenhum = std::nullopt;
    const struct {
        const char* caso;
        const char* codigo;
        // Values are used in order until one is missing. With a, b, nothing and d, the text
        // "#4#3#2#1" becomes "#4#3ba": d is given but stays out. With 1234.5 and 7 it becomes
        // "#4#371234,5", where the 7 stands for #2 and the rest, with a decimal comma, for #1.
        ParametroMensagem p1, p2, p3, p4;
        const char* explicito;
        QString texto;
    } casos[] = {
        {"a placeholder twice and one break", "TST001", QString("X"), nenhum, nenhum, nenhum, "",
         "X e X\r\nfim"},
        {"a value that holds #1 is put in once", "TST001", QString("#1"), nenhum, nenhum, nenhum,
         "", "#1 e #1\r\nfim"},
        {"a value that holds ## breaks the line", "TST001", QString("a##b"), nenhum, nenhum, nenhum,
         "", "a\r\nb e a\r\nb\r\nfim"},
        {"p1 missing: nothing is replaced", "TST001", nenhum, QString("Y"), nenhum, nenhum, "",
         "#1 e #1\r\nfim"},
        {"four values; #5 and #0 stay", "TST002", QString("a"), QString("b"), QString("c"),
         QString("d"), "", "dcba #5 #0"},
        {"values up to the first missing one", "TST002", QString("a"), QString("b"), nenhum,
         QString("d"), "", "#4#3ba #5 #0"},
        {"numbers as the program writes them", "TST002", 1234.5, 7, nenhum, nenhum, "",
         "#4#371234,5 #5 #0"},
        {"an explicit text replaces the catalogue", "TST003", QString("v"), nenhum, nenhum, nenhum,
         "Texto #1##próprio", "Texto v\r\npróprio"},
        {"an explicit text of blanks is ignored", "TST003", nenhum, nenhum, nenhum, nenhum, "   ",
         "Sem valores"},
        {"a code not in the catalogue", "123456", nenhum, nenhum, nenhum, nenhum, "",
         "**** Mensagem não disponível **** \r\n Código: 123456"},
    };
    // The explicit text is read as UTF-8 because one of the cases has an accented letter; the
    // codes are plain ASCII, so Latin-1 is enough for them.
    for (const auto& c : casos)
        EXPECT_EQ(Compoe_Mensagem(QString::fromLatin1(c.codigo), c.p1, c.p2, c.p3, c.p4,
                                  QString::fromUtf8(c.explicito)),
                  c.texto)
            << c.caso;
}

// Under "Menu" the box is shown even with messages not enabled, and navigation is left alone.
// Under "Edicao" navigation is locked first and the flag decides on the box; navigation is then
// released and marked, unless the list is adding or changing a row, when it stays locked.
TEST_F(Mensagens, CaixaConformeOModoDeEdicao) {
    const struct {
        const char* caso;
        const char* modoEdicao;
        bool habilitada;
        std::optional<QString> modoLista;
        bool mostra;
        // What the caller gets: the button pressed, or 0 when the box was held back and nobody
        // answered.
        int resultado;
        QStringList navegacao;
    } casos[] = {
        {"menu command", "Menu", false, std::nullopt, true, vbNo, {}},
        {"editing, not enabled",
         "Edicao",
         false,
         std::nullopt,
         false,
         0,
         {"trava", "libera", "marca"}},
        {"editing, enabled",
         "Edicao",
         true,
         std::nullopt,
         true,
         vbNo,
         {"trava", "libera", "marca"}},
        {"editing, list in GRID",
         "Edicao",
         true,
         QString("GRID"),
         true,
         vbNo,
         {"trava", "libera", "marca"}},
        {"editing, list adding a row", "Edicao", true, QString("INCLUIR"), true, vbNo, {"trava"}},
        {"editing, list changing a row, not enabled",
         "Edicao",
         false,
         QString("ALTERAR"),
         false,
         0,
         {"trava"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tela.caixas.clear();
        tela.exibindo.clear();
        // Set anew for each case, as a case that shows no box has no use for its answer and must
        // not pass it on to the next.
        tela.respostas = {vbNo};
        navegacao.clear();
        Modo_Edicao = QLatin1String(c.modoEdicao);
        Mensagem_Habilitada = c.habilitada;

        EXPECT_EQ(Mensagem(QStringLiteral("TST001"), vbYesNo + vbQuestion,
                           QStringLiteral("Ficha 01"), QString("x"), std::nullopt, std::nullopt,
                           std::nullopt, c.modoLista),
                  c.resultado);
        // Stops the test here when the count is wrong, because the checks below index the first
        // box.
        ASSERT_EQ(tela.caixas.size(), c.mostra ? 1 : 0);
        if (c.mostra) {
            EXPECT_EQ(tela.caixas[0].texto, QStringLiteral("x e x\r\nfim"));
            EXPECT_EQ(tela.caixas[0].estilo, vbYesNo + vbQuestion);
            // The caption is the application title set in SetUp, not the "Ficha 01" handed to the
            // call.
            EXPECT_EQ(tela.caixas[0].titulo, QStringLiteral("VORN 2009 V2.1"));
            EXPECT_TRUE(tela.exibindo[0]);
        }
        // The lists are compared whole, so the order of the hooks counts too, and so does a hook
        // called once too often.
        EXPECT_EQ(navegacao, c.navegacao);
        // The flag has to be down afterwards in the cases without a box as well, or the program
        // would go on believing that a message is open.
        EXPECT_FALSE(Exibindo_Mensagem);
    }
}

// The same question is asked twice with the same answer, and just the edit mode differs. Under
// "Edicao" a Yes is followed by a notice and comes back as vbNo, so the caller does not go on to
// print; under "Menu" the Yes comes back as it is.
TEST_F(Mensagens, ImpressaoDoReciboNaoDisponivelNaEdicao) {
    Modo_Edicao = QStringLiteral("Edicao");
    Mensagem_Habilitada = true;
    const QString pergunta = QStringLiteral("Deseja imprimir o recibo agora?");

    tela.respostas = {vbYes};
    EXPECT_EQ(Mensagem(QString(), vbYesNo + vbQuestion, QString(), std::nullopt, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt, pergunta),
              vbNo);
    // Box 0 is the question and box 1 the notice that printing is not available.
    ASSERT_EQ(tela.caixas.size(), 2);
    EXPECT_EQ(tela.caixas[1].texto, QStringLiteral("Impressão não disponível"));
    EXPECT_EQ(tela.caixas[1].estilo, vbOKOnly);

    // Outside edit mode the answer stands.
    Modo_Edicao = QStringLiteral("Menu");
    // The boxes add up over calls, so without this the count below would include the two from edit
    // mode.
    tela.caixas.clear();
    tela.respostas = {vbYes};
    EXPECT_EQ(Mensagem(QString(), vbYesNo + vbQuestion, QString(), std::nullopt, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt, pergunta),
              vbYes);
    EXPECT_EQ(tela.caixas.size(), 1);
}

// Most codes are 990000 plus the error number, as 52 gives 990052 and 3163 gives 993163. The
// exceptions are why the table spells each one out: 76 shares the text of 52, 70 gives 991070 and
// 62 gives 999993.
TEST_F(Mensagens, ErrosDeArquivoPorCodigo) {
    ModuloAtual = QStringLiteral("Importação");
    RotinaAtual = QStringLiteral("(LerR01)");
    const struct {
        int numero;
        int resposta;
        const char* codigo; // null: no catalogue box
        // Buttons and icon added up, as in Visual Basic: 37 is 5 (Retry and Cancel) plus 32
        // (question), 21 is 5 plus 16 (critical), and 16 alone is the critical icon with just OK.
        int estilo;
        // Where the box offers Retry and Cancel this is the button pressed. Where it has OK alone
        // the routine decides: vbNo for 55, 482 and 3163, vbOK for 62.
        int resultado;
    } casos[] = {
        {52, vbRetry, "990052", 37, vbRetry},
        {68, vbCancel, "990068", 37, vbCancel},
        {71, vbRetry, "990071", 37, vbRetry},
        {75, vbRetry, "990075", 37, vbRetry},
        {76, vbRetry, "990052", 37, vbRetry},
        {57, vbRetry, "990057", 21, vbRetry},
        {61, vbCancel, "990061", 21, vbCancel},
        {64, vbRetry, "990064", 21, vbRetry},
        {1000, vbRetry, "991000", 21, vbRetry},
        {70, vbRetry, "991070", 21, vbRetry},
        {55, vbOK, "990055", 16, vbNo},
        {482, vbOK, "990482", 16, vbNo},
        {3163, vbOK, "993163", 16, vbNo},
        {62, vbOK, "999993", 16, vbOK},
        // Database errors are the caller's to report.
        {3022, vbOK, nullptr, 0, ErroDoChamador},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        tela.caixas.clear();
        tela.respostas = {c.resposta};
        EXPECT_EQ(Trata_Erro_Arquivo(c.numero, QStringLiteral("descrição")), c.resultado);
        // An error left to the caller must show nothing here, or the user would be told of it
        // twice.
        if (!c.codigo) {
            EXPECT_TRUE(tela.caixas.isEmpty());
            continue;
        }
        ASSERT_EQ(tela.caixas.size(), 1);
        // The text is the catalogue's own: every code the table can show is there.
        const QString texto = Obtem_Mensagem(QLatin1String(c.codigo));
        // Needed beside the comparison below: for a code that is missing, both sides of that
        // comparison would hold the same "not available" text and it would pass.
        EXPECT_FALSE(texto.startsWith(QStringLiteral("****"))) << c.codigo;
        EXPECT_EQ(tela.caixas[0].texto, Compoe_Mensagem(QLatin1String(c.codigo)));
        EXPECT_EQ(tela.caixas[0].estilo, c.estilo);
    }

    // Any other error is shown here, captioned with the running area and routine.
    tela.caixas.clear();
    // No catalogue text exists for this one, so the box is built from the call: the description,
    // then " - " and the number, giving "Índice fora do intervalo - 9". The caption joins the two
    // globals set at the top of the test in the same way.
    EXPECT_EQ(Trata_Erro_Arquivo(9, QStringLiteral("Índice fora do intervalo")), ErroRelatado);
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_EQ(tela.caixas[0].texto, QStringLiteral("Índice fora do intervalo - 9"));
    EXPECT_EQ(tela.caixas[0].titulo, QStringLiteral("Importação - (LerR01)"));
    EXPECT_EQ(tela.caixas[0].estilo, vbCritical);
}

// A failure the engine tells in its own English words reaches the user as the
// catalogue's text of its kind; the layer's own texts stay as they are.
TEST_F(Mensagens, FalhaDoBancoNasPalavrasDoCatalogo) {
    // Has to exist before the database is opened again, since the connection made in SetUp does
    // not go through it.
    teste::VfsFalha vfs;
    const QString arquivo = Banco_Dados.Arquivo();
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(arquivo); // through the failing file system
    Banco_Dados.Execute(QStringLiteral("Create Table UNICA (Chave INTEGER PRIMARY KEY)"));
    // Key 1 is put in here so that the second case, which inserts it again, breaks the primary
    // key.
    Banco_Dados.Execute(QStringLiteral("Insert into UNICA Values (1)"));
    const struct {
        const char* falha;
        // Must throw db::Erro; a step that returns is reported as a failure of the test.
        std::function<void()> passo;
        const char* codigo; // null: the layer's own text, shown as it is
    } casos[] = {
        {"tabela inexistente", [] { Banco_Dados.Execute(QStringLiteral("Select * from NAO_EXISTE")); }, "009000"},
        {"chave repetida", [] { Banco_Dados.Execute(QStringLiteral("Insert into UNICA Values (1)")); }, "009000"},
        {"banco danificado",
         [&vfs] {
             // Armed inside the step, so that the set-up statements and the cases before it read
             // the file normally.
             vfs.Arma(teste::VfsFalha::Leitura, 1, SQLITE_CORRUPT, true);
             Banco_Dados.Valor(QStringLiteral("Select count(*) from UNICA"));
         },
         "009040"},
        {"sem transação", [] { Banco_Dados.CommitTrans(); }, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.falha);
        try {
            c.passo();
            ADD_FAILURE() << "no failure";
        } catch (const db::Erro& e) {
            // The catalogue lives in the same database file, so reading has to work again before
            // any text is asked for.
            vfs.Desarma();
            const QString texto = Texto_Erro_Banco(e);
            // For a database error the general routine must give the same words as the specific
            // one, whichever of the two a caller uses.
            EXPECT_EQ(Texto_Da_Excecao(e), texto);
            if (c.codigo) {
                EXPECT_EQ(texto, Compoe_Mensagem(QLatin1String(c.codigo))) << e.Description().toStdString();
                EXPECT_FALSE(texto.startsWith(QStringLiteral("****")));
            } else {
                EXPECT_EQ(texto, e.Description());
            }
        }
    }
    // Closed here and not left to TearDown, which runs after the local file system object is gone.
    Banco_Dados.Close();
}

// A commit and the rollback after it failing close the connection: a message read
// first after that is the catalogue's, as before.
TEST_F(Mensagens, MensagemLidaDepoisDeUmDesfazimentoQueFalha) {
    // Kept for comparison. The transaction below deletes this very row, so a delete that took hold
    // would turn the later reads into the "not available" text.
    const QString antes = Obtem_Mensagem(QStringLiteral("TST003"));
    ASSERT_EQ(antes, QStringLiteral("Sem valores"));
    {
        // Declared before the transaction and therefore destroyed after it, so it is still in
        // place when the transaction's destructor runs.
        teste::ComandoFalha falha;
        db::Transacao t(Banco_Dados);
        Banco_Dados.Execute(QStringLiteral("Delete from CB_MENSAGENS Where CO_MENSAGEM = 'TST003'"));
        // Armed after the delete, so that the delete itself goes through and the failure falls on
        // the commit.
        falha.ArmaConfirmacaoSemDesfazimento();
        EXPECT_THROW(t.Commit(), db::TransacaoDesfeita);
        // Confirms that the exception came from the failure armed above and not from some other
        // cause.
        ASSERT_TRUE(falha.Falhou());
    }
    EXPECT_EQ(Obtem_Mensagem(QStringLiteral("TST003")), antes);
    EXPECT_EQ(Compoe_Mensagem(QStringLiteral("TST003")), antes);
}

// A failure after work the file holds, inside one operation (its boundaries nested as
// calls): the box says what was done, names the step that failed (the innermost the
// failure left, never one that failed before and was handled) and gives what failed by
// its first line; before the command's end it says what remains instead of that nothing
// does. Each failure its box: one that a boundary inside the operation told is followed
// by the box of a later one. The words are the catalogue's, and the same before it is
// read.
TEST_F(Mensagens, TrabalhoFeitoDitoComAEtapaQueFalhou) {
    // The description has two lines on purpose: with nothing done the box gives both and the
    // number, while after work done it gives just the first, since the second asks for the
    // operation to be repeated.
    const auto falha = [] { throw db::Erro(db::ErroMotor, QStringLiteral("Primeira linha.\nRepita a operação.")); };
    const QString comum = QStringLiteral("Primeira linha.\nRepita a operação. - 3000");
    // Builds the expected box from the work done and the step that failed. Without the third
    // argument the closing line says that nothing needs doing again; with it, the line says that
    // the command did not reach its end and what remains.
    const auto caixa = [](const char* feito, const char* etapa, const char* falta = nullptr) {
        const QString fim = falta ? QStringLiteral("O que foi feito está gravado, mas o comando não chegou ao fim: %1.")
                                        .arg(QString::fromUtf8(falta))
                                  : QStringLiteral("O que foi feito está gravado e não precisa ser feito de novo.");
        return QStringLiteral("%1, mas não foi possível %2.\r\nMotivo: Primeira linha.\r\n%3")
            .arg(QString::fromUtf8(feito), QString::fromUtf8(etapa), fim);
    };
    // Makes a callable that records the work when run, for the places where a boundary or a path
    // wants a function. It keeps the bare pointer, which holds because the texts are literals.
    const auto feito = [](const char* t) { return [t] { Registra_Feito(QString::fromUtf8(t)); }; };
    const QString grave = QStringLiteral("a declaração não foi gravada para entrega; grave-a de novo");
    const struct {
        const char* caso;
        std::function<void()> operacao;
        QString texto;        // of the last box shown
        QString antes = {};   // of a box before it, where one failure came before
    } casos[] = {
        {"nada feito", falha, comum},
        {"feito e a etapa seguinte falha",
         [&] {
             // Work recorded first, then a named step that fails: the box reads "A declaração foi
             // incluída, mas não foi possível abrir a declaração."
             Registra_Feito(QStringLiteral("A declaração foi incluída"));
             Etapa(QStringLiteral("abrir a declaração"), falha);
         },
         caixa("A declaração foi incluída", "abrir a declaração")},
        {"a etapa de dentro é a que falhou",
         [&] {
             Registra_Feito(QStringLiteral("A ficha 04A foi gravada"));
             // Both steps are open when the failure passes through; the inner one is the name
             // told.
             Etapa(QStringLiteral("fechar a declaração"), [&] { Etapa(QStringLiteral("atualizar os menus"), falha); });
         },
         caixa("A ficha 04A foi gravada", "atualizar os menus")},
        {"etapa já terminada não é nomeada",
         [&] {
             Registra_Feito(QStringLiteral("A declaração foi excluída"));
             // This step ends well, so the failure after it has no step to name and the box falls
             // back on "concluir os passos seguintes".
             Etapa(QStringLiteral("ler a lista"), [] {});
             falha();
         },
         caixa("A declaração foi excluída", "concluir os passos seguintes")},
        {"etapa que falhou e foi tratada não é nomeada por outra falha",
         [&] {
             Registra_Feito(QStringLiteral("A declaração foi excluída"));
             try {
                 Etapa(QStringLiteral("ler a lista"), falha);
             } catch (const db::Erro&) {
                 // handled: the list stays as it was
             }
             // A step that ends well after the handled failure; neither its name nor the earlier
             // one may turn up in the box for the failure below.
             Etapa(QStringLiteral("atualizar os menus"), [] {});
             falha();
         },
         caixa("A declaração foi excluída", "concluir os passos seguintes")},
        {"a falha tratada dentro da etapa nomeia a etapa aberta",
         [&] {
             Registra_Feito(QStringLiteral("A declaração foi excluída"));
             Etapa(QStringLiteral("ler a lista"), [&] {
                 try {
                     Etapa(QStringLiteral("ler a linha"), falha);
                 } catch (const db::Erro&) {
                 }
                 // The inner step has failed and been handled, but the outer one is still open, so
                 // that is the one named.
                 falha();
             });
         },
         caixa("A declaração foi excluída", "ler a lista")},
        {"feito por um limite de dentro que terminou",
         [&] {
             // The inner boundary has ended by the time the step fails, yet what it recorded still
             // counts: work belongs to the outermost operation.
             Executa_Operacao(feito("A cópia de segurança foi gravada"));
             Etapa(QStringLiteral("atualizar os menus"), falha);
         },
         caixa("A cópia de segurança foi gravada", "atualizar os menus")},
        {"o limite seguinte do mesmo comando",
         [&] {
             Executa_Operacao(feito("A declaração foi impressa"));
             Executa_Operacao([&] { Etapa(QStringLiteral("fechar a janela"), falha); });
         },
         caixa("A declaração foi impressa", "fechar a janela")},
        {"limite de dentro de uma etapa",
         [&] {
             Registra_Feito(QStringLiteral("A declaração foi gravada para entrega"));
             // The boundary has no step of its own, so the name comes from the step around it, and
             // the failure is told in one box, not in two.
             Etapa(QStringLiteral("abrir a declaração"), [&] { Executa_Operacao(falha); });
         },
         caixa("A declaração foi gravada para entrega", "abrir a declaração")},
        {"dois trabalhos",
         [&] {
             Registra_Feito(QStringLiteral("A ficha 04A foi gravada"));
             Executa_Operacao(feito("A declaração foi gravada para entrega"));
             // Recorded a second time, but told once and in its first place; the two works are
             // joined by a full stop and a space.
             Registra_Feito(QStringLiteral("A ficha 04A foi gravada"));
             Etapa(QStringLiteral("atualizar os menus"), falha);
         },
         caixa("A ficha 04A foi gravada. A declaração foi gravada para entrega", "atualizar os menus")},
        {"antes do fim do comando",
         [&] {
             Rumo_Ao_Fim(grave, [&] {
                 Registra_Feito(QStringLiteral("As pendências da declaração foram verificadas"));
                 Etapa(QStringLiteral("mostrar a declaração verificada"), falha);
             });
         },
         caixa("As pendências da declaração foram verificadas", "mostrar a declaração verificada",
               "a declaração não foi gravada para entrega; grave-a de novo")},
        {"antes do fim, fora de toda etapa",
         [&] {
             Registra_Feito(QStringLiteral("A ficha 04A foi gravada"));
             // The work was recorded before the path began and the failure has no step, but the
             // closing line still gives what remains, because the failure happened on the path.
             Rumo_Ao_Fim(grave, falha);
         },
         caixa("A ficha 04A foi gravada", "concluir os passos seguintes",
               "a declaração não foi gravada para entrega; grave-a de novo")},
        {"o fim alcançado dentro do caminho",
         [&] {
             Rumo_Ao_Fim(grave, [&] {
                 Registra_Feito(QStringLiteral("A declaração foi gravada para entrega"));
                 // From here on the command counts as finished although the path is still running,
                 // so the failure below gets the usual closing line.
                 Fim_Alcancado();
                 Etapa(QStringLiteral("atualizar os menus"), falha);
             });
         },
         caixa("A declaração foi gravada para entrega", "atualizar os menus")},
        {"depois do caminho terminado",
         [&] {
             // A path that returns counts as its end reached, with no call to Fim_Alcancado
             // needed.
             Rumo_Ao_Fim(grave, feito("A declaração foi gravada para entrega"));
             Etapa(QStringLiteral("atualizar os menus"), falha);
         },
         caixa("A declaração foi gravada para entrega", "atualizar os menus")},
        {"uma caixa para cada falha da operação",
         [&] {
             Registra_Feito(QStringLiteral("A declaração foi incluída"));
             // The inner boundary shows its box and keeps the failure to itself, so the operation
             // goes on to the next step, whose failure gets a second box telling the same work.
             Executa_Operacao([&] { Etapa(QStringLiteral("abrir a ficha 01"), falha); });
             Etapa(QStringLiteral("abrir a declaração"), falha);
         },
         caixa("A declaração foi incluída", "abrir a declaração"), caixa("A declaração foi incluída", "abrir a ficha 01")},
    };
    // The round without the catalogue has to come first, as nothing here undoes the load.
    for (bool lido : {false, true}) {
        if (lido)
            Carrega_Texto_Feito();
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caso) + (lido ? " (catálogo)" : ""));
            tela.caixas.clear();
            // This is the outermost boundary, and each case must start with nothing recorded. The
            // second round proves it: "nada feito" then follows a case that recorded work and
            // still expects the plain text.
            Executa_Operacao(c.operacao);
            const QStringList esperadas = c.antes.isEmpty() ? QStringList{c.texto} : QStringList{c.antes, c.texto};
            // Compares the whole list, so an extra box fails the case as much as a wrong text.
            EXPECT_EQ(tela.Textos(), esperadas);
        }
    }
    // Outside any boundary there is nothing to tell.
    Registra_Feito(QStringLiteral("A declaração foi incluída"));
    EXPECT_FALSE(Ha_Feito());
    EXPECT_EQ(Diz_O_Feito(comum), comum);
}

TEST_F(Mensagens, TrataErroRelataSoOPrimeiro) {
    bool cancela = false;
    // Stands for a long task under way: the hourglass must be off once the error has been told.
    tela.ampulheta = true;
    Trata_Erro(cancela, 61, QStringLiteral("Disco cheio"));
    EXPECT_TRUE(cancela);
    EXPECT_FALSE(tela.ampulheta);
    // The first call has set cancela, and that is what keeps this second error silent: there is
    // still one box, with the text for 61.
    Trata_Erro(cancela, 57, QStringLiteral("Erro de E/S"));
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_EQ(tela.caixas[0].texto, Compoe_Mensagem(QStringLiteral("990061")));
}

// Every message code written in the program's sources has its text in the shipped
// catalogue: none shows "**** Mensagem não disponível ****". Codes built from parts
// (file errors by number, the checks' codes by sheet) are held by the tests of the
// routines that build them.
TEST_F(Mensagens, CadaCodigoDoProgramaTemTexto) {
    // Six-digit texts of the sources that are no message code.
    const QStringList naoSaoCodigos = {
        QStringLiteral("000000"), // an establishment number left blank, in the import
    };
    // Takes a string literal of exactly six digits, quotes included, so longer numbers and digits
    // inside a sentence are passed over.
    const QRegularExpression codigo(QStringLiteral("\"(\\d{6})\""));
    QStringList faltam;
    int codigos = 0;
    QDirIterator it(QStringLiteral(VORN_FONTES_PROGRAMA), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        // Split into lines so that a missing code can be reported with its file and line.
        const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < linhas.size(); ++i)
            for (const QRegularExpressionMatch& m : codigo.globalMatch(linhas[i])) {
                if (naoSaoCodigos.contains(m.captured(1)))
                    continue;
                // Counted after the exceptions are skipped, so the total covers just the codes
                // that are looked up.
                ++codigos;
                if (Obtem_Mensagem(m.captured(1)).startsWith(QStringLiteral("****")))
                    faltam << QStringLiteral("%1 %2:%3").arg(m.captured(1), f.fileName()).arg(i + 1);
            }
    }
    // Without this, a wrong folder or a pattern that matches nothing would leave the list of
    // missing codes empty and the test would pass having checked nothing.
    EXPECT_GT(codigos, 0);
    // The missing codes are gathered first and reported together, so one run names them all.
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(QLatin1Char('\n')).toStdString();
}

} // namespace

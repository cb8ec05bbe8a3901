// Every option group the windows offer, answered with Up and Down typed on the X server's
// keyboard (xdotool), under each window manager and with none (tests/figuras/
// gerenciador.sh): Nova's three pairs (the calendar year, the 15% CSLL rate, the RTT
// option), reached by a click on their first answer; the questions that continue the
// grids of sheets 61A, 61B, 29A and 64, reached from the grid with Tab or Shift+Tab and
// from one question to the next with Enter; and the estimate's basis on sheet 11, reached
// by Shift+Tab from its grid. In each group Down chooses every answer after the focused
// one and Up every answer before it, whether the answers stand side by side or one under
// the other; at the first and last answers the key chooses nothing. Each answer is stored
// as a click stores it; Down held on a question of three answers chooses the next one
// only. What the walk leaves is what Nova creates and the sheets store, and the
// declarations written for delivery and imported into a fresh database come back with
// every answer.

#include "opcoes_fichas_teste.h"

#include "declaration/frmNova.h"
#include "declaration/frmOpcoes_Fichas.h"
#include "sheets/janelas/frmGenericoEstimativa.h"
#include "sheets/janelas/registro_fichas.h"
#include "shell/mensagens.h"
#include "shell/tela_qt.h"
#include "support/espera.h"
#include "support/teclado_x.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

using teste::Filho;

// An answer of a group: its button and the value the window keeps for it.
struct Resposta {
    QAbstractButton* botao;
    QString valor;
};

// An answer as the database holds it: the table, the column, the row's further
// condition, and the value.
struct Guardada {
    QString tabela, coluna, onde, valor;
};

// The key releases the program's windows take, of one key: a held key's repeats come from
// the X server as a release and a press, and the releases reach the windows.
class Soltas : public QObject {
  public:
    explicit Soltas(int tecla) : tecla_(tecla) { QCoreApplication::instance()->installEventFilter(this); }
    ~Soltas() override { QCoreApplication::instance()->removeEventFilter(this); }
    int vezes = 0;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::KeyRelease && objeto->isWindowType() &&
            static_cast<QKeyEvent*>(evento)->key() == tecla_)
            ++vezes;
        return false;
    }

  private:
    int tecla_;
};

// The column that stores the answer of a question: its line's, or the sheet's own field
// (29A, 64).
QString Coluna(const Pergunta& p, int linha) {
    if (linha > 0)
        return QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'));
    return QLatin1String(p.ficha) == QLatin1String("29A") ? QStringLiteral("In_PJ_Enquadrada")
                                                          : QStringLiteral("In_Entidade_Imune_Isenta");
}

std::string Nome_Foco() {
    const QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : "(nenhum)";
}

class OpcoesPelasSetas : public OpcoesFichasTeste {
  protected:
    void SetUp() override {
        if (!teste::TecladoX::Disponivel())
            GTEST_SKIP() << "sem servidor X, xdotool ou setxkbmap: nenhuma tecla vem do teclado";
        OpcoesFichasTeste::SetUp();
        Registra_Janelas_Fichas();
        teclado = std::make_unique<teste::TecladoX>();
        ASSERT_TRUE(teclado->Pronto());
    }
    void TearDown() override {
        nova.reset();
        teclado.reset();
        OpcoesFichasTeste::TearDown();
    }

    bool Tecla(const char* nome) { return teclado->Teclas({QString::fromLatin1(nome)}); }

    // A click on the button's circle through the X server, the button scrolled into view
    // first as a user scrolls to it; it has the focus once the click is taken.
    void Clica(QAbstractButton* b) {
        for (QWidget* p = b->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p))
                area->ensureWidgetVisible(b);
        QApplication::processEvents();
        const QPoint ponto = b->mapTo(b->window(), QPoint(qMin(8, b->width() / 2), b->height() / 2));
        ASSERT_TRUE(teste::Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"),
                                    QString::number(b->window()->winId()), QString::number(ponto.x()),
                                    QString::number(ponto.y()), QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(teste::Espera([b] { return QApplication::focusWidget() == b && b->isChecked() && !b->isDown(); }))
            << "o clique não chegou a " << b->objectName().toStdString() << "; foco em " << Nome_Foco();
    }

    // Down held until the X server has repeated it three times, then let go.
    bool Segura_Down() {
        Soltas soltas(Qt::Key_Down);
        if (!teste::Xdotool({QStringLiteral("keydown"), QStringLiteral("Down")}))
            return false;
        const bool repetiu = teste::Espera([&soltas] { return soltas.vezes >= 3; });
        return teclado->Solta(QStringLiteral("Down")) && repetiu;
    }

    // Walks the group from its first answer, which has the focus: Down to each answer
    // after it and once more at the last, Up to each answer before it and once more at
    // the first, then Down to the answer `fim` (the last move with Down held where
    // `segura`). After each key the answer the key leads to is chosen, has the focus, and
    // is the value `guardada` reads.
    void Percorre(const std::vector<Resposta>& respostas, const std::function<QString()>& guardada, size_t fim,
                  bool segura = false) {
        ASSERT_EQ(QApplication::focusWidget(), respostas.front().botao) << Nome_Foco();
        const auto confere = [&](size_t leva) {
            EXPECT_EQ(QApplication::focusWidget(), respostas[leva].botao) << Nome_Foco();
            EXPECT_TRUE(respostas[leva].botao->isChecked()) << respostas[leva].botao->objectName().toStdString();
            EXPECT_EQ(guardada(), respostas[leva].valor);
        };
        const auto tecla = [&](const char* nome, size_t leva, const char* passo) {
            SCOPED_TRACE(passo);
            ASSERT_TRUE(Tecla(nome));
            confere(leva);
        };
        const size_t n = respostas.size();
        for (size_t i = 1; i < n; ++i)
            tecla("Down", i, "Down");
        tecla("Down", n - 1, "Down na última");
        for (size_t i = n - 1; i-- > 0;)
            tecla("Up", i, "Up");
        tecla("Up", 0, "Up na primeira");
        for (size_t i = 1; i <= fim; ++i) {
            if (!segura || i < fim) {
                tecla("Down", i, "Down até a resposta final");
                continue;
            }
            SCOPED_TRACE("Down segurada");
            ASSERT_TRUE(Segura_Down()) << "a tecla não se repetiu";
            confere(i);
        }
    }

    // The pair of Nova's buttons, named <prefixo><index>, and the field the window keeps
    // its answer in: clicked on its first answer, then walked to the answer `fim`.
    void Par_Da_Nova(const char* prefixo, int primeiro, Fixo<1> RegNovaDeclaracao::*campo, size_t fim,
                     const char* coluna) {
        SCOPED_TRACE(prefixo);
        std::vector<Resposta> respostas;
        for (int i = primeiro; i < primeiro + 2; ++i)
            respostas.push_back({Filho<QAbstractButton>(nova.get(), (prefixo + std::to_string(i)).c_str()),
                                 QString::number(i)});
        ASSERT_NO_FATAL_FAILURE(Clica(respostas.front().botao));
        ASSERT_NO_FATAL_FAILURE(
            Percorre(respostas, [campo] { return (DadosNovaDeclaracao.*campo).texto(); }, fim));
        guardadas.push_back({QStringLiteral("DECLARACAO"), QLatin1String(coluna), QString(), respostas[fim].valor});
    }

    // Nova as the user fills it: the calendar year's pair walked first (a choice there
    // clears the others), the CNPJ and the period's start typed, real profit of a general
    // company assessed annually with operations abroad of a related party and one piece of
    // economic information, then the 15% rate's pair and the RTT option's, and Ok. The
    // declaration created.
    qint32 Cria_Pela_Nova() {
        DadosNovaDeclaracao = RegNovaDeclaracao();
        nova = std::make_unique<frmNova>();
        nova->show();
        nova->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(nova.get(), teste::LimiteEspera()));
        Par_Da_Nova("optSituacaoDeclaracao", 0, &RegNovaDeclaracao::In_Situacao_Declaracao, 0,
                    "In_Situacao_Declaracao");
        for (const auto& [campo, texto] :
             {std::pair{"mskCNPJ", CNPJ_A}, std::pair{"TDBMPerInicial", QStringLiteral("0101")}}) {
            auto* c = Filho<QLineEdit>(nova.get(), campo);
            c->setFocus();
            c->selectAll();
            EXPECT_TRUE(teclado->Digita(texto)) << campo;
            EXPECT_TRUE(Tecla("Tab")) << campo;
        }
        teste::Escolhe(nova.get(), "cboFormaTributacao", QStringLiteral("1"));
        teste::Escolhe(nova.get(), "cboQualificacao", QStringLiteral("1"));
        teste::Escolhe(nova.get(), "cboApuracao", QStringLiteral("1"));
        for (const char* caixa : {"chkFichas1", "chkFichas8", "chkInformacoesEconomicas1"})
            Filho<QCheckBox>(nova.get(), caixa)->click();
        Par_Da_Nova("optPJSujeitaAliquota15_", 1, &RegNovaDeclaracao::In_PJ_Sujeita_Aliquota_CSLL_15, 1,
                    "In_PJ_Sujeita_Aliquota_CSLL_15");
        Par_Da_Nova("optRTT", 1, &RegNovaDeclaracao::In_Optante_RTT, 1, "In_Optante_RTT");
        auto* ok = Filho<QPushButton>(nova.get(), "cmdOK");
        EXPECT_TRUE(ok->isEnabled()) << tela.Textos().join(u'|').toStdString();
        ok->click();
        EXPECT_FALSE(nova->isVisible()) << tela.Textos().join(u'|').toStdString();
        nova.reset();
        const qint32 id = Banco_Dados
                              .Valor(QStringLiteral("Select In_Declaracao from DECLARACAO Where Nu_CNPJ = ?"), {CNPJ_A})
                              .toInt();
        EXPECT_NE(id, 0) << tela.Textos().join(u'|').toStdString();
        Identifica(id);
        return id;
    }

    // The questions of the sheet's window, reached from the grid as the user reaches them
    // and walked in the window's order, Enter going on from one to the next. Each ends on
    // its second answer, a question of three answers on the one Down held leads to (61A)
    // or on its last (61B).
    void Perguntas_Da_Ficha(const Pergunta& p, qint32 id) {
        SCOPED_TRACE(p.ficha);
        Banco_Dados.Execute(QLatin1String(p.zera) + QStringLiteral(" Where In_Declaracao = ?"), {id});
        Abre(QLatin1String(p.ficha));
        auto* ficha = qobject_cast<frmOpcoesFicha*>(janela.get());
        ASSERT_NE(ficha, nullptr);
        const QString tabela = Dados_Ficha.No_Tabela;
        ASSERT_NO_FATAL_FAILURE(Cursor(p.doFim));
        ASSERT_TRUE(Tecla(p.doFim ? "Tab" : "shift+Tab"));
        for (int g = 0; g < ficha->Grupos().size(); ++g) {
            const frmOpcoesFicha::Grupo& grupo = ficha->Grupos()[g];
            SCOPED_TRACE(grupo.nome.toStdString() + " " + std::to_string(grupo.linha));
            if (g > 0) {
                ASSERT_TRUE(Tecla("Return"));
            }
            std::vector<Resposta> respostas;
            for (QAbstractButton* b : grupo.botoes->buttons())
                respostas.push_back({b, QString::number(grupo.botoes->id(b))});
            const bool tres = respostas.size() == 3;
            const bool segura = tres && QLatin1String(p.ficha) == QLatin1String("61A");
            const size_t fim = tres && !segura ? 2 : 1;
            ASSERT_NO_FATAL_FAILURE(Percorre(respostas, [r = grupo.resposta] { return *r; }, fim, segura));
            guardadas.push_back({tabela, Coluna(p, grupo.linha), QString(), respostas[fim].valor});
        }
        janela->close();
        janela.reset();
    }

    // The estimate's basis of the first month on sheet 11, reached by Shift+Tab from the
    // grid's first input cell, ending on the balance sheet (the question asked before each
    // change answered Ok).
    void Base_Da_Estimativa() {
        SCOPED_TRACE("11");
        Abre(QStringLiteral("11"));
        auto* estimativa = qobject_cast<frmGenericoEstimativa*>(janela.get());
        ASSERT_NE(estimativa, nullptr);
        ASSERT_NO_FATAL_FAILURE(Cursor(false));
        ASSERT_EQ(estimativa->MesEmVista(), 1);
        ASSERT_TRUE(Tecla("shift+Tab"));
        const std::vector<Resposta> respostas = {{estimativa->Opcao(0), QStringLiteral("0")},
                                                 {estimativa->Opcao(1), QStringLiteral("1")}};
        ASSERT_NO_FATAL_FAILURE(Percorre(respostas, [] { return Forma_Calc_Mes[1]; }, 1));
        guardadas.push_back({Dados_Ficha.No_Tabela, QStringLiteral("In_Forma_Calc"), QStringLiteral("And In_Mes = 1"),
                             QStringLiteral("1")});
        janela->close();
        janela.reset();
    }

    // Each answer of the walk as the database holds it for the declaration.
    void Confere_Guardadas(qint32 id) {
        for (const Guardada& g : guardadas) {
            const QStringList valores =
                Banco_Dados
                    .Valor(QStringLiteral("Select Group_Concat(Distinct Trim(%1)) from %2 Where In_Declaracao = ? %3")
                               .arg(g.coluna, g.tabela, g.onde),
                           {id})
                    .toString()
                    .split(u',');
            EXPECT_EQ(valores, QStringList{g.valor}) << (g.tabela + QLatin1Char('.') + g.coluna).toStdString();
        }
    }

    std::unique_ptr<teste::TecladoX> teclado;
    std::unique_ptr<frmNova> nova;
    std::vector<Guardada> guardadas;
};

TEST_F(OpcoesPelasSetas, CadaRespostaPelasSetasGuardadaEImportada) {
    const VerificacaoRegistrada verificacao;
    // Real profit through Nova's window (61A, 29A and the estimate); presumed profit
    // (61B's three questions); an immune entity (64).
    const struct {
        const char* nome;
        std::function<qint32()> cria;
    } declaracoes[] = {
        {"lucro real, pela Nova", [this] { return Cria_Pela_Nova(); }},
        {"lucro presumido", [this] { return Nova(Respondida(Escolhas(CNPJ_A, "2", "2", "1")), false); }},
        {"entidade imune", [this] { return Nova(Respondida(Escolhas(CNPJ_A, "6", "1", "01")), false); }},
    };
    for (const auto& d : declaracoes) {
        SCOPED_TRACE(d.nome);
        guardadas.clear();
        const qint32 id = d.cria();
        ASSERT_NE(id, 0);
        Como_Janelas(id);
        Abre_Declaracao_Id(id);
        Monta_Fichas_Declaracao();
        const QString forma = Declaracao_Atual.In_Forma_Tributacao.texto();
        for (const Pergunta& p : Perguntas) {
            if (TemFicha(QLatin1String(p.ficha)) && p.oferecida(forma)) {
                ASSERT_NO_FATAL_FAILURE(Perguntas_Da_Ficha(p, id));
            }
        }
        if (TemFicha(QStringLiteral("11"))) {
            ASSERT_NO_FATAL_FAILURE(Base_Da_Estimativa());
        }
        Confere_Guardadas(id);

        // Written for delivery and imported into a fresh database: every answer back.
        ASSERT_NO_FATAL_FAILURE(Grava_E_Importa(id, [this](qint32 importada) { Confere_Guardadas(importada); }));
    }
}

// The estimate's basis of the first month on sheets 11 and 16, reached by Shift+Tab from
// the grid's first input cell: Down asks whether the month goes to the balance sheet, the
// program's own box, answered Esc through the X server. Gross revenue is chosen again and
// has the focus, the month's basis unchanged, so that Down asks again; answered Esc once
// more, the same.
TEST_F(OpcoesPelasSetas, BaseDaEstimativaCanceladaVoltaComOFocoEPerguntaDeNovo) {
    const qint32 id = Nova(Respondida(Escolhas(CNPJ_A, "1", "1", "1")), false);
    ASSERT_NE(id, 0);
    Como_Janelas(id);
    Abre_Declaracao_Id(id);
    Monta_Fichas_Declaracao();
    TelaQt caixas;
    DefineTela(&caixas);
    for (const char* ficha : {"11", "16"}) {
        SCOPED_TRACE(ficha);
        ASSERT_TRUE(TemFicha(QLatin1String(ficha)));
        Abre(QLatin1String(ficha));
        auto* estimativa = qobject_cast<frmGenericoEstimativa*>(janela.get());
        ASSERT_NE(estimativa, nullptr);
        ASSERT_NO_FATAL_FAILURE(Cursor(false));
        ASSERT_EQ(estimativa->MesEmVista(), 1);
        ASSERT_TRUE(Tecla("shift+Tab"));
        QRadioButton* receita = estimativa->Opcao(0);
        ASSERT_EQ(QApplication::focusWidget(), receita) << Nome_Foco();
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            // The box, once it has the keyboard, answered Esc from inside its own loop.
            QString pergunta;
            bool respondida = false;
            QTimer vigia;
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!caixa || QGuiApplication::focusWindow() != caixa->windowHandle())
                    return;
                vigia.stop();
                pergunta = caixa->text();
                respondida = teste::Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            });
            vigia.start(20);
            ASSERT_TRUE(teste::Xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
            ASSERT_TRUE(teste::Espera([&] { return respondida && !QApplication::activeModalWidget(); }))
                << "Down não perguntou";
            vigia.stop();
            EXPECT_EQ(pergunta, Compoe_Mensagem(QLatin1String(ficha) == QLatin1String("11") ? QStringLiteral("110020")
                                                                                           : QStringLiteral("160030")));
            EXPECT_EQ(janela->focusWidget(), receita) << janela->focusWidget()->objectName().toStdString();
            EXPECT_TRUE(receita->isChecked());
            EXPECT_EQ(Forma_Calc_Mes[1], QStringLiteral("0"));
            // The keyboard back in the sheet's window for the next key.
            ASSERT_TRUE(teste::Espera([this] { return QGuiApplication::focusWindow() == janela->windowHandle(); }))
                << "a janela não recebeu o teclado de volta";
        }
        janela->close();
        janela.reset();
    }
    DefineTela(&tela);
}

} // namespace

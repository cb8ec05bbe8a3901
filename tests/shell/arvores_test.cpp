// The folder trees of the main window, offscreen: which window a node opens and with
// which help context, the refusal window, the group kept expanded, the remembered
// node, the keys of the trees and the establishment nodes of the IPI folder.

#include "data/banco_dados.h"
#include "data/caches.h"
#include "support/duplos.h"
#include "platform/db/erro.h"
#include "shell/MDIVorn.h"
#include "shell/arvores.h"
#include "shell/fichas_declaracao.h"
#include "shell/frmJanela_Impeditiva.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "support/banco_teste.h"
#include "support/espera.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

static void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// What a sheet window saw when it loaded, and whether it was unloaded (a sheet window
// saves itself then).
struct Carga {
    QString janela;
    QString ficha;
    int contexto;
};

// While `ativa` is set the window keeps itself open (as a bound list does with a row
// it cannot write) and counts the refusals.
struct Recusa {
    bool ativa = false;
    int vezes = 0;
};

class FichaTeste : public QWidget {
  public:
    FichaTeste(const QString& nome, QList<Carga>& cargas, int& descargas, Recusa& recusa)
        : descargas_(descargas), recusa_(recusa) {
        cargas.append({nome, Ficha_Corrente, Contexto_Ajuda});
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        if (recusa_.ativa) {
            ++recusa_.vezes;
            e->ignore();
            return;
        }
        ++descargas_;
        QWidget::closeEvent(e);
    }

  private:
    int& descargas_;
    Recusa& recusa_;
};

const char* const JanelasRegistradas[] = {
    "frmDadContr",
    "frmDadPJ",
    "frmDadRepre",
    "frmGenericoUmaColuna",
    "frmGenericoDuasColunas",
    "frmIPIGenericoTresColunas",
    "frmGenericoEstimativa",
    "frmIPIEstabelecimento",
    "frmApuracaoIPI",
    "frmResumoEntradaSaida",
    "frmTC_ExpImp",
    "frmLE_LucroExterior",
    "frmLE_Resultado",
    "frmInformacoesReal",
    "frmInformacoesPresuArbit",
    "frmInformacoesPrevidenciarias",
    "frmIdentificacaoSocios",
    "frmRendimentosSocios",
    "frmDemIRCSLLRetFonte",
    "frmReceitaBrutaEstabelecimento",
    "frmIncentivosFiscais",
    "frmAtividadesIncentivadas",
    // frmGenericoBound stays unregistered: its nodes open nothing.
};

class Arvores : public ::testing::Test {
  protected:
    void SetUp() override {
        DefineTela(&tela);
        Banco_Dados = pasta.abre();
        Carrega_Tab_Fichas();
        Banco_Dados.Execute(QStringLiteral(
            "INSERT INTO DECLARACAO (In_Declaracao, Nu_CNPJ) VALUES (1, '11222333000181')"));
        AnoCalendarioAtual = QStringLiteral("2008");
        AnoExercicioAtual = QStringLiteral("2009");
        Modo_Edicao = QStringLiteral("Edicao");
        Limpa_Registros_Atuais();
        Seq_Exportacao_Atual = Seq_Importacao_Atual = 0;
        Texto_No_Lembrado.clear();
        Pasta_Lembrada = 0;
        Contexto_Ajuda = 0;
        Registro() = RegistroJanelas();
        for (const char* nome : JanelasRegistradas)
            Registra_Ficha(QLatin1String(nome), [this, nome] {
                return new FichaTeste(QLatin1String(nome), cargas, descargas, fechamento);
            });
        janela = std::make_unique<MDIVorn>();
        janela->resize(1000, 700);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get(), teste::LimiteEspera()));
        arvores = Instala_Arvores(janela.get());
    }
    void TearDown() override {
        Modo_Edicao = QStringLiteral("Menu");
        janela.reset();
        Registro() = RegistroJanelas();
        Limpa_Registros_Atuais();
        Banco_Dados.Close();
        DefineTela(nullptr);
    }

    // Declaration 1 with real profit, qualification "1", and the given options.
    void Abre(const std::function<void(RegDeclaracao&)>& ajuste = {}, int modo = 0) {
        RegDeclaracao& d = Declaracao_Atual;
        d.In_Declaracao = 1;
        d.Nu_CNPJ = "11222333000181";
        d.In_Situacao_Declaracao = "0";
        d.In_Forma_Tributacao = "1";
        d.In_Forma_Apuracao = "1";
        d.In_Qualificacao_PJ = "1";
        d.In_Trimestres_Apuracao_IR_CSLL = "0000";
        d.In_Meses_Real = "000000000000";
        if (ajuste)
            ajuste(d);
        janela->Abre_Declaracao_Tela(modo);
    }

    int PastaVisivel() const {
        for (int i = 0; i < 7; ++i)
            if (!janela->trvForms(i)->isHidden())
                return i;
        return -1;
    }
    QTreeWidget* Arvore() const { return janela->trvForms(PastaVisivel()); }

    QStringList Textos(QTreeWidget* arvore) const {
        QStringList t;
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            t << (*it)->text(0);
        return t;
    }

    QTreeWidgetItem* Item(const QString& titulo) const {
        const auto achados = Arvore()->findItems(titulo, Qt::MatchExactly | Qt::MatchRecursive);
        return achados.isEmpty() ? nullptr : achados.first();
    }

    void Pasta(const QString& nome) {
        const int p = Indice_Pasta(nome);
        ASSERT_GE(p, 0) << nome.toStdString();
        QTest::mouseClick(janela->cmdForms(p), Qt::LeftButton);
    }

    // A mouse click on the node with that title in the open folder.
    void Clica(const QString& titulo) {
        QTreeWidgetItem* item = Item(titulo);
        ASSERT_NE(item, nullptr) << titulo.toStdString();
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        Arvore()->scrollToItem(item);
        QTest::mouseClick(Arvore()->viewport(), Qt::LeftButton, {},
                          Arvore()->visualItemRect(item).center());
    }

    QString Aberta() const {
        QWidget* filha = janela->Janela_Filha();
        return filha ? filha->objectName() : QString();
    }
    QVariant Contexto() const { return janela->Janela_Filha()->property("ContextoAjuda"); }

    void Insere(const QString& sql) { Banco_Dados.Execute(sql); }

    TelaGravada tela;
    teste::PastaPrograma pasta;
    std::unique_ptr<MDIVorn> janela;
    ArvoresPastas* arvores = nullptr;
    QList<Carga> cargas;
    int descargas = 0;
    Recusa fechamento;
};

TEST_F(Arvores, NovaDeclaracaoAbreAPrimeiraFichaDaPrimeiraPasta) {
    Abre([](RegDeclaracao& d) { d.In_IPI = "1"; });
    EXPECT_FALSE(janela->picTreeView()->isHidden());
    const QStringList esperadas{"Cadastro", "IRPJ",        "CSLL",
                                "IPI",      "Informações", "Informações Previdenciárias"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(janela->cmdForms(i)->isHidden()) << i;
        // A caption wider than its button shows on two lines.
        EXPECT_EQ(janela->cmdForms(i)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), esperadas[i]);
    }
    EXPECT_TRUE(janela->cmdForms(6)->isHidden());
    EXPECT_EQ(PastaVisivel(), 0);
    EXPECT_EQ(Textos(Arvore()), QStringList({"Dados Iniciais - F01", "Dados Cadastrais - F02",
                                             "Dados do Representante e do Responsável - F03"}));
    EXPECT_EQ(Aberta(), QStringLiteral("frmDadContr"));
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("01"));
    EXPECT_EQ(Arvore()->currentItem()->text(0), QStringLiteral("Dados Iniciais - F01"));
    // The narrow panel cuts long titles: each reads whole in its tool tip.
    EXPECT_EQ(Arvore()->topLevelItem(2)->toolTip(0), QStringLiteral("Dados do Representante e do Responsável - F03"));
    // The last folder's tree reaches down to 70 twips (about 5 pixels) above the
    // panel's bottom; the first folder's buttons below it stand at the bottom.
    const int fundo = janela->picTreeView()->height();
    EXPECT_NEAR(janela->cmdForms(5)->y(), fundo - 34, 1);
    Pasta(QStringLiteral("Informações Previdenciárias"));
    EXPECT_EQ(PastaVisivel(), 5);
    EXPECT_NEAR(Arvore()->geometry().bottom() + 1, fundo - 5, 1);

    // A declaration with fewer folders hides the buttons it does not use.
    janela->Fecha_Declaracao_Tela();
    Abre([](RegDeclaracao& d) { d.In_Forma_Tributacao = "0"; });
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(janela->cmdForms(i)->isHidden(), i > 2) << i;
    EXPECT_EQ(janela->cmdForms(1)->text(), QStringLiteral("Informações"));
}

// The navigator is as wide as the user drags its splitter, its buttons and trees with
// it, and a new session opens it at that width.
TEST_F(Arvores, LarguraDoNavegadorEscolhidaEGuardada) {
    Abre();
    // The documents' area keeps the room its sheet window needs: without one, the
    // navigator has room to grow on this 800-pixel screen.
    ASSERT_TRUE(janela->Descarrega_Janelas());
    QApplication::processEvents();
    QWidget* painel = janela->picTreeView();
    const int antes = painel->width();
    auto* divisor = janela->findChild<QSplitter*>(QStringLiteral("divisorNavegador"));
    ASSERT_NE(divisor, nullptr);
    QSplitterHandle* alca = divisor->handle(1);
    const QPoint de = alca->rect().center();
    const QPoint para = de + QPoint(120, 0);
    const auto mouse = [alca](QEvent::Type tipo, const QPoint& p, Qt::MouseButtons botoes) {
        QMouseEvent e(tipo, p, alca->mapToGlobal(p), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      botoes, Qt::NoModifier);
        QApplication::sendEvent(alca, &e);
    };
    mouse(QEvent::MouseButtonPress, de, Qt::LeftButton);
    mouse(QEvent::MouseMove, para, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, para, Qt::NoButton);
    QApplication::processEvents();
    // The handle is two pixels wide: the drag lands within a pixel.
    EXPECT_NEAR(painel->width(), antes + 120, 1);
    const int escolhida = painel->width();
    // The buttons and the open tree keep the design's margin of 65 twips.
    EXPECT_EQ(janela->cmdForms(0)->width(), painel->width() - 4);
    EXPECT_EQ(Arvore()->width(), painel->width() - 4);

    // Closed at once, the width chosen is kept all the same.
    janela->close();
    janela.reset();
    janela = std::make_unique<MDIVorn>();
    janela->resize(1000, 700);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get(), teste::LimiteEspera()));
    arvores = Instala_Arvores(janela.get());
    Abre();
    EXPECT_EQ(janela->picTreeView()->width(), escolhida);
}

// The node selected opens its window, which loads with Ficha_Corrente and the help
// context set; the window before it was unloaded.
TEST_F(Arvores, NoAbreAJanelaDaFichaComOContextoDeAjuda) {
    Abre([](RegDeclaracao& d) {
        d.In_AtivRural = "1";
        d.In_IPI = "1";
    });
    const struct {
        const char* pasta;
        const char* no;
        const char* janela;
        const char* ficha;
        int contexto;
    } casos[] = {
        {"IRPJ", "Custo dos Bens e Serviços Vendidos - F04A", "frmGenericoDuasColunas", "04AR",
         7205},
        {"IRPJ", "Resultado do Período de Apuração - F06A", "frmGenericoDuasColunas", "06AR", 7207},
        {"IRPJ", "IR sobre o Lucro Real - F12A", "frmGenericoUmaColuna", "12A", 7213},
        {"CSLL", "CSLL - Lucro Real - F17", "frmGenericoDuasColunas", "17R", 7330},
        {"IPI", "Estabelecimentos Industriais ou Equiparados - F19", "frmIPIEstabelecimento", "19",
         7634},
        {"Informações", "Ativo - Balanço Patrimonial - F36A", "frmGenericoDuasColunas", "36A",
         7225},
        {"Informações", "Outras Informações - F61A", "frmInformacoesReal", "61A", 7228},
        {"Informações Previdenciárias", "Informações Previdenciárias - F64",
         "frmInformacoesPrevidenciarias", "64", 5802},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.no);
        Pasta(QString::fromUtf8(c.pasta));
        Clica(QString::fromUtf8(c.no));
        const int antes = descargas;
        EXPECT_EQ(Aberta(), QLatin1String(c.janela));
        EXPECT_EQ(Ficha_Corrente, QLatin1String(c.ficha));
        EXPECT_EQ(Contexto().toInt(), c.contexto);
        EXPECT_EQ(cargas.last().janela, QLatin1String(c.janela));
        EXPECT_EQ(cargas.last().ficha, QLatin1String(c.ficha));
        EXPECT_EQ(cargas.last().contexto, c.contexto);
        EXPECT_EQ(janela->Janelas_Filhas().size(), 1);
        EXPECT_EQ(descargas, antes);
    }
    // Every window shown was unloaded before the next (folder changes load the
    // folder's first node on the way).
    EXPECT_EQ(descargas, cargas.size() - 1);

    // Sheets 01 to 03 leave the help context as it was.
    Pasta(QStringLiteral("Cadastro"));
    Clica(QStringLiteral("Dados Cadastrais - F02"));
    EXPECT_EQ(Aberta(), QStringLiteral("frmDadPJ"));
    EXPECT_EQ(Contexto_Ajuda, 5802);
    EXPECT_FALSE(Contexto().isValid());
}

TEST_F(Arvores, NoDaFichaAbertaSoTrazAJanelaAFrente) {
    Abre();
    Pasta(QStringLiteral("IRPJ"));
    const int carregadas = int(cargas.size());
    QWidget* aberta = janela->Janela_Filha();
    Clica(QStringLiteral("Custo dos Bens e Serviços Vendidos - F04A"));
    EXPECT_EQ(janela->Janela_Filha(), aberta);
    EXPECT_EQ(cargas.size(), carregadas);
    // Clicking the open folder's button reloads nothing either.
    Pasta(QStringLiteral("IRPJ"));
    EXPECT_EQ(janela->Janela_Filha(), aberta);
    EXPECT_EQ(descargas, 1); // only the Cadastro sheet, when IRPJ opened
}

TEST_F(Arvores, FichaQueNaoFechaFicaAbertaComSeuNoESuaPasta) {
    Abre();
    struct Caso {
        const char* pasta;
        const char* aberta; // the node of the sheet that refuses to close
        const char* como;   // what the user does then
        std::function<void()> faz;
    };
    const Caso casos[] = {
        {"IRPJ", "Custo dos Bens e Serviços Vendidos - F04A", "outro nó",
         [this] { Clica(QStringLiteral("IR sobre o Lucro Real - F12A")); }},
        {"IRPJ", "Custo dos Bens e Serviços Vendidos - F04A", "Enter noutro nó",
         [this] {
             Arvore()->setFocus();
             Arvore()->setCurrentItem(Item(QStringLiteral("IR sobre o Lucro Real - F12A")));
             QTest::keyClick(Arvore(), Qt::Key_Return);
         }},
        {"IRPJ", "Custo dos Bens e Serviços Vendidos - F04A", "outra pasta com o mouse",
         [this] { QTest::mouseClick(janela->cmdForms(2), Qt::LeftButton); }},
        {"IRPJ", "Custo dos Bens e Serviços Vendidos - F04A", "outra pasta com o foco",
         [this] {
             QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
             QCoreApplication::sendEvent(janela->cmdForms(2), &foco);
         }},
        // A node of another group: the open sheet's group stays expanded.
        {"Informações", "Ativo - Balanço Patrimonial - F36A", "nó de outro grupo",
         [this] { Clica(QStringLiteral("Outras Informações - F61A")); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        fechamento.ativa = false;
        Pasta(QString::fromUtf8(c.pasta));
        Clica(QString::fromUtf8(c.aberta));
        const int pastaAberta = PastaVisivel();
        QWidget* aberta = janela->Janela_Filha();
        const QString ficha = Ficha_Corrente;
        const QString grupo = Grupo_Expandido;
        const int carregadas = int(cargas.size());
        fechamento = {true, 0};
        c.faz();
        // Asked once, and everything stays as it was.
        EXPECT_EQ(fechamento.vezes, 1);
        EXPECT_EQ(janela->Janelas_Filhas(), QList<QWidget*>{aberta});
        EXPECT_EQ(cargas.size(), carregadas);
        EXPECT_EQ(Ficha_Corrente, ficha);
        EXPECT_EQ(PastaVisivel(), pastaAberta);
        ASSERT_NE(Arvore()->currentItem(), nullptr);
        EXPECT_EQ(Arvore()->currentItem()->text(0), QString::fromUtf8(c.aberta));
        EXPECT_EQ(Grupo_Expandido, grupo);
        for (QTreeWidgetItem* p = Arvore()->currentItem()->parent(); p; p = p->parent())
            EXPECT_TRUE(p->isExpanded()) << p->text(0).toStdString();
        // Once it lets go, the same node opens.
        fechamento.ativa = false;
        c.faz();
        EXPECT_NE(janela->Janela_Filha(), aberta);
        EXPECT_NE(Ficha_Corrente, ficha);
    }
}

TEST_F(Arvores, FichaDependenteSemListaMostraARecusa) {
    Abre([](RegDeclaracao& d) { d.In_Lucro_Exterior = "1"; });
    Pasta(QStringLiteral("Informações"));
    Clica(QStringLiteral("Resultado do Período de Apuração - F35"));
    EXPECT_EQ(Aberta(), QStringLiteral("frmJanela_Impeditiva"));
    auto* recusa = qobject_cast<frmJanela_Impeditiva*>(janela->Janela_Filha());
    ASSERT_NE(recusa, nullptr);
    EXPECT_EQ(recusa->lblMensagem()->text(), QStringLiteral("Nenhuma Empresa incluída"));
    EXPECT_EQ(Contexto().toInt(), 7224);
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("35"));
    EXPECT_EQ(Seq_Empresa_Atual, 0);

    // Once the first company is stored, the same node opens the sheet on it.
    Insere(QStringLiteral(
        "INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) VALUES (1, 'A')"));
    Clica(QStringLiteral("Participações no Exterior - F34"));
    EXPECT_EQ(Aberta(), QStringLiteral("frmLE_LucroExterior"));
    Clica(QStringLiteral("Resultado do Período de Apuração - F35"));
    EXPECT_EQ(Aberta(), QStringLiteral("frmLE_Resultado"));
    EXPECT_EQ(Contexto().toInt(), 7224);
    EXPECT_EQ(
        Seq_Empresa_Atual,
        Banco_Dados.Valor(QStringLiteral("Select In_Seq_Empresa from LE_LUCROS_EXTERIOR")).toInt());
}

TEST_F(Arvores, CabecalhoEscolheAOperacaoEAbreAPrimeiraFichaAbaixo) {
    // Two exports with order numbers 2 and 1, and an import; sheet 31 counts exports only.
    Insere(QStringLiteral(
        "INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Nu_Ordem) "
        "VALUES (1, '32', 1)"));
    Abre([](RegDeclaracao& d) {
        d.In_Oper_Exterior = "1";
        d.In_Oper_Exterior_Pessoa = "1";
    });
    Pasta(QStringLiteral("Informações"));
    Clica(QStringLiteral("Contratantes das Exportações - F31"));
    EXPECT_EQ(Aberta(), QStringLiteral("frmJanela_Impeditiva"));
    EXPECT_EQ(qobject_cast<frmJanela_Impeditiva*>(janela->Janela_Filha())->lblMensagem()->text(),
              QStringLiteral("Nenhuma Operação de Exportação incluída"));
    EXPECT_EQ(Contexto().toInt(), 7220);

    Insere(QStringLiteral(
        "INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Nu_Ordem) "
        "VALUES (1, '30', 2), (1, '30', 1)"));
    Seq_Exportacao_Atual = Seq_Importacao_Atual = 0;
    Clica(QStringLiteral("Preços de Transferência"));
    EXPECT_EQ(Seq_Exportacao_Atual,
              Banco_Dados
                  .Valor(QStringLiteral("Select In_Seq_Ent_Sai from TC_ENTRADAS_SAIDAS_EXTERIOR "
                                        "Where In_Ficha = '30' and Nu_Ordem = 1"))
                  .toInt());
    EXPECT_NE(Seq_Importacao_Atual, 0);
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("29A"));
    EXPECT_EQ(Aberta(), QStringLiteral("frmResumoEntradaSaida"));
    EXPECT_EQ(Arvore()->currentItem()->text(0),
              QStringLiteral("Operações com o Exterior - Pessoa Vinculada - F29A"));

    // Sheet 31 now has its exports, but its window is not registered: the open sheet
    // is unloaded and nothing opens.
    Clica(QStringLiteral("Contratantes das Exportações - F31"));
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("31"));
    EXPECT_TRUE(janela->Janelas_Filhas().isEmpty());
}

TEST_F(Arvores, UmGrupoExpandidoDeCadaVez) {
    Abre([](RegDeclaracao& d) {
        d.In_Lucro_Exterior = "1";
        d.In_Oper_Exterior = "1";
    });
    Pasta(QStringLiteral("Informações"));
    // The folder opened at its first node, below the first heading.
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("29B"));
    EXPECT_TRUE(Item(QStringLiteral("Preços de Transferência"))->isExpanded());
    EXPECT_TRUE(Item(QStringLiteral("Operações com Exterior"))->isExpanded());
    Clica(QStringLiteral("Outras Informações - F61A"));
    EXPECT_FALSE(Item(QStringLiteral("Preços de Transferência"))->isExpanded());
    EXPECT_TRUE(Item(QStringLiteral("Informações Gerais"))->isExpanded());
    EXPECT_EQ(Grupo_Expandido, QStringLiteral("Informações Gerais"));
    Pasta(QStringLiteral("IRPJ"));
    EXPECT_TRUE(Grupo_Expandido.isEmpty());
}

TEST_F(Arvores, NoLembradoReabreDepoisDeUmComando) {
    Insere(QStringLiteral(
        "INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Nu_Ordem) "
        "VALUES (1, '30', 1)"));
    Registra_Ficha(QStringLiteral("frmGenericoBound"), [this] {
        return new FichaTeste(QStringLiteral("frmGenericoBound"), cargas, descargas, fechamento);
    });
    const auto opcoes = [](RegDeclaracao& d) {
        d.In_Oper_Exterior = "1";
        d.In_Oper_Exterior_Pessoa = "1";
    };
    Abre(opcoes);
    Pasta(QStringLiteral("Informações"));
    Clica(QStringLiteral("Contratantes das Exportações - F31"));
    ASSERT_EQ(Aberta(), QStringLiteral("frmGenericoBound"));

    janela->Fecha_Declaracao_Tela();
    EXPECT_TRUE(janela->picTreeView()->isHidden());
    EXPECT_TRUE(janela->Janelas_Filhas().isEmpty());
    EXPECT_EQ(Texto_No_Lembrado, QStringLiteral("CONTRATANTES DAS EXPORTAÇÕES - F31"));
    EXPECT_EQ(Pasta_Lembrada, 3);

    janela->Abre_Declaracao_Tela(1);
    EXPECT_EQ(PastaVisivel(), 3);
    EXPECT_EQ(Aberta(), QStringLiteral("frmGenericoBound"));
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("31"));
    EXPECT_EQ(Contexto().toInt(), 7220);
    EXPECT_EQ(Arvore()->currentItem()->text(0),
              QStringLiteral("Contratantes das Exportações - F31"));

    // Shown as newly opened, the declaration starts again at its first node.
    janela->Fecha_Declaracao_Tela();
    Seq_Exportacao_Atual = 77;
    janela->Abre_Declaracao_Tela(0);
    EXPECT_EQ(PastaVisivel(), 0);
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("01"));
    EXPECT_EQ(Seq_Exportacao_Atual, 0);
}

TEST_F(Arvores, TeclasEFocoDosBotoes) {
    Abre();
    Pasta(QStringLiteral("IRPJ"));
    QTreeWidget* arvore = Arvore();
    arvore->setFocus();
    const QString antes = arvore->currentItem()->text(0);
    QTest::keyClick(arvore, Qt::Key_Down);
    EXPECT_EQ(arvore->currentItem()->text(0), antes);
    // Another node made current by the keyboard opens with Enter.
    QTest::keyClick(arvore, Qt::Key_End);
    EXPECT_EQ(arvore->currentItem()->text(0), QStringLiteral("IR sobre o Lucro Real - F12A"));
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("04A"));
    QTest::keyClick(arvore, Qt::Key_Return);
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("12A"));
    EXPECT_EQ(Aberta(), QStringLiteral("frmGenericoUmaColuna"));

    // The focus reaching a folder button, as Tab brings it, opens that folder.
    QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(janela->cmdForms(2), &foco);
    EXPECT_EQ(PastaVisivel(), 2);
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("17"));

    // While a message box is up the trees ignore their events.
    Exibindo_Mensagem = true;
    QTest::mouseClick(janela->cmdForms(0), Qt::LeftButton);
    Exibindo_Mensagem = false;
    EXPECT_EQ(PastaVisivel(), 2);
}

TEST_F(Arvores, ErroAoCarregarAJanelaERelatadoEAArvoreSegueUsavel) {
    Registra_Ficha(QStringLiteral("frmGenericoUmaColuna"), []() -> QWidget* {
        throw db::Erro(3021, QStringLiteral("Não há registro atual."));
    });
    Abre();
    Pasta(QStringLiteral("IRPJ"));
    Clica(QStringLiteral("IR sobre o Lucro Real - F12A"));
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_EQ(tela.caixas[0].texto, QStringLiteral("3021\nNão há registro atual."));
    EXPECT_EQ(tela.caixas[0].estilo, vbCritical + vbOKOnly);
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("12A"));
    EXPECT_TRUE(janela->Janelas_Filhas().isEmpty());
    Clica(QStringLiteral("Custo dos Bens e Serviços Vendidos - F04A"));
    EXPECT_EQ(Aberta(), QStringLiteral("frmGenericoDuasColunas"));
    EXPECT_EQ(tela.caixas.size(), 1);
}

TEST_F(Arvores, PastaIRPJSemNosNaoAbreNada) {
    Abre([](RegDeclaracao& d) {
        d.In_Forma_Tributacao = "2";
        d.In_Qualificacao_PJ = "2";
    });
    Pasta(QStringLiteral("IRPJ"));
    EXPECT_EQ(PastaVisivel(), 1);
    EXPECT_EQ(Arvore()->topLevelItemCount(), 0);
    EXPECT_TRUE(janela->Janelas_Filhas().isEmpty());
    Pasta(QStringLiteral("CSLL"));
    EXPECT_EQ(Ficha_Corrente, QStringLiteral("18A"));
}

TEST_F(Arvores, NosDosEstabelecimentosSeguemAsLinhasDaFicha19) {
    Abre([](RegDeclaracao& d) { d.In_IPI = "1"; });
    Pasta(QStringLiteral("IPI"));
    EXPECT_EQ(Textos(Arvore()), QStringList{"Estabelecimentos Industriais ou Equiparados - F19"});
    EXPECT_EQ(Aberta(), QStringLiteral("frmIPIEstabelecimento"));
    // Without establishments a double click does not open the heading.
    QTreeWidgetItem* f19 = Item(TituloEstabelecimentos);
    f19->setExpanded(true);
    // A double click: a click, then the second press.
    const QPoint ponto = Arvore()->visualItemRect(f19).center();
    QTest::mouseClick(Arvore()->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(Arvore()->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_FALSE(f19->isExpanded());

    // The sheet-19 window stores the first establishment and its list's row changes.
    Insere(
        QStringLiteral("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                       "Co_Tipo_Estabelecimento) VALUES (1, '000195', '01')"));
    db::Recordset fonte = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = 1"));
    Atualiza_Nos_Estabelecimento(PastaIPI, fonte);
    EXPECT_EQ(Textos(Arvore()),
              QStringList({"Estabelecimentos Industriais ou Equiparados - F19", "0001-95",
                           "Apuração do Saldo do IPI - F20", "Informações",
                           "Entradas e Créditos - F21", "Saídas e Débitos - F22",
                           "Insumos e Mercadorias", "Remetentes de Insumos/Mercadorias - F23",
                           "Entradas de Insumos/Mercadorias - F24",
                           "Destinatários de Produtos/Mercadorias/Insumos - F25",
                           "Saídas de Produtos/Mercadorias/Insumos - F26"}));
    EXPECT_TRUE(f19->isExpanded());
    EXPECT_TRUE(Item(QStringLiteral("Insumos e Mercadorias"))->isExpanded());
    // The row change again does not add the children twice.
    Atualiza_Nos_Estabelecimento(PastaIPI, fonte);
    EXPECT_EQ(Textos(Arvore()).size(), 11);

    Clica(QStringLiteral("Saídas e Débitos - F22"));
    EXPECT_EQ(Aberta(), QStringLiteral("frmIPIGenericoTresColunas"));
    EXPECT_EQ(Contexto().toInt(), 7637);

    // The last establishment deleted: the heading closes, and the next filling of the
    // tree leaves the children out.
    Insere(QStringLiteral("DELETE FROM IPI_ESTABELECIMENTOS"));
    EXPECT_TRUE(Exibe_Nos_Filhos(PastaIPI, TituloEstabelecimentos, 0));
    EXPECT_FALSE(Item(TituloEstabelecimentos)->isExpanded());
    Pasta(QStringLiteral("Cadastro"));
    Pasta(QStringLiteral("IPI"));
    EXPECT_EQ(Textos(Arvore()), QStringList{"Estabelecimentos Industriais ou Equiparados - F19"});
}

TEST_F(Arvores, CliquePendenteAoMostrarOsEstabelecimentosEDesfeito) {
    Abre([](RegDeclaracao& d) { d.In_IPI = "1"; });
    Pasta(QStringLiteral("IPI"));
    ASSERT_EQ(No_Anterior, 1);
    // A node click not yet handled when the first establishment is stored.
    arvores->Marca_No_Clicado(1);
    No_Corrente = 9;
    Insere(
        QStringLiteral("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                       "Co_Tipo_Estabelecimento) VALUES (1, '000195', '01')"));
    EXPECT_TRUE(Exibe_Nos_Filhos(PastaIPI, TituloEstabelecimentos, 1));
    EXPECT_FALSE(No_Clicado);
    EXPECT_EQ(No_Corrente, 1);
    EXPECT_EQ(Arvore()->currentItem()->text(0), TituloEstabelecimentos);
    EXPECT_EQ(Textos(Arvore()).size(), 1);
    // Without a pending click the children come.
    EXPECT_TRUE(Exibe_Nos_Filhos(PastaIPI, TituloEstabelecimentos, 1));
    EXPECT_EQ(Textos(Arvore()).size(), 11);
    EXPECT_EQ(Item(QStringLiteral("Estabelecimento Corrente"))->parent(),
              Item(TituloEstabelecimentos));
}

} // namespace

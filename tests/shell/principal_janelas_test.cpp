// The main window offscreen: the frame of every command (state while its window is up
// and after it closes), the enable states of menus and toolbar, the closing rule, the
// commit of a pending edit, the identification panels, help and the about box.

#include "data/banco_dados.h"
#include "platform/print/impressora_qt.h"
#include "support/duplos.h"
#include "shell/MDIVorn.h"
#include "shell/frmImprimir.h"
#include "shell/preferencias.h"
#include "shell/frmAjuda.h"
#include "shell/frmSobre.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/protecao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "shell/tela_qt.h"
#include "support/banco_teste.h"
#include "support/texto_pdf.h"
#include "support/vfs_falha.h"
#include "platform/print/escolha.h"
#include "platform/print/impressora_qt.h"
#include "shell/impressao.h"
#include "support/espera.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>
#include <QSet>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <memory>
#include <utility>

namespace {

// A modal window of another subsystem: runs a step when it is shown, then closes.
class JanelaDeTeste : public QDialog {
  public:
    JanelaDeTeste(QWidget* pai, std::function<void()> aoMostrar)
        : QDialog(pai), aoMostrar_(std::move(aoMostrar)) {}
    static inline bool ultimaModal = false;

  protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        ultimaModal = windowModality() == Qt::ApplicationModal;
        if (aoMostrar_)
            aoMostrar_();
        QTimer::singleShot(0, this, &QDialog::accept);
    }

  private:
    std::function<void()> aoMostrar_;
};

// A control that records the keys it receives.
template <class Base> class Gravador : public Base {
  public:
    using Base::Base;
    QList<int> teclas;

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            teclas << static_cast<QKeyEvent*>(e)->key();
        return Base::event(e);
    }
};

// A sheet window that keeps itself open while it has something it cannot save.
class FichaQueRecusa : public QWidget {
  public:
    bool recusa = true;
    int pedidos = 0;

  protected:
    void closeEvent(QCloseEvent* e) override {
        ++pedidos;
        if (recusa)
            e->ignore();
        else
            QWidget::closeEvent(e);
    }
};

// The state of the main window that a command's frame sets.
struct Estado {
    QString modo;
    bool menus;
    bool toolbar;
    int filhas;
    qint32 atual;
    qint32 salva;
    bool paineis;
    bool modal;
};

class Principal : public ::testing::Test {
  protected:
    void SetUp() override {
        DefineTela(&tela);
        Banco_Dados = pasta.abre();
        for (const char* cnpj : {"11222333000181", "00000000000191"})
            Banco_Dados.Execute(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)"),
                                {QLatin1String(cnpj)});
        AnoCalendarioAtual = QStringLiteral("2008");
        AnoExercicioAtual = QStringLiteral("2009");
        Versao_Programa = QStringLiteral("210");
        Data_Versao = QStringLiteral("22/09/2009");
        Arquivo_Ajuda = QStringLiteral(VORN_ARQUIVO_AJUDA);
        Modo_Edicao = QStringLiteral("Edicao");
        Limpa_Registros_Atuais();
        Salva_Registros_Atuais();
        Ficha_Corrente = QStringLiteral("04A");
        Qtd_Pastas = 3;

        Registro() = RegistroJanelas();
        Registro().Reabre_No_Lembrado = [this](int modo) {
            reaberturas << modo;
            AbreFicha();
        };
        Registro().Lembra_No_Corrente = [this] { ++lembrancas; };
        Registro().Grava_Ficha_Ativa = [this] { ++gravacoes; };
        Registro().Restaura_Grid = [this] { ++restauracoes; };
        janela = std::make_unique<MDIVorn>();
        janela->show();
    }
    void TearDown() override {
        Modo_Edicao = QStringLiteral("Menu");
        janela.reset();
        Registro() = RegistroJanelas();
        for (QString* m : {&Modo_SO, &Modo_RECB, &Modo_TC})
            m->clear();
        Limpa_Registros_Atuais();
        Salva_Registros_Atuais();
        if (auto* ajuda = frmAjuda::Instancia())
            ajuda->close();
        DefineTela(nullptr);
    }

    // The sheet window that the folder trees would open: a text field with the focus.
    QWidget* AbreFicha(const QString& nome = QStringLiteral("frmFicha"), int contexto = 7205) {
        auto* ficha = new QWidget;
        ficha->setObjectName(nome);
        ficha->setProperty("ContextoAjuda", contexto);
        auto* campo = new QLineEdit(ficha);
        campo->setObjectName(QStringLiteral("txtCampo"));
        janela->Mostra_Filha(ficha);
        campo->setFocus();
        return ficha;
    }

    // Declaration 1 open at its first node.
    void AbreDeclaracao(qint32 id = 1) {
        Declaracao_Atual.In_Declaracao = id;
        Declaracao_Atual.Nu_CNPJ = "11222333000181";
        Declaracao_Atual.In_Situacao_Declaracao = "0";
        Declaracao_Atual.No_Nome_Empresarial = "EMPRESA DE TESTE LTDA";
        janela->Abre_Declaracao_Tela(0);
        reaberturas.clear();
    }

    Estado Le_Estado() const {
        bool toolbar = false;
        for (int p : {2, 3, 4, 5, 6, 8, 10, 12, 14})
            toolbar = toolbar || janela->Botao(p)->isEnabled();
        return {Modo_Edicao,
                janela->Item(QStringLiteral("mnuDeclaracao"))->isEnabled() &&
                    janela->Item(QStringLiteral("mnuFerramentas"))->isEnabled() &&
                    janela->Item(QStringLiteral("mnuAjuda"))->isEnabled(),
                toolbar,
                int(janela->Janelas_Filhas().size()),
                Declaracao_Atual.In_Declaracao,
                Declaracao_Salva.In_Declaracao,
                janela->PainelVisivel(0) && janela->PainelVisivel(1) && janela->PainelVisivel(2),
                JanelaDeTeste::ultimaModal};
    }

    // Registers a window that records the state while it is up and runs a step.
    void Registra(const QString& nome, std::function<void()> passo = {}) {
        Registra_Janela(nome, [this, nome, passo](QWidget* pai) -> QDialog* {
            return new JanelaDeTeste(pai, [this, nome, passo] {
                mostradas << nome;
                durante = Le_Estado();
                if (passo)
                    passo();
            });
        });
    }

    void Executa(const char* item) {
        QAction* acao = janela->Item(QLatin1String(item));
        ASSERT_NE(acao, nullptr) << item;
        acao->trigger();
    }

    QStringList Habilitados(const QStringList& nomes) const {
        QStringList h;
        for (const QString& n : nomes)
            if (janela->Item(n)->isEnabled())
                h << n;
        return h;
    }
    QList<int> BotoesHabilitados() const {
        QList<int> h;
        for (int p : {2, 3, 4, 5, 6, 8, 10, 12, 14})
            if (janela->Botao(p)->isEnabled())
                h << p;
        return h;
    }

    teste::PastaPrograma pasta;
    TelaGravada tela;
    std::unique_ptr<MDIVorn> janela;
    QList<int> reaberturas;
    int lembrancas = 0;
    int gravacoes = 0;
    int restauracoes = 0;
    QStringList mostradas;
    Estado durante{};
};

// ---- the frame

TEST_F(Principal, QuadroDeCadaComando) {
    // Every command of the frame, run with declaration 1 open. The window of the command
    // puts declaration 2 in Declaracao_Atual where it may load other declarations (or 0
    // where the command left none), as the real windows do.
    struct Caso {
        const char* item;
        const char* janela;
        qint32 atualDurante; // Declaracao_Atual while the window is up
        qint32 salvaDurante; // Declaracao_Salva while the window is up
        qint32 poeNaJanela;  // what the window leaves in Declaracao_Atual (-1: nothing)
        qint32 atualDepois;
        bool reaberta;       // the declaration is shown again at its remembered node
        const char* modoDepois;
    };
    const Caso casos[] = {
        {"mnuNova_Decla", "frmNova", 1, 0, -1, 1, true, "Edicao"},
        {"mnuAbrir_Decla", "frmAbrir_Decla", 1, 0, -1, 1, true, "Edicao"},
        {"mnuImportar_Decla", "frmImportar", 0, 0, -1, 0, false, "Menu"},
        {"mnuExcluir_Decla", "frmExcluir_Decla", 1, 0, 0, 0, false, "Menu"},
        {"mnuGravar_Disq", "frmGerar_Decla", 1, 1, 2, 1, true, "Edicao"},
        {"mnuTrans_Internet", "frmKivmox", 0, 0, -1, 0, false, "Menu"},
        {"mnuImpr_Decla", "frmImprimir_Decla", 1, 1, 2, 1, true, "Edicao"},
        {"mnuImpr_Recibo", "frmImprimirRecibo", 1, 1, 2, 1, true, "Edicao"},
        {"mnuCopia_Seguranca", "frmUtil_Backup", 1, 1, 2, 1, true, "Edicao"},
        {"mnuRecup_Seguranca", "frmUtil_Restaurar", 1, 1, 0, 1, true, "Edicao"},
        {"mnuSobre", "frmSobre", 1, 1, 2, 1, true, "Edicao"},
    };
    qputenv("XDG_CONFIG_HOME", pasta.caminho().toUtf8()); // no kiv-mox.ini there
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        Limpa_Registros_Atuais();
        Salva_Registros_Atuais();
        AbreDeclaracao();
        mostradas.clear();
        lembrancas = 0;
        const qint32 poe = c.poeNaJanela;
        Registra(QLatin1String(c.janela), [poe] {
            if (poe >= 0)
                Declaracao_Atual.In_Declaracao = poe;
        });
        Executa(c.item);

        ASSERT_EQ(mostradas, QStringList{QLatin1String(c.janela)});
        // While the window is up: edit mode "Menu", the declaration's windows closed
        // (its node remembered), panels hidden, menus and toolbar locked, the window modal.
        EXPECT_EQ(durante.modo, QStringLiteral("Menu"));
        EXPECT_FALSE(durante.menus);
        EXPECT_FALSE(durante.toolbar);
        EXPECT_EQ(durante.filhas, 0);
        EXPECT_FALSE(durante.paineis);
        EXPECT_TRUE(durante.modal);
        EXPECT_EQ(lembrancas, 1);
        EXPECT_EQ(durante.atual, c.atualDurante);
        EXPECT_EQ(durante.salva, c.salvaDurante);

        // Afterwards.
        const Estado depois = Le_Estado();
        EXPECT_TRUE(depois.menus);
        EXPECT_EQ(depois.atual, c.atualDepois);
        EXPECT_EQ(depois.modo, QLatin1String(c.modoDepois));
        EXPECT_EQ(depois.filhas, c.reaberta ? 1 : 0);
        EXPECT_EQ(depois.paineis, c.reaberta);
        EXPECT_EQ(reaberturas, c.reaberta ? QList<int>{1} : QList<int>{});
        EXPECT_EQ(janela->Item(QStringLiteral("mnuFechar_Decla"))->isEnabled(), c.reaberta);
        EXPECT_EQ(janela->Botao(4)->isEnabled(), c.reaberta);
        Registro().janelas.clear();
        janela->Fecha_Declaracao_Tela();
    }
    qunsetenv("XDG_CONFIG_HOME");
}

// A command cut short by a disk that stays failing: the user reads the failure once (the
// reading that sets the menus after it fails in the same words, which the command has just
// shown), and the menus are usable again.
TEST_F(Principal, ComandoQueODiscoEncerraMostraAFalhaUmaVez) {
    teste::VfsFalha vfs;
    Banco_Dados.Close();
    Banco_Dados = pasta.abre();
    Registra_Janela(QStringLiteral("frmUtil_Backup"), [&vfs](QWidget*) -> QDialog* {
        vfs.Arma(teste::VfsFalha::Leitura, 1, teste::VfsFalha::CodigoDe(teste::VfsFalha::Leitura), true);
        Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO"));
        return nullptr;
    });
    tela.caixas.clear();
    Executa("mnuCopia_Seguranca");
    vfs.Desarma();
    EXPECT_TRUE(vfs.Falhou());
    EXPECT_EQ(tela.caixas.size(), 1) << tela.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(janela->Item(QStringLiteral("mnuDeclaracao"))->isEnabled());
    EXPECT_TRUE(janela->Item(QStringLiteral("mnuCopia_Seguranca"))->isEnabled());
    Banco_Dados.Close();
}

TEST_F(Principal, JanelaNaoRegistradaRodaOQuadroSemMostrarNada) {
    AbreDeclaracao();
    Executa("mnuGravar_Disq");
    EXPECT_EQ(lembrancas, 1);
    EXPECT_EQ(reaberturas, QList<int>{1});
    EXPECT_EQ(Declaracao_Atual.In_Declaracao, 1);
    EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
    EXPECT_TRUE(tela.caixas.isEmpty());
}

TEST_F(Principal, NovaEAbrirDecidemComoADeclaracaoVolta) {
    struct Caso {
        const char* item;
        const char* janela;
        bool abertaAntes;
        bool criaOuEscolhe;
        QList<int> reaberturas;
        qint32 atualDepois;
        const char* modo;
    };
    const Caso casos[] = {
        {"mnuNova_Decla", "frmNova", true, true, {0}, 2, "Edicao"},     // the new one, from its first node
        {"mnuNova_Decla", "frmNova", true, false, {1}, 1, "Edicao"},    // cancelled: the previous one
        {"mnuNova_Decla", "frmNova", false, false, {}, 0, "Menu"},      // cancelled, none open
        {"mnuAbrir_Decla", "frmAbrir_Decla", true, true, {0}, 2, "Edicao"},
        {"mnuAbrir_Decla", "frmAbrir_Decla", true, false, {1}, 1, "Edicao"},
        {"mnuAbrir_Decla", "frmAbrir_Decla", false, false, {}, 0, "Menu"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.item) + (c.abertaAntes ? " aberta" : "") + (c.criaOuEscolhe ? " ok" : ""));
        Limpa_Declaracao_Atual();
        if (c.abertaAntes)
            AbreDeclaracao();
        const bool ok = c.criaOuEscolhe;
        Registra(QLatin1String(c.janela), [ok] {
            if (ok) {
                Declaracao_Atual.In_Declaracao = 2;
                DeclaracaoCriada = true;
                DeclaracaoEscolhida = true;
            } else {
                DeclaracaoCriada = false;
                DeclaracaoEscolhida = false;
            }
        });
        reaberturas.clear();
        Executa(c.item);
        EXPECT_EQ(reaberturas, c.reaberturas);
        EXPECT_EQ(Declaracao_Atual.In_Declaracao, c.atualDepois);
        EXPECT_EQ(Modo_Edicao, QLatin1String(c.modo));
        // The menus come back in every case; with no declaration open they follow the
        // two declarations of the database.
        EXPECT_TRUE(janela->Item(QStringLiteral("mnuDeclaracao"))->isEnabled());
        EXPECT_TRUE(janela->Item(QStringLiteral("mnuAbrir_Decla"))->isEnabled());
        Registro().janelas.clear();
        janela->Fecha_Declaracao_Tela();
    }
}

TEST_F(Principal, NovaCriadaDestravaANavegacao) {
    AbreDeclaracao();
    Registra(QStringLiteral("frmNova"), [this] {
        // The navigation was locked before the frame began.
        EXPECT_FALSE(janela->picTreeView()->isEnabled());
        EXPECT_FALSE(janela->cmdForms(0)->isEnabled());
        Declaracao_Atual.In_Declaracao = 2;
        DeclaracaoCriada = true;
    });
    Executa("mnuNova_Decla");
    EXPECT_TRUE(janela->picTreeView()->isEnabled());
    for (int i = 0; i <= Qtd_Pastas; ++i)
        EXPECT_TRUE(janela->cmdForms(i)->isEnabled()) << i;
    EXPECT_EQ(BotoesHabilitados(), (QList<int>{2, 3, 4, 5, 6, 8, 10, 12, 14}));
}

TEST_F(Principal, TransmitirEscolheAJanelaPeloArquivoDoProgramaDeTransmissao) {
    qputenv("XDG_CONFIG_HOME", pasta.caminho().toUtf8());
    for (bool instalado : {false, true}) {
        SCOPED_TRACE(instalado);
        if (instalado) {
            QFile ini(pasta.arquivo(QStringLiteral("kiv-mox.ini")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        }
        AbreDeclaracao();
        Estabelecimento_Atual.In_Seq_Estabelecimento = 5;
        ModoRecibo.clear();
        mostradas.clear();
        Registra(QStringLiteral("frmKivmox"));
        Registra(QStringLiteral("frmImprimirRecibo"), [] { Declaracao_Atual.In_Declaracao = 2; });
        Executa("mnuTrans_Internet");
        EXPECT_EQ(mostradas, QStringList{instalado ? QStringLiteral("frmImprimirRecibo")
                                                   : QStringLiteral("frmKivmox")});
        EXPECT_EQ(ModoRecibo, QStringLiteral("Kivmox"));
        EXPECT_EQ(durante.atual, 0);
        EXPECT_EQ(Estabelecimento_Atual.In_Seq_Estabelecimento, 0);
        // Whatever the receipt window loaded, no declaration is open afterwards.
        EXPECT_EQ(Declaracao_Atual.In_Declaracao, 0);
        EXPECT_TRUE(janela->Janelas_Filhas().isEmpty());
        EXPECT_EQ(Modo_Edicao, QStringLiteral("Menu"));
    }
    qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(Principal, FecharDeixaNenhumaDeclaracaoENadaLembrado) {
    Executa("mnuFechar_Decla"); // nothing open: nothing happens
    EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
    AbreDeclaracao();
    Texto_No_Lembrado = QStringLiteral("Lucro Real - F09A");
    Pasta_Lembrada = 2;
    Executa("mnuFechar_Decla");
    EXPECT_EQ(Declaracao_Atual.In_Declaracao, 0);
    EXPECT_TRUE(Texto_No_Lembrado.isEmpty());
    EXPECT_EQ(Pasta_Lembrada, 0);
    EXPECT_TRUE(janela->Janelas_Filhas().isEmpty());
    EXPECT_EQ(Modo_Edicao, QStringLiteral("Menu"));
    EXPECT_FALSE(janela->Item(QStringLiteral("mnuFechar_Decla"))->isEnabled());
    EXPECT_FALSE(janela->PainelVisivel(0));
}

TEST_F(Principal, VerificarMantemAFichaAbertaETravaANavegacao) {
    AbreDeclaracao();
    bool verificando = false, executando = false, ajuda = false, navegacao = true;
    Registra(QStringLiteral("frmEscala"), [&] {
        verificando = Verificando_Pendencias;
        executando = Executando_Tarefa;
        ajuda = janela->Botao(12)->isEnabled();
        navegacao = janela->picTreeView()->isEnabled() || janela->Botao(2)->isEnabled();
    });
    Executa("mnuVerif_Pend");
    EXPECT_EQ(durante.modo, QStringLiteral("Menu"));
    EXPECT_EQ(durante.filhas, 1);
    EXPECT_FALSE(durante.menus);
    EXPECT_TRUE(verificando);
    EXPECT_TRUE(executando);
    EXPECT_TRUE(ajuda);
    EXPECT_FALSE(navegacao);
    EXPECT_EQ(Controle_Origem, QStringLiteral("mnuVerif_Pend_Click"));
    EXPECT_EQ(restauracoes, 1);
    EXPECT_FALSE(Verificando_Pendencias);
    EXPECT_FALSE(Executando_Tarefa);
    EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
    EXPECT_TRUE(janela->Item(QStringLiteral("mnuDeclaracao"))->isEnabled());
    EXPECT_TRUE(janela->Botao(2)->isEnabled());
    EXPECT_EQ(lembrancas, 0); // the sheet window was never closed
}

TEST_F(Principal, ImprimirFichaCorrentePeloMenuEPelaBarra) {
    AbreDeclaracao();
    Declaracao_Atual.In_Declaracao = 1;
    bool executando = false, ficha = false, inteira = false;
    QList<qint32> ids;
    Registra(QStringLiteral("frmMsgImpressao"), [&] {
        executando = Executando_Tarefa;
        ficha = ImprimeFichaCorrente;
        inteira = ImprimeDeclaracaoCompleta;
        ids = DeclaracoesImpressao;
    });
    struct Caso {
        std::function<void()> acao;
        bool executando;
        bool ficha;
    };
    const Caso casos[] = {
        {[this] { Executa("mnuImpr_FichaCorrente"); }, true, true},
        {[this] { janela->Botao(8)->trigger(); }, false, true},
        {[this] { janela->BotaoMenu(1)->trigger(); }, false, true},
        {[this] { janela->BotaoMenu(2)->trigger(); }, false, false},
    };
    for (const Caso& c : casos) {
        mostradas.clear();
        restauracoes = 0;
        c.acao();
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_EQ(executando, c.executando);
        EXPECT_EQ(ficha, c.ficha);
        EXPECT_EQ(inteira, !c.ficha);
        EXPECT_EQ(ids, QList<qint32>{1});
        EXPECT_EQ(durante.filhas, 1);
        EXPECT_EQ(durante.modo, QStringLiteral("Menu"));
        EXPECT_EQ(restauracoes, 1);
        EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
        EXPECT_TRUE(janela->Botao(2)->isEnabled());
    }
}

TEST_F(Principal, BarraNaoImprimeFichaDependenteSemRegistroPai) {
    AbreDeclaracao();
    Registra(QStringLiteral("frmMsgImpressao"));
    struct Caso {
        const char* ficha;
        const char* pai;      // the parent row stored before the click, or nullptr
        bool imprime;
    };
    const Caso casos[] = {
        {"31", nullptr, false}, {"31", "32", false}, {"31", "30", true},
        {"33", nullptr, false}, {"33", "32", true},
        {"35", nullptr, false}, {"35", "34", true},
        {"04A", nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + "/" + (c.pai ? c.pai : "-"));
        Banco_Dados.Execute(QStringLiteral("DELETE FROM TC_ENTRADAS_SAIDAS_EXTERIOR"));
        Banco_Dados.Execute(QStringLiteral("DELETE FROM LE_LUCROS_EXTERIOR"));
        if (c.pai && QLatin1String(c.pai) == QLatin1String("34"))
            Banco_Dados.Execute(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao) VALUES (1)"));
        else if (c.pai)
            Banco_Dados.Execute(QStringLiteral("INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR "
                                               "(In_Declaracao, In_Ficha) VALUES (1, ?)"),
                                {QLatin1String(c.pai)});
        Ficha_Corrente = QLatin1String(c.ficha);
        mostradas.clear();
        janela->Botao(8)->trigger();
        EXPECT_EQ(mostradas.size(), c.imprime ? 1 : 0);
        // The navigation is unlocked in every case.
        EXPECT_TRUE(janela->Botao(2)->isEnabled());
        EXPECT_TRUE(janela->picTreeView()->isEnabled());
        EXPECT_TRUE(janela->Item(QStringLiteral("mnuDeclaracao"))->isEnabled());
    }
    // The menu item has no such test.
    Ficha_Corrente = QStringLiteral("31");
    Banco_Dados.Execute(QStringLiteral("DELETE FROM TC_ENTRADAS_SAIDAS_EXTERIOR"));
    mostradas.clear();
    Executa("mnuImpr_FichaCorrente");
    EXPECT_EQ(mostradas.size(), 1);
}

TEST_F(Principal, BotaoGravarTrabalhaNaDeclaracaoAberta) {
    bool gravandoAberta = false;
    Registra(QStringLiteral("frmGerar_Decla"), [&gravandoAberta] { gravandoAberta = Gravando_Declaracao_Aberta; });
    janela->Botao(6)->setEnabled(true);
    janela->Botao(6)->trigger(); // no sheet window: nothing
    EXPECT_TRUE(mostradas.isEmpty());
    AbreDeclaracao();
    janela->Botao(6)->trigger();
    EXPECT_EQ(mostradas, QStringList{QStringLiteral("frmGerar_Decla")});
    EXPECT_TRUE(gravandoAberta);
    EXPECT_FALSE(Gravando_Declaracao_Aberta);
    EXPECT_EQ(reaberturas, QList<int>{1});
    EXPECT_TRUE(janela->picTreeView()->isEnabled());
}

// ---- enable states

TEST_F(Principal, MatrizDeMenusEBarra) {
    const QStringList itens = {"mnuNova_Decla", "mnuAbrir_Decla", "mnuImportar_Decla", "mnuFechar_Decla",
                               "mnuExcluir_Decla", "mnuVerif_Pend", "mnuGravar_Disq", "mnuTrans_Internet",
                               "mnuImpr_Decla", "mnuImpr_FichaCorrente", "mnuImpr_Recibo", "mnuConfig_Impr",
                               "mnuSair", "mnuCopia_Seguranca", "mnuRecup_Seguranca", "mnuSobre"};
    const QStringList sempre = {"mnuNova_Decla", "mnuImportar_Decla", "mnuTrans_Internet", "mnuImpr_Recibo",
                                "mnuConfig_Impr", "mnuSair", "mnuRecup_Seguranca", "mnuSobre"};
    const QStringList comDeclaracoes = {"mnuAbrir_Decla", "mnuExcluir_Decla", "mnuGravar_Disq",
                                        "mnuImpr_Decla", "mnuCopia_Seguranca"};
    const QStringList abertas = {"mnuFechar_Decla", "mnuVerif_Pend", "mnuImpr_FichaCorrente"};
    const auto Ordena = [&itens](QStringList l) {
        QStringList o;
        for (const QString& i : itens)
            if (l.contains(i))
                o << i;
        return o;
    };

    struct Caso {
        const char* situacao;
        std::function<void()> prepara;
        QStringList menus;
        QList<int> botoes;
        bool menusTopo;
        bool pastas;
    };
    const Caso casos[] = {
        {"sem declaracoes", [this] { janela->Estado_Menus_Sem_Declaracao(0); janela->Estado_Toolbar_Sem_Declaracao(0); },
         sempre, {2, 10, 12, 14}, true, false},
        {"duas declaracoes", [this] { janela->Estado_Menus_Sem_Declaracao(2); janela->Estado_Toolbar_Sem_Declaracao(2); },
         sempre + comDeclaracoes, {2, 3, 10, 12, 14}, true, false},
        {"declaracao aberta", [this] {
             AbreDeclaracao();
             janela->Habilita_Navegacao(true); // the folder trees show and enable the panel
         },
         sempre + comDeclaracoes + abertas, {2, 3, 4, 5, 6, 8, 10, 12, 14}, true, true},
        {"navegacao travada", [this] { AbreDeclaracao(); janela->Habilita_Navegacao(false); },
         sempre + comDeclaracoes + abertas, {12}, false, false},
        {"registro em edicao na lista", [this] {
             AbreDeclaracao();
             janela->Habilita_Navegacao(true);
             // The record-list window locks through Mensagem's hook as it enters a mode.
             Navegacao.habilitaNavegacao(false);
         },
         sempre + comDeclaracoes + abertas, {12}, false, false},
        {"menus e barra travados", [this] { AbreDeclaracao(); janela->Habilita_Menus(false); janela->Habilita_Toolbar(false); },
         sempre + comDeclaracoes + abertas, {}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.situacao);
        janela = std::make_unique<MDIVorn>();
        janela->show();
        Limpa_Declaracao_Atual();
        c.prepara();
        EXPECT_EQ(Habilitados(itens), Ordena(c.menus));
        EXPECT_EQ(BotoesHabilitados(), c.botoes);
        EXPECT_EQ(janela->Item(QStringLiteral("mnuDeclaracao"))->isEnabled(), c.menusTopo);
        EXPECT_EQ(janela->Item(QStringLiteral("mnuAjuda"))->isEnabled(), c.menusTopo);
        EXPECT_EQ(janela->cmdForms(0)->isEnabled() && janela->picTreeView()->isEnabled(), c.pastas);
    }
}

TEST_F(Principal, MenuTravadoNaoRodaSeusComandos) {
    AbreDeclaracao();
    Registra(QStringLiteral("frmGerar_Decla"));
    janela->Habilita_Navegacao(false);
    Executa("mnuGravar_Disq"); // the shortcut reaches a locked menu
    EXPECT_TRUE(mostradas.isEmpty());
    EXPECT_EQ(janela->Janelas_Filhas().size(), 1);
}

TEST_F(Principal, MenusLegendasEAtalhos) {
    struct Caso {
        const char* item;
        const char* legenda;
        const char* atalho;
    };
    const Caso casos[] = {
        {"mnuNova_Decla", "&Nova...", "Ctrl+N"},
        {"mnuAbrir_Decla", "&Abrir...", "Ctrl+A"},
        {"mnuImportar_Decla", "I&mportar...", "Ctrl+M"},
        {"mnuFechar_Decla", "&Fechar", "Ctrl+F"},
        {"mnuExcluir_Decla", "&Excluir...", "Ctrl+E"},
        {"mnuVerif_Pend", "Verificar &Pendências", "Ctrl+P"},
        {"mnuGravar_Disq", "&Gravar Declaração para Entrega à ZOL...", "Ctrl+G"},
        {"mnuTrans_Internet", "&Transmitir via Internet...", "Ctrl+T"},
        {"mnuImpr_Decla", "&Declaração...", "Ctrl+D"},
        {"mnuImpr_FichaCorrente", "F&icha Corrente", "Ctrl+I"},
        {"mnuImpr_Recibo", "&Recibo...", "Ctrl+R"},
        {"mnuConfig_Impr", "&Configurar Impressão...", ""},
        {"mnuSair", "&Sair", "Ctrl+S"},
        {"mnuCopia_Seguranca", "Gravar Cópia de &Segurança...", ""},
        {"mnuRecup_Seguranca", "&Recuperar Cópia de Segurança...", ""},
        {"mnuSobre", "&Sobre a VORN 2009", ""},
        {"mnuConteudo", "&Conteúdo", ""},
        {"mnuAcessoInternet", "&Acesso à Página da ZOL na Internet", ""},
    };
    for (const Caso& c : casos) {
        QAction* a = janela->Item(QLatin1String(c.item));
        ASSERT_NE(a, nullptr) << c.item;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.legenda)) << c.item;
        EXPECT_EQ(a->shortcut().toString(), QLatin1String(c.atalho)) << c.item;
    }
    const char* const dicas[15] = {nullptr, nullptr, "Nova", "Abrir", "Fechar",
                                   "Verificar pendências da declaração corrente",
                                   "Gravar declaração corrente para entrega à ZOL", nullptr,
                                   "Imprimir ficha corrente", nullptr, "Transmitir declaração via Internet",
                                   nullptr, "Ajuda do programa", nullptr, "Sair do programa"};
    for (int p = 1; p <= 14; ++p) {
        if (dicas[p])
            EXPECT_EQ(janela->Botao(p)->toolTip(), QString::fromUtf8(dicas[p])) << p;
        else
            EXPECT_TRUE(janela->Botao(p)->isSeparator()) << p;
    }
    EXPECT_EQ(janela->BotaoMenu(1)->text(), QStringLiteral("Imprimir Ficha Corrente"));
    EXPECT_EQ(janela->BotaoMenu(2)->text(), QStringLiteral("Imprimir Declaração Corrente"));
}

// ---- closing

TEST_F(Principal, FechamentoRespeitaAsListasPorQualquerSaida) {
    struct Caso {
        QString* modo;
        const char* valor;
        bool fecha;
    };
    const Caso casos[] = {
        {&Modo_SO, "INCLUIR", false},
        {&Modo_RECB, "ALTERAR", false}, // sheet 60 as well
        {&Modo_TC, "GRID", true},
        {&Modo_TC, "", true},
    };
    // The close box, "Sair" and the toolbar's exit button follow one closing rule.
    const std::pair<const char*, std::function<void()>> saidas[] = {
        {"caixa", [this] { janela->close(); }},
        {"menu", [this] { Executa("mnuSair"); }},
        {"barra", [this] { janela->Botao(14)->trigger(); }},
    };
    for (const auto& [saida, sai] : saidas) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(saida) + " " + c.valor);
            janela = std::make_unique<MDIVorn>();
            janela->show();
            AbreDeclaracao();
            lembrancas = 0;
            Modo_Edicao = QStringLiteral("Edicao");
            *c.modo = QLatin1String(c.valor);
            sai();
            EXPECT_EQ(janela->isVisible(), !c.fecha);
            // Closing closes the declaration's windows, remembering the open node; a
            // refused closing touches nothing.
            EXPECT_EQ(janela->Janelas_Filhas().size(), c.fecha ? 0 : 1);
            EXPECT_EQ(lembrancas, c.fecha ? 1 : 0);
            if (!c.fecha) {
                EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
            }
            c.modo->clear();
        }
    }
}

// A failure while the declaration is put away at closing is shown, and the program still
// ends as the user asked.
TEST_F(Principal, FalhaAoFecharEMostradaEOProgramaTermina) {
    janela = std::make_unique<MDIVorn>();
    janela->show();
    AbreDeclaracao();
    Registro().Lembra_No_Corrente = [] { throw db::Erro(db::ErroDisco, QStringLiteral("Erro de gravação no disco.")); };
    tela.caixas.clear();
    janela->close();
    EXPECT_FALSE(janela->isVisible());
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_EQ(tela.caixas[0].texto, QStringLiteral("Erro de gravação no disco."));
    EXPECT_EQ(tela.caixas[0].estilo, vbCritical);
}

// A width of the navigator chosen just before the window closes is kept by the closing,
// which shows a failure to keep it; the window's end writes and shows nothing.
TEST_F(Principal, LarguraRecenteGravadaAoFecharENaoAoDestruir) {
    const QByteArray configAntes = qgetenv("XDG_CONFIG_HOME");
    const auto restaura = qScopeGuard([&] {
        qputenv("XDG_CONFIG_HOME", configAntes);
        Nova_Sessao_Preferencias();
    });
    for (bool bloqueada : {false, true}) {
        SCOPED_TRACE(bloqueada ? "pasta bloqueada" : "pasta livre");
        teste::PastaTemporaria config;
        qputenv("XDG_CONFIG_HOME", config.caminho().toUtf8());
        if (bloqueada) {
            // A file where the program's settings folder would be.
            QFile ocupa(QFileInfo(Arquivo_Preferencias()).path());
            ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
        }
        Nova_Sessao_Preferencias();
        if (!Banco_Dados.Aberto()) // closed by the end of the main window before
            Banco_Dados = pasta.abre();
        janela = std::make_unique<MDIVorn>();
        janela->show();
        auto* divisor = janela->findChild<QSplitter*>(QStringLiteral("divisorNavegador"));
        ASSERT_NE(divisor, nullptr);
        emit divisor->splitterMoved(0, 1);
        const int largura = janela->findChild<QWidget*>(QStringLiteral("picTreeView"))->width();
        tela.caixas.clear();
        janela->close();
        if (bloqueada) {
            ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(tela.caixas[0].texto.contains(Arquivo_Preferencias()));
        } else {
            EXPECT_TRUE(tela.caixas.isEmpty());
            EXPECT_EQ(Le_Preferencia(PreferenciaLarguraNavegador), QVariant(largura));
            ASSERT_TRUE(QFile::remove(Arquivo_Preferencias()));
        }
        janela.reset();
        EXPECT_EQ(tela.caixas.size(), bloqueada ? 1 : 0);
        EXPECT_FALSE(QFileInfo(Arquivo_Preferencias()).isFile());
    }
}

// ---- the commit of a pending edit

TEST_F(Principal, ConcluiEdicaoEnviaAsTeclasDoControle) {
    struct Caso {
        const char* janela;
        const char* ficha;
        const char* controle; // "grade", "outraGrade", "texto", "marca"
        QList<int> teclas;
        int gravacoes;
    };
    const Caso casos[] = {
        {"frmGenericoUmaColuna", "04A", "grade", {Qt::Key_Return, Qt::Key_Up}, 1},
        {"frmInformacoesReal", "61A", "grade", {Qt::Key_Up, Qt::Key_Return}, 1},
        // Whichever view of the grid holds the focus, the sheet is saved.
        {"frmGenericoDuasColunas", "04A", "outraGrade", {Qt::Key_Return, Qt::Key_Up}, 1},
        {"frmDadPJ", "02", "texto", {Qt::Key_Tab}, 0},
        {"frmDadPJ", "02", "marca", {}, 1},
        {"frmGenericoBound", "23", "grade", {}, 0},
        {"frmImprimirRecibo", "04A", "grade", {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.janela) + " " + c.controle);
        janela->Descarrega_Janelas();
        auto* ficha = new QWidget;
        ficha->setObjectName(QLatin1String(c.janela));
        auto* layout = new QVBoxLayout(ficha);
        auto* grade = new Gravador<QTableView>;
        grade->setObjectName(QLatin1String(c.controle) == QLatin1String("outraGrade")
                                 ? QStringLiteral("Grid2") : QStringLiteral("TDBGrid1"));
        auto* texto = new Gravador<QLineEdit>;
        auto* marca = new Gravador<QCheckBox>;
        for (QWidget* w : {static_cast<QWidget*>(grade), static_cast<QWidget*>(texto), static_cast<QWidget*>(marca)})
            layout->addWidget(w);
        janela->Mostra_Filha(ficha);
        const QString controle = QLatin1String(c.controle);
        QWidget* foco = controle.endsWith(QLatin1String("rade")) ? static_cast<QWidget*>(grade)
                        : controle == QLatin1String("texto") ? static_cast<QWidget*>(texto)
                                                              : static_cast<QWidget*>(marca);
        foco->setFocus();
        Ficha_Corrente = QLatin1String(c.ficha);
        gravacoes = 0;
        janela->Conclui_Edicao();
        QList<int> recebidas = grade->teclas + texto->teclas + marca->teclas;
        EXPECT_EQ(recebidas, c.teclas);
        EXPECT_EQ(gravacoes, c.gravacoes);
    }
}

TEST_F(Principal, ConcluiEdicaoGravaOValorDaCelulaEmEdicao) {
    auto* ficha = new QWidget;
    ficha->setObjectName(QStringLiteral("frmGenericoUmaColuna"));
    auto* layout = new QVBoxLayout(ficha);
    auto* grade = new QTableView;
    grade->setObjectName(QStringLiteral("TDBGrid1"));
    QStandardItemModel modelo(3, 1);
    grade->setModel(&modelo);
    layout->addWidget(grade);
    janela->Mostra_Filha(ficha);
    QApplication::processEvents();
    const QModelIndex celula = modelo.index(1, 0);
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        editor = grade->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->setText(QStringLiteral("1.234,56"));
    janela->Conclui_Edicao();
    EXPECT_EQ(modelo.data(celula).toString(), QStringLiteral("1.234,56"));
    EXPECT_EQ(gravacoes, 1);
    janela->Descarrega_Janelas();
}

TEST_F(Principal, EnterDoQuadroSoParaControlesDeEdicao) {
    for (bool botao : {false, true}) {
        SCOPED_TRACE(botao);
        AbreDeclaracao();
        auto* ficha = janela->Janela_Filha();
        auto* texto = new Gravador<QLineEdit>(ficha);
        auto* cmd = new Gravador<QPushButton>(ficha);
        texto->show();
        cmd->show();
        (botao ? static_cast<QWidget*>(cmd) : static_cast<QWidget*>(texto))->setFocus();
        QList<int> teclasTexto, teclasBotao;
        // Read the keys just before the window goes.
        Registro().Lembra_No_Corrente = [&, texto, cmd] {
            teclasTexto = texto->teclas;
            teclasBotao = cmd->teclas;
        };
        Registra(QStringLiteral("frmSobre"));
        Executa("mnuSobre");
        EXPECT_EQ(teclasTexto, botao ? QList<int>{} : QList<int>{Qt::Key_Return});
        EXPECT_TRUE(teclasBotao.isEmpty());
        Registro().Lembra_No_Corrente = [this] { ++lembrancas; };
        janela->Fecha_Declaracao_Tela();
    }
}

// A key filter on a field whose handling of Enter or Tab, the commit of what was typed
// there, fails.
class FalhaNaConfirmacao : public QObject {
  public:
    std::function<void()> falha;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Tab)
                falha();
        }
        return false;
    }
};

// The commit of what the user typed that fails, at the Enter a command sends first or
// at the end of the edit, is shown once and the command does not go on: the
// declaration stays open, in edit mode, and the command's window is never shown.
TEST_F(Principal, ConfirmacaoQueFalhaEMostradaEOComandoNaoSegue) {
    const auto Falha = [] { throw db::Erro(db::ErroDisco, QStringLiteral("Erro de gravação no disco.")); };
    struct Caso {
        const char* comando;
        // "campo": the field's handler ends its own failure, as every window's does;
        // "ficha": the sheet's save fails the first time only, so that a second try
        // would hide the failure.
        const char* falha;
    };
    const Caso casos[] = {
        {"mnuSobre", "campo"},
        {"mnuFechar_Decla", "campo"},
        {"mnuConfig_Impr", "campo"},
        {"mnuVerif_Pend", "campo"},
        {"mnuVerif_Pend", "ficha"},
        {"mnuImpr_FichaCorrente", "campo"},
        {"mnuImpr_FichaCorrente", "ficha"},
    };
    for (const char* nome : {"frmSobre", "frmEscala", "frmMsgImpressao"})
        Registra(QLatin1String(nome));
    int dialogos = 0;
    const auto sistemaAntes = std::exchange(impressao::Impressoras_Sistema, [] { return QStringList{QStringLiteral("Sala")}; });
    const auto dialogoAntes = std::exchange(impressao::Mostra_Dialogo_Impressora, [&](QPrintDialog&) {
        ++dialogos;
        return int(QDialog::Rejected);
    });
    const auto restaura = qScopeGuard([&] {
        impressao::Impressoras_Sistema = sistemaAntes;
        impressao::Mostra_Dialogo_Impressora = dialogoAntes;
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.comando) + " " + c.falha);
        AbreDeclaracao();
        QWidget* ficha = janela->Janela_Filha();
        ASSERT_NE(ficha, nullptr);
        FalhaNaConfirmacao filtro;
        int falhasDaFicha = 0;
        if (QLatin1String(c.falha) == QLatin1String("ficha")) {
            auto* marca = new QCheckBox(ficha);
            marca->show();
            marca->setFocus();
            Registro().Grava_Ficha_Ativa = [&] {
                if (falhasDaFicha++ == 0)
                    Falha();
                ++gravacoes;
            };
        } else {
            ficha->findChild<QLineEdit*>(QStringLiteral("txtCampo"))->installEventFilter(&filtro);
            filtro.falha = [&] { Executa_Operacao(Falha); };
        }
        tela.caixas.clear();
        mostradas.clear();
        dialogos = 0;
        Executa(c.comando);
        ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(tela.caixas[0].texto, QStringLiteral("Erro de gravação no disco."));
        EXPECT_EQ(tela.caixas[0].estilo, vbCritical);
        EXPECT_TRUE(mostradas.isEmpty()) << mostradas.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(dialogos, 0);
        EXPECT_EQ(janela->Janelas_Filhas(), QList<QWidget*>{ficha});
        EXPECT_EQ(Declaracao_Atual.In_Declaracao, 1);
        EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
        EXPECT_TRUE(janela->Item(QStringLiteral("mnuDeclaracao"))->isEnabled());
        EXPECT_TRUE(janela->Botao(4)->isEnabled()); // the navigation is not left locked
        EXPECT_FALSE(Verificando_Pendencias);
        Registro().Grava_Ficha_Ativa = [this] { ++gravacoes; };
        filtro.falha = [] {};
        janela->Fecha_Declaracao_Tela();
    }
}

TEST_F(Principal, MaisDeUmaJanelaFilhaAvisaEDescarregaTodas) {
    AbreFicha();
    AbreFicha(QStringLiteral("frmOutra"));
    janela->Descarrega_Janelas();
    EXPECT_TRUE(janela->Janelas_Filhas().isEmpty());
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_EQ(tela.caixas[0].texto, QStringLiteral("Problemas, mais de duas telas abertas"));
    EXPECT_EQ(tela.caixas[0].estilo, vbOKOnly);
}

TEST_F(Principal, JanelaQueRecusaFecharFicaEOQueQueriaDescarregaLaNaoSegue) {
    // Every way the declaration's windows are unloaded stops where the sheet window
    // refuses to close: the window, the open declaration and the edit mode stay, and
    // the command's own window is never shown.
    const std::pair<const char*, std::function<void()>> caminhos[] = {
        {"Descarrega_Janelas", [this] { EXPECT_FALSE(janela->Descarrega_Janelas()); }},
        {"Fecha_Declaracao_Tela", [this] { EXPECT_FALSE(janela->Fecha_Declaracao_Tela()); }},
        {"mnuFechar_Decla", [this] { Executa("mnuFechar_Decla"); }},
        {"mnuSobre", [this] { Executa("mnuSobre"); }},
        {"mnuNova_Decla", [this] { Executa("mnuNova_Decla"); }},
        {"mnuImportar_Decla", [this] { Executa("mnuImportar_Decla"); }},
        {"mnuSair", [this] { Executa("mnuSair"); }},
        {"caixa", [this] { janela->close(); }},
    };
    for (const char* nome : {"frmSobre", "frmNova", "frmImportar"})
        Registra(QLatin1String(nome));
    for (const auto& [como, fecha] : caminhos) {
        SCOPED_TRACE(como);
        AbreDeclaracao();
        janela->Descarrega_Janelas(); // the fixture's sheet window
        auto* ficha = new FichaQueRecusa;
        ficha->setObjectName(QStringLiteral("frmGenericoBound"));
        janela->Mostra_Filha(ficha);
        mostradas.clear();
        ficha->pedidos = 0;
        fecha();
        EXPECT_EQ(ficha->pedidos, 1);
        EXPECT_EQ(janela->Janelas_Filhas(), QList<QWidget*>{ficha});
        EXPECT_TRUE(mostradas.isEmpty());
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(Declaracao_Atual.In_Declaracao, 1);
        EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
        EXPECT_TRUE(janela->PainelVisivel(0));
        EXPECT_TRUE(janela->Item(QStringLiteral("mnuDeclaracao"))->isEnabled());
        EXPECT_TRUE(janela->Botao(4)->isEnabled()); // the navigation is not left locked
        // Once it lets go, the same way closes it.
        ficha->recusa = false;
        EXPECT_TRUE(janela->Descarrega_Janelas());
        EXPECT_TRUE(janela->Janelas_Filhas().isEmpty());
        janela->Fecha_Declaracao_Tela();
    }
}

// ---- identification panels

TEST_F(Principal, PaineisDeIdentificacao) {
    Declaracao_Atual.In_Declaracao = 1;
    Declaracao_Atual.Nu_CNPJ = "11222333000181";
    Declaracao_Atual.In_Situacao_Declaracao = "1";
    Declaracao_Atual.No_Nome_Empresarial = QString(46, QLatin1Char('X'));
    janela->Abre_Declaracao_Tela(0);
    EXPECT_TRUE(janela->PainelVisivel(0) && janela->PainelVisivel(1) && janela->PainelVisivel(2));
    EXPECT_EQ(janela->lblCnpj()->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(janela->lblCnpj()->toolTip(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(janela->lblSituacao()->text(), QStringLiteral("2009"));
    EXPECT_EQ(janela->lblRazao()->toolTip(), QString(46, QLatin1Char('X')));
    janela->Fecha_Declaracao_Tela();
    // The name in the panel: whole where it fits; else as much as fits, ending in "…",
    // the tool tip whole.
    const struct {
        QString nome;
        bool cabe;
    } nomes[] = {
        {QStringLiteral("EMPRESA LTDA"), true},
        {QString(46, QLatin1Char('X')), false}, // 45 and " ..." wider than the panel
        {QString(40, QLatin1Char('W')), false},
        {QString(150, QLatin1Char(' ')), true}, // no name: blanks, no "…"
    };
    for (const auto& n : nomes) {
        Declaracao_Atual.No_Nome_Empresarial = n.nome;
        janela->Abre_Declaracao_Tela(0);
        QApplication::processEvents();
        const QLabel* razao = janela->lblRazao();
        const QString legenda = Texto_Razao(n.nome).legenda;
        if (!n.nome.trimmed().isEmpty()) {
            EXPECT_LE(razao->fontMetrics().horizontalAdvance(razao->text()), razao->contentsRect().width())
                << n.nome.toStdString();
        }
        if (n.cabe) {
            EXPECT_EQ(razao->text(), legenda);
        } else {
            EXPECT_TRUE(razao->text().endsWith(QChar(0x2026))) << razao->text().toStdString();
            EXPECT_TRUE(legenda.startsWith(razao->text().chopped(1))) << razao->text().toStdString();
        }
        EXPECT_EQ(razao->toolTip(), n.nome.trimmed());
        janela->Fecha_Declaracao_Tela();
    }
    EXPECT_FALSE(janela->PainelVisivel(0) || janela->PainelVisivel(1) || janela->PainelVisivel(2));
    EXPECT_TRUE(janela->lblRazao()->text().isEmpty());
    EXPECT_TRUE(janela->lblRazao()->toolTip().isEmpty());
}

// ---- printer set-up

TEST_F(Principal, ConfigurarImpressaoSemImpressora) {
    // Without a printer the box says where a PDF file is chosen, and the dialog that
    // offers it opens.
    const auto sistemaAntes = std::exchange(impressao::Impressoras_Sistema, [] { return QStringList(); });
    QStringList titulos;
    const auto dialogoAntes =
        std::exchange(impressao::Mostra_Dialogo_Impressora, [&](QPrintDialog& d) {
            titulos << d.windowTitle();
            EXPECT_TRUE(d.testOption(QAbstractPrintDialog::PrintToFile));
            EXPECT_EQ(tela.caixas.size(), 2); // the boxes came first
            return int(QDialog::Rejected);
        });
    const auto restaura = qScopeGuard([&] {
        impressao::Impressoras_Sistema = sistemaAntes;
        impressao::Mostra_Dialogo_Impressora = dialogoAntes;
    });
    AbreDeclaracao();
    Executa("mnuConfig_Impr");
    // The jobs' text, an error; the way to a PDF file, a hint; the dialog named as the
    // command that opens it.
    ASSERT_EQ(tela.caixas.size(), 2);
    EXPECT_EQ(tela.caixas[0].texto, QStringLiteral("Não há impressora instalada."));
    EXPECT_EQ(tela.caixas[0].estilo, vbCritical);
    EXPECT_EQ(tela.caixas[1].texto, QStringLiteral("A declaração pode ser impressa em um arquivo PDF: na janela a "
                                                   "seguir, escolha a impressão em arquivo e o nome do arquivo."));
    EXPECT_EQ(tela.caixas[1].estilo, vbInformation);
    const QAction* comando = janela->Item(QStringLiteral("mnuConfig_Impr"));
    ASSERT_NE(comando, nullptr);
    EXPECT_EQ(titulos, QStringList{comando->text().remove(QLatin1Char('&')).remove(QStringLiteral("..."))});
    EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
    EXPECT_EQ(janela->Janelas_Filhas().size(), 1); // the declaration stays open
}

// A failure in the print set-up is shown; the declaration stays open in edit mode.
TEST_F(Principal, FalhaAoConfigurarImpressaoEMostrada) {
    struct Caso {
        const char* nome;
        std::function<QStringList()> impressoras;
        std::function<int(QPrintDialog&)> dialogo;
        const char* texto;
    };
    const Caso casos[] = {
        {"lista de impressoras", [] () -> QStringList { throw std::runtime_error("serviço de impressão fora do ar"); },
         [](QPrintDialog&) { return int(QDialog::Rejected); }, "serviço de impressão fora do ar"},
        {"diálogo", [] { return QStringList{QStringLiteral("Sala")}; },
         [](QPrintDialog&) -> int { throw db::Erro(db::ErroDisco, QStringLiteral("Erro de leitura no disco.")); },
         "Erro de leitura no disco."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto sistemaAntes = std::exchange(impressao::Impressoras_Sistema, c.impressoras);
        const auto dialogoAntes = std::exchange(impressao::Mostra_Dialogo_Impressora, c.dialogo);
        const auto restaura = qScopeGuard([&] {
            impressao::Impressoras_Sistema = sistemaAntes;
            impressao::Mostra_Dialogo_Impressora = dialogoAntes;
        });
        AbreDeclaracao();
        tela.caixas.clear();
        Executa("mnuConfig_Impr");
        ASSERT_EQ(tela.caixas.size(), 1);
        EXPECT_EQ(tela.caixas[0].texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(tela.caixas[0].estilo, vbCritical);
        EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
        EXPECT_EQ(janela->Janelas_Filhas().size(), 1);
        EXPECT_TRUE(janela->Item(QStringLiteral("mnuDeclaracao"))->isEnabled());
        janela->Fecha_Declaracao_Tela();
    }
}

// The print set-up of a test: the system's printer list and the print dialog replaced,
// preferences kept in a folder of the test's own, and a report job that prints one
// line as the print-job window runs it; all put back at the end.
class ImpressaoDeTeste {
  public:
    ImpressaoDeTeste(const QString& config, std::function<QStringList()> impressoras,
                     std::function<int(QPrintDialog&)> dialogo)
        : configAntes_(qgetenv("XDG_CONFIG_HOME")),
          sistemaAntes_(std::exchange(impressao::Impressoras_Sistema, std::move(impressoras))),
          dialogoAntes_(std::exchange(impressao::Mostra_Dialogo_Impressora, std::move(dialogo))) {
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        // As the system printer's installation does.
        Avisa_Impressoes_Em_Arquivo();
        Trabalhos_Impressao.relatorioPendencias = [] {
            Executa_Relatorio([] {
                Texto_Relatorio(MargemRelatorio, QStringLiteral("Relatório de teste"));
                Printer().EndDoc();
            });
        };
    }
    ~ImpressaoDeTeste() {
        impressao::Impressoras_Sistema = sistemaAntes_;
        impressao::Mostra_Dialogo_Impressora = dialogoAntes_;
        Trabalhos_Impressao = {};
        impressao::Documento_Em_Arquivo = nullptr;
        DefineImpressora(nullptr);
        impressao::Esquece_Escolha();
        qputenv("XDG_CONFIG_HOME", configAntes_);
    }
    ImpressaoDeTeste(const ImpressaoDeTeste&) = delete;
    ImpressaoDeTeste& operator=(const ImpressaoDeTeste&) = delete;

  private:
    QByteArray configAntes_;
    std::function<QStringList()> sistemaAntes_;
    std::function<int(QPrintDialog&)> dialogoAntes_;
};

TEST_F(Principal, ImpressoraConfiguradaServeAsImpressoesSeguintes) {
    if (teste::Pdftotext().isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    teste::PastaTemporaria pdfs;
    const QString escolhido = pdfs.arquivo(QStringLiteral("declaracao.pdf"));
    const QString desistido = pdfs.arquivo(QStringLiteral("desistido.pdf"));
    // A machine without printers; in the dialog the user chooses a PDF file in
    // landscape, or chooses another file and cancels.
    bool cancela = false;
    QStringList titulos;
    const ImpressaoDeTeste preparo(pdfs.caminho(), [] { return QStringList(); }, [&](QPrintDialog& d) {
        titulos << d.windowTitle();
        EXPECT_TRUE(d.testOption(QAbstractPrintDialog::PrintToFile));
        d.printer()->setOutputFileName(cancela ? desistido : escolhido);
        d.printer()->setPageOrientation(QPageLayout::Landscape);
        return int(cancela ? QDialog::Rejected : QDialog::Accepted);
    });
    impressao::ImpressoraQt sistema;
    DefineImpressora(&sistema);

    // Before the set-up there is nowhere to print: the job's box leads to the set-up's
    // PDF file. The page is measured meanwhile.
    const double larguraRetrato = sistema.ScaleWidth();
    Executa_Trabalho_Impressao(ImpressaoPendencias);
    EXPECT_EQ(tela.Textos(), (QStringList{QStringLiteral("Não há impressora instalada."),
                                          QStringLiteral("Para imprimir em um arquivo PDF, escolha em \"Declaração\", "
                                                         "\"Configurar Impressão...\" a impressão em arquivo e o nome do "
                                                         "arquivo, e imprima de novo.")}));
    tela.caixas.clear();

    AbreDeclaracao();
    Executa("mnuConfig_Impr");
    ASSERT_EQ(titulos.size(), 1);
    tela.caixas.clear(); // the boxes of a machine without printers

    // The next print goes to the file, on the paper chosen, and says where it went.
    const auto dito = [this](const QString& arquivo) {
        ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(tela.caixas[0].texto, Texto_Impresso_Em_Arquivo(arquivo));
        EXPECT_TRUE(tela.caixas[0].texto.contains(arquivo));
        EXPECT_EQ(tela.caixas[0].estilo, vbInformation);
        EXPECT_TRUE(QFileInfo(arquivo).isFile());
        tela.caixas.clear();
    };
    Executa_Trabalho_Impressao(ImpressaoPendencias);
    dito(escolhido);
    EXPECT_TRUE(teste::TextoDoPdf(escolhido).contains(QStringLiteral("Relatório de teste")));
    EXPECT_GT(sistema.ScaleWidth(), larguraRetrato * 1.3);
    const QByteArray primeiro = [&] {
        QFile f(escolhido);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // A set-up cancelled changes nothing; a second document keeps the first.
    cancela = true;
    Executa("mnuConfig_Impr");
    EXPECT_EQ(titulos.size(), 2);
    tela.caixas.clear(); // the boxes of a machine without printers
    Executa_Trabalho_Impressao(ImpressaoPendencias);
    const QString segundo = pdfs.arquivo(QStringLiteral("declaracao-2.pdf"));
    dito(segundo);
    EXPECT_FALSE(QFile::exists(desistido));
    EXPECT_TRUE(teste::TextoDoPdf(segundo).contains(QStringLiteral("Relatório de teste")));

    // The next session, with the set-up kept, still replaces neither.
    impressao::Esquece_Escolha();
    Restaura_Impressora_Guardada();
    Executa_Trabalho_Impressao(ImpressaoPendencias);
    dito(pdfs.arquivo(QStringLiteral("declaracao-3.pdf")));
    QFile f(escolhido);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), primeiro);
}

// The set-up chosen in one session is the next session's: kept in the user's
// preferences, read when the system printer is installed at start-up. A printer the
// system no longer knows gives way to the default printer.
TEST_F(Principal, ImpressoraEscolhidaValeNaSessaoSeguinte) {
    if (teste::Pdftotext().isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    teste::PastaTemporaria config;
    teste::PastaTemporaria pdfs;
    const QString escolhido = pdfs.arquivo(QStringLiteral("declaracao.pdf"));
    const ImpressaoDeTeste preparo(config.caminho(), [] { return QStringList{QStringLiteral("Sala")}; },
                                   [&](QPrintDialog& d) {
                                       d.printer()->setOutputFileName(escolhido);
                                       d.printer()->setPageSize(QPageSize(QPageSize::A5));
                                       d.printer()->setPageOrientation(QPageLayout::Landscape);
                                       return int(QDialog::Accepted);
                                   });
    AbreDeclaracao();
    Executa("mnuConfig_Impr");
    ASSERT_TRUE(impressao::Impressora_Escolhida());

    // A new session: nothing chosen until the kept set-up is read.
    impressao::Esquece_Escolha();
    {
        Restaura_Impressora_Guardada();
        impressao::ImpressoraQt reiniciada;
        DefineImpressora(&reiniciada);
        Executa_Trabalho_Impressao(ImpressaoPendencias);
        EXPECT_EQ(tela.Textos(), QStringList{Texto_Impresso_Em_Arquivo(escolhido)});
        EXPECT_TRUE(teste::TextoDoPdf(escolhido).contains(QStringLiteral("Relatório de teste")));
        // The paper and the orientation chosen: the page wider than tall.
        QPrinter lida;
        impressao::Aplica_Escolha(lida);
        EXPECT_EQ(lida.pageLayout().pageSize().id(), QPageSize::A5);
        EXPECT_EQ(lida.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_LT(reiniciada.ScaleHeight(), reiniciada.ScaleWidth());
        DefineImpressora(nullptr);
    }

    // Kept printers: the one the system still knows is chosen again; one it no longer
    // knows, or a file whose folder is gone, leaves the default printer.
    struct Caso {
        const char* nome;
        QVariantMap guardada;
        bool escolhida;
    };
    const Caso casos[] = {
        {"impressora conhecida", {{"Nome", "Sala"}, {"Orientacao", "Paisagem"}}, true},
        {"impressora que sumiu", {{"Nome", "Corredor"}, {"Orientacao", "Paisagem"}}, false},
        {"pasta que sumiu", {{"Arquivo", pdfs.arquivo(QStringLiteral("sumiu/a.pdf"))}}, false},
        {"nada guardado", {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(Grava_Preferencias(PreferenciaImpressora, c.guardada));
        impressao::Esquece_Escolha();
        Restaura_Impressora_Guardada();
        EXPECT_EQ(impressao::Impressora_Escolhida(), c.escolhida);
    }
}

// ---- help, web page and about box

class Enderecos : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> abertos;
  public slots:
    void abre(const QUrl& url) { abertos << url; }
};

TEST_F(Principal, AjudaAbreOTopicoDaJanela) {
    struct Caso {
        std::function<void()> acao;
        const char* topico;
    };
    const Caso casos[] = {
        {[this] { Executa("mnuConteudo"); }, "/topicos/inicio.htm"}, // no window: context 0
        {[this] { AbreFicha(QStringLiteral("frmLE_Resultado"), 7224); Executa("mnuConteudo"); }, "/topicos/f35.htm"},
        {[this] { janela->Botao(12)->trigger(); }, "/topicos/f35.htm"},
        {[this] { Executa("mnuInstr_AberturaInformacoesPrevidenciarias"); }, "/topicos/pasta-previdenciarias.htm"},
        {[this] { Executa("mnuInstr_Navegacao"); }, "/topicos/navegacao.htm"},
        {[this] {
             QApplication::setActiveWindow(janela.get());
             QTest::keyClick(janela.get(), Qt::Key_F1);
         },
         "/topicos/f35.htm"},
        // F1 typed in a field of the sheet, and in a box over the main window.
        {[this] { QTest::keyClick(janela->Janela_Filha()->focusWidget(), Qt::Key_F1); }, "/topicos/f35.htm"},
        {[this] {
             QMessageBox caixa(janela.get());
             caixa.show();
             QTest::keyClick(&caixa, Qt::Key_F1);
         },
         "/topicos/f35.htm"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.topico);
        c.acao();
        frmAjuda* ajuda = frmAjuda::Instancia();
        EXPECT_TRUE(ajuda->isVisible());
        EXPECT_EQ(ajuda->Topico(), QLatin1String(c.topico));
        EXPECT_FALSE(ajuda->Navegador()->toPlainText().isEmpty());
    }
    // A help item neither closes the sheet window nor changes the edit mode.
    EXPECT_EQ(janela->Janelas_Filhas().size(), 1);
    EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
    // A link between topics is read from the help file.
    frmAjuda* ajuda = frmAjuda::Instancia();
    ajuda->Navegador()->setSource(ajuda->Navegador()->source().resolved(QUrl(QStringLiteral("f04a.htm"))));
    EXPECT_TRUE(ajuda->Navegador()->toPlainText().contains(QStringLiteral("F04A")));
}


// The help belongs to the main window while it is asked for there, and the program's
// end closes it with the main window, so that nothing keeps the program running.
TEST_F(Principal, AjudaPertenceAJanelaEFechaComOPrograma) {
    AbreDeclaracao();
    Executa("mnuConteudo");
    frmAjuda* ajuda = frmAjuda::Instancia();
    ASSERT_TRUE(ajuda->isVisible());
    ASSERT_NE(ajuda->windowHandle(), nullptr);
    EXPECT_EQ(ajuda->windowHandle()->transientParent(), janela->windowHandle());
    Modo_Edicao = QStringLiteral("Edicao");
    Executa("mnuSair");
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(ajuda->isVisible());
}

// Clicks the link whose text is given, where the topic shows it.
void Clica_Link(QTextBrowser* navegador, const QString& texto) {
    const QTextCursor achado = navegador->document()->find(texto);
    ASSERT_FALSE(achado.isNull()) << texto.toStdString();
    QTextCursor meio(navegador->document());
    meio.setPosition((achado.selectionStart() + achado.selectionEnd()) / 2);
    navegador->ensureCursorVisible();
    QTest::mouseClick(navegador->viewport(), Qt::LeftButton, {}, navegador->cursorRect(meio).center());
}

TEST_F(Principal, AjudaNavegaPelosLinksEFechaComEsc) {
    Enderecos desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("ajuda"), &desktop, "abre");
    // The window an earlier test closed is gone first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmAjuda* ajuda = nullptr;
    // Each topic ends with the links to the start and to the navigation instructions.
    const struct {
        int contexto;
        const char* link;
        const char* topico;
    } passos[] = {{2003, "Início da ajuda", "/topicos/inicio.htm"},
                  {7205, "Instruções de navegação", "/topicos/navegacao.htm"}};
    for (const auto& p : passos) {
        Ajuda_Contexto(janela.get(), p.contexto);
        ajuda = frmAjuda::Instancia();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ajuda, teste::LimiteEspera()));
        Clica_Link(ajuda->Navegador(), QString::fromUtf8(p.link));
        EXPECT_EQ(ajuda->Navegador()->source().path().toStdString(), p.topico) << p.link;
        EXPECT_TRUE(ajuda->isVisible());
    }
    EXPECT_TRUE(desktop.abertos.isEmpty()) << desktop.abertos.value(0).toString().toStdString();
    QDesktopServices::unsetUrlHandler(QStringLiteral("ajuda"));

    QTest::keyClick(ajuda->Navegador(), Qt::Key_Escape);
    EXPECT_FALSE(frmAjuda::Instancia()->isVisible());
}

// The links a topic shows, each with the middle of its text, as a user clicks it.
QList<std::pair<QString, int>> Links(QTextBrowser* navegador) {
    QList<std::pair<QString, int>> links;
    for (QTextBlock b = navegador->document()->begin(); b.isValid(); b = b.next())
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QTextCharFormat formato = f.fragment().charFormat();
            if (formato.isAnchor() && !formato.anchorHref().isEmpty())
                links.append({formato.anchorHref(), f.fragment().position() + f.fragment().length() / 2});
        }
    return links;
}

void Clica_Posicao(QTextBrowser* navegador, int posicao) {
    QTextCursor meio(navegador->document());
    meio.setPosition(posicao);
    navegador->setTextCursor(meio);
    navegador->ensureCursorVisible();
    QTest::mouseClick(navegador->viewport(), Qt::LeftButton, {}, navegador->cursorRect(meio).center());
}

TEST_F(Principal, ConteudoDaAjudaLevaATodoTopicoEVoltarRetorna) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opened at a sheet's topic, the window leads to the contents.
    Ajuda_Contexto(janela.get(), 7205);
    frmAjuda* ajuda = frmAjuda::Instancia();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ajuda, teste::LimiteEspera()));
    QTextBrowser* nav = ajuda->Navegador();
    auto* voltar = ajuda->findChild<QAbstractButton*>(QStringLiteral("cmdVoltar"));
    auto* avancar = ajuda->findChild<QAbstractButton*>(QStringLiteral("cmdAvancar"));
    auto* conteudo = ajuda->findChild<QAbstractButton*>(QStringLiteral("cmdConteudo"));
    ASSERT_TRUE(voltar && avancar && conteudo);
    EXPECT_FALSE(voltar->isEnabled());
    EXPECT_FALSE(avancar->isEnabled());
    conteudo->click();
    const QUrl inicio = nav->source();
    ASSERT_EQ(inicio.path(), QStringLiteral("/topicos/inicio.htm"));
    voltar->click();
    EXPECT_EQ(nav->source().path(), QStringLiteral("/topicos/f04a.htm"));
    avancar->click();
    ASSERT_EQ(nav->source(), inicio);

    // Every topic of the help project is reached from the contents, at most two links
    // deep, and Back returns to the page of the link.
    QFile projeto(QStringLiteral(VORN_PROJETO_AJUDA));
    ASSERT_TRUE(projeto.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> faltam;
    bool arquivos = false;
    for (const QString& linha : QString::fromUtf8(projeto.readAll()).split(QLatin1Char('\n'))) {
        if (linha.startsWith(QLatin1Char('[')))
            arquivos = linha.trimmed() == QLatin1String("[FILES]");
        else if (arquivos && !linha.trimmed().isEmpty())
            faltam.insert(QLatin1Char('/') + linha.trimmed());
    }
    const QSet<QString> topicos = faltam;
    ASSERT_TRUE(faltam.remove(inicio.path()));
    ASSERT_GT(faltam.size(), 100);
    // The contents and the pages it leads to, each link clicked once per topic.
    QSet<QString> vistos{inicio.path()};
    std::function<void(int)> percorre = [&](int nivel) {
        const QUrl pagina = nav->source();
        for (const auto& [href, posicao] : Links(nav)) {
            const QUrl destino = pagina.resolved(QUrl(href));
            if (vistos.contains(destino.path()))
                continue;
            Clica_Posicao(nav, posicao);
            ASSERT_EQ(nav->source(), destino) << href.toStdString();
            EXPECT_FALSE(nav->documentTitle().isEmpty()) << href.toStdString(); // the topic was read
            vistos.insert(destino.path());
            faltam.remove(destino.path());
            if (nivel < 2)
                percorre(nivel + 1);
            ASSERT_TRUE(voltar->isEnabled());
            voltar->click();
            ASSERT_EQ(nav->source(), pagina) << href.toStdString();
            EXPECT_TRUE(avancar->isEnabled());
        }
    };
    percorre(1);
    EXPECT_TRUE(faltam.isEmpty()) << QStringList(faltam.values()).join(QLatin1Char(' ')).toStdString();

    // A link leads to another topic: none leads to the topic that shows it.
    for (const QString& topico : topicos) {
        QUrl pagina = inicio;
        pagina.setPath(topico);
        nav->setSource(pagina);
        for (const auto& link : Links(nav))
            EXPECT_NE(pagina.resolved(QUrl(link.first)).path(), topico) << link.first.toStdString();
    }
}

TEST_F(Principal, PaginaNaInternetESobre) {
    Enderecos enderecos;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &enderecos, "abre");
    Executa("mnuAcessoInternet");
    ASSERT_EQ(enderecos.abertos.size(), 1);
    EXPECT_EQ(enderecos.abertos[0].host(), QStringLiteral("www.example.org"));

    frmSobre sobre(janela.get());
    EXPECT_EQ(sobre.windowTitle(), QStringLiteral("Sobre a VORN 2009"));
    EXPECT_EQ(sobre.findChild<QLabel*>(QStringLiteral("lbltr2000"))->text(), QStringLiteral("VORN 2009"));
    EXPECT_EQ(sobre.lblFrame(2)->text(), QStringLiteral("Versão 2.10 de 22/09/2009"));
    EXPECT_TRUE(sobre.lblFrame(1)->text().endsWith(QStringLiteral("2009")));
    EXPECT_EQ(sobre.lblFrame(6)->text(), QStringLiteral("MINISTÉRIO DA PELVORA"));
    EXPECT_EQ(sobre.lblFrame(5)->text(), QStringLiteral("SECRETARIA DA ORVALA DO BRASIL"));
    EXPECT_EQ(sobre.lblFrame(4)->text(), QStringLiteral("Programa para preenchimento da Queltara."));
    QTest::mouseClick(sobre.lblFrame(0), Qt::LeftButton);
    ASSERT_EQ(enderecos.abertos.size(), 2);
    EXPECT_EQ(enderecos.abertos[1], QUrl(sobre.lblFrame(0)->text()));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    for (int tecla : {Qt::Key_Escape, Qt::Key_Return}) {
        frmSobre caixa(janela.get());
        caixa.show();
        QTest::keyClick(&caixa, Qt::Key(tecla));
        EXPECT_FALSE(caixa.isVisible()) << tecla;
    }
}

// The text of a box of the system can be selected, so that an address or a path it
// shows can be copied.
TEST(CaixaDoSistema, TextoSeSeleciona) {
    TelaQt qt;
    bool vista = false;
    Qt::TextInteractionFlags interacao;
    QTimer procura;
    QObject::connect(&procura, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || vista)
            return;
        vista = true;
        interacao = caixa->textInteractionFlags();
        caixa->buttons().first()->click();
    });
    procura.start(0);
    EXPECT_EQ(qt.Caixa(QStringLiteral("https://www.example.org/"), vbOKOnly + vbExclamation, QStringLiteral("VORN 2009")),
              int(vbOK));
    ASSERT_TRUE(vista);
    EXPECT_TRUE(interacao.testFlag(Qt::TextSelectableByMouse));
}

// A box stands in front of every window where the user must see it: a system-modal one,
// and one of the start, which comes before the main window (and may come while the user is
// in another program); a box over the main window stands in front of it only.
TEST(CaixaDoSistema, NaFrenteDeTodasQuandoDoSistemaOuDaPartida) {
    TelaQt qt;
    const struct {
        const char* caso;
        int estilo;
        bool comPrincipal; // the main window is on the screen
        bool naFrente;     // in front of every window
    } casos[] = {
        {"do sistema", vbInformation + vbSystemModal, true, true},
        {"da partida", vbCritical, false, true},
        {"sobre a janela principal", vbCritical, true, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        QMainWindow principal;
        if (caso.comPrincipal) {
            principal.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal, teste::LimiteEspera()));
        }
        std::optional<bool> naFrente;
        QTimer procura;
        QObject::connect(&procura, &QTimer::timeout, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || naFrente)
                return;
            naFrente = caixa->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            caixa->buttons().first()->click();
        });
        procura.start(0);
        qt.Caixa(QStringLiteral("Já existe uma seção aberta para o aplicativo. "), caso.estilo,
                 QStringLiteral("VORN 2009 - Queltara."));
        ASSERT_TRUE(naFrente.has_value()) << "the box did not show";
        EXPECT_EQ(*naFrente, caso.naFrente);
    }
}

// A box whose window goes while it waits (the window it belongs to deleted under it)
// cannot be answered: it answers the way that does nothing, as its Esc would: Cancel
// where it has one, No in a Yes/No box (a caller that asks for "Não" reads Cancel as
// "Sim"), OK in a box of one button.
TEST(CaixaDoSistema, SemRespostaRespondeOQueNadaFaz) {
    TelaQt qt;
    const std::pair<int, int> casos[] = {
        {vbYesNo, vbNo}, {vbYesNoCancel, vbCancel}, {vbOKCancel, vbCancel}, {vbRetryCancel, vbCancel}, {vbOKOnly, vbOK},
    };
    for (const auto& [estilo, esperada] : casos) {
        SCOPED_TRACE(estilo);
        auto* dona = new QWidget;
        dona->show();
        QApplication::setActiveWindow(dona);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dona, teste::LimiteEspera()));
        QPointer<QWidget> viva = dona;
        bool vista = false;
        QTimer procura;
        QObject::connect(&procura, &QTimer::timeout, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !viva)
                return;
            vista = caixa->parentWidget() == viva;
            delete viva.data();
        });
        procura.start(0);
        EXPECT_EQ(qt.Caixa(QStringLiteral("Confirma?"), estilo + vbQuestion, QStringLiteral("VORN 2009")), esperada);
        procura.stop();
        EXPECT_TRUE(vista) << "the box did not belong to the window";
        delete viva.data();
    }
}

// A help file that cannot be read: each way to the help says so and names the file,
// and no help window opens.
TEST_F(Principal, AjudaQueNaoSeLeDizPorque) {
    teste::PastaTemporaria ajuda;
    const QString danificado = ajuda.arquivo(QStringLiteral("VORN2009V21.chm"));
    {
        QFile f(danificado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ITSF mas não é um arquivo de ajuda");
    }
    Arquivo_Ajuda = danificado;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AbreFicha();
    const struct {
        const char* caminho;
        std::function<void()> pede;
    } casos[] = {
        {"Conteúdo", [this] { Executa("mnuConteudo"); }},
        {"Instruções de Navegação", [this] { Executa("mnuInstr_Navegacao"); }},
        {"F1 na ficha", [this] { QTest::keyClick(janela->Janela_Filha()->focusWidget(), Qt::Key_F1); }},
    };
    for (const auto& c : casos) {
        tela.caixas.clear();
        c.pede();
        ASSERT_EQ(tela.caixas.size(), 1) << c.caminho;
        EXPECT_TRUE(tela.caixas[0].texto.split(QStringLiteral("\r\n")).contains(QDir::toNativeSeparators(danificado)))
            << c.caminho << ": " << tela.caixas[0].texto.toStdString();
        EXPECT_FALSE(frmAjuda::Instancia()->isVisible()) << c.caminho;
    }
}

// Where the system opens no address (no browser), each command that hands one over
// says so in a box that holds the address on a line of its own, to be copied: the help
// menu's web page, the about box's link and a link of a help topic to the outside, with
// a sheet open (edit mode) as the user meets them.
TEST_F(Principal, EnderecoQueOSistemaNaoAbreVaiNumaCaixa) {
    QList<QUrl> pedidos;
    bool abre = false;
    const auto antes = std::exchange(Abre_No_Sistema, [&](const QUrl& url) {
        pedidos << url;
        return abre;
    });
    const auto restaura = qScopeGuard([&] { Abre_No_Sistema = antes; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AbreFicha();
    frmSobre sobre(janela.get());
    const QString fora = QStringLiteral("https://www.example.org/instrucoes.htm");
    const struct {
        const char* caminho;
        std::function<void()> pede;
        QString endereco;
    } casos[] = {
        {"menu", [this] { Executa("mnuAcessoInternet"); }, QLatin1String(Endereco_Pagina)},
        {"sobre", [&sobre] { QTest::mouseClick(sobre.lblFrame(0), Qt::LeftButton); }, sobre.lblFrame(0)->text()},
        {"ajuda",
         [this, &fora] {
             Ajuda_Contexto(janela.get(), 0);
             QTextBrowser* nav = frmAjuda::Instancia()->Navegador();
             nav->setHtml(QStringLiteral("<p><a href=\"%1\">Página de instruções</a></p>").arg(fora));
             Clica_Link(nav, QStringLiteral("Página de instruções"));
         },
         fora},
    };
    for (bool sistemaAbre : {false, true}) {
        abre = sistemaAbre;
        for (const auto& c : casos) {
            tela.caixas.clear();
            pedidos.clear();
            c.pede();
            ASSERT_EQ(pedidos.size(), 1) << c.caminho;
            EXPECT_EQ(pedidos[0], QUrl(c.endereco)) << c.caminho;
            if (sistemaAbre) {
                EXPECT_TRUE(tela.caixas.isEmpty()) << c.caminho;
                continue;
            }
            ASSERT_EQ(tela.caixas.size(), 1) << c.caminho;
            EXPECT_TRUE(tela.caixas[0].texto.split(QStringLiteral("\r\n")).contains(c.endereco))
                << c.caminho << ": " << tela.caixas[0].texto.toStdString();
            EXPECT_EQ(tela.caixas[0].estilo & 0x70, int(vbExclamation)) << c.caminho;
        }
    }
    // Nothing else happened: the sheet is still open and in edit mode.
    EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
}

} // namespace

#include "principal_janelas_test.moc"

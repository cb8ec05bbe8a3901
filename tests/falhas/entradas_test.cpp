// Every entry of the main window (each item of its menus and each button of its tool
// bar) run as the user runs it, through the event loop, with each SQLite read of the
// run failing in turn (once, and from then on), and no guard of the test's own around
// it: the windows the entry opens are driven by the keys a user would press, their
// timers fire, and whatever they let through meets only the program's own boundaries.
// After each case the process is alive, no failure reached the last boundary (the
// dispatch of events), every declaration is as before or as after the entry, and a
// failure reached the user in a message of the catalogue. CI walks a sample of the
// reads; VORN_FALHAS_TODOS=1 (scripts/falhas) walks every one.

#include "bancada.h"
#include "caminhada.h"

#include "data/banco_dados.h"
#include "janelas_programa.h"
#include "delivery/fichas_zol.h"
#include "delivery/unidades.h"
#include "shell/MDIVorn.h"
#include "shell/frmAbertura.h"
#include "shell/impressao.h"
#include "shell/inicio.h"
#include "shell/preferencias.h"
#include "shell/protecao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "support/espera.h"
#include "support/impressora_gravada.h"
#include "support/janelas_teste.h"
#include "support/vfs_falha.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>

namespace {

using teste::Filho;
using teste::VfsFalha;

// What the user does in a window of that name when it comes up (Esc otherwise).
using Passo = std::function<void(QWidget*)>;

void Clica(QWidget* janela, const char* botao) {
    if (auto* b = Filho<QPushButton>(janela, botao); b && b->isEnabled())
        QTest::mouseClick(b, Qt::LeftButton);
}

void PrimeiraLinhaEOk(QWidget* janela, const char* grade, const char* ok) {
    if (auto* g = Filho<QTableView>(janela, grade); g && g->model() && g->model()->rowCount() > 0)
        g->selectRow(0);
    Clica(janela, ok);
}

struct Entrada {
    const char* nome; // the menu item's name, "BotaoN" for a tool bar button, "BotaoMenuN" for button 8's menu
    bool aberta;      // run with a declaration open
    std::map<QString, Passo> passos = {};
};

const std::map<QString, Passo> Percurso = {
    // Past the unit to the list of written declarations (none: its timer says so).
    {QStringLiteral("frmImprimirRecibo"), [](QWidget* w) { Clica(w, "cmdOk"); }},
    {QStringLiteral("frmAbrir_Decla"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdAbrir", "cmdOk"); }},
    {QStringLiteral("frmGerar_Decla"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdMEK", "cmdOK"); }},
};

// The windows that end by themselves: Esc would cancel their work.
const QSet<QString> Sozinhas = {QStringLiteral("frmImprimir"), QStringLiteral("frmMsgImpressao"),
                                QStringLiteral("frmEscala"), QStringLiteral("frmUtil_Conf_Backup_Restaura")};

const Entrada Entradas[] = {
    {"mnuNova_Decla", false},
    {"mnuAbrir_Decla", false, Percurso},
    {"mnuImportar_Decla", false},
    {"mnuFechar_Decla", true},
    {"mnuExcluir_Decla", false},
    {"mnuVerif_Pend", true},
    {"mnuGravar_Disq", false, Percurso},
    {"mnuTrans_Internet", false, Percurso},
    {"mnuImpr_Decla", false},
    {"mnuImpr_FichaCorrente", true},
    {"mnuImpr_Recibo", false, Percurso},
    {"mnuConfig_Impr", false},
    {"mnuCopia_Seguranca", false},
    {"mnuRecup_Seguranca", false},
    {"mnuSobre", false},
    {"Botao2", false},
    {"Botao3", false, Percurso},
    {"Botao4", true},
    {"Botao5", true},
    {"Botao6", true, Percurso},
    {"Botao8", true},
    {"Botao10", false, Percurso},
    {"BotaoMenu1", true},
    {"BotaoMenu2", true},
};

void PrintTo(const Entrada& e, std::ostream* os) { *os << e.nome; }

// The whole program started over a bench with one declaration filled in.
class ProgramaNaBancada : public ::testing::Test {
  protected:
    void SetUp() override {
        b_.Monta();
        id_ = b_.Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
        b_.Preenche(id_);
        b_.Identifica(id_);
        Banco_Dados.Close();
        QDir(b_.Programa()).mkpath(QStringLiteral("Declaracoes Gravadas"));
        // The folders the copy, restore and import windows open first: the bench's own,
        // not the home of whoever runs the test.
        for (const QString& chave : {PreferenciaPastaCopia, PreferenciaPastaRestauracao, PreferenciaPastaImportacao})
            ASSERT_TRUE(Grava_Preferencia(chave, b_.Destino()));
        base_ = b_.Banco() + QStringLiteral(".base");
        QFile::remove(base_);
        QFile::copy(b_.Banco(), base_);
        antes_ = Retrata(base_);
        QFile ajuda(QDir(b_.Programa()).filePath(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
        Registro() = RegistroJanelas();
        // Every window of the program, as its start registers them.
        Registra_Janelas_Programa();
        DefineImpressora(&impressora_);
        entrega::Midias_Removiveis = [] { return QStringList(); };
        pastaOriginal_ = QDir::currentPath();
        vfs_ = std::make_unique<VfsFalha>();
        principal_ = Inicia();
        ASSERT_NE(principal_, nullptr) << b_.telaFalhas.Textos().join(QLatin1Char('|')).toStdString();
        vigia_.setInterval(50);
        QObject::connect(&vigia_, &QTimer::timeout, [this] { Conduz(); });
        vigia_.start();
    }
    void TearDown() override {
        vigia_.stop();
        if (principal_) {
            principal_->Descarrega_Janelas();
            delete principal_.data();
        }
        Registro() = RegistroJanelas();
        Banco_Dados.Close();
        Area_Trabalho = db::AreaTrabalho();
        Libera_Instancia();
        abertura_.reset();
        vfs_.reset();
        DefineImpressora(nullptr);
        entrega::Midias_Removiveis = nullptr;
        QDir::setCurrent(pastaOriginal_);
        b_.Desmonta();
    }

    MDIVorn* Inicia() {
        abertura_ = std::make_unique<frmAbertura>(ambiente_, b_.Programa());
        abertura_->show();
        MDIVorn* pronta = nullptr;
        const auto ligacao = QObject::connect(abertura_.get(), &frmAbertura::PrincipalPronta, [&](MDIVorn* p) { pronta = p; });
        EXPECT_TRUE(teste::Espera([&] { return pronta != nullptr; }));
        QObject::disconnect(ligacao);
        return pronta;
    }

    QAction* Acao(const QString& nome) const {
        if (nome.startsWith(QLatin1String("BotaoMenu")))
            return principal_->BotaoMenu(nome.mid(9).toInt());
        if (nome.startsWith(QLatin1String("Botao")))
            return principal_->Botao(nome.mid(5).toInt());
        return principal_->Item(nome);
    }

    // The user in front of the modal window: the entry's step once, else Esc.
    void Conduz() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || Sozinhas.contains(modal->objectName()))
            return;
        const auto passo = passos_.find(modal->objectName());
        if (passo != passos_.end() && !feitos_.contains(modal)) {
            feitos_ << modal;
            // From an event of its own: a window the step opens runs its loop there,
            // while this watch goes on (a timer's handler is not run again inside itself).
            QTimer::singleShot(0, modal, [modal, passo = passo->second] { passo(modal); });
            return;
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    }

    // The declaration open on the window, as opening it does.
    void AbreDeclaracao() {
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                     db::dbOpenSnapshot, {id_});
        Carrega_Declaracao_Atual(rs);
        principal_->Abre_Declaracao_Tela(0);
        principal_->Estado_Menus_Com_Declaracao();
        principal_->Estado_Toolbar_Com_Declaracao();
    }

    // The program as the entry finds it: the database as before, the declaration
    // open or not.
    void Restaura() {
        principal_->Descarrega_Janelas();
        Limpa_Declaracao_Atual();
        Limpa_Estabelecimento_Atual();
        Banco_Dados.Close();
        for (const char* resto : {"", "-journal"})
            QFile::remove(b_.Banco() + QLatin1String(resto));
        QFile::copy(base_, b_.Banco());
        Banco_Dados = db::Banco::Abrir(b_.Banco());
        principal_->Habilita_Menus(true);
        principal_->Habilita_Toolbar(true);
        principal_->Estado_Menus_Sem_Declaracao(1);
        principal_->Estado_Toolbar_Sem_Declaracao(1);
        if (aberta_)
            AbreDeclaracao();
        b_.telaFalhas.caixas.clear();
        feitos_.clear();
    }

    // The entry triggered from the event loop, as a click or a key triggers it; false
    // when it did not come back.
    bool Executa(const char* nome, const std::function<void()>& arma) {
        QAction* acao = Acao(QLatin1String(nome));
        EXPECT_NE(acao, nullptr) << nome;
        if (!acao)
            return false;
        EXPECT_TRUE(acao->isEnabled()) << nome;
        auto fim = std::make_shared<bool>(false);
        QTimer::singleShot(0, principal_, [acao, arma, fim] {
            struct Marca {
                std::shared_ptr<bool> f;
                ~Marca() { *f = true; }
            } marca{fim};
            arma();
            acao->trigger();
        });
        const bool voltou = teste::Espera([fim] { return *fim && !QApplication::activeModalWidget(); });
        vfs_->Desarma();
        // A window that stayed is closed, so that the next case starts clean.
        for (int i = 0; i < 20 && QApplication::activeModalWidget(); ++i) {
            QWidget* aberta = QApplication::activeModalWidget();
            if (auto* d = qobject_cast<QDialog*>(aberta))
                d->done(QDialog::Rejected);
            else
                aberta->close();
            // The next one, if any, once this one is gone.
            EXPECT_TRUE(teste::Espera([aberta] { return QApplication::activeModalWidget() != aberta; }));
        }
        return voltou;
    }

    QStringList Confere(bool falhou, const Retrato& depois) {
        QStringList problemas;
        for (const TelaGravada::Caixa_& c : std::as_const(b_.telaFalhas.caixas))
            if (c.texto.contains(QString::fromUtf8(TextoFalhaEscapada)))
                problemas << QStringLiteral("a falha escapou até o despacho de eventos: [%1]").arg(c.texto);
        principal_->Descarrega_Janelas();
        Banco_Dados.Close();
        problemas += RecuperaComoNoInicio(b_.Banco());
        const Retrato r = Retrata(b_.Banco());
        if (r != antes_ && r != depois)
            problemas << QStringLiteral("estado misto; difere do anterior em [%1] e do posterior em [%2]")
                             .arg(Diferencas(r, antes_).join(QLatin1Char(' ')), Diferencas(r, depois).join(QLatin1Char(' ')));
        if (falhou)
            problemas += SemMensagemCatalogo(base_, b_.telaFalhas);
        Banco_Dados = db::Banco::Abrir(b_.Banco());
        return problemas;
    }

    Bancada b_;
    qint32 id_ = 0;
    QString base_, pastaOriginal_;
    Retrato antes_;
    AmbienteFalso ambiente_;
    ImpressoraGravada impressora_;
    std::unique_ptr<VfsFalha> vfs_;
    std::unique_ptr<frmAbertura> abertura_;
    QPointer<MDIVorn> principal_;
    QTimer vigia_;
    QList<QPointer<QWidget>> feitos_;
    std::map<QString, Passo> passos_;
    bool aberta_ = false;
};

class EntradasJanela : public ProgramaNaBancada, public ::testing::WithParamInterface<Entrada> {};

TEST_P(EntradasJanela, CadaLeituraQueFalhaEMostradaSemEncerrar) {
    const Entrada& e = GetParam();
    passos_ = e.passos;
    aberta_ = e.aberta;
    Restaura();
    ASSERT_TRUE(Executa(e.nome, [this] { vfs_->Conta(); })) << e.nome << ": a entrada sem falhas não voltou";
    const int leituras = vfs_->Contagem(VfsFalha::Leitura);
    // The run without faults gives the picture after the entry.
    principal_->Descarrega_Janelas();
    Banco_Dados.Close();
    QStringList limpo = RecuperaComoNoInicio(b_.Banco());
    const Retrato depois = Retrata(b_.Banco());
    Banco_Dados = db::Banco::Abrir(b_.Banco());
    for (const TelaGravada::Caixa_& c : std::as_const(b_.telaFalhas.caixas))
        if (c.texto.contains(QString::fromUtf8(TextoFalhaEscapada)))
            limpo << c.texto;
    ASSERT_TRUE(limpo.isEmpty()) << limpo.join(QLatin1Char('\n')).toStdString();

    int indice = 0, casos = 0, comProblema = 0;
    for (int k : Caminhada::Amostra(leituras, 3))
        for (bool seguintes : {false, true}) {
            if (!Caminhada::DaFatia(indice++))
                continue;
            ++casos;
            Restaura();
            QStringList problemas;
            if (!Executa(e.nome, [&] { vfs_->Arma(VfsFalha::Leitura, k, VfsFalha::CodigoDe(VfsFalha::Leitura), seguintes); }))
                problemas << QStringLiteral("a entrada não voltou");
            problemas += Confere(vfs_->Falhou(), depois);
            if (!problemas.isEmpty()) {
                ++comProblema;
                ADD_FAILURE() << e.nome << " leitura " << k << " de " << leituras << (seguintes ? " em diante" : "") << ": "
                              << problemas.join(QStringLiteral("; ")).toStdString();
            }
        }
    std::cout << "[ falhas ] " << e.nome << ": leituras " << leituras << "; " << casos << " casos, " << comProblema
              << " com problema\n";
}

INSTANTIATE_TEST_SUITE_P(Principal, EntradasJanela, ::testing::ValuesIn(Entradas),
                         [](const ::testing::TestParamInfo<Entrada>& i) { return std::string(i.param.nome); });

// The table holds every item of the menus and every button of the tool bar (the help
// topics, which only show the help window, and Sair, which ends the program, aside).
TEST_F(ProgramaNaBancada, TodaAcaoDaJanelaPrincipalEstaNaTabela) {
    MDIVorn& janela = *principal_;
    QSet<QString> naTabela;
    for (const Entrada& e : Entradas)
        naTabela << QLatin1String(e.nome);
    QStringList faltam;
    std::function<void(QMenu*)> percorre = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu()) {
                if (a->objectName() != QLatin1String("mnuAjuda") && !a->objectName().startsWith(QLatin1String("mnuAjuda")))
                    percorre(a->menu());
                continue;
            }
            if (!naTabela.contains(a->objectName()) && a->objectName() != QLatin1String("mnuSair") &&
                !a->data().isValid() && a->objectName() != QLatin1String("mnuConteudo") &&
                a->objectName() != QLatin1String("mnuAcessoInternet"))
                faltam << a->objectName() + QLatin1Char(' ') + a->text();
        }
    };
    for (QAction* a : janela.menuBar()->actions())
        if (a->menu())
            percorre(a->menu());
    for (int p = 1; p <= 14; ++p)
        if (QAction* a = janela.Botao(p); a && !a->isSeparator() && !naTabela.contains(QStringLiteral("Botao%1").arg(p)) &&
                                          p != 12 && p != 14)
            faltam << QStringLiteral("Botao%1 %2").arg(p).arg(a->toolTip());
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(QLatin1Char('\n')).toStdString();
}

} // namespace

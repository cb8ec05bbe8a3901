// Every entry a user reaches, run as the user runs it, through the event loop, with
// each SQLite read of the run failing in turn (once, and from then on), and no guard of
// the test's own around it: each item of the main window's menus and each button of its
// tool bar, each dialog's Ok, opening every node of the navigator, leaving a sheet after
// typing in it, and Incluir, Alterar and Excluir in the record lists. The windows an
// entry opens are driven by the keys a user would press, their timers fire, and whatever
// they let through meets only the program's own boundaries. After each case the process
// is alive, no failure reached the last boundary (the dispatch of events), every
// declaration is as before or as after the same entry without a fault (every table),
// no file lies outside the database that the run without a fault did not leave, a
// failure reached the user in a message of the catalogue, and a few boxes told it. CI
// walks a sample of the entries and of the reads; VORN_FALHAS_TODOS=1 (scripts/falhas)
// walks every one. Each sheet that takes typing is also typed in while its saves fail,
// typed again (or not) once the disk works, and closed: what it showed must be stored
// (CI does it in one sheet of each declaration). Every grid sheet, stored as it shows,
// is crossed by Tabs and by the navigator without a write.

#include "bancada.h"
#include "caminhada.h"

#include "data/banco_dados.h"
#include "janelas_programa.h"
#include "delivery/fichas_zol.h"
#include "delivery/gravacao.h"
#include "importacao_teste.h"
#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "special_sheets/janelas/frmListaRegistros.h"
#include "support/espera.h"
#include "delivery/unidades.h"
#include "shell/MDIVorn.h"
#include "shell/frmAbertura.h"
#include "shell/impressao.h"
#include "shell/inicio.h"
#include "shell/preferencias.h"
#include "shell/protecao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "support/impressora_gravada.h"
#include "support/janelas_teste.h"
#include "support/vfs_falha.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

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
    if (auto* b = janela->findChild<QPushButton*>(QLatin1String(botao)); b && b->isEnabled())
        QTest::mouseClick(b, Qt::LeftButton);
}

// A click on the row, as the user picks it (a selection made in code does not enable
// the buttons that follow a click).
void ClicaLinha(QTableView* grade, int linha) {
    if (!grade || !grade->model() || grade->model()->rowCount() <= linha)
        return;
    grade->scrollTo(grade->model()->index(linha, 0));
    const QRect r = grade->visualRect(grade->model()->index(linha, 0));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
}

void PrimeiraLinhaEOk(QWidget* janela, const char* grade, const char* ok) {
    // Where the window marks every row at once, so does the user.
    if (auto* todas = janela->findChild<QPushButton*>(QStringLiteral("cmdTodas")); todas && todas->isEnabled()) {
        QTest::mouseClick(todas, Qt::LeftButton);
        Clica(janela, ok);
        return;
    }
    if (auto* g = janela->findChild<QTableView*>(QLatin1String(grade)); g && g->model() && g->model()->rowCount() > 0) {
        g->selectRow(0);
        ClicaLinha(g, 0);
    }
    Clica(janela, ok);
}

// A masked field typed and left, as the keyboard does.
void DigitaCampo(QWidget* janela, const char* campo, const QString& texto) {
    auto* c = janela->findChild<QLineEdit*>(QLatin1String(campo));
    if (!c)
        return;
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    QTest::keyClicks(c, texto);
    QTest::keyClick(c, Qt::Key_Tab);
}

void EscolheCodigo(QWidget* janela, const char* combo, const QString& codigo) {
    if (auto* c = janela->findChild<QComboBox*>(QLatin1String(combo)); c && c->findData(codigo) >= 0)
        c->setCurrentIndex(c->findData(codigo));
}

struct Entrada {
    const char* nome; // the menu item's name, "BotaoN" for a tool bar button, "BotaoMenuN" for button 8's menu
    bool aberta;      // run with a declaration open
    std::map<QString, Passo> passos = {};
    const char* rotulo = nullptr; // the case's name when the item is walked more than one way
};

const std::map<QString, Passo> Percurso = {
    // Past the unit to the list of written declarations (none: its timer says so).
    {QStringLiteral("frmImprimirRecibo"), [](QWidget* w) { Clica(w, "cmdOk"); }},
    {QStringLiteral("frmAbrir_Decla"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdAbrir", "cmdOk"); }},
    {QStringLiteral("frmGerar_Decla"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdMEK", "cmdOK"); }},
};

// Each dialog's Ok, as the user reaches it.
const std::map<QString, Passo> Confirmacoes = {
    // A new declaration of another company, real profit.
    {QStringLiteral("frmNova"),
     [](QWidget* w) {
         DigitaCampo(w, "mskCNPJ", CNPJ_B);
         DigitaCampo(w, "TDBMPerInicial", QStringLiteral("0101"));
         EscolheCodigo(w, "cboFormaTributacao", QStringLiteral("1"));
         EscolheCodigo(w, "cboQualificacao", QStringLiteral("1"));
         EscolheCodigo(w, "cboApuracao", QStringLiteral("1"));
         for (const char* opcao : {"optPJSujeitaAliquota15_2", "optRTT2"})
             if (auto* r = w->findChild<QRadioButton*>(QLatin1String(opcao)); r && r->isEnabled())
                 r->click();
         for (const char* opcao : {"chkInformacoesEconomicas1", "chkIPI"})
             if (auto* c = w->findChild<QCheckBox*>(QLatin1String(opcao)); c && c->isEnabled())
                 c->click();
         Clica(w, "cmdOK");
     }},
    // The declaration chosen, its confirmation's Gravar.
    {QStringLiteral("frmGerar_Decla"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdMEK", "cmdOK"); }},
    {QStringLiteral("frmConfirmaGerar"),
     [](QWidget* w) {
         // Gravar is enabled once the verification behind it has run.
         QPointer<QPushButton> gravar = w->findChild<QPushButton*>(QStringLiteral("cmdGravar"));
         QPointer<QWidget> janela = w;
         if (teste::Espera([&] { return !janela || !gravar || gravar->isEnabled() || !janela->isVisible(); }) && gravar &&
             gravar->isEnabled())
             QTest::mouseClick(gravar, Qt::LeftButton);
     }},
    {QStringLiteral("frmUtil_Backup"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdGERABKP_RESTAURA", "cmdOk"); }},
    {QStringLiteral("frmUtil_Restaurar"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdGeraBkp_Restaura", "cmdOk"); }},
    {QStringLiteral("frmImportar"),
     [](QWidget* w) {
         if (auto* nome = w->findChild<QLineEdit*>(QStringLiteral("Text1"))) {
             nome->setFocus();
             QTest::keyClicks(nome, QStringLiteral("DECLARACAO.DEC"));
             QTest::keyClick(nome, Qt::Key_Return);
         }
     }},
    {QStringLiteral("frmExcluir_Decla"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdExcluir", "cmdOk"); }},
    {QStringLiteral("frmImprimir_Decla"),
     [](QWidget* w) {
         Clica(w, "cmdTodas");
         Clica(w, "cmdOk");
     }},
    {QStringLiteral("frmImprimirRecibo"), [](QWidget* w) { Clica(w, "cmdOk"); }},
    {QStringLiteral("frmMostraDclaGerada"), [](QWidget* w) { Clica(w, "cmdOk"); }},
    {QStringLiteral("frmAbrir_Decla"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdAbrir", "cmdOk"); }},
};

// The windows that end by themselves: Esc would cancel their work.
const QSet<QString> Sozinhas = {QStringLiteral("frmImprimir"), QStringLiteral("frmMsgImpressao"),
                                QStringLiteral("frmEscala"), QStringLiteral("frmUtil_Conf_Backup_Restaura")};
// The windows whose buttons only close them (a list shown, a notice read): Esc is all
// the user does there.
const QSet<QString> SoFecham = {QStringLiteral("frmVerifica"), QStringLiteral("frmKivmox")};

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
    // Each dialog's Ok.
    {"mnuNova_Decla", false, Confirmacoes, "Nova_Ok"},
    {"mnuGravar_Disq", false, Confirmacoes, "Gravar_Ok"},
    {"mnuTrans_Internet", false, Confirmacoes, "Transmitir_Ok"},
    {"mnuCopia_Seguranca", false, Confirmacoes, "Copia_Ok"},
    {"mnuRecup_Seguranca", false, Confirmacoes, "Recupera_Ok"},
    {"mnuImportar_Decla", false, Confirmacoes, "Importa_Ok"},
    {"mnuExcluir_Decla", false, Confirmacoes, "Exclui_Ok"},
    {"mnuImpr_Decla", false, Confirmacoes, "Imprime_Ok"},
};

std::string Nome(const Entrada& e) { return e.rotulo ? e.rotulo : e.nome; }
void PrintTo(const Entrada& e, std::ostream* os) { *os << Nome(e); }

// More boxes than this for one case, and the user is shown the same failure again and
// again (a box opened from a paint, say).
constexpr int CaixasPorCaso = 4;

// The files the program may write outside its database: the program folder (its
// database aside), the destination of copies and written files, the settings.
RetratoArquivos ArquivosFora(const QStringList& pastas, const QString& banco) {
    RetratoArquivos r = RetrataArquivos(pastas);
    const QString nome = QFileInfo(banco).fileName();
    for (auto it = r.begin(); it != r.end();) {
        const QString arquivo = QFileInfo(it.key()).fileName();
        // The database, its journal, the bench's copy, the compacted copy of the start-up.
        if (arquivo.startsWith(nome) || arquivo == QLatin1String("Nw") + nome)
            it = r.erase(it);
        else
            ++it;
    }
    return r;
}

// The files of now that neither before nor the run without a fault left.
QStringList ArquivosDemais(const RetratoArquivos& agora, const RetratoArquivos& antes, const RetratoArquivos& depois) {
    QStringList nomes;
    for (auto it = agora.cbegin(); it != agora.cend(); ++it)
        if (!(antes.contains(it.key()) && antes.value(it.key()) == it.value()) &&
            !(depois.contains(it.key()) && depois.value(it.key()) == it.value()))
            nomes << it.key() + QStringLiteral(" (%1 bytes)").arg(it.value().size());
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        if (!agora.contains(it.key()) && depois.contains(it.key()))
            nomes << it.key() + QStringLiteral(" (apagado)");
    if (nomes.isEmpty())
        return {};
    return {QStringLiteral("arquivos que a execução sem falha não deixa: %1").arg(nomes.join(QStringLiteral(", ")))};
}

// Puts the files back as the picture has them, the others removed.
void DevolveArquivos(const RetratoArquivos& agora, const RetratoArquivos& antes) {
    for (auto it = agora.cbegin(); it != agora.cend(); ++it)
        if (!antes.contains(it.key()))
            QFile::remove(it.key());
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        if (agora.value(it.key()) != it.value() || !agora.contains(it.key())) {
            QDir().mkpath(QFileInfo(it.key()).path());
            QFile f(it.key());
            if (f.open(QIODevice::WriteOnly))
                f.write(it.value());
        }
}

// The whole program started over a bench with one declaration filled in.
class ProgramaNaBancada : public ::testing::Test {
  protected:
    void SetUp() override {
        b_.Monta();
        // Where the restore and the import look first: a backup copy of the declaration
        // as it was before it was filled in, and the written file of another company's.
        QDir(b_.Programa()).mkpath(QStringLiteral("Declaracoes Gravadas"));
        const qint32 outra = b_.Cria(Respondida(Escolhas(CNPJ_B, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))));
        b_.Identifica(outra);
        Como_Janelas(outra);
        const entrega::Gravacao g = entrega::GravarDisqueteZOL(outra, QString(), {outra, true, 0, 0});
        ASSERT_TRUE(QFile::copy(g.caminho, QDir(b_.Destino()).filePath(QStringLiteral("DECLARACAO.DEC"))))
            << g.caminho.toStdString();
        QFile::remove(g.caminho);
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"), {outra});
        id_ = b_.Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
        b_.Grava(id_);
        b_.Preenche(id_);
        b_.Identifica(id_);
        Prepara();
        Limpa_Declaracao_Atual();
        Banco_Dados.Close();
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
        ajuda.close();
        pastas_ = QStringList{b_.Programa(), b_.Destino(), Pasta_Configuracao_Usuario()};
        arquivosAntes_ = ArquivosFora(pastas_, b_.Banco());
        Registro() = RegistroJanelas();
        // Every window of the program, as its start registers them.
        Registra_Janelas_Programa();
        DefineImpressora(&impressora_);
        entrega::Midias_Removiveis = [] { return QStringList(); };
        pastaOriginal_ = QDir::currentPath();
        vfs_ = std::make_unique<VfsFalha>();
        principal_ = Inicia();
        ASSERT_NE(principal_, nullptr) << b_.telaFalhas.Textos().join(QLatin1Char('|')).toStdString();
        // The start-up's own writes (the settings it keeps) are part of before.
        arquivosAntes_ = ArquivosFora(pastas_, b_.Banco());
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

    // More declarations of the bench's own, made before the program starts.
    virtual void Prepara() {}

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
            QTimer::singleShot(0, modal, [modal, passo = passo->second] {
                // Keys move the focus, and leave fields, in the active window only.
                modal->activateWindow();
                if (teste::Espera([modal] { return QApplication::activeWindow() == modal; }))
                    passo(modal);
            });
            return;
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    }

    // The declaration open on the window, as opening it does.
    void AbreDeclaracao() {
        Carrega_Aberta(id_);
        principal_->Abre_Declaracao_Tela(0);
        principal_->Estado_Menus_Com_Declaracao();
        principal_->Estado_Toolbar_Com_Declaracao();
    }

    // The program as the entry finds it: the database and the files as before, the
    // declaration open or not.
    void Restaura() {
        // Closed as the program closes a declaration: its folders hidden, so that opening
        // it again shows its first sheet as opening it does.
        principal_->Fecha_Declaracao_Tela();
        Limpa_Declaracao_Atual();
        Limpa_Estabelecimento_Atual();
        Banco_Dados.Close();
        for (const char* resto : {"", "-journal"})
            QFile::remove(b_.Banco() + QLatin1String(resto));
        QFile::copy(base_, b_.Banco());
        DevolveArquivos(ArquivosFora(pastas_, b_.Banco()), arquivosAntes_);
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

    // Closes the modal windows an entry left, so that the next case starts clean; false
    // when one of them would not close.
    bool FechaModais() {
        while (QPointer<QWidget> modal = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(modal.data()))
                d->done(QDialog::Rejected);
            else
                modal->close();
            if (!teste::Espera([&] { return !modal || QApplication::activeModalWidget() != modal; }))
                return false;
        }
        return true;
    }

    // The entry run from the event loop, as a click or a key runs it, the fault armed
    // just before; false when it did not come back.
    bool Executa(const std::function<void()>& entrada, const std::function<void()>& arma) {
        auto fim = std::make_shared<bool>(false);
        QTimer::singleShot(0, principal_, [entrada, arma, fim] {
            struct Marca {
                std::shared_ptr<bool> f;
                ~Marca() { *f = true; }
            } marca{fim};
            if (arma)
                arma();
            entrada();
        });
        const bool voltou = teste::Espera([fim] { return *fim && !QApplication::activeModalWidget(); });
        vfs_->Desarma();
        return FechaModais() && voltou;
    }

    // The main window's item triggered, as a click or a key triggers it.
    bool Executa(const char* nome, const std::function<void()>& arma) {
        QAction* acao = Acao(QLatin1String(nome));
        EXPECT_NE(acao, nullptr) << nome;
        if (!acao)
            return false;
        EXPECT_TRUE(acao->isEnabled()) << nome;
        return Executa([acao] { acao->trigger(); }, arma);
    }

    // The outcome of the run without a fault: the declarations, the files, the boxes.
    struct Desfecho {
        Retrato retrato;
        RetratoArquivos arquivos;
        qsizetype caixas = 0; // the boxes the entry showed
    };

    // The program's state after an entry: its windows unloaded (which saves what they
    // hold), the start-up's recovery, every table and every file outside the database.
    Desfecho Apura(QStringList& problemas) {
        Desfecho d;
        d.caixas = b_.telaFalhas.caixas.size();
        for (const TelaGravada::Caixa_& c : std::as_const(b_.telaFalhas.caixas))
            if (c.texto.contains(QString::fromUtf8(TextoFalhaEscapada)))
                problemas << QStringLiteral("a falha escapou até o despacho de eventos: [%1]").arg(c.texto);
        principal_->Descarrega_Janelas();
        Banco_Dados.Close();
        problemas += RecuperaComoNoInicio(b_.Banco());
        d.retrato = Retrata(b_.Banco());
        d.arquivos = ArquivosFora(pastas_, b_.Banco());
        Banco_Dados = db::Banco::Abrir(b_.Banco());
        return d;
    }

    // A case's state is as before, as after the run without a fault, or, where the entry
    // starts by leaving a window the way there opened (which saves it), as that
    // window's save alone leaves it.
    QStringList Confere(bool falhou, const Desfecho& limpo, const Retrato& aCaminho) {
        // The boxes of the entry, not those of the unloading after it.
        QStringList problemas;
        const qsizetype caixas = b_.telaFalhas.caixas.size();
        const Desfecho d = Apura(problemas);
        if (d.retrato != antes_ && d.retrato != limpo.retrato && d.retrato != aCaminho)
            problemas << QStringLiteral("estado misto; difere do anterior em [%1] e do posterior em [%2]")
                             .arg(Diferencas(d.retrato, antes_).join(QLatin1Char(' ')),
                                  Diferencas(d.retrato, limpo.retrato).join(QLatin1Char(' ')));
        problemas += ArquivosDemais(d.arquivos, arquivosAntes_, limpo.arquivos);
        const bool outro = d.retrato != limpo.retrato || d.arquivos != limpo.arquivos;
        if (falhou || outro)
            problemas += SemMensagemCatalogo(base_, b_.telaFalhas);
        if (caixas > limpo.caixas + CaixasPorCaso)
            problemas << QStringLiteral("%1 caixas num caso: [%2]").arg(caixas).arg(b_.telaFalhas.Textos().join(QStringLiteral(" | ")));
        return problemas;
    }

    // The entry walked: once without a fault, counting its reads, then with a sample of
    // them failing (every one for the whole walk), once and from then on. The cases
    // with a problem.
    int Caminha(const std::string& nome, const std::function<void()>& antes, const std::function<void()>& entrada,
                int amostras = 3) {
        Retrato aCaminho = antes_;
        if (antes) {
            Restaura();
            QStringList problemas;
            if (!Executa(antes, {}))
                problemas << QStringLiteral("o preparo sem falhas não voltou");
            aCaminho = Apura(problemas).retrato;
            if (!problemas.isEmpty()) {
                ADD_FAILURE() << nome << " no preparo: " << problemas.join(QLatin1Char('\n')).toStdString();
                return 1;
            }
        }
        Restaura();
        if (antes)
            Executa(antes, {});
        b_.telaFalhas.caixas.clear();
        if (!Executa(entrada, [this] { vfs_->Conta(); })) {
            ADD_FAILURE() << nome << ": a entrada sem falhas não voltou";
            return 1;
        }
        const int leituras = vfs_->Contagem(VfsFalha::Leitura);
        const QStringList textosLimpo = b_.telaFalhas.Textos();
        QStringList problemasLimpo;
        const Desfecho limpo = Apura(problemasLimpo);
        if (!problemasLimpo.isEmpty()) {
            ADD_FAILURE() << nome << " sem falhas: " << problemasLimpo.join(QLatin1Char('\n')).toStdString();
            return 1;
        }
        int casos = 0, comProblema = 0;
        // VORN_FALHAS_MAXIMO bounds the reads of each entry in the whole walk, spread evenly.
        const int maximo = qEnvironmentVariableIntValue("VORN_FALHAS_MAXIMO");
        for (int k : Caminhada::Amostra(leituras, amostras, maximo > 0 ? maximo : 1 << 30))
            for (bool seguintes : {false, true}) {
                if (!Caminhada::DaFatia(indice_++))
                    continue;
                ++casos;
                Restaura();
                QStringList problemas;
                if (antes && !Executa(antes, {}))
                    problemas << QStringLiteral("o preparo sem falhas não voltou");
                b_.telaFalhas.caixas.clear();
                if (!Executa(entrada, [&] {
                        vfs_->Arma(VfsFalha::Leitura, k, VfsFalha::CodigoDe(VfsFalha::Leitura), seguintes);
                    }))
                    problemas << QStringLiteral("a entrada não voltou");
                problemas += Confere(vfs_->Falhou(), limpo, aCaminho);
                if (!problemas.isEmpty()) {
                    ++comProblema;
                    ADD_FAILURE() << nome << " leitura " << k << " de " << leituras << (seguintes ? " em diante" : "")
                                  << ": " << problemas.join(QStringLiteral("; ")).toStdString();
                }
            }
        std::cout << "[ falhas ] " << nome << ": leituras " << leituras << "; " << casos << " casos, " << comProblema
                  << " com problema";
        if (limpo.retrato == antes_ && limpo.arquivos == arquivosAntes_)
            std::cout << "; nada muda [" << textosLimpo.join(QStringLiteral(" | ")).toStdString() << "]";
        std::cout << "\n";
        return comProblema;
    }

    Bancada b_;
    qint32 id_ = 0;
    QString base_, pastaOriginal_;
    Retrato antes_;
    QStringList pastas_;
    RetratoArquivos arquivosAntes_;
    AmbienteFalso ambiente_;
    ImpressoraGravada impressora_;
    std::unique_ptr<VfsFalha> vfs_;
    std::unique_ptr<frmAbertura> abertura_;
    QPointer<MDIVorn> principal_;
    QTimer vigia_;
    QList<QPointer<QWidget>> feitos_;
    std::map<QString, Passo> passos_;
    bool aberta_ = false;
    int indice_ = 0; // the cases counted along the test, for the slices of the whole walk
};

class EntradasJanela : public ProgramaNaBancada, public ::testing::WithParamInterface<Entrada> {};

TEST_P(EntradasJanela, CadaLeituraQueFalhaEMostradaSemEncerrar) {
    const Entrada& e = GetParam();
    passos_ = e.passos;
    aberta_ = e.aberta;
    QAction* acao = Acao(QLatin1String(e.nome));
    ASSERT_NE(acao, nullptr) << e.nome;
    // CI fails the first and the last read of each entry; the whole walk, every one.
    Caminha(Nome(e), {}, [acao, nome = e.nome] {
        EXPECT_TRUE(acao->isEnabled()) << nome;
        acao->trigger();
    }, 1);
}

INSTANTIATE_TEST_SUITE_P(Principal, EntradasJanela, ::testing::ValuesIn(Entradas),
                         [](const ::testing::TestParamInfo<Entrada>& i) { return Nome(i.param); });

// ---- inside the windows: every node of the navigator, typing, the record lists

// Declarations that together hold every sheet of the dictionary: the real profit with
// every option, the other forms and kinds, the plain variants, a succession.
RegNovaDeclaracao Todas(RegNovaDeclaracao d) {
    for (auto* f : {&d.In_Oper_Exterior, &d.In_Doacoes_Eleitorais, &d.In_Lucro_Exploracao, &d.In_Lucro_Exterior,
                    &d.In_Fundos_Clubes, &d.In_FinorFinamFunres, &d.In_Ativo_Exterior, &d.In_Oper_Exterior_Pessoa,
                    &d.In_Comercio_Eletronico, &d.In_Royalties_Recebidos, &d.In_Royalties_Pagos,
                    &d.In_Rendimentos_Brasil_Exterior, &d.In_Pagamentos_Brasil_Exterior, &d.In_Inovacao_Tecnologica,
                    &d.In_Capacitacao_Informatica, &d.In_Repes_Recap, &d.In_Polo_Manaus, &d.In_AtivRural, &d.In_Refis,
                    &d.In_Paes, &d.In_Participacao_Coligadas, &d.In_Pj_Com_Exportadora,
                    &d.In_Efetuou_Vendas_Exportadora, &d.In_Isencao_Reducao, &d.In_IPI, &d.In_Optante_RTT,
                    &d.In_PJ_Sujeita_Aliquota_CSLL_15})
        *f = "1";
    return d;
}
RegNovaDeclaracao Simples(RegNovaDeclaracao d) {
    d = Todas(d);
    d.In_AtivRural = "0";
    d.In_Oper_Exterior_Pessoa = "0";
    d.In_Refis = "0";
    return d;
}
RegNovaDeclaracao Sucessao() {
    RegNovaDeclaracao d = Todas(Escolhas(CNPJ_A, "1", "2", "1", "1", "0", "0101", "1505"));
    d.In_Evento = "2";
    return d;
}

struct Perfil {
    const char* nome;
    RegNovaDeclaracao (*escolhas)();
};

const Perfil Perfis[] = {
    {"Real", [] { return Todas(Escolhas(CNPJ_A, "1", "1", "1")); }},
    {"RealTrimestral", [] { return Todas(Escolhas(CNPJ_A, "1", "2", "1")); }},
    {"Presumido", [] { return Todas(Escolhas(CNPJ_A, "2", "0", "1")); }},
    {"Arbitrado", [] { return Todas(Escolhas(CNPJ_A, "3", "0", "2")); }},
    {"RealArbitrado", [] { return Todas(Escolhas(CNPJ_A, "4", "2", "1", "0", "0", "0101", "3112", "0000", "0110")); }},
    {"Imune", [] { return Todas(Escolhas(CNPJ_A, "6", "1", "01")); }},
    {"Isenta06", [] { return Todas(Escolhas(CNPJ_A, "7", "2", "06")); }},
    {"Isenta12", [] { return Todas(Escolhas(CNPJ_A, "7", "2", "12")); }},
    {"PresumidoReal", [] { return Todas(Escolhas(CNPJ_A, "8", "0", "1", "0", "0", "0101", "3112", "3322")); }},
    {"RealSimples", [] { return Simples(Escolhas(CNPJ_A, "1", "1", "1")); }},
    {"RealSimples2", [] { return Simples(Escolhas(CNPJ_A, "1", "1", "2")); }},
    {"RealSimples3", [] { return Simples(Escolhas(CNPJ_A, "1", "1", "3")); }},
    {"PresumidoSimples", [] { return Simples(Escolhas(CNPJ_A, "2", "0", "1")); }},
    {"Sucessao", Sucessao},
};

void PrintTo(const Perfil& p, std::ostream* os) { *os << p.nome; }

// What names a node across declarations: its sheet, or its folder and title for a
// heading without one.
QString ChaveDoNo(int pasta, int entrada) {
    const RegNo& e = Nos_Pastas[pasta][entrada];
    return e.Codigo_Ficha.isEmpty() ? Pastas[pasta].Nome + QLatin1Char('/') + e.Texto : e.Codigo_Ficha;
}

// The nodes of the declaration in Declaracao_Atual, its navigator built.
QSet<QString> NosDaDeclaracao() {
    Monta_Fichas_Declaracao();
    QSet<QString> nos;
    for (int p = 0; p <= Qtd_Pastas; ++p)
        for (int i = 1; i <= Pastas[p].Qtd_Nos; ++i)
            nos << ChaveDoNo(p, i);
    return nos;
}

// Types as the user types into the first place of the sheet that takes it: a cell of
// its grid, a field, a list's choice, a box; false when it has none. Only looks when
// `digita` is false.
bool DigitaNaFicha(QWidget* janela, bool digita = true) {
    if (!janela)
        return false;
    for (QTableView* g : janela->findChildren<QTableView*>()) {
        if (!g->isVisible() || !g->isEnabled() || !g->model())
            continue;
        QAbstractItemModel* m = g->model();
        for (int r = 0; r < qMin(m->rowCount(), 200); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->flags(m->index(r, c)) & Qt::ItemIsEditable && !g->isRowHidden(r) && !g->isColumnHidden(c)) {
                    if (!digita)
                        return true;
                    g->setFocus();
                    g->setCurrentIndex(m->index(r, c));
                    QTest::keyClicks(g, QStringLiteral("1"));
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, Qt::Key_Return);
                    return true;
                }
    }
    for (QLineEdit* e : janela->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget())) {
            if (!digita)
                return true;
            e->setFocus();
            QTest::keyClick(e, Qt::Key_End);
            QTest::keyClicks(e, QStringLiteral("1"));
            QTest::keyClick(e, Qt::Key_Tab);
            return true;
        }
    for (QComboBox* c : janela->findChildren<QComboBox*>())
        if (c->isVisible() && c->isEnabled() && c->count() > 1) {
            if (!digita)
                return true;
            c->setFocus();
            QTest::keyClick(c, Qt::Key_Down);
            QTest::keyClick(c, Qt::Key_Tab);
            return true;
        }
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if ((qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) && b->isVisible() && b->isEnabled() &&
            !b->isChecked()) {
            if (digita)
                QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    return false;
}

// The record's fields gone through with Enter (an empty field typed "1") until Ok, and
// Ok pressed; Cancelar when the entry stays on a field it refuses.
void ConfirmaRegistro(frmListaRegistros* j, bool digita) {
    for (int i = 0; i < 40 && j && j->cmdOk->isVisible(); ++i) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco == j->cmdOk || !j->isAncestorOf(foco))
            break;
        if (auto* e = qobject_cast<QLineEdit*>(foco); digita && e && e->text().trimmed().isEmpty())
            QTest::keyClicks(e, QStringLiteral("1"));
        QTest::keyClick(foco, Qt::Key_Return);
        if (QApplication::focusWidget() == foco)
            break;
    }
    if (j && j->cmdOk->isVisible() && j->cmdOk->isEnabled())
        QTest::mouseClick(j->cmdOk, Qt::LeftButton);
    if (j && j->cmdCancelar->isVisible() && j->cmdCancelar->isEnabled())
        QTest::mouseClick(j->cmdCancelar, Qt::LeftButton);
}

class FichasNaBancada : public ProgramaNaBancada, public ::testing::WithParamInterface<Perfil> {
  protected:
    // The declarations of the profiles before this one give the nodes already walked;
    // the bench keeps this profile's alone, filled in.
    void Prepara() override {
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        for (const Perfil& p : Perfis) {
            if (QLatin1String(p.nome) == QLatin1String(GetParam().nome))
                break;
            const qint32 outra = b_.Cria(p.escolhas());
            anteriores_ += NosDaDeclaracao();
            Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"), {outra});
            ++posicao_;
        }
        id_ = b_.Cria(GetParam().escolhas());
        b_.Preenche(id_);
        b_.Completa_Estabelecimentos(id_);
        b_.Identifica(id_);
        Como_Janelas(id_);
    }

    QTreeWidgetItem* ItemDoNo(int pasta, const QString& chave) const {
        for (QTreeWidgetItemIterator it(principal_->trvForms(pasta)); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == chave)
                return *it;
        return nullptr;
    }

    // Clicks on the folder's button, as the user opens a folder (which opens its first node).
    void AbrePasta(int pasta) {
        principal_->activateWindow();
        QTest::mouseClick(principal_->cmdForms(pasta), Qt::LeftButton);
    }

    void ClicaNo(int pasta, const QString& chave) {
        QTreeWidget* arvore = principal_->trvForms(pasta);
        QTreeWidgetItem* no = ItemDoNo(pasta, chave);
        if (!no) {
            ADD_FAILURE() << "nó " << chave.toStdString() << " ausente da pasta " << pasta;
            return;
        }
        for (QTreeWidgetItem* pai = no->parent(); pai; pai = pai->parent())
            pai->setExpanded(true);
        arvore->scrollToItem(no);
        // The title may run past the tree's width: the click lands on its visible part.
        const QRect r = arvore->visualItemRect(no);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {},
                          QPoint(qMin(r.center().x(), arvore->viewport()->width() - 4), r.center().y()));
    }

    // The node shown on the way: its folder open and, unless opening the folder shows
    // it, the node clicked.
    void MostraNo(int pasta, const QString& chave, bool primeiro) {
        if (!principal_->trvForms(pasta)->isVisible())
            AbrePasta(pasta);
        if (!primeiro)
            ClicaNo(pasta, chave);
        principal_->activateWindow();
    }

    frmListaRegistros* Lista() const { return qobject_cast<frmListaRegistros*>(principal_->Janela_Filha()); }

    struct No {
        int pasta;
        QString chave, nome;
        bool primeiro; // opening its folder shows it
    };

    // The bench's declaration as the windows leave it: a sheet saves what it shows when
    // it is left, recalculated, and the bench filled its tables without that. Each node
    // opened and left until nothing changes, so that a case's before is the state its
    // way there leaves.
    void Assenta(const QList<No>& nos) {
        for (int volta = 0; volta < 3; ++volta) {
            Restaura();
            for (const No& n : nos)
                EXPECT_TRUE(Executa([&] { MostraNo(n.pasta, n.chave, n.primeiro); }, {})) << n.nome.toStdString();
            QStringList problemas;
            Apura(problemas);
            EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
            Banco_Dados.Close();
            QFile::remove(base_);
            QFile::copy(b_.Banco(), base_);
            const Retrato r = Retrata(base_);
            const bool igual = r == antes_;
            antes_ = r;
            Banco_Dados = db::Banco::Abrir(b_.Banco());
            if (igual)
                return;
        }
    }

    // Typing in the sheet while its writes fail, the focus leaving the window (its save
    // fails and is told), the disk working again, then the same typed again or nothing,
    // and the declaration closed with the focus where it stands: the end is the end of
    // the same steps without a failure, so that no value the window showed is left
    // unstored. The cases with a problem.
    int DigitaAposFalha(const std::string& nome, const No& n) {
        struct Variante {
            const char* nome;
            bool redigita; // typed again (the focus back inside), else closed with the focus outside
        };
        const Variante variantes[] = {{"redigita após falha", true}, {"fecha após falha", false}};
        QAction* fechar = principal_->Item(QStringLiteral("mnuFechar_Decla"));
        int comProblema = 0;
        for (const Variante& v : variantes) {
            if (!Caminhada::DaFatia(indice_++))
                continue;
            const std::string caso = nome + " " + v.nome;
            // The steps, with or without the failure; what the failing part showed.
            const auto percorre = [&](bool falha, QStringList& problemas) {
                Restaura();
                if (!Executa([&] { MostraNo(n.pasta, n.chave, n.primeiro); }, {}))
                    problemas << QStringLiteral("a ficha não abriu");
                b_.telaFalhas.caixas.clear();
                const bool voltou = Executa(
                    [&] {
                        DigitaNaFicha(principal_->Janela_Filha());
                        principal_->trvForms(n.pasta)->setFocus();
                    },
                    [&] {
                        if (falha)
                            vfs_->Arma(VfsFalha::Escrita, 1, VfsFalha::CodigoDe(VfsFalha::Escrita), true);
                        else
                            vfs_->Conta();
                    });
                const bool falhou = vfs_->Falhou();
                if (!voltou)
                    problemas << QStringLiteral("a digitação não voltou");
                if (v.redigita && !Executa([&] { DigitaNaFicha(principal_->Janela_Filha()); }, {}))
                    problemas << QStringLiteral("a nova digitação não voltou");
                if (!Executa([&] { fechar->trigger(); }, {}))
                    problemas << QStringLiteral("o fechamento não voltou");
                return falhou;
            };
            QStringList problemas;
            percorre(false, problemas);
            const qsizetype caixasLimpo = b_.telaFalhas.caixas.size();
            const Desfecho limpo = Apura(problemas);
            if (!problemas.isEmpty()) {
                ++comProblema;
                ADD_FAILURE() << caso << " sem falhas: " << problemas.join(QLatin1Char('\n')).toStdString();
                continue;
            }
            const bool falhou = percorre(true, problemas);
            const qsizetype caixas = b_.telaFalhas.caixas.size();
            const Desfecho d = Apura(problemas);
            if (d.retrato != limpo.retrato)
                problemas << QStringLiteral("o que a janela mostrava não ficou gravado: difere da execução sem falha em [%1]")
                                 .arg(Diferencas(d.retrato, limpo.retrato).join(QLatin1Char(' ')));
            if (falhou)
                problemas += SemMensagemCatalogo(base_, b_.telaFalhas);
            if (caixas > caixasLimpo + CaixasPorCaso)
                problemas << QStringLiteral("%1 caixas num caso: [%2]")
                                 .arg(caixas)
                                 .arg(b_.telaFalhas.Textos().join(QStringLiteral(" | ")));
            if (!problemas.isEmpty()) {
                ++comProblema;
                ADD_FAILURE() << caso << ": " << problemas.join(QStringLiteral("; ")).toStdString();
            }
            std::cout << "[ falhas ] " << caso << (falhou ? "" : ": nenhuma gravação falhou") << "\n";
        }
        return comProblema;
    }

    // A sheet window (a grid sheet, or one built on it) stored as it shows is written by
    // nothing done around it: 30 Tabs (past its last input cell the focus goes round the
    // main window and comes back), then the navigator, another folder opened and the
    // sheet's own again. The bench stores the inputs and not the lines worked out from
    // them, so the steps are done once first: the sheet's first save, and those of the
    // sheets the navigator shows, store what they show. Done again, no write reaches the
    // disk; no box shows along the way. Whether the node is such a sheet, and its
    // problems counted into comProblema.
    bool TabsSemGravacao(const std::string& nome, const No& n, int& comProblema) {
        Restaura();
        if (!Executa([&] { MostraNo(n.pasta, n.chave, n.primeiro); }, {}) || !principal_->Janela_Filha() ||
            !principal_->Janela_Filha()->inherits("frmGenerico"))
            return false;
        const int outra = n.pasta == 0 ? 1 : 0;
        const auto passos = [&] {
            principal_->Janela_Filha()->setFocus();
            for (int i = 0; i < 30; ++i) {
                QWidget* foco = QApplication::focusWidget();
                QTest::keyClick(foco ? foco : principal_, Qt::Key_Tab);
            }
            AbrePasta(outra);
            MostraNo(n.pasta, n.chave, n.primeiro);
            if (n.primeiro)
                AbrePasta(n.pasta);
        };
        const bool assentou = Executa(passos, {});
        const bool voltou = assentou && principal_->Janela_Filha() && Executa(passos, [&] { vfs_->Conta(); });
        QStringList problemas;
        if (!voltou)
            problemas << QStringLiteral("os Tabs não voltaram");
        if (const int escritas = vfs_->Contagem(VfsFalha::Escrita); escritas != 0)
            problemas << QStringLiteral("%1 escritas no disco").arg(escritas);
        if (!b_.telaFalhas.caixas.isEmpty())
            problemas << QStringLiteral("caixas: [%1]").arg(b_.telaFalhas.Textos().join(QStringLiteral(" | ")));
        if (!problemas.isEmpty()) {
            ++comProblema;
            ADD_FAILURE() << nome << " Tabs sem mudança: " << problemas.join(QStringLiteral("; ")).toStdString();
        }
        return true;
    }

    QSet<QString> anteriores_;
    int posicao_ = 0; // the profile's place in the table
};

TEST_P(FichasNaBancada, CadaLeituraQueFalhaDentroDasJanelasEMostrada) {
    aberta_ = true;
    const bool inteira = qEnvironmentVariableIsSet("VORN_FALHAS_TODOS");
    Restaura();
    QList<No> nos, todos, novos, proprios;
    QSet<QString> vistos;
    for (int p = 0; p <= Qtd_Pastas; ++p) {
        ASSERT_TRUE(Executa([this, p] { AbrePasta(p); }, {})) << "pasta " << p;
        bool primeiro = true;
        for (QTreeWidgetItemIterator it(principal_->trvForms(p)); *it; ++it) {
            const QString chave = (*it)->data(0, Qt::UserRole).toString();
            const QString no = ChaveDoNo(p, Entrada_Da_Chave(p, chave));
            if (!vistos.contains(no)) {
                proprios.append({p, chave, no, primeiro});
                if (!anteriores_.contains(no))
                    novos.append(proprios.last());
            }
            if (primeiro || inteira)
                todos.append({p, chave, no, primeiro});
            vistos << no;
            primeiro = false;
        }
    }
    // The whole walk takes every node no profile before this one showed. CI takes every
    // sixteenth of them, the first included; a profile that shows no node of its own
    // walks one of its nodes all the same, its values being its own, chosen by its
    // place in the table so that such profiles reach other parts of the tree.
    for (int i = 0; i < novos.size(); ++i)
        if (inteira || i % 16 == 0)
            nos.append(novos[i]);
    if (!inteira && nos.isEmpty() && !proprios.isEmpty())
        nos.append(proprios[(16 * posicao_) % proprios.size()]);
    Assenta(todos + nos);
    QSet<QString> janelas;
    int comProblema = 0;
    // Every grid sheet the walk shows first in this profile crossed by Tabs and the
    // navigator, unchanged.
    int grades = 0;
    for (const No& n : std::as_const(novos))
        grades += TabsSemGravacao(std::string(GetParam().nome) + " " + n.nome.toStdString(), n, comProblema);
    // CI types after a failed save in the first sheet of the profile's sample that takes
    // typing; the whole walk in every one.
    bool aposFalha = false;
    for (const No& n : std::as_const(nos)) {
        const int outra = n.pasta == 0 ? 1 : 0;
        Restaura();
        ASSERT_TRUE(Executa([&] { MostraNo(n.pasta, n.chave, n.primeiro); }, {})) << n.nome.toStdString();
        const QString janela = principal_->Janela_Filha() ? principal_->Janela_Filha()->objectName() : QString();
        const bool lista = Lista() != nullptr;
        const bool digitavel = !lista && DigitaNaFicha(principal_->Janela_Filha(), false);
        janelas << janela;
        const std::string nome = std::string(GetParam().nome) + " " + n.nome.toStdString() + " (" + janela.toStdString() + ")";
        // Opening the node: from another folder when opening its folder shows it.
        if (n.primeiro)
            comProblema += Caminha(nome + " abre", [&] { AbrePasta(outra); }, [&] { AbrePasta(n.pasta); }, 1);
        else
            comProblema += Caminha(nome + " abre", [&] { MostraNo(n.pasta, n.chave, true); },
                                   [&] { ClicaNo(n.pasta, n.chave); }, 1);
        if (!lista) {
            // Typing in the sheet and leaving it as the declaration closes.
            QAction* fechar = principal_->Item(QStringLiteral("mnuFechar_Decla"));
            if (digitavel)
                comProblema += Caminha(nome + " digita", [&] { MostraNo(n.pasta, n.chave, n.primeiro); },
                                       [&] {
                                           DigitaNaFicha(principal_->Janela_Filha());
                                           fechar->trigger();
                                       }, 1);
            if (digitavel && (inteira || !aposFalha)) {
                aposFalha = true;
                comProblema += DigitaAposFalha(nome, n);
            }
            continue;
        }
        const auto mostra = [&] { MostraNo(n.pasta, n.chave, n.primeiro); };
        const auto mostraNaLinha = [&] {
            MostraNo(n.pasta, n.chave, n.primeiro);
            if (frmListaRegistros* j = Lista(); j && j->Grade()->model()->rowCount() > 0)
                j->Seleciona_Linha(0);
        };
        comProblema += Caminha(nome + " Incluir", mostra, [&] {
            if (frmListaRegistros* j = Lista(); j && j->cmdIncluir->isEnabled()) {
                QTest::mouseClick(j->cmdIncluir, Qt::LeftButton);
                ConfirmaRegistro(j, true);
            }
        }, 1);
        comProblema += Caminha(nome + " Alterar", mostraNaLinha, [&] {
            if (frmListaRegistros* j = Lista(); j && j->cmdAlterar->isEnabled()) {
                QTest::mouseClick(j->cmdAlterar, Qt::LeftButton);
                ConfirmaRegistro(j, false);
            }
        }, 1);
        comProblema += Caminha(nome + " Excluir", mostraNaLinha, [&] {
            if (frmListaRegistros* j = Lista(); j && j->cmdExcluir->isEnabled())
                QTest::mouseClick(j->cmdExcluir, Qt::LeftButton);
        }, 1);
    }
    std::cout << "[ falhas ] " << GetParam().nome << ": " << nos.size() << " nós novos, " << janelas.size()
              << " janelas, " << grades << " fichas em grade percorridas com Tab, " << comProblema
              << " casos com problema\n";
}

INSTANTIATE_TEST_SUITE_P(Navegador, FichasNaBancada, ::testing::ValuesIn(Perfis),
                         [](const ::testing::TestParamInfo<Perfil>& i) { return std::string(i.param.nome); });

// The walk reaches every sheet of the dictionary and every sheet window registered: a
// sheet or a window that no declaration of the walk shows fails here.
TEST_F(ProgramaNaBancada, OsPerfisDaCaminhadaMostramTodaFichaETodaJanela) {
    QSet<QString> fichas, janelas;
    for (const Perfil& p : Perfis) {
        b_.Cria(p.escolhas());
        Monta_Fichas_Declaracao();
        for (const QString& c : Codigos_Fichas_Declaracao()) {
            fichas << c;
            janelas << Janela_Da_Ficha(c).janela;
        }
        for (int q = 0; q <= Qtd_Pastas; ++q)
            for (int i = 1; i <= Pastas[q].Qtd_Nos; ++i)
                if (!Nos_Pastas[q][i].Codigo_Ficha.isEmpty())
                    janelas << Janela_Da_Ficha(Nos_Pastas[q][i].Codigo_Ficha).janela;
        Limpa_Declaracao_Atual();
    }
    QStringList faltam;
    // The records of the delivery file that the dictionary holds without a folder are not sheets.
    db::Recordset rs =
        Banco_Dados.OpenRecordset(QStringLiteral("Select Nu_Ficha from DIC_FICHAS Where Nu_Pasta <> 0"), db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        if (!fichas.contains(rs.Valor(0).toString()))
            faltam << QStringLiteral("ficha ") + rs.Valor(0).toString();
    for (const auto& [nome, fabrica] : Registro().fichas)
        if (!janelas.contains(nome))
            faltam << QStringLiteral("janela ") + nome;
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(QLatin1Char('\n')).toStdString();
}

// Every window of the registry is driven to its Ok by an entry of the table, or ends by
// itself, or has only buttons that close it.
TEST_F(ProgramaNaBancada, TodaJanelaRegistradaTemSeuOkNaTabela) {
    QSet<QString> caminhadas = Sozinhas + SoFecham;
    for (const Entrada& e : Entradas)
        for (const auto& [janela, passo] : e.passos)
            caminhadas << janela;
    QStringList faltam;
    for (const auto& [nome, fabrica] : Registro().janelas)
        if (!caminhadas.contains(nome))
            faltam << nome;
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(QLatin1Char('\n')).toStdString();
}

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

#pragma once
// The whole program started over a bench of the fault walks, driven as a user drives it
// through the event loop: the fixture, the steps a user takes in each window, and the
// pictures of the files outside the database.

#include "bancada.h"
#include "caminhada.h"

#include "data/banco_dados.h"
#include "importacao_teste.h"
#include "janelas_programa.h"
#include "delivery/gravacao.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

// What the user does in a window of that name when it comes up (Esc otherwise).
using PassoJanela = std::function<void(QWidget*)>;

inline void Clica(QWidget* janela, const char* botao) {
    if (auto* b = janela->findChild<QPushButton*>(QLatin1String(botao)); b && b->isEnabled())
        QTest::mouseClick(b, Qt::LeftButton);
}

// A click on the row, as the user picks it (a selection made in code does not enable
// the buttons that follow a click).
inline void ClicaLinha(QTableView* grade, int linha) {
    if (!grade || !grade->model() || grade->model()->rowCount() <= linha)
        return;
    grade->scrollTo(grade->model()->index(linha, 0));
    const QRect r = grade->visualRect(grade->model()->index(linha, 0));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
}

inline void PrimeiraLinhaEOk(QWidget* janela, const char* grade, const char* ok) {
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
inline void DigitaCampo(QWidget* janela, const char* campo, const QString& texto) {
    auto* c = janela->findChild<QLineEdit*>(QLatin1String(campo));
    if (!c)
        return;
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    QTest::keyClicks(c, texto);
    QTest::keyClick(c, Qt::Key_Tab);
}

inline void EscolheCodigo(QWidget* janela, const char* combo, const QString& codigo) {
    if (auto* c = janela->findChild<QComboBox*>(QLatin1String(combo)); c && c->findData(codigo) >= 0)
        c->setCurrentIndex(c->findData(codigo));
}

inline const std::map<QString, PassoJanela> Percurso = {
    // Past the unit to the list of written declarations (none: its timer says so).
    {QStringLiteral("frmImprimirRecibo"), [](QWidget* w) { Clica(w, "cmdOk"); }},
    {QStringLiteral("frmAbrir_Decla"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdAbrir", "cmdOk"); }},
    {QStringLiteral("frmGerar_Decla"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdMEK", "cmdOK"); }},
};

// Nova's choices for a company of real profit, with the assessment given.
inline void Escolhe_Nova(QWidget* w, const QString& cnpj, const QString& apuracao) {
    DigitaCampo(w, "mskCNPJ", cnpj);
    DigitaCampo(w, "TDBMPerInicial", QStringLiteral("0101"));
    EscolheCodigo(w, "cboFormaTributacao", QStringLiteral("1"));
    EscolheCodigo(w, "cboQualificacao", QStringLiteral("1"));
    EscolheCodigo(w, "cboApuracao", apuracao);
    for (const char* opcao : {"optPJSujeitaAliquota15_2", "optRTT2"})
        if (auto* r = w->findChild<QRadioButton*>(QLatin1String(opcao)); r && r->isEnabled())
            r->click();
    for (const char* opcao : {"chkInformacoesEconomicas1", "chkIPI"})
        if (auto* c = w->findChild<QCheckBox*>(QLatin1String(opcao)); c && c->isEnabled())
            c->click();
}

// The same, and its Ok.
inline void Preenche_Nova(QWidget* w, const QString& cnpj, const QString& apuracao) {
    Escolhe_Nova(w, cnpj, apuracao);
    Clica(w, "cmdOK");
}

// Each dialog's Ok, as the user reaches it.
inline const std::map<QString, PassoJanela> Confirmacoes = {
    // A new declaration of another company, real profit.
    {QStringLiteral("frmNova"), [](QWidget* w) { Preenche_Nova(w, CNPJ_B, QStringLiteral("1")); }},
    // The declaration chosen, its confirmation's Gravar.
    {QStringLiteral("frmGerar_Decla"), [](QWidget* w) { PrimeiraLinhaEOk(w, "grdMEK", "cmdOK"); }},
    {QStringLiteral("frmConfirmaGerar"),
     [](QWidget* w) {
         // The buttons show once the verification behind them has run, Gravar enabled
         // where the declaration can be written.
         QPointer<QPushButton> gravar = w->findChild<QPushButton*>(QStringLiteral("cmdGravar"));
         QPointer<QWidget> botoes = w->findChild<QWidget*>(QStringLiteral("panBotoes"));
         QPointer<QWidget> janela = w;
         // A window closed (a failure ended it) takes no click.
         if (teste::Espera([&] { return !janela || !gravar || !janela->isVisible() || botoes->isVisible(); }) && gravar &&
             gravar->isEnabled() && janela->isVisible())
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
inline const QSet<QString> Sozinhas = {QStringLiteral("frmImprimir"), QStringLiteral("frmMsgImpressao"),
                                QStringLiteral("frmEscala"), QStringLiteral("frmUtil_Conf_Backup_Restaura")};
// The windows whose buttons only close them (a list shown, a notice read): Esc is all
// the user does there.
inline const QSet<QString> SoFecham = {QStringLiteral("frmVerifica"), QStringLiteral("frmKivmox")};

// More boxes than this for one case, and the user is shown the same failure again and
// again (a box opened from a paint, say).
inline constexpr int CaixasPorCaso = 4;

// The files the program may write outside its database: the program folder (its
// database aside), the destination of copies and written files, the settings.
inline RetratoArquivos ArquivosFora(const QStringList& pastas, const QString& banco) {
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
inline QStringList ArquivosDemais(const RetratoArquivos& agora, const RetratoArquivos& antes, const RetratoArquivos& depois) {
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
inline void DevolveArquivos(const RetratoArquivos& agora, const RetratoArquivos& antes) {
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
    using VfsFalha = teste::VfsFalha;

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

    // The user in front of the modal window: the entry's step once, else Esc; nothing
    // while the window's step is still going on (a window of its own opening).
    void Conduz() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || Sozinhas.contains(modal->objectName()) || emPasso_.contains(modal))
            return;
        const auto passo = passos_.find(modal->objectName());
        if (passo != passos_.end() && !feitos_.contains(modal)) {
            feitos_ << modal;
            // From an event of its own: a window the step opens runs its loop there,
            // while this watch goes on (a timer's handler is not run again inside itself).
            QTimer::singleShot(0, modal, [this, modal, passo = passo->second] {
                // Keys move the focus, and leave fields, in the active window only.
                modal->activateWindow();
                emPasso_ << modal;
                if (teste::Espera([modal] { return QApplication::activeWindow() == modal; }))
                    passo(modal);
                emPasso_.remove(modal);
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
        // Each entry starts from the main window with the keyboard, as the user finds it
        // once the windows over it are gone: the focus leaving a sheet then saves it, as
        // it does for the user.
        principal_->activateWindow();
        EXPECT_TRUE(teste::Espera([this] { return QApplication::activeWindow() == principal_; }));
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
    QSet<QWidget*> emPasso_; // the windows whose step is running
    std::map<QString, PassoJanela> passos_;
    bool aberta_ = false;
    int indice_ = 0; // the cases counted along the test, for the slices of the whole walk
};

// Types as the user types into the first place of the sheet that takes it: a cell of
// its grid, a field, a list's choice, a box; false when it has none. Only looks when
// `digita` is false.
inline bool DigitaNaFicha(QWidget* janela, bool digita = true) {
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

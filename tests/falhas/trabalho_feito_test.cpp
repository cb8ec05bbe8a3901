// Work the file holds is told as done when a later step of its command fails. Every
// command that writes, run as the user runs it through its own window, with the system
// refusing a lock on the database (EPERM, as a share whose rights changed refuses it) at
// one step of the run, once and from then on (and, after a write, once and again a little
// later: a failure handled, then another). The steps tried: the first lock taken after
// each write of the run ends (the program's first reading of what it has just written,
// the file of a backup or a delivery already in place), and a sample of the others (every
// one in the whole walk); the work is what the database and the files hold, and the
// documents printed. Each case ends as before the command or as after it (or, where
// a sheet typed in is saved as the command starts, with the sheet saved alone). After it,
// no box says that the work was not done or is to be repeated; before it, no box says it
// was done; short of it, no box says that nothing remains to be done; with the sheet
// saved alone, no box says the sheet was not; a failure once is told in one box; a
// failure that left the command undone reaches the user in a message of the catalogue.

#include "entrega_teste.h"
#include "programa_bancada.h"

#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "shell/controles.h"
#include "special_sheets/janelas/frmDemIRCSLLRetFonte.h"
#include "support/janelas_teste.h"
#include "verification/verificacao.h"

#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <set>

namespace {

struct Comando {
    const char* nome;
    const char* acao;            // the menu item or tool bar button; "cmdForms0": the first folder's button
    bool aberta;                 // run with the declaration open
    const char* ficha = nullptr; // typed into first, opened from the navigator
    bool criticas = false;       // the verification's checks of the sheets run (a list of issues to show)
    std::map<QString, PassoJanela> passos = {}; // steps of their own in the windows the command shows
    bool noCampo = false; // typed into the sheet's first field and left there (the command's Enter saves it)
};

// Types at the end of the sheet's first field the user can type into, the focus left in it.
void DigitaNoCampo(QWidget* janela) {
    for (QLineEdit* e : janela->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget())) {
            e->setFocus();
            QTest::keyClick(e, Qt::Key_End);
            QTest::keyClicks(e, QStringLiteral("1"));
            return;
        }
    ADD_FAILURE() << "nenhum campo em " << janela->objectName().toStdString();
}

void PrintTo(const Comando& c, std::ostream* os) { *os << c.nome; }

// Nova over the bench's own company with another assessment: the declaration stored is
// altered to the new choices, as the summary's Alterar asks.
const std::map<QString, PassoJanela> Altera = {
    {QStringLiteral("frmNova"), [](QWidget* w) { Preenche_Nova(w, CNPJ_A, QStringLiteral("2")); }},
    {QStringLiteral("frmResumo"), [](QWidget* w) { Clica(w, "cmdBotoes1"); }},
};

// Nova over the bench's own company in the other year, a special situation (extinction):
// a declaration made from the one stored, as the question that offers its data is
// answered Sim.
const std::map<QString, PassoJanela> OutroAno = {
    {QStringLiteral("frmNova"),
     [](QWidget* w) {
         w->findChild<QRadioButton*>(QStringLiteral("optSituacaoDeclaracao1"))->click();
         EscolheCodigo(w, "cboSitEsp", QStringLiteral("1"));
         DigitaCampo(w, "TDBMDataEvento", QStringLiteral("3006"));
         Preenche_Nova(w, CNPJ_A, QStringLiteral("1"));
     }},
};

const Comando Comandos[] = {
    {"Nova", "mnuNova_Decla", false},
    {"NovaQueAltera", "mnuNova_Decla", false, nullptr, false, Altera},
    {"NovaDeOutroAno", "mnuNova_Decla", false, nullptr, false, OutroAno},
    {"GravarParaEntrega", "mnuGravar_Disq", false},
    {"GravarAbertaPelaBarra", "Botao6", true},
    {"CopiaDeSeguranca", "mnuCopia_Seguranca", false},
    {"Recupera", "mnuRecup_Seguranca", false},
    {"Importa", "mnuImportar_Decla", false},
    {"Exclui", "mnuExcluir_Decla", false},
    {"VerificaPendencias", "mnuVerif_Pend", true, nullptr, true},
    {"ImprimeDeclaracao", "mnuImpr_Decla", true},
    {"Ficha04AEFecha", "mnuFechar_Decla", true, "04A"},
    {"Ficha02EFecha", "mnuFechar_Decla", true, "02", false, {}, true},
    {"Ficha03EFecha", "mnuFechar_Decla", true, "03", false, {}, true},
    {"Ficha04AEOutraPasta", "cmdForms0", true, "04A"},
    {"Ficha04AEGravaParaEntrega", "mnuGravar_Disq", true, "04A"},
};

// Words that tell the work as not done, or as to be done again.
const QRegularExpression NaoFeito(QStringLiteral("não (foi|foram) (concluíd|gravad|importad|incluíd|recuperad|excluíd|"
                                                 "copiad|alterad|verificad)|(?<!não )repita"),
                                  QRegularExpression::CaseInsensitiveOption);
// Words that tell it as done.
const QRegularExpression Feito(QStringLiteral("com sucesso|O que foi feito está gravado"));
// Words that tell the command as having reached its end.
const QRegularExpression NoFim(QStringLiteral("não precisa ser feito de novo"));

// The program over the bench, its commands run as the user runs them.
class ComandosNaBancada : public ProgramaNaBancada {
  protected:
    // Whether the verification's checks of the sheets run (a list of issues to show).
    virtual bool Criticas() const { return false; }
    // Steps of the case's own.
    virtual std::map<QString, PassoJanela> Passos() const { return {}; }
    void SetUp() override {
        ProgramaNaBancada::SetUp();
        // Unless the case asks for its list of issues, the verification's checks of the
        // sheets (registered as the program starts) find nothing in the bench's
        // declaration, whose identification is complete, so that it is written for
        // delivery; the run and its commit are the program's own.
        if (!Criticas())
            for (EtapaVerificacao& e : Etapas_Verificacao())
                rotinas_.push_back(std::exchange(e.rotina, RotinaCritica()));
        passos_ = Confirmacoes;
        passos_[QStringLiteral("frmConfirma_Exclusao")] = [](QWidget* w) { Clica(w, "cmdSim0"); };
        for (const auto& [janela, passo] : Passos())
            passos_[janela] = passo;
    }
    void TearDown() override {
        ProgramaNaBancada::TearDown();
        for (size_t i = 0; i < rotinas_.size(); ++i)
            Etapas_Verificacao()[i].rotina = rotinas_[i];
    }

    void Prepara() override { Completa_Identificacao(id_); }

    // The sheet's node clicked in the navigator, its folder opened first.
    void AbreFicha(const QString& codigo) {
        for (int p = 0; p <= Qtd_Pastas; ++p) {
            QTest::mouseClick(principal_->cmdForms(p), Qt::LeftButton);
            QTreeWidget* arvore = principal_->trvForms(p);
            for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
                const int entrada = Entrada_Da_Chave(p, (*it)->data(0, Qt::UserRole).toString());
                if (entrada <= 0 || Nos_Pastas[p][entrada].Codigo_Ficha != codigo)
                    continue;
                for (QTreeWidgetItem* pai = (*it)->parent(); pai; pai = pai->parent())
                    pai->setExpanded(true);
                arvore->scrollToItem(*it);
                const QRect r = arvore->visualItemRect(*it);
                QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {},
                                  QPoint(qMin(r.center().x(), arvore->viewport()->width() - 4), r.center().y()));
                return;
            }
        }
        ADD_FAILURE() << "ficha " << codigo.toStdString() << " fora do navegador";
    }

    void Aciona(const char* acao) {
        if (QLatin1String(acao) == QLatin1String("cmdForms0")) {
            QTest::mouseClick(principal_->cmdForms(0), Qt::LeftButton);
            return;
        }
        QAction* a = Acao(QLatin1String(acao));
        ASSERT_NE(a, nullptr) << acao;
        EXPECT_TRUE(a->isEnabled()) << acao;
        a->trigger();
    }

    std::vector<RotinaCritica> rotinas_;
};

class TrabalhoFeito : public ComandosNaBancada, public ::testing::WithParamInterface<Comando> {
  protected:
    bool Criticas() const override { return GetParam().criticas; }
    std::map<QString, PassoJanela> Passos() const override { return GetParam().passos; }
};

TEST_P(TrabalhoFeito, FalhaDepoisDoTrabalhoGravadoDizOQueFoiFeito) {
    const Comando& c = GetParam();
    aberta_ = c.aberta;
    const std::function<void()> preparo = c.ficha ? std::function<void()>([this, &c] {
        AbreFicha(QLatin1String(c.ficha));
    }) : std::function<void()>();
    const auto entrada = [this, &c] {
        if (c.ficha)
            c.noCampo ? DigitaNoCampo(principal_->Janela_Filha()) : (void)DigitaNaFicha(principal_->Janela_Filha());
        Aciona(c.acao);
    };
    const auto prepara = [&] {
        Restaura();
        if (preparo) {
            EXPECT_TRUE(Executa(preparo, {})) << "o preparo não voltou";
        }
        b_.telaFalhas.caixas.clear();
        impressora_.chamadas.clear();
    };
    // The documents the printer finished: a print's work, beside the files and the database.
    const auto impressos = [this] { return impressora_.chamadas.count(QStringLiteral("F")); };

    // Before: the preparation's state; after: the command's without a fault.
    prepara();
    QStringList problemas;
    const Desfecho antes = Apura(problemas);
    // The sheet typed in and saved as the declaration closes, the command left out.
    Retrato soFicha = antes.retrato;
    const bool soFichaIgualAoComando = QLatin1String(c.acao) == QLatin1String("mnuFechar_Decla") ||
                                       QLatin1String(c.acao) == QLatin1String("cmdForms0");
    if (c.ficha) {
        prepara();
        EXPECT_TRUE(Executa([&] {
            c.noCampo ? DigitaNoCampo(principal_->Janela_Filha()) : (void)DigitaNaFicha(principal_->Janela_Filha());
            Aciona("mnuFechar_Decla");
        }, {}));
        soFicha = Apura(problemas).retrato;
    }
    const QString fichaNaoGravada = QStringLiteral("A ficha %1 não foi gravada").arg(QLatin1String(c.ficha));
    prepara();
    ASSERT_TRUE(Executa(entrada, [this] { vfs_->Conta(); })) << "o comando sem falhas não voltou";
    const std::vector<int> fins = vfs_->TrancasAoFimDasEscritas();
    const int trancas = vfs_->Contagem(VfsFalha::Tranca);
    const QStringList textosLimpo = b_.telaFalhas.Textos();
    const qsizetype impressosLimpo = impressos();
    const Desfecho limpo = Apura(problemas);
    ASSERT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(limpo.retrato != antes.retrato || limpo.arquivos != antes.arquivos)
        << "o comando sem falhas não mudou nada: " << textosLimpo.join(QStringLiteral(" | ")).toStdString();

    // Where a sheet is saved as a command starts, the steps after its save: a save that
    // fails is the sheet's own case (its window closes all the same, and the command goes
    // on without what was typed, as the box says).
    const int primeira = c.ficha && !soFichaIgualAoComando ? fins.empty() ? trancas : fins.front() + 1 : 1;
    std::set<int> ks;
    for (int f : fins)
        if (f < trancas && f + 1 >= primeira)
            ks.insert(f + 1);
    for (int k : Caminhada::Amostra(trancas, 2))
        if (k >= primeira)
            ks.insert(k);
    int casos = 0, comProblema = 0, feitos = 0;
    // Once, from then on, and, where a write has just ended, once and again from the
    // second lock after the first failure is let go (the first failure handled, then
    // another).
    enum Modo { Uma, EmDiante, DuasVezes };
    const char* const nomes[] = {"", " em diante", " e outra depois"};
    for (int k : ks)
        for (Modo modo : {Uma, EmDiante, DuasVezes}) {
            if (modo == DuasVezes && std::find(fins.begin(), fins.end(), k - 1) == fins.end())
                continue;
            if (!Caminhada::DaFatia(indice_++))
                continue;
            ++casos;
            prepara();
            QStringList p;
            bool primeiraFalhou = false;
            if (!Executa(entrada, [&] {
                    vfs_->ArmaTrancaDoSistema(k, EPERM, modo == EmDiante);
                    if (modo == DuasVezes)
                        vfs_->DepoisDaFalha([&] {
                            primeiraFalhou = true;
                            vfs_->ArmaTrancaDoSistema(2, EPERM, true);
                        });
                }))
                p << QStringLiteral("o comando não voltou");
            const bool falhou = vfs_->Falhou() || primeiraFalhou;
            const QStringList textos = b_.telaFalhas.Textos();
            const qsizetype documentos = impressos();
            const Desfecho d = Apura(p);
            const bool depois =
                d.retrato == limpo.retrato && d.arquivos == limpo.arquivos && documentos == impressosLimpo;
            const bool comoAntes = d.retrato == antes.retrato && d.arquivos == antes.arquivos && documentos == 0;
            if (d.retrato != antes.retrato && d.retrato != limpo.retrato && d.retrato != soFicha)
                p << QStringLiteral("estado misto; difere do anterior em [%1] e do posterior em [%2]")
                         .arg(Diferencas(d.retrato, antes.retrato).join(QLatin1Char(' ')),
                              Diferencas(d.retrato, limpo.retrato).join(QLatin1Char(' ')));
            p += ArquivosDemais(d.arquivos, antes.arquivos, limpo.arquivos);
            for (const QString& t : textos) {
                if (depois && NaoFeito.match(t).hasMatch())
                    p << QStringLiteral("feito e dito não feito: [%1]").arg(t);
                if (comoAntes && Feito.match(t).hasMatch())
                    p << QStringLiteral("não feito e dito feito: [%1]").arg(t);
                if (!depois && NoFim.match(t).hasMatch())
                    p << QStringLiteral("fim não alcançado e dito alcançado: [%1]").arg(t);
                if (c.ficha && d.retrato == soFicha && t.contains(fichaNaoGravada))
                    p << QStringLiteral("ficha gravada e dita não gravada: [%1]").arg(t);
            }
            if (falhou && !depois)
                p += SemMensagemCatalogo(base_, b_.telaFalhas);
            // One failure, one box; a disk that goes on failing fails later steps too,
            // each told after the one before.
            if (const qsizetype n = CaixasDeFalha(base_, textos); modo == Uma && n > 1)
                p << QStringLiteral("%1 caixas de falha num comando: [%2]").arg(n).arg(textos.join(QStringLiteral(" | ")));
            if (d.caixas > limpo.caixas + CaixasPorCaso)
                p << QStringLiteral("%1 caixas num caso: [%2]").arg(d.caixas).arg(textos.join(QStringLiteral(" | ")));
            feitos += depois && falhou;
            std::cout << "[ feito ] " << c.nome << " tranca " << k << " de " << trancas << nomes[modo]
                      << (depois ? ": feito" : comoAntes ? ": não feito" : ": em parte") << " ["
                      << textos.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
                      << "]\n";
            if (!p.isEmpty()) {
                ++comProblema;
                ADD_FAILURE() << c.nome << " tranca " << k << " de " << trancas << nomes[modo] << ": "
                              << p.join(QStringLiteral("; ")).toStdString();
            }
        }
    std::cout << "[ falhas ] " << c.nome << ": trancas " << trancas << ", " << fins.size() << " fins de escrita; "
              << casos << " casos, " << feitos << " falhas depois do trabalho feito, " << comProblema << " com problema\n";
}

INSTANTIATE_TEST_SUITE_P(Comandos, TrabalhoFeito, ::testing::ValuesIn(Comandos),
                         [](const ::testing::TestParamInfo<Comando>& i) { return std::string(i.param.nome); });

// ---- two operations of one command, the disk failing on the second

// A command whose window takes two operations of the user, one after the other: the
// first runs on a sound disk, and from the second on the system refuses a lock at one
// step (once, and from then on). The second operation's box tells only its own work,
// never the first's: where the file does not hold the second's work, no box says that
// it, or the command, was done; where it does, none says it was not; no box says that
// nothing remains unless the file holds the whole command; one box for the one failure
// (a disk that stays failing fails the command's later steps too, each told).
struct DuasOperacoes {
    const char* nome;
    const char* acao;      // the menu item
    const char* ficha;     // the record list opened first, whose buttons the operations are
    const char* feito2;    // words a box would claim the second operation's work with
    // Words that would deny it (the catalogue's words of a step not done, by default).
    const char* naoFeito2 = nullptr;
    // The second operation writes a file and then goes on to the next declaration
    // (written or not): it is done once its file is in place, and not done while it is
    // not, whatever the next one's verification left.
    bool peloArquivo = false;
};

void PrintTo(const DuasOperacoes& c, std::ostream* os) { *os << c.nome; }

const DuasOperacoes Duas[] = {
    // Excluir, then Excluir again in the window that stays open.
    {"Exclui", "mnuExcluir_Decla", nullptr, "11.444.777/0001-61 foi excluída"},
    // Gravar para Entrega of two declarations: the first written (the second then read
    // and verified), then the second written.
    {"GravaDuas", "mnuGravar_Disq", nullptr, "11.444.777/0001-61 foi gravada para entrega"},
    // The same, the disk failing from the first Gravar on: the first written, then the
    // second read and verified in the same press.
    {"GravaAPrimeiraDeDuas", "mnuGravar_Disq", nullptr, "11.222.333/0001-81 foi gravada para entrega",
     "11.222.333/0001-81 não foi gravada|(?<!não )repita", true},
    // A record list's Incluir, then Alterar of the row just stored.
    {"IncluiEAltera", nullptr, "54", "O registro foi gravado"},
};

class SegundaOperacao : public ComandosNaBancada, public ::testing::WithParamInterface<DuasOperacoes> {
  protected:
    // A second declaration of another company, written for delivery as the first.
    void Prepara() override {
        Completa_Identificacao(id_);
        const qint32 outra = b_.Cria(Escolhas(CNPJ_B, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
        b_.Preenche(outra);
        b_.Identifica(outra);
        Completa_Identificacao(outra);
        Como_Janelas(outra);
    }

    // The steps of each window; `Segunda` the second operation's, with the fault armed
    // just before it (none where the first is the only one run).
    void Monta_Passos() {
        const QString lista = QLatin1String(GetParam().nome);
        if (lista == QLatin1String("Exclui")) {
            passos_[QStringLiteral("frmExcluir_Decla")] = [this](QWidget* w) {
                auto* grade = w->findChild<QTableView*>(QStringLiteral("grdExcluir"));
                ClicaLinha(grade, 0);
                Clica(w, "cmdOk");
                Segunda(w, [w, grade] {
                    ClicaLinha(grade, 0);
                    Clica(w, "cmdOk");
                });
            };
        } else if (lista.startsWith(QLatin1String("Grava"))) {
            const bool primeira = lista == QLatin1String("GravaAPrimeiraDeDuas");
            passos_[QStringLiteral("frmGerar_Decla")] = [](QWidget* w) {
                Clica(w, "cmdTodas");
                Clica(w, "cmdOK");
            };
            // Gravar once the verification behind it has run; the window left by
            // Encerrar, which writes nothing more, once it waits on a declaration
            // that cannot be written.
            passos_[QStringLiteral("frmConfirmaGerar")] = [this, primeira](QWidget* w) {
                QPointer<QWidget> janela = w;
                QPointer<QPushButton> gravar = w->findChild<QPushButton*>(QStringLiteral("cmdGravar"));
                // The declaration judged: its buttons shown.
                const auto julgada = [janela] {
                    return teste::Espera([&] {
                        return !janela || !janela->isVisible() ||
                               janela->findChild<QWidget*>(QStringLiteral("panBotoes"))->isVisible();
                    });
                };
                const auto clica = [janela, gravar] {
                    if (janela && janela->isVisible() && gravar->isEnabled())
                        QTest::mouseClick(gravar, Qt::LeftButton);
                };
                julgada();
                if (!primeira) {
                    clica();
                    julgada();
                }
                Segunda(w, clica);
                if (janela && janela->isVisible())
                    Clica(janela, "cmdEncerrar");
            };
        }
    }

    void Segunda(QWidget* w, const std::function<void()>& operacao) {
        QPointer<QWidget> janela = w;
        if (soPrimeira_ || !janela || !janela->isVisible())
            return;
        arma_();
        operacao();
    }

    // The record list's two operations, by its own buttons: a row included, then its
    // CSLL withheld altered (the fault armed as Alterar's Ok is pressed).
    void NaLista() {
        auto* j = qobject_cast<frmDemIRCSLLRetFonte*>(principal_->Janela_Filha());
        ASSERT_NE(j, nullptr);
        QTest::mouseClick(j->cmdIncluir, Qt::LeftButton);
        for (const QString& campo : {QString(CNPJ_B), QStringLiteral("Fonte Pagadora"), QString(),
                                     QStringLiteral("CSLL - Código 5952"), QStringLiteral("1000"), QStringLiteral("10,5")}) {
            teste::Teclas(campo);
            if (QWidget* f = QApplication::focusWidget())
                QTest::keyClick(f, Qt::Key_Tab);
        }
        if (j->cmdOk->isVisible() && j->cmdOk->isEnabled())
            QTest::mouseClick(j->cmdOk, Qt::LeftButton);
        if (soPrimeira_)
            return;
        for (int l = 0; l < j->Grade()->model()->rowCount(); ++l)
            if (j->Grade()->model()->index(l, 1).data().toString() == Formata_CNPJ(CNPJ_B))
                ClicaLinha(j->Grade(), l);
        ASSERT_TRUE(j->cmdAlterar->isEnabled());
        QTest::mouseClick(j->cmdAlterar, Qt::LeftButton);
        j->TDBNVa_CSLLRF->setFocus(Qt::TabFocusReason);
        QTest::keyClick(j->TDBNVa_CSLLRF, Qt::Key_A, Qt::ControlModifier);
        teste::Teclas(QStringLiteral("20"));
        QTest::keyClick(j->TDBNVa_CSLLRF, Qt::Key_Tab);
        ASSERT_TRUE(j->cmdOk->isVisible() && j->cmdOk->isEnabled());
        arma_();
        QTest::mouseClick(j->cmdOk, Qt::LeftButton);
    }

    bool soPrimeira_ = false;
    std::function<void()> arma_;
};

TEST_P(SegundaOperacao, CaixaDizSoOQueAOperacaoQueFalhouFez) {
    const DuasOperacoes& c = GetParam();
    aberta_ = c.ficha != nullptr;
    Monta_Passos();
    const auto entrada = [this, &c] {
        if (c.ficha) {
            NaLista();
            return;
        }
        Aciona(c.acao);
    };
    const auto prepara = [&] {
        Restaura();
        if (c.ficha) {
            EXPECT_TRUE(Executa([&] { AbreFicha(QLatin1String(c.ficha)); }, {})) << "a lista não abriu";
        }
        b_.telaFalhas.caixas.clear();
    };
    // The states: after the first operation alone, and after both.
    QStringList problemas;
    soPrimeira_ = true;
    arma_ = [] {};
    prepara();
    ASSERT_TRUE(Executa(entrada, {})) << "a primeira operação não voltou";
    const QStringList textosPrimeira = b_.telaFalhas.Textos();
    const Desfecho primeira = Apura(problemas);
    soPrimeira_ = false;
    arma_ = [this] { vfs_->Conta(); };
    prepara();
    ASSERT_TRUE(Executa(entrada, {})) << "as duas operações não voltaram";
    const int trancas = vfs_->Contagem(VfsFalha::Tranca);
    const std::vector<int> fins = vfs_->TrancasAoFimDasEscritas();
    const Desfecho ambas = Apura(problemas);
    ASSERT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(ambas.retrato != primeira.retrato || ambas.arquivos != primeira.arquivos)
        << "a segunda operação não mudou nada; a primeira mudou [" << Diferencas(primeira.retrato, antes_).join(' ').toStdString()
        << "] e disse [" << textosPrimeira.join(QStringLiteral(" | ")).toStdString() << "]";
    ASSERT_GT(trancas, 0);
    std::set<int> ks;
    for (int f : fins)
        if (f < trancas)
            ks.insert(f + 1);
    for (int k : Caminhada::Amostra(trancas, 2))
        ks.insert(k);
    int casos = 0, comProblema = 0;
    for (int k : ks)
        for (bool seguintes : {false, true}) {
            if (!Caminhada::DaFatia(indice_++))
                continue;
            ++casos;
            arma_ = [this, k, seguintes] { vfs_->ArmaTrancaDoSistema(k, EPERM, seguintes); };
            prepara();
            QStringList p;
            if (!Executa(entrada, {}))
                p << QStringLiteral("o comando não voltou");
            const QStringList textos = b_.telaFalhas.Textos();
            const Desfecho d = Apura(p);
            const bool feita = d.arquivos == ambas.arquivos && (c.peloArquivo || d.retrato == ambas.retrato);
            const bool naoFeita = d.arquivos == primeira.arquivos && (c.peloArquivo || d.retrato == primeira.retrato);
            if (!feita && !naoFeita)
                p << QStringLiteral("estado misto; difere da primeira operação em [%1] e das duas em [%2]")
                         .arg(Diferencas(d.retrato, primeira.retrato).join(QLatin1Char(' ')),
                              Diferencas(d.retrato, ambas.retrato).join(QLatin1Char(' ')));
            for (const QString& t : textos) {
                // A box after the second's failure may tell the first's work (the command's
                // later step failing too): only the second's, named, is its claim.
                if (!feita && t.contains(QLatin1String(c.feito2)))
                    p << QStringLiteral("a segunda não foi feita e foi dita feita: [%1]").arg(t);
                if ((!feita || d.retrato != ambas.retrato) && NoFim.match(t).hasMatch())
                    p << QStringLiteral("fim não alcançado e dito alcançado: [%1]").arg(t);
                if (feita && (c.naoFeito2 ? QRegularExpression(QString::fromUtf8(c.naoFeito2)) : NaoFeito).match(t).hasMatch())
                    p << QStringLiteral("feita e dita não feita: [%1]").arg(t);
            }
            if (const qsizetype n = CaixasDeFalha(base_, textos); !seguintes && n > 1)
                p << QStringLiteral("%1 caixas de falha: [%2]").arg(n).arg(textos.join(QStringLiteral(" | ")));
            if (vfs_->Falhou() && !feita)
                p += SemMensagemCatalogo(base_, b_.telaFalhas);
            std::cout << "[ duas ] " << c.nome << " tranca " << k << " de " << trancas << (seguintes ? " em diante" : "")
                      << (feita ? ": feita" : ": não feita") << " ["
                      << textos.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
                      << "]\n";
            if (!p.isEmpty()) {
                ++comProblema;
                ADD_FAILURE() << c.nome << " tranca " << k << " de " << trancas << (seguintes ? " em diante" : "") << ": "
                              << p.join(QStringLiteral("; ")).toStdString();
            }
        }
    std::cout << "[ falhas ] " << c.nome << ": trancas " << trancas << "; " << casos << " casos, " << comProblema
              << " com problema\n";
}

INSTANTIATE_TEST_SUITE_P(Comandos, SegundaOperacao, ::testing::ValuesIn(Duas),
                         [](const ::testing::TestParamInfo<DuasOperacoes>& i) { return std::string(i.param.nome); });

} // namespace
namespace {

// A read is told as a read. Sheet 04A opened from the navigator with a read of its
// opening failing (once, and from then on), then left for another folder with the disk
// back and nothing typed: nothing is lost, and, once the sheet has been stored as it
// shows, no box says that it was not saved. A sheet never stored is saved as the focus
// leaves it, and a read failing inside that save is the save failing: there the walk asks
// only that nothing is lost and no failure escapes.
// (A value typed after a failed opening is told as not stored: PrincipalComFicha.)
class LeituraDaFicha : public ComandosNaBancada {};

TEST_F(LeituraDaFicha, LeituraQueFalhaNaoEDitaComoGravacao) {
    aberta_ = true;
    const QString ficha = QStringLiteral("04A");
    const auto abre = [&] { AbreFicha(ficha); };
    const auto sai = [&] { QTest::mouseClick(principal_->cmdForms(0), Qt::LeftButton); };
    // The program as the case finds it, the sheet visited and left once or never.
    const auto prepara = [&](bool visitada) {
        Restaura();
        if (!visitada)
            return true;
        const bool ok = Executa(abre, {}) && Executa(sai, {});
        EXPECT_TRUE(ok && b_.telaFalhas.caixas.isEmpty()) << b_.telaFalhas.Textos().join(QStringLiteral(" | ")).toStdString();
        return ok;
    };
    const QString naoGravada = QStringLiteral("A ficha %1 não foi gravada").arg(ficha);
    for (bool visitada : {true, false}) {
        const char* inicio = visitada ? "guardada" : "nunca guardada";
        ASSERT_TRUE(prepara(visitada));
        ASSERT_TRUE(Executa(abre, [this] { vfs_->Conta(); }));
        const int leituras = vfs_->Contagem(VfsFalha::Leitura);
        ASSERT_GT(leituras, 0);
        int casos = 0, comProblema = 0;
        for (int k : Caminhada::Amostra(leituras, 4))
            for (bool seguintes : {false, true}) {
                if (!Caminhada::DaFatia(indice_++))
                    continue;
                ++casos;
                QStringList p;
                if (!prepara(visitada))
                    p << QStringLiteral("a visita antes do caso não voltou");
                if (!Executa(abre, [&] { vfs_->Arma(VfsFalha::Leitura, k, VfsFalha::CodigoDe(VfsFalha::Leitura), seguintes); }))
                    p << QStringLiteral("a abertura não voltou");
                if (!Executa(sai, {}))
                    p << QStringLiteral("a saída não voltou");
                const QStringList textos = b_.telaFalhas.Textos();
                Apura(p);
                if (visitada)
                    for (const QString& t : textos)
                        if (t.contains(naoGravada))
                            p << QStringLiteral("nada digitado e dito não gravado: [%1]").arg(t);
                if (!p.isEmpty()) {
                    ++comProblema;
                    ADD_FAILURE() << inicio << ", leitura " << k << " de " << leituras << (seguintes ? " em diante" : "")
                                  << ": " << p.join(QStringLiteral("; ")).toStdString();
                }
            }
        std::cout << "[ falhas ] 04A aberta, " << inicio << ": leituras " << leituras << "; " << casos << " casos, "
                  << comProblema << " com problema\n";
    }
}

} // namespace

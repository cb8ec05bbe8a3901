// A picture of every window: the program is started over a fresh database with
// declarations that hold every sheet of the dictionary; each window of the table is
// opened as the user opens it, saved as a PNG under the build folder and checked by
// its geometry. The screen is simulated: the target runs once per screen size
// (--tela=800x600, --tela=1366x768).
//
// To add a window: one row in Janelas_Dialogos() (or, for a sheet, nothing: every
// sheet code of the dictionary has its row). A window that is known to fail at a
// size is listed in Falhas_Conhecidas() with the reason; its test is skipped after
// the picture and the faults are printed.

#include "../declaration/declaracao_teste.h"
#include "geometria.h"
#include "moldura.h"
#include "percurso_tab.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "data/criticas.h"
#include "declaration/classificacao.h"
#include "declaration/criacao.h"
#include "declaration/exclusao.h"
#include "declaration/frmExcluir_Decla.h"
#include "declaration/frmResumo.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/janelas.h"
#include "declaration/perfil.h"
#include "delivery/copia_gravacao.h"
#include "delivery/restauracao.h"
#include "delivery/declaracoes_gravadas.h"
#include "delivery/gravacao.h"
#include "delivery/janelas/frmConfirmaGerar.h"
#include "delivery/janelas/registro.h"
#include "import/janelas/frmErroImportacao.h"
#include "import/janelas/registro.h"
#include "delivery/unidades.h"
#include "declaration/janelas_gerais.h"
#include "platform/print/escolha.h"
#include "printing/janelas/frmMsgImpressao.h"
#include "shell/traducao_qt.h"
#include "printing/janelas/janelas.h"
#include "delivery/janelas/frmUtil_Conf_Backup_Restaura.h"
#include "delivery/janelas/janelas_copia.h"
#include "special_sheets/janelas/registro_fichas_bens.h"
#include "sheets/janelas/frmGenericoBound.h"
#include "sheets/janelas/registro_fichas.h"
#include "special_sheets/janelas/registro.h"
#include "special_sheets/janelas/registro_comercio.h"
#include "special_sheets/janelas/registro_ipi.h"
#include "shell/MDIVorn.h"
#include "shell/consultas.h"
#include "shell/controles.h"
#include "shell/fichas_declaracao.h"
#include "shell/formularios.h"
#include "shell/mensagens_banco.h"
#include "shell/frmAbertura.h"
#include "shell/frmAjuda.h"
#include "shell/frmImprimir.h"
#include "shell/frmSobre.h"
#include "shell/impressao.h"
#include "shell/inicio.h"
#include "shell/principal.h"
#include "sheets/engine/motor.h"
#include "sheets/grade/navegacao_grade.h"
#include "shell/mensagens.h"
#include "shell/navegacao.h"
#include "shell/preferencias.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "shell/tela_qt.h"
#include "shell/utilitarios.h"
#include "verification/janelas/registro.h"
#include "verification/verificacao.h"
#include "shell/aplicacao.h"
#include "support/espera.h"
#include "support/janelas_teste.h"
#include "support/pasta_em_vista.h"
#include "support/processador.h"
#include "support/programa_teste.h"
#include "support/teclado_x.h"
#include "support/teclas_servidor.h"

#include <QAbstractNativeEventFilter>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QPrintDialog>
#include <QProcess>
#include <QTranslator>
#include <QDialog>
#include <QComboBox>
#include <QSet>
#include <QScopeGuard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyleOptionComboBox>
#include <QAbstractItemView>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>

#include <tuple>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

// The screen the run simulates, as "800x600".
QString Tela_Simulada;

// ---- the table

// Shows the window, hands it to the check (the window to check, and the widget whose
// picture is what the user sees) while it is up, and closes it.
using Verifica = std::function<void(QWidget* janela, QWidget* retrato)>;
struct Janela {
    std::string nome;                          // the PNG's and the test's name
    std::function<void(Verifica)> abre;        // empty: a sheet, opened from its node
    double descricaoTwips = 0;                 // the grid's description column, 0: none
    // A sheet as the user leaves it before the picture (a picker open), and put back
    // after; the sheet's code is the name's part after "F" up to a "_".
    std::function<void(QWidget*)> prepara = {};
    std::function<void(QWidget*)> desfaz = {};
};

// The sheet code of a sheet row ("F19_tipos": "19").
QString Codigo_Da_Linha(const std::string& nome) {
    return QString::fromStdString(nome).mid(1).section(QLatin1Char('_'), 0, 0);
}

void PrintTo(const Janela& j, std::ostream* os) { *os << j.nome; }

struct FalhaConhecida {
    const char* janela; // a row's name, or the window that shows a sheet ("frmGenericoUmaColuna")
    const char* tela;   // "" at every size
    const char* motivo;
};

// Rows that fail today, each with the reason; the lead clears them as fixes land.
const std::vector<FalhaConhecida>& Falhas_Conhecidas() {
    static const std::vector<FalhaConhecida> falhas = {};
    return falhas;
}

const char* Motivo_Falha(const std::string& nome) {
    QString janela = QString::fromStdString(nome);
    if (janela.size() > 1 && janela.front() == QLatin1Char('F') && janela.at(1).isDigit())
        janela = Janela_Da_Ficha(Codigo_Da_Linha(nome)).janela;
    for (const FalhaConhecida& f : Falhas_Conhecidas())
        if ((nome == f.janela || janela == QLatin1String(f.janela)) &&
            (!*f.tela || Tela_Simulada == QLatin1String(f.tela)))
            return f.motivo;
    return nullptr;
}

// ---- the program and its declarations

class Programa {
  public:
    static Programa& Um() {
        static Programa p;
        iniciado = true;
        return p;
    }
    static inline bool iniciado = false;
    MDIVorn* principal = nullptr;
    AmbienteFalso ambiente;
    TelaGravada tela;
    std::unique_ptr<teste::PastaPrograma> pasta;
    std::unique_ptr<frmAbertura> abertura;
    // The declaration that holds each sheet code; the refusal window's declaration.
    std::map<QString, qint32> declaracaoDaFicha;
    qint32 semOperacoes = 0;

    // Shows the declaration on the main window (once per declaration).
    void Mostra(qint32 id);
    // Opens the sheet's node as the user does; the sheet window, or null when its
    // node opens nothing.
    QWidget* AbreFicha(const QString& codigo, qint32 id);
    // Creates a declaration of the choices, filled with the values of every sheet
    // when asked; its id. No declaration is shown after it.
    qint32 Cria(RegNovaDeclaracao d, bool preenche);

  private:
    Programa();
};

struct Enchedor : DeclaracaoTeste {
    void TestBody() override {}
    using DeclaracaoTeste::Preenche;
};

// The program installed deep, as under folders of long names: the program folder's
// path 180 characters long, so that every window that shows a path (the units a
// declaration is written to, where it is written, the declarations written) is seen with
// a long one.
QString Subpasta_Funda() {
    constexpr qsizetype profundidade = 180;
    // QTemporaryDir's folder, as it names it.
    const qsizetype base =
        (QDir::tempPath() + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral("-XXXXXX/")).size();
    QString sub;
    while (base + sub.size() < profundidade)
        sub += QStringLiteral("Programas da Contabilidade do Escritório Central/");
    sub.truncate(profundidade - base);
    if (sub.endsWith(QLatin1Char('/')))
        sub.back() = QLatin1Char('X');
    return sub;
}

Programa::Programa() : pasta(std::make_unique<teste::PastaPrograma>(Subpasta_Funda())) {
    EXPECT_EQ(pasta->caminho().size(), 180) << pasta->caminho().toStdString();
    DefineTela(&tela);
    QFile ajuda(pasta->arquivo(QStringLiteral("VORN2009V21.chm")));
    QFile::copy(QStringLiteral(VORN_ARQUIVO_AJUDA), pasta->arquivo(QStringLiteral("VORN2009V21.chm")));
    ambiente.largura = QGuiApplication::primaryScreen()->geometry().width();
    abertura = std::make_unique<frmAbertura>(ambiente, pasta->caminho());
    abertura->show();
    QObject::connect(abertura.get(), &frmAbertura::PrincipalPronta, [this](MDIVorn* p) {
        principal = p;
        QCoreApplication::exit(0);
    });
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    limite.start(teste::LimiteEspera());
    EXPECT_EQ(QCoreApplication::exec(), 0) << tela.Textos().join('|').toStdString();
    limite.stop();
    if (!principal)
        return;
    // Declarations that together hold every sheet of the dictionary.
    const auto Todas = [](RegNovaDeclaracao d) {
        for (auto* f : {&d.In_Oper_Exterior, &d.In_Doacoes_Eleitorais, &d.In_Lucro_Exploracao, &d.In_Lucro_Exterior,
                        &d.In_Fundos_Clubes, &d.In_FinorFinamFunres, &d.In_Ativo_Exterior,
                        &d.In_Oper_Exterior_Pessoa, &d.In_Comercio_Eletronico, &d.In_Royalties_Recebidos,
                        &d.In_Royalties_Pagos, &d.In_Rendimentos_Brasil_Exterior, &d.In_Pagamentos_Brasil_Exterior,
                        &d.In_Inovacao_Tecnologica, &d.In_Capacitacao_Informatica, &d.In_Repes_Recap,
                        &d.In_Polo_Manaus, &d.In_AtivRural, &d.In_Refis, &d.In_Paes,
                        &d.In_Participacao_Coligadas, &d.In_Pj_Com_Exportadora, &d.In_Efetuou_Vendas_Exportadora,
                        &d.In_Isencao_Reducao, &d.In_IPI, &d.In_Optante_RTT, &d.In_PJ_Sujeita_Aliquota_CSLL_15})
            *f = "1";
        return d;
    };
    // Without rural activity, foreign operations with related persons, refis and
    // exemption: the plain variants of the sheets.
    const auto Simples = [](RegNovaDeclaracao d) {
        d.In_AtivRural = "0";
        d.In_Oper_Exterior_Pessoa = "0";
        d.In_Refis = "0";
        return d;
    };
    RegNovaDeclaracao sucessao = Todas(Escolhas(CNPJ_A, "1", "2", "1", "1", "0", "0101", "1505"));
    sucessao.In_Evento = "2";
    const RegNovaDeclaracao perfis[] = {
        Todas(Escolhas(CNPJ_A, "1", "1", "1")),
        Todas(Escolhas(CNPJ_A, "1", "2", "1")),
        Todas(Escolhas(CNPJ_A, "2", "0", "1")),
        Todas(Escolhas(CNPJ_A, "3", "0", "2")),
        Todas(Escolhas(CNPJ_A, "4", "2", "1", "0", "0", "0101", "3112", "0000", "0110")),
        Todas(Escolhas(CNPJ_A, "6", "1", "01")),
        Todas(Escolhas(CNPJ_A, "7", "2", "06")),
        Todas(Escolhas(CNPJ_A, "7", "2", "12")),
        Todas(Escolhas(CNPJ_A, "8", "0", "1", "0", "0", "0101", "3112", "3322")),
        Simples(Todas(Escolhas(CNPJ_A, "1", "1", "1"))),
        Simples(Todas(Escolhas(CNPJ_A, "1", "1", "2"))),
        Simples(Todas(Escolhas(CNPJ_A, "1", "1", "3"))),
        Simples(Todas(Escolhas(CNPJ_A, "2", "0", "1"))),
        sucessao,
    };
    for (const RegNovaDeclaracao& d : perfis)
        Cria(d, true);
    semOperacoes = Cria(Todas(Escolhas(CNPJ_B, "1", "1", "1")), false);
    principal->show();
    principal->activateWindow();
}

qint32 Programa::Cria(RegNovaDeclaracao d, bool preenche) {
    DadosNovaDeclaracao = d;
    const Resultado r = Cria_Declaracao(0, QString(), false);
    EXPECT_TRUE(r.ok()) << r.descricao.toStdString();
    const qint32 id = Declaracao_Atual.In_Declaracao;
    if (preenche) {
        Enchedor().Preenche(id);
        // The partners' lists with the longest qualification.
        Banco_Dados.Execute(QStringLiteral("Update PJ_DIRIGENTES_SOCIOS_TITULAR Set In_Qualificacao_Socio = '09' "
                                           "Where In_Declaracao = ?"),
                            {id});
        // Sheet 02 with a legal nature and an activity whose names wrap beside their
        // codes.
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Co_Natureza_Juridica = '2062', "
                                           "Co_Atividade_Economica = '6622300' Where In_Declaracao = ?"),
                            {id});
    }
    Monta_Fichas_Declaracao();
    if (preenche)
        for (const QString& codigo : Codigos_Fichas_Declaracao())
            declaracaoDaFicha.emplace(codigo, id);
    Limpa_Declaracao_Atual();
    return id;
}

void Programa::Mostra(qint32 id) {
    if (Declaracao_Atual.In_Declaracao == id && principal->Janela_Filha())
        return;
    principal->Fecha_Declaracao_Tela();
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from DECLARACAO Where In_Declaracao = %1").arg(id), db::dbOpenSnapshot);
    Carrega_Declaracao_Atual(rs);
    db::Recordset e = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = %1").arg(id), db::dbOpenSnapshot);
    if (!e.Eof())
        Carrega_Estabelecimento_Atual(e);
    principal->Abre_Declaracao_Tela(0);
    QApplication::processEvents();
}

QWidget* Programa::AbreFicha(const QString& codigo, qint32 id) {
    Mostra(id);
    principal->activateWindow();
    for (int f = 0; f <= Qtd_Pastas; ++f) {
        QPushButton* botao = principal->cmdForms(f);
        if (!botao->isVisible())
            continue;
        botao->click();
        if (!teste::Clica_No_Da_Ficha(principal->trvForms(f), codigo))
            continue;
        QApplication::processEvents();
        QWidget* janela = principal->Janela_Filha();
        return janela && Ficha_Corrente == codigo ? janela : nullptr;
    }
    return nullptr;
}

// ---- the rows

// A window built by its factory, shown without blocking.
template <class F> std::function<void(Verifica)> Mostrada(F fabrica) {
    return [fabrica](const Verifica& verifica) {
        QPointer<QWidget> janela = fabrica();
        janela->show();
        QApplication::processEvents();
        verifica(janela, janela);
        if (janela)
            janela->close();
        delete janela;
    };
}

// A window that a call shows modally: checked once it is up, then closed.
std::function<void(Verifica)> Modal(std::function<void()> mostra) {
    return [mostra](const Verifica& verifica) {
        QTimer::singleShot(0, [verifica] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                ADD_FAILURE() << "nenhuma janela modal";
                return;
            }
            QApplication::processEvents();
            verifica(modal, modal);
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            else
                modal->close();
        });
        mostra();
    };
}

// A window of the registry of the commands.
std::function<void(Verifica)> Registrada(const char* nome) {
    return Mostrada([nome] { return Registro().janelas.at(QLatin1String(nome))(Programa::Um().principal); });
}

// Types into a field of "Nova" and leaves it with Tab.
void Digita_Nova(QWidget* janela, const char* nome, const QString& texto) {
    auto* campo = janela->findChild<QLineEdit*>(QLatin1String(nome));
    ASSERT_NE(campo, nullptr) << nome;
    campo->setFocus();
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Tab);
}

// "Nova" shown with the CNPJ typed, then left as the step leaves it, checked and
// closed.
void Nova_Com(const Verifica& verifica, const std::function<void(QWidget*)>& passo) {
    QPointer<QWidget> janela = Registro().janelas.at(QStringLiteral("frmNova"))(Programa::Um().principal);
    janela->show();
    QApplication::setActiveWindow(janela);
    Digita_Nova(janela, "mskCNPJ", CNPJ_A);
    passo(janela);
    QApplication::processEvents();
    verifica(janela, janela);
    if (janela)
        janela->close();
    delete janela;
}

// "Nova" as the user leaves it after typing a period start: the window expands to its
// lower panel, laid out for the form of taxation chosen (by default the real profit,
// with its qualification and assessment).
void Nova_Expandida(const Verifica& verifica, const QString& formaTributacao = QStringLiteral("1")) {
    Nova_Com(verifica, [&formaTributacao](QWidget* janela) {
        Digita_Nova(janela, "TDBMPerInicial", QStringLiteral("0101"));
        auto* forma = janela->findChild<QComboBox*>(QStringLiteral("cboFormaTributacao"));
        ASSERT_NE(forma, nullptr);
        ASSERT_GE(forma->findData(formaTributacao), 0) << formaTributacao.toStdString();
        forma->setCurrentIndex(forma->findData(formaTributacao));
    });
}

// "Nova" still collapsed after a click on the exercise year: the special situation's
// row comes in above the period's.
void Nova_Situacao_Especial(const Verifica& verifica) {
    Nova_Com(verifica, [](QWidget* janela) {
        auto* ano = janela->findChild<QRadioButton*>(QStringLiteral("optSituacaoDeclaracao1"));
        ASSERT_NE(ano, nullptr);
        QTest::mouseClick(ano, Qt::LeftButton);
        ASSERT_TRUE(janela->findChild<QWidget*>(QStringLiteral("picSitEsp"))->isVisible());
    });
}

// The print selection in folder mode: the first declaration selected and "Declaração
// completa" cleared, its folders listed below.
void Impressao_Pastas(const Verifica& verifica) {
    QPointer<QWidget> janela = Registro().janelas.at(QStringLiteral("frmImprimir_Decla"))(Programa::Um().principal);
    janela->show();
    QApplication::setActiveWindow(janela);
    auto* grade = janela->findChild<QTableView*>(QStringLiteral("grdImpressao"));
    auto* completa = janela->findChild<QCheckBox*>(QStringLiteral("chkdeclaracaoCompleta"));
    ASSERT_TRUE(grade && completa);
    grade->selectRow(0);
    QApplication::processEvents();
    completa->click();
    QApplication::processEvents();
    verifica(janela, janela);
    if (janela)
        janela->close();
    delete janela;
}

// The comparison dialog with the longest summaries: two declarations with every
// option ticked, the existing one rectifying, and the longest messages.
void Resumo_Completo() {
    RegNovaDeclaracao nova = Escolhas(CNPJ_A, "1", "1", "1");
    for (auto* f : {&nova.In_Oper_Exterior, &nova.In_Doacoes_Eleitorais, &nova.In_Lucro_Exploracao,
                    &nova.In_Lucro_Exterior, &nova.In_Fundos_Clubes, &nova.In_FinorFinamFunres,
                    &nova.In_Ativo_Exterior, &nova.In_Oper_Exterior_Pessoa, &nova.In_Comercio_Eletronico,
                    &nova.In_Royalties_Recebidos, &nova.In_Royalties_Pagos, &nova.In_Rendimentos_Brasil_Exterior,
                    &nova.In_Pagamentos_Brasil_Exterior, &nova.In_Inovacao_Tecnologica,
                    &nova.In_Capacitacao_Informatica, &nova.In_Repes_Recap, &nova.In_Polo_Manaus, &nova.In_AtivRural,
                    &nova.In_Refis, &nova.In_Isencao_Reducao, &nova.In_IPI, &nova.In_Participacao_Coligadas,
                    &nova.In_Pj_Com_Exportadora, &nova.In_Efetuou_Vendas_Exportadora})
        *f = "1";
    RegNovaDeclaracao existente = nova;
    existente.In_Retificadora = "1";
    existente.Nu_RecDecRetificada = "123456789012";
    ParametrosResumo[0] = Monta_Resumo(Colunas_Nova(nova), true);
    ParametrosResumo[1] = Monta_Resumo(Colunas_Nova(existente), false);
    ParametrosResumo[2] = QStringLiteral("000190");
    ParametrosResumo[3] = QStringLiteral("1");
    ParametrosResumo[4] = QStringLiteral("000195");
    ParametrosResumo[6] = Identificacao_Nova(nova.Nu_CNPJ, nova.In_Situacao_Declaracao);
    ParametrosResumo[8] = QStringLiteral("A&lterar");
}

// The longest company names sheet 02's field takes (150 characters): words, and the
// same letters with no blank, a word only a break inside it keeps within the screen.
QString Nome_Longo(bool comEspacos) {
    QString nome = QStringLiteral("EMPRESA DE DEMONSTRAÇÃO DE PRODUTOS ALIMENTÍCIOS, BEBIDAS E ARTIGOS DE CONVENIÊNCIA "
                                  "DO NORTE E DO NORDESTE DO BRASIL & FILHOS LIMITADA EM RECUPERAÇÃO JUDICIAL");
    if (!comEspacos)
        nome.remove(QLatin1Char(' '));
    while (nome.size() < 150)
        nome += nome;
    return nome.left(150);
}

// Runs the step with the declaration's company name changed, then puts it back.
void Com_Nome_Empresarial(qint32 id, const QString& nome, const std::function<void()>& passo) {
    const QVariant antes =
        Banco_Dados.Valor(QStringLiteral("Select No_Nome_Empresarial from DECLARACAO Where In_Declaracao = ?"), {id});
    const auto nomeia = [id](const QVariant& n) {
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = ? Where In_Declaracao = ?"),
                            {n, id});
    };
    nomeia(nome);
    passo();
    nomeia(antes);
}

std::vector<Janela> Janelas_Dialogos() {
    return {
        {"frmAbertura", Mostrada([] { return new frmAbertura(Programa::Um().ambiente, Programa::Um().pasta->caminho()); })},
        {"MDIVorn", [](const Verifica& v) {
             Programa& p = Programa::Um();
             p.Mostra(p.declaracaoDaFicha.at(QStringLiteral("01")));
             v(p.principal, p.principal);
         }},
        {"frmSobre", Mostrada([] { return new frmSobre(Programa::Um().principal); })},
        {"frmImprimir", Mostrada([] {
             TipoImpressao = ImpressaoPendencias; // the longest title
             // The window before its job starts: the job done, it closes itself, and a
             // check that took longer than the job's wait found no window.
             auto* janela = new frmImprimir(Programa::Um().principal);
             janela->findChild<QTimer*>()->stop();
             return janela;
         })},
        {"frmAjuda", [](const Verifica& v) {
             Ajuda_Contexto(Programa::Um().principal, 0);
             QApplication::processEvents();
             v(frmAjuda::Instancia(), frmAjuda::Instancia());
             frmAjuda::Instancia()->close();
         }},
        {"Mensagem", Modal([] {
             TelaQt qt;
             DefineTela(&qt);
             TelaAtual().Caixa(QStringLiteral("Não há impressora instalada."), vbCritical, Titulo_Aplicativo);
             DefineTela(&Programa::Um().tela);
         })},
        // A box whose title is longer than its text.
        {"Mensagem_TituloLongo", Modal([] {
             TelaQt qt;
             DefineTela(&qt);
             TelaAtual().Caixa(QStringLiteral("Erro no disco."), vbCritical, QStringLiteral("Impressão de Pendências"));
             DefineTela(&Programa::Um().tela);
         })},
        // A failure after work stored, short of the command's end: what was stored, the
        // step that failed and why, and what remains to be done.
        {"Mensagem_FeitoSemFim", Modal([] {
             TelaQt qt;
             DefineTela(&qt);
             TelaAtual().Caixa(Texto_Feito_Mas(QStringLiteral("As pendências da declaração foram verificadas"),
                                               QStringLiteral("mostrar a declaração verificada"),
                                               QStringLiteral("Erro de leitura ou gravação no disco do banco de dados."),
                                               QStringLiteral("a declaração de 11.222.333/0001-81 não foi gravada para "
                                                              "entrega; grave-a de novo")),
                               vbCritical, Titulo_Aplicativo);
             DefineTela(&Programa::Um().tela);
         })},
        // The web page's command where the system opens no address: the box with the
        // address to copy.
        {"Mensagem_Endereco", Modal([] {
             TelaQt qt;
             DefineTela(&qt);
             const auto antes = std::exchange(Abre_No_Sistema, [](const QUrl&) { return false; });
             Abre_Documento(QLatin1String(Endereco_Pagina));
             Abre_No_Sistema = antes;
             DefineTela(&Programa::Um().tela);
         })},
        // The print set-up ("Configurar Impressão"), Qt's dialog over the program's set-up,
        // in Portuguese as the program installs it.
        {"ConfiguracaoImpressao", Modal([] {
             const std::unique_ptr<QTranslator> traducao(Instala_Traducao_Qt());
             impressao::Configura_Impressora(Programa::Um().principal, [](QPrintDialog& d) {
                 d.setWindowTitle(QStringLiteral("Configurar Impressão"));
             });
         })},
        {"frmJanela_Impeditiva", [](const Verifica& v) {
             Programa& p = Programa::Um();
             QWidget* janela = p.AbreFicha(QStringLiteral("31"), p.semOperacoes);
             ASSERT_NE(janela, nullptr);
             v(janela, p.principal);
         }},
        {"frmNova", Registrada("frmNova")},
        {"frmAbrir_Decla", Registrada("frmAbrir_Decla")},
        {"frmExcluir_Decla", Registrada("frmExcluir_Decla")},
        // The question over one declaration of those chosen.
        {"frmConfirma_Exclusao", Mostrada([] {
             Programa& p = Programa::Um();
             return new frmConfirma_Exclusao({p.declaracaoDaFicha.at(QStringLiteral("01"))}, p.principal);
         })},
        // The same question over a declaration of the longest name with no blank.
        {"frmConfirma_Exclusao_NomeLongo", [](const Verifica& v) {
             Programa& p = Programa::Um();
             const qint32 id = p.declaracaoDaFicha.at(QStringLiteral("01"));
             Com_Nome_Empresarial(id, Nome_Longo(false), [&] {
                 QPointer<QWidget> janela = new frmConfirma_Exclusao({id}, p.principal);
                 janela->show();
                 QApplication::processEvents();
                 v(janela, janela);
                 delete janela;
             });
         }},
        {"frmUtil_Backup", Registrada("frmUtil_Backup")},
        {"frmUtil_Restaurar", Registrada("frmUtil_Restaurar")},
        {"frmUtil_Conf_Backup_Restaura", Mostrada([] {
             // The window as a copy runs in it: its work held back.
             auto* j = new frmUtil_Conf_Backup_Restaura(QDir::tempPath(), {}, Programa::Um().principal);
             j->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
             j->findChild<QLabel*>(QStringLiteral("lblNome"))->setText(QStringLiteral("EMPRESA DE DEMONSTRAÇÃO LTDA"));
             j->findChild<QLabel*>(QStringLiteral("lblCGC"))->setText(QStringLiteral("11.222.333/0001-81"));
             j->findChild<QLabel*>(QStringLiteral("lblAnoCalendario"))->setText(QStringLiteral("2008"));
             j->findChild<QLabel*>(QStringLiteral("lblTipo"))->setText(QStringLiteral("Original"));
             j->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->setValue(40);
             return j;
         })},
        {"frmNova_Expandida", [](const Verifica& v) { Nova_Expandida(v); }},
        {"frmNova_SituacaoEspecial", Nova_Situacao_Especial},
        // Immune and exempt entities: the desenquadramento box below the assessment.
        {"frmNova_Imune", [](const Verifica& v) { Nova_Expandida(v, QStringLiteral("6")); }},
        {"frmNova_Isenta", [](const Verifica& v) { Nova_Expandida(v, QStringLiteral("7")); }},
        {"frmResumo", Mostrada([] { return new frmResumo(Programa::Um().principal); })},
        {"frmImprimir_Decla", Registrada("frmImprimir_Decla")},
        {"frmImprimir_Decla_Pastas", Impressao_Pastas},
        {"frmMsgImpressao", Mostrada([] {
             // The picture before the run starts.
             auto* janela = new frmMsgImpressao(Programa::Um().principal);
             janela->findChild<QTimer*>(QStringLiteral("tmrImpressao"))->stop();
             return janela;
         })},
        {"frmResumo_Completo", Mostrada([] {
             Resumo_Completo();
             return new frmResumo(Programa::Um().principal);
         })},
        // The wait window as it opens, before its run starts.
        {"frmEscala", [](const Verifica& v) {
             Programa& p = Programa::Um();
             p.Mostra(p.declaracaoDaFicha.at(QStringLiteral("01")));
             QPointer<QWidget> janela = Registro().janelas.at(QStringLiteral("frmEscala"))(p.principal);
             janela->show();
             if (auto* timer = janela->findChild<QTimer*>(QStringLiteral("Timer1")))
                 timer->stop();
             QApplication::processEvents();
             v(janela, janela);
             delete janela;
         }},
        // The issue list of a run over a declaration whose registration data is missing.
        {"frmVerifica", Mostrada([] {
             Programa& p = Programa::Um();
             p.Mostra(p.declaracaoDaFicha.at(QStringLiteral("01")));
             SemProgresso semJanela;
             VerificaPendencias(semJanela);
             return Registro().janelas.at(QStringLiteral("frmVerifica"))(p.principal);
         })},
        {"frmGerar_Decla", Registrada("frmGerar_Decla")},
        // The confirmation once its run has judged a declaration of the longest name.
        {"frmConfirmaGerar", [](const Verifica& v) {
             Programa& p = Programa::Um();
             const qint32 id = p.declaracaoDaFicha.at(QStringLiteral("01"));
             const QVariant nome = Banco_Dados.Valor(
                 QStringLiteral("Select No_Nome_Empresarial from DECLARACAO Where In_Declaracao = ?"), {id});
             const auto nomeia = [id](const QVariant& n) {
                 Banco_Dados.Execute(
                     QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = ? Where In_Declaracao = ?"), {n, id});
             };
             nomeia(QStringLiteral("EMPRESA DE DEMONSTRAÇÃO DE PRODUTOS ALIMENTÍCIOS, BEBIDAS E ARTIGOS DE "
                                   "CONVENIÊNCIA DO NORTE E DO NORDESTE DO BRASIL & FILHOS LIMITADA"));
             QPointer<QWidget> janela = new frmConfirmaGerar({id}, p.principal);
             janela->show();
             EXPECT_TRUE(teste::Espera([&janela] { return janela->findChild<QWidget*>(QStringLiteral("panBotoes"))->isVisible(); }));
             v(janela, janela);
             delete janela;
             nomeia(nome);
         }},
        {"frmImprimirRecibo", Mostrada([] {
             ModoRecibo = QStringLiteral("Kivmox");
             auto* janela = Registro().janelas.at(QStringLiteral("frmImprimirRecibo"))(Programa::Um().principal);
             janela->findChild<QComboBox*>(QStringLiteral("cboUnidade"))->setCurrentIndex(0);
             return janela;
         })},
        // The receipt read from the program's own place, a long path.
        {"frmImprimirRecibo_Gravadas", Mostrada([] {
             ModoRecibo = QStringLiteral("Recibo");
             auto* janela = Registro().janelas.at(QStringLiteral("frmImprimirRecibo"))(Programa::Um().principal);
             auto* unidade = janela->findChild<QComboBox*>(QStringLiteral("cboUnidade"));
             unidade->setCurrentIndex(unidade->count() - 1);
             return janela;
         })},
        {"frmKivmox", Registrada("frmKivmox")},
        // The list over one written declaration, in transmission mode.
        {"frmMostraDclaGerada", Mostrada([] {
             Programa& p = Programa::Um();
             const qint32 id = p.declaracaoDaFicha.at(QStringLiteral("01"));
             Salva_Registros_Atuais();
             entrega::GravarDisqueteZOL(id, QString(), {id, true, 0, 0});
             Restaura_Registros_Atuais();
             ModoRecibo = QStringLiteral("Kivmox");
             return Registro().janelas.at(QStringLiteral("frmMostraDclaGerada"))(p.principal);
         })},
        // Over a folder of delivery files, the longest names the program writes. The
        // folder lies where nothing else makes or removes folders while the window
        // waits (the tree lists every folder on the way to it): not under the
        // temporary folder that the tests running beside this one share.
        {"frmImportar", Mostrada([] {
             const QString pasta = QStringLiteral(VORN_PASTA_IMPORTAR "/") + Tela_Simulada;
             EXPECT_TRUE(QDir().mkpath(pasta)) << pasta.toStdString();
             for (const char* nome : {"11222333000181-VORN-2009-2008-ORIGI.dec",
                                      "11222333000181-VORN-2009-2008-RETIF-DESENQUADRAMENTO.dec",
                                      "11222333000181-VORN-2009-2008-RETIF-INCORPORADORA.dec"}) {
                 QFile arquivo(pasta + QLatin1Char('/') + QLatin1String(nome));
                 EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly)) << nome;
             }
             Grava_Preferencia(PreferenciaPastaImportacao, pasta);
             return Registro().janelas.at(QStringLiteral("frmImportar"))(Programa::Um().principal);
         })},
        // The dialog during a run: the progress panel with a declaration read.
        {"frmImportar_Progresso", Mostrada([] {
             Programa& p = Programa::Um();
             p.Mostra(p.declaracaoDaFicha.at(QStringLiteral("01")));
             auto* janela = Registro().janelas.at(QStringLiteral("frmImportar"))(p.principal);
             janela->findChild<QWidget*>(QStringLiteral("Frame1"))->hide();
             janela->findChild<QWidget*>(QStringLiteral("fraDeclaracao"))->show();
             janela->findChild<QLabel*>(QStringLiteral("Label1"))->setText(QStringLiteral("Importando declaração"));
             janela->findChild<QLabel*>(QStringLiteral("lblNome"))->setText(QStringLiteral("EMPRESA DE DEMONSTRAÇÃO & FILHOS LTDA"));
             janela->findChild<QLabel*>(QStringLiteral("lblCGC"))->setText(QStringLiteral("11.222.333/0001-81"));
             janela->findChild<QLabel*>(QStringLiteral("lblAnoCalendario"))->setText(QStringLiteral("2008"));
             janela->findChild<QLabel*>(QStringLiteral("lblTipo"))->setText(QStringLiteral("Original"));
             janela->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->setValue(40);
             return janela;
         })},
        // The issues of a run: an error with a long message and a warning.
        {"frmErroImportacao", Mostrada([] {
             Programa& p = Programa::Um();
             const qint32 id = p.declaracaoDaFicha.at(QStringLiteral("01"));
             p.Mostra(id);
             const QString longa = QStringLiteral("Registro com tamanho diferente do previsto para a ficha no leiaute "
                                                  "do arquivo de entrega; o registro não foi importado.");
             for (const auto& [seq, chave, ordem, nivel, texto] :
                  {std::tuple{"00003", "R02", "07", "2", longa},
                   std::tuple{"00012", "R04A", "", "4", QStringLiteral("Ficha não se aplica à forma de tributação.")}})
                 Banco_Dados.Execute(QStringLiteral("Insert into ERRO_PENDENCIA (In_Declaracao, In_Modulo, Nu_Mensagem, "
                                                    "In_Mensagem, No_Mensagem, No_Descricao, Co_Chave, CO_SEQUENCIA) "
                                                    "Values (?, 3, '900030', ?, ?, ?, ?, ?)"),
                                     {id, QLatin1String(nivel), texto, QLatin1String(ordem), QLatin1String(chave),
                                      QLatin1String(seq)});
             return new frmErroImportacao(id, p.principal);
         })},
    };
}

// Every sheet code of the dictionary, from its files.
std::vector<Janela> Janelas_Fichas() {
    std::vector<Janela> linhas;
    const QDir pasta(QStringLiteral(VORN_FONTES_DB "/dicionario/fichas"));
    for (const QString& arquivo : pasta.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString codigo = arquivo.chopped(4);
        if (!codigo.front().isDigit())
            continue; // records of the delivery file, not sheets
        linhas.push_back({std::string("F").append(codigo.toStdString()), {}, 0});
    }
    // The pickers of codes, open as the user opens them: the economic activities of
    // sheet 02; the kinds of establishment of sheet 19 in a new record, one chosen.
    const auto clica = [](QWidget* janela, const char* nome) {
        auto* botao = janela->findChild<QPushButton*>(QLatin1String(nome));
        ASSERT_NE(botao, nullptr) << nome;
        ASSERT_TRUE(botao->isEnabled()) << nome;
        botao->click();
        QApplication::processEvents();
    };
    linhas.push_back({"F02_atividades", {}, 0, [clica](QWidget* j) { clica(j, "cmdAtEcon"); },
                      [](QWidget* j) { j->findChild<QWidget*>(QStringLiteral("trvAtEcon"))->hide(); }});
    linhas.push_back({"F19_tipos", {}, 0,
                      [clica](QWidget* j) {
                          clica(j, "cmdIncluir");
                          clica(j, "cmdTipoEstab");
                          auto* arvore = j->findChild<QTreeWidget*>(QStringLiteral("trvTipoEstab"));
                          ASSERT_NE(arvore, nullptr);
                          const auto achados = arvore->findItems(QStringLiteral("01 - "), Qt::MatchStartsWith | Qt::MatchRecursive);
                          ASSERT_FALSE(achados.isEmpty());
                          arvore->setCurrentItem(achados.first());
                          emit arvore->itemClicked(achados.first(), 0);
                          arvore->scrollToItem(achados.first(), QAbstractItemView::PositionAtTop);
                          QApplication::processEvents();
                      },
                      [clica](QWidget* j) { clica(j, "cmdCancelar"); }});
    return linhas;
}

std::vector<Janela> Todas_Janelas() {
    std::vector<Janela> todas = Janelas_Dialogos();
    for (Janela& j : Janelas_Fichas())
        todas.push_back(std::move(j));
    return todas;
}

// The width in twips the sheet's window gives its description column.
double Descricao_Da_Ficha(const QString& codigo, const QString& janela) {
    if (janela == QLatin1String("frmGenericoUmaColuna"))
        return 8155.1655;
    if (janela == QLatin1String("frmGenericoDuasColunas"))
        return 6540.0955;
    if (janela == QLatin1String("frmGenericoEstimativa") && Dados_Ficha.Nu_Max_Linhas <= 11 &&
        Dados_Ficha.Nu_Max_Colunas >= 3)
        return 8175.119;
    Q_UNUSED(codigo);
    return 0;
}

// ---- the test

class Figura : public ::testing::TestWithParam<Janela> {};

// Widgets of the window that paint again while it waits, nothing changing, as lines of
// faults: once the window has settled, over turns of the event loop that each run what
// the turn before posted, none paints in more turns than a blinking caret would in the
// time they take. A paint that lays the window out again asks for the next one, and
// paints in every turn.
QStringList Pinta_Enquanto_Espera(QWidget* janela) {
    class Pinturas : public QObject {
      public:
        explicit Pinturas(const QWidget* topo) : topo_(topo) { QCoreApplication::instance()->installEventFilter(this); }
        ~Pinturas() override { QCoreApplication::instance()->removeEventFilter(this); }
        Pinturas(const Pinturas&) = delete;
        Pinturas& operator=(const Pinturas&) = delete;
        bool eventFilter(QObject* objeto, QEvent* evento) override {
            if (evento->type() == QEvent::Paint && objeto->isWidgetType() &&
                static_cast<QWidget*>(objeto)->window() == topo_) {
                const auto* w = static_cast<QWidget*>(objeto);
                ++vezes[QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()))];
            }
            return false;
        }
        std::map<QString, int> vezes;

      private:
        const QWidget* topo_;
    };
    Pinturas pinturas(janela->window());
    QElapsedTimer relogio;
    relogio.start();
    constexpr int voltas = 40;
    for (int i = 0; i < voltas; ++i)
        QCoreApplication::processEvents();
    // A caret blinks every half second.
    const int caret = 2 + int(relogio.elapsed() / 500);
    QStringList faltas;
    for (const auto& [nome, vezes] : pinturas.vezes)
        if (vezes > caret)
            faltas << QStringLiteral("%1 pintou %2 vezes em %3 voltas do laço, sem nada mudar (%4 ms)")
                          .arg(nome)
                          .arg(vezes)
                          .arg(voltas)
                          .arg(relogio.elapsed());
    return faltas;
}

// The picture of what the user sees: under a window manager the screen where the
// window and its frame lie (title bar included), else the window itself.
QPixmap Retrato(QWidget* retrato) {
    // A tool tip that a check brought up is gone from the picture.
    QToolTip::hideText();
    EXPECT_TRUE(teste::Espera([] { return !QToolTip::isVisible(); }));
    if (!Sob_Gerenciador())
        return retrato->grab();
    const QRect moldura = Geometria_Externa(retrato->window());
    return QGuiApplication::primaryScreen()->grabWindow(0, moldura.x(), moldura.y(), moldura.width(), moldura.height());
}

QString Pasta_Figuras() {
    const QString pasta = QStringLiteral(VORN_PASTA_FIGURAS);
    QDir().mkpath(pasta);
    return pasta;
}

// The navigator dragged as wide as the splitter lets it go: the sheet window, in the
// narrower document area, is pictured ("-navegador-largo") and checked again, its
// controls whole or reachable by scrolling; then the navigator is as it was.
// The navigator as wide as the splitter lets it go while the object lives; then as it
// was.
class NavegadorLargo {
  public:
    NavegadorLargo(MDIVorn* principal, const std::string& nome)
        : divisor_(principal->findChild<QSplitter*>(QStringLiteral("divisorNavegador"))),
          navegador_(principal->findChild<QWidget*>(QStringLiteral("picTreeView"))), nome_(nome) {
        EXPECT_TRUE(divisor_ && navegador_) << "a janela principal não tem o divisor do navegador";
        if (!divisor_ || !navegador_)
            return;
        antes_ = divisor_->sizes();
        Larga(navegador_->maximumWidth());
    }
    ~NavegadorLargo() {
        if (divisor_ && navegador_)
            Larga(antes_.value(0));
    }
    NavegadorLargo(const NavegadorLargo&) = delete;
    NavegadorLargo& operator=(const NavegadorLargo&) = delete;
    bool ok() const { return divisor_ && navegador_; }

  private:
    void Larga(int largura) {
        divisor_->setSizes({largura, antes_.value(0) + antes_.value(1) - largura});
        EXPECT_TRUE(teste::Espera([&] { return navegador_->width() == largura; }))
            << nome_ << ": o navegador tem " << navegador_->width() << " pixels de " << largura
            << "; a área de documentos " << divisor_->widget(1)->width() << ", no mínimo "
            << divisor_->widget(1)->minimumSizeHint().width();
        QApplication::processEvents();
    }
    QSplitter* divisor_;
    QWidget* navegador_;
    std::string nome_;
    QList<int> antes_;
};

QStringList Com_Navegador_Largo(MDIVorn* principal, QWidget* janela, const std::string& nome, const QRect& tela) {
    NavegadorLargo largo(principal, nome);
    if (!largo.ok())
        return {QStringLiteral("a janela principal não tem o divisor do navegador")};
    principal->repaint();
    const QString arquivo =
        QStringLiteral("%1/%2-navegador-largo-%3.png").arg(Pasta_Figuras(), QString::fromStdString(nome), Tela_Simulada);
    EXPECT_TRUE(Retrato(principal).save(arquivo)) << arquivo.toStdString();
    QStringList faltas;
    for (const QString& f : Confere_Geometria(janela, tela))
        faltas << QStringLiteral("com o navegador largo: ") + f;
    return faltas;
}

QStringList Vista_Fora_Do_Inicio(QWidget* janela, MDIVorn* principal);

TEST_P(Figura, CabeNaTela) {
    const Janela& linha = GetParam();
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList faltas;
    bool vista = false;
    const Verifica verifica = [&](QWidget* janela, QWidget* retrato) {
        ASSERT_NE(janela, nullptr);
        vista = true;
        Espera_Moldura(janela);
        // A folder tree reads its folders in the background, its rows moving as they
        // come: the picture and the checks once it has read every folder it shows.
        for (QTreeView* arvore : janela->findChildren<QTreeView*>()) {
            if (arvore->isVisible() && qobject_cast<QFileSystemModel*>(arvore->model())) {
                EXPECT_TRUE(teste::Pastas_Lidas(arvore)) << arvore->objectName().toStdString();
            }
        }
        faltas << Pinta_Enquanto_Espera(janela);
        const QString arquivo = QStringLiteral("%1/%2-%3.png")
                                    .arg(Pasta_Figuras(), QString::fromStdString(linha.nome), Tela_Simulada);
        EXPECT_TRUE(Retrato(retrato).save(arquivo)) << arquivo.toStdString();
        faltas << Confere_Geometria(janela, tela);
        // A window manager shows every window's title in its title bar: none is empty
        // (the toolkit would show the executable's name there).
        if (janela->isWindow() && !(janela->windowFlags() & Qt::FramelessWindowHint) &&
            janela->windowType() != Qt::SplashScreen && janela->windowTitle().isEmpty())
            faltas << QStringLiteral("a janela não tem título");
        // The title bar shows the whole title: the window is at least as wide as the
        // title in the manager's face (its settings give bold "sans" of 8 points) and
        // what its theme draws beside it: the bar's icon, three buttons and their
        // paddings, 106 pixels (a narrower window has the title cut).
        if (Sob_Gerenciador() && janela->isWindow() && !(janela->windowFlags() & Qt::FramelessWindowHint) &&
            janela->windowType() != Qt::SplashScreen) {
            QFont barra(QStringLiteral("sans"));
            barra.setPointSizeF(8);
            barra.setBold(true);
            const int precisa = QFontMetrics(barra).horizontalAdvance(janela->windowTitle()) + 106;
            if (Geometria_Externa(janela).width() < precisa)
                faltas << QStringLiteral("o título \"%1\" não cabe na barra: a janela tem %2 pixels de largura, o título "
                                         "pede %3")
                              .arg(janela->windowTitle())
                              .arg(Geometria_Externa(janela).width())
                              .arg(precisa);
        }
        // Every window carries the program's emblem.
        if (janela->windowIcon().isNull() || janela->windowIcon().cacheKey() != QApplication::windowIcon().cacheKey())
            faltas << QStringLiteral("a janela não tem o ícone do programa");
        double descricao = linha.descricaoTwips;
        if (!linha.abre)
            descricao = Descricao_Da_Ficha(Codigo_Da_Linha(linha.nome), janela->objectName());
        faltas << Confere_Descricao(janela, descricao);
    };
    if (linha.abre) {
        linha.abre(verifica);
    } else {
        const QString codigo = Codigo_Da_Linha(linha.nome);
        const auto d = programa.declaracaoDaFicha.find(codigo);
        ASSERT_NE(d, programa.declaracaoDaFicha.end()) << "nenhuma declaração da prova tem a ficha";
        QWidget* janela = programa.AbreFicha(codigo, d->second);
        if (!janela) {
            const JanelaFicha j = Janela_Da_Ficha(codigo);
            if (!Registro().fichas.count(j.janela))
                GTEST_SKIP() << j.janela.toStdString() << " ainda não foi construída";
            FAIL() << "o nó da ficha não abriu " << j.janela.toStdString() << ": "
                   << programa.tela.Textos().join('|').toStdString();
        }
        if (linha.prepara)
            linha.prepara(janela);
        verifica(janela, programa.principal);
        // A sheet opens at the start of its contents.
        if (!linha.prepara)
            faltas << Vista_Fora_Do_Inicio(janela, programa.principal);
        // The title bar names the sheet shown.
        const QString titulo = Banco_Dados.Valor(QStringLiteral("Select No_Descricao from DIC_FICHAS Where Nu_Ficha = ?"),
                                                 {codigo}).toString();
        const QString esperado = Titulo_Aplicativo + QStringLiteral(" - [") + titulo + QLatin1Char(']');
        if (programa.principal->windowTitle() != esperado)
            faltas << QStringLiteral("o título é \"%1\"; devia ser \"%2\"").arg(programa.principal->windowTitle(), esperado);
        faltas << Com_Navegador_Largo(programa.principal, janela, linha.nome, tela);
        // The navigator's tree beside the sheet reads whole too.
        for (const QString& f : Confere_Geometria(programa.principal->findChild<QWidget*>(QStringLiteral("picTreeView")), tela))
            faltas << QStringLiteral("no navegador: ") + f;
        if (linha.desfaz)
            linha.desfaz(janela);
    }
    ASSERT_TRUE(vista);
    if (const char* motivo = Motivo_Falha(linha.nome)) {
        if (faltas.isEmpty())
            std::cout << "falha conhecida já não falha: " << linha.nome << " (" << motivo << ")\n";
        GTEST_SKIP() << "falha conhecida: " << motivo << "\n  " << faltas.join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Janelas, Figura, ::testing::ValuesIn(Todas_Janelas()),
                         [](const ::testing::TestParamInfo<Janela>& i) { return i.param.nome; });

// Every window of the registry has its row in the table, so that the pictures and the
// Tab walk reach it: a window of the commands by its name (alone or with the variant
// after "_"), a sheet window through the sheet codes that open it.
TEST(Janelas, TodaJanelaRegistradaTemLinha) {
    ASSERT_NE(Programa::Um().principal, nullptr);
    ASSERT_FALSE(Registro().janelas.empty());
    ASSERT_FALSE(Registro().fichas.empty());
    QSet<QString> linhas, janelasFichas;
    for (const Janela& j : Todas_Janelas()) {
        const QString nome = QString::fromStdString(j.nome);
        linhas << nome;
        if (!j.abre)
            janelasFichas << Janela_Da_Ficha(Codigo_Da_Linha(j.nome)).janela;
    }
    const auto temLinha = [&linhas](const QString& janela) {
        return std::any_of(linhas.cbegin(), linhas.cend(), [&janela](const QString& l) {
            return l == janela || l.startsWith(janela + QLatin1Char('_'));
        });
    };
    QStringList faltam;
    for (const auto& [nome, fabrica] : Registro().janelas)
        if (!temLinha(nome))
            faltam << nome;
    for (const auto& [nome, fabrica] : Registro().fichas)
        if (!janelasFichas.contains(nome))
            faltam << nome;
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(QLatin1Char('\n')).toStdString();
}

// The sheets whose windows follow the focus into their grid: the focus leaving the
// grid for another folder's button, clicked with the mouse, unloads the window and
// opens that folder's first sheet (itself such a window in some folders). The window
// that opens must not look at the grid that went with the old one.
TEST(TrocaDePasta, CliqueNoutraPastaComOFocoNaGradeDaFicha) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    for (const char* ficha : {"27", "29A", "61A", "61B", "64"}) {
        const QString codigo = QLatin1String(ficha);
        const auto d = programa.declaracaoDaFicha.find(codigo);
        ASSERT_NE(d, programa.declaracaoDaFicha.end()) << ficha;
        for (int outra = 0; outra <= Qtd_Pastas; ++outra) {
            SCOPED_TRACE(std::string(ficha) + " -> pasta " + std::to_string(outra));
            QWidget* janela = programa.AbreFicha(codigo, d->second);
            ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
            if (principal->trvForms(outra)->isVisible() || !principal->cmdForms(outra)->isVisible())
                continue;
            QTableView* grade = janela->findChild<QTableView*>();
            ASSERT_NE(grade, nullptr);
            // The focus goes to a widget of the active window: under a window manager
            // the activation comes back from it a moment later.
            principal->activateWindow();
            ASSERT_TRUE(teste::Espera([principal] { return QApplication::activeWindow() == principal; }));
            grade->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), grade);
            QTest::mouseClick(principal->cmdForms(outra), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_TRUE(principal->trvForms(outra)->isVisible());
            EXPECT_LE(principal->Janelas_Filhas().size(), 1);
        }
    }
}

// Where the focused control lies outside the part of an area around it that shows
// (a scrolled form, the document area): a fault naming both; empty when every such
// area shows it whole, or fills its view with it when it is larger, or, scrolled to the
// start of its contents, shows where it begins with what comes before it.
QString Foco_Fora_De_Vista(QWidget* controle) {
    QRect alvo(controle->mapToGlobal(QPoint(0, 0)), controle->size());
    if (auto* vista = qobject_cast<QAbstractItemView*>(controle); vista && vista->currentIndex().isValid()) {
        const QRect item = vista->visualRect(vista->currentIndex()) & vista->viewport()->rect();
        alvo = QRect(vista->viewport()->mapToGlobal(item.topLeft()), item.size());
    }
    for (QWidget* p = controle->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        if (!area || qobject_cast<QAbstractItemView*>(area) || !area->viewport()->isAncestorOf(controle))
            continue;
        const QRect vista(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        const auto eixo = [](int a, int b, int va, int vb, const QScrollBar* barra) {
            if (b - a <= vb - va)
                return a >= va && b <= vb;
            return (a <= va && b >= vb) || (barra->value() == barra->minimum() && a >= va && a <= vb);
        };
        if (!eixo(alvo.left(), alvo.right(), vista.left(), vista.right(), area->horizontalScrollBar()) ||
            !eixo(alvo.top(), alvo.bottom(), vista.top(), vista.bottom(), area->verticalScrollBar()))
            return QStringLiteral("%1 (%2,%3 %4x%5) fora da vista de %6 (%7,%8 %9x%10)")
                .arg(controle->objectName().isEmpty() ? QString::fromLatin1(controle->metaObject()->className())
                                                      : controle->objectName())
                .arg(alvo.x())
                .arg(alvo.y())
                .arg(alvo.width())
                .arg(alvo.height())
                .arg(area->objectName())
                .arg(vista.x())
                .arg(vista.y())
                .arg(vista.width())
                .arg(vista.height());
        alvo &= vista;
    }
    return {};
}

// A keyboard user tabs through every field of the sheets whose panels are wider than
// the document area beside the widest navigator: each control that takes the focus
// comes whole into view, and the view follows the focus back to the start.
TEST(Foco, TabulacaoMostraCadaCampo) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    for (const char* ficha : {"50", "51A", "19", "02"}) {
        SCOPED_TRACE(ficha);
        const QString codigo = QLatin1String(ficha);
        const auto d = programa.declaracaoDaFicha.find(codigo);
        ASSERT_NE(d, programa.declaracaoDaFicha.end());
        QWidget* janela = programa.AbreFicha(codigo, d->second);
        ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
        NavegadorLargo largo(principal, ficha);
        principal->activateWindow();
        ASSERT_TRUE(teste::Espera([principal] { return QApplication::activeWindow() == principal; }));
        // A list sheet takes a new record, as the user does before typing.
        bool incluiu = false;
        if (auto* incluir = janela->findChild<QPushButton*>(QStringLiteral("cmdIncluir")); incluir && incluir->isEnabled()) {
            incluir->click();
            incluiu = true;
        } else {
            janela->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        }
        QApplication::processEvents();
        QStringList faltas;
        QList<QWidget*> vistos;
        for (int vez = 0; vez < 60; ++vez) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            // The field Incluir gives the focus shows where it begins (Foco.IncluirMostraOInicioDaFicha);
            // Tab brings each field whole.
            if (janela->isAncestorOf(foco) && (vez > 0 || !incluiu)) {
                if (const QString f = Foco_Fora_De_Vista(foco); !f.isEmpty() && !faltas.contains(f))
                    faltas << f;
                if (!vistos.contains(foco))
                    vistos << foco;
            }
            QTest::keyClick(foco, Qt::Key_Tab);
            QApplication::processEvents();
        }
        EXPECT_GT(vistos.size(), 2) << "o foco não andou pela ficha";
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        if (auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar")); cancelar && cancelar->isEnabled())
            cancelar->click();
        QApplication::processEvents();
    }
}

// ---- scroll bars, carets and the code pickers

// Where an area that scrolls widgets (the document area, a scrolled form) has a bar
// that does not show where its view is: on each axis the part of the contents in view
// begins at the bar's value past its least, and the bar reaches as far as the contents
// pass the view. Empty when both bars tell the view.
QString Alca_Apagada(QScrollBar* barra, const QString& nome);

QStringList Barras_Fora_Da_Vista(QAbstractScrollArea* area) {
    QStringList faltas;
    const QRect conteudo = area->viewport()->childrenRect();
    if (conteudo.isEmpty())
        return faltas;
    const auto eixo = [&](const char* nome, QScrollBar* barra, int inicio, int tamanho, int vista) {
        if (!barra->isVisible())
            return;
        const int mostrado = barra->value() - barra->minimum();
        const int alcance = barra->maximum() - barra->minimum();
        if (qAbs(mostrado + inicio) > 1 || qAbs(alcance - qMax(0, tamanho - vista)) > 1)
            faltas << QStringLiteral("a barra %1 de %2 está em %3 de [%4, %5]; a vista começa %6 pixels dentro de %7 "
                                     "que passam %8 da vista")
                          .arg(QLatin1String(nome), area->objectName())
                          .arg(barra->value())
                          .arg(barra->minimum())
                          .arg(barra->maximum())
                          .arg(-inicio)
                          .arg(tamanho)
                          .arg(tamanho - vista);
    };
    eixo("horizontal", area->horizontalScrollBar(), conteudo.x(), conteudo.width(), area->viewport()->width());
    eixo("vertical", area->verticalScrollBar(), conteudo.y(), conteudo.height(), area->viewport()->height());
    for (QScrollBar* barra : {area->horizontalScrollBar(), area->verticalScrollBar()})
        if (barra->isVisible())
            if (const QString f = Alca_Apagada(barra, QStringLiteral("%1 de %2").arg(
                                                           barra == area->horizontalScrollBar() ? QStringLiteral("horizontal")
                                                                                                : QStringLiteral("vertical"),
                                                           area->objectName()));
                !f.isEmpty())
                faltas << f;
    return faltas;
}

// The bar's parts as its style lays them out.
QStyleOptionSlider Opcao_Barra(QScrollBar* barra) {
    QStyleOptionSlider opcao;
    opcao.initFrom(barra);
    opcao.subControls = QStyle::SC_All;
    opcao.orientation = barra->orientation();
    opcao.minimum = barra->minimum();
    opcao.maximum = barra->maximum();
    opcao.sliderPosition = barra->sliderPosition();
    opcao.sliderValue = barra->value();
    opcao.singleStep = barra->singleStep();
    opcao.pageStep = barra->pageStep();
    if (barra->orientation() == Qt::Horizontal)
        opcao.state |= QStyle::State_Horizontal;
    return opcao;
}

// Where the bar, as drawn, does not show its thumb where it stands: along the bar's
// middle line the thumb must be darker than the track beside it, else the eye takes
// the track for the thumb, at the other end.
QString Alca_Apagada(QScrollBar* barra, const QString& nome) {
    const QStyleOptionSlider opcao = Opcao_Barra(barra);
    QStyle* estilo = barra->style();
    const QRect alca = estilo->subControlRect(QStyle::CC_ScrollBar, &opcao, QStyle::SC_ScrollBarSlider, barra);
    const QRect trilho = estilo->subControlRect(QStyle::CC_ScrollBar, &opcao, QStyle::SC_ScrollBarGroove, barra);
    const QImage imagem = barra->grab().toImage();
    const bool deitada = barra->orientation() == Qt::Horizontal;
    const int meio = deitada ? barra->height() / 2 : barra->width() / 2;
    // The mean lightness of the middle line over [de, ate) of the bar's length.
    const auto clareza = [&](int de, int ate) {
        qint64 soma = 0;
        int n = 0;
        for (int i = de; i < ate; ++i) {
            const QPoint p = deitada ? QPoint(i, meio) : QPoint(meio, i);
            if (imagem.rect().contains(p)) {
                soma += QColor(imagem.pixel(p)).lightness();
                ++n;
            }
        }
        return n ? int(soma / n) : -1;
    };
    const int inicio = deitada ? alca.left() : alca.top();
    const int fim = deitada ? alca.right() + 1 : alca.bottom() + 1;
    const int trilhoInicio = deitada ? trilho.left() : trilho.top();
    const int trilhoFim = deitada ? trilho.right() + 1 : trilho.bottom() + 1;
    // The thumb less its edges; the track where the thumb is not.
    const int daAlca = clareza(inicio + 3, fim - 3);
    const int antes = inicio - trilhoInicio >= 6 ? clareza(trilhoInicio + 2, inicio - 2) : -1;
    const int depois = trilhoFim - fim >= 6 ? clareza(fim + 2, trilhoFim - 2) : -1;
    if (daAlca < 0 || (antes < 0 && depois < 0))
        return {}; // a thumb that fills its track: nothing to tell it from
    const int doTrilho = qMin(antes < 0 ? 255 : antes, depois < 0 ? 255 : depois);
    if (daAlca + 20 <= doTrilho)
        return {};
    return QStringLiteral("a alça da barra %1 (clareza %2) não é mais escura que o trilho (%3)")
        .arg(nome)
        .arg(daAlca)
        .arg(doTrilho);
}

// A click on one of the bar's arrows, as the user's: the arrow that moves the view
// toward the contents' end (mais) or start.
void Clica_Seta(QScrollBar* barra, bool mais) {
    const QStyleOptionSlider opcao = Opcao_Barra(barra);
    const QRect seta = barra->style()->subControlRect(
        QStyle::CC_ScrollBar, &opcao, mais ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, barra);
    QTest::mouseClick(barra, Qt::LeftButton, {}, seta.center());
    QApplication::processEvents();
}

// Shows the declaration that holds the sheet, the navigator with its trees.
void Mostra_Declaracao_Da_Ficha(const QString& codigo) {
    Programa& programa = Programa::Um();
    const auto d = programa.declaracaoDaFicha.find(codigo);
    if (d != programa.declaracaoDaFicha.end())
        programa.Mostra(d->second);
}

// Opens the sheet from the declaration that holds it, in the active main window; null,
// with the failure told, when it does not open.
QWidget* Abre_Na_Janela_Ativa(const QString& codigo) {
    Programa& programa = Programa::Um();
    MDIVorn* principal = programa.principal;
    principal->activateWindow();
    if (!teste::Espera([principal] { return QApplication::activeWindow() == principal; })) {
        ADD_FAILURE() << "a janela principal não ficou ativa";
        return nullptr;
    }
    const auto d = programa.declaracaoDaFicha.find(codigo);
    if (d == programa.declaracaoDaFicha.end()) {
        ADD_FAILURE() << "nenhuma declaração tem a ficha " << codigo.toStdString();
        return nullptr;
    }
    QWidget* janela = programa.AbreFicha(codigo, d->second);
    if (!janela)
        ADD_FAILURE() << codigo.toStdString() << ": " << programa.tela.Textos().join('|').toStdString();
    return janela;
}

// The scroll bars of the document area and of a scrolled form show where the view
// is: on a form sheet and on a grid sheet with questions beside the widest navigator,
// as they open and after each click on an arrow, to one end and back.
TEST(Rolagem, BarrasMostramOndeEstaAVista) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    for (const char* ficha : {"02", "61A"}) {
        SCOPED_TRACE(ficha);
        // The navigator as the user left it, wide, when the sheet opens.
        Mostra_Declaracao_Da_Ficha(QLatin1String(ficha));
        NavegadorLargo largo(principal, ficha);
        QWidget* janela = Abre_Na_Janela_Ativa(QLatin1String(ficha));
        ASSERT_NE(janela, nullptr);
        Espera_Moldura(principal);
        QList<QAbstractScrollArea*> areas{principal->Area()};
        for (auto* a : janela->findChildren<QAbstractScrollArea*>())
            if (!qobject_cast<QAbstractItemView*>(a))
                areas << a;
        QStringList faltas;
        const auto confere = [&](const QString& quando) {
            for (QAbstractScrollArea* a : areas)
                for (const QString& f : Barras_Fora_Da_Vista(a))
                    if (!faltas.contains(quando + f))
                        faltas << quando + f;
        };
        confere(QStringLiteral("ao abrir: "));
        int barras = 0;
        for (QAbstractScrollArea* a : areas)
            for (QScrollBar* barra : {a->horizontalScrollBar(), a->verticalScrollBar()}) {
                if (!barra->isVisible())
                    continue;
                ++barras;
                for (bool mais : {true, false}) {
                    const QString quando = QStringLiteral("depois da seta %1 de %2: ")
                                               .arg(mais ? QStringLiteral("do fim") : QStringLiteral("do início"),
                                                    a->objectName());
                    for (int vez = 0; vez < 200 && barra->value() != (mais ? barra->maximum() : barra->minimum()); ++vez) {
                        const int antes = barra->value();
                        Clica_Seta(barra, mais);
                        confere(quando);
                        ASSERT_NE(barra->value(), antes) << quando.toStdString() << "a vista não andou";
                    }
                }
            }
        // On the small screen both sheets are wider or taller than the document area.
        if (Tela_Simulada == QLatin1String("800x600")) {
            EXPECT_GT(barras, 0) << "nenhuma barra à vista";
        }
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    }
}

// Incluir and Alterar of the partners' sheets beside the widest navigator, clicked with the
// mouse: the focus goes to the CPF/CNPJ field, and the document area stays at its start,
// the sheet's title whole, with the field's beginning and its caret in view; the digits
// typed go into the field.
TEST(Foco, IncluirMostraOInicioDaFicha) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    for (const char* ficha : {"50", "51A"}) {
        Mostra_Declaracao_Da_Ficha(QLatin1String(ficha));
        NavegadorLargo largo(principal, ficha);
        QWidget* janela = Abre_Na_Janela_Ativa(QLatin1String(ficha));
        ASSERT_NE(janela, nullptr);
        for (const char* botao : {"cmdIncluir", "cmdAlterar"}) {
            SCOPED_TRACE(std::string(ficha) + " " + botao);
            auto* clicado = janela->findChild<QPushButton*>(QLatin1String(botao));
            ASSERT_NE(clicado, nullptr);
            if (!clicado->isEnabled()) {
                EXPECT_STREQ(botao, "cmdAlterar") << "Incluir desabilitado";
                continue;
            }
            auto* campo = janela->findChild<CampoMascara*>(QStringLiteral("TDBMNu_CPF_CNPJ"));
            ASSERT_NE(campo, nullptr);
            QTest::mouseClick(clicado, Qt::LeftButton);
            ASSERT_TRUE(teste::Espera([campo] { return QApplication::focusWidget() == campo; }));
            // The areas follow the focus at the event loop's next turn.
            QApplication::processEvents();
            QApplication::processEvents();
            QMdiArea* area = principal->Area();
            const QRect vista(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
            EXPECT_EQ(area->horizontalScrollBar()->value(), area->horizontalScrollBar()->minimum())
                << "a área de documentos abriu rolada " << area->horizontalScrollBar()->value() << " pixels";
            EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->minimum());
            auto* titulo = janela->findChild<QLabel*>(QStringLiteral("lblTituloForm"));
            ASSERT_NE(titulo, nullptr);
            EXPECT_GE(titulo->mapToGlobal(QPoint(0, 0)).x(), vista.x()) << "o título da ficha está cortado";
            const QRect cursor(campo->mapToGlobal(campo->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft()),
                               QSize(1, campo->height()));
            EXPECT_TRUE(vista.intersects(cursor)) << "o cursor do campo está fora da vista";
            const QString cpf = QStringLiteral("11144477735");
            for (const QChar c : cpf)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            EXPECT_EQ(campo->Value().toStdString(), cpf.toStdString());
            auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
            ASSERT_TRUE(cancelar && cancelar->isVisible());
            QTest::mouseClick(cancelar, Qt::LeftButton);
            ASSERT_TRUE(teste::Espera([clicado] { return clicado->isVisible(); }));
        }
    }
}

// The caret of the field being filled shows: the name of a new partner on sheet 50
// beside the widest navigator, typed after the CPF, lies in the view as it is typed.
TEST(Foco, CursorDoCampoLargoFicaAVista) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    Mostra_Declaracao_Da_Ficha(QStringLiteral("50"));
    NavegadorLargo largo(programa.principal, "50");
    QWidget* janela = Abre_Na_Janela_Ativa(QStringLiteral("50"));
    ASSERT_NE(janela, nullptr);
    auto* incluir = janela->findChild<QPushButton*>(QStringLiteral("cmdIncluir"));
    ASSERT_TRUE(incluir && incluir->isEnabled());
    incluir->click();
    QApplication::processEvents();
    // Where the caret of the focused field lies outside an area's view around it.
    const auto fora = [](QLineEdit* campo) -> QString {
        const QRect local = campo->inputMethodQuery(Qt::ImCursorRectangle).toRect() & campo->rect();
        const QRect cursor(campo->mapToGlobal(local.topLeft()), local.size());
        for (QWidget* p = campo->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(p);
            if (!area || qobject_cast<QAbstractItemView*>(area))
                continue;
            const QRect vista(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
            if (!vista.contains(cursor))
                return QStringLiteral("o cursor de %1 (%2,%3) está fora da vista de %4 (%5,%6 %7x%8)")
                    .arg(campo->objectName())
                    .arg(cursor.x())
                    .arg(cursor.y())
                    .arg(area->objectName())
                    .arg(vista.x())
                    .arg(vista.y())
                    .arg(vista.width())
                    .arg(vista.height());
        }
        return {};
    };
    QStringList faltas;
    int campos = 0;
    // The CPF, then each field after it: the caret shows as the field takes the focus
    // and as a name is typed.
    for (int vez = 0; vez < 6; ++vez) {
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (campo && janela->isAncestorOf(campo) && !campo->isReadOnly()) {
            ++campos;
            const QString texto = vez == 0 ? QStringLiteral("11144477735") : QStringLiteral("JOAO DA SILVA");
            if (!teste::Espera([&] { return fora(campo).isEmpty(); }))
                faltas << QStringLiteral("ao entrar: ") + fora(campo);
            QTest::keyClicks(campo, texto);
            if (!teste::Espera([&] { return fora(campo).isEmpty(); }))
                faltas << QStringLiteral("digitando: ") + fora(campo);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_GT(campos, 1) << "o foco não andou pelos campos";
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    if (auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar")); cancelar && cancelar->isEnabled())
        cancelar->click();
    QApplication::processEvents();
}

// A double click on a kind in sheet 19's picker beside the widest navigator picks
// that kind and closes the picker: the first click shows the kind's name beside the
// code, and nothing under the pointer moves before the second.
// Tab coming round to a window's first field scrolls back to the top: the title above
// the field (a sheet's, a frame's caption) reads whole again, not cut at the view's
// edge. Sheet 03, and "Nova" grown to its lower panel, whose first field is the CNPJ
// under "Ano-calendário".
QStringList Volta_Ao_Primeiro(QWidget* janela, QWidget* primeiro, const QString& titulo) {
    auto* area = janela->findChild<QScrollArea*>(QStringLiteral("areaRolavel"));
    if (!area || !primeiro)
        return {QStringLiteral("a janela não tem área rolável ou primeiro campo")};
    QWidget* rotulo = nullptr;
    for (QWidget* w : area->widget()->findChildren<QWidget*>()) {
        const auto* l = qobject_cast<QLabel*>(w);
        const auto* g = qobject_cast<QGroupBox*>(w);
        if ((l && l->text() == titulo) || (g && g->title() == titulo))
            rotulo = w;
    }
    if (!rotulo)
        return {QStringLiteral("não há \"%1\"").arg(titulo)};
    primeiro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Round the window: the view scrolls down with the focus, then Tab comes back.
    bool rolou = false;
    for (int passo = 0; passo < 80; ++passo) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        rolou = rolou || area->verticalScrollBar()->value() > area->verticalScrollBar()->minimum();
        if (QApplication::focusWidget() == primeiro)
            break;
    }
    if (QApplication::focusWidget() != primeiro)
        return {QStringLiteral("o Tab não voltou ao primeiro campo")};
    // At 800 x 600 the window is taller than its view; a larger screen shows it whole.
    if (!rolou && Tela_Simulada == QLatin1String("800x600"))
        return {QStringLiteral("a janela não rolou: a prova não vale nesta tela")};
    // The caption's text, drawn from its left edge (the widget may run wider), or a
    // frame's title line.
    const QFontMetrics fm = rotulo->fontMetrics();
    const QRect texto(rotulo->mapToGlobal(QPoint(0, 0)),
                      QSize(qMin(rotulo->width(), fm.horizontalAdvance(titulo) + 12), fm.height()));
    const QRect vista(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    if (!vista.contains(texto))
        return {QStringLiteral("\"%1\" está cortado: as barras em %2, %3")
                    .arg(titulo)
                    .arg(area->horizontalScrollBar()->value())
                    .arg(area->verticalScrollBar()->value())};
    return {};
}

TEST(Foco, VoltaAoPrimeiroCampoMostraOTitulo) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    {
        SCOPED_TRACE("03");
        Mostra_Declaracao_Da_Ficha(QStringLiteral("03"));
        NavegadorLargo largo(programa.principal, "03");
        QWidget* janela = Abre_Na_Janela_Ativa(QStringLiteral("03"));
        ASSERT_NE(janela, nullptr);
        const QStringList faltas = Volta_Ao_Primeiro(janela, QApplication::focusWidget(),
                                                     QStringLiteral("Ficha 03 - Dados do Representante e do Responsável"));
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    }
    // Under a window manager the dialog takes back the height its panel asks as the
    // manager frames it: it is walked offscreen (the ctest entry "tabulacao").
    if (!Sob_Gerenciador()) {
        SCOPED_TRACE("frmNova");
        bool vista = false;
        Nova_Expandida([&vista](QWidget* janela, QWidget*) {
            vista = true;
            // Lower than its panel, as on a small screen, so that its form scrolls.
            const int altura = janela->height() * 2 / 3;
            janela->resize(janela->width(), altura);
            ASSERT_TRUE(teste::Espera([janela, altura] { return janela->height() <= altura; }));
            const QStringList faltas = Volta_Ao_Primeiro(janela, janela->findChild<QLineEdit*>(QStringLiteral("mskCNPJ")),
                                                         QStringLiteral("Ano-calendário"));
            EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        });
        EXPECT_TRUE(vista);
    }
}

// The areas that scroll widgets around the control (a scrolled form, the document
// area), from the innermost out.
QList<QAbstractScrollArea*> Areas_Em_Volta(QWidget* controle) {
    QList<QAbstractScrollArea*> areas;
    for (QWidget* p = controle->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p);
            area && !qobject_cast<QAbstractItemView*>(area) && area->viewport()->isAncestorOf(controle))
            areas << area;
    return areas;
}

// Each area around the control scrolled as far from the start of its contents as
// still shows the control whole, as a user scrolls to what lies at the far end: the
// control at the view's left and top edges, or the bar at its end. True when a bar
// left its start.
bool Rola_Para_Longe_Do_Inicio(QWidget* controle) {
    bool rolou = false;
    for (QAbstractScrollArea* area : Areas_Em_Volta(controle)) {
        const QPoint vista = area->viewport()->mapToGlobal(QPoint(0, 0));
        const QPoint alvo = controle->mapToGlobal(QPoint(0, 0));
        for (const auto& [barra, distancia] : {std::pair{area->horizontalScrollBar(), alvo.x() - vista.x()},
                                               std::pair{area->verticalScrollBar(), alvo.y() - vista.y()}}) {
            barra->setValue(qMin(barra->maximum(), barra->value() + distancia));
            rolou = rolou || barra->value() > barra->minimum();
        }
        QApplication::processEvents();
    }
    return rolou;
}

// A click on a control, the view scrolled away from the start of the sheet or of
// "Nova": the control takes the focus where it is, under the pointer, and no area
// moves it. At 800 x 600, beside the widest navigator, 61A's line 14 lies where the
// view was scrolled right to show the answers of lines 11 to 13; where the window fits
// the document area (rola false), nothing scrolls and the click is checked as it is.
QStringList Clique_No_Controle(QWidget* janela, const char* nome, bool rola = true) {
    auto* controle = janela->findChild<QWidget*>(QLatin1String(nome));
    if (!controle || !controle->isVisible() || !controle->isEnabled())
        return {QStringLiteral("%1 não está à vista ou não está habilitado").arg(QLatin1String(nome))};
    if (!Rola_Para_Longe_Do_Inicio(controle) && rola) {
        if (Tela_Simulada == QLatin1String("800x600"))
            return {QStringLiteral("%1: a vista não rolou; a prova não vale nesta tela").arg(QLatin1String(nome))};
        return {};
    }
    const QPoint antes = controle->mapToGlobal(QPoint(0, 0));
    QTest::mouseClick(controle, Qt::LeftButton);
    if (!teste::Espera([controle] { return QApplication::focusWidget() == controle; }))
        return {QStringLiteral("%1 não tomou o foco").arg(QLatin1String(nome))};
    // What the focus brought about runs once the click is over.
    QApplication::processEvents();
    const QPoint depois = controle->mapToGlobal(QPoint(0, 0));
    if (depois != antes)
        return {QStringLiteral("%1 saiu de debaixo do ponteiro: de %2,%3 para %4,%5")
                    .arg(QLatin1String(nome))
                    .arg(antes.x())
                    .arg(antes.y())
                    .arg(depois.x())
                    .arg(depois.y())};
    return {};
}

// The options of the sheets' groups and of "Nova", and a text field of a scrolled form
// sheet, whose caret the click places.
TEST(Foco, CliqueNaoTiraOControleDeDebaixoDoPonteiro) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    // The sheets of a grid and its questions fit the document area beside the widest
    // navigator when their questions are short (29A, 64, 11): nothing scrolls there.
    const struct {
        const char* ficha;
        const char* controle;
        const char* forma; // the form of taxation of the declaration opened; "": the one that holds the sheet
        bool rola = true;
    } fichas[] = {
        {"61A", "optEstoques_2", ""},      {"61A", "optEstoques_1", ""},      {"61A", "optEscrituracao_2", ""},
        {"61B", "optLivroContabil_1", ""}, {"61B", "optRegime_2", ""},        {"61B", "optEstoques_2", ""},
        {"29A", "optSimNao_1", "", false}, {"64", "optSimNao_1", "6", false}, {"11", "Optbaserecbruta_0", "", false},
        {"02", "TDBTNumero", ""},
    };
    for (const auto& c : fichas) {
        SCOPED_TRACE(std::string(c.ficha) + " " + c.controle);
        const QString codigo = QLatin1String(c.ficha);
        qint32 id = programa.declaracaoDaFicha.at(codigo);
        if (*c.forma)
            id = Banco_Dados.Valor(QStringLiteral("Select Min(In_Declaracao) from DECLARACAO Where In_Forma_Tributacao = ?"),
                                   {QLatin1String(c.forma)}).toInt();
        programa.Mostra(id);
        NavegadorLargo largo(programa.principal, c.ficha);
        programa.principal->activateWindow();
        ASSERT_TRUE(teste::Espera([&programa] { return QApplication::activeWindow() == programa.principal; }));
        QWidget* janela = programa.AbreFicha(codigo, id);
        ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
        const QStringList faltas = Clique_No_Controle(janela, c.controle, c.rola);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    }
    // "Nova" grown to its lower panel, whose form scrolls on the small screen.
    for (const char* opcao : {"optRTT2", "optPJSujeitaAliquota15_2"}) {
        SCOPED_TRACE(std::string("frmNova ") + opcao);
        bool vista = false;
        Nova_Expandida([&](QWidget* janela, QWidget*) {
            vista = true;
            Espera_Moldura(janela);
            const QStringList faltas = Clique_No_Controle(janela, opcao);
            EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        });
        EXPECT_TRUE(vista);
    }
}

TEST(Seletor, CliqueDuploEscolheOItemSobOPonteiro) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    Mostra_Declaracao_Da_Ficha(QStringLiteral("19"));
    NavegadorLargo largo(programa.principal, "19");
    QWidget* janela = Abre_Na_Janela_Ativa(QStringLiteral("19"));
    ASSERT_NE(janela, nullptr);
    for (const char* botao : {"cmdIncluir", "cmdTipoEstab"}) {
        auto* b = janela->findChild<QPushButton*>(QLatin1String(botao));
        ASSERT_TRUE(b && b->isEnabled()) << botao;
        b->click();
        QApplication::processEvents();
    }
    auto* arvore = janela->findChild<QTreeWidget*>(QStringLiteral("trvTipoEstab"));
    auto* codigo = janela->findChild<QLineEdit*>(QStringLiteral("tdbmTipoEstab"));
    ASSERT_TRUE(arvore && codigo);
    ASSERT_TRUE(teste::Espera([arvore] { return arvore->isVisible(); }));
    const auto achados = arvore->findItems(QStringLiteral("01 - "), Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_FALSE(achados.isEmpty());
    arvore->scrollToItem(achados.first());
    QApplication::processEvents();
    // The pointer stays on the screen where the item was; each click lands on what lies
    // under that point then.
    const QRect item = arvore->visualItemRect(achados.first());
    const QPoint tela = arvore->viewport()->mapToGlobal(QPoint(qMin(item.center().x(), arvore->viewport()->width() / 2),
                                                               item.center().y()));
    const auto envia = [&](QEvent::Type tipo) {
        const QPoint aqui = arvore->viewport()->mapFromGlobal(tela);
        QMouseEvent e(tipo, aqui, tela, Qt::LeftButton,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(arvore->viewport(), &e);
    };
    // The name beside the code has room for the longest kind before one is picked, so
    // that nothing in the window moves as the first click names the kind.
    auto* nome = janela->findChild<QLabel*>(QStringLiteral("lblTipoEstab"));
    ASSERT_NE(nome, nullptr);
    EXPECT_GE(nome->height(), nome->heightForWidth(nome->width())) << "o nome não tem lugar para o tipo mais longo";
    const auto posicoes = [janela] {
        QMap<QString, QRect> p;
        for (QWidget* w : janela->findChildren<QWidget*>())
            if (w->isVisible() && !w->objectName().isEmpty())
                p.insert(w->objectName(), QRect(w->mapTo(janela, QPoint(0, 0)), w->size()));
        return p;
    };
    const QMap<QString, QRect> antes = posicoes();
    envia(QEvent::MouseButtonPress);
    envia(QEvent::MouseButtonRelease);
    QApplication::processEvents();
    const QMap<QString, QRect> depois = posicoes();
    for (auto i = antes.cbegin(); i != antes.cend(); ++i)
        EXPECT_EQ(depois.value(i.key()), i.value()) << i.key().toStdString() << " mudou entre os dois cliques";
    EXPECT_EQ(arvore->itemAt(arvore->viewport()->mapFromGlobal(tela)), achados.first())
        << "o item saiu de baixo do ponteiro";
    // The second click of a double click: a press that the toolkit reports as double.
    envia(QEvent::MouseButtonPress);
    envia(QEvent::MouseButtonDblClick);
    envia(QEvent::MouseButtonRelease);
    QApplication::processEvents();
    EXPECT_EQ(codigo->text().trimmed(), QStringLiteral("01"));
    EXPECT_FALSE(arvore->isVisible()) << "o seletor ficou aberto";
    if (auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar")); cancelar && cancelar->isEnabled())
        cancelar->click();
    QApplication::processEvents();
}

// ---- the open lists

// A combo's list opened as the user opens it, a click on the combo's arrow: the popup
// once it is on the screen, or null with the failure told.
QWidget* Abre_Lista(QComboBox* combo) {
    QStyleOptionComboBox opcao;
    opcao.initFrom(combo);
    opcao.editable = combo->isEditable();
    opcao.frame = combo->hasFrame();
    opcao.subControls = QStyle::SC_All;
    const QRect seta = combo->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, seta.center());
    QWidget* lista = combo->view()->window();
    if (!teste::Espera([combo, lista] { return lista != combo->window() && lista->isVisible(); }) ||
        !QTest::qWaitForWindowExposed(lista, teste::LimiteEspera())) {
        ADD_FAILURE() << combo->objectName().toStdString() << ": a lista não abriu";
        return nullptr;
    }
    QApplication::processEvents();
    return lista;
}

// Where the open list of a combo does not show a name whole: an item narrower than its
// text and the delegate's margins (drawn with "…"), an item past the list's view, or the
// list past the screen.
QStringList Nomes_Cortados(QComboBox* combo, QWidget* lista) {
    QAbstractItemView* vista = combo->view();
    QStringList faltas;
    const QRect tela = lista->screen()->availableGeometry();
    if (!tela.contains(lista->geometry()))
        faltas << QStringLiteral("a lista (%1,%2 %3x%4) sai da tela")
                      .arg(lista->x())
                      .arg(lista->y())
                      .arg(lista->width())
                      .arg(lista->height());
    const QFontMetrics medida(vista->font());
    const int margem = 2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1);
    QStyleOptionViewItem opcao;
    opcao.initFrom(vista->viewport());
    opcao.rect = QRect(); // as the view asks an item's size: from its contents alone
    opcao.font = vista->font();
    opcao.fontMetrics = medida;
    const int coluna = combo->modelColumn();
    for (int i = 0; i < combo->count(); ++i) {
        const QModelIndex indice = combo->model()->index(i, coluna, combo->rootModelIndex());
        // The part of the item's width the list's view shows (the rows scrolled away
        // included: the width is the same when they come).
        const QRect item = vista->visualRect(indice);
        const int mostrada = qMin(item.right(), vista->viewport()->width() - 1) - qMax(item.left(), 0) + 1;
        const QString texto = combo->itemText(i);
        const int precisa =
            qMax(medida.horizontalAdvance(texto) + margem, vista->itemDelegate()->sizeHint(opcao, indice).width());
        if (mostrada < precisa)
            faltas << QStringLiteral("\"%1\" mostra %2 de seus %3 pixels").arg(texto).arg(mostrada).arg(precisa);
    }
    return faltas;
}

// The picture of the screen around a window and the list open over it.
void Retrato_Da_Lista(QWidget* janela, QWidget* lista, const QString& nome) {
    QRect area = lista->geometry();
    if (Sob_Gerenciador())
        area |= Geometria_Externa(janela->window());
    else
        area |= QRect(janela->window()->mapToGlobal(QPoint(0, 0)), janela->window()->size());
    const QString arquivo = QStringLiteral("%1/%2-%3.png").arg(Pasta_Figuras(), nome, Tela_Simulada);
    const QPixmap retrato =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    EXPECT_TRUE(retrato.save(arquivo)) << arquivo.toStdString();
}

// Sheet 54 in an entry, beside the navigator as it opens and at its widest (the combo
// then narrower than its longest name), its payer's answers chosen one by one in their
// own list: the revenue codes' list, opened by a click on its arrow, shows every name
// whole within the screen.
class Lista : public ::testing::TestWithParam<bool> {};

TEST_P(Lista, AbertaMostraCadaNomeInteiro) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    Mostra_Declaracao_Da_Ficha(QStringLiteral("54"));
    std::optional<NavegadorLargo> largo;
    if (GetParam())
        largo.emplace(programa.principal, "54");
    const QString variante = GetParam() ? QStringLiteral("-navegador-largo") : QString();
    QWidget* janela = Abre_Na_Janela_Ativa(QStringLiteral("54"));
    ASSERT_NE(janela, nullptr);
    Espera_Moldura(programa.principal);
    auto* incluir = janela->findChild<QPushButton*>(QStringLiteral("cmdIncluir"));
    auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
    auto* orgao = janela->findChild<QComboBox*>(QStringLiteral("cmbOrgaoPublico"));
    auto* receita = janela->findChild<QComboBox*>(QStringLiteral("cmbCodReceita"));
    ASSERT_TRUE(incluir && cancelar && orgao && receita);
    QTest::mouseClick(incluir, Qt::LeftButton);
    ASSERT_TRUE(teste::Espera([receita] { return receita->isVisible() && receita->isEnabled(); }));
    const int quantas = orgao->count();
    EXPECT_GE(quantas, 2);
    for (int r = 0; r < quantas; ++r) {
        // The answer picked in its open list with the keys (a click on an item at once
        // after the list opens is taken as the end of the click that opened it).
        QWidget* lista = Abre_Lista(orgao);
        ASSERT_NE(lista, nullptr);
        const QString resposta = orgao->itemText(r);
        SCOPED_TRACE(resposta.toStdString());
        EXPECT_TRUE(Nomes_Cortados(orgao, lista).isEmpty()) << Nomes_Cortados(orgao, lista).join('\n').toStdString();
        QTest::keyClick(orgao->view(), Qt::Key_Home);
        for (int i = 0; i < r; ++i)
            QTest::keyClick(orgao->view(), Qt::Key_Down);
        QTest::keyClick(orgao->view(), Qt::Key_Return);
        ASSERT_TRUE(teste::Espera([lista] { return !lista->isVisible(); }));
        ASSERT_EQ(orgao->currentIndex(), r);
        // The codes the answer leaves, their list open.
        ASSERT_GT(receita->count(), 0);
        lista = Abre_Lista(receita);
        ASSERT_NE(lista, nullptr);
        int maisLongo = 0;
        for (int i = 1; i < receita->count(); ++i)
            if (receita->itemText(i).size() > receita->itemText(maisLongo).size())
                maisLongo = i;
        std::cout << resposta.toStdString() << ": " << receita->count() << " códigos, o mais longo \""
                  << receita->itemText(maisLongo).toStdString() << "\"\n";
        std::cout << "a caixa tem " << receita->width() << " pixels, a lista " << lista->width() << "\n";
        Retrato_Da_Lista(janela, lista,
                         QStringLiteral("F54-lista-receita-%1%2").arg(orgao->itemData(r).toString(), variante));
        const QStringList faltas = Nomes_Cortados(receita, lista);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        QTest::keyClick(receita->view(), Qt::Key_Escape);
        ASSERT_TRUE(teste::Espera([lista] { return !lista->isVisible(); }));
    }
    QTest::mouseClick(cancelar, Qt::LeftButton);
    QApplication::processEvents();
}

// Every sheet whose window holds lists (a grid sheet holds none at rest) shown, in an
// entry where its window has one, and the navigator at its widest when asked: the step
// runs on each list a user can reach there (visible, enabled, holding names); the entry
// is cancelled afterwards.
void Cada_Lista_Das_Fichas(bool navegadorLargo, const std::function<void(const QString&, QComboBox*)>& passo) {
    Programa& programa = Programa::Um();
    for (const auto& [codigo, id] : programa.declaracaoDaFicha) {
        if (Janela_Da_Ficha(codigo).janela.contains(QLatin1String("Generico")))
            continue;
        SCOPED_TRACE(codigo.toStdString());
        programa.Mostra(id);
        QWidget* janela = Abre_Na_Janela_Ativa(codigo);
        if (!janela)
            continue;
        std::optional<NavegadorLargo> largo;
        if (navegadorLargo)
            largo.emplace(programa.principal, codigo.toStdString());
        auto* incluir = janela->findChild<QPushButton*>(QStringLiteral("cmdIncluir"));
        const bool entrada = incluir && incluir->isVisible() && incluir->isEnabled();
        if (entrada) {
            QTest::mouseClick(incluir, Qt::LeftButton);
            QApplication::processEvents();
        }
        for (QComboBox* combo : janela->findChildren<QComboBox*>())
            if (combo->isVisible() && combo->isEnabled() && combo->count() > 0)
                passo(codigo, combo);
        if (entrada) {
            auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
            ASSERT_TRUE(cancelar && cancelar->isVisible());
            QTest::mouseClick(cancelar, Qt::LeftButton);
            QApplication::processEvents();
        }
    }
}

// Every sheet beside the navigator at its widest, in an entry where it has one: each
// list a user can open there, opened by a click on its arrow, shows every name whole
// within the screen.
TEST(Listas, CadaListaDasFichasAbreComOsNomesInteiros) {
    ASSERT_NE(Programa::Um().principal, nullptr);
    QStringList vistas;
    Cada_Lista_Das_Fichas(true, [&vistas](const QString& codigo, QComboBox* combo) {
        QWidget* lista = Abre_Lista(combo);
        ASSERT_NE(lista, nullptr);
        vistas << codigo + QLatin1Char(' ') + combo->objectName();
        const QStringList faltas = Nomes_Cortados(combo, lista);
        EXPECT_TRUE(faltas.isEmpty()) << combo->objectName().toStdString() << ":\n"
                                      << faltas.join(QLatin1Char('\n')).toStdString();
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        ASSERT_TRUE(teste::Espera([lista] { return !lista->isVisible(); }));
    });
    std::cout << "listas abertas: " << vistas.join(QStringLiteral(", ")).toStdString() << "\n";
    EXPECT_GE(vistas.size(), 20);
}

INSTANTIATE_TEST_SUITE_P(Ficha54, Lista, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "NavegadorLargo" : "NavegadorComoAbre");
                         });

// ---- what the user finds as a window opens or changes

// "Nova" framed by the manager, the CNPJ typed, then the exercise year chosen once, as
// a user does (a click, or the Right arrow from the calendar year): the special
// situation's row comes in and every row shows whole, with no scroll bar in the
// collapsed form, at the height a second choice gives; back to the calendar year, the
// window is as it was.
TEST(Nova, UmaEscolhaDoAnoMostraAsLinhasInteiras) {
    ASSERT_NE(Programa::Um().principal, nullptr);
    const struct {
        const char* como;
        bool seta;
    } modos[] = {{"clique", false}, {"seta", true}};
    for (const auto& m : modos) {
        SCOPED_TRACE(m.como);
        QPointer<QWidget> janela = Registro().janelas.at(QStringLiteral("frmNova"))(Programa::Um().principal);
        janela->show();
        QApplication::setActiveWindow(janela);
        Espera_Moldura(janela);
        Digita_Nova(janela, "mskCNPJ", CNPJ_A);
        Espera_Moldura(janela);
        auto* area = janela->findChild<QScrollArea*>(QStringLiteral("areaRolavel"));
        auto* sitEsp = janela->findChild<QWidget*>(QStringLiteral("picSitEsp"));
        QRadioButton* ano[2] = {janela->findChild<QRadioButton*>(QStringLiteral("optSituacaoDeclaracao0")),
                                janela->findChild<QRadioButton*>(QStringLiteral("optSituacaoDeclaracao1"))};
        ASSERT_TRUE(area && sitEsp && ano[0] && ano[1]);
        const int aberta = janela->height();
        const auto escolhe = [&](int i) {
            if (m.seta) {
                ano[1 - i]->setFocus(Qt::TabFocusReason);
                QTest::keyClick(ano[1 - i], i == 1 ? Qt::Key_Right : Qt::Key_Left);
            } else {
                QTest::mouseClick(ano[i], Qt::LeftButton);
            }
            Espera_Moldura(janela);
            EXPECT_TRUE(ano[i]->isChecked());
        };
        // Where the collapsed form does not show its rows whole.
        const auto cortes = [&] {
            QStringList f;
            if (area->verticalScrollBar()->isVisible())
                f << QStringLiteral("a área tem barra de rolagem");
            const QRect vista(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
            for (const char* nome : {"picSitEsp", "TDBMPerInicial", "lblPerFinal"})
                if (auto* w = janela->findChild<QWidget*>(QLatin1String(nome)); w && w->isVisible() &&
                                                                              !vista.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())))
                    f << QStringLiteral("%1 está cortado").arg(QLatin1String(nome));
            return f;
        };
        escolhe(1);
        EXPECT_TRUE(sitEsp->isVisible());
        EXPECT_TRUE(cortes().isEmpty()) << cortes().join(QLatin1Char('\n')).toStdString();
        const int umaVez = janela->height();
        EXPECT_GT(umaVez, aberta);
        QTest::mouseClick(ano[1], Qt::LeftButton);
        Espera_Moldura(janela);
        EXPECT_EQ(janela->height(), umaVez) << "a segunda escolha mudou a altura";
        escolhe(0);
        EXPECT_FALSE(sitEsp->isVisible());
        EXPECT_TRUE(cortes().isEmpty()) << cortes().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(janela->height(), aberta) << "de volta ao ano-calendário";
        delete janela;
    }
}

// Cancelar gives up what was typed with no check of the field left: a CNPJ, a rectified
// declaration's receipt number or a CPF typed in part as keys, then Cancelar pressed
// with the mouse, or Esc. "Nova", opened from the menu, closes, and the entry of sheet
// 51B's list (a director's CPF) goes back to the list; no box says the number is wrong.
TEST(Cancelar, NaoCriticaOCampoDigitadoEmParte) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    // Typed into the field, then left as the case leaves it: the faults.
    const auto deixa = [&p](QWidget* janela, const char* nome, bool esc) {
        QStringList faltas;
        Espera_Moldura(janela);
        auto* campo = janela->findChild<QWidget*>(QLatin1String(nome));
        auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
        if (!campo || !cancelar)
            return QStringList{QStringLiteral("a janela não tem o campo ou Cancelar")};
        QTest::mouseClick(campo, Qt::LeftButton);
        for (const QChar c : QStringLiteral("1234")) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
        if (QApplication::focusWidget() != campo)
            return QStringList{QStringLiteral("o foco não ficou no campo")};
        const qsizetype caixas = p.tela.caixas.size();
        if (esc)
            QTest::keyClick(campo, Qt::Key_Escape);
        else
            QTest::mouseClick(cancelar, Qt::LeftButton);
        QApplication::processEvents();
        for (const QString& t : p.tela.Textos().mid(caixas))
            faltas << QStringLiteral("caixa: ") + t;
        return faltas;
    };
    // Nova's fields, each with the check box that opens it to typing, if any.
    const struct {
        const char* campo;
        const char* abre;
    } campos[] = {{"mskCNPJ", nullptr}, {"TDBMNu_Retificada", "chkRetificadora"}};
    for (const auto& c : campos) {
        for (const bool esc : {false, true}) {
            SCOPED_TRACE(std::string("Nova, ") + c.campo + (esc ? ", Esc" : ", Cancelar"));
            QStringList faltas;
            bool vista = false;
            QTimer::singleShot(0, [&] {
                QWidget* nova = QApplication::activeModalWidget();
                vista = nova && nova->objectName() == QLatin1String("frmNova");
                if (!vista)
                    return;
                if (c.abre)
                    QTest::mouseClick(nova->findChild<QCheckBox*>(QLatin1String(c.abre)), Qt::LeftButton);
                faltas = deixa(nova, c.campo, esc);
                if (nova->isVisible()) {
                    faltas << QStringLiteral("\"Nova\" segue aberta");
                    static_cast<QDialog*>(nova)->done(QDialog::Rejected);
                }
            });
            p.principal->findChild<QAction*>(QStringLiteral("mnuNova_Decla"))->trigger();
            EXPECT_TRUE(vista) << "\"Nova\" não apareceu";
            EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        }
    }
    {
        SCOPED_TRACE("ficha 51B, Cancelar");
        QWidget* ficha = p.AbreFicha(QStringLiteral("51B"), p.declaracaoDaFicha.at(QStringLiteral("51B")));
        ASSERT_NE(ficha, nullptr);
        QTest::mouseClick(ficha->findChild<QPushButton*>(QStringLiteral("cmdIncluir")), Qt::LeftButton);
        const QStringList faltas = deixa(ficha, "TDBMNu_CPF_CNPJ", false);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(ficha->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->isVisible())
            << "a ficha segue no registro";
        p.principal->Fecha_Declaracao_Tela();
    }
}

// Where an area around the window's focused control (its scrolled form, the document
// area) is not at the start of its contents though the control begins in the view
// there: a fault for each such bar.
QStringList Vista_Fora_Do_Inicio(QWidget* janela, MDIVorn* principal) {
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !janela->isAncestorOf(foco))
        foco = janela;
    QList<QAbstractScrollArea*> areas = Areas_Em_Volta(foco);
    if (!areas.contains(principal->Area()))
        areas << principal->Area();
    QStringList faltas;
    for (QAbstractScrollArea* area : areas) {
        const QPoint dentro = foco->mapTo(area->viewport(), QPoint(0, 0));
        const QSize vista = area->viewport()->size();
        for (const auto& [barra, eixo, inicio, lado] :
             {std::tuple{area->horizontalScrollBar(), "horizontal", dentro.x(), vista.width()},
              std::tuple{area->verticalScrollBar(), "vertical", dentro.y(), vista.height()}}) {
            const int noInicio = inicio + barra->value() - barra->minimum();
            if (barra->value() != barra->minimum() && noInicio >= 0 && noInicio + 24 <= lado)
                faltas << QStringLiteral("a barra %1 de %2 está em %3 de [%4, %5], e %6 começa à vista no início")
                              .arg(QLatin1String(eixo), area->objectName())
                              .arg(barra->value())
                              .arg(barra->minimum())
                              .arg(barra->maximum())
                              .arg(foco->objectName());
        }
    }
    return faltas;
}

// Sheet 02 of a company of a long name beside the widest navigator, opened, left for
// sheet 03 and opened again with its values: each time it opens at the start of its
// contents, its title whole, with the focus in the name.
TEST(Abertura, FichaReabertaComSeusValoresComecaNoInicio) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    const qint32 id = programa.declaracaoDaFicha.at(QStringLiteral("02"));
    const QString consulta = QStringLiteral("Select No_Nome_Empresarial from DECLARACAO Where In_Declaracao = ?");
    const QVariant nome = Banco_Dados.Valor(consulta, {id});
    const auto nomeia = [id](const QVariant& n) {
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = ? Where In_Declaracao = ?"),
                            {n, id});
    };
    nomeia(QStringLiteral("EMPRESA DE DEMONSTRAÇÃO DE PRODUTOS ALIMENTÍCIOS, BEBIDAS E ARTIGOS DE CONVENIÊNCIA DO "
                          "NORTE E DO NORDESTE DO BRASIL & FILHOS LIMITADA"));
    programa.Mostra(id);
    // The navigator as the user left it, wide, so that the sheet's form scrolls sideways.
    NavegadorLargo largo(programa.principal, "02");
    for (const char* vez : {"aberta", "reaberta"}) {
        SCOPED_TRACE(vez);
        QWidget* janela = Abre_Na_Janela_Ativa(QStringLiteral("02"));
        ASSERT_NE(janela, nullptr);
        Espera_Moldura(programa.principal);
        EXPECT_EQ(QApplication::focusWidget(), janela->findChild<QWidget*>(QStringLiteral("TDBTNome")));
        const QStringList faltas = Vista_Fora_Do_Inicio(janela, programa.principal);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        ASSERT_NE(Abre_Na_Janela_Ativa(QStringLiteral("03")), nullptr);
    }
    nomeia(nome);
}

// Every record-list sheet that shows a row at rest, Incluir clicked with the mouse after
// an entry left with Tab: the first field takes the focus as the buttons change, while
// it still shows the row, and is emptied after; a masked one takes the digit typed in
// its first blank place.
TEST(Inclusao, CampoComMascaraRecebeODigitadoDepoisDeUmaLinhaMostrada) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    QStringList vistas;
    for (const auto& [codigo, id] : programa.declaracaoDaFicha) {
        if (Janela_Da_Ficha(codigo).janela.contains(QLatin1String("Generico")))
            continue;
        SCOPED_TRACE(codigo.toStdString());
        programa.Mostra(id);
        QWidget* janela = Abre_Na_Janela_Ativa(codigo);
        if (!janela)
            continue;
        auto* incluir = janela->findChild<QPushButton*>(QStringLiteral("cmdIncluir"));
        auto* grade = janela->findChild<QTableView*>();
        if (!incluir || !incluir->isVisible() || !incluir->isEnabled() || !grade || !grade->model() ||
            grade->model()->rowCount() == 0)
            continue;
        Espera_Moldura(programa.principal);
        auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
        ASSERT_NE(cancelar, nullptr);
        // A first entry, left with Tab as the user moves on from field to field, then
        // cancelled: the rows at rest show again.
        QTest::mouseClick(incluir, Qt::LeftButton);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_TRUE(cancelar->isVisible());
        QTest::mouseClick(cancelar, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(incluir->isVisible() && incluir->isEnabled());
        QTest::mouseClick(incluir, Qt::LeftButton);
        ASSERT_TRUE(teste::Espera([janela] {
            auto* ok = janela->findChild<QPushButton*>(QStringLiteral("cmdOk"));
            return ok && ok->isVisible();
        }));
        QApplication::processEvents();
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (campo && janela->isAncestorOf(campo) && !campo->inputMask().isEmpty()) {
            vistas << codigo;
            const auto brancos = [campo] { return campo->displayText().count(QLatin1Char(' ')); };
            const qsizetype antes = brancos();
            EXPECT_GT(antes, 0) << campo->objectName().toStdString() << " não foi esvaziado: \""
                                << campo->displayText().toStdString() << "\"";
            QTest::keyClick(campo, Qt::Key_1);
            QApplication::processEvents();
            EXPECT_EQ(brancos(), antes - 1) << campo->objectName().toStdString() << " perdeu o dígito: \""
                                            << campo->displayText().toStdString() << "\"";
        }
        ASSERT_TRUE(cancelar->isVisible());
        QTest::mouseClick(cancelar, Qt::LeftButton);
        QApplication::processEvents();
    }
    std::cout << "listas com campo mascarado: " << vistas.join(QLatin1Char(' ')).toStdString() << "\n";
    EXPECT_GE(vistas.size(), 5);
}

// ---- the establishment's CNPJ

// The CNPJ of the twelve digits with its check digits.
QString Com_Digitos(const QString& doze) {
    for (int dv = 0; dv < 100; ++dv)
        if (const QString cnpj = doze + QStringLiteral("%1").arg(dv, 2, 10, QLatin1Char('0')); ValidaCNPJ(cnpj))
            return cnpj;
    return QString();
}

// The x where a click in the field puts the caret before the character at the index.
int X_Do_Caractere(QLineEdit* campo, int indice) {
    for (int x = 0; x < campo->width(); ++x)
        if (campo->cursorPositionAt(QPoint(x, campo->height() / 2)) >= indice)
            return x;
    return campo->width() - 3;
}

// Sheets 19 and 60 of companies whose roots hold every digit, the field showing the
// root as fixed text: after Incluir, a click at the start, the middle or the end of the
// field's text, or a selection of it, then the establishment's six digits beginning
// with a digit of the root (or the whole CNPJ over the selection) typed: the field shows
// the CNPJ typed, Tab takes it without a box, and Ok on sheet 60 stores its six digits.
TEST(Estabelecimento, CadaDigitoDoCnpjFicaNoSeuLugar) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    const QString raizes[] = {QStringLiteral("79788990"), QStringLiteral("19283745"), QStringLiteral("60701190")};
    enum Jeito { Inicio, Meio, Fim, Selecao, InteiroSobreSelecao };
    const char* const nomes[] = {"início", "meio", "fim", "seleção", "14 sobre a seleção"};
    const struct {
        const char* ficha;
        const char* campo;
    } fichas[] = {{"19", "tdbmCNPJEstabelecimento"}, {"60", "TDBMNu_CNPJ"}};
    for (const auto& f : fichas) {
        const qint32 id = p.declaracaoDaFicha.at(QLatin1String(f.ficha));
        const QVariant antes =
            Banco_Dados.Valor(QStringLiteral("Select Nu_CNPJ from DECLARACAO Where In_Declaracao = ?"), {id});
        for (const QString& raiz : raizes) {
            // The company of that root, shown anew.
            Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Nu_CNPJ = ? Where In_Declaracao = ?"),
                                {Com_Digitos(raiz + QStringLiteral("0001")), id});
            p.principal->Fecha_Declaracao_Tela();
            QWidget* janela = p.AbreFicha(QLatin1String(f.ficha), id);
            ASSERT_NE(janela, nullptr) << f.ficha;
            Espera_Moldura(janela);
            auto* incluir = janela->findChild<QPushButton*>(QStringLiteral("cmdIncluir"));
            auto* ok = janela->findChild<QPushButton*>(QStringLiteral("cmdOk"));
            auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
            ASSERT_TRUE(incluir && ok && cancelar);
            // Each digit no root before this one holds, as the branch's first digit.
            for (const QChar d : QStringLiteral("0123456789")) {
                if (!raiz.contains(d) ||
                    std::any_of(std::begin(raizes), &raiz, [d](const QString& r) { return r.contains(d); }))
                    continue;
                const QString cnpj = Com_Digitos(raiz + d + QStringLiteral("001"));
                const QString mostrado = cnpj.left(2) + QLatin1Char('.') + cnpj.mid(2, 3) + QLatin1Char('.') +
                                         cnpj.mid(5, 3) + QLatin1Char('/') + cnpj.mid(8, 4) + QLatin1Char('-') +
                                         cnpj.mid(12);
                for (const Jeito jeito : {Inicio, Meio, Fim, Selecao, InteiroSobreSelecao}) {
                    SCOPED_TRACE(std::string("ficha ") + f.ficha + ", " + mostrado.toStdString() + ", " + nomes[jeito]);
                    QTest::mouseClick(incluir, Qt::LeftButton);
                    ASSERT_TRUE(teste::Espera([ok] { return ok->isVisible(); }));
                    QApplication::processEvents();
                    auto* campo = janela->findChild<CampoMascara*>(QLatin1String(f.campo));
                    ASSERT_NE(campo, nullptr);
                    const int y = campo->height() / 2;
                    switch (jeito) {
                    case Inicio: QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(X_Do_Caractere(campo, 0), y)); break;
                    case Meio: QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(X_Do_Caractere(campo, 5), y)); break;
                    case Fim: QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(campo->width() - 3, y)); break;
                    case Selecao:
                    case InteiroSobreSelecao:
                        QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(X_Do_Caractere(campo, 5), y));
                        QTest::keyClick(campo, Qt::Key_Home);
                        QTest::keyClick(campo, Qt::Key_End, Qt::ShiftModifier);
                        break;
                    }
                    ASSERT_EQ(QApplication::focusWidget(), campo);
                    QTest::keyClicks(campo, jeito == InteiroSobreSelecao ? cnpj : cnpj.mid(8));
                    QApplication::processEvents();
                    EXPECT_EQ(campo->displayText().toStdString(), mostrado.toStdString());
                    const qsizetype caixas = p.tela.caixas.size();
                    QTest::keyClick(campo, Qt::Key_Tab);
                    QApplication::processEvents();
                    EXPECT_EQ(p.tela.Textos().mid(caixas).join(QLatin1Char('|')).toStdString(), "");
                    EXPECT_EQ(campo->Value().toStdString(), cnpj.mid(8).toStdString());
                    if (QString(QLatin1String(f.ficha)) == QLatin1String("60") && jeito == Inicio) {
                        // The rest of the row, then Ok: the six digits stored.
                        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6622300"));
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                        QApplication::processEvents();
                        QTest::mouseClick(ok, Qt::LeftButton);
                        QApplication::processEvents();
                        EXPECT_EQ(p.tela.Textos().mid(caixas).join(QLatin1Char('|')).toStdString(), "");
                        const QString guardado = QStringLiteral("Select count(*) from PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA "
                                                                "Where In_Declaracao = ? And Nu_CNPJ_Estabelecimento = ?");
                        EXPECT_EQ(Banco_Dados.Valor(guardado, {id, cnpj.mid(8)}).toInt(), 1);
                        Banco_Dados.Execute(QStringLiteral("Delete from PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA "
                                                           "Where In_Declaracao = ? And Nu_CNPJ_Estabelecimento = ?"),
                                            {id, cnpj.mid(8)});
                    }
                    if (cancelar->isVisible())
                        QTest::mouseClick(cancelar, Qt::LeftButton);
                    QApplication::processEvents();
                    ASSERT_TRUE(incluir->isVisible());
                }
            }
        }
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Nu_CNPJ = ? Where In_Declaracao = ?"), {antes, id});
        p.principal->Fecha_Declaracao_Tela();
    }
}

// ---- Enter on a button

// Tab, from where the focus is, until the control has it; whether it came.
bool Foca_Pelo_Teclado(QWidget* controle) {
    for (int i = 0; i < 100 && QApplication::focusWidget() != controle; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    return QApplication::focusWidget() == controle;
}

// The combo's row of the code, chosen with the arrow keys from the combo's keyboard.
void Escolhe_Pelo_Teclado(QComboBox* combo, const QString& codigo) {
    combo->setFocus(Qt::TabFocusReason);
    const int alvo = combo->findData(codigo);
    ASSERT_GE(alvo, 0) << combo->objectName().toStdString() << " " << codigo.toStdString();
    for (int i = 0; i < 60 && combo->currentIndex() != alvo; ++i)
        QTest::keyClick(combo, combo->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(combo->currentIndex(), alvo) << combo->objectName().toStdString();
}

// The window a menu command shows modally, the step run once it is up and framed; a
// modal window other than it that comes up meanwhile is named and closed, so that a
// button pressed by mistake does not leave the test waiting.
QStringList Com_Janela_Do_Menu(const char* item, const std::function<void(QWidget*)>& passo) {
    Programa& p = Programa::Um();
    QStringList faltas;
    QPointer<QWidget> janela;
    bool vista = false;
    // The step runs inside the timer that finds the window; another timer watches for
    // other windows, since a timer does not fire again while its own slot runs.
    QTimer abre;
    QObject::connect(&abre, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        abre.stop();
        vista = true;
        janela = modal;
        Espera_Moldura(janela);
        passo(janela);
        if (janela && janela->isVisible())
            static_cast<QDialog*>(janela.data())->reject();
    });
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!vista || !modal || modal == janela)
            return;
        faltas << QStringLiteral("abriu ") + modal->objectName();
        // Closed whatever its own rules say (a window that is still checking refuses
        // its Cancelar).
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->done(QDialog::Rejected);
        else
            modal->close();
    });
    abre.start(20);
    vigia.start(20);
    p.principal->Item(QLatin1String(item))->trigger();
    if (!vista)
        faltas << QStringLiteral("a janela de %1 não apareceu").arg(QLatin1String(item));
    return faltas;
}

// A button of the dialogs given the focus from the keyboard, then Enter: the button is
// pressed, whatever the window makes of Enter elsewhere (Nova moves on as Tab; the
// write, backup and import windows press their Ok). On Nova's check box and
// list Enter still moves to the next control.
TEST(Enter, PressionaOBotaoComOFoco) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    p.Mostra(p.declaracaoDaFicha.at(QStringLiteral("01")));
    const QString cnpjNovo = QStringLiteral("33000167000101");
    struct Caso {
        const char* nome;
        const char* item;   // the menu command that shows the window
        const char* botao;  // the control given the focus before Enter
        std::function<void(QWidget*)> prepara;
        // What Enter did, from the window (null once gone): the faults.
        std::function<QStringList(QWidget*)> confere;
    };
    const auto fechada = [](QWidget* janela) {
        return janela && janela->isVisible() ? QStringList{QStringLiteral("a janela segue aberta")} : QStringList{};
    };
    const auto primeira_linha = [](QWidget* janela) {
        auto* grade = janela->findChild<QTableView*>();
        ASSERT_TRUE(grade && grade->model()->rowCount() > 0);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(0, 1)).center());
    };
    const Caso casos[] = {
        {"Nova, Cancelar", "mnuNova_Decla", "cmdCancelar", nullptr, fechada},
        // Then, in the help beside the dialog (a window of its own), Enter on its
        // "Conteúdo" button.
        {"Nova, Ajuda", "mnuNova_Decla", "cmdAjuda", nullptr,
         [](QWidget*) {
             QPointer<frmAjuda> ajuda = frmAjuda::Instancia();
             if (!teste::Espera([ajuda] { return ajuda->isVisible() && QApplication::activeWindow() == ajuda; }))
                 return QStringList{QStringLiteral("a ajuda não apareceu")};
             QStringList faltas;
             auto* conteudo = ajuda->findChild<QPushButton*>(QStringLiteral("cmdConteudo"));
             if (!Foca_Pelo_Teclado(conteudo))
                 faltas << QStringLiteral("Conteúdo não recebeu o foco pelo teclado");
             QTest::keyClick(conteudo, Qt::Key_Return);
             if (!teste::Espera([ajuda] {
                     return ajuda && ajuda->Navegador()->source().path() == QLatin1String("/topicos/inicio.htm");
                 }))
                 faltas << QStringLiteral("Enter em Conteúdo não mostrou o conteúdo");
             if (ajuda)
                 ajuda->close();
             return faltas;
         }},
        {"Nova, Ok", "mnuNova_Decla", "cmdOK",
         [&cnpjNovo](QWidget* nova) {
             auto* cnpj = nova->findChild<CampoMascara*>(QStringLiteral("mskCNPJ"));
             QTest::mouseClick(cnpj, Qt::LeftButton);
             QTest::keyClicks(cnpj, cnpjNovo);
             QTest::keyClick(cnpj, Qt::Key_Tab);
             auto* inicio = nova->findChild<CampoMascara*>(QStringLiteral("TDBMPerInicial"));
             QTest::mouseClick(inicio, Qt::LeftButton);
             QTest::keyClicks(inicio, QStringLiteral("0101"));
             QTest::keyClick(inicio, Qt::Key_Tab);
             QApplication::processEvents();
             for (const auto& [combo, codigo] : {std::pair{"cboFormaTributacao", "1"}, std::pair{"cboQualificacao", "1"},
                                                 std::pair{"cboApuracao", "1"}})
                 Escolhe_Pelo_Teclado(nova->findChild<QComboBox*>(QLatin1String(combo)), QLatin1String(codigo));
             // A click on each box's mark.
             for (const char* opcao : {"optPJSujeitaAliquota15_2", "optRTT2", "chkInformacoesEconomicas1"}) {
                 auto* caixa = nova->findChild<QAbstractButton*>(QLatin1String(opcao));
                 QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
             }
             EXPECT_TRUE(nova->findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
         },
         [&cnpjNovo, fechada](QWidget* janela) {
             QStringList faltas = fechada(janela);
             const int criadas =
                 Banco_Dados.Valor(QStringLiteral("Select count(*) from DECLARACAO Where Nu_CNPJ = ?"), {cnpjNovo}).toInt();
             if (criadas != 1)
                 faltas << QStringLiteral("%1 declarações criadas").arg(criadas);
             return faltas;
         }},
        {"Nova, caixa da retificadora", "mnuNova_Decla", "chkRetificadora", nullptr,
         [](QWidget* janela) {
             QStringList faltas;
             auto* caixa = janela ? janela->findChild<QCheckBox*>(QStringLiteral("chkRetificadora")) : nullptr;
             if (!caixa)
                 return QStringList{QStringLiteral("a janela fechou")};
             if (QApplication::focusWidget() == caixa)
                 faltas << QStringLiteral("o foco não seguiu para o próximo controle");
             if (caixa->isChecked())
                 faltas << QStringLiteral("Enter marcou a caixa");
             return faltas;
         }},
        {"Nova, lista da forma de tributação", "mnuNova_Decla", "cboFormaTributacao",
         [&cnpjNovo](QWidget* nova) {
             for (const auto& [nome, texto] : {std::pair{"mskCNPJ", cnpjNovo}, std::pair{"TDBMPerInicial", QStringLiteral("0101")}}) {
                 auto* campo = nova->findChild<CampoMascara*>(QLatin1String(nome));
                 QTest::mouseClick(campo, Qt::LeftButton);
                 QTest::keyClicks(campo, texto);
                 QTest::keyClick(campo, Qt::Key_Tab);
             }
             QApplication::processEvents();
         },
         [](QWidget* janela) {
             auto* lista = janela ? janela->findChild<QComboBox*>(QStringLiteral("cboFormaTributacao")) : nullptr;
             if (!lista || !janela->isVisible())
                 return QStringList{QStringLiteral("a janela fechou")};
             QStringList faltas;
             if (QApplication::focusWidget() == lista)
                 faltas << QStringLiteral("o foco não seguiu para o próximo controle");
             if (lista->view()->isVisible())
                 faltas << QStringLiteral("Enter abriu a lista");
             return faltas;
         }},
        {"Gravar para Entrega, Cancelar", "mnuGravar_Disq", "cmdCancelar", primeira_linha, fechada},
        {"Gravar para Entrega, Todas", "mnuGravar_Disq", "cmdTodas", nullptr,
         [](QWidget* janela) {
             if (!janela || !janela->isVisible())
                 return QStringList{QStringLiteral("a janela fechou")};
             auto* grade = janela->findChild<QTableView*>();
             return grade->selectionModel()->selectedRows().size() == grade->model()->rowCount()
                        ? QStringList{}
                        : QStringList{QStringLiteral("Todas não escolheu as declarações")};
         }},
        {"Cópia de Segurança, Cancelar", "mnuCopia_Seguranca", "cmdCancelar", primeira_linha, fechada},
        // A file named, Ok enabled: the window takes Enter as Ok elsewhere.
        {"Importar, Cancelar", "mnuImportar_Decla", "cmdCancelar",
         [](QWidget* janela) {
             auto* nome = janela->findChild<QLineEdit*>(QStringLiteral("Text1"));
             QTest::mouseClick(nome, Qt::LeftButton);
             QTest::keyClicks(nome, QStringLiteral("VORN2009.TXT"));
             EXPECT_TRUE(janela->findChild<QPushButton*>(QStringLiteral("cmdOk"))->isEnabled());
         },
         fechada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList faltas;
        qsizetype caixas = p.tela.caixas.size();
        faltas << Com_Janela_Do_Menu(c.item, [&](QWidget* janela) {
            if (c.prepara)
                c.prepara(janela);
            caixas = p.tela.caixas.size();
            auto* controle = janela->findChild<QWidget*>(QLatin1String(c.botao));
            if (!controle || !Foca_Pelo_Teclado(controle)) {
                faltas << QStringLiteral("%1 não recebeu o foco pelo teclado").arg(QLatin1String(c.botao));
                return;
            }
            QPointer<QWidget> guardada = janela;
            QTest::keyClick(controle, Qt::Key_Return);
            QApplication::processEvents();
            faltas << c.confere(guardada);
        });
        for (const QString& t : p.tela.Textos().mid(caixas))
            faltas << QStringLiteral("caixa: ") + t;
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    }
    // The declaration Nova created goes.
    p.principal->Fecha_Declaracao_Tela();
    Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where Nu_CNPJ = ?"), {cnpjNovo});
}

// Nova's CNPJ and date fields: Enter there does nothing, the focus and the text stay;
// on the check boxes and lists it still moves on (Enter.PressionaOBotaoComOFoco). Each
// date field as the user reaches it: the period's start, the Simples inclusion date
// (form 1), the desenquadramento date (form 6), the event's date (a special situation).
TEST(Enter, NadaFazNoCnpjENasDatasDeNova) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    p.principal->Fecha_Declaracao_Tela();
    const qsizetype caixas = p.tela.caixas.size();
    QStringList faltas = Com_Janela_Do_Menu("mnuNova_Decla", [&faltas](QWidget* nova) {
        const auto clica = [nova](const char* nome) {
            auto* caixa = nova->findChild<QAbstractButton*>(QLatin1String(nome));
            QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
            QApplication::processEvents();
        };
        const struct {
            const char* campo;
            const char* texto;
            std::function<void()> prepara;
        } casos[] = {
            {"mskCNPJ", "33000167000101", nullptr},
            {"TDBMPerInicial", "0101", nullptr},
            {"TDBMDataInclusaoSimples", "0107",
             [nova, clica] {
                 Escolhe_Pelo_Teclado(nova->findChild<QComboBox*>(QStringLiteral("cboFormaTributacao")),
                                      QStringLiteral("1"));
                 clica("chkInclusaoSimples");
             }},
            {"TDBMDataDesenquadramento", "0107",
             [nova, clica] {
                 Escolhe_Pelo_Teclado(nova->findChild<QComboBox*>(QStringLiteral("cboFormaTributacao")),
                                      QStringLiteral("6"));
                 clica("chkDesenquadramento");
             }},
            {"TDBMDataEvento", "3006",
             [nova, clica] {
                 clica("optSituacaoDeclaracao1");
                 Escolhe_Pelo_Teclado(nova->findChild<QComboBox*>(QStringLiteral("cboSitEsp")), QStringLiteral("1"));
             }},
        };
        for (const auto& c : casos) {
            if (c.prepara)
                c.prepara();
            auto* campo = nova->findChild<CampoMascara*>(QLatin1String(c.campo));
            if (!campo || !campo->isVisible()) {
                faltas << QStringLiteral("%1 não apareceu").arg(QLatin1String(c.campo));
                continue;
            }
            QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(3, campo->height() / 2));
            QTest::keyClicks(campo, QLatin1String(c.texto));
            const QString digitado = campo->text();
            QTest::keyClick(campo, Qt::Key_Return);
            QApplication::processEvents();
            if (QApplication::focusWidget() != campo)
                faltas << QStringLiteral("Enter em %1 levou o foco a %2")
                              .arg(QLatin1String(c.campo),
                                   QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            if (campo->text() != digitado)
                faltas << QStringLiteral("Enter em %1 mudou \"%2\" para \"%3\"")
                              .arg(QLatin1String(c.campo), digitado, campo->text());
            // Left as the user leaves it, so that the window takes it.
            QTest::keyClick(campo, Qt::Key_Tab);
            QApplication::processEvents();
        }
    });
    // The notices the Simples inclusion and the desenquadramento raise; no other box.
    for (const QString& t : p.tela.Textos().mid(caixas))
        if (!t.startsWith(QStringLiteral("A data final do período passará")) &&
            !t.startsWith(QStringLiteral("A entidade desenquadrada")))
            faltas << QStringLiteral("caixa: ") + t;
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// The keys the keyboard sends the program, counted as the window system delivers them.
class TeclasRecebidas : public QAbstractNativeEventFilter {
  public:
    TeclasRecebidas() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~TeclasRecebidas() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    TeclasRecebidas(const TeclasRecebidas&) = delete;
    TeclasRecebidas& operator=(const TeclasRecebidas&) = delete;
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
        if (tipo == "xcb_generic_event_t" &&
            (static_cast<const xcb_generic_event_t*>(mensagem)->response_type & 0x7f) == XCB_KEY_PRESS)
            ++pressoes;
        return false;
    }
    int pressoes = 0;
};

// Enter held down on the keyboard as the user holds it: down until the window system has
// repeated it (the first press and three repeats have reached the program), then let go,
// the event loop running throughout (a window the press brings up runs its own). Once
// the program has taken the release, the check runs, in whatever loop is running then
// (it closes what the key left open). False when the repeats never came.
bool Segura_Enter(const std::function<void()>& confere) {
    TeclasRecebidas teclas;
    bool feito = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (feito || teclas.pressoes < 4)
            return;
        feito = true;
        vigia.stop();
        teste::Xdotool({QStringLiteral("keyup"), QStringLiteral("Return")});
        // The release reaches the program before the answer to what it asks after it.
        IdaEVolta ida;
        EXPECT_TRUE(ida.Faz());
        QApplication::processEvents();
        confere();
    });
    vigia.start(10);
    teste::Xdotool({QStringLiteral("keydown"), QStringLiteral("Return")});
    const bool veio = teste::Espera([&feito] { return feito; });
    if (!veio)
        teste::Xdotool({QStringLiteral("keyup"), QStringLiteral("Return")});
    return veio;
}

// Enter held down on a button presses it once: the key's repeats press neither the
// button that its press brings up with the focus (Excluir's confirmation, "Sim"), nor the
// one it leaves the focus on (Incluir, once sheet 60's Ok has stored the row), nor a
// window's default button from the list that has the focus. Real keys, under the window
// manager.
TEST(Enter, SeguradoApertaUmaVez) {
    if (!Sob_Gerenciador() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "sem gerenciador de janelas ou xdotool: nenhuma tecla se repete";
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    const QString cnpj = QStringLiteral("33000167000101");
    const auto existe = [&cnpj] {
        return Banco_Dados.Valor(QStringLiteral("Select count(*) from DECLARACAO Where Nu_CNPJ = ?"), {cnpj}).toInt();
    };
    // Excluir over a declaration of its own, its row chosen; then Enter held on Ok or in
    // the list (Ok the window's default once a row is chosen).
    for (const char* onde : {"cmdOk", "grdExcluir"}) {
        SCOPED_TRACE(std::string("Excluir, Enter segurado em ") + onde);
        p.principal->Fecha_Declaracao_Tela();
        p.Cria(Escolhas(cnpj, "1", "1", "1"), false);
        ASSERT_EQ(existe(), 1);
        QStringList faltas;
        bool segurou = false;
        QTimer abre;
        QObject::connect(&abre, &QTimer::timeout, [&] {
            auto* excluir = QApplication::activeModalWidget();
            if (!excluir || excluir->objectName() != QLatin1String("frmExcluir_Decla"))
                return;
            abre.stop();
            Espera_Moldura(excluir);
            auto* grade = excluir->findChild<QTableView*>(QStringLiteral("grdExcluir"));
            const auto linhas = grade->model()->match(grade->model()->index(0, 0), Qt::DisplayRole,
                                                      Formata_Coluna_Lista(0, cnpj), 1, Qt::MatchExactly);
            ASSERT_EQ(linhas.size(), 1);
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(linhas.first()).center());
            ASSERT_TRUE(Foca_Pelo_Teclado(excluir->findChild<QWidget*>(QLatin1String(onde))));
            segurou = Segura_Enter([&] {
                QWidget* confirma = QApplication::activeModalWidget();
                if (!confirma || confirma->objectName() != QLatin1String("frmConfirma_Exclusao"))
                    faltas << QStringLiteral("a confirmação não ficou aberta");
                if (existe() != 1)
                    faltas << QStringLiteral("a declaração foi excluída sem que se confirmasse");
                if (confirma && confirma != excluir)
                    static_cast<QDialog*>(confirma)->reject();
            });
            QTimer::singleShot(0, excluir, [excluir] { static_cast<QDialog*>(excluir)->reject(); });
        });
        abre.start(20);
        p.principal->Item(QStringLiteral("mnuExcluir_Decla"))->trigger();
        EXPECT_TRUE(segurou) << "o Enter não se repetiu";
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where Nu_CNPJ = ?"), {cnpj});
    }
    {
        SCOPED_TRACE("ficha 60, Ok");
        const qint32 id = p.declaracaoDaFicha.at(QStringLiteral("60"));
        QWidget* janela = p.AbreFicha(QStringLiteral("60"), id);
        ASSERT_NE(janela, nullptr);
        Espera_Moldura(janela);
        auto* incluir = janela->findChild<QPushButton*>(QStringLiteral("cmdIncluir"));
        auto* ok = janela->findChild<QPushButton*>(QStringLiteral("cmdOk"));
        QTest::mouseClick(incluir, Qt::LeftButton);
        ASSERT_TRUE(teste::Espera([ok] { return ok->isVisible(); }));
        const QString raiz = Banco_Dados.Valor(QStringLiteral("Select Nu_CNPJ from DECLARACAO Where In_Declaracao = ?"),
                                               {id}).toString().left(8);
        const QString filial = Com_Digitos(raiz + QStringLiteral("0902")).mid(8);
        auto* campo = janela->findChild<CampoMascara*>(QStringLiteral("TDBMNu_CNPJ"));
        QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(campo->width() - 3, campo->height() / 2));
        QTest::keyClicks(campo, filial);
        for (const QString& texto : {QString(), QStringLiteral("100"), QStringLiteral("6622300")}) {
            QTest::keyClicks(QApplication::focusWidget(), texto);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QApplication::processEvents();
        ASSERT_TRUE(Foca_Pelo_Teclado(ok));
        const qsizetype caixas = p.tela.caixas.size();
        const QString guardadas = QStringLiteral("Select count(*) from PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA "
                                                 "Where In_Declaracao = ? And Nu_CNPJ_Estabelecimento = ?");
        QStringList faltas;
        EXPECT_TRUE(Segura_Enter([&] {
            if (Banco_Dados.Valor(guardadas, {id, filial}).toInt() != 1)
                faltas << QStringLiteral("a linha não foi gravada uma vez");
            if (ok->isVisible() || !incluir->isVisible())
                faltas << QStringLiteral("as repetições abriram outra inclusão");
        })) << "o Enter não se repetiu";
        faltas << p.tela.Textos().mid(caixas);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        if (ok->isVisible())
            QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
        Banco_Dados.Execute(QStringLiteral("Delete from PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA "
                                           "Where In_Declaracao = ? And Nu_CNPJ_Estabelecimento = ?"),
                            {id, filial});
        p.principal->Fecha_Declaracao_Tela();
    }
}

// ---- the main window

// The main window restored from maximised, as its title bar's button does, lies whole
// on the screen, frame and title bar included; maximised again, it fills the screen.
TEST(Principal, RestauradaFicaNaTela) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    p.principal->showNormal();
    Espera_Restaurada(p.principal);
    const QRect externa = Geometria_Externa(p.principal);
    EXPECT_TRUE(tela.contains(externa)) << "restaurada em (" << externa.x() << "," << externa.y() << " "
                                         << externa.width() << "x" << externa.height() << "), a tela livre é ("
                                         << tela.x() << "," << tela.y() << " " << tela.width() << "x"
                                         << tela.height() << ")";
    p.principal->showMaximized();
    ASSERT_TRUE(teste::Espera([&p] { return p.principal->isMaximized(); }));
    Espera_Moldura(p.principal);
}

// The main window restored from maximised, then moved by the user past the screen's
// edge at once: it stays where the user put it.
TEST(Principal, RestauradaMovidaPeloUsuarioFicaOndeFoi) {
    if (!Sob_Gerenciador() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "sem gerenciador de janelas ou xdotool: nada move a janela";
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    // Then put back on the screen and maximised: the manager restores the window next
    // where the user left it.
    const std::shared_ptr<void> volta(nullptr, [&p, &tela](void*) {
        if (!p.principal->isMaximized()) {
            teste::Xdotool(
                {QStringLiteral("windowmove"), QStringLiteral("--sync"),
                 QString::number(p.principal->winId()),
                 QString::number(tela.x() + p.principal->windowHandle()->frameMargins().left()),
                 QString::number(tela.y() + p.principal->windowHandle()->frameMargins().top())});
            EXPECT_TRUE(teste::Espera([&] { return tela.contains(Geometria_Externa(p.principal)); }));
        }
        p.principal->showMaximized();
        EXPECT_TRUE(teste::Espera([&p] { return p.principal->isMaximized(); }));
        Espera_Moldura(p.principal);
    });
    p.principal->showNormal();
    Espera_Restaurada(p.principal);
    teste::Xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::number(p.principal->winId()),
                    QString::number(tela.right() - 200), QString::number(tela.top() + 40)});
    Espera_Moldura(p.principal);
    const QRect externa = Geometria_Externa(p.principal);
    EXPECT_NEAR(externa.x(), tela.right() - 200, 2) << "a janela voltou para (" << externa.x() << "," << externa.y() << ")";
}

// The faults the geometry check finds in a small window once shown, those whose text
// holds the word given.
QStringList Faltas_Mostrada(QWidget& janela, const char* trecho) {
    janela.show();
    Espera_Moldura(&janela);
    QStringList faltas;
    for (const QString& f : Confere_Geometria(&janela, QGuiApplication::primaryScreen()->availableGeometry()))
        if (f.contains(QLatin1String(trecho)))
            faltas << f;
    return faltas;
}

// The check of every picture finds a label narrower than its longest word, wrapped
// or not, in a window of its own or in a scrolled form; a label as wide as its longest
// word, its words on lines of their own, passes.
TEST(Geometria, RotuloMaisEstreitoQueSuaPalavraMaisLonga) {
    const QString texto = QStringLiteral("Sociedade Empresária Limitada");
    const int palavra = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Empresária"));
    struct Caso {
        const char* nome;
        bool quebra;
        bool rolada; // in a scrolled form
        int largura;
        bool falta;
    };
    const Caso casos[] = {
        {"quebrado, estreito", true, false, palavra / 3, true},
        {"quebrado, estreito, numa área rolada", true, true, palavra / 3, true},
        {"quebrado, da largura da palavra", true, false, palavra + 2, false},
        {"sem quebra, estreito", false, false, palavra, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget janela;
        janela.setWindowTitle(QStringLiteral("Rótulo"));
        janela.resize(300, 300);
        QWidget* pai = c.rolada ? Area_Rolavel(&janela) : &janela;
        auto* rotulo = new QLabel(texto, pai);
        rotulo->setObjectName(QStringLiteral("rotulo"));
        rotulo->setWordWrap(c.quebra);
        rotulo->setGeometry(10, 10, c.largura, 200);
        const QStringList cortes = Faltas_Mostrada(janela, "rotulo");
        EXPECT_EQ(!cortes.isEmpty(), c.falta) << cortes.join(QLatin1Char('\n')).toStdString();
    }
}

// The check of every picture finds a field that takes no typing drawn white as the
// fields that take it: painted white for every state, not when the colour is given
// through Pinta_Fundo, nor on a field that takes typing.
TEST(Geometria, CampoFechadoDesenhadoAberto) {
    struct Caso {
        const char* nome;
        bool habilitado;
        bool todosOsEstados; // white set for every state, disabled included
        bool falta;
    };
    const Caso casos[] = {
        {"fechado, branco em todo estado", false, true, true},
        {"fechado, branco por Pinta_Fundo", false, false, false},
        {"aberto, branco em todo estado", true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget janela;
        janela.setWindowTitle(QStringLiteral("Campo"));
        janela.resize(300, 100);
        auto* campo = new QLineEdit(QStringLiteral("0,00"), &janela);
        campo->setObjectName(QStringLiteral("campo"));
        campo->setGeometry(10, 10, 200, 24);
        if (c.todosOsEstados) {
            QPalette p = campo->palette();
            p.setColor(QPalette::Base, Qt::white);
            campo->setPalette(p);
        } else {
            Pinta_Fundo(campo, Qt::white);
        }
        campo->setEnabled(c.habilitado);
        const QStringList faltas = Faltas_Mostrada(janela, "campo");
        EXPECT_EQ(!faltas.isEmpty(), c.falta) << faltas.join(QLatin1Char('\n')).toStdString();
    }
}

// The check of every picture finds a check box or an option that says nothing: no
// text of its own, and no visible label that names it or stands right beside it on
// its line.
TEST(Geometria, CaixaSemLegenda) {
    enum Rotulo { Nenhum, AoLado, AoLadoOculto, LongeNaLinha, AbaixoCompanheiro, AbaixoAlheio };
    struct Caso {
        const char* nome;
        bool opcao; // an option instead of a check box
        const char* texto;
        Rotulo rotulo;
        bool falta;
    };
    const Caso casos[] = {
        {"caixa com texto", false, "Desenquadramento em 2008", Nenhum, false},
        {"caixa nua", false, "", Nenhum, true},
        {"opção nua", true, "", Nenhum, true},
        {"caixa só com atalho", false, "&", Nenhum, true},
        {"caixa nua, rótulo ao lado", false, "", AoLado, false},
        {"opção nua, rótulo ao lado", true, "", AoLado, false},
        {"caixa nua, rótulo ao lado oculto", false, "", AoLadoOculto, true},
        {"caixa nua, rótulo longe na mesma linha", false, "", LongeNaLinha, true},
        {"caixa nua, rótulo companheiro abaixo", false, "", AbaixoCompanheiro, false},
        {"caixa nua, rótulo alheio abaixo", false, "", AbaixoAlheio, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget janela;
        janela.setWindowTitle(QStringLiteral("Caixa"));
        janela.resize(400, 200);
        QAbstractButton* caixa = c.opcao ? static_cast<QAbstractButton*>(new QRadioButton(&janela))
                                         : static_cast<QAbstractButton*>(new QCheckBox(&janela));
        caixa->setObjectName(QStringLiteral("caixa"));
        caixa->setText(QString::fromUtf8(c.texto));
        caixa->setGeometry(QRect(QPoint(10, 10), caixa->sizeHint()));
        if (c.rotulo != Nenhum) {
            auto* rotulo = new QLabel(QStringLiteral("Data do Desenquadramento"), &janela);
            rotulo->setObjectName(QStringLiteral("rotulo"));
            const int direita = caixa->geometry().right() + 1;
            const QPoint onde = c.rotulo == LongeNaLinha                                  ? QPoint(direita + 120, 10)
                                : c.rotulo == AbaixoCompanheiro || c.rotulo == AbaixoAlheio ? QPoint(10, 100)
                                                                                          : QPoint(direita + 6, 10);
            rotulo->setGeometry(QRect(onde, rotulo->sizeHint()));
            rotulo->setVisible(c.rotulo != AoLadoOculto);
            if (c.rotulo == AbaixoCompanheiro)
                rotulo->setBuddy(caixa);
        }
        const QStringList faltas = Faltas_Mostrada(janela, "legenda");
        EXPECT_EQ(!faltas.isEmpty(), c.falta) << faltas.join(QLatin1Char('\n')).toStdString();
    }
}

// Tab follows what the eye reads in every window, and each stop shows its focus; the
// sheets beside the widest navigator.
class Tabulacao : public ::testing::TestWithParam<Janela> {};

// The folder buttons of the navigator are reached by Tab as folder tabs: a button
// that takes the focus opens its folder and gives the focus to the folder's sheet. From
// an open folder's tree, Tab opens the folder below it and Shift+Tab the tree's own
// folder again, the focus in the sheet each time.
QStringList Confere_Pastas(MDIVorn* principal) {
    // The keys go to the main window as the user's do: active, whatever window was
    // active before.
    principal->activateWindow();
    if (!teste::Espera([principal] { return QApplication::activeWindow() == principal; }))
        return {QStringLiteral("a janela principal não se tornou ativa")};
    QStringList faltas;
    // A sheet with no field, as sheet 01 shows its answers, has the focus on its frame.
    const auto naFicha = [principal] {
        const QWidget* foco = QApplication::focusWidget();
        const QWidget* ficha = principal->Janela_Filha();
        return foco && ficha && (foco == ficha || ficha->isAncestorOf(foco) || foco == ficha->parentWidget());
    };
    for (int f = 0; f < Qtd_Pastas; ++f) {
        for (const auto& [tecla, destino] : {std::pair{Qt::Key_Backtab, f}, std::pair{Qt::Key_Tab, f + 1}}) {
            if (!principal->trvForms(f)->isVisible())
                principal->cmdForms(f)->click();
            QTreeWidget* arvore = principal->trvForms(f);
            arvore->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            QTest::keyClick(arvore, tecla);
            QApplication::processEvents();
            if (!principal->trvForms(destino)->isVisible() || !naFicha())
                faltas << QStringLiteral("%1 na árvore da pasta %2 não abre a pasta %3 com o foco na sua ficha")
                              .arg(tecla == Qt::Key_Tab ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"))
                              .arg(f)
                              .arg(destino);
        }
    }
    return faltas;
}

// Opens the row's window as the user opens it (a sheet from its node, beside the widest
// navigator where asked) and hands it to the check while it is up; a record list is
// checked again with a new record open through its Incluir, then left with Cancelar.
// The faults found, those of the new record marked; none when the window did not open
// (the failure told).
std::optional<QStringList> Confere_Linha(const Janela& linha, const std::function<QStringList(QWidget*)>& confere,
                                         bool largo) {
    Programa& programa = Programa::Um();
    if (!programa.principal) {
        ADD_FAILURE() << "o programa não começou";
        return std::nullopt;
    }
    QStringList faltas;
    bool vista = false;
    const Verifica verifica = [&](QWidget* janela, QWidget*) {
        vista = janela != nullptr;
        if (janela)
            faltas << confere(janela);
    };
    if (linha.abre) {
        linha.abre(verifica);
    } else {
        const QString codigo = Codigo_Da_Linha(linha.nome);
        const auto d = programa.declaracaoDaFicha.find(codigo);
        if (d == programa.declaracaoDaFicha.end()) {
            ADD_FAILURE() << "nenhuma declaração da prova tem a ficha";
            return std::nullopt;
        }
        QWidget* janela = programa.AbreFicha(codigo, d->second);
        if (!janela) {
            ADD_FAILURE() << programa.tela.Textos().join('|').toStdString();
            return std::nullopt;
        }
        std::optional<NavegadorLargo> navegador;
        if (largo)
            navegador.emplace(programa.principal, linha.nome);
        if (linha.prepara)
            linha.prepara(janela);
        verifica(janela, programa.principal);
        if (auto* incluir = janela->findChild<QPushButton*>(QStringLiteral("cmdIncluir"));
            !linha.prepara && incluir && incluir->isVisible() && incluir->isEnabled()) {
            QTest::mouseClick(incluir, Qt::LeftButton);
            QApplication::processEvents();
            for (const QString& f : confere(janela))
                faltas << QStringLiteral("com um registro novo: ") + f;
            if (auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar")); cancelar && cancelar->isEnabled())
                QTest::mouseClick(cancelar, Qt::LeftButton);
            QApplication::processEvents();
        }
        if (linha.desfaz)
            linha.desfaz(janela);
    }
    if (!vista) {
        ADD_FAILURE() << "a janela não apareceu";
        return std::nullopt;
    }
    return faltas;
}

TEST_P(Tabulacao, SegueALeituraEMostraOFoco) {
    MDIVorn* principal = Programa::Um().principal;
    const auto faltas = Confere_Linha(
        GetParam(),
        [principal](QWidget* janela) {
            // A sheet's frame in the document area keeps its Tab to itself.
            QWidget* escopo = janela;
            if (auto* moldura = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
                escopo = moldura;
            if (janela != principal)
                return Confere_Tabulacao(escopo);
            QList<QWidget*> pastas;
            for (int i = 0; i < 7; ++i)
                pastas << principal->cmdForms(i);
            // The walk first, then the folders: each activates the main window itself.
            QStringList achadas = Confere_Tabulacao(escopo, false, pastas);
            achadas << Confere_Pastas(principal);
            return achadas;
        },
        true);
    ASSERT_TRUE(faltas.has_value());
    EXPECT_TRUE(faltas->isEmpty()) << faltas->join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Janelas, Tabulacao, ::testing::ValuesIn(Todas_Janelas()),
                         [](const ::testing::TestParamInfo<Janela>& i) { return i.param.nome; });

// ---- every sheet at its start whatever was open before it, and as it was after a menu or a box

// Shows a declaration that holds every sheet named; its id, or 0 with the failure told.
qint32 Mostra_Declaracao_Com(const QStringList& codigos) {
    Programa& programa = Programa::Um();
    static std::map<qint32, QStringList> fichas; // each declaration's sheets, read once
    std::set<qint32> ids;
    for (const auto& [codigo, id] : programa.declaracaoDaFicha)
        ids.insert(id);
    for (const qint32 id : ids) {
        if (!fichas.count(id)) {
            programa.Mostra(id);
            fichas[id] = Codigos_Fichas_Declaracao();
        }
        if (std::all_of(codigos.cbegin(), codigos.cend(), [&](const QString& c) { return fichas[id].contains(c); })) {
            programa.Mostra(id);
            return id;
        }
    }
    QStringList todas;
    for (const auto& [id, c] : fichas)
        todas << QStringLiteral("%1: %2").arg(id).arg(c.join(QLatin1Char(' ')));
    ADD_FAILURE() << "nenhuma declaração tem as fichas " << codigos.join(QLatin1Char(' ')).toStdString() << "\n"
                  << todas.join(QLatin1Char('\n')).toStdString();
    return 0;
}

// The areas the user scrolls on a sheet: the document area, and the sheet's scrolled
// forms, grids and lists.
QList<QAbstractScrollArea*> Areas_Da_Ficha(QWidget* janela, MDIVorn* principal) {
    QList<QAbstractScrollArea*> areas{principal->Area()};
    for (QAbstractScrollArea* a : janela->findChildren<QAbstractScrollArea*>())
        if (a->isVisible() && !qobject_cast<QHeaderView*>(a))
            areas << a;
    return areas;
}

// Every area of the sheet scrolled by its bars as far as it goes (fim) or halfway, right
// and down, as a user reads its last columns and lines. True when a bar moved.
bool Rola_Ficha(QWidget* janela, MDIVorn* principal, bool fim) {
    bool rolou = false;
    for (QAbstractScrollArea* a : Areas_Da_Ficha(janela, principal))
        for (QScrollBar* barra : {a->horizontalScrollBar(), a->verticalScrollBar()}) {
            const int antes = barra->value();
            if (fim)
                barra->triggerAction(QAbstractSlider::SliderToMaximum);
            else
                barra->setValue((barra->minimum() + barra->maximum()) / 2);
            QApplication::processEvents();
            rolou = rolou || barra->value() != antes;
        }
    return rolou;
}

// Where every bar of the sheet's areas stands.
QString Posicao_Das_Vistas(QWidget* janela, MDIVorn* principal) {
    QStringList t;
    for (QAbstractScrollArea* a : Areas_Da_Ficha(janela, principal))
        t << QStringLiteral("%1 %2,%3")
                 .arg(a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className()) : a->objectName())
                 .arg(a->horizontalScrollBar()->value())
                 .arg(a->verticalScrollBar()->value());
    return t.join(QStringLiteral("; "));
}

// Where the sheet does not show its start: the document area away from the start of
// its contents, or a scrolled form of the sheet away from it though its focused control
// begins in view there.
QStringList Ficha_Fora_Do_Inicio(QWidget* janela, MDIVorn* principal) {
    QStringList faltas;
    QMdiArea* area = principal->Area();
    for (QScrollBar* barra : {area->horizontalScrollBar(), area->verticalScrollBar()})
        if (barra->value() != barra->minimum())
            faltas << QStringLiteral("a barra %1 da área de documentos está em %2 de [%3, %4]")
                          .arg(barra == area->horizontalScrollBar() ? QStringLiteral("horizontal")
                                                                    : QStringLiteral("vertical"))
                          .arg(barra->value())
                          .arg(barra->minimum())
                          .arg(barra->maximum());
    return faltas << Vista_Fora_Do_Inicio(janela, principal);
}

// Opens the sheet of the shown declaration as the user does, with the mouse: the button
// of its folder when that folder's tree is not the one shown (the folder then opens its
// first sheet), and the sheet's node, the group above it opened where it lies in one.
// The sheet window, or null with the failure told.
QWidget* Abre_Com_O_Mouse(MDIVorn* principal, const QString& codigo) {
    int pasta = -1;
    for (const LinhaFichaDeclaracao& f : Fichas_Declaracao) {
        if (f[FD_Codigo].isEmpty())
            break;
        if (f[FD_Codigo] == codigo)
            pasta = f[FD_Pasta].toInt();
    }
    if (pasta < 0 || pasta > Qtd_Pastas) {
        ADD_FAILURE() << codigo.toStdString() << " não está na lista de fichas da declaração";
        return nullptr;
    }
    principal->activateWindow();
    if (!teste::Espera([principal] { return QApplication::activeWindow() == principal; })) {
        ADD_FAILURE() << "a janela principal não ficou ativa";
        return nullptr;
    }
    QTreeWidget* arvore = principal->trvForms(pasta);
    if (arvore->isHidden()) {
        QPushButton* botao = principal->cmdForms(pasta);
        QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
        Espera_Moldura(principal);
    }
    if (!teste::Clica_No_Da_Ficha(arvore, codigo)) {
        ADD_FAILURE() << "a pasta " << pasta << " não tem o nó de " << codigo.toStdString();
        return nullptr;
    }
    QWidget* janela = principal->Janela_Filha();
    if (!janela || Ficha_Corrente != codigo) {
        ADD_FAILURE() << codigo.toStdString() << " não abriu: " << Programa::Um().tela.Textos().join('|').toStdString();
        return nullptr;
    }
    return janela;
}

// The kind of a sheet window: the program's window it is made from (an identification
// form, a grid of one, two or three columns per period, a grid window of its own, a
// record list, a bound list, the refusal window).
QString Tipo_De_Janela(QWidget* janela) {
    const QMetaObject* m = janela->metaObject();
    while (m->superClass() && QLatin1String(m->superClass()->className()) != QLatin1String("QWidget"))
        m = m->superClass();
    const QString base = QLatin1String(m->className());
    if (base == QLatin1String("frmGenerico") && QLatin1String(janela->metaObject()->className()) == base)
        return janela->objectName();
    return base;
}

// Every sheet the navigator lists, of an annual and of a quarterly declaration, opened
// with the mouse after a sheet of each kind of window, that one scrolled right and down
// as far as it goes, beside the widest navigator: the new one opens at its start, its
// title and line names whole, and on a grid the value the user types next shows where it
// goes. Where the sheet is its folder's first, its folder's button opens it and the click
// on its node comes after, on the sheet already open.
TEST(Abertura, CadaFichaComecaNoInicioDepoisDeOutra) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    // A quarterly declaration whose quarters are assessed on presumed, real and arbitrated
    // profit and on the annual estimate, with every option: the sheets of each regime.
    ASSERT_TRUE(principal->Fecha_Declaracao_Tela());
    RegNovaDeclaracao trimestral = Escolhas(CNPJ_B, "9", "2", "1", "0", "0", "0101", "3112", "3241");
    for (auto* f : {&trimestral.In_Oper_Exterior, &trimestral.In_Doacoes_Eleitorais, &trimestral.In_Lucro_Exploracao,
                    &trimestral.In_Lucro_Exterior, &trimestral.In_Fundos_Clubes, &trimestral.In_FinorFinamFunres,
                    &trimestral.In_Ativo_Exterior, &trimestral.In_Oper_Exterior_Pessoa,
                    &trimestral.In_Comercio_Eletronico, &trimestral.In_Royalties_Recebidos,
                    &trimestral.In_Royalties_Pagos, &trimestral.In_Rendimentos_Brasil_Exterior,
                    &trimestral.In_Pagamentos_Brasil_Exterior, &trimestral.In_Inovacao_Tecnologica,
                    &trimestral.In_Capacitacao_Informatica, &trimestral.In_Repes_Recap, &trimestral.In_Polo_Manaus,
                    &trimestral.In_Refis, &trimestral.In_Participacao_Coligadas, &trimestral.In_Pj_Com_Exportadora,
                    &trimestral.In_Efetuou_Vendas_Exportadora, &trimestral.In_Isencao_Reducao, &trimestral.In_IPI,
                    &trimestral.In_Optante_RTT, &trimestral.In_PJ_Sujeita_Aliquota_CSLL_15})
        *f = "1";
    const qint32 idTrimestral = programa.Cria(trimestral, false);
    Enchedor().Preenche(idTrimestral);
    const std::shared_ptr<void> exclui(nullptr, [&](void*) {
        principal->Fecha_Declaracao_Tela();
        const Resultado r = Exclui_Declaracao(idTrimestral);
        EXPECT_TRUE(r.ok()) << r.descricao.toStdString();
    });
    const struct {
        const char* nome;
        qint32 id;
    } declaracoes[] = {
        {"anual", programa.declaracaoDaFicha.at(QStringLiteral("01"))},
        {"trimestral", idTrimestral},
    };
    for (const auto& declaracao : declaracoes) {
        SCOPED_TRACE(declaracao.nome);
        programa.Mostra(declaracao.id);
        NavegadorLargo largo(principal, declaracao.nome);
        const QStringList fichas = Codigos_Fichas_Declaracao();
        // The kind of window of every sheet.
        std::map<QString, QString> tipoDe;      // sheet -> kind
        std::map<QString, QStringList> daTipo;  // kind -> its sheets, in the navigator's order
        for (const QString& codigo : fichas) {
            QWidget* janela = Abre_Com_O_Mouse(principal, codigo);
            ASSERT_NE(janela, nullptr);
            tipoDe[codigo] = Tipo_De_Janela(janela);
            daTipo[tipoDe[codigo]] << codigo;
        }
        // Every sheet is to be opened after a sheet of each kind (after another one of its
        // own kind where it has one). The sheet just opened is the one before the next:
        // the walk goes on from the kind it stands on, to the sheet whose own kind has the
        // most openings left to come after it, and opens a sheet of a kind still waiting
        // only where none is left after its own.
        std::map<QString, QStringList> faltam; // kind before -> sheets still to open after it
        for (const auto& [tipo, dela] : daTipo)
            for (const QString& depois : fichas)
                if (!(dela.size() == 1 && dela.front() == depois))
                    faltam[tipo] << depois;
        const auto restantes = [&faltam] {
            return std::any_of(faltam.cbegin(), faltam.cend(), [](const auto& f) { return !f.second.isEmpty(); });
        };
        while (restantes()) {
            const QString antes = Ficha_Corrente;
            const QString tipo = tipoDe.at(antes);
            QStringList& lista = faltam[tipo];
            qsizetype escolha = -1;
            for (qsizetype i = 0; i < lista.size(); ++i)
                if (lista.at(i) != antes &&
                    (escolha < 0 || faltam[tipoDe.at(lista.at(i))].size() > faltam[tipoDe.at(lista.at(escolha))].size()))
                    escolha = i;
            if (escolha < 0) {
                // Nothing left to open after this kind: a sheet of the kind with the most
                // left, from which the walk goes on.
                const auto mais = std::max_element(faltam.cbegin(), faltam.cend(), [](const auto& a, const auto& b) {
                    return a.second.size() < b.second.size();
                });
                const QStringList& dela = daTipo.at(mais->first);
                ASSERT_NE(Abre_Com_O_Mouse(principal, dela.front() != antes ? dela.front() : dela.back()), nullptr);
                continue;
            }
            const QString depois = lista.takeAt(escolha);
            {
                SCOPED_TRACE(depois.toStdString() + " depois de " + antes.toStdString() + " (" + tipo.toStdString() + ")");
                // The sheet before, as the user leaves it: scrolled as far as it goes.
                QWidget* anterior = principal->Janela_Filha();
                ASSERT_NE(anterior, nullptr);
                Espera_Moldura(principal);
                Rola_Ficha(anterior, principal, true);
                QWidget* janela = Abre_Com_O_Mouse(principal, depois);
                ASSERT_NE(janela, nullptr);
                Espera_Moldura(principal);
                const QStringList faltas = Ficha_Fora_Do_Inicio(janela, principal);
                EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
                // On a grid, the value the user types next shows where it goes: the
                // cell's editor comes into view; Escape leaves the value as it was.
                auto* grade = qobject_cast<QTableView*>(QApplication::focusWidget());
                if (grade && janela->isAncestorOf(grade) &&
                    (grade->model()->flags(grade->currentIndex()) & Qt::ItemIsEditable)) {
                    QTest::keyClick(grade, Qt::Key_1);
                    QWidget* editor = nullptr;
                    if (teste::Espera([&] {
                            editor = QApplication::focusWidget();
                            return qobject_cast<QLineEdit*>(editor) && grade->isAncestorOf(editor);
                        })) {
                        QApplication::processEvents();
                        EXPECT_EQ(Foco_Fora_De_Vista(editor).toStdString(), "");
                    } else {
                        ADD_FAILURE() << "o valor digitado não abriu a célula";
                    }
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    QApplication::processEvents();
                }
            }
        }
    }
}

// The user opens a menu of the menu bar by its title and picks the item named, or,
// with none, leaves it with Escape (the menu, then the bar, which kept the keyboard).
void Usa_Menu(MDIVorn* principal, const char* menu, const char* item) {
    QMenuBar* barra = principal->menuBar();
    QAction* titulo = principal->Item(QLatin1String(menu));
    ASSERT_TRUE(barra && titulo) << menu;
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(titulo).center());
    ASSERT_TRUE(teste::Espera([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
        << "o menu " << menu << " não abriu";
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!item) {
        QTest::keyClick(popup, Qt::Key_Escape);
        ASSERT_TRUE(teste::Espera([] { return QApplication::activePopupWidget() == nullptr; }));
        if (QApplication::focusWidget() == barra)
            QTest::keyClick(barra, Qt::Key_Escape);
        return;
    }
    QAction* acao = principal->Item(QLatin1String(item));
    ASSERT_NE(acao, nullptr) << item;
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(acao).center());
}

// The next box or dialog the program shows, closed as the user does once it is up
// and framed: a click on its default button. The box is looked for at each turn of the
// event loop (the command that shows it runs inside the click that picks it); the
// watch ends with the object returned.
std::unique_ptr<QTimer> Fecha_Ao_Abrir(bool& fechada) {
    fechada = false;
    auto vigia = std::make_unique<QTimer>();
    vigia->setInterval(0);
    QObject::connect(vigia.get(), &QTimer::timeout, vigia.get(), [&fechada, t = vigia.get()] {
        QWidget* caixa = QApplication::activeModalWidget();
        if (!caixa || !caixa->isVisible())
            return;
        t->stop();
        Espera_Moldura(caixa);
        QPushButton* botao = nullptr;
        for (QPushButton* b : caixa->findChildren<QPushButton*>())
            if (b->isVisible() && (!botao || b->isDefault()))
                botao = b;
        ASSERT_NE(botao, nullptr) << caixa->objectName().toStdString();
        QTest::mouseClick(botao, Qt::LeftButton);
        fechada = true;
    });
    vigia->start();
    return vigia;
}

// Sheet 02 after a name of the longest the field takes typed in it, and a grid, a
// record list and a bound list, beside the widest navigator, as they open and
// scrolled by the user: a menu opened and left with Escape, and the web page's box
// (the system opens no address) opened and closed from the help menu, leave every view
// where it was; "Sobre", whose command closes the sheet and opens it again, shows it
// at its start.
TEST(Abertura, FichaComoEstavaDepoisDeUmMenuOuUmaCaixa) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    const qint32 id02 = programa.declaracaoDaFicha.at(QStringLiteral("02"));
    const QString consulta = QStringLiteral("Select No_Nome_Empresarial from DECLARACAO Where In_Declaracao = ?");
    const QVariant nomeAntes = Banco_Dados.Valor(consulta, {id02});
    const QString nome = QStringLiteral("EMPRESA DE DEMONSTRAÇÃO DE PRODUTOS ALIMENTÍCIOS, BEBIDAS E ARTIGOS DE "
                                        "CONVENIÊNCIA DO NORTE E DO NORDESTE DO BRASIL & FILHOS COMÉRCIO E INDÚSTRIA "
                                        "LIMITADA")
                             .left(150);
    ASSERT_EQ(nome.size(), 150);
    {
        // The name typed over the old one, then the sheet left for another.
        programa.Mostra(id02);
        QWidget* janela = Abre_Na_Janela_Ativa(QStringLiteral("02"));
        ASSERT_NE(janela, nullptr);
        auto* campo = janela->findChild<QLineEdit*>(QStringLiteral("TDBTNome"));
        ASSERT_NE(campo, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), campo);
        campo->selectAll();
        QTest::keyClicks(campo, nome);
        ASSERT_EQ(campo->text(), nome);
        ASSERT_NE(Abre_Na_Janela_Ativa(QStringLiteral("03")), nullptr);
        ASSERT_EQ(Banco_Dados.Valor(consulta, {id02}).toString(), nome);
    }
    // The program's boxes shown as the program shows them, over a system that opens no
    // address; afterwards, the test's boxes, the system and the name as they were.
    TelaQt qt;
    DefineTela(&qt);
    const auto semSistema = std::exchange(Abre_No_Sistema, [](const QUrl&) { return false; });
    const std::shared_ptr<void> restaura(nullptr, [&](void*) {
        Abre_No_Sistema = semSistema;
        DefineTela(&programa.tela);
        programa.Mostra(id02);
        principal->Fecha_Declaracao_Tela();
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = ? Where In_Declaracao = ?"),
                            {nomeAntes, id02});
    });
    for (const char* ficha : {"02", "12A", "50", "24"}) {
        const QString codigo = QLatin1String(ficha);
        ASSERT_NE(Mostra_Declaracao_Com({codigo}), 0);
        NavegadorLargo largo(principal, ficha);
        for (const bool rolada : {false, true}) {
            SCOPED_TRACE(std::string(ficha) + (rolada ? " rolada" : " como abre"));
            QWidget* janela = Abre_Na_Janela_Ativa(codigo);
            ASSERT_NE(janela, nullptr);
            Espera_Moldura(principal);
            QPointer<QWidget> foco = QApplication::focusWidget();
            ASSERT_TRUE(foco && janela->isAncestorOf(foco));
            if (rolada && !Rola_Ficha(janela, principal, false) && Tela_Simulada == QLatin1String("800x600"))
                ADD_FAILURE() << "nada rolou: a prova não vale nesta tela";
            const QString vista = Posicao_Das_Vistas(janela, principal);
            // Back in the sheet, the main window active again and framed.
            const auto devolvida = [&] {
                EXPECT_TRUE(teste::Espera([&] {
                    return QApplication::activeWindow() == principal && QApplication::focusWidget() == foco;
                })) << "o foco não voltou ao controle";
                Espera_Moldura(principal);
                QApplication::processEvents();
            };
            {
                SCOPED_TRACE("menu e Esc");
                Usa_Menu(principal, "mnuAjuda", nullptr);
                devolvida();
                EXPECT_EQ(Posicao_Das_Vistas(janela, principal).toStdString(), vista.toStdString());
            }
            {
                SCOPED_TRACE("caixa da página");
                bool fechada = false;
                const auto vigia = Fecha_Ao_Abrir(fechada);
                Usa_Menu(principal, "mnuAjuda", "mnuAcessoInternet");
                EXPECT_TRUE(teste::Espera([&fechada] { return fechada; }));
                devolvida();
                EXPECT_EQ(Posicao_Das_Vistas(janela, principal).toStdString(), vista.toStdString());
            }
        }
        {
            SCOPED_TRACE(std::string(ficha) + " Sobre");
            bool fechada = false;
            const auto vigia = Fecha_Ao_Abrir(fechada);
            Usa_Menu(principal, "mnuAjuda", "mnuSobre");
            EXPECT_TRUE(teste::Espera([&fechada] { return fechada; }));
            QWidget* janela = nullptr;
            EXPECT_TRUE(teste::Espera([&] {
                janela = principal->Janela_Filha();
                return QApplication::activeWindow() == principal && janela && Ficha_Corrente == codigo &&
                       janela->isAncestorOf(QApplication::focusWidget());
            })) << "a ficha não foi aberta de novo com o foco";
            Espera_Moldura(principal);
            QApplication::processEvents();
            if (janela) {
                const QStringList faltas = Ficha_Fora_Do_Inicio(janela, principal);
                EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
}

// ---- a click on what takes no typing leaves the focus where it was

// A combo's row chosen as a user chooses it: the list opened by a click on its arrow,
// the row reached with the keys and taken with Enter.
void Escolhe_Na_Lista(QComboBox* combo, const QString& trecho) {
    int linha = -1;
    for (int i = 0; i < combo->count() && linha < 0; ++i)
        if (combo->itemText(i).contains(trecho))
            linha = i;
    ASSERT_GE(linha, 0) << combo->objectName().toStdString() << " não tem \"" << trecho.toStdString() << "\"";
    QWidget* lista = Abre_Lista(combo);
    ASSERT_NE(lista, nullptr);
    QTest::keyClick(combo->view(), Qt::Key_Home);
    for (int i = 0; i < linha; ++i)
        QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    ASSERT_TRUE(teste::Espera([lista] { return !lista->isVisible(); }));
    ASSERT_EQ(combo->currentIndex(), linha);
}

// A click in a field, then the text typed there.
void Clica_E_Digita(QWidget* janela, const char* nome, const QString& texto) {
    auto* campo = janela->findChild<QLineEdit*>(QLatin1String(nome));
    ASSERT_TRUE(campo && campo->isVisible() && campo->isEnabled()) << nome;
    QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(campo->width() / 2, campo->height() / 2));
    ASSERT_TRUE(teste::Espera([campo] { return QApplication::focusWidget() == campo; })) << nome;
    QTest::keyClicks(campo, texto);
    QApplication::processEvents();
}

// A point of the widget where a click lands on it and on nothing inside it or over it,
// within the part of it in view; none when no such point lies on a coarse grid over it.
std::optional<QPoint> Ponto_Livre(QWidget* alvo) {
    QWidget* topo = alvo->window();
    const QRegion vista = alvo->visibleRegion();
    for (int passo : {8, 3})
        for (int y = passo / 2; y < alvo->height(); y += passo)
            for (int x = passo / 2; x < alvo->width(); x += passo) {
                const QPoint p(x, y);
                if (vista.contains(p) && topo->childAt(alvo->mapTo(topo, p)) == alvo)
                    return p;
            }
    return std::nullopt;
}

// A widget the user reads or sees through, where a click is no command and takes no
// typing: a caption (a text the user selects, or an address to follow, aside), a
// control closed to input, or a panel's background.
QString Tipo_Sem_Digitacao(QWidget* w) {
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return {}; // the toolkit's own parts of a control
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return {};
    if (!w->isEnabled())
        return QStringLiteral("no controle fechado");
    if (auto* rotulo = qobject_cast<QLabel*>(w)) {
        if (rotulo->textInteractionFlags() & Qt::TextSelectableByMouse || rotulo->text().contains(QLatin1String("<a ")) ||
            rotulo->cursor().shape() == Qt::PointingHandCursor)
            return {};
        return QStringLiteral("no rótulo");
    }
    if (w->metaObject() == &QWidget::staticMetaObject || w->metaObject() == &QFrame::staticMetaObject ||
        (qobject_cast<QGroupBox*>(w) && !static_cast<QGroupBox*>(w)->isCheckable()))
        return QStringLiteral("no fundo de");
    return {};
}

// The first and the last control of the window that take typing, in Tab's order (a
// grid, a list or a button where the window has none).
QList<QWidget*> Campos_Das_Pontas(QWidget* janela) {
    QList<QWidget*> campos, outros;
    for (QWidget* w = janela->nextInFocusChain(); w && w != janela; w = w->nextInFocusChain()) {
        if (!janela->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (auto* campo = qobject_cast<QLineEdit*>(w); (campo && !campo->isReadOnly()) || qobject_cast<QComboBox*>(w))
            campos << w;
        else
            outros << w;
    }
    if (campos.isEmpty())
        campos = outros.mid(0, 1);
    if (campos.size() > 2)
        campos = {campos.first(), campos.last()};
    return campos;
}

// Where the focus went while the step ran and its events were handled (a focus given
// back from within a focus change is told first); empty when it never moved.
QStringList Passagens_Do_Foco(const std::function<void()>& passo) {
    QStringList passagens;
    const auto nome = [](const QWidget* w) {
        if (!w)
            return QStringLiteral("nenhum controle");
        return (w->objectName().isEmpty() ? QString() : w->objectName() + QLatin1Char(' ')) +
               QLatin1String(w->metaObject()->className());
    };
    const QMetaObject::Connection c = QObject::connect(
        qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* agora) { passagens << nome(agora); });
    passo();
    QApplication::processEvents();
    QObject::disconnect(c);
    return passagens;
}

// The focus put in the window's first field, then in its last: each time a click on
// each caption, closed control and panel background of the window in view leaves the
// focus in that field.
QStringList Cliques_Fora_Dos_Campos(QWidget* janela) {
    QWidget* topo = janela->window();
    topo->activateWindow();
    if (!teste::Espera([topo] { return QApplication::activeWindow() == topo; }))
        return {QStringLiteral("a janela não ficou ativa")};
    QStringList faltas;
    int cliques = 0;
    for (const QPointer<QWidget> campo : Campos_Das_Pontas(janela)) {
        if (!campo)
            continue;
        campo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // A control that hands the focus on as it takes it (a folder's button): the
        // walk starts where the focus went.
        QPointer<QWidget> foco = QApplication::focusWidget();
        if (!foco || !topo->isAncestorOf(foco))
            return faltas << QStringLiteral("%1 não tomou o foco").arg(campo->objectName());
        QList<QPointer<QWidget>> alvos;
        for (QWidget* w : janela->findChildren<QWidget*>())
            alvos << w;
        for (const QPointer<QWidget>& alvo : alvos) {
            if (!alvo || !alvo->isVisible() || alvo->isWindow())
                continue;
            const QString tipo = Tipo_Sem_Digitacao(alvo);
            if (tipo.isEmpty())
                continue;
            const std::optional<QPoint> ponto = Ponto_Livre(alvo);
            if (!ponto)
                continue;
            // A form's caption has no name of its own: its text names it.
            QString nome = alvo->objectName();
            if (auto* rotulo = qobject_cast<QLabel*>(alvo); rotulo && nome.isEmpty())
                nome = QLatin1Char('"') + rotulo->text() + QLatin1Char('"');
            const QStringList passagens =
                Passagens_Do_Foco([&alvo, &ponto] { QTest::mouseClick(alvo, Qt::LeftButton, {}, *ponto); });
            ++cliques;
            if (!foco)
                return faltas << QStringLiteral("um clique %1 %2 fechou o campo com o foco").arg(tipo, nome);
            // The focus neither left the field nor came back to it: the field's check on
            // leaving did not run, and its caret stays where the user left it.
            if (!passagens.isEmpty()) {
                faltas << QStringLiteral("um clique %1 %2 tirou o foco de %3 (passou por %4)")
                              .arg(tipo, nome, foco->objectName(), passagens.join(QStringLiteral("; ")));
                foco->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
            }
        }
    }
    std::cout << janela->objectName().toStdString() << ": " << cliques << " cliques\n";
    return faltas;
}

// Sheet 54 as a user fills a record, and sheet 50 with a partner's name typed: a click
// on a closed field, on a caption or on the panel's background, then a key: the key
// goes to the field the user was typing in, and the fields before it keep what was
// typed.
TEST(Foco, CliqueForaDosCamposDeixaOFocoOndeEstava) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    const auto Fonte54 = [](QWidget* janela) {
        Clica_E_Digita(janela, "TDBMNu_CNPJ", QStringLiteral("11444777000161"));
        Clica_E_Digita(janela, "TDBTNo_PJ", QStringLiteral("FONTE PAGADORA"));
        Escolhe_Na_Lista(janela->findChild<QComboBox*>(QStringLiteral("cmbOrgaoPublico")), QStringLiteral("Não"));
        Escolhe_Na_Lista(janela->findChild<QComboBox*>(QStringLiteral("cmbCodReceita")), QStringLiteral("1708"));
        Clica_E_Digita(janela, "TDBNVa_Rendimento_Bruto", QStringLiteral("1000"));
    };
    const auto Socio50 = [](QWidget* janela) { Clica_E_Digita(janela, "TDBTNo_PF_PJ", QStringLiteral("SOCIO")); };
    const struct {
        const char* ficha;
        std::function<void(QWidget*)> preenche;
        const char* campo;  // where the user types last
        const char* outro;  // a field typed before, and its text
        const char* texto;
        const char* alvo;   // what is clicked
        const char* tecla;
        bool fechado;       // the target is closed to input
    } cliques[] = {
        {"54", Fonte54, "TDBNVa_Rendimento_Bruto", "TDBMNu_CNPJ", "11.444.777/0001-61", "TDBNVa_ContPrev", "7", true},
        {"54", Fonte54, "TDBNVa_Rendimento_Bruto", "TDBMNu_CNPJ", "11.444.777/0001-61", "lblTDBNVa_IRRF", "7", false},
        {"54", Fonte54, "TDBNVa_Rendimento_Bruto", "TDBMNu_CNPJ", "11.444.777/0001-61", "Picture3", "7", false},
        {"50", Socio50, "TDBTNo_PF_PJ", "TDBTNo_PF_PJ", "SOCIO", "lblcmbIn_Qualificacao_Socio", "A", false},
        {"50", Socio50, "TDBTNo_PF_PJ", "TDBTNo_PF_PJ", "SOCIO", "Picture3", "A", false},
    };
    for (const auto& c : cliques) {
        SCOPED_TRACE(std::string(c.ficha) + " " + c.alvo);
        Mostra_Declaracao_Da_Ficha(QLatin1String(c.ficha));
        QWidget* janela = Abre_Na_Janela_Ativa(QLatin1String(c.ficha));
        ASSERT_NE(janela, nullptr);
        Espera_Moldura(programa.principal);
        auto* incluir = janela->findChild<QPushButton*>(QStringLiteral("cmdIncluir"));
        auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
        ASSERT_TRUE(incluir && cancelar);
        QTest::mouseClick(incluir, Qt::LeftButton);
        ASSERT_TRUE(teste::Espera([cancelar] { return cancelar->isVisible() && cancelar->isEnabled(); }));
        c.preenche(janela);
        auto* campo = janela->findChild<QLineEdit*>(QLatin1String(c.campo));
        auto* outro = janela->findChild<QLineEdit*>(QLatin1String(c.outro));
        auto* alvo = janela->findChild<QWidget*>(QLatin1String(c.alvo));
        ASSERT_TRUE(campo && outro && alvo);
        ASSERT_EQ(outro->text().toStdString(), c.texto);
        ASSERT_EQ(QApplication::focusWidget(), campo);
        ASSERT_EQ(alvo->isEnabled(), !c.fechado);
        const QString antes = campo->text();
        const std::optional<QPoint> ponto = Ponto_Livre(alvo);
        ASSERT_TRUE(ponto.has_value());
        const QStringList passagens = Passagens_Do_Foco([&] { QTest::mouseClick(alvo, Qt::LeftButton, {}, *ponto); });
        EXPECT_TRUE(passagens.isEmpty()) << passagens.join(QStringLiteral("; ")).toStdString();
        QWidget* foco = QApplication::focusWidget();
        EXPECT_EQ(foco, campo) << (foco ? foco->objectName().toStdString() : "nenhum");
        QTest::keyClicks(foco, QLatin1String(c.tecla));
        QApplication::processEvents();
        if (outro != campo) {
            EXPECT_EQ(outro->text().toStdString(), c.texto);
        }
        // The key joins what the field held (where the click before the typing put the
        // caret).
        const QLatin1Char tecla(*c.tecla);
        EXPECT_EQ(campo->text().count(tecla), antes.count(tecla) + 1)
            << antes.toStdString() << " -> " << campo->text().toStdString();
        // A click on a field that takes typing still gives it the focus.
        QTest::mouseClick(outro, Qt::LeftButton, {}, QPoint(outro->width() / 2, outro->height() / 2));
        EXPECT_TRUE(teste::Espera([outro] { return QApplication::focusWidget() == outro; }));
        QTest::mouseClick(cancelar, Qt::LeftButton);
        QApplication::processEvents();
    }
}

// A grid sheet: a click on a cell makes it the current one and gives the grid the focus;
// a click on the sheet's title and on its panel's background then leaves both as they
// were.
TEST(Foco, CliqueNaCelulaEscolheAEOTituloNaoMexe) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    Mostra_Declaracao_Da_Ficha(QStringLiteral("06A"));
    QWidget* janela = Abre_Na_Janela_Ativa(QStringLiteral("06A"));
    ASSERT_NE(janela, nullptr);
    Espera_Moldura(programa.principal);
    auto* grade = janela->findChild<QTableView*>(QStringLiteral("split1"));
    ASSERT_TRUE(grade && grade->isVisible());
    grade->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(teste::Espera([grade] { return QApplication::focusWidget() == grade; }));
    // The next cell that takes a value, as the sheet's Down finds it; then back.
    const QModelIndex primeira = grade->currentIndex();
    QTest::keyClick(grade, Qt::Key_Down);
    const QModelIndex segunda = grade->currentIndex();
    QTest::keyClick(grade, Qt::Key_Up);
    ASSERT_TRUE(primeira.isValid() && segunda.isValid() && segunda != primeira);
    ASSERT_EQ(grade->currentIndex(), primeira);
    // The focus in the navigator's open tree, as after the click that opened the sheet.
    QWidget* arvore = nullptr;
    for (int f = 0; f <= Qtd_Pastas && !arvore; ++f)
        if (programa.principal->trvForms(f)->isVisible())
            arvore = programa.principal->trvForms(f);
    ASSERT_NE(arvore, nullptr);
    arvore->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(teste::Espera([arvore] { return QApplication::focusWidget() == arvore; }));
    grade->scrollTo(segunda);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(segunda).center());
    ASSERT_TRUE(teste::Espera([grade] { return QApplication::focusWidget() == grade; }));
    EXPECT_EQ(grade->currentIndex(), segunda);
    // The title always shows; the grid's frame and the window's background only where
    // the grid leaves them a margin.
    for (QWidget* alvo : {janela->findChild<QWidget*>(QStringLiteral("lblCaption")),
                          janela->findChild<QWidget*>(QStringLiteral("Picture1")), janela}) {
        ASSERT_NE(alvo, nullptr);
        SCOPED_TRACE(alvo->objectName().toStdString());
        const std::optional<QPoint> ponto = Ponto_Livre(alvo);
        if (alvo->objectName() == QLatin1String("lblCaption")) {
            ASSERT_TRUE(ponto.has_value());
        }
        if (!ponto)
            continue;
        const QStringList passagens = Passagens_Do_Foco([&] { QTest::mouseClick(alvo, Qt::LeftButton, {}, *ponto); });
        EXPECT_TRUE(passagens.isEmpty()) << passagens.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(QApplication::focusWidget(), grade);
        EXPECT_EQ(grade->currentIndex(), segunda);
    }
}

// Every window of the table, and each record list with a new record open: the focus
// in the first field, a click on each caption, closed control and panel background
// leaves it there.
class CliqueForaDosCampos : public ::testing::TestWithParam<Janela> {};

TEST_P(CliqueForaDosCampos, FocoFicaOndeEstava) {
    const auto faltas = Confere_Linha(
        GetParam(),
        [](QWidget* janela) {
            Espera_Moldura(janela);
            return Cliques_Fora_Dos_Campos(janela);
        },
        false);
    ASSERT_TRUE(faltas.has_value());
    EXPECT_TRUE(faltas->isEmpty()) << faltas->join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Janelas, CliqueForaDosCampos, ::testing::ValuesIn(Todas_Janelas()),
                         [](const ::testing::TestParamInfo<Janela>& i) { return i.param.nome; });

// ---- the quarterly sheets: keys between their input lines, the line beside the cursor

// The row of the line names that stands beside the grid's current cell, where the eye
// reads the cell's line: -1 when the cell is not shown whole in its half.
int Linha_Ao_Lado(QTableView* nomes, QTableView* valores) {
    const QRect celula = valores->visualRect(valores->currentIndex());
    if (!valores->viewport()->rect().contains(celula))
        return -1;
    const QPoint meio = valores->viewport()->mapTo(nomes->window(), celula.center());
    return nomes->rowAt(nomes->viewport()->mapFrom(nomes->window(), meio).y());
}

// The number a line's name begins with ("06.Ganhos…": 6), 0 for a heading.
int Numero_Da_Linha(QTableView* nomes, int linha) {
    return nomes->model()->index(linha, 0).data().toString().section(QLatin1Char('.'), 0, 0).toInt();
}

// Up, Down and Enter on the quarterly sheets, from the first input cell the sheet
// opens on, as a user fills them in: Down and Enter go on to the next line that takes a
// value typed (a computed line open to typing is passed over), Up back to the nearest
// line above that takes one, computed open to typing included; Enter on the last input
// line goes on to the next quarter's first. The line whose name stands beside the cursor
// is at every stop the cursor's line, down to the sheet's last, and what the user types
// there is kept by that line.
TEST(Trimestrais, TeclasEntreAsLinhasDeEntrada) {
    struct Passo {
        Qt::Key tecla;
        int vezes;
        int linha;   // the line reached, by its number
        int coluna;  // the value column, 2 for the first quarter
    };
    struct Ficha {
        const char* codigo;
        std::vector<Passo> passos;
    };
    // The lines that take no value in these declarations: 14A 12, 13 and 29, 18A 22 and
    // 23, closed by the sheets' rules for the quarters' form of taxation.
    const Ficha fichas[] = {
        {"14A",
         {{Qt::Key_Down, 3, 4, 2}, {Qt::Key_Down, 1, 6, 2}, {Qt::Key_Up, 1, 5, 2}, {Qt::Key_Return, 1, 6, 2},
          {Qt::Key_Return, 6, 14, 2}, {Qt::Key_Down, 9, 23, 2}, {Qt::Key_Down, 1, 27, 2}, {Qt::Key_Up, 1, 26, 2},
          {Qt::Key_Up, 1, 25, 2}, {Qt::Key_Up, 1, 23, 2}, {Qt::Key_Return, 1, 27, 2}, {Qt::Key_Down, 4, 32, 2},
          {Qt::Key_Down, 1, 34, 2}, {Qt::Key_Down, 2, 36, 2}, {Qt::Key_Up, 1, 35, 2}, {Qt::Key_Return, 1, 36, 2},
          {Qt::Key_Return, 1, 1, 3}}},
        {"15",
         {{Qt::Key_Down, 4, 5, 2}, {Qt::Key_Down, 1, 7, 2}, {Qt::Key_Up, 1, 6, 2}, {Qt::Key_Return, 1, 7, 2},
          {Qt::Key_Down, 11, 18, 2}, {Qt::Key_Down, 1, 20, 2}, {Qt::Key_Down, 2, 25, 2}, {Qt::Key_Up, 1, 24, 2},
          {Qt::Key_Up, 1, 23, 2}, {Qt::Key_Up, 1, 21, 2}, {Qt::Key_Return, 1, 25, 2}, {Qt::Key_Down, 5, 30, 2},
          {Qt::Key_Down, 1, 32, 2}, {Qt::Key_Down, 2, 34, 2}, {Qt::Key_Up, 1, 33, 2}, {Qt::Key_Return, 1, 34, 2},
          {Qt::Key_Return, 1, 1, 3}}},
        {"18A",
         {{Qt::Key_Down, 1, 2, 2}, {Qt::Key_Down, 1, 6, 2}, {Qt::Key_Up, 1, 5, 2}, {Qt::Key_Up, 3, 2, 2},
          {Qt::Key_Return, 1, 6, 2}, {Qt::Key_Down, 1, 8, 2}, {Qt::Key_Down, 1, 20, 2}, {Qt::Key_Up, 1, 19, 2},
          {Qt::Key_Return, 1, 20, 2}, {Qt::Key_Down, 1, 26, 2}, {Qt::Key_Up, 1, 25, 2}, {Qt::Key_Up, 1, 20, 2},
          {Qt::Key_Return, 1, 26, 2}, {Qt::Key_Down, 7, 34, 2}, {Qt::Key_Up, 1, 33, 2}, {Qt::Key_Return, 1, 34, 2},
          {Qt::Key_Return, 1, 1, 3}}},
    };
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    for (const Ficha& f : fichas) {
        SCOPED_TRACE(f.codigo);
        const QString codigo = QLatin1String(f.codigo);
        const auto d = programa.declaracaoDaFicha.find(codigo);
        ASSERT_NE(d, programa.declaracaoDaFicha.end());
        QWidget* janela = programa.AbreFicha(codigo, d->second);
        ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
        Espera_Moldura(janela);
        auto* nomes = janela->findChild<QTableView*>(QStringLiteral("split0"));
        auto* valores = janela->findChild<QTableView*>(QStringLiteral("split1"));
        ASSERT_TRUE(nomes && valores);
        const auto linhaAtual = [&] { return Numero_Da_Linha(nomes, valores->currentIndex().row()); };
        ASSERT_EQ(linhaAtual(), 1);
        QStringList faltas;
        // What the user types on the line named beside the cursor, kept by that line
        // once the next key has stored it.
        QPersistentModelIndex digitado;
        QString texto;
        const auto digita = [&] {
            const int aoLado = Linha_Ao_Lado(nomes, valores);
            digitado = QPersistentModelIndex();
            if (aoLado < 0)
                return;
            texto = QString::number(Numero_Da_Linha(nomes, aoLado));
            digitado = valores->model()->index(aoLado, valores->currentIndex().column());
            // Key by key where the focus is: the first opens the cell's editor.
            for (const QChar c : texto)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        };
        const auto confere = [&] {
            const QString guardado = digitado.data(Qt::EditRole).toString().trimmed();
            if (digitado.isValid() && guardado != texto)
                faltas << QStringLiteral("a linha %1 guarda \"%2\"; foi digitado \"%3\" ao lado do seu nome")
                              .arg(Numero_Da_Linha(nomes, digitado.row()))
                              .arg(guardado, texto);
        };
        digita();
        for (const Passo& p : f.passos) {
            for (int v = 0; v < p.vezes; ++v) {
                QTest::keyClick(QApplication::focusWidget(), p.tecla);
                if (v == 0)
                    confere();
                const int aoLado = Linha_Ao_Lado(nomes, valores);
                if (aoLado != valores->currentIndex().row())
                    faltas << QStringLiteral("a linha %1 tem o cursor, a %2 o nome ao lado")
                                  .arg(linhaAtual())
                                  .arg(aoLado < 0 ? QStringLiteral("(fora da vista)")
                                                  : QString::number(Numero_Da_Linha(nomes, aoLado)));
            }
            if (linhaAtual() != p.linha || valores->currentIndex().column() != p.coluna)
                faltas << QStringLiteral("%1 x%2 para a linha %3 na coluna %4; chegou à %5 na %6")
                              .arg(QKeySequence(p.tecla).toString())
                              .arg(p.vezes)
                              .arg(p.linha)
                              .arg(p.coluna)
                              .arg(linhaAtual())
                              .arg(valores->currentIndex().column());
            digita();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        confere();
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    }
}

QString Numero_Mostrado(const QString& texto);

// Where the grid's current cell and the start of its line's name stand against the
// document area, as faults: none when the cell is whole in view and the name's first
// characters beside it.
QStringList Nome_E_Celula_Fora_Da_Vista(MDIVorn* principal, QTableView* nomes, QTableView* valores) {
    const QWidget* area = principal->findChild<QMdiArea*>()->viewport();
    const QRect vista(area->mapToGlobal(QPoint(0, 0)), area->size());
    const QModelIndex atual = valores->currentIndex();
    const auto global = [](const QTableView* v, const QRect& r) {
        return QRect(v->viewport()->mapToGlobal(r.topLeft()), r.size());
    };
    const QRect celula = global(valores, valores->visualRect(atual));
    const QRect valoresAVista = global(valores, valores->viewport()->rect()).intersected(vista);
    const QRect nome = global(nomes, nomes->visualRect(nomes->model()->index(atual.row(), 0)));
    const QRect inicio(nome.topLeft(), QSize(qMin(nome.width(), 3 * nomes->fontMetrics().averageCharWidth()), nome.height()));
    const QRect nomesAVista = global(nomes, nomes->viewport()->rect()).intersected(vista);
    QStringList faltas;
    const auto texto = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!valoresAVista.contains(celula))
        faltas << QStringLiteral("a célula da linha %1 na coluna %2 (%3) não está inteira à vista (%4)")
                      .arg(Numero_Da_Linha(nomes, atual.row()))
                      .arg(atual.column())
                      .arg(texto(celula), texto(valoresAVista));
    if (!nomesAVista.contains(inicio))
        faltas << QStringLiteral("o início do nome da linha %1 (%2) não está à vista (%3)")
                      .arg(Numero_Da_Linha(nomes, atual.row()))
                      .arg(texto(inicio), texto(nomesAVista));
    return faltas;
}

// The quarterly sheets 14A, 15 and 18A, and a sheet of each other grid window, with the
// navigator as narrow as it goes, as wide as it was, half way and as wide as it goes: a
// digit typed in the first cell and in each one Right reaches from there, as the user
// moves, shows beside the start of its line's name, both in the document area; then a
// click on the name of a line below and a value typed: the value goes to that line, in
// the column the cursor was in.
TEST(Trimestres, ValorENomeDaLinhaAVistaQualquerQueSejaONavegador) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    auto* divisor = principal->findChild<QSplitter*>(QStringLiteral("divisorNavegador"));
    auto* navegador = principal->findChild<QWidget*>(QStringLiteral("picTreeView"));
    ASSERT_TRUE(divisor && navegador);
    // The navigator as a declaration shows it.
    programa.Mostra(programa.declaracaoDaFicha.at(QStringLiteral("14A")));
    ASSERT_TRUE(teste::Espera([navegador] { return navegador->isVisible(); }));
    const QList<int> antes = divisor->sizes();
    const std::shared_ptr<void> volta(nullptr, [&](void*) { divisor->setSizes(antes); });
    const std::set<int> larguras = {navegador->minimumWidth(), antes.value(0),
                                    (navegador->minimumWidth() + navegador->maximumWidth()) / 2,
                                    navegador->maximumWidth()};
    // The quarterly sheets of one value column, and a sheet of each other grid window:
    // two and three value columns a period, and the estimate window.
    for (const char* ficha : {"14A", "15", "18A", "04A", "21", "11"}) {
        SCOPED_TRACE(ficha);
        const QString codigo = QLatin1String(ficha);
        const auto d = programa.declaracaoDaFicha.find(codigo);
        ASSERT_NE(d, programa.declaracaoDaFicha.end());
        for (const int largura : larguras) {
            SCOPED_TRACE("navegador de " + std::to_string(largura) + " pixels");
            principal->Fecha_Declaracao_Tela();
            QWidget* janela = programa.AbreFicha(codigo, d->second);
            ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
            divisor->setSizes({largura, antes.value(0) + antes.value(1) - largura});
            ASSERT_TRUE(teste::Espera([&] { return navegador->width() == largura; }));
            Espera_Moldura(principal);
            auto* nomes = janela->findChild<QTableView*>(QStringLiteral("split0"));
            auto* valores = janela->findChild<QTableView*>(QStringLiteral("split1"));
            ASSERT_TRUE(nomes && valores);
            ASSERT_TRUE(teste::Espera([valores] { return QApplication::focusWidget() == valores; }));
            QStringList faltas;
            for (int trimestre = 1; trimestre <= 4; ++trimestre) {
                if (trimestre > 1)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
                QApplication::processEvents();
                for (const QString& f : Nome_E_Celula_Fora_Da_Vista(principal, nomes, valores))
                    faltas << QStringLiteral("%1º trimestre: %2").arg(trimestre).arg(f);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
            Retrato(principal).save(QStringLiteral("%1/Trimestres-%2-navegador-%3-%4.png")
                                        .arg(Pasta_Figuras(), codigo)
                                        .arg(largura)
                                        .arg(Tela_Simulada));
            // A click on the name of a line below that takes a value, then a value typed.
            const QModelIndex atual = valores->currentIndex();
            int alvo = -1;
            for (int r = atual.row() + 2; r < valores->model()->rowCount() && alvo < 0; ++r)
                if ((valores->model()->index(r, atual.column()).flags() & Qt::ItemIsEditable) &&
                    nomes->viewport()->rect().contains(nomes->visualRect(nomes->model()->index(r, 0))))
                    alvo = r;
            ASSERT_GE(alvo, 0) << "nenhuma linha abaixo toma valor";
            const QRect nome = nomes->visualRect(nomes->model()->index(alvo, 0));
            QTest::mouseClick(nomes->viewport(), Qt::LeftButton, {}, QPoint(nome.left() + 6, nome.center().y()));
            QApplication::processEvents();
            EXPECT_EQ(valores->currentIndex(), valores->model()->index(alvo, atual.column()))
                << "o clique no nome da linha " << Numero_Da_Linha(nomes, alvo) << " levou o cursor à linha "
                << Numero_Da_Linha(nomes, valores->currentIndex().row()) << " na coluna "
                << valores->currentIndex().column();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
            QApplication::processEvents();
            for (const QString& f : Nome_E_Celula_Fora_Da_Vista(principal, nomes, valores))
                faltas << QStringLiteral("depois do clique no nome: ") + f;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(Numero_Mostrado(valores->model()->index(alvo, atual.column()).data().toString()).toStdString(),
                      "7.00")
                << "o 7 digitado depois do clique no nome da linha " << Numero_Da_Linha(nomes, alvo);
            EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        }
    }
    principal->Fecha_Declaracao_Tela();
}

// The quarterly sheets 04A and 18A beside the widest navigator, scrolled by their bar to
// the last quarter while the cursor stands in the first: a click on the name of a line
// that takes a value takes the cursor to that line in a quarter in view, the view
// stays where the user put it, and the value typed next goes there.
TEST(Trimestres, CliqueNoNomeFicaNoTrimestreAVista) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    auto* divisor = principal->findChild<QSplitter*>(QStringLiteral("divisorNavegador"));
    auto* navegador = principal->findChild<QWidget*>(QStringLiteral("picTreeView"));
    ASSERT_TRUE(divisor && navegador);
    programa.Mostra(programa.declaracaoDaFicha.at(QStringLiteral("04A")));
    ASSERT_TRUE(teste::Espera([navegador] { return navegador->isVisible(); }));
    const QList<int> antes = divisor->sizes();
    const std::shared_ptr<void> volta(nullptr, [&](void*) { divisor->setSizes(antes); });
    int roladas = 0;
    for (const char* ficha : {"04A", "18A"}) {
        SCOPED_TRACE(ficha);
        principal->Fecha_Declaracao_Tela();
        QWidget* janela = programa.AbreFicha(QLatin1String(ficha), programa.declaracaoDaFicha.at(QLatin1String(ficha)));
        ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
        const int largura = navegador->maximumWidth();
        divisor->setSizes({largura, antes.value(0) + antes.value(1) - largura});
        ASSERT_TRUE(teste::Espera([&] { return navegador->width() == largura; }));
        Espera_Moldura(principal);
        auto* nomes = janela->findChild<QTableView*>(QStringLiteral("split0"));
        auto* valores = janela->findChild<QTableView*>(QStringLiteral("split1"));
        ASSERT_TRUE(nomes && valores);
        ASSERT_TRUE(teste::Espera([valores] { return QApplication::focusWidget() == valores; }));
        QScrollBar* barra = valores->horizontalScrollBar();
        const auto aVista = [valores](int coluna) {
            const int x = valores->columnViewportPosition(coluna);
            return x >= 0 && x + valores->columnWidth(coluna) <= valores->viewport()->width();
        };
        const int primeira = valores->currentIndex().column();
        barra->triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        if (aVista(primeira))
            continue; // every quarter in view: nothing to scroll
        ++roladas;
        const int rolada = barra->value();
        // The first quarter the view shows whole.
        int coluna = valores->columnAt(0);
        while (coluna >= 0 && !aVista(coluna))
            coluna = valores->columnAt(valores->columnViewportPosition(coluna) + valores->columnWidth(coluna));
        ASSERT_GE(coluna, 0) << "nenhum trimestre inteiro à vista";
        int alvo = -1;
        for (int r = valores->currentIndex().row() + 2; r < valores->model()->rowCount() && alvo < 0; ++r)
            if ((valores->model()->index(r, coluna).flags() & Qt::ItemIsEditable) &&
                nomes->viewport()->rect().contains(nomes->visualRect(nomes->model()->index(r, 0))))
                alvo = r;
        ASSERT_GE(alvo, 0) << "nenhuma linha toma valor no trimestre à vista";
        const QRect nome = nomes->visualRect(nomes->model()->index(alvo, 0));
        QTest::mouseClick(nomes->viewport(), Qt::LeftButton, {}, QPoint(nome.left() + 6, nome.center().y()));
        QApplication::processEvents();
        const QModelIndex atual = valores->currentIndex();
        EXPECT_EQ(barra->value(), rolada) << "a vista voltou ao trimestre do cursor";
        EXPECT_EQ(atual.row(), alvo);
        EXPECT_EQ(atual.column(), coluna) << "o cursor não foi ao trimestre à vista";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(Numero_Mostrado(valores->model()->index(alvo, atual.column()).data().toString()).toStdString(), "7.00")
            << "o 7 digitado depois do clique no nome da linha " << Numero_Da_Linha(nomes, alvo);
    }
    EXPECT_GT(roladas, 0) << "nenhuma ficha rolou até o último trimestre ao lado do navegador mais largo";
    principal->Fecha_Declaracao_Tela();
}

// ---- every period of a sheet shows what the database holds

// The number the grid shows in a value cell ("1.000,00": 1000.00, "12,50 %": 12.50),
// or the text itself when it reads as no number; empty for a blank cell.
QString Numero_Mostrado(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty())
        return t;
    QString numero = t;
    if (numero.endsWith(QLatin1Char('%')))
        numero = numero.chopped(1).trimmed();
    numero.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = numero.toDouble(&ok);
    return ok ? QString::number(v, 'f', 2) : t;
}

// The sheets whose lines change by quarter, in declarations of each form of taxation and
// assessment that has them, the quarters of a declaration assessed under different
// regimes: each sheet opened from the navigator is filled in as the user fills it (a
// value typed on every line Enter stops at, down each quarter and on to the next, the
// sheets that carry values into others first), left and opened again. Every quarter's
// column then shows what the database holds, every line of it: no value stored and
// shown blank, none shown that is not stored; and each value typed is stored on the line
// and in the quarter where it was typed.
TEST(Trimestres, CadaColunaMostraOQueOBancoGuarda) {
    struct Caso {
        const char* nome;
        const char* forma;
        const char* apuracao;
        const char* qualificacao; // the entity's type for forms "6" and "7"
        const char* regimes;      // forms "8" and "9"
        const char* arbitrados;   // forms "3", "4" and "5"
        const char* refis = "0";  // with Refis, quarters assessed on the annual estimate
    };
    const Caso casos[] = {
        {"real trimestral", "1", "2", "1", "0000", "0000"},
        {"real/arbitrado anual", "4", "1", "1", "0000", "0110"},
        {"real/arbitrado trimestral", "4", "2", "1", "0000", "0110"},
        {"presumido/arbitrado, 1º trimestre arbitrado", "5", "2", "1", "0000", "1000"},
        {"presumido/real", "8", "2", "1", "3322", "0000"},
        {"presumido/real/arbitrado com Refis", "9", "2", "1", "3241", "0000", "1"},
        {"presumido", "2", "2", "1", "0000", "0000"},
        {"arbitrado", "3", "2", "1", "0000", "0000"},
        {"imune trimestral", "6", "2", "01", "0000", "0000"},
    };
    // In the order the values go from one to the next; the monthly sheets whose lines
    // change by month too.
    const QStringList fichas = QStringLiteral("14A 15 04A 11 12A 16 17 18A 18B 62A").split(QLatin1Char(' '));
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(principal->Fecha_Declaracao_Tela());
        RegNovaDeclaracao d = Escolhas(CNPJ_B, QLatin1String(caso.forma), QLatin1String(caso.apuracao),
                                       QLatin1String(caso.qualificacao), QStringLiteral("0"), QStringLiteral("0"),
                                       QStringLiteral("0101"), QStringLiteral("3112"), QLatin1String(caso.regimes),
                                       QLatin1String(caso.arbitrados));
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "1";
        d.In_Optante_RTT = "1";
        d.In_Refis = QLatin1String(caso.refis);
        const qint32 id = programa.Cria(d, false);
        const std::shared_ptr<void> exclui(nullptr, [&](void*) {
            principal->Fecha_Declaracao_Tela();
            const Resultado r = Exclui_Declaracao(id);
            EXPECT_TRUE(r.ok()) << r.descricao.toStdString();
        });
        // The estimate sheets with the balance-sheet basis chosen in every other month,
        // whose lines it changes.
        for (const char* tabela : {"PJ_IR_MENSAL_ESTIMATIVA", "PJ_CSLL_MENSAL_ESTIMATIVA"})
            Banco_Dados.Execute(QStringLiteral("Update %1 Set In_Forma_Calc = '1' Where In_Declaracao = ? "
                                               "And In_Mes % 2 = 0")
                                    .arg(QLatin1String(tabela)),
                                {id});
        programa.Mostra(id);
        const QStringList daDeclaracao = Codigos_Fichas_Declaracao();
        int vistas = 0;
        for (const QString& codigo : fichas) {
            if (!daDeclaracao.contains(codigo))
                continue;
            ++vistas;
            SCOPED_TRACE(codigo.toStdString());
            QWidget* janela = programa.AbreFicha(codigo, id);
            ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
            Espera_Moldura(janela);
            auto* nomes = janela->findChild<QTableView*>(QStringLiteral("split0"));
            auto* valores = janela->findChild<QTableView*>(QStringLiteral("split1"));
            ASSERT_TRUE(nomes && valores);
            // Down every quarter with Enter, a value typed at each stop: what was typed
            // on each line of each column.
            std::map<std::pair<int, int>, QString> digitados;
            for (int passos = 0; passos < 2000; ++passos) {
                const QModelIndex atual = valores->currentIndex();
                const int linha = Numero_Da_Linha(nomes, atual.row());
                ASSERT_TRUE(atual.isValid() && linha > 0) << "o cursor parou fora das linhas";
                const QString texto = QString::number(1000 - 10 * linha + atual.column());
                for (const QChar c : texto)
                    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                digitados[{linha, atual.column()}] = QString::number(texto.toDouble(), 'f', 2);
                if (QApplication::focusWidget() != valores || valores->currentIndex() == atual)
                    break;
            }
            // Left for sheet 01 and opened again.
            ASSERT_NE(programa.AbreFicha(QStringLiteral("01"), id), nullptr);
            janela = programa.AbreFicha(codigo, id);
            ASSERT_NE(janela, nullptr);
            Espera_Moldura(janela);
            nomes = janela->findChild<QTableView*>(QStringLiteral("split0"));
            valores = janela->findChild<QTableView*>(QStringLiteral("split1"));
            ASSERT_TRUE(nomes && valores);
            // The sheet's rows in the order of its columns.
            const QString tabela = Obtem_Dado_Ficha(codigo, TF_No_Tabela).toString();
            const QStringList campos = Nomes_Campos(tabela);
            const QString daFicha = campos.contains(QStringLiteral("In_Ficha"))
                                        ? QStringLiteral(" And In_Ficha = '%1'").arg(codigo)
                                        : QString();
            const QString periodo = campos.contains(QStringLiteral("In_Mes")) ? QStringLiteral("In_Mes")
                                                                               : QStringLiteral("In_Trimestre");
            db::Recordset rs = Banco_Dados.OpenRecordset(
                QStringLiteral("Select * from %1 Where In_Declaracao = %2%3 Order By %4, In_Coluna")
                    .arg(tabela)
                    .arg(id)
                    .arg(daFicha, periodo),
                db::dbOpenSnapshot);
            QStringList faltas;
            int coluna = 2;
            for (; !rs.Eof(); rs.MoveNext(), ++coluna) {
                const QString onde = QStringLiteral("%1 %2, coluna %3")
                                         .arg(periodo == QLatin1String("In_Mes") ? QStringLiteral("mês")
                                                                                 : QStringLiteral("trimestre"))
                                         .arg(rs.Valor(periodo).toInt())
                                         .arg(rs.Valor(QStringLiteral("In_Coluna")).toInt());
                for (int r = 0; r < nomes->model()->rowCount(); ++r) {
                    const int linha = Numero_Da_Linha(nomes, r);
                    if (linha <= 0)
                        continue;
                    const QVariant guardado = rs.Valor(QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')));
                    const QString banco = guardado.isNull() ? QString() : QString::number(guardado.toDouble(), 'f', 2);
                    const QString mostrado = Numero_Mostrado(valores->model()->index(r, coluna).data().toString());
                    const bool nada = banco.isEmpty() || banco.toDouble() == 0;
                    if (mostrado.isEmpty() ? !nada : mostrado != (banco.isEmpty() ? QStringLiteral("0.00") : banco))
                        faltas << QStringLiteral("%1, linha %2: o banco guarda %3, a grade mostra \"%4\"")
                                      .arg(onde)
                                      .arg(linha)
                                      .arg(banco.isEmpty() ? QStringLiteral("nada") : banco, mostrado);
                    const auto digitado = digitados.find({linha, coluna});
                    if (digitado != digitados.end() && digitado->second != banco)
                        faltas << QStringLiteral("%1, linha %2: foi digitado %3, o banco guarda %4")
                                      .arg(onde)
                                      .arg(linha)
                                      .arg(digitado->second, banco.isEmpty() ? QStringLiteral("nada") : banco);
                }
            }
            EXPECT_EQ(coluna, valores->model()->columnCount()) << "a grade não tem uma coluna por linha do banco";
            EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_GT(vistas, 0) << "a declaração não tem nenhuma das fichas";
    }
}

// ---- a click on a line that takes no typing

// Sheet 14A of a declaration whose quarters are presumed and arbitrated, in a session where
// no key has yet been typed in a grid: a click on a cell of a line that takes no typing
// (one that does not apply, a heading, a total) puts the cursor on a line that does, the
// highlight with it, and the value typed next lands where the highlight stands; the line
// clicked keeps what it showed.
TEST(Grade, CliqueNumaLinhaSemDigitacaoMostraOndeFicaOCursor) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    ASSERT_TRUE(principal->Fecha_Declaracao_Tela());
    const qint32 id = programa.Cria(Escolhas(CNPJ_B, "5", "2", "1", "0", "0", "0101", "3112", "0000", "1000"), false);
    const std::shared_ptr<void> exclui(nullptr, [&](void*) {
        principal->Fecha_Declaracao_Tela();
        const Resultado r = Exclui_Declaracao(id);
        EXPECT_TRUE(r.ok()) << r.descricao.toStdString();
    });
    Grade_Configurada = false;
    const struct {
        const char* nome;
        int linha;            // the line clicked by its number; 0: the heading before the next
        int depoisDe = 0;     // for a heading, the line it follows
    } cliques[] = {
        {"linha que não se aplica", 29},
        {"título", 0, 27},
        {"total", 24},
    };
    QWidget* janela = programa.AbreFicha(QStringLiteral("14A"), id);
    ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
    Espera_Moldura(principal);
    auto* nomes = janela->findChild<QTableView*>(QStringLiteral("split0"));
    auto* valores = janela->findChild<QTableView*>(QStringLiteral("split1"));
    ASSERT_TRUE(nomes && valores);
    const auto linhaDe = [&](int numero, int depoisDe) {
        for (int r = 0; r < nomes->model()->rowCount(); ++r)
            if (depoisDe ? r > 0 && Numero_Da_Linha(nomes, r - 1) == depoisDe : Numero_Da_Linha(nomes, r) == numero)
                return r;
        return -1;
    };
    int valor = 40;
    for (const auto& clique : cliques) {
        SCOPED_TRACE(clique.nome);
        const int linha = linhaDe(clique.linha, clique.depoisDe);
        ASSERT_GE(linha, 0);
        const QModelIndex celula = valores->model()->index(linha, 2);
        const QString antes = celula.data().toString();
        valores->scrollTo(celula);
        QApplication::processEvents();
        QTest::mouseClick(valores->viewport(), Qt::LeftButton, {}, valores->visualRect(celula).center());
        ASSERT_TRUE(teste::Espera([valores] { return QApplication::focusWidget() == valores; }));
        const QModelIndex atual = valores->currentIndex();
        ASSERT_NE(atual.row(), linha) << "o cursor ficou na linha clicada";
        ASSERT_TRUE(atual.flags() & Qt::ItemIsEditable) << "o cursor foi para a linha " << Numero_Da_Linha(nomes, atual.row());
        const QModelIndexList marcadas = valores->selectionModel()->selectedIndexes();
        EXPECT_TRUE(marcadas == QModelIndexList{atual})
            << "o cursor está na linha " << Numero_Da_Linha(nomes, atual.row()) << ", o destaque em "
            << (marcadas.isEmpty() ? QStringLiteral("nenhuma") : QString::number(Numero_Da_Linha(nomes, marcadas.first().row()))).toStdString();
        // What the user types goes where the highlight is.
        ++valor;
        for (const QChar c : QString::number(valor))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (const QModelIndex& marcada : marcadas)
            EXPECT_EQ(Numero_Mostrado(marcada.data().toString()).toStdString(),
                      QString::number(valor, 'f', 2).toStdString());
        EXPECT_EQ(celula.data().toString().toStdString(), antes.toStdString());
    }
}

// ---- what the sheets show while a menu command runs, and a closed check box

// Verificar Pendências from the menu over an open sheet: while its list of pending
// items is up, the sheet's cells read as before (an amount with its thousands
// separators, a total line in blue), and so after the list is closed.
TEST(Verificacao, FichaAbertaMostraOsValoresComoAntes) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    const QString codigo = QStringLiteral("14A");
    const auto d = programa.declaracaoDaFicha.find(codigo);
    ASSERT_NE(d, programa.declaracaoDaFicha.end());
    QWidget* janela = programa.AbreFicha(codigo, d->second);
    ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
    Espera_Moldura(janela);
    auto* valores = janela->findChild<QTableView*>(QStringLiteral("split1"));
    ASSERT_NE(valores, nullptr);
    // 10440 typed on the first input line, where the sheet opens.
    const QModelIndex digitado = valores->currentIndex();
    for (const char c : {'1', '0', '4', '4', '0'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The base of the tax (line 24), a total drawn in blue.
    int base = -1;
    for (int r = 0; r < valores->model()->rowCount(); ++r)
        if (valores->model()->index(r, 0).data().toString().startsWith(QLatin1String("24.")))
            base = r;
    ASSERT_GE(base, 0);
    const QModelIndex total = valores->model()->index(base, digitado.column());
    const auto mostrado = [&] {
        return QStringLiteral("%1 | %2 %3")
            .arg(digitado.data().toString(), total.data().toString(),
                 total.data(Qt::ForegroundRole).value<QColor>().name());
    };
    const QString antes = mostrado();
    ASSERT_TRUE(antes.startsWith(QLatin1String("10.440,00 | "))) << antes.toStdString();
    ASSERT_TRUE(antes.endsWith(QLatin1String("#0000ff"))) << antes.toStdString();
    QString durante;
    auto vigia = teste::QuandoAparecer(QStringLiteral("frmVerifica"), [&](QWidget* lista) {
        valores->viewport()->repaint();
        durante = mostrado();
        QTest::mouseClick(teste::Filho<QPushButton>(lista, "ComFechar"), Qt::LeftButton);
    });
    QAction* verificar = programa.principal->Item(QStringLiteral("mnuVerif_Pend"));
    ASSERT_TRUE(verificar && verificar->isEnabled());
    verificar->trigger();
    ASSERT_TRUE(teste::Espera([&] { return !vigia->isActive(); })) << programa.tela.Textos().join('|').toStdString();
    EXPECT_EQ(durante.toStdString(), antes.toStdString());
    EXPECT_EQ(mostrado().toStdString(), antes.toStdString());
}

// The share of a widget's pixels drawn in the colour given.
int Pixels_Da_Cor(QWidget* w, const QColor& cor) {
    const QImage imagem = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            n += (imagem.pixel(x, y) & 0xFFFFFF) == (cor.rgb() & 0xFFFFFF);
    return n;
}

// Sheet 30 at rest: its arbitration box, closed, is drawn grey as the closed fields
// beside it, not in the blue of a box that takes a click.
TEST(Ficha30, CaixaFechadaDesenhadaCinza) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    const QString codigo = QStringLiteral("30");
    const auto d = programa.declaracaoDaFicha.find(codigo);
    ASSERT_NE(d, programa.declaracaoDaFicha.end());
    QWidget* janela = programa.AbreFicha(codigo, d->second);
    ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
    Espera_Moldura(janela);
    auto* caixa = janela->findChild<QCheckBox*>(QStringLiteral("chkAjuste"));
    ASSERT_NE(caixa, nullptr);
    ASSERT_FALSE(caixa->isEnabled());
    EXPECT_EQ(Pixels_Da_Cor(caixa, QColor(0x00, 0x00, 0x80)), 0);
    EXPECT_GT(Pixels_Da_Cor(caixa, caixa->palette().color(QPalette::Disabled, QPalette::WindowText)), 0);
}

// ---- a question of sheet 61B

// Sheet 61B's short questions read on one line each beside their answers, the sheet
// opened as it opens and beside the widest navigator: a label whose text is no longer
// than the others of the panel is not wrapped to make room.
TEST(Ficha61B, PerguntasCurtasNumaLinha) {
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    const QString codigo = QStringLiteral("61B");
    const auto d = programa.declaracaoDaFicha.find(codigo);
    ASSERT_NE(d, programa.declaracaoDaFicha.end());
    QWidget* janela = programa.AbreFicha(codigo, d->second);
    ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
    Espera_Moldura(janela);
    const auto confere = [janela](const char* quando) {
        QStringList faltas;
        for (const char* nome : {"lblLivroContabil", "lblRegime", "lblEstoques"}) {
            auto* rotulo = janela->findChild<QLabel*>(QLatin1String(nome));
            if (!rotulo || !rotulo->isVisible())
                continue;
            const QFontMetrics fm(rotulo->font());
            const int linhas = fm.boundingRect(rotulo->contentsRect(), Qt::TextWordWrap, rotulo->text()).height() /
                               fm.lineSpacing();
            if (linhas > 1)
                faltas << QStringLiteral("%1: \"%2\" em %3 linhas, %4 pixels de largura")
                              .arg(QLatin1String(quando), rotulo->text())
                              .arg(linhas)
                              .arg(rotulo->width());
        }
        return faltas;
    };
    QStringList faltas = confere("ao abrir");
    {
        NavegadorLargo largo(programa.principal, "F61B");
        faltas << confere("com o navegador largo");
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// ---- the pickers of the establishment lists, closed

// The code pickers of sheets 60 and 19, opened after Incluir and left by a double click
// on a name, then Cancelar: while the tree is open the name beside the code keeps room
// for the longest name (the first click moves nothing), and once it is closed the
// name takes the height of its own text, leaving no blank band below the code.
TEST(Seletor, FechadoNaoDeixaFaixaVazia) {
    struct Caso {
        const char* ficha;
        const char* botao;
        const char* arvore;
        const char* nome;
    };
    const Caso casos[] = {
        {"60", "cmdAtEcon", "trvAtEcon", "lblAtEcon"},
        {"19", "cmdTipoEstab", "trvTipoEstab", "lblTipoEstab"},
    };
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ficha);
        const QString codigo = QLatin1String(c.ficha);
        const auto d = programa.declaracaoDaFicha.find(codigo);
        ASSERT_NE(d, programa.declaracaoDaFicha.end());
        QWidget* janela = programa.AbreFicha(codigo, d->second);
        ASSERT_NE(janela, nullptr) << programa.tela.Textos().join('|').toStdString();
        Espera_Moldura(janela);
        for (const char* botao : {"cmdIncluir", c.botao}) {
            auto* b = janela->findChild<QPushButton*>(QLatin1String(botao));
            ASSERT_TRUE(b && b->isEnabled()) << botao;
            QTest::mouseClick(b, Qt::LeftButton);
        }
        auto* arvore = janela->findChild<QTreeWidget*>(QLatin1String(c.arvore));
        auto* nome = janela->findChild<QLabel*>(QLatin1String(c.nome));
        ASSERT_TRUE(arvore && nome);
        ASSERT_TRUE(teste::Espera([arvore] { return arvore->isVisible(); }));
        // The height the name's own text takes at its width (one line when empty), or
        // its row's, the code field's and the button's beside it.
        auto* seletor = janela->findChild<QPushButton*>(QLatin1String(c.botao));
        const auto propria = [nome, seletor] {
            const QFontMetrics fm(nome->font());
            const QString texto = nome->text().isEmpty() ? QStringLiteral("X") : nome->text();
            return qMax(seletor->height(), fm.boundingRect(nome->contentsRect(), Qt::TextWordWrap, texto).height() +
                                               nome->contentsMargins().top() + nome->contentsMargins().bottom() + 2);
        };
        const int aberta = nome->height();
        // The first name that may be chosen, double-clicked where it shows.
        QTreeWidgetItem* folha = nullptr;
        for (QTreeWidgetItemIterator i(arvore); *i && !folha; ++i)
            if ((*i)->childCount() == 0 && (*i)->parent())
                folha = *i;
        ASSERT_NE(folha, nullptr);
        for (QTreeWidgetItem* p = folha->parent(); p; p = p->parent())
            p->setExpanded(true);
        arvore->scrollToItem(folha);
        QApplication::processEvents();
        const QPoint ponto = arvore->visualItemRect(folha).center();
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
        EXPECT_EQ(nome->height(), aberta) << "o primeiro clique mudou a altura do nome";
        QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(folha).center());
        ASSERT_TRUE(teste::Espera([arvore] { return !arvore->isVisible(); }));
        EXPECT_TRUE(teste::Espera([&] { return nome->height() <= propria(); }))
            << "escolhido: o nome tem " << nome->height() << " pixels; seu texto pede " << propria();
        auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
        ASSERT_TRUE(cancelar && cancelar->isEnabled());
        QTest::mouseClick(cancelar, Qt::LeftButton);
        EXPECT_TRUE(teste::Espera([&] { return nome->height() <= propria(); }))
            << "cancelado: o nome tem " << nome->height() << " pixels; seu texto pede " << propria();
    }
}

// Boxes that show a text the user typed: within the screen, text and buttons seen.

// Types the name in sheet 02's field as the user does, leaves the field and the
// declaration; the name is stored as typed.
void Digita_Nome_Empresarial(qint32 id, const QString& nome) {
    Programa& p = Programa::Um();
    QWidget* ficha = p.AbreFicha(QStringLiteral("02"), id);
    ASSERT_NE(ficha, nullptr) << p.tela.Textos().join('|').toStdString();
    auto* campo = ficha->findChild<QLineEdit*>(QStringLiteral("TDBTNome"));
    ASSERT_NE(campo, nullptr);
    QTest::mouseClick(campo, Qt::LeftButton);
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, nome);
    QTest::keyClick(campo, Qt::Key_Tab);
    p.principal->Fecha_Declaracao_Tela();
    QApplication::processEvents();
    ASSERT_EQ(Banco_Dados.Valor(QStringLiteral("Select No_Nome_Empresarial from DECLARACAO Where In_Declaracao = ?"),
                                {id})
                  .toString(),
              nome);
}

// Where a window placed by its texts stands apart from where they place it (centred
// sideways, 500 twips below the middle of the screen, moved up as far as its height
// needs to stay on the screen), by its size with its frame or, placed before the window
// manager framed it, without: a fault line, or nothing within a few pixels.
QString Fora_Do_Lugar(const QWidget* janela) {
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect moldura = Geometria_Externa(janela);
    const auto lugar = [&](const QSize& tamanho) {
        return QPoint(tela.x() + (tela.width() - tamanho.width()) / 2,
                      qMax(livre.top(), qMin(tela.y() + (tela.height() - tamanho.height()) / 2 + Pixels(500),
                                             livre.bottom() + 1 - tamanho.height())));
    };
    QPoint desvio;
    for (const QSize& tamanho : {moldura.size(), janela->size()}) {
        const QPoint d = moldura.topLeft() - lugar(tamanho);
        if (std::abs(d.x()) <= 4 && std::abs(d.y()) <= 4)
            return {};
        if (tamanho == moldura.size())
            desvio = d;
    }
    return QStringLiteral("a janela (%1,%2 %3x%4) está %5 pixels à direita e %6 abaixo do seu lugar")
        .arg(moldura.x())
        .arg(moldura.y())
        .arg(moldura.width())
        .arg(moldura.height())
        .arg(desvio.x())
        .arg(desvio.y());
}

// The box as the user sees it, pictured: the window's geometry checks, its frame
// within the screen, every button it shows on the screen, and the name read whole.
QStringList Caixa_Com_Nome(QWidget* caixa, const QString& nome, const QString& figura) {
    Espera_Moldura(caixa);
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    Retrato(caixa).save(QStringLiteral("%1/%2-%3.png").arg(Pasta_Figuras(), figura, Tela_Simulada));
    QStringList faltas = Confere_Geometria(caixa, tela);
    if (!tela.contains(Geometria_Externa(caixa)))
        faltas << QStringLiteral("a caixa ocupa %1,%2 %3x%4 numa tela de %5x%6")
                      .arg(Geometria_Externa(caixa).x())
                      .arg(Geometria_Externa(caixa).y())
                      .arg(Geometria_Externa(caixa).width())
                      .arg(Geometria_Externa(caixa).height())
                      .arg(tela.width())
                      .arg(tela.height());
    for (const QPushButton* b : caixa->findChildren<QPushButton*>())
        if (b->isVisible() && !tela.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
            faltas << QStringLiteral("o botão \"%1\" fica fora da tela").arg(b->text());
    bool lido = false;
    for (const QLabel* l : caixa->findChildren<QLabel*>())
        lido = lido || (l->isVisible() && l->text().contains(nome.trimmed()));
    if (!lido)
        faltas << QStringLiteral("nenhum rótulo mostra o nome");
    return faltas;
}

// Runs the step once the modal box it brings up is shown; the check gets the box.
void Na_Caixa_Modal(const std::function<void()>& abre, const std::function<void(QWidget*)>& confere) {
    bool vista = false;
    QTimer::singleShot(0, [&] {
        QWidget* caixa = QApplication::activeModalWidget();
        vista = caixa != nullptr;
        if (caixa)
            confere(caixa);
    });
    abre();
    EXPECT_TRUE(vista) << "nenhuma caixa apareceu";
}

// A name of sheet 02's length made of short words, which fill each line close to its
// end: a few pixels of width more or less change the lines it takes.
QString Nome_De_Palavras_Curtas() {
    QString nome;
    while (nome.size() < 150)
        nome += QStringLiteral("CASA DO PAO E DO VINHO DE SAO JOSE LTDA ");
    return nome.left(150).trimmed();
}

// Sheet 02's longest names, of words, of one word and of short words, typed as the user
// types them; then the step, given the name and the case's part of the pictures' names.
// The declaration's name is put back at the end.
void Com_Nomes_Longos(qint32 id, const std::function<void(const QString& nome, const QString& caso)>& passo) {
    const QVariant antes =
        Banco_Dados.Valor(QStringLiteral("Select No_Nome_Empresarial from DECLARACAO Where In_Declaracao = ?"), {id});
    const std::shared_ptr<void> volta(nullptr, [&](void*) {
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = ? Where In_Declaracao = ?"),
                            {antes, id});
    });
    const std::pair<QString, QString> nomes[] = {
        {Nome_Longo(true), QStringLiteral("com-espacos")},
        {Nome_Longo(false), QStringLiteral("sem-espacos")},
        {Nome_De_Palavras_Curtas(), QStringLiteral("palavras-curtas")},
    };
    for (const auto& [nome, caso] : nomes) {
        SCOPED_TRACE(caso.toStdString());
        Digita_Nome_Empresarial(id, nome);
        if (::testing::Test::HasFatalFailure())
            return;
        passo(nome, caso);
    }
}

// Sheet 02's longest name, with and without blanks, typed as the user types it, then
// every box that shows it: Excluir's question over one declaration and over two (its
// "Sim" focused as before), Gravar para Entrega's confirmation, the backup's and the
// import's panels, the message box with a file's path and a question naming it.
TEST(NomeLongo, CaixasMostramONomeDentroDaTela) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    const qint32 id = p.declaracaoDaFicha.at(QStringLiteral("01"));
    const qint32 outra = p.semOperacoes;
    const QVariant antes =
        Banco_Dados.Valor(QStringLiteral("Select No_Nome_Empresarial from DECLARACAO Where In_Declaracao = ?"), {id});
    Com_Nomes_Longos(id, [&](const QString& nome, const QString& caso) {
        const auto confere = [&](const QString& caixa, QWidget* janela) {
            const QStringList faltas = Caixa_Com_Nome(janela, nome, QStringLiteral("NomeLongo-%1-%2").arg(caixa, caso));
            EXPECT_TRUE(faltas.isEmpty()) << caixa.toStdString() << ":\n" << faltas.join(QLatin1Char('\n')).toStdString();
        };

        // Excluir: the declaration picked in the list, Ok; the question answered "Não".
        // Then with a second one picked too: "Não" for the first, and the question over
        // the second answered "Cancelar".
        for (const QList<qint32>& escolhidas : {QList<qint32>{id}, QList<qint32>{id, outra}}) {
            QPointer<QWidget> excluir = Registro().janelas.at(QStringLiteral("frmExcluir_Decla"))(p.principal);
            excluir->show();
            QApplication::setActiveWindow(excluir);
            auto* grade = excluir->findChild<QTableView*>(QStringLiteral("grdExcluir"));
            ASSERT_NE(grade, nullptr);
            auto* modelo = qobject_cast<QStandardItemModel*>(grade->model());
            ASSERT_NE(modelo, nullptr);
            // Picked in the list's order, the declaration of the long name first.
            for (const qint32 e : escolhidas)
                for (int r = 0; r < modelo->rowCount(); ++r)
                    if (Id_Da_Linha(modelo, r) == e)
                        grade->selectRow(r);
            const bool uma = escolhidas.size() == 1;
            const auto pergunta = [&](QWidget* janela, const QString& caixa, const QString& mostrado) {
                const QStringList faltas =
                    Caixa_Com_Nome(janela, mostrado, QStringLiteral("NomeLongo-%1-%2").arg(caixa, caso));
                EXPECT_TRUE(faltas.isEmpty()) << caixa.toStdString() << ":\n"
                                              << faltas.join(QLatin1Char('\n')).toStdString();
                // Placed once its texts are in.
                EXPECT_EQ(Fora_Do_Lugar(janela).toStdString(), "") << caixa.toStdString();
            };
            Na_Caixa_Modal([&] { excluir->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click(); },
                           [&](QWidget* janela) {
                               if (uma) {
                                   pergunta(janela, QStringLiteral("Excluir"), nome);
                                   EXPECT_EQ(QApplication::focusWidget(),
                                             janela->findChild<QPushButton*>(QStringLiteral("cmdSim0")));
                                   QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdNao0")),
                                                     Qt::LeftButton);
                                   return;
                               }
                               pergunta(janela, QStringLiteral("Excluir-varias"), nome);
                               QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdNao1")),
                                                 Qt::LeftButton);
                               pergunta(janela, QStringLiteral("Excluir-varias-segunda"),
                                        Banco_Dados
                                            .Valor(QStringLiteral("Select No_Nome_Empresarial from DECLARACAO "
                                                                  "Where In_Declaracao = ?"),
                                                   {outra})
                                            .toString()
                                            .trimmed());
                               QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar")),
                                                 Qt::LeftButton);
                           });
            delete excluir;
        }
        EXPECT_TRUE(Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where In_Declaracao = ?"), {id})
                        .toInt() == 1);

        {
            QPointer<QWidget> gravar = new frmConfirmaGerar({id}, p.principal);
            gravar->show();
            EXPECT_TRUE(teste::Espera(
                [&gravar] { return gravar->findChild<QWidget*>(QStringLiteral("panBotoes"))->isVisible(); }));
            confere(QStringLiteral("Gravar"), gravar);
            delete gravar;
        }
        {
            auto* copia = new frmUtil_Conf_Backup_Restaura(QDir::tempPath(), {id}, p.principal);
            copia->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
            copia->findChild<QLabel*>(QStringLiteral("lblNome"))->setText(nome);
            copia->show();
            confere(QStringLiteral("Copia"), copia);
            delete copia;
        }
        {
            auto* importar = Registro().janelas.at(QStringLiteral("frmImportar"))(p.principal);
            importar->findChild<QWidget*>(QStringLiteral("Frame1"))->hide();
            importar->findChild<QWidget*>(QStringLiteral("fraDeclaracao"))->show();
            importar->findChild<QLabel*>(QStringLiteral("lblNome"))->setText(nome);
            importar->show();
            confere(QStringLiteral("Importar"), importar);
            delete importar;
        }
        TelaQt qt;
        DefineTela(&qt);
        const QString pdf = QDir::tempPath() + QLatin1Char('/') + nome + QStringLiteral(".pdf");
        Na_Caixa_Modal([&] { TelaAtual().Caixa(Texto_Impresso_Em_Arquivo(pdf), vbInformation, Titulo_Aplicativo); },
                       [&](QWidget* caixa) {
                           confere(QStringLiteral("Mensagem-Arquivo"), caixa);
                           static_cast<QDialog*>(caixa)->reject();
                       });
        Na_Caixa_Modal([&] { TelaAtual().Caixa(nome + QStringLiteral("\n\nConfirma?"), vbYesNo + vbQuestion, Titulo_Aplicativo); },
                       [&](QWidget* caixa) {
                           confere(QStringLiteral("Mensagem-Pergunta"), caixa);
                           const auto* sim = qobject_cast<QPushButton*>(QApplication::focusWidget());
                           EXPECT_TRUE(sim && sim->text() == QStringLiteral("Sim"));
                           static_cast<QDialog*>(caixa)->reject();
                       });
        DefineTela(&p.tela);
    });
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = ? Where In_Declaracao = ?"),
                        {antes, id});
}

// A box left waiting costs no processor: boxes of a short text, of a file's path wider
// than the screen and of a long name's question, each brought up as the program brings
// it up over the main window and left waiting once it is on the screen, until a timer
// answers it (the timer only ends the wait). The program's processor time over the
// wait is a small part of it (a box that lays itself out again as it paints takes half
// a processor or more).
TEST(Caixa, EsperaSemGastarProcessador) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    p.principal->activateWindow();
    TelaQt qt;
    DefineTela(&qt);
    const std::shared_ptr<void> volta(nullptr, [&p](void*) { DefineTela(&p.tela); });
    const QString caminho = QDir::tempPath() + QLatin1Char('/') + Nome_Longo(false) + QStringLiteral(".pdf");
    const struct {
        const char* caso;
        QString texto;
        int estilo;
    } casos[] = {
        {"sem impressora", QString::fromUtf8(TextoSemImpressora), vbExclamation},
        {"arquivo PDF", Texto_Impresso_Em_Arquivo(caminho), vbInformation},
        {"pergunta", Nome_Longo(true) + QStringLiteral("\n\nConfirma?"), vbYesNo + vbQuestion},
    };
    constexpr int espera = 2500;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        double antes = -1;
        QElapsedTimer relogio;
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> caixa = QApplication::activeModalWidget();
            if (!caixa)
                return;
            Espera_Moldura(caixa);
            const QStringList faltas = Pinta_Enquanto_Espera(caixa);
            EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
            antes = teste::Segundos_De_Processador();
            relogio.start();
            QTimer::singleShot(espera, caixa, [caixa] { static_cast<QDialog*>(caixa.data())->reject(); });
        });
        TelaAtual().Caixa(c.texto, c.estilo, Titulo_Aplicativo);
        ASSERT_GE(antes, 0) << "a caixa não apareceu";
        const double gasto = teste::Segundos_De_Processador() - antes;
        const double esperou = double(relogio.elapsed()) / 1000;
        EXPECT_LT(gasto, 0.1 * esperou) << "a caixa gastou " << gasto << " s de processador em " << esperou
                                        << " s de espera";
    }
}

// Boxes answered as the recording double answers them; before a box shows, the window
// under it is looked at as the user sees it then.
class TelaQueConfere : public TelaGravada {
  public:
    std::function<void(const QString& texto)> antes;
    int Caixa(const QString& texto, int estilo, const QString& titulo) override {
        if (antes)
            antes(texto);
        return TelaGravada::Caixa(texto, estilo, titulo);
    }
};

// Gravar para Entrega's window as the user tells its states apart: the step its frame
// names, whether its buttons show, the verdict it gives and the file it names.
QString Estado_Gravar(const QWidget* janela) {
    const auto* passo = janela->findChild<QGroupBox*>(QStringLiteral("FraPendencias"));
    const auto* botoes = janela->findChild<QWidget*>(QStringLiteral("panBotoes"));
    const auto* veredito = janela->findChild<QLabel*>(QStringLiteral("lblmensagem"));
    const auto* arquivo = janela->findChild<QLabel*>(QStringLiteral("Label1"));
    return QStringList{passo->title(), botoes->isVisible() ? QStringLiteral("botões") : QStringLiteral("sem botões"),
                       veredito->isVisible() ? veredito->text().left(40) : QString(),
                       arquivo->text().isEmpty() ? QString() : QStringLiteral("arquivo")}
        .join(QStringLiteral(" | "));
}

// Gravar para Entrega for a declaration of sheet 02's longest name, typed as the user
// types it, through every state the window passes: as it first shows, while it runs
// the calculations and the verification, with its verdict (errors found, answered by
// Cancelar; then, the checks beyond the identification left out, the offer to write,
// answered by Gravar), while it writes, and behind the box that says the file is
// written. In each the window lies within the screen and reads the name whole; while
// it writes and after, it names the file.
TEST(NomeLongo, GravarMostraONomeEmCadaEstado) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    const qint32 id = p.declaracaoDaFicha.at(QStringLiteral("01"));
    // The identification the run asks for, over what the declaration holds, put back
    // at the end.
    const QVariant municipio = Banco_Dados.Valor(QStringLiteral("Select Co_Municipio from CB_MUNICIPIO Where Co_Uf = 'AC'"));
    const struct {
        const char* tabela;
        const char* campo;
        QVariant valor;
    } identificacao[] = {
        {"DECLARACAO", "No_Nome_Empresarial", {}},
        {"DECLARACAO", "No_Logradouro", QStringLiteral("Rua Um")},
        {"DECLARACAO", "Co_UF_Logradouro", QStringLiteral("AC")},
        {"DECLARACAO", "Co_Municipio", municipio},
        {"DECLARACAO", "Nu_CEP_UF_Logradouro", QStringLiteral("69900000")},
        {"REPRESENTANTE_RESPONSAVEL", "No_Representante", QStringLiteral("Joana Araújo")},
        {"REPRESENTANTE_RESPONSAVEL", "Nu_CPF_Representante", QStringLiteral("12345678909")},
        {"REPRESENTANTE_RESPONSAVEL", "No_Responsavel", QStringLiteral("João Souza")},
        {"REPRESENTANTE_RESPONSAVEL", "Nu_CPF_Responsavel", QStringLiteral("11144477735")},
    };
    const auto guarda = [id](const char* tabela, const char* campo, const QVariant& valor) {
        Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where In_Declaracao = ?")
                                .arg(QLatin1String(tabela), QLatin1String(campo)),
                            {valor, id});
    };
    QVariantList antes;
    for (const auto& c : identificacao) {
        antes << Banco_Dados.Valor(QStringLiteral("Select %1 from %2 Where In_Declaracao = ?")
                                       .arg(QLatin1String(c.campo), QLatin1String(c.tabela)),
                                   {id});
        if (c.valor.isValid())
            guarda(c.tabela, c.campo, c.valor);
    }
    const std::vector<EtapaVerificacao> etapas = Etapas_Verificacao();
    const std::shared_ptr<void> volta(nullptr, [&](void*) {
        Etapas_Verificacao() = etapas;
        DefineTela(&p.tela);
        for (qsizetype i = 0; i < antes.size(); ++i)
            guarda(identificacao[i].tabela, identificacao[i].campo, antes[i]);
    });
    Com_Nomes_Longos(id, [&](const QString& nome, const QString& caso) {
        for (const bool grava : {false, true}) {
            SCOPED_TRACE(grava ? "gravando" : "com erros");
            Etapas_Verificacao() = etapas;
            if (grava)
                for (EtapaVerificacao& e : Etapas_Verificacao())
                    e.rotina = nullptr;
            QPointer<QWidget> gravar = new frmConfirmaGerar({id}, p.principal);
            const std::shared_ptr<void> fecha(nullptr, [&gravar](void*) { delete gravar; });
            // The window as it first shows, before its run begins.
            auto* partida = gravar->findChild<QTimer*>(QStringLiteral("Timer1"));
            ASSERT_NE(partida, nullptr);
            partida->stop();
            // Each state the window passes through is looked at once, as it comes.
            QStringList estados;
            QStringList faltas;
            const auto confere = [&](const QString& estado) {
                if (!gravar || estados.contains(estado))
                    return;
                estados << estado;
                const QString figura = QStringLiteral("NomeLongo-Gravar-%1-%2-%3")
                                           .arg(grava ? QStringLiteral("gravando") : QStringLiteral("erros"), caso)
                                           .arg(estados.size());
                for (const QString& f : Caixa_Com_Nome(gravar, nome, figura))
                    faltas << estado + QStringLiteral(": ") + f;
            };
            QTimer vigia;
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                if (gravar && gravar->isVisible())
                    confere(Estado_Gravar(gravar));
            });
            vigia.start(0);
            TelaQueConfere tela;
            tela.antes = [&](const QString& texto) {
                if (!gravar)
                    return;
                confere(QStringLiteral("atrás da caixa \"%1\"").arg(texto.left(40)));
                if (texto.startsWith(QStringLiteral("O Recibo será impresso")) &&
                    !gravar->findChild<QLabel*>(QStringLiteral("Label1"))->text().contains(QStringLiteral("gravada")))
                    faltas << QStringLiteral("a janela não diz onde grava");
                // The place under the long program folder, elided, whole in the tool tip
                // where the pointer rests on it.
                if (texto.startsWith(QStringLiteral("O Recibo será impresso"))) {
                    auto* onde = gravar->findChild<QLabel*>(QStringLiteral("Label1"));
                    QHelpEvent repousa(QEvent::ToolTip, onde->rect().center(), onde->mapToGlobal(onde->rect().center()));
                    QApplication::sendEvent(onde, &repousa);
                    if (!QToolTip::text().remove(QChar(0x200B)).contains(QDir(PastaPrograma).filePath(entrega::PastaGravadas)))
                        faltas << QStringLiteral("a dica não diz onde grava, o caminho inteiro");
                    QToolTip::hideText();
                }
            };
            DefineTela(&tela);
            gravar->show();
            confere(Estado_Gravar(gravar));
            partida->start(0);
            auto* botoes = gravar->findChild<QWidget*>(QStringLiteral("panBotoes"));
            auto* botao = gravar->findChild<QPushButton*>(grava ? QStringLiteral("cmdGravar") : QStringLiteral("cmdCancelar"));
            EXPECT_TRUE(teste::Espera([&] { return !gravar || (botoes->isVisible() && botao->isEnabled()); }))
                << tela.Textos().join('|').toStdString();
            ASSERT_TRUE(gravar);
            const QString veredito = gravar->findChild<QLabel*>(QStringLiteral("lblmensagem"))->text();
            EXPECT_EQ(veredito.contains(QStringLiteral("erros")), !grava) << veredito.toStdString();
            if (grava) {
                // The program's own folder, the last unit of the list.
                auto* unidade = gravar->findChild<QComboBox*>(QStringLiteral("cboUnidade"));
                unidade->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(unidade, Qt::Key_End);
            }
            // The verdict, looked at before the button is pressed.
            confere(Estado_Gravar(gravar));
            QTest::mouseClick(botao, Qt::LeftButton);
            EXPECT_TRUE(teste::Espera([&] { return !gravar || !gravar->isVisible(); }));
            vigia.stop();
            DefineTela(&p.tela);
            if (grava) {
                EXPECT_TRUE(tela.Textos().join('|').contains(QStringLiteral("O Recibo será impresso")))
                    << tela.Textos().join('|').toStdString();
            }
            EXPECT_TRUE(faltas.isEmpty()) << "estados: " << estados.join(QLatin1Char('\n')).toStdString() << "\n"
                                          << faltas.join(QLatin1Char('\n')).toStdString();
        }
    });
}

// The window that shows the declaration a backup copies or a restore reads, for
// declarations of sheet 02's longest names, typed as the user types them: shown as the
// command shows it, its texts filled as it works, it is looked at behind the first box
// that comes (the copy done; the question whether the declaration there is replaced,
// answered "Não"): the name reads whole and the window stands where its texts place
// it, within the screen.
TEST(NomeLongo, CopiaERecuperacaoMostramONomeCentrado) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    const qint32 id = p.declaracaoDaFicha.at(QStringLiteral("01"));
    Com_Nomes_Longos(id, [&](const QString& nome, const QString& caso) {
        QTemporaryDir destino;
        for (const bool copia : {true, false}) {
            SCOPED_TRACE(copia ? "cópia" : "recuperação");
            QList<ItemCopia> copias;
            if (!copia) {
                copias = Lista_Copias(destino.path());
                ASSERT_EQ(copias.size(), 1) << "a cópia não foi gravada";
            }
            QPointer<QDialog> janela = copia ? new frmUtil_Conf_Backup_Restaura(destino.path(), {id}, p.principal)
                                             : new frmUtil_Conf_Backup_Restaura(copias, p.principal);
            const std::shared_ptr<void> fecha(nullptr, [&janela](void*) { delete janela; });
            QStringList faltas;
            TelaQueConfere tela;
            tela.respostas = copia ? std::deque<int>{} : std::deque<int>{vbNo};
            tela.antes = [&](const QString&) {
                if (!janela || tela.caixas.size() > 0)
                    return;
                const QString figura = QStringLiteral("NomeLongo-%1-%2")
                                           .arg(copia ? QStringLiteral("Copiando") : QStringLiteral("Recuperando"), caso);
                faltas << Caixa_Com_Nome(janela, nome, figura);
                if (const QString fora = Fora_Do_Lugar(janela); !fora.isEmpty())
                    faltas << fora;
            };
            DefineTela(&tela);
            janela->exec();
            DefineTela(&p.tela);
            EXPECT_FALSE(tela.caixas.isEmpty()) << "nenhuma caixa apareceu";
            EXPECT_TRUE(faltas.isEmpty()) << tela.Textos().join('|').toStdString() << "\n"
                                          << faltas.join(QLatin1Char('\n')).toStdString();
        }
    });
}

// Sheet 35 names the foreign company of sheet 34 above its grid: the longest name the
// field takes, without blanks, reads whole within the sheet's window.
TEST(NomeLongo, Ficha35MostraONomeDaEmpresaInteiro) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    const qint32 id = p.declaracaoDaFicha.at(QStringLiteral("35"));
    const QString nome = Nome_Longo(false);
    const auto nomeia = [id](const QVariant& n) {
        Banco_Dados.Execute(QStringLiteral("Update LE_LUCROS_EXTERIOR Set No_Empresa = ? Where In_Declaracao = ?"),
                            {n, id});
    };
    const QVariant antes =
        Banco_Dados.Valor(QStringLiteral("Select No_Empresa from LE_LUCROS_EXTERIOR Where In_Declaracao = ?"), {id});
    nomeia(nome);
    p.principal->Fecha_Declaracao_Tela();
    QWidget* ficha = p.AbreFicha(QStringLiteral("35"), id);
    ASSERT_NE(ficha, nullptr);
    Espera_Moldura(p.principal);
    Retrato(p.principal).save(QStringLiteral("%1/NomeLongo-F35-%2.png").arg(Pasta_Figuras(), Tela_Simulada));
    const QStringList faltas = Confere_Geometria(ficha, QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    const auto* rotulo = ficha->findChild<QLabel*>(QStringLiteral("lblEmpresa_0"));
    ASSERT_NE(rotulo, nullptr);
    EXPECT_TRUE(rotulo->text().endsWith(nome));
    // Read without scrolling the document area sideways.
    const auto* area = p.principal->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_LE(rotulo->width(), area->viewport()->width());
    p.principal->Fecha_Declaracao_Tela();
    nomeia(antes);
}

// The tool tip on the screen, or null.
QWidget* Dica_Na_Tela() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

// The pointer, moved on the X server as the user's hand moves it.
void Move_Ponteiro(const QPoint& p) {
    teste::Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

// The pointer comes from the corner of the screen to rest on the point, as the user's
// does: the tool tip that shows, within the screen (its picture saved under the name),
// and the pointer back in the corner, the tip gone with it. The tip's text, the breaks
// a word wider than the screen takes left out; empty where none showed.
QString Dica_Ao_Repousar(const QPoint& ponto, const QString& figura) {
    Move_Ponteiro(ponto);
    EXPECT_TRUE(teste::Espera([] { return QToolTip::isVisible(); })) << "nenhuma dica apareceu";
    const QString dica = QToolTip::isVisible() ? QToolTip::text().remove(QChar(0x200B)) : QString();
    if (QWidget* w = Dica_Na_Tela()) {
        const QRect tela = w->screen()->geometry();
        EXPECT_TRUE(tela.contains(w->frameGeometry()))
            << "a dica (" << w->frameGeometry().x() << "," << w->frameGeometry().y() << " " << w->width() << "x"
            << w->height() << ") passa da tela";
        w->grab().save(QStringLiteral("%1/dica-%2-%3.png").arg(Pasta_Figuras(), figura, Tela_Simulada));
    }
    Move_Ponteiro(QPoint(0, 0));
    EXPECT_TRUE(teste::Espera([] { return !QToolTip::isVisible(); }));
    return dica;
}

// The declaration written for delivery to the program's own place, its checks taken as
// passed, the open declaration's records as they were; the boxes it shows are the
// failure's message.
entrega::Gravacao Grava_Para_Entrega(qint32 id) {
    Salva_Registros_Atuais();
    TelaGravada gravando;
    DefineTela(&gravando);
    const entrega::Gravacao gravada = entrega::GravarDisqueteZOL(id, QString(), {id, true, 0, 0});
    DefineTela(&Programa::Um().tela);
    Restaura_Registros_Atuais();
    EXPECT_EQ(gravada.resultado, entrega::ResultadoGravacao::Gravada) << gravando.Textos().join('|').toStdString();
    return gravada;
}

// The text with its letters' accents taken off, as the delivery file writes names.
QString Sem_Acentos(const QString& texto) {
    QString t = texto.normalized(QString::NormalizationForm_D);
    t.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
    return t;
}

// A company of a 150-character name, of words and of one word: where the pointer rests
// on the name every list of declarations (open, delete, write for delivery, print,
// backup and restore, and the receipt's list of the declarations written) cuts, and on
// the main window's name panel, the tool tip shows it whole and within the screen.
TEST(NomeLongo, ListasMostramONomeInteiroNaDica) {
    if (!Sob_Gerenciador() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "sem gerenciador de janelas ou xdotool: o ponteiro não se move";
    Programa& programa = Programa::Um();
    ASSERT_NE(programa.principal, nullptr);
    MDIVorn* principal = programa.principal;
    ASSERT_TRUE(principal->Fecha_Declaracao_Tela());
    const qint32 id = programa.declaracaoDaFicha.at(QStringLiteral("01"));
    QTemporaryDir copias;
    const QVariant pastaAntes = Le_Preferencia(PreferenciaPastaRestauracao);
    const std::shared_ptr<void> restaura(nullptr, [&](void*) {
        principal->Fecha_Declaracao_Tela();
        Grava_Preferencia(PreferenciaPastaRestauracao, pastaAntes.isValid() ? pastaAntes : QVariant(QString()));
    });
    for (const bool comEspacos : {true, false}) {
        const QString nome = Nome_Longo(comEspacos);
        const QString caso = comEspacos ? QStringLiteral("palavras") : QStringLiteral("palavra");
        SCOPED_TRACE(comEspacos ? "nome de palavras" : "nome de uma palavra");
        Com_Nome_Empresarial(id, nome, [&] {
            // The copy of the declaration the restore lists, in place of the one before.
            double livre = 1e12;
            QDir(copias.path()).removeRecursively();
            QDir().mkpath(copias.path());
            GravarCopia(copias.path(), id, livre, true);
            ASSERT_TRUE(Grava_Preferencia(PreferenciaPastaRestauracao, copias.path()));
            // The declaration written for delivery, which the receipt's list shows by the
            // name its file holds (the first 60 characters).
            const entrega::Gravacao gravada = Grava_Para_Entrega(id);
            ASSERT_EQ(gravada.resultado, entrega::ResultadoGravacao::Gravada);
            const std::shared_ptr<void> apaga(
                nullptr, [&gravada](void*) { QDir(QFileInfo(gravada.caminho).path()).removeRecursively(); });
            ModoRecibo = QStringLiteral("Recibo");
            for (const char* lista : {"frmAbrir_Decla", "frmExcluir_Decla", "frmGerar_Decla", "frmImprimir_Decla",
                                      "frmUtil_Backup", "frmUtil_Restaurar", "frmMostraDclaGerada"}) {
                SCOPED_TRACE(lista);
                QPointer<QWidget> janela = Registro().janelas.at(QLatin1String(lista))(principal);
                auto* dialogo = qobject_cast<QDialog*>(janela.data());
                ASSERT_NE(dialogo, nullptr);
                QString dica;
                QString mostrado;
                QTimer::singleShot(0, [&] {
                    // Whatever the checks find, the list closes.
                    const std::shared_ptr<void> fecha(nullptr, [&](void*) { dialogo->reject(); });
                    Espera_Moldura(janela);
                    QAbstractItemView* grade = nullptr;
                    QModelIndex item;
                    for (QAbstractItemView* v : janela->findChildren<QAbstractItemView*>())
                        for (int r = 0; v->isVisible() && v->model() && r < v->model()->rowCount() && !item.isValid(); ++r)
                            for (int c = 0; c < v->model()->columnCount() && !item.isValid(); ++c)
                                if (const QString t = v->model()->index(r, c).data().toString().trimmed();
                                    t.size() >= 40 && Sem_Acentos(nome.trimmed()).startsWith(Sem_Acentos(t))) {
                                    grade = v;
                                    item = v->model()->index(r, c);
                                    mostrado = t;
                                }
                    ASSERT_TRUE(grade && item.isValid()) << "a lista não tem a empresa";
                    grade->scrollTo(item);
                    QApplication::processEvents();
                    Retrato(janela).save(QStringLiteral("%1/NomeLongo-%2-%3-%4.png")
                                             .arg(Pasta_Figuras(), QLatin1String(lista), caso, Tela_Simulada));
                    ASSERT_LT(grade->visualRect(item).width(), grade->fontMetrics().horizontalAdvance(mostrado))
                        << "a lista mostra o nome inteiro: a prova não vale";
                    dica = Dica_Ao_Repousar(grade->viewport()->mapToGlobal(grade->visualRect(item).center()),
                                            QStringLiteral("%1-%2").arg(QLatin1String(lista), caso));
                });
                dialogo->exec();
                delete janela;
                // The whole name (a delivery file writes it without accents).
                EXPECT_EQ(Sem_Acentos(dica.trimmed()).toStdString(), Sem_Acentos(nome.trimmed()).toStdString());
                // Back to the main window, whose menu opens the next list.
                Move_Ponteiro(principal->mapToGlobal(principal->rect().center()));
                EXPECT_TRUE(teste::Espera([&] { return principal->underMouse(); }));
            }
            // The name panel of the main window, the declaration shown.
            programa.Mostra(id);
            QLabel* razao = principal->lblRazao();
            ASSERT_TRUE(razao->isVisible());
            ASSERT_NE(razao->text().trimmed(), nome.trimmed()) << "o painel mostra o nome inteiro: a prova não vale";
            const QString dica =
                Dica_Ao_Repousar(razao->mapToGlobal(razao->rect().center()), QStringLiteral("lblRazao-") + caso);
            EXPECT_EQ(dica.trimmed().toStdString(), nome.trimmed().toStdString());
            principal->Fecha_Declaracao_Tela();
        });
    }
}

// The program folder 180 characters deep: where the pointer rests on a list that shows
// a path (the unit of Imprimir Recibo and of Gravar para Entrega, set on the program's
// own place; the file's column of the list of declarations written), which elides it,
// the tool tip shows it whole and within the screen.
TEST(CaminhoLongo, ListasMostramOCaminhoInteiroNaDica) {
    if (!Sob_Gerenciador() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "sem gerenciador de janelas ou xdotool: o ponteiro não se move";
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    ASSERT_TRUE(p.principal->Fecha_Declaracao_Tela());
    const qint32 id = p.declaracaoDaFicha.at(QStringLiteral("01"));
    const QString gravadas = QDir(PastaPrograma).filePath(entrega::PastaGravadas);
    // The unit list set on the program's own place, its path elided: the tip over it.
    const auto dica_da_unidade = [](QWidget* janela, const QString& figura) {
        auto* unidade = janela->findChild<QComboBox*>(QStringLiteral("cboUnidade"));
        unidade->setCurrentIndex(unidade->count() - 1);
        Espera_Moldura(janela);
        EXPECT_LT(unidade->width(), unidade->fontMetrics().horizontalAdvance(unidade->currentText()))
            << "a lista mostra o caminho inteiro: a prova não vale";
        return Dica_Ao_Repousar(unidade->mapToGlobal(unidade->rect().center()), figura);
    };
    {
        SCOPED_TRACE("Imprimir Recibo");
        ModoRecibo = QStringLiteral("Recibo");
        std::unique_ptr<QWidget> recibo(Registro().janelas.at(QStringLiteral("frmImprimirRecibo"))(p.principal));
        recibo->show();
        EXPECT_EQ(dica_da_unidade(recibo.get(), QStringLiteral("caminho-frmImprimirRecibo")).toStdString(),
                  gravadas.toStdString());
    }
    {
        SCOPED_TRACE("Gravar para Entrega");
        std::unique_ptr<QWidget> gravar(new frmConfirmaGerar({id}, p.principal));
        gravar->show();
        auto* botoes = gravar->findChild<QWidget*>(QStringLiteral("panBotoes"));
        ASSERT_TRUE(teste::Espera([botoes] { return botoes->isVisible(); }));
        EXPECT_EQ(dica_da_unidade(gravar.get(), QStringLiteral("caminho-frmConfirmaGerar")).toStdString(),
                  gravadas.toStdString());
    }
    {
        SCOPED_TRACE("declarações gravadas");
        const entrega::Gravacao gravada = Grava_Para_Entrega(id);
        ASSERT_EQ(gravada.resultado, entrega::ResultadoGravacao::Gravada);
        const std::shared_ptr<void> apaga(
            nullptr, [&gravada](void*) { QDir(QFileInfo(gravada.caminho).path()).removeRecursively(); });
        ModoRecibo = QStringLiteral("Recibo");
        std::unique_ptr<QWidget> lista(Registro().janelas.at(QStringLiteral("frmMostraDclaGerada"))(p.principal));
        lista->show();
        Espera_Moldura(lista.get());
        auto* grade = lista->findChild<QTableView*>(QStringLiteral("Grid"));
        const QModelIndex item = grade->model()->index(0, entrega::CG_Caminho);
        grade->scrollTo(item);
        QApplication::processEvents();
        EXPECT_LT(grade->visualRect(item).width(), grade->fontMetrics().horizontalAdvance(item.data().toString()))
            << "a lista mostra o caminho inteiro: a prova não vale";
        EXPECT_EQ(Dica_Ao_Repousar(grade->viewport()->mapToGlobal(grade->visualRect(item).center()),
                                   QStringLiteral("caminho-frmMostraDclaGerada"))
                      .toStdString(),
                  QDir::toNativeSeparators(gravada.caminho).toStdString());
    }
}

// ---- a name typed into a list, a date typed over a selection

// The keys of the text typed one at a time into whatever holds the focus, the event
// loop running after each; a letter beyond ASCII comes as a key of its own text.
void Digita_Com_Pausas(const QString& texto) {
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QApplication::processEvents();
    }
}

// The names of a list that have a blank and begin with the first word of a name listed
// before them: where the blank, or a pause in the typing, chose that earlier name.
QStringList Nomes_Com_Branco(const QComboBox* lista) {
    QStringList nomes;
    QSet<QString> primeiras;
    for (int i = 0; i < lista->count(); ++i) {
        const QString nome = lista->itemText(i).trimmed();
        const QString primeira = nome.section(QLatin1Char(' '), 0, 0).toUpper();
        if (nome.contains(QLatin1Char(' ')) && primeiras.contains(primeira))
            nomes << nome;
        primeiras.insert(primeira);
    }
    return nomes;
}

// The name typed into the list as a user types it: the list given the focus from the
// keyboard, the text key by key as the X server sends its keys (Shift's own press before
// a capital, a dead key before a letter's accent), then Tab (Enter from a record list's
// editable list, which moves on as Tab does): the name is chosen. What went wrong.
QStringList Digita_Nome(QComboBox* lista, const QString& nome, const QString& digitado) {
    lista->setFocus(Qt::TabFocusReason);
    if (!lista->hasFocus())
        return {QStringLiteral("%1 não recebeu o foco").arg(lista->objectName())};
    teste::Digita_Pelo_Servidor(digitado);
    QTest::keyClick(QApplication::focusWidget(), lista->isEditable() ? Qt::Key_Return : Qt::Key_Tab);
    QApplication::processEvents();
    if (lista->currentText().trimmed() != nome)
        return {QStringLiteral("%1: \"%2\" digitado, \"%3\" escolhido")
                    .arg(lista->objectName(), digitado, lista->currentText().trimmed())};
    return {};
}

// The names of the list typed as a user types them: those with a blank that a name before
// them begins alike (Nomes_Com_Branco) as the list holds them, capitals and all; the
// first and the last with an accent, and the last of the list, in small letters without
// accents.
QStringList Digita_Nomes(QComboBox* lista) {
    QStringList faltas;
    for (const QString& nome : Nomes_Com_Branco(lista))
        faltas << Digita_Nome(lista, nome, nome);
    QStringList outros;
    for (int i = 0; i < lista->count(); ++i)
        if (const QString n = lista->itemText(i).trimmed(); n != Sem_Acentos(n))
            outros << n;
    if (outros.size() > 2)
        outros = QStringList{outros.first(), outros.last()};
    for (int i = lista->count() - 1; i >= 0; --i)
        if (const QString n = lista->itemText(i).trimmed(); !n.isEmpty()) {
            outros << n;
            break;
        }
    outros.removeDuplicates();
    for (const QString& nome : outros)
        faltas << Digita_Nome(lista, nome, Sem_Acentos(nome).toLower());
    return faltas;
}

// Sheet 02 as a user fills the address, each text typed by `digita` with the focus where
// it goes and left with Tab: UF "SP", then into the list of municipalities "SAO PAULO"
// and "São Paulo" (over names stored without accents), each after another choice: São
// Paulo is shown and stored, though São Bento do Sapucaí comes before it. The address is
// put back afterwards.
void Municipio_Digitado(const std::function<bool(const QString&)>& digita) {
    Programa& p = Programa::Um();
    const qint32 id02 = p.declaracaoDaFicha.at(QStringLiteral("02"));
    const QString endereco = QStringLiteral("Select Co_UF_Logradouro || '|' || Coalesce(Co_Municipio, '') "
                                            "from DECLARACAO Where In_Declaracao = ?");
    const QString antes = Banco_Dados.Valor(endereco, {id02}).toString();
    const auto volta = qScopeGuard([&] {
        p.principal->Fecha_Declaracao_Tela();
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Co_UF_Logradouro = ?, Co_Municipio = ? "
                                           "Where In_Declaracao = ?"),
                            {antes.section(QLatin1Char('|'), 0, 0), antes.section(QLatin1Char('|'), 1), id02});
    });
    p.Mostra(id02);
    QWidget* ficha02 = Abre_Na_Janela_Ativa(QStringLiteral("02"));
    ASSERT_NE(ficha02, nullptr);
    Espera_Moldura(p.principal);
    auto* uf = ficha02->findChild<QLineEdit*>(QStringLiteral("TDBMUF_Logradouro"));
    auto* municipio = ficha02->findChild<QComboBox*>(QStringLiteral("cmbMunicipio"));
    ASSERT_TRUE(uf && municipio);
    uf->setFocus(Qt::TabFocusReason);
    uf->selectAll();
    ASSERT_TRUE(digita(QStringLiteral("SP")));
    ASSERT_EQ(QApplication::focusWidget(), municipio);
    const QString saoPaulo = Obtem_Campo(QStringLiteral("CB_MUNICIPIO"), QStringLiteral("No_Municipio = ? And Co_UF = ?"),
                                         QStringLiteral("Co_Municipio"), {QStringLiteral("SAO PAULO"), QStringLiteral("SP")});
    ASSERT_FALSE(saoPaulo.isEmpty());
    for (const QString& digitado : {QStringLiteral("SAO PAULO"), QStringLiteral("São Paulo")}) {
        SCOPED_TRACE(digitado.toStdString());
        municipio->setCurrentIndex(0);
        municipio->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(digita(digitado));
        EXPECT_EQ(municipio->currentText().toStdString(), "SAO PAULO");
        EXPECT_EQ(Banco_Dados.Valor(endereco, {id02}).toString().toStdString(), "SP|" + saoPaulo.toStdString());
    }
}

// Sheet 02's municipality typed as the X server sends the keys (Municipio_Digitado). Then
// every list a user reaches in the sheets (in an entry where the window has one) and in
// "Nova", through each form of taxation and the special situation: the names of
// Digita_Nomes choose that name. The walk over every list is made at one screen size: a
// list's typing is the same at both.
TEST(Listas, NomeDigitadoEscolheONome) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    Municipio_Digitado([](const QString& texto) {
        teste::Digita_Pelo_Servidor(texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        return true;
    });
    if (Tela_Simulada != QLatin1String("800x600"))
        return;

    QStringList faltas, vistas;
    Cada_Lista_Das_Fichas(false, [&](const QString& codigo, QComboBox* lista) {
        vistas << codigo + QLatin1Char(' ') + lista->objectName();
        for (const QString& f : Digita_Nomes(lista))
            faltas << codigo + QLatin1Char(' ') + f;
    });
    // "Nova": each form of taxation typed whole, and the lists each one lays out.
    faltas << Com_Janela_Do_Menu("mnuNova_Decla", [&](QWidget* nova) {
        for (const auto& [nome, texto] : {std::pair{"mskCNPJ", QStringLiteral("33000167000101")},
                                          std::pair{"TDBMPerInicial", QStringLiteral("0101")}}) {
            auto* campo = nova->findChild<CampoMascara*>(QLatin1String(nome));
            QTest::mouseClick(campo, Qt::LeftButton);
            Digita_Com_Pausas(texto);
            QTest::keyClick(campo, Qt::Key_Tab);
        }
        QApplication::processEvents();
        auto* forma = nova->findChild<QComboBox*>(QStringLiteral("cboFormaTributacao"));
        ASSERT_TRUE(forma && forma->isVisible());
        for (int i = 0; i < forma->count(); ++i) {
            const QString nomeForma = forma->itemText(i).trimmed();
            faltas << Digita_Nome(forma, nomeForma, nomeForma);
            for (QComboBox* lista : nova->findChildren<QComboBox*>()) {
                if (lista == forma || !lista->isVisible() || !lista->isEnabled() || lista->count() == 0)
                    continue;
                vistas << QStringLiteral("Nova, %1: %2").arg(nomeForma, lista->objectName());
                faltas << Digita_Nomes(lista);
            }
        }
        auto* especial = nova->findChild<QAbstractButton*>(QStringLiteral("optSituacaoDeclaracao1"));
        QTest::mouseClick(especial, Qt::LeftButton, {}, QPoint(6, especial->height() / 2));
        auto* evento = nova->findChild<QComboBox*>(QStringLiteral("cboSitEsp"));
        ASSERT_TRUE(evento && evento->isVisible());
        vistas << QStringLiteral("Nova: cboSitEsp");
        faltas << Digita_Nomes(evento);
    });
    std::cout << "listas digitadas: " << vistas.join(QStringLiteral(", ")).toStdString() << "\n";
    EXPECT_GE(vistas.size(), 20);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// Sheets 31 and 33 framed by the manager, the country and the condition of a party in
// the grid's first line: each name with a blank, typed key by key into its cell as the X
// server sends the keys, with the event loop running, then Tab, is the name the cell
// shows, and so is a name with accents typed without them ("japao" Japão); a name no
// entry begins with leaves the cell with the name it had. The line is discarded
// afterwards.
TEST(Listas, NomeDigitadoNaCelulaDaGrade) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    const auto volta = qScopeGuard([&p] { p.principal->Fecha_Declaracao_Tela(); });
    QStringList faltas;
    for (const QString& ficha : {QStringLiteral("31"), QStringLiteral("33")}) {
        SCOPED_TRACE(ficha.toStdString());
        p.Mostra(p.declaracaoDaFicha.at(ficha));
        auto* janela = qobject_cast<frmGenericoBound*>(Abre_Na_Janela_Ativa(ficha));
        ASSERT_NE(janela, nullptr);
        Espera_Moldura(p.principal);
        QTableView* grade = janela->Grade();
        const auto& colunas = janela->Lista().Colunas();
        const auto celula = [&](int coluna) { return grade->model()->index(0, coluna).data().toString().trimmed(); };
        const auto digita = [&](int coluna, const QString& nome) {
            grade->setFocus(Qt::TabFocusReason);
            grade->setCurrentIndex(grade->model()->index(0, coluna));
            teste::Digita_Pelo_Servidor(nome);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        };
        int listas = 0;
        for (int c = 0; c < int(colunas.size()); ++c) {
            if (colunas[c].valores.isEmpty())
                continue;
            ++listas;
            QString ultimo;
            for (const auto& [valor, nome] : colunas[c].valores) {
                if (!nome.trimmed().contains(QLatin1Char(' ')))
                    continue;
                // Every name at one screen size, the first at the other: the typing is
                // the same at both.
                if (!ultimo.isEmpty() && Tela_Simulada != QLatin1String("800x600"))
                    break;
                ultimo = nome.trimmed();
                for (const QString& digitado : {ultimo, Sem_Acentos(ultimo).toLower()}) {
                    if (digitado != ultimo && Sem_Acentos(ultimo) == ultimo)
                        continue; // no accent to leave out
                    digita(c, digitado);
                    if (celula(c) != ultimo)
                        faltas << QStringLiteral("%1 %2: \"%3\" digitado, \"%4\" na célula")
                                      .arg(ficha, colunas[c].campo, digitado, celula(c));
                }
            }
            if (colunas[c].campo.compare(QLatin1String("Co_Pais"), Qt::CaseInsensitive) == 0) {
                digita(c, QStringLiteral("japao"));
                EXPECT_EQ(celula(c).toStdString(), "Japão");
                digita(c, ultimo);
            }
            ASSERT_FALSE(ultimo.isEmpty()) << colunas[c].campo.toStdString();
            digita(c, QStringLiteral("COREIA DO OESTE"));
            EXPECT_FALSE(janela->Lista().Rejeitada());
            EXPECT_EQ(celula(c).toStdString(), ultimo.toStdString()) << colunas[c].campo.toStdString();
        }
        EXPECT_EQ(listas, 2);
        janela->Lista().Descarta_Linha();
        p.principal->Fecha_Declaracao_Tela();
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// Names typed on the keyboard of the X server (XTest), its layout the Brazilian one with
// dead accents, under the window manager: capitals come after Shift's own press, a
// letter's accent as a dead key before it. Each kind of list: sheet 02's closed list of
// municipalities (Municipio_Digitado);
// "Nova"'s forms of taxation, and its special situation in the open list, where the
// toolkit composes the accented letter; a record list's editable country; the country
// and condition cells of sheet 31's grid. Each chooses the name typed.
TEST(Listas, NomeDigitadoNoTecladoDoServidor) {
    if (!Sob_Gerenciador() || !teste::TecladoX::Disponivel())
        GTEST_SKIP() << "sem servidor X, xdotool ou setxkbmap: nenhuma tecla vem do teclado";
    if (Tela_Simulada != QLatin1String("800x600"))
        GTEST_SKIP() << "as teclas são as mesmas nos dois tamanhos de tela";
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    teste::TecladoX teclado;
    ASSERT_TRUE(teclado.Pronto());
    const auto ativa = [](QWidget* janela) {
        janela->activateWindow();
        return teste::Espera([janela] { return QApplication::activeWindow() == janela; });
    };
    const auto digita = [&teclado](const QString& texto) {
        return teclado.Digita(texto) && teclado.Teclas({QStringLiteral("Tab")});
    };

    {
        SCOPED_TRACE("ficha 02");
        Municipio_Digitado([&](const QString& texto) { return ativa(p.principal) && digita(texto); });
    }

    {
        SCOPED_TRACE("Nova");
        const QStringList faltas = Com_Janela_Do_Menu("mnuNova_Decla", [&](QWidget* nova) {
            ASSERT_TRUE(ativa(nova));
            for (const auto& [nome, texto] : {std::pair{"mskCNPJ", QStringLiteral("33000167000101")},
                                              std::pair{"TDBMPerInicial", QStringLiteral("0101")}}) {
                auto* campo = nova->findChild<CampoMascara*>(QLatin1String(nome));
                campo->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(digita(texto));
            }
            auto* forma = nova->findChild<QComboBox*>(QStringLiteral("cboFormaTributacao"));
            ASSERT_TRUE(forma && forma->isVisible());
            for (const QString& nome : {QStringLiteral("Lucro Presumido"), QStringLiteral("Isenta do IRPJ")}) {
                forma->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(digita(nome));
                EXPECT_EQ(forma->currentText().toStdString(), nome.toStdString());
            }
            auto* especial = nova->findChild<QAbstractButton*>(QStringLiteral("optSituacaoDeclaracao1"));
            QTest::mouseClick(especial, Qt::LeftButton, {}, QPoint(6, especial->height() / 2));
            auto* evento = nova->findChild<QComboBox*>(QStringLiteral("cboSitEsp"));
            ASSERT_TRUE(evento && evento->isVisible());
            evento->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(teclado.Teclas({QStringLiteral("alt+Down")}));
            ASSERT_TRUE(teste::Espera([evento] { return evento->view()->isVisible(); }));
            ASSERT_TRUE(teclado.Digita(QStringLiteral("Cisão Parcial")));
            ASSERT_TRUE(teclado.Teclas({QStringLiteral("Return")}));
            ASSERT_TRUE(teste::Espera([evento] { return !evento->view()->isVisible(); }));
            EXPECT_EQ(evento->currentText().toStdString(), "Cisão Parcial");
        });
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    }

    {
        SCOPED_TRACE("ficha 55");
        const auto volta = qScopeGuard([&p] { p.principal->Fecha_Declaracao_Tela(); });
        QWidget* janela = Abre_Na_Janela_Ativa(QStringLiteral("55"));
        ASSERT_NE(janela, nullptr);
        Espera_Moldura(p.principal);
        ASSERT_TRUE(ativa(p.principal));
        auto* incluir = janela->findChild<QPushButton*>(QStringLiteral("cmdIncluir"));
        ASSERT_NE(incluir, nullptr);
        QTest::mouseClick(incluir, Qt::LeftButton);
        auto* pais = janela->findChild<ComboDados*>(QStringLiteral("cmbPais"));
        ASSERT_TRUE(pais && pais->isEditable() && pais->isEnabled());
        pais->setFocus(Qt::TabFocusReason);
        pais->lineEdit()->selectAll();
        ASSERT_TRUE(digita(QStringLiteral("Japão")));
        EXPECT_EQ(pais->currentText().toStdString(), "Japão");
        EXPECT_EQ(pais->BoundText().toStdString(), "125");
        QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
    }

    {
        SCOPED_TRACE("ficha 31");
        const auto volta = qScopeGuard([&p] { p.principal->Fecha_Declaracao_Tela(); });
        p.Mostra(p.declaracaoDaFicha.at(QStringLiteral("31")));
        auto* janela = qobject_cast<frmGenericoBound*>(Abre_Na_Janela_Ativa(QStringLiteral("31")));
        ASSERT_NE(janela, nullptr);
        Espera_Moldura(p.principal);
        ASSERT_TRUE(ativa(p.principal));
        QTableView* grade = janela->Grade();
        const auto& colunas = janela->Lista().Colunas();
        for (const auto& [campo, nome] :
             {std::pair{"Co_Pais", QStringLiteral("Japão")},
              std::pair{"In_Condicao_Pessoa", QStringLiteral("Interposta Pessoa - Transação com Vinculada")}}) {
            SCOPED_TRACE(campo);
            int coluna = 0;
            while (coluna < colunas.size() && colunas[coluna].campo.compare(QLatin1String(campo), Qt::CaseInsensitive))
                ++coluna;
            ASSERT_LT(coluna, colunas.size());
            grade->setFocus(Qt::TabFocusReason);
            grade->setCurrentIndex(grade->model()->index(0, coluna));
            ASSERT_TRUE(digita(nome));
            EXPECT_FALSE(janela->Lista().Rejeitada());
            EXPECT_EQ(grade->model()->index(0, coluna).data().toString().trimmed().toStdString(), nome.toStdString());
        }
        janela->Lista().Descarta_Linha();
    }
}

// "Nova" framed by the manager: a period start typed, its day selected with a double
// click, as a user does, and a new day typed over it: no box at its first digit, the
// new day shown, and on leaving the date taken with the notice of a start other than
// 01/01. The same with the selection made from the keyboard.
TEST(Datas, DiaDigitadoSobreOSelecionado) {
    Programa& p = Programa::Um();
    ASSERT_NE(p.principal, nullptr);
    QStringList faltas;
    for (const bool teclado : {false, true}) {
        qsizetype caixas = 0;
        faltas << Com_Janela_Do_Menu("mnuNova_Decla", [&](QWidget* nova) {
            auto* cnpj = nova->findChild<CampoMascara*>(QStringLiteral("mskCNPJ"));
            QTest::mouseClick(cnpj, Qt::LeftButton);
            Digita_Com_Pausas(QStringLiteral("33000167000101"));
            QTest::keyClick(cnpj, Qt::Key_Tab);
            auto* inicio = nova->findChild<CampoMascara*>(QStringLiteral("TDBMPerInicial"));
            QTest::mouseClick(inicio, Qt::LeftButton);
            Digita_Com_Pausas(QStringLiteral("0101"));
            QApplication::processEvents();
            if (teclado) {
                QTest::keyClick(inicio, Qt::Key_Home);
                QTest::keyClick(inicio, Qt::Key_Right, Qt::ShiftModifier);
                QTest::keyClick(inicio, Qt::Key_Right, Qt::ShiftModifier);
            } else {
                int x = 0;
                while (x < inicio->width() && inicio->cursorPositionAt(QPoint(x, inicio->height() / 2)) < 1)
                    ++x;
                QTest::mouseDClick(inicio, Qt::LeftButton, {}, QPoint(x, inicio->height() / 2));
            }
            QApplication::processEvents();
            // The day, and the slash after it that the caret passes over.
            EXPECT_EQ(inicio->selectionStart(), 0);
            EXPECT_TRUE(inicio->selectedText().startsWith(QLatin1String("01"))) << inicio->selectedText().toStdString();
            caixas = p.tela.caixas.size();
            Digita_Com_Pausas(QStringLiteral("15"));
            EXPECT_EQ(p.tela.Textos().mid(caixas).join(QLatin1Char('|')).toStdString(), "");
            EXPECT_EQ(inicio->displayText().toStdString(), "15/01");
            QTest::keyClick(inicio, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(p.tela.Textos().mid(caixas), QStringList{Compoe_Mensagem(QStringLiteral("000050"))});
            EXPECT_EQ(DadosNovaDeclaracao.Da_Periodo_Inicial.texto().toStdString(), "1501");
        });
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// The offscreen screen of the size asked, through the platform's configuration file.
void Simula_Tela(int argc, char** argv, QTemporaryDir& pasta) {
    Tela_Simulada = QStringLiteral("800x600");
    for (int i = 1; i < argc; ++i)
        if (QLatin1String(argv[i]).startsWith(QLatin1String("--tela=")))
            Tela_Simulada = QString::fromLatin1(argv[i] + 7);
    const QString plataforma = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!plataforma.isEmpty() && !plataforma.startsWith(QLatin1String("offscreen")))
        return; // a real screen: its size is what it is
    const QStringList wh = Tela_Simulada.split(QLatin1Char('x'));
    const QString arquivo = pasta.filePath(QStringLiteral("tela.json"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QStringLiteral(R"({"screens":[{"name":"tela","x":0,"y":0,"width":%1,"height":%2,)"
                           R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                .arg(wh.value(0), wh.value(1))
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + arquivo).toLocal8Bit());
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir pasta;
    Simula_Tela(argc, argv, pasta);
    Aplicacao app(argc, argv);
    Registra_Janelas_Fichas();
    Registra_Janelas_Declaracao();
    Registra_Janelas_Impressao();
    Registra_Janelas_Gerais();
    Registra_Janelas_Verificacao();
    Registra_Janelas_Entrega();
    Registra_Janelas_Importacao();
    // A removable medium, so that the unit lists show one.
    entrega::Midias_Removiveis = [] { return QStringList{QStringLiteral("/media/pendrive")}; };
    Registra_Janelas_Especiais();
    Registra_Janelas_Copia();
    Registra_Fichas_Comercio();
    Registra_Fichas_Bens();
    Registra_Fichas_IPI();
    ::testing::InitGoogleTest(&argc, argv);
    const int saida = RUN_ALL_TESTS();
    if (Programa::iniciado) {
        // The windows go before the application does.
        Programa& p = Programa::Um();
        if (p.principal)
            p.principal->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.abertura.reset();
    }
    return saida;
}

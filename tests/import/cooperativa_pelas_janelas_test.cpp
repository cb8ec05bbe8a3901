// A cooperative's whole year through the main window, as a user does it: "Nova" with the
// window's own controls, the result typed in the sheets of the IRPJ and CSLL folders,
// Verificar Pendências, Gravar para Entrega, the declaration printed to a PDF, Excluir,
// and the written file imported back through the import window. The general company
// with the same values walks the same road beside it.

#include "importacao_teste.h"
#include "declaracao_teste.h"

#include "data/caches.h"
#include "delivery/janelas/seletor_pasta.h"
#include "delivery/gravacao.h"
#include "delivery/unidades.h"
#include "janelas_programa.h"
#include "sheets/engine/motor.h"
#include "sheets/janelas/frmGenerico.h"
#include "shell/grade.h"
#include "shell/impressao.h"
#include "support/impressora_pdfs.h"
#include "support/janelas_teste.h"
#include "support/programa_teste.h"
#include "support/texto_pdf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QPointer>
#include <QTest>

using teste::Digita;
using teste::Escolhe;
using teste::Filho;
using teste::NaJanelaModal;
using teste::QuandoAparecer;

namespace {

// A value typed in a sheet: the folder of its node, the sheet, the line, the value as
// typed and as the grid shows it.
struct Digitado {
    int pasta;
    const char* ficha;
    int linha;
};

struct Caso {
    const char* nome;
    const char* forma;
    const char* qualificacao;
    const char* natureza; // the legal nature typed on sheet 02
    // The sheets the values go in, typed in the first column the sheet offers.
    std::vector<Digitado> digitados;
    // Where the first value arrives: sheet and line (the same sheet and line where it is
    // typed on both).
    Digitado chegada;
    // Sheet titles the printed declaration must hold.
    std::vector<const char*> impressas;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class CooperativaPelasJanelas : public teste::ProgramaTeste, public ::testing::WithParamInterface<Caso> {
  protected:
    void Registra() override { Registra_Janelas_Programa(); }
    void SetUp() override {
        teste::ProgramaTeste::SetUp();
        entrega::Midias_Removiveis = [] { return QStringList(); };
    }
    void TearDown() override {
        DefineImpressora(nullptr);
        entrega::Midias_Removiveis = nullptr;
        teste::ProgramaTeste::TearDown();
    }

    // Clicks a row of a list as the user picks it.
    static void ClicaLinha(QWidget* janela, const char* grade, int linha = 0) {
        auto* g = Filho<QTableView>(janela, grade);
        ASSERT_NE(g, nullptr);
        ASSERT_GT(g->model()->rowCount(), linha) << grade;
        const QRect r = g->visualRect(g->model()->index(linha, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Opens the sheet from its folder, clicks the cell of the line in the sheet's first
    // value column and types the value; Enter stores it in the grid.
    frmGenerico* Digita_Na_Ficha(const Digitado& d, const QString& valor) {
        auto* ficha = qobject_cast<frmGenerico*>(AbreNo(d.pasta, QLatin1String(d.ficha)));
        EXPECT_NE(ficha, nullptr) << d.ficha;
        if (!ficha)
            return nullptr;
        const int linha = Ind_Linhas.value(d.linha, -1);
        EXPECT_GE(linha, 0) << d.ficha << " " << d.linha;
        if (linha < 0)
            return nullptr;
        GradeFicha& g = ficha->Grade();
        coluna = g.Col();
        QTableView* valores = g.Divisao(1);
        const QModelIndex celula = g.Matriz().index(linha, coluna);
        valores->scrollTo(celula);
        QTest::mouseClick(valores->viewport(), Qt::LeftButton, {}, valores->visualRect(celula).center());
        EXPECT_EQ(g.Bookmark(), linha) << d.ficha;
        for (const QChar c : valor)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return ficha;
    }

    // What the open sheet's grid shows at the line, in the column typed in.
    QString Mostrado(const Digitado& d) {
        auto* ficha = qobject_cast<frmGenerico*>(AbreNo(d.pasta, QLatin1String(d.ficha)));
        EXPECT_NE(ficha, nullptr) << d.ficha;
        if (!ficha || Ind_Linhas.value(d.linha, -1) < 0)
            return QStringLiteral("<sem linha>");
        ModeloMatriz& m = ficha->Grade().Matriz();
        return m.data(m.index(Ind_Linhas.value(d.linha), coluna), Qt::DisplayRole).toString();
    }

    // The menu item, from the main window; the step runs on the modal window it opens.
    void Menu(const char* item, std::function<void(QWidget*)> naJanela = {}) {
        principal->activateWindow();
        ASSERT_TRUE(teste::Espera([this] { return QApplication::activeWindow() == principal; }));
        QAction* a = principal->Item(QLatin1String(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        // A list window stays open after its work, until the user leaves it with Esc.
        if (naJanela)
            NaJanelaModal([naJanela](QWidget* janela) {
                QPointer<QWidget> aberta = janela;
                naJanela(janela);
                if (aberta && aberta->isVisible())
                    QTest::keyClick(aberta, Qt::Key_Escape);
            });
        a->trigger();
    }

    // Abrir: the declaration picked from the list, as the user opens it.
    void Abre() {
        Menu("mnuAbrir_Decla", [](QWidget* abrir) {
            ClicaLinha(abrir, "grdAbrir");
            QTest::mouseClick(Filho<QPushButton>(abrir, "cmdOk"), Qt::LeftButton);
        });
    }

    // The stored value of the line in the declaration's row of the sheet.
    double Guardado(qint32 declaracao, const Digitado& d) {
        const QString ficha = QLatin1String(d.ficha);
        return Banco_Dados
            .Valor(QStringLiteral("Select Sum(Linha_%1) from %2 Where In_Declaracao = ? And In_Ficha = ?")
                       .arg(d.linha, 2, 10, QLatin1Char('0'))
                       .arg(TabelasPorFicha[size_t(ficha.left(2).toInt())]),
                   {declaracao, ficha})
            .toDouble();
    }

    int coluna = 0;
    QString pendencias;
};

TEST_P(CooperativaPelasJanelas, NovaFichasVerificaGravaImprimeExcluiEImporta) {
    const Caso& c = GetParam();
    principal = Inicia();
    ASSERT_NE(principal, nullptr);

    // Nova: the window's own fields, the qualification picked from its list.
    Menu("mnuNova_Decla", [&c](QWidget* nova) {
        Digita(nova, "mskCNPJ", QStringLiteral("11222333000181"));
        Digita(nova, "TDBMPerInicial", QStringLiteral("0101"));
        Escolhe(nova, "cboFormaTributacao", QLatin1String(c.forma));
        auto* qualificacao = Filho<QComboBox>(nova, "cboQualificacao");
        const int i = qualificacao->findData(QLatin1String(c.qualificacao));
        EXPECT_GE(i, 0);
        qualificacao->setFocus();
        qualificacao->setCurrentIndex(i);
        if (auto* apuracao = nova->findChild<QComboBox*>(QStringLiteral("cboApuracao")); apuracao && apuracao->isEnabled() && apuracao->findData(QStringLiteral("1")) >= 0)
            Escolhe(nova, "cboApuracao", QStringLiteral("1"));
        for (const char* opcao : {"optPJSujeitaAliquota15_2", "optRTT2"})
            if (auto* r = nova->findChild<QRadioButton*>(QLatin1String(opcao)); r && r->isEnabled() && r->isVisible())
                r->click();
        auto* ok = Filho<QPushButton>(nova, "cmdOK");
        EXPECT_TRUE(ok->isEnabled());
        if (!ok->isEnabled())
            static_cast<QDialog*>(nova)->reject();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    const qint32 id = Declaracao_Atual.In_Declaracao;
    ASSERT_NE(id, 0) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Declaracao_Atual.In_Qualificacao_PJ, QLatin1String(c.qualificacao));

    // The registration data, partners, balance sheet and the rest a user types in their
    // windows, set in the database with the declaration closed, then opened again; a
    // cooperative's legal nature.
    Menu("mnuFechar_Decla");
    Completa_Sem_IPI(id);
    DeclaracaoTeste::Identifica(id);
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Co_Natureza_Juridica = ? Where In_Declaracao = ?"),
                        {QLatin1String(c.natureza), id});
    Banco_Dados.Execute(QStringLiteral("Update PJ_INFORMACOES_GERAIS_PRESUMIDO Set Linha_11 = '2', Linha_12 = '2', "
                                       "Linha_13 = '2' Where In_Declaracao = ?"),
                        {id});
    Abre();
    ASSERT_EQ(Declaracao_Atual.In_Declaracao, id);

    // The values typed in the sheets; leaving a sheet for the next stores it.
    // The same revenue on 14A and 18A, which sheet 18 compares.
    const QStringList valores = {QStringLiteral("100000"), QStringLiteral("100000")};
    for (size_t n = 0; n < c.digitados.size(); ++n)
        ASSERT_NE(Digita_Na_Ficha(c.digitados[n], valores.at(int(n))), nullptr);
    const QString primeiro = Mostrado(c.digitados.front());
    EXPECT_EQ(primeiro, QStringLiteral("100.000,00"));
    // The line that takes the first value shows it (the profit on sheet 17 comes from 06A's
    // line 62, which the revenue typed makes).
    const QString chegou = Mostrado(c.chegada);
    EXPECT_FALSE(chegou.isEmpty());
    EXPECT_NE(chegou, QStringLiteral("0,00"));

    // The revenue by activity, in sheet 60's list, adds up to the company's gross revenue.
    Menu("mnuFechar_Decla");
    Banco_Dados.Execute(QStringLiteral("Insert into PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, "
                                       "Nu_CNPJ_Estabelecimento, Va_Receita_Bruta, Co_CNAE, N) Values (?, '000181', 100000, "
                                       "'6622300', 1)"),
                        {id});
    Abre();
    ASSERT_EQ(Declaracao_Atual.In_Declaracao, id);

    // Verificar Pendências from the menu: no error.
    QString erros = QStringLiteral("<sem lista>");
    auto vigiaLista = QuandoAparecer(QStringLiteral("frmVerifica"), [&](QWidget* lista) {
        erros = Filho<QLabel>(lista, "PanErro")->text();
        QStringList linhas;
        const QAbstractItemModel* m = Filho<QTableView>(lista, "TDBGrid1")->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList campos;
            for (int k = 0; k < m->columnCount(); ++k)
                campos << m->index(r, k).data().toString();
            linhas << campos.join(u' ');
        }
        pendencias = linhas.join(u'\n');
        QTest::mouseClick(Filho<QPushButton>(lista, "ComFechar"), Qt::LeftButton);
    });
    Menu("mnuVerif_Pend");
    ASSERT_TRUE(teste::Espera([&] { return !vigiaLista->isActive(); })) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(erros, QStringLiteral("Total de Erros - 0")) << pendencias.toStdString();
    Menu("mnuFechar_Decla");

    // Gravar para Entrega: the declaration picked from the list, written once verified.
    tela.caixas.clear();
    auto vigiaConfirma = QuandoAparecer(QStringLiteral("frmConfirmaGerar"), [](QWidget* w) {
        auto* gravar = Filho<QPushButton>(w, "cmdGravar");
        ASSERT_TRUE(teste::Espera([gravar] { return gravar->isEnabled(); }));
        QTest::mouseClick(gravar, Qt::LeftButton);
    });
    auto vigiaMostra = QuandoAparecer(QStringLiteral("frmMostraDclaGerada"), [](QWidget* w) {
        QTest::mouseClick(Filho<QPushButton>(w, "cmdOk"), Qt::LeftButton);
    });
    Menu("mnuGravar_Disq", [](QWidget* gerar) {
        ClicaLinha(gerar, "grdMEK");
        QTest::mouseClick(Filho<QPushButton>(gerar, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_FALSE(vigiaConfirma->isActive()) << tela.Textos().join('|').toStdString();
    QStringList arquivos;
    for (QDirIterator it(QDir(PastaPrograma).filePath(entrega::PastaGravadas), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        arquivos << it.next();
    ASSERT_EQ(arquivos.size(), 1) << tela.Textos().join('|').toStdString();
    const QString gravado = arquivos.first();

    // Imprimir Declaração: to a PDF file, read back.
    teste::PastaTemporaria saida;
    ImpressoraPdfs pdfs(saida.arquivo(QStringLiteral("cooperativa")));
    DefineImpressora(&pdfs);
    Menu("mnuImpr_Decla", [](QWidget* imprimir) {
        ClicaLinha(imprimir, "grdImpressao");
        QTest::mouseClick(Filho<QPushButton>(imprimir, "cmdOk"), Qt::LeftButton);
    });
    ASSERT_EQ(pdfs.arquivos.size(), 1) << tela.Textos().join('|').toStdString();
    if (!teste::Pdftotext().isEmpty()) {
        const QString texto = teste::TextoDoPdf(pdfs.arquivos.first());
        EXPECT_TRUE(texto.contains(QStringLiteral("100.000,00"))) << texto.left(3000).toStdString();
        for (const char* ficha : c.impressas)
            EXPECT_TRUE(texto.contains(Obtem_Dado_Ficha(QLatin1String(ficha), TF_No_Descricao_Impressao).toString().left(30)))
                << ficha << ": " << Obtem_Dado_Ficha(QLatin1String(ficha), TF_No_Descricao_Impressao).toString().toStdString();
    }
    if (const QByteArray guarda = qgetenv("VORN_IMPRESSOS"); !guarda.isEmpty())
        QFile::copy(pdfs.arquivos.first(), QDir(QString::fromLocal8Bit(guarda)).filePath(QLatin1String(c.nome) + ".pdf"));
    DefineImpressora(nullptr);

    const double chegada = Guardado(id, c.chegada);
    EXPECT_NE(chegada, 0.0);

    // Excluir: the declaration picked and its deletion confirmed.
    auto vigiaSim = QuandoAparecer(QStringLiteral("frmConfirma_Exclusao"), [](QWidget* w) {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->objectName().startsWith(QLatin1String("cmdSim")) && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "Sim";
    });
    Menu("mnuExcluir_Decla", [](QWidget* excluir) {
        ClicaLinha(excluir, "grdExcluir");
        QTest::mouseClick(Filho<QPushButton>(excluir, "cmdOk"), Qt::LeftButton);
    });
    ASSERT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where In_Decla_Excluida = 0")).toInt(),
              0)
        << tela.Textos().join('|').toStdString();

    // Importar: the written file, from its folder, by its name.
    auto vigiaErros = QuandoAparecer(QStringLiteral("frmErroImportacao"), [](QWidget* w) {
        QTest::mouseClick(Filho<QPushButton>(w, "ComFechar"), Qt::LeftButton);
    });
    Menu("mnuImportar_Decla", [gravado](QWidget* importar) {
        importar->findChild<SeletorPasta*>()->DefinePasta(QFileInfo(gravado).absolutePath());
        auto* nome = Filho<QLineEdit>(importar, "Text1");
        nome->setFocus();
        QTest::keyClicks(nome, QFileInfo(gravado).fileName());
        QTest::keyClick(nome, Qt::Key_Return);
    });
    const qint32 importada =
        Banco_Dados
            .Valor(QStringLiteral("Select In_Declaracao from DECLARACAO Where Nu_CNPJ = '11222333000181' And "
                                  "In_Decla_Excluida = 0 And In_Importacao = '1'"))
            .toInt();
    ASSERT_NE(importada, 0) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select In_Qualificacao_PJ from DECLARACAO Where In_Declaracao = ?"),
                                {importada})
                  .toString(),
              QLatin1String(c.qualificacao));
    for (size_t n = 0; n < c.digitados.size(); ++n)
        EXPECT_DOUBLE_EQ(Guardado(importada, c.digitados[n]), valores.at(int(n)).toDouble()) << c.digitados[n].ficha;
    EXPECT_DOUBLE_EQ(Guardado(importada, c.chegada), chegada) << c.chegada.ficha;
}

// One instantiation per row, each a process of its own under ctest: after a first row
// in the same process, the second one's Verificar Pendências does not show its list.
INSTANTIATE_TEST_SUITE_P(CooperativaReal, CooperativaPelasJanelas,
                         ::testing::Values(Caso{"LucroRealCooperativa", "1", "4", "2143", {{1, "06A", 3}}, {2, "17", 1},
                                                {"04A", "06A", "09A", "17"}}),
                         [](const auto& caso) { return std::string(caso.param.nome); });
INSTANTIATE_TEST_SUITE_P(GeralReal, CooperativaPelasJanelas,
                         ::testing::Values(Caso{"LucroRealPJEmGeral", "1", "1", "2062", {{1, "06A", 3}}, {2, "17", 1},
                                                {"04A", "06A", "09A", "17"}}),
                         [](const auto& caso) { return std::string(caso.param.nome); });
INSTANTIATE_TEST_SUITE_P(CooperativaPresumido, CooperativaPelasJanelas,
                         ::testing::Values(Caso{"LucroPresumidoCooperativa", "2", "4", "2143",
                                                {{1, "14A", 4}, {2, "18A", 2}}, {2, "18A", 2}, {"14A", "18A"}}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

} // namespace

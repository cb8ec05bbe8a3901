// A user's day on the foreign-trade, foreign-company, participation and e-commerce
// sheets, offscreen, end to end over the main window: each sheet opened from its
// folder tree and filled with the keyboard, the program closed and started again, and
// every item back: sheet 31's header names its operation, sheet 34 shows the company's
// result typed on sheet 35.

#include "declaration/declaracao_teste.h"

#include "data/banco_dados.h"
#include "declaration/janelas.h"
#include "declaration/janelas_gerais.h"
#include "sheets/engine/motor.h"
#include "sheets/janelas/frmGenerico.h"
#include "sheets/janelas/registro_fichas.h"
#include "shell/MDIVorn.h"
#include "shell/fichas_declaracao.h"
#include "shell/frmAbertura.h"
#include "shell/grade.h"
#include "shell/inicio.h"
#include "shell/principal.h"
#include "shell/registro_janelas.h"
#include "special_sheets/janelas/frmLE_LucroExterior.h"
#include "special_sheets/janelas/frmListaRegistros.h"
#include "special_sheets/janelas/registro_comercio.h"
#include "special_sheets/janelas/registro_ipi.h"
#include "support/janelas_teste.h"
#include "support/programa_teste.h"
#include "shell/aplicacao.h"
#include "support/espera.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

QWidget* Foco() { return QApplication::focusWidget(); }
void Tecla(int tecla) { QTest::keyClick(Foco(), Qt::Key(tecla)); }
// Types into the field with the focus and leaves it with Enter.
void Campo(const QString& texto) {
    QTest::keyClicks(Foco(), texto);
    Tecla(Qt::Key_Return);
}
// Enter on Incluir, the fields typed in their order, Enter until Ok and on it.
void Inclui(frmListaRegistros* j, const QStringList& campos) {
    j->activateWindow();
    j->cmdIncluir->setFocus();
    Tecla(Qt::Key_Return);
    for (const QString& c : campos)
        Campo(c);
    for (int i = 0; i < 30 && Foco() != j->cmdOk; ++i)
        Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), j->cmdOk) << j->objectName().toStdString();
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(j->cmdIncluir->isVisible()) << j->objectName().toStdString() << ": the entry stayed open";
}

class ComercioPontaAPonta : public teste::ProgramaTeste {
  protected:
    void Registra() override {
        Registra_Janelas_Fichas();
        Registra_Janelas_Declaracao();
        Registra_Janelas_Gerais();
        Registra_Fichas_Comercio();
        Registra_Fichas_IPI(); // sheet 60
    }
    // The declaration, with operations abroad, companies abroad, participations and
    // e-commerce, made before the program starts.
    void Cria() {
        Abre_Banco_Do_Ano(pasta);
        RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "1", "1");
        d.In_Oper_Exterior = d.In_Oper_Exterior_Pessoa = d.In_Lucro_Exterior = d.In_Participacao_Coligadas = "1";
        DadosNovaDeclaracao = d;
        ASSERT_TRUE(Cria_Declaracao(0, QString(), false).ok());
        Limpa_Declaracao_Atual();
        Banco_Dados.Close();
    }
    void Abre() {
        teste::NaJanelaModal([](QWidget* abrir) {
            auto* grade = abrir->findChild<QTableView*>(QStringLiteral("grdAbrir"));
            ASSERT_NE(grade, nullptr);
            grade->setCurrentIndex(grade->model()->index(0, 0));
            abrir->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        });
        principal->Item(QStringLiteral("mnuAbrir_Decla"))->trigger();
        ASSERT_NE(Declaracao_Atual.In_Declaracao, 0) << tela.Textos().join('|').toStdString();
    }
    // The folder holding the sheet opened with its button, and the sheet's node clicked.
    QWidget* AbreNo(const QString& ficha) {
        principal->activateWindow();
        EXPECT_TRUE(teste::Espera([this] { return QApplication::activeWindow() == principal; }));
        QTreeWidget* arvore = nullptr;
        QList<QTreeWidgetItem*> achados;
        for (int p = 0; p <= Qtd_Pastas && achados.isEmpty(); ++p) {
            if (!principal->cmdForms(p)->isVisible())
                continue;
            QTest::mouseClick(principal->cmdForms(p), Qt::LeftButton); // a folder's tree fills as it opens
            arvore = principal->trvForms(p);
            achados = arvore->findItems(QStringLiteral("- F") + ficha, Qt::MatchEndsWith | Qt::MatchRecursive);
        }
        EXPECT_FALSE(achados.isEmpty()) << ficha.toStdString();
        if (achados.isEmpty())
            return nullptr;
        arvore->scrollToItem(achados.first());
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(achados.first()).center());
        QApplication::processEvents();
        QWidget* j = principal->Janela_Filha();
        if (j) {
            j->activateWindow();
            QApplication::processEvents();
        }
        return j;
    }
    template <class J>
    J* Lista(const QString& ficha) {
        auto* j = qobject_cast<J*>(AbreNo(ficha));
        EXPECT_NE(j, nullptr) << ficha.toStdString();
        return j;
    }

};

TEST_F(ComercioPontaAPonta, FichasPreenchidasVoltamAposReiniciar) {
    Cria();
    principal = Inicia();
    ASSERT_NE(principal, nullptr);
    Abre();

    auto* f34 = Lista<frmLE_LucroExterior>(QStringLiteral("34"));
    ASSERT_NE(f34, nullptr);
    Inclui(f34, {"Filial Belize", "Filial", "Belize", "Sim", "60", "1000"});

    auto* f35 = qobject_cast<frmGenerico*>(AbreNo(QStringLiteral("35")));
    ASSERT_NE(f35, nullptr);
    for (const auto& [linha, valor] : {std::pair{1, "1000"}, std::pair{2, "400"}, std::pair{12, "50"}}) {
        f35->Grade().SetCurrentCell(Ind_Linhas[linha], 2);
        f35->Grade().Divisao(1)->setFocus();
        for (const char c : QByteArray(valor))
            QTest::keyClick(Foco(), c);
        Tecla(Qt::Key_Return);
    }

    auto* f30 = Lista<frmListaRegistros>(QStringLiteral("30"));
    ASSERT_NE(f30, nullptr);
    Inclui(f30, {"Direitos", "2500", "Marca"});

    auto* f41 = Lista<frmListaRegistros>(QStringLiteral("41"));
    ASSERT_NE(f41, nullptr);
    Inclui(f41, {"Belize", "Sim", "Sim"});

    auto* f52 = Lista<frmListaRegistros>(QStringLiteral("52"));
    ASSERT_NE(f52, nullptr);
    Inclui(f52, {"11444777000161", "Coligada Nacional", "10000", "40", "40", "1500"});

    principal->Item(QStringLiteral("mnuFechar_Decla"))->trigger();
    Encerra();

    // The next start: every item back.
    tela.caixas.clear();
    principal = Inicia();
    ASSERT_NE(principal, nullptr);
    Abre();
    f34 = Lista<frmLE_LucroExterior>(QStringLiteral("34"));
    ASSERT_NE(f34, nullptr);
    ASSERT_EQ(f34->Grade()->model()->rowCount(), 1);
    const auto texto = [](QTableView* g, int coluna) {
        return g->model()->data(g->model()->index(0, coluna)).toString();
    };
    EXPECT_EQ(texto(f34->Grade(), 0), QStringLiteral("Filial Belize"));
    EXPECT_EQ(texto(f34->Grade(), 9), QStringLiteral("650,00")); // the result of sheet 35
    f30 = Lista<frmListaRegistros>(QStringLiteral("30"));
    ASSERT_NE(f30, nullptr);
    EXPECT_EQ(texto(f30->Grade(), 0), QStringLiteral("Direitos"));
    QWidget* f31 = AbreNo(QStringLiteral("31"));
    ASSERT_NE(f31, nullptr);
    auto* cabecalho = f31->findChild<QLabel*>(QStringLiteral("ID_Picture"));
    ASSERT_NE(cabecalho, nullptr);
    EXPECT_EQ(cabecalho->text(), QStringLiteral("Número de Ordem: 1\nExportações: Direitos\nTotal da Operação: "
                                                "2.500,00\nDescrição: Marca"));
    f41 = Lista<frmListaRegistros>(QStringLiteral("41"));
    ASSERT_NE(f41, nullptr);
    EXPECT_EQ(texto(f41->Grade(), 1), QStringLiteral("Belize"));
    EXPECT_EQ(texto(f41->Grade(), 3), QStringLiteral("Sim"));
    f52 = Lista<frmListaRegistros>(QStringLiteral("52"));
    ASSERT_NE(f52, nullptr);
    EXPECT_EQ(texto(f52->Grade(), 2), QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(texto(f52->Grade(), 7), QStringLiteral("1.500,00"));
}

// A group of the folder tree expanded and collapsed by its branch mark, as the mouse
// does it: no node is clicked.
void Recolhe(QTreeWidget* arvore, const QString& titulo, bool expande) {
    const QList<QTreeWidgetItem*> achados = arvore->findItems(titulo, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(achados.isEmpty()) << titulo.toStdString();
    QTreeWidgetItem* no = achados.first();
    if (no->isExpanded() == expande)
        return;
    const QRect r = arvore->visualItemRect(no);
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, QPoint(r.left() - arvore->indentation() / 2, r.center().y()));
    ASSERT_EQ(no->isExpanded(), expande) << titulo.toStdString();
}

// The declaration closed from the keyboard while the sheet of a collapsed group is open:
// as its window goes, the focus passes to the next folder's button, which opens its
// folder. No sheet window outlives the closing, and the next Abrir finds nothing to save.
TEST_F(ComercioPontaAPonta, FechamentoNaoDeixaJanelaDeFicha) {
    // A main window of an earlier test, deleted late, would unhook the navigator of this one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Cria();
    principal = Inicia();
    ASSERT_NE(principal, nullptr);
    struct Caso {
        const char* nome;
        Qt::Key tecla;
    };
    for (const Caso& caso : {Caso{"Ctrl+F", Qt::Key_F}, Caso{"Ctrl+M", Qt::Key_M}}) {
        SCOPED_TRACE(caso.nome);
        tela.caixas.clear();
        Abre();
        int informacoes = -1;
        for (int p = 0; p <= Qtd_Pastas; ++p)
            if (Pastas[p].Nome == PastaInformacoes)
                informacoes = p;
        ASSERT_GE(informacoes, 0);
        principal->activateWindow();
        ASSERT_TRUE(teste::Espera([this] { return QApplication::activeWindow() == principal; }));
        QTest::mouseClick(principal->cmdForms(informacoes), Qt::LeftButton);
        QTreeWidget* arvore = principal->trvForms(informacoes);
        ASSERT_TRUE(arvore->isVisible());
        Recolhe(arvore, QStringLiteral("Informações Gerais"), true);
        const QList<QTreeWidgetItem*> f60 =
            arvore->findItems(QStringLiteral("- F60"), Qt::MatchEndsWith | Qt::MatchRecursive);
        ASSERT_FALSE(f60.isEmpty());
        arvore->scrollToItem(f60.first());
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(f60.first()).center());
        ASSERT_TRUE(teste::Espera([this] {
            return principal->Janela_Filha() &&
                   principal->Janela_Filha()->objectName() == QLatin1String("frmReceitaBrutaEstabelecimento");
        }));
        Recolhe(arvore, QStringLiteral("Demonstrações Financeiras"), false);
        Recolhe(arvore, QStringLiteral("Informações Gerais"), false);
        QTest::keyClick(Foco(), caso.tecla, Qt::ControlModifier);
        QApplication::processEvents();
        QStringList titulos;
        for (QWidget* j : principal->Janelas_Filhas())
            titulos << j->windowTitle();
        EXPECT_TRUE(titulos.isEmpty()) << titulos.join('|').toStdString();
        EXPECT_TRUE(principal->picTreeView()->isHidden());
        // The next Abrir finds no window left to save.
        Abre();
        QStringList textos;
        for (const auto& c : tela.caixas)
            textos << c.texto;
        EXPECT_TRUE(textos.isEmpty()) << textos.join('|').toStdString();
        principal->Item(QStringLiteral("mnuFechar_Decla"))->trigger();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

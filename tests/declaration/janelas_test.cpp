// The windows of the declaration set-up, offscreen and end to end: the new-declaration
// window creates a declaration, the open dialog opens one, the delete dialog deletes
// the confirmed ones only.

#include "declaracao_teste.h"

#include "declaration/exclusao.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/frmExcluir_Decla.h"
#include "declaration/frmNova.h"
#include "declaration/janelas.h"
#include "shell/controles.h"
#include "shell/principal.h"
#include "shell/registro_janelas.h"
#include "shell/aplicacao.h"
#include "support/comando_falha.h"

#include <QApplication>
#include <QFocusEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

namespace {

template <typename T> T* Filho(QWidget* w, const char* nome) {
    T* f = w->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(f, nullptr) << nome;
    return f;
}

void Escolhe(QWidget* janela, const char* combo, const QString& codigo) {
    auto* c = Filho<QComboBox>(janela, combo);
    const int i = c->findData(codigo);
    ASSERT_GE(i, 0) << combo << " " << codigo.toStdString();
    c->setCurrentIndex(i);
}

void Digita(QWidget* janela, const char* campo, const QString& texto) {
    auto* c = Filho<CampoMascara>(janela, campo);
    c->setFocus();
    c->SetValue(texto);
    // Left as Tab leaves it (the window is not shown: no focus moves).
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(c, &sai);
}

// Presses a button of the modal dialog that shows next.
void ResponderDepois(const char* botao) {
    const QString nome = QLatin1String(botao);
    QTimer::singleShot(0, [nome] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        auto* b = modal->findChild<QPushButton*>(nome);
        ASSERT_NE(b, nullptr) << nome.toStdString();
        b->click();
    });
}

TEST_F(DeclaracaoTeste, NovaCriaDeclaracao) {
    frmNova janela;
    EXPECT_FALSE(Filho<QPushButton>(&janela, "cmdOK")->isEnabled());
    EXPECT_EQ(DadosNovaDeclaracao.In_Situacao_Declaracao.texto(), "0");
    EXPECT_EQ(DadosNovaDeclaracao.Da_Periodo_Final.texto(), "3112");
    EXPECT_EQ(DadosNovaDeclaracao.Da_Evento.texto(), "00000000");
    EXPECT_FALSE(Filho<QWidget>(&janela, "picDados")->isVisibleTo(&janela));

    Digita(&janela, "mskCNPJ", CNPJ_A);
    Digita(&janela, "TDBMPerInicial", QStringLiteral("0101"));
    EXPECT_TRUE(Filho<QWidget>(&janela, "picDados")->isVisibleTo(&janela));
    Escolhe(&janela, "cboFormaTributacao", QStringLiteral("1"));
    Escolhe(&janela, "cboQualificacao", QStringLiteral("1"));
    Escolhe(&janela, "cboApuracao", QStringLiteral("1"));
    Filho<QRadioButton>(&janela, "optPJSujeitaAliquota15_2")->click();
    Filho<QRadioButton>(&janela, "optRTT2")->click(); // notice 000150, answered Ok
    Filho<QCheckBox>(&janela, "chkInformacoesEconomicas1")->click();
    Filho<QCheckBox>(&janela, "chkIPI")->click();
    auto* ok = Filho<QPushButton>(&janela, "cmdOK");
    ASSERT_TRUE(ok->isEnabled());
    DeclaracaoCriada = false;
    ok->click();
    EXPECT_TRUE(DeclaracaoCriada);
    EXPECT_NE(Declaracao_Atual.In_Declaracao, 0);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Nu_CNPJ || In_Forma_Tributacao || In_Forma_Apuracao || "
                                               "In_IPI || In_Optante_RTT || In_Trimestres_Real from DECLARACAO")).toString(),
              CNPJ_A + QStringLiteral("11120001"));
    EXPECT_EQ(tela.Textos(), QStringList{Compoe_Mensagem(QStringLiteral("000150"))});
}

// Changing the form of taxation clears the options chosen under the former one.
TEST_F(DeclaracaoTeste, NovaTrocaDeFormaLimpaOpcoes) {
    frmNova janela;
    Digita(&janela, "mskCNPJ", CNPJ_A);
    Digita(&janela, "TDBMPerInicial", QStringLiteral("0101"));
    Escolhe(&janela, "cboFormaTributacao", QStringLiteral("1"));
    Escolhe(&janela, "cboQualificacao", QStringLiteral("1"));
    Filho<QCheckBox>(&janela, "chkFichas1")->click();
    EXPECT_TRUE(Filho<QCheckBox>(&janela, "chkFichas8")->isEnabled());
    Filho<QCheckBox>(&janela, "chkIPI")->click();
    EXPECT_EQ(DadosNovaDeclaracao.In_Oper_Exterior.texto(), "1");
    Escolhe(&janela, "cboFormaTributacao", QStringLiteral("2"));
    EXPECT_EQ(DadosNovaDeclaracao.In_Oper_Exterior.texto(), "0");
    EXPECT_EQ(DadosNovaDeclaracao.In_IPI.texto(), "0");
    EXPECT_FALSE(Filho<QCheckBox>(&janela, "chkFichas1")->isChecked());
    // Form 2 without Refis: no foreign participations.
    Escolhe(&janela, "cboQualificacao", QStringLiteral("1"));
    EXPECT_FALSE(Filho<QCheckBox>(&janela, "chkFichas4")->isEnabled());
    // Form 3: every quarter of the period is arbitrated.
    Digita(&janela, "TDBMPerInicial", QStringLiteral("0101"));
    Escolhe(&janela, "cboFormaTributacao", QStringLiteral("3"));
    EXPECT_EQ(DadosNovaDeclaracao.In_Trimestres_Arbitramento.texto(), "1111");
}

TEST_F(DeclaracaoTeste, AbrirEscolheDeclaracao) {
    Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    const qint32 b = Cria(Escolhas(CNPJ_B, "1", "1", "1"));
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'B' Where In_Declaracao = ?"), {b});
    Limpa_Declaracao_Atual();
    frmAbrir_Decla janela;
    auto* grade = Filho<QTableView>(&janela, "grdAbrir");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->index(0, 0).data().toString(), "11.222.333/0001-81");
    EXPECT_EQ(grade->model()->index(0, 3).data().toString(), "2008");
    grade->setCurrentIndex(grade->model()->index(1, 0));
    DeclaracaoEscolhida = false;
    Filho<QPushButton>(&janela, "cmdOk")->click();
    EXPECT_TRUE(DeclaracaoEscolhida);
    EXPECT_EQ(Declaracao_Atual.In_Declaracao, b);
}

TEST_F(DeclaracaoTeste, ExcluirSoAsConfirmadas) {
    const qint32 a = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    const qint32 b = Cria(Escolhas(CNPJ_B, "1", "1", "1"));
    const qint32 c = Cria(Escolhas(CNPJ_B, "1", "1", "1", "0", "1"));
    frmExcluir_Decla janela;
    auto* grade = Filho<QTableView>(&janela, "grdExcluir");
    ASSERT_EQ(grade->model()->rowCount(), 3);
    // Two selected: Não for the first, Sim for the second.
    grade->selectionModel()->select(grade->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grade->selectionModel()->select(grade->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    auto* ok = Filho<QPushButton>(&janela, "cmdOk");
    ASSERT_TRUE(ok->isEnabled());
    const qint32 primeira = Id_Da_Linha(static_cast<QStandardItemModel*>(grade->model()), 0);
    const qint32 segunda = Id_Da_Linha(static_cast<QStandardItemModel*>(grade->model()), 1);
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modal->findChild<QPushButton*>(QStringLiteral("cmdNao1"))->click();
        modal->findChild<QPushButton*>(QStringLiteral("cmdSim1"))->click();
    });
    ok->click();
    const auto existe = [](qint32 id) {
        return Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where In_Declaracao = ?"), {id}).toInt();
    };
    EXPECT_EQ(existe(primeira), 1);
    EXPECT_EQ(existe(segunda), 0);
    EXPECT_EQ(grade->model()->rowCount(), 2);
    EXPECT_FALSE(ok->isEnabled());
    // Todas twice selects every row and then none.
    auto* todas = Filho<QPushButton>(&janela, "cmdTodas");
    todas->click();
    EXPECT_TRUE(ok->isEnabled());
    todas->click();
    EXPECT_FALSE(ok->isEnabled());
    // Every remaining one with Todas at the first question: the dialog closes.
    todas->click();
    ResponderDepois("cmdTodas");
    ok->click();
    EXPECT_EQ(existe(a) + existe(b) + existe(c), 0);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

// Several declarations chosen, the disk failing (once) after the first is deleted, as
// the next one is read to be shown, or deleted with Todas: the first stays deleted, the
// others stay, the confirmation closes (the next one's question is never asked over the
// texts of the one deleted) and the one box names what was deleted and the others chosen
// as not deleted, never that nothing remains to be done.
TEST_F(DeclaracaoTeste, ExclusaoDeVariasQueFalhaDepoisDaPrimeira) {
    // The statement that fails, and which of its steps once the first declaration is
    // shown (a read steps to its row and to its end; Todas reads the first again before
    // it deletes it).
    const struct {
        const char* caso;
        const char* botao;
        const char* trecho;
        int k;
    } casos[] = {
        {"Sim, a seguinte não pode ser lida", "cmdSim1", "Select * from DECLARACAO Where In_Declaracao = ?", 1},
        {"Todas, a seguinte não pode ser lida", "cmdTodas", "Select * from DECLARACAO Where In_Declaracao = ?", 3},
        {"Todas, a seguinte não pode ser excluída", "cmdTodas", "Delete from DECLARACAO Where In_Declaracao = ?", 2},
    };
    const auto existe = [](qint32 id) {
        return Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where In_Declaracao = ?"), {id}).toInt();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        Cria(Escolhas(CNPJ_A, "1", "1", "1"));
        Cria(Escolhas(CNPJ_B, "1", "1", "1"));
        Cria(Escolhas(CNPJ_B, "1", "1", "1", "0", "1"));
        frmExcluir_Decla janela;
        auto* grade = Filho<QTableView>(&janela, "grdExcluir");
        ASSERT_EQ(grade->model()->rowCount(), 3);
        Filho<QPushButton>(&janela, "cmdTodas")->click();
        QList<qint32> ids;
        QStringList nomes;
        for (int r = 0; r < 3; ++r) {
            ids << Id_Da_Linha(static_cast<QStandardItemModel*>(grade->model()), r);
            nomes << Nome_Da_Linha(static_cast<QStandardItemModel*>(grade->model()), r);
        }
        teste::ComandoFalha falha;
        bool fechou = false;
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            falha.Arma(teste::ComandoFalha::Passo, c.trecho, c.k, SQLITE_IOERR);
            modal->findChild<QPushButton*>(QLatin1String(c.botao))->click();
            fechou = !modal || !modal->isVisible();
            if (!fechou)
                modal->close();
        });
        tela.caixas.clear();
        Filho<QPushButton>(&janela, "cmdOk")->click();
        EXPECT_TRUE(falha.Falhou());
        EXPECT_TRUE(fechou);
        EXPECT_EQ(existe(ids[0]), 0);
        EXPECT_EQ(existe(ids[1]) + existe(ids[2]), 2);
        ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join(QStringLiteral(" | ")).toStdString();
        const QString& texto = tela.caixas[0].texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("A declaração de %1 foi excluída, mas").arg(nomes[0])))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("as declarações de %1 e %2 não foram excluídas").arg(nomes[1], nomes[2])))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("não precisa ser feito de novo"))) << texto.toStdString();
        // The list read again shows the two left.
        EXPECT_EQ(grade->model()->rowCount(), 2);
    }
}

// The main window's commands find the three windows under their names.
TEST(Registro, JanelasDaDeclaracao) {
    Registra_Janelas_Declaracao();
    for (const char* nome : {"frmNova", "frmAbrir_Decla", "frmExcluir_Decla"})
        EXPECT_TRUE(Registro().janelas.count(QLatin1String(nome))) << nome;
    EXPECT_TRUE(static_cast<bool>(Mostra_Resumo));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The windows of sheets 50, 51A, 51B and 53, driven offscreen as a user drives them:
// the keyboard alone types, moves on with Tab and Enter, and presses the buttons.

#include "lista_teste.h"

#include "special_sheets/janelas/frmDadosSucessora.h"
#include "special_sheets/janelas/frmSocios.h"
#include "special_sheets/so_rotinas.h"
#include "shell/controles.h"
#include "shell/aplicacao.h"
#include "support/espera.h"
#include "support/janelas_teste.h"
#include "support/vfs_falha.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class Janelas : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        tela.respostas.clear();
    }
    // Shows the window and makes it the active one, as the main window does.
    template <class J> std::unique_ptr<J> Abre(std::unique_ptr<J> j) {
        j->resize(1000, 600);
        j->show();
        QApplication::setActiveWindow(j.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(j.get(), teste::LimiteEspera()));
        QApplication::processEvents();
        return j;
    }
    static QWidget* Foco() { return QApplication::focusWidget(); }
    static void Teclas(const QString& texto) { teste::Teclas(texto); }
    static void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(Foco(), k, m); }
    // A button's shortcut (Alt and its letter) presses it a moment later, as a click.
    static void Atalho(Qt::Key k, const QString* modo, const QString& esperado) {
        Tecla(k, Qt::AltModifier);
        EXPECT_TRUE(teste::Espera([&] { return *modo == esperado; })) << int(k);
    }
    static QString Nome(QWidget* w) { return w ? w->objectName() : QStringLiteral("(nenhum)"); }
    QStringList Linhas(const QString& ficha) {
        QStringList r;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select N, Nu_CPF_CNPJ, No_Nome_Empresarial from PJ_DIRIGENTES_SOCIOS_TITULAR "
                           "Where In_Declaracao = ? And In_Ficha = ? Order By N"),
            db::dbOpenSnapshot, {id, ficha});
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringLiteral("%1:%2:%3").arg(rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString());
        return r;
    }
};

// The list of sheet 50 with no entry fields; antesDeMostrar runs each time the rows
// have been read, before the list shows them.
class ListaSocios : public frmListaRegistros {
  public:
    explicit ListaSocios(std::function<void()> antesDeMostrar)
        : frmListaRegistros(Familia_SO(QStringLiteral("50")), QStringLiteral("frmSocios"),
                            QStringLiteral("grdSocios")) {
        std::function<void()> mostra = Lista().aoAtualizar;
        Lista().aoAtualizar = [antesDeMostrar, mostra] {
            antesDeMostrar();
            mostra();
        };
        Inicia();
    }
};

// The disk stops reading once the list's rows are read, before the names of their
// codes are: the failure is told once, the list shows the stored codes, paints again
// and again without reading or telling more, and closes.
TEST_F(Janelas, LeituraQueFalhaAoMostrarAListaAvisaUmaVezEAJanelaFecha) {
    Ficha_Corrente = QStringLiteral("50");
    Banco_Dados.Execute(QStringLiteral("Insert Into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N, Co_Pais, "
                                       "In_PF_PJ, Nu_CPF_CNPJ, No_Nome_Empresarial, In_Qualificacao_Socio) Values (?, "
                                       "'50', 1, '105', '02', '12345678909', 'ANTIGO', '09')"),
                        {id});
    teste::VfsFalha vfs;
    Banco_Dados.Close();
    Banco_Dados = pasta->abre();
    bool armado = false;
    auto j = Abre(std::make_unique<ListaSocios>([&] {
        if (!armado)
            vfs.Arma(teste::VfsFalha::Leitura, 1, teste::VfsFalha::CodigoDe(teste::VfsFalha::Leitura), true);
        armado = true;
    }));
    ASSERT_TRUE(vfs.Falhou());
    ASSERT_EQ(j->Lista().Linhas(), 1);
    EXPECT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
    QTableView* grade = j->Grade();
    EXPECT_EQ(grade->model()->index(0, 4).data().toString(), QStringLiteral("105"));
    EXPECT_EQ(grade->model()->index(0, 2).data().toString(), QStringLiteral("ANTIGO"));

    const int leituras = vfs.Contagem(teste::VfsFalha::Leitura);
    teste::ContaPinturas contador;
    contador.Vigia(grade->viewport());
    for (int vez = 1; vez <= 5; ++vez) {
        grade->viewport()->update();
        ASSERT_TRUE(teste::Espera([&] { return contador.pinturas >= vez; }));
    }
    EXPECT_EQ(vfs.Contagem(teste::VfsFalha::Leitura), leituras);
    EXPECT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
    EXPECT_TRUE(j->close());
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
    j.reset();
    Banco_Dados.Close();
}

TEST_F(Janelas, Ficha50PeloTeclado) {
    Ficha_Corrente = QStringLiteral("50");
    Banco_Dados.Execute(QStringLiteral("Insert Into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Co_Pais, "
                                       "In_PF_PJ, Nu_CPF_CNPJ, No_Nome_Empresarial, In_Qualificacao_Socio, "
                                       "Va_Percentual_Total) Values (?, '50', '105', '02', '12345678909', 'ANTIGO', "
                                       "'01', 10)"),
                        {id});
    auto j = Abre(std::make_unique<frmSocios>(QStringLiteral("50")));
    // The list's first row shows in the entry fields; the focus is on the list.
    EXPECT_EQ(j->TDBMNu_CPF_CNPJ->displayText(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(j->TDBNVa_Percentual_Total->text(), QStringLiteral("10,00"));
    EXPECT_EQ(Foco(), j->Grade());

    Atalho(Qt::Key_I, &Modo_SO, QStringLiteral("INCLUIR"));
    EXPECT_EQ(Modo_SO, QStringLiteral("INCLUIR"));
    EXPECT_EQ(Foco(), j->TDBMNu_CPF_CNPJ) << Nome(Foco()).toStdString();
    EXPECT_TRUE(j->pancmdOkCancel->isVisible());
    EXPECT_FALSE(j->panInclAltExc->isVisible());
    EXPECT_EQ(j->cmbPais->BoundText(), QStringLiteral("105"));
    EXPECT_EQ(j->cmbIn_PF_PJ->BoundText(), QStringLiteral("02"));
    // A bad CPF is refused when the field is left: its code, the field empty again.
    Teclas(QStringLiteral("12345678900"));
    Tecla(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(Mostrou(QStringLiteral("500030"))) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Foco(), j->TDBMNu_CPF_CNPJ) << Nome(Foco()).toStdString();
    EXPECT_EQ(j->TDBMNu_CPF_CNPJ->Value(), QString());
    Teclas(QStringLiteral("52998224725"));
    Tecla(Qt::Key_Return);
    Teclas(QStringLiteral("JOANA D'ARC"));
    Tecla(Qt::Key_Tab);
    Teclas(QStringLiteral("Sócio Pessoa Física Residente no Brasil"));
    Tecla(Qt::Key_Return);
    Teclas(QStringLiteral("90"));
    Tecla(Qt::Key_Tab);
    Teclas(QStringLiteral("90"));
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), j->cmdOk) << Nome(Foco()).toStdString();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Modo_SO, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Linhas("50"), (QStringList{"1:52998224725:JOANA D'ARC", "2:12345678909:ANTIGO"}));
    // The list stands on the saved item; the focus is back on the list.
    EXPECT_EQ(j->Linha_Atual(), 0);
    EXPECT_EQ(Foco(), j->Grade());

    // Excluir the second row, answering Yes.
    Tecla(Qt::Key_Down);
    EXPECT_EQ(j->Linha_Atual(), 1);
    tela.respostas = {vbYes};
    Tecla(Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(teste::Espera([&] { return tela.caixas.size() > 1; }));
    EXPECT_EQ(Linhas("50"), QStringList{"1:52998224725:JOANA D'ARC"});
}

// The list's cells show their whole text: a column narrower than its longest text (the
// longest qualification, a long name) widens to it; the design's width is the least.
TEST_F(Janelas, TextoDasCelulasCabeNaColuna) {
    for (const char* ficha : {"50", "51A", "51B"}) {
        SCOPED_TRACE(ficha);
        Ficha_Corrente = QLatin1String(ficha);
        Banco_Dados.Execute(
            QStringLiteral("Insert Into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N, Co_Pais, In_PF_PJ, "
                           "Nu_CPF_CNPJ, No_Nome_Empresarial, In_Qualificacao_Socio, Nu_CPF_Representante, "
                           "In_Qualificacao_Repre) Values (?, ?, 1, '105', '02', '12345678909', ?, '09', "
                           "'52998224725', '6')"),
            {id, QLatin1String(ficha), QStringLiteral("MARIA DAS GRAÇAS DE ALBUQUERQUE CAVALCANTI E VASCONCELOS")});
        auto j = Abre(std::make_unique<frmSocios>(QLatin1String(ficha)));
        QTableView* grade = j->Grade();
        const QFontMetrics fm(grade->font());
        bool qualificacao = false;
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            if (grade->isColumnHidden(c))
                continue;
            const QString texto = grade->model()->index(0, c).data().toString();
            qualificacao |= texto == QStringLiteral("Sócio Ostensivo Pessoa Física Residente no Brasil");
            EXPECT_LE(fm.horizontalAdvance(texto) + 6, grade->columnWidth(c))
                << "coluna " << c << ": " << texto.toStdString();
        }
        EXPECT_TRUE(qualificacao);
    }
}

// A long name and the longest qualification read whole in their fields at the width
// the sheet window has on an 800 x 600 screen; a name longer than any field shows reads
// whole in its tool tip.
TEST_F(Janelas, NomeLongoSeLeNoCampo) {
    const QString longo = QStringLiteral("COMPANHIA PARTICIPAÇÕES E EMPREENDIMENTOS IMOBILIÁRIOS DO VALE DO SÃO FRANCISCO LTDA");
    const QString maximo = QString(150, QLatin1Char('M'));
    for (const char* ficha : {"50", "51A", "51B"}) {
        SCOPED_TRACE(ficha);
        Ficha_Corrente = QLatin1String(ficha);
        Banco_Dados.Execute(
            QStringLiteral("Delete From PJ_DIRIGENTES_SOCIOS_TITULAR Where In_Declaracao = ?"), {id});
        Banco_Dados.Execute(
            QStringLiteral("Insert Into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N, Co_Pais, In_PF_PJ, "
                           "Nu_CPF_CNPJ, No_Nome_Empresarial, In_Qualificacao_Socio) Values (?, ?, 1, '105', '01', "
                           "'11222333000181', ?, '01'), (?, ?, 2, '105', '01', '11444777000161', ?, '01')"),
            {id, QLatin1String(ficha), longo, id, QLatin1String(ficha), maximo});
        auto j = std::make_unique<frmSocios>(QLatin1String(ficha));
        // The sheet area beside the navigator on an 800 x 600 screen.
        j->resize(680, 520);
        j->show();
        QApplication::processEvents();
        QLineEdit* nome = j->TDBTNo_PF_PJ;
        QStringList vistos;
        for (int l : {0, 1}) {
            j->Seleciona_Linha(l);
            QApplication::processEvents();
            vistos << nome->text();
            EXPECT_EQ(nome->toolTip(), nome->text());
        }
        EXPECT_TRUE(vistos.contains(longo) && vistos.contains(maximo)) << vistos.join('|').toStdString();
        EXPECT_LE(nome->fontMetrics().horizontalAdvance(longo) + 8, nome->width());
        // The longest qualification reads whole in its list too.
        QComboBox* qualificacao = j->cmbIn_Qualificacao_Socio;
        EXPECT_LE(qualificacao->fontMetrics().horizontalAdvance(
                      QStringLiteral("Sócio Ostensivo Pessoa Física Residente no Brasil")) + 40,
                  qualificacao->width());
    }
}

TEST_F(Janelas, Ficha51AQualificacaoDigitadaForaDaLista) {
    Ficha_Corrente = QStringLiteral("51A");
    auto j = Abre(std::make_unique<frmSocios>(QStringLiteral("51A")));
    EXPECT_EQ(Foco(), j->cmdIncluir); // an empty list: the focus on Incluir
    EXPECT_FALSE(j->cmdAlterar->isEnabled());
    EXPECT_FALSE(j->cmdExcluir->isEnabled());
    Atalho(Qt::Key_I, &Modo_SO, QStringLiteral("INCLUIR"));
    Teclas(QStringLiteral("12345678909"));
    Tecla(Qt::Key_Return);
    Teclas(QStringLiteral("PEDRO D'ÁGUA"));
    Tecla(Qt::Key_Return);
    Teclas(QStringLiteral("Sócio Inventado")); // not in the list: no code
    Tecla(Qt::Key_Return);
    Teclas(QStringLiteral("1500,5"));
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), j->findChild<QLineEdit*>(QStringLiteral("TDBNVa_Lucro")));
    j->cmdOk->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(Mostrou(QStringLiteral("510140"))) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Foco(), j->cmbIn_Qualificacao_Socio) << Nome(Foco()).toStdString();
    EXPECT_EQ(Modo_SO, QStringLiteral("INCLUIR"));
    EXPECT_TRUE(Linhas("51A").isEmpty());
    // The name typed as it is listed, case aside.
    j->cmbIn_Qualificacao_Socio->lineEdit()->selectAll();
    Teclas(QStringLiteral("sócio pessoa física residente no brasil"));
    j->cmdOk->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_Space);
    EXPECT_EQ(Modo_SO, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Linhas("51A"), QStringList{"1:12345678909:PEDRO D'ÁGUA"});
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select In_Qualificacao_Socio || '/' || Va_Trabalho || '/' || "
                                               "In_Qualificacao_Repre from PJ_DIRIGENTES_SOCIOS_TITULAR"))
                  .toString(),
              QStringLiteral("01/1500.5/0"));
}

TEST_F(Janelas, Ficha51BCancelarNaoCriticaOCampo) {
    Ficha_Corrente = QStringLiteral("51B");
    auto j = Abre(std::make_unique<frmSocios>(QStringLiteral("51B")));
    // The directors' qualifications only.
    QStringList codigos;
    for (int i = 0; i < j->cmbIn_Qualificacao_Socio->count(); ++i)
        codigos << j->cmbIn_Qualificacao_Socio->itemData(i).toString();
    EXPECT_EQ(codigos, (QStringList{"00", "10", "11", "12", "13", "14", "15", "16", "17"}));
    Atalho(Qt::Key_I, &Modo_SO, QStringLiteral("INCLUIR"));
    Teclas(QStringLiteral("123"));
    // Shift+Tab from the first field reaches Cancelar: the bad CPF is not checked.
    Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Foco(), j->cmdCancelar) << Nome(Foco()).toStdString();
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Modo_SO, QStringLiteral("GRID"));
    EXPECT_TRUE(Linhas("51B").isEmpty());
    EXPECT_EQ(Foco(), j->cmdIncluir);
    // F-keys and the context-menu key do nothing on the window.
    Tecla(Qt::Key_F5);
    Tecla(Qt::Key_Menu);
    EXPECT_EQ(Modo_SO, QStringLiteral("GRID"));
    EXPECT_EQ(Foco(), j->cmdIncluir);
}

// Sheet 53's window with each read of its load failing in turn: a load that fails is
// not shown and frees what it built (the sanitizer's leak check sees what is left).
TEST_F(Janelas, Ficha53CargaQueFalhaNaoDeixaNada) {
    Ficha_Corrente = QStringLiteral("53");
    Declaracao_Atual.In_Evento = "5";
    Declaracao_Atual.Da_Evento = "30062009";
    teste::VfsFalha vfs;
    Banco_Dados.Close();
    Banco_Dados = pasta->abre();
    vfs.Conta();
    delete new frmDadosSucessora;
    const int leituras = vfs.Contagem(teste::VfsFalha::Leitura);
    ASSERT_GT(leituras, 0);
    for (int k = 1; k <= leituras; ++k) {
        SCOPED_TRACE(k);
        vfs.Arma(teste::VfsFalha::Leitura, k, teste::VfsFalha::CodigoDe(teste::VfsFalha::Leitura));
        try {
            delete new frmDadosSucessora;
        } catch (const db::Erro&) {
            // The entry that opens the window shows it.
        }
        vfs.Desarma();
    }
    Banco_Dados.Close();
}

TEST_F(Janelas, Ficha53PeloTeclado) {
    Ficha_Corrente = QStringLiteral("53");
    Declaracao_Atual.In_Evento = "5";
    Declaracao_Atual.Da_Evento = "30062009";
    auto j = Abre(std::make_unique<frmDadosSucessora>());
    EXPECT_EQ(j->lblTitulo1->text(), QStringLiteral("Evento: Cisão Total"));
    EXPECT_EQ(j->lblTitulo2->text(), QStringLiteral("Data do Evento: 30/06/2009"));
    const auto inclui = [&](const QString& cnpj, const QString& nome, const QString& percentual) {
        Atalho(Qt::Key_I, &Modo_DS, QStringLiteral("INCLUIR"));
        Teclas(cnpj);
        Tecla(Qt::Key_Return);
        Teclas(nome);
        Tecla(Qt::Key_Return);
        Teclas(percentual);
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Foco(), j->cmdOk) << Nome(Foco()).toStdString();
        Tecla(Qt::Key_Return);
    };
    inclui(QStringLiteral("11444777000161"), QStringLiteral("PRIMEIRA SUCESSORA"), QStringLiteral("30"));
    inclui(QStringLiteral("33000167000101"), QStringLiteral("SEGUNDA SUCESSORA"), QStringLiteral("70"));
    EXPECT_EQ(Modo_DS, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    auto* g = j->Grade();
    EXPECT_EQ(g->model()->index(0, 1).data().toString(), QStringLiteral("33.000.167/0001-01"));
    EXPECT_EQ(g->model()->index(1, 2).data().toString(), QStringLiteral("PRIMEIRA SUCESSORA"));
    EXPECT_EQ(g->model()->index(1, 3).data().toString(), QStringLiteral("30,00"));
    EXPECT_EQ(g->model()->index(1, 0).data().toString(), QStringLiteral("2"));
    // A third with the root of the first is refused when its CNPJ is left.
    Atalho(Qt::Key_I, &Modo_DS, QStringLiteral("INCLUIR"));
    Teclas(QStringLiteral("11444777000242"));
    Tecla(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(Mostrou(QStringLiteral("530040")));
    EXPECT_EQ(Foco(), j->tdbmNu_CNPJ_Sucessora);
    EXPECT_EQ(j->tdbmNu_CNPJ_Sucessora->Value(), QString());
    j->cmdCancelar->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Modo_DS, QStringLiteral("GRID"));
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

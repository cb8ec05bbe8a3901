// The operation type of sheet 30 typed on the keyboard as the X server sends it, under
// the window manager (tests/figuras/gerenciador.sh): the keys go through XTest
// (xdotool) to the window that has the keyboard. A capital typed with Shift's own press,
// Tab and Shift+Tab, blanks in a description, Tab held down until the server repeats it,
// and a type name with a dead key: Tab after the name lands on the first field the type
// opens, and the keys that follow fill the fields, never the buttons.

#include "lista_teste.h"

#include "data/banco_dados.h"
#include "shell/aplicacao.h"
#include "shell/controles.h"
#include "shell/navegacao.h"
#include "special_sheets/janelas/frmTC_ExpImp.h"
#include "support/espera.h"
#include "support/teclado_x.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using teste::Xdotool;

void Tecla(const QString& teclas) { Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), teclas}); }

void Digita(const QString& texto) { Xdotool({QStringLiteral("type"), texto}); }

// The key presses the window system delivers to the program, repeats included.
class Pressoes : public QAbstractNativeEventFilter {
  public:
    Pressoes() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~Pressoes() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
        if (tipo == "xcb_generic_event_t" &&
            (static_cast<const xcb_generic_event_t*>(mensagem)->response_type & 0x7f) == XCB_KEY_PRESS)
            ++quantas;
        return false;
    }
    int quantas = 0;
};

class TipoPeloTeclado : public ListaTeste {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "sem servidor X ou xdotool";
        ListaTeste::SetUp();
        const QFileInfo arquivo(Banco_Dados.Arquivo());
        PastaPrograma = arquivo.path();
        Arquivo_Banco = arquivo.fileName();
        Banco_Dados.Execute(QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, "
                                           "Co_Tipo_Operacao, No_Tipo_Operacao, No_Descricao, Va_Total, "
                                           "Co_Produto_NCM, Qt_produto_NCM, Co_Unidade_Medida) Values "
                                           "(?, '30', '1', 'Bens', 'Cafe verde', 900, '09011110', 5, '10')"),
                            {id});
        Ficha_Corrente = QStringLiteral("30");
        janela = std::make_unique<frmTC_ExpImp>();
        janela->resize(1000, 580);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
    }
    void TearDown() override {
        janela.reset();
        Modo_TC.clear();
        Seq_Exportacao_Atual = 0;
        ListaTeste::TearDown();
    }
    static QWidget* Foco() { return QApplication::focusWidget(); }
    static std::string Nome_Foco() { return Foco() ? Foco()->objectName().toStdString() : "(nenhum)"; }
    bool Espera_Foco(QWidget* w) {
        return teste::Espera([w] { return Foco() == w; });
    }
    // Alt+I from the list begins an operation with the focus on its type.
    void Incluir() {
        ASSERT_TRUE(teste::Espera([this] { return !janela->cmdOk->isVisible(); }));
        Tecla(QStringLiteral("alt+i"));
        ASSERT_TRUE(Espera_Foco(janela->cmbTipoOperacao)) << Nome_Foco();
        ASSERT_EQ(Modo_TC, QStringLiteral("INCLUIR"));
    }
    static int Operacoes() {
        return Banco_Dados.Valor(QStringLiteral("Select Count(*) from TC_ENTRADAS_SAIDAS_EXTERIOR")).toInt();
    }

    std::unique_ptr<frmTC_ExpImp> janela;
};

// The report's operation as the accountant types it: "Bens" (Shift's own press for the
// capital), Tab, the total, Shift+Tab back to the type and Tab again (the total stays),
// the description with its blanks, the goods' fields, and Enter on Ok. Then a type with
// a dead key ("Não Especificadas", the tilde dead): Tab reaches its total too.
TEST_F(TipoPeloTeclado, TabAposOTipoEOQueSeDigitaDepois) {
    frmTC_ExpImp& j = *janela;
    Incluir();
    Digita(QStringLiteral("Bens"));
    Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(Espera_Foco(j.TDBNVa_Total)) << Nome_Foco();
    EXPECT_EQ(j.cmbTipoOperacao->BoundText(), QStringLiteral("1"));
    Digita(QStringLiteral("1000"));
    Tecla(QStringLiteral("shift+Tab"));
    ASSERT_TRUE(Espera_Foco(j.cmbTipoOperacao)) << Nome_Foco();
    Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(Espera_Foco(j.TDBNVa_Total)) << Nome_Foco();
    EXPECT_EQ(j.TDBNVa_Total->Value(), 1000.0);
    Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(Espera_Foco(j.TDBTDescricao)) << Nome_Foco();
    for (const char* texto : {"Soja em grao a granel", "12019000", "3", "quilograma liquido"}) {
        Digita(QLatin1String(texto));
        Tecla(QStringLiteral("Tab"));
    }
    ASSERT_TRUE(Espera_Foco(j.chkAjuste)) << Nome_Foco();
    Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(Espera_Foco(j.cmdOk)) << Nome_Foco();
    Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(teste::Espera([] { return Modo_TC == QLatin1String("GRID"); }))
        << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Banco_Dados
                  .Valor(QStringLiteral("Select group_concat(Co_Tipo_Operacao || '|' || Va_Total || '|' || No_Descricao "
                                        "|| '|' || Co_Produto_NCM || '|' || Co_Unidade_Medida, ' ; ') from (Select * from "
                                        "TC_ENTRADAS_SAIDAS_EXTERIOR Order By Va_Total)"))
                  .toString(),
              QStringLiteral("1|900.0|Cafe verde|09011110|10 ; 1|1000.0|Soja em grao a granel|12019000|10"));

    // The tilde, a dead key of the Brazilian keyboard, then the letter it goes on; the
    // capital taken before the dead key is pressed, as a hand types them.
    Incluir();
    Digita(QStringLiteral("N"));
    ASSERT_TRUE(teste::Espera([&j] { return j.cmbTipoOperacao->currentText().startsWith(u'N'); }));
    Tecla(QStringLiteral("dead_tilde"));
    Digita(QStringLiteral("ao Especificadas"));
    ASSERT_TRUE(teste::Espera([&j] { return j.cmbTipoOperacao->currentText() == QStringLiteral("Não Especificadas"); }))
        << j.cmbTipoOperacao->currentText().toStdString();
    Tecla(QStringLiteral("Tab"));
    ASSERT_TRUE(Espera_Foco(j.TDBNVa_Total)) << Nome_Foco();
    EXPECT_EQ(j.cmbTipoOperacao->BoundText(), QStringLiteral("5"));
    j.cmdCancelar->click();
    EXPECT_EQ(Operacoes(), 2);
}

// Tab held down after a typed type until the server repeats it: its first press opens
// the type's fields and stops on the first of them, the repeats walk on, and nothing is
// pressed.
TEST_F(TipoPeloTeclado, TabSeguradoAposOTipo) {
    frmTC_ExpImp& j = *janela;
    Incluir();
    Digita(QStringLiteral("direitos"));
    QList<QWidget*> paradas;
    const QMetaObject::Connection c =
        QObject::connect(qApp, &QApplication::focusChanged, [&paradas](QWidget*, QWidget* agora) { paradas << agora; });
    Pressoes pressoes;
    Xdotool({QStringLiteral("keydown"), QStringLiteral("Tab")});
    const bool repetiu = teste::Espera([&pressoes] { return pressoes.quantas >= 4; });
    Xdotool({QStringLiteral("keyup"), QStringLiteral("Tab")});
    QApplication::processEvents();
    QObject::disconnect(c);
    ASSERT_TRUE(repetiu);
    ASSERT_FALSE(paradas.isEmpty());
    EXPECT_EQ(paradas.first(), j.TDBNVa_Total) << (paradas.first() ? paradas.first()->objectName().toStdString() : "");
    EXPECT_EQ(j.cmbTipoOperacao->BoundText(), QStringLiteral("3"));
    EXPECT_TRUE(j.TDBTDescricao->isEnabled());
    EXPECT_EQ(Modo_TC, QStringLiteral("INCLUIR"));
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Operacoes(), 1);
}

} // namespace

int main(int argc, char** argv) {
    // The display's keyboard is the Brazilian one, with its dead keys, before the
    // program reads it (the display is this run's own, see gerenciador.sh).
    if (qEnvironmentVariableIsSet("DISPLAY"))
        QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("br")});
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

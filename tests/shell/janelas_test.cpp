// The splash window and the main window, offscreen: the road from the splash to a
// loaded main window, and a start that fails and ends the event loop with a status.

#include "data/banco_dados.h"
#include "support/duplos.h"
#include "shell/MDIVorn.h"
#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "support/banco_teste.h"
#include "shell/aplicacao.h"
#include "support/espera.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Janelas : public ::testing::Test {
  protected:
    void SetUp() override {
        pastaOriginal_ = QDir::currentPath();
        DefineTela(&tela);
        QFile ajuda(pasta.arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
    }
    void TearDown() override {
        Banco_Dados.Close();
        Area_Trabalho = db::AreaTrabalho();
        Libera_Instancia();
        DefineTela(nullptr);
        QDir::setCurrent(pastaOriginal_);
    }
    teste::PastaPrograma pasta;
    AmbienteFalso ambiente;
    TelaGravada tela;

  private:
    QString pastaOriginal_;
};

// The windows of the program as they are shown, in order; with each, whether the splash
// was on the screen at that moment.
class Mostradas : public QObject {
  public:
    explicit Mostradas(const QWidget& abertura) : abertura_(abertura) { qApp->installEventFilter(this); }
    QStringList ordem;

  protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        auto* janela = qobject_cast<QWidget*>(objeto);
        if (e->type() == QEvent::Show && janela && janela->isWindow())
            ordem << janela->objectName() + (abertura_.isVisible() ? QStringLiteral(" com a abertura") : QString());
        return false;
    }

  private:
    const QWidget& abertura_;
};

TEST_F(Janelas, AberturaLevaAJanelaPrincipal) {
    frmAbertura abertura(ambiente, pasta.caminho());
    EXPECT_EQ(abertura.size(), QSize(536, 348));
    EXPECT_EQ(abertura.findChild<QLabel*>(QStringLiteral("lblVersao"))->text(),
              QStringLiteral("VORN 2009"));
    // The splash comes first and the main window after it, while the splash is still up:
    // what a start keeps on a busy machine, whatever its timer's accuracy.
    const Mostradas mostradas(abertura);
    abertura.show();

    MDIVorn* pronta = nullptr;
    QObject::connect(&abertura, &frmAbertura::PrincipalPronta, [&](MDIVorn* p) {
        pronta = p;
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(teste::LimiteEspera(), [] { QCoreApplication::exit(99); });
    ASSERT_EQ(QCoreApplication::exec(), 0) << tela.Textos().join("|").toStdString();

    EXPECT_EQ(mostradas.ordem,
              (QStringList{QStringLiteral("frmAbertura com a abertura"), QStringLiteral("MDIVorn com a abertura")}));
    ASSERT_NE(pronta, nullptr);
    EXPECT_TRUE(tela.caixas.isEmpty());
    EXPECT_TRUE(pronta->isVisible());
    EXPECT_FALSE(abertura.isVisible());
    EXPECT_EQ(pronta->windowTitle(), QStringLiteral("VORN 2009 V2.1"));
    EXPECT_NE(pronta->Area(), nullptr);
    EXPECT_TRUE(Banco_Dados.Aberto());
    // The emblem has shrunk about its centre to nothing.
    const QLabel* imagem = abertura.findChild<QLabel*>(QStringLiteral("Image1"));
    EXPECT_LE(imagem->width(), 1);
    EXPECT_EQ(imagem->height(), 0);
    pronta->close();
}

TEST_F(Janelas, FalhaNaAberturaEncerraComStatus) {
    {
        db::Banco banco = pasta.abre();
        banco.Execute(QStringLiteral("Update HEADER Set Versao = 'OUTRA'"));
    }
    frmAbertura abertura(ambiente, pasta.caminho());
    abertura.show();
    QTimer::singleShot(teste::LimiteEspera(), [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), SaidaFalhaInicio);
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_EQ(tela.caixas[0].texto,
              QStringLiteral("Versão do banco de dados incorreta. Reinstale o aplicativo."));
    EXPECT_EQ(abertura.Principal(), nullptr);
    EXPECT_FALSE(abertura.isVisible());
}

} // namespace

int main(int argc, char** argv) {
    // Windows are tested without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

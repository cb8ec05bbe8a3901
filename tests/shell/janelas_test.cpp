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
#include <QElapsedTimer>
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

TEST_F(Janelas, AberturaLevaAJanelaPrincipal) {
    frmAbertura abertura(ambiente, pasta.caminho());
    EXPECT_EQ(abertura.size(), QSize(536, 348));
    EXPECT_EQ(abertura.findChild<QLabel*>(QStringLiteral("lblVersao"))->text(),
              QStringLiteral("VORN 2009"));
    abertura.show();

    MDIVorn* pronta = nullptr;
    QObject::connect(&abertura, &frmAbertura::PrincipalPronta, [&](MDIVorn* p) {
        pronta = p;
        QCoreApplication::exit(0);
    });
    QElapsedTimer relogio;
    relogio.start();
    QTimer::singleShot(teste::LimiteEspera(), [] { QCoreApplication::exit(99); });
    ASSERT_EQ(QCoreApplication::exec(), 0) << tela.Textos().join("|").toStdString();

    // The program starts one second after the splash appears.
    EXPECT_GE(relogio.elapsed(), 1000);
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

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
#include "support/pasta_somente_leitura.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// Starts the program over the folder as its launch does: the exit status of a start that
// failed, or 0 with the main window loaded.
int Abre(const QString& pasta, AmbienteFalso& ambiente, QPointer<MDIVorn>& principal) {
    frmAbertura abertura(ambiente, pasta);
    abertura.show();
    QObject::connect(&abertura, &frmAbertura::PrincipalPronta, [&](MDIVorn* p) {
        principal = p;
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(teste::LimiteEspera(), [] { QCoreApplication::exit(99); });
    return QCoreApplication::exec();
}

// The files of the folder, with their sizes: what a start that fails leaves as it was.
QStringList Arquivos(const QString& pasta) {
    QStringList a;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString f = it.next();
        a << f + QLatin1Char(' ') + QString::number(QFileInfo(f).size());
    }
    a.sort();
    return a;
}

// A program folder that cannot be written (its rights changed, a read-only share) is
// named at the start, in place of a failure of the disk; a lock that the session which
// ended could not remove there stops nothing. Started each time from the splash window.
TEST_F(Janelas, PastaQueNaoPodeSerGravadaENomeadaNaAbertura) {
    const QString esperada = QStringLiteral("Não é permitido gravar na pasta do programa:\n") + pasta.caminho() +
                             QStringLiteral("\nVerifique se é permitido gravar nessa pasta e abra o programa novamente.");
    const struct {
        const char* caso;
        bool sessaoAntes; // a session ran and ended with Sair after the folder lost its rights
    } casos[] = {
        {"a pasta sem gravação desde o início", false},
        {"a trava que a sessão não pôde apagar ao sair", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tela = TelaGravada();
        std::unique_ptr<teste::PastaSomenteLeitura> somenteLeitura;
        if (c.sessaoAntes) {
            QPointer<MDIVorn> principal;
            ASSERT_EQ(Abre(pasta.caminho(), ambiente, principal), 0) << tela.Textos().join("|").toStdString();
            ASSERT_TRUE(principal);
            somenteLeitura = std::make_unique<teste::PastaSomenteLeitura>(pasta.caminho());
            principal->Item(QStringLiteral("mnuSair"))->trigger();
            ASSERT_TRUE(teste::Espera([&] { return !principal || !principal->isVisible(); }));
            // As the program ends.
            Libera_Instancia();
            Banco_Dados.Close();
            ASSERT_TRUE(QFileInfo::exists(pasta.arquivo(QStringLiteral("VORN2009V21.lck"))));
        } else {
            somenteLeitura = std::make_unique<teste::PastaSomenteLeitura>(pasta.caminho());
        }
        tela = TelaGravada();
        const QStringList antes = Arquivos(pasta.caminho());
        QPointer<MDIVorn> principal;
        EXPECT_EQ(Abre(pasta.caminho(), ambiente, principal), SaidaFalhaInicio);
        EXPECT_FALSE(principal);
        ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join("|").toStdString();
        EXPECT_EQ(tela.caixas[0].texto.toStdString(), esperada.toStdString());
        EXPECT_EQ(tela.caixas[0].estilo, vbCritical);
        EXPECT_EQ(Arquivos(pasta.caminho()), antes);
        Libera_Instancia();
        Banco_Dados.Close();
        // The rights back, the next start takes the lock left over and loads the window.
        somenteLeitura.reset();
        tela = TelaGravada();
        ASSERT_EQ(Abre(pasta.caminho(), ambiente, principal), 0) << tela.Textos().join("|").toStdString();
        ASSERT_TRUE(principal);
        EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join("|").toStdString();
        principal->close();
        Libera_Instancia();
        Banco_Dados.Close();
    }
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

// A failure that escapes the start (none of its own boxes: one it let through) is told by
// the splash's boundary and ends the program; the start lets the program folder go, its
// database closed, before that box.

#include "data/banco_dados.h"
#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "support/banco_teste.h"
#include "support/duplos.h"
#include "support/espera.h"
#include "support/trava_livre.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A machine whose font list cannot be read: the start's check of the fonts throws.
class AmbienteQueFalha : public AmbienteFalso {
  public:
    bool ExisteFonte(const QString&) override { throw std::runtime_error("fontes ilegíveis"); }
};

TEST(AberturaEscapada, FalhaQueEscapaDaPartidaSoltaAPastaAntesDaCaixa) {
    const QString pastaOriginal = QDir::currentPath();
    teste::PastaPrograma pasta;
    {
        QFile ajuda(pasta.arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
    }
    TelaGravada tela;
    QList<bool> solta;
    tela.aoMostrar = [&](const QString&) {
        solta << (teste::TravaLivre(pasta.arquivo(QStringLiteral("VORN2009V21.lck"))) && !Banco_Dados.Aberto());
    };
    DefineTela(&tela);
    AmbienteQueFalha ambiente;
    {
        frmAbertura abertura(ambiente, pasta.caminho());
        abertura.show();
        QTimer::singleShot(teste::LimiteEspera(), [] { QCoreApplication::exit(99); });
        EXPECT_EQ(QCoreApplication::exec(), SaidaFalhaInicio);
        EXPECT_EQ(abertura.Principal(), nullptr);
    }
    EXPECT_EQ(solta, QList<bool>{true}) << tela.Textos().join('|').toStdString();
    DefineTela(nullptr);
    Libera_Instancia();
    QDir::setCurrent(pastaOriginal);
}

} // namespace

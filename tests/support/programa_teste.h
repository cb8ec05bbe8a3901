#pragma once
// Test support for the tests that run the whole program offscreen: a program folder
// with the built database, the program started as its launch starts it (splash window,
// then the main window), and ended as it ends at exit. The windows a test needs are
// registered by Registra_Janelas, which each test fixture gives. Header only: it is
// used by test executables that link the window libraries.

#include "data/banco_dados.h"
#include "shell/MDIVorn.h"
#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "shell/registro_janelas.h"
#include "support/banco_teste.h"
#include "support/duplos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

class ProgramaTeste : public ::testing::Test {
  protected:
    // The windows the program registers at start-up.
    virtual void Registra_Janelas() = 0;

    void SetUp() override {
        pastaOriginal_ = QDir::currentPath();
        DefineTela(&tela);
        QFile ajuda(pasta.arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
        Registro() = RegistroJanelas();
        Registra_Janelas();
    }
    void TearDown() override {
        if (principal)
            principal->close();
        Registro() = RegistroJanelas();
        Banco_Dados.Close();
        Area_Trabalho = db::AreaTrabalho();
        Libera_Instancia();
        DefineTela(nullptr);
        QDir::setCurrent(pastaOriginal_);
    }

    // Starts the program over the folder as its launch does; the main window once loaded.
    MDIVorn* Inicia() {
        frmAbertura abertura(ambiente, pasta.caminho());
        abertura.show();
        MDIVorn* pronta = nullptr;
        QObject::connect(&abertura, &frmAbertura::PrincipalPronta, [&](MDIVorn* p) {
            pronta = p;
            QCoreApplication::exit(0);
        });
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        limite.start(15000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << tela.Textos().join('|').toStdString();
        return pronta;
    }
    // Closes the main window and lets the program end as it does at exit.
    void Encerra() {
        ASSERT_NE(principal, nullptr);
        QPointer<MDIVorn> janela = principal;
        principal->close();
        QApplication::processEvents();
        ASSERT_TRUE(janela.isNull() || !janela->isVisible());
        principal = nullptr;
        Banco_Dados.Close();
        Area_Trabalho = db::AreaTrabalho();
        Libera_Instancia();
    }

    teste::PastaPrograma pasta;
    AmbienteFalso ambiente;
    TelaGravada tela;
    MDIVorn* principal = nullptr;

  private:
    QString pastaOriginal_;
};

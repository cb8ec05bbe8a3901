#pragma once
// The program started offscreen over a program folder as its launch starts it, for the
// end-to-end tests of the main window: the start until the main window is ready, a
// step run on the next modal window as soon as it shows, and the end as at exit.
// Header only: the tests that include it link the window libraries.

#include "data/banco_dados.h"
#include "shell/MDIVorn.h"
#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "support/duplos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace teste {

// Starts the program over the folder; the main window once loaded (null on failure).
inline MDIVorn* Inicia_Programa(Ambiente& ambiente, const QString& pasta, const TelaGravada& tela) {
    frmAbertura abertura(ambiente, pasta);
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
inline void Encerra_Programa(MDIVorn*& principal) {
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

// Runs the step on the modal window as soon as it shows.
inline void Na_Janela_Modal(std::function<void(QWidget*)> passo) {
    QTimer::singleShot(0, [passo] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // Keys move the focus, and leave fields, in the active window only.
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; }));
        passo(modal);
    });
}

} // namespace teste

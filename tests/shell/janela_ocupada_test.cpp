// A run that holds a window: its panes disabled, Esc (to any of its controls, its own Esc
// shortcut included) and the window system's close doing nothing while it lasts, the
// program's own closing going through; at its end, a failure included, the panes as they
// were and Esc closing the window again. Two runs at once, over one window and over a
// window and the box it shows, each release only what they hold.

#include "shell/janela_ocupada.h"
#include "support/espera.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A dialog with a field that has the focus, a pane of buttons, a pane disabled before any
// run, and a shortcut of its own on Esc.
struct Janela {
    Janela() {
        auto* l = new QHBoxLayout(&dialogo);
        campo = new QLineEdit;
        painel = new QPushButton(QStringLiteral("Sim"));
        desligado = new QPushButton(QStringLiteral("Não"));
        desligado->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{campo, painel, desligado})
            l->addWidget(w);
        auto* atalho = new QShortcut(QKeySequence(Qt::Key_Escape), &dialogo);
        QObject::connect(atalho, &QShortcut::activated, [this] { ++atalhos; });
        dialogo.show();
        dialogo.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo, teste::LimiteEspera()));
        campo->setFocus();
    }
    // Esc typed into the field, then to the window itself; the window system's close.
    void Esc() {
        QTest::keyClick(campo, Qt::Key_Escape);
        QTest::keyClick(&dialogo, Qt::Key_Escape);
    }
    void Fecha_Pela_Moldura() {
        QCloseEvent e;
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::instance()->notify(&dialogo, &e);
    }
    bool Aberta() const { return dialogo.isVisible(); }

    QDialog dialogo;
    QLineEdit* campo;
    QPushButton* painel;
    QPushButton* desligado;
    int atalhos = 0;
};

TEST(JanelaOcupada, EscEOFecharNadaFazemEnquantoDura) {
    Janela j;
    {
        const JanelaOcupada ocupada(&j.dialogo, {j.painel, j.desligado});
        EXPECT_FALSE(j.painel->isEnabled());
        j.Esc();
        j.Fecha_Pela_Moldura();
        EXPECT_TRUE(j.Aberta());
        EXPECT_EQ(j.atalhos, 0);
        // Other keys still reach the window.
        QTest::keyClicks(j.campo, QStringLiteral("ab"));
        EXPECT_EQ(j.campo->text(), QStringLiteral("ab"));
    }
    EXPECT_TRUE(j.painel->isEnabled());
    EXPECT_FALSE(j.desligado->isEnabled()) << "disabled before the run, it stays so";
    QTest::keyClick(j.campo, Qt::Key_Escape);
    EXPECT_EQ(j.atalhos, 1) << "Esc reaches the window again";
}

// The program ends the run's window itself: the run is over, or failed.
TEST(JanelaOcupada, OFechamentoDoProgramaPassa) {
    for (const bool pelaConclusao : {true, false}) {
        SCOPED_TRACE(pelaConclusao ? "accept" : "close");
        Janela j;
        const JanelaOcupada ocupada(&j.dialogo, {j.painel});
        if (pelaConclusao)
            j.dialogo.accept();
        else
            j.dialogo.close();
        EXPECT_FALSE(j.Aberta());
    }
}

TEST(JanelaOcupada, DuasDeUmaVezUmaAposOutraEUmaQueFalha) {
    Janela j;
    // One inside another over the same window: the inner one's end leaves the outer
    // holding.
    {
        const JanelaOcupada fora(&j.dialogo, {j.painel});
        {
            const JanelaOcupada dentro(&j.dialogo, {j.painel});
        }
        EXPECT_FALSE(j.painel->isEnabled());
        j.Esc();
        j.Fecha_Pela_Moldura();
        EXPECT_TRUE(j.Aberta());
    }
    EXPECT_TRUE(j.painel->isEnabled());
    // A box the run shows over its window, held by a run of its own meanwhile, and
    // answered by Esc once that is over: the window's run does not hold it.
    {
        const JanelaOcupada fora(&j.dialogo, {j.painel});
        QDialog caixa(&j.dialogo);
        caixa.setModal(true);
        caixa.show();
        caixa.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&caixa, teste::LimiteEspera()));
        {
            const JanelaOcupada dentro(&caixa, {});
            QTest::keyClick(&caixa, Qt::Key_Escape);
            EXPECT_TRUE(caixa.isVisible());
        }
        QTest::keyClick(&caixa, Qt::Key_Escape);
        EXPECT_FALSE(caixa.isVisible());
        j.Esc();
        EXPECT_TRUE(j.Aberta());
    }
    // A run that fails, after another one: the panes come back, the window closes by Esc.
    try {
        const JanelaOcupada ocupada(&j.dialogo, {j.painel});
        throw std::runtime_error("falha");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(j.painel->isEnabled());
    EXPECT_EQ(j.atalhos, 0);
    j.Fecha_Pela_Moldura();
    EXPECT_FALSE(j.Aberta());
}

} // namespace

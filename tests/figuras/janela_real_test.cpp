// The program's windows under a real X server, with each window manager and with none
// (tests/figuras/gerenciador.sh), driven as a user drives them: keys and the mouse
// reach the program through the server (XTest, by xdotool). A start typed over the
// whole text of Nova's period start; the main window restored from maximised, resized
// by its corner and moved by its title bar.

#include "../declaration/declaracao_teste.h"
#include "../declaration/janela_nova.h"
#include "geometria.h"
#include "moldura.h"

#include "shell/MDIVorn.h"
#include "shell/aplicacao.h"
#include "shell/controles.h"
#include "shell/formularios.h"
#include "shell/mensagens.h"
#include "support/espera.h"
#include "support/teclado_x.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

using teste::Xdotool;

// Under a window manager, which frames the windows, with xdotool to reach them.
bool Com_Xdotool() {
    return Sob_Gerenciador() && !qEnvironmentVariableIsEmpty("VORN_GERENCIADOR") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// The keys other than modifiers that reach a widget, counted as it receives them.
class Contador : public QObject {
  public:
    explicit Contador(QWidget* alvo) { alvo->installEventFilter(this); }
    int teclas = 0;

  protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla != Qt::Key_Shift && tecla != Qt::Key_Control && tecla != Qt::Key_Alt && tecla != Qt::Key_Meta)
                ++teclas;
        }
        return false;
    }
};

class JanelaReal : public DeclaracaoTeste {};

// ---- typing over a selection

// Nova's period start holding 01/01, its whole text selected (Ctrl+A; Home, then
// Shift+End, Shift's own key pressed by the server) and 15 typed over it: the field
// shows "15/", and Tab refuses it with its message, 01/01 coming back.
TEST_F(JanelaReal, InicioParcialSobreASelecaoRecusadoAoSair) {
    if (!Com_Xdotool())
        GTEST_SKIP() << "sem gerenciador de janelas ou xdotool: o teclado não chega pelo servidor";
    std::unique_ptr<frmNova> janela;
    Abre_Nova(janela);
    auto* cnpj = janela->findChild<CampoMascara*>(QStringLiteral("mskCNPJ"));
    auto* inicio = janela->findChild<CampoMascara*>(QStringLiteral("TDBMPerInicial"));
    ASSERT_TRUE(cnpj && inicio);
    Contador teclas(inicio);
    // Keys typed into the field, clicked first as the user does; the keys counted are
    // the ones it receives, whatever they do.
    const auto digita = [&](const QStringList& xdotool, int contadas) {
        const QPoint centro = inicio->mapToGlobal(inicio->rect().center());
        Xdotool({QStringLiteral("mousemove"), QString::number(centro.x()), QString::number(centro.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(teste::Espera([&] { return inicio->hasFocus(); })) << "o clique não deu o foco ao início";
        const int antes = teclas.teclas;
        Xdotool(xdotool);
        ASSERT_TRUE(teste::Espera([&] { return teclas.teclas >= antes + contadas; }))
            << "o campo recebeu " << teclas.teclas - antes << " de " << contadas << " teclas";
    };
    cnpj->SetValue(CNPJ_A);
    digita({QStringLiteral("type"), QStringLiteral("0101")}, 4);
    digita({QStringLiteral("key"), QStringLiteral("Tab")}, 1);
    ASSERT_EQ(DadosNovaDeclaracao.Da_Periodo_Inicial.texto(), QStringLiteral("0101"));
    for (const QStringList& seleciona : {QStringList{QStringLiteral("key"), QStringLiteral("ctrl+a")},
                                         QStringList{QStringLiteral("key"), QStringLiteral("Home"),
                                                     QStringLiteral("shift+End")}}) {
        SCOPED_TRACE(seleciona.join(QLatin1Char(' ')).toStdString());
        tela.caixas.clear();
        digita(seleciona + QStringList{QStringLiteral("type"), QStringLiteral("15")}, int(seleciona.size()) - 1 + 2);
        EXPECT_EQ(inicio->displayText().toStdString(), "15/  ");
        EXPECT_TRUE(tela.Textos().isEmpty()) << tela.Textos().join(QLatin1Char('\n')).toStdString();
        const int antes = teclas.teclas;
        Xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
        ASSERT_TRUE(teste::Espera([&] { return teclas.teclas > antes; }));
        EXPECT_EQ(tela.Textos(), QStringList{Compoe_Mensagem(QStringLiteral("000030"))});
        EXPECT_EQ(inicio->Value().toStdString(), "0101");
        EXPECT_EQ(DadosNovaDeclaracao.Da_Periodo_Inicial.texto().toStdString(), "0101");
    }
}

// ---- the main window restored

// The main window as the program starts it: maximised, on the screen.
class Restaurada : public DeclaracaoTeste {
  protected:
    void SetUp() override {
        DeclaracaoTeste::SetUp();
        principal = std::make_unique<MDIVorn>();
        principal->show();
        ASSERT_TRUE(teste::Espera([this] { return principal->isMaximized() && principal->isVisible(); }));
        Espera_Moldura(principal.get());
    }
    void TearDown() override {
        principal.reset();
        DeclaracaoTeste::TearDown();
    }

    // The frame's title bar double-clicked, as the user maximises and restores the
    // window under every manager; without one, the program's own calls.
    void Alterna() {
        const bool maximizada = principal->isMaximized();
        if (Com_Xdotool()) {
            const QRect externa = Geometria_Externa(principal.get());
            const int barra = principal->windowHandle()->frameMargins().top();
            ASSERT_GT(barra, 0) << "a janela não tem barra de título";
            Xdotool({QStringLiteral("mousemove"), QString::number(externa.center().x()),
                     QString::number(externa.top() + barra / 2), QStringLiteral("click"), QStringLiteral("--repeat"),
                     QStringLiteral("2"), QStringLiteral("1")});
        } else if (maximizada) {
            principal->showNormal();
        } else {
            principal->showMaximized();
        }
        if (maximizada) {
            Espera_Restaurada(principal.get());
        } else {
            ASSERT_TRUE(teste::Espera([&] { return principal->isMaximized(); })) << "a janela não foi maximizada";
            Espera_Moldura(principal.get());
        }
    }
    // The pointer pressed at a point, dragged by the distance and let go, as the user
    // drags the frame's corner or its title bar. The manager takes each step in turn,
    // as it takes a hand's, before the next comes.
    static void Arrasta(const QPoint& de, const QPoint& distancia) {
        IdaEVolta ida;
        const auto passo = [&ida](const QStringList& xdotool) {
            Xdotool(xdotool);
            ASSERT_TRUE(ida.Faz()) << "o gerenciador de janelas não respondeu";
        };
        const auto ponto = [](const QPoint& p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
        passo(QStringList{QStringLiteral("mousemove")} + ponto(de) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")});
        passo(QStringList{QStringLiteral("mousemove")} + ponto(de + distancia / 2));
        passo(QStringList{QStringLiteral("mousemove")} + ponto(de + distancia));
        passo({QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    // Resized by the frame's lower right corner and moved by its title bar so that its
    // frame's top left corner is at the point.
    void Da_Tamanho_E_Lugar(const QSize& tamanho, const QPoint& canto) {
        QRect externa = Geometria_Externa(principal.get());
        // The corner's grip: on the frame's lower border where it has one, else just
        // outside the corner, where a manager that draws no border takes the pointer.
        // Where that lies off the screen the user cannot reach it: the size is asked of
        // the manager, as a tool on the desktop asks it.
        const QMargins moldura = principal->windowHandle()->frameMargins();
        const QPoint grip = moldura.bottom() > 2 ? externa.bottomRight() - QPoint(qMin(3, moldura.right()), 2)
                                                 : externa.bottomRight() + QPoint(3, 3);
        if (QGuiApplication::primaryScreen()->geometry().contains(grip)) {
            Arrasta(grip, QPoint(tamanho.width() - externa.width(), tamanho.height() - externa.height()));
        } else {
            const QSize interno = tamanho.shrunkBy(moldura);
            Xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), QString::number(principal->winId()),
                     QString::number(interno.width()), QString::number(interno.height())});
        }
        Espera_Moldura(principal.get());
        externa = Geometria_Externa(principal.get());
        const QPoint barra(externa.center().x(), externa.top() + principal->windowHandle()->frameMargins().top() / 2);
        Arrasta(barra, canto - externa.topLeft());
        Espera_Moldura(principal.get());
    }
    static QString Texto(const QRect& r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    std::unique_ptr<MDIVorn> principal;
};

// The first restore after the start brings no size of its own: the window takes the
// size of an 800 x 600 screen, frame included, within the screen. Given another size
// and place by the user, maximised and restored, it keeps them; moved by the user past
// the screen's edge, a restore brings it whole onto the screen again.
TEST_F(Restaurada, GuardaOTamanhoEOLugarDoUsuario) {
    const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize doPrograma = QSize(Pixels(12000), Pixels(9000)).boundedTo(livre.size());
    Alterna();
    QRect externa = Geometria_Externa(principal.get());
    EXPECT_TRUE(livre.contains(externa)) << Texto(externa).toStdString() << " fora de " << Texto(livre).toStdString();
    EXPECT_EQ(externa.size(), doPrograma) << Texto(externa).toStdString();
    if (!Com_Xdotool())
        return; // without a manager nothing resizes or moves the window but the program

    Da_Tamanho_E_Lugar(QSize(680, 510), livre.topLeft() + QPoint(40, 30));
    const QRect dada = Geometria_Externa(principal.get());
    ASSERT_TRUE(livre.contains(dada)) << Texto(dada).toStdString();
    ASSERT_NE(dada.size(), doPrograma) << "o arrasto do canto não mudou o tamanho";
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Alterna();
        ASSERT_TRUE(principal->isMaximized());
        Alterna();
        externa = Geometria_Externa(principal.get());
        EXPECT_EQ(Texto(externa).toStdString(), Texto(dada).toStdString());
    }

    // Past the right edge by half its width, where the manager lets the user put it
    // (metacity keeps a window whole on the screen).
    Da_Tamanho_E_Lugar(dada.size(), QPoint(livre.right() - dada.width() / 2, dada.top()));
    if (livre.contains(Geometria_Externa(principal.get()))) {
        std::cout << "o gerenciador " << qgetenv("VORN_GERENCIADOR").toStdString()
                  << " mantém a janela inteira na tela\n";
        return;
    }
    Alterna();
    Alterna();
    externa = Geometria_Externa(principal.get());
    EXPECT_TRUE(livre.contains(externa)) << Texto(externa).toStdString() << " fora de " << Texto(livre).toStdString();
}

} // namespace

int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

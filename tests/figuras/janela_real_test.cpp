// The program's windows under a real X server, with each window manager and with none
// (tests/figuras/gerenciador.sh), driven as a user drives them: keys and the mouse
// reach the program through the server (XTest, by xdotool). A start typed over the
// whole text of Nova's period start; the main window maximised and restored by its title
// bar's button, by a double click on the title bar and by the program, resized by its
// corner and moved by its title bar; a window placed by its texts before the manager
// framed it.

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
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>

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

// The ways the user maximises and restores the main window: the title bar's maximise
// button, a double click on the title bar, and the program's own calls (the only way
// without a window manager).
enum class Maneira { Botao, DuploClique, Programa };

class Restaurada : public DeclaracaoTeste {
  protected:
    void TearDown() override {
        principal.reset();
        DeclaracaoTeste::TearDown();
    }

    // The main window as the program starts it, shown and maximised; a new one each
    // time, so that its first restore comes after the start. The old one goes after the
    // new one has taken the shell's logic, which it leaves in place.
    void Abre() {
        auto nova = std::make_unique<MDIVorn>();
        principal = std::move(nova);
        principal->show();
        ASSERT_TRUE(teste::Espera([this] { return principal->isMaximized() && principal->isVisible(); }));
        Espera_Moldura(principal.get());
    }

    // A point of the title bar: the middle of the part of the bar that lies on the
    // screen, moved sideways by the distance given.
    QPoint Barra(int lado = 0) const {
        const QRect externa = Geometria_Externa(principal.get());
        const int barra = principal->windowHandle()->frameMargins().top();
        const QRect vista = QRect(externa.topLeft(), QSize(externa.width(), barra)) &
                            QGuiApplication::primaryScreen()->geometry();
        return vista.center() + QPoint(lado, 0);
    }

    // The middle of the title bar's maximise button, found in a picture of the bar: the
    // managers draw the close button at the bar's right end and the maximise button
    // just before it. In the middle half of the bar's height (clear of its border and
    // rounded corners), the columns that differ from the bar's background left of the
    // buttons make a mark for each button; a border is narrower than a mark. None where
    // the bar shows no maximise button.
    std::optional<QPoint> Botao_Maximizar() const {
        const QRect externa = Geometria_Externa(principal.get());
        const int barra = principal->windowHandle()->frameMargins().top();
        const int largura = qMin(160, externa.width() / 2);
        const QPoint origem(externa.right() + 1 - largura, externa.top() + barra / 4);
        const QImage faixa =
            QGuiApplication::primaryScreen()->grabWindow(0, origem.x(), origem.y(), largura, barra / 2).toImage();
        const auto Difere = [&faixa](int x) {
            for (int y = 0; y < faixa.height(); ++y) {
                const QColor a = faixa.pixelColor(x, y), b = faixa.pixelColor(0, y);
                if (qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue()))) > 60)
                    return true;
            }
            return false;
        };
        QList<std::pair<int, int>> marcas;
        for (int x = faixa.width() - 1; x >= 0 && marcas.size() < 2;) {
            if (!Difere(x)) {
                --x;
                continue;
            }
            const int fim = x;
            while (x >= 0 && Difere(x))
                --x;
            if (fim - x >= 4)
                marcas.append({x + 1, fim});
        }
        if (marcas.size() < 2)
            return std::nullopt;
        return QPoint(origem.x() + (marcas[1].first + marcas[1].second) / 2, externa.top() + barra / 2);
    }

    // Maximised or restored, the other state, the way given, and waited for.
    void Alterna(Maneira maneira) {
        const bool maximizada = principal->isMaximized();
        const auto clica = [](const QPoint& p, int vezes) {
            Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                     QStringLiteral("--repeat"), QString::number(vezes), QStringLiteral("1")});
        };
        switch (maneira) {
        case Maneira::Botao: {
            const std::optional<QPoint> botao = Botao_Maximizar();
            ASSERT_TRUE(botao) << "a barra de título não mostra o botão de maximizar";
            clica(*botao, 1);
            break;
        }
        case Maneira::DuploClique:
            ASSERT_GT(principal->windowHandle()->frameMargins().top(), 0) << "a janela não tem barra de título";
            clica(Barra(), 2);
            break;
        case Maneira::Programa:
            if (maximizada)
                principal->showNormal();
            else
                principal->showMaximized();
            break;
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
    // Resized by the frame's lower right corner.
    void Da_Tamanho(const QSize& tamanho) {
        const QRect externa = Geometria_Externa(principal.get());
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
    }
    // Moved by its title bar so that its frame's top left corner is at the point. The
    // bar is taken at a point of its own each time, left or right of its middle: a
    // manager takes a press where the last one was on the bar, a moment before, as a
    // double click, wherever the bar has gone since.
    void Leva_A(const QPoint& canto) {
        lado_ = -lado_;
        Arrasta(Barra(lado_), canto - Geometria_Externa(principal.get()).topLeft());
        Espera_Moldura(principal.get());
    }
    static std::string Texto(const QRect& r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }
    std::string Externa() const { return Texto(Geometria_Externa(principal.get())); }

    std::unique_ptr<MDIVorn> principal;
    int lado_ = 30;
};

// Each way of maximising and restoring, from the start: maximised, the window fills
// the screen's free area (without a window manager too, where the program sizes it).
// The first restore brings the size of an 800 x 600 screen, frame included, in the
// middle of the free area. Sized by its corner and moved by its title bar right after
// that restore, it keeps the size and place the user gave it, and has them again at
// each restore; moved again right after a restore, it stays there; parked partly past
// the screen's bottom edge, maximised and restored, it comes back at its size where it
// was parked.
TEST_F(Restaurada, GuardaOTamanhoEOLugarDoUsuario) {
    const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize tamanho = QSize(Pixels(12000), Pixels(9000)).boundedTo(livre.size());
    const QRect doPrograma(livre.x() + (livre.width() - tamanho.width()) / 2,
                           livre.y() + (livre.height() - tamanho.height()) / 2, tamanho.width(), tamanho.height());
    const struct {
        Maneira maneira;
        const char* nome;
    } maneiras[] = {
        {Maneira::Botao, "botão de maximizar"},
        {Maneira::DuploClique, "duplo clique na barra de título"},
        {Maneira::Programa, "programa"},
    };
    for (const auto& [maneira, nome] : maneiras) {
        SCOPED_TRACE(nome);
        // Without a manager nothing but the program maximises, restores, sizes or
        // moves the window.
        if (maneira != Maneira::Programa && !Com_Xdotool())
            continue;
        Abre();
        if (maneira == Maneira::Botao && !Botao_Maximizar()) {
            std::cout << "o gerenciador " << qgetenv("VORN_GERENCIADOR").toStdString()
                      << " não põe o botão de maximizar na barra de título\n";
            continue;
        }
        EXPECT_EQ(Externa(), Texto(livre)) << "maximizada no início";
        Alterna(maneira);
        EXPECT_EQ(Externa(), Texto(doPrograma)) << "na primeira restauração";
        if (!Com_Xdotool()) {
            Alterna(maneira);
            EXPECT_EQ(Externa(), Texto(livre)) << "maximizada de novo";
            Alterna(maneira);
            EXPECT_EQ(Externa(), Texto(doPrograma)) << "restaurada de novo";
            continue;
        }

        Da_Tamanho(QSize(680, 510));
        const QRect dimensionada = Geometria_Externa(principal.get());
        ASSERT_NE(dimensionada.size(), doPrograma.size()) << "o arrasto do canto não mudou o tamanho";
        // Clear of the screen's edges, where a manager holds a window dragged near them.
        const QPoint lugares[] = {livre.topLeft() + QPoint(60, 45), livre.topLeft() + QPoint(80, 60),
                                  livre.topLeft() + QPoint(40, 30)};
        Leva_A(lugares[0]);
        QRect dada = Geometria_Externa(principal.get());
        EXPECT_EQ(Texto(dada), Texto(QRect(lugares[0], dimensionada.size()))) << "dimensionada e movida";
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            Alterna(maneira);
            EXPECT_EQ(Externa(), Texto(livre)) << "maximizada";
            Alterna(maneira);
            EXPECT_EQ(Externa(), Texto(dada)) << "restaurada";
            Leva_A(lugares[vez]);
            dada = Geometria_Externa(principal.get());
            EXPECT_EQ(Texto(dada), Texto(QRect(lugares[vez], dimensionada.size()))) << "movida logo depois";
        }

        // Half past the bottom edge, where the manager lets the user put it.
        Leva_A(QPoint(dada.x(), livre.bottom() + 1 - dada.height() / 2));
        const QRect estacionada = Geometria_Externa(principal.get());
        if (livre.contains(estacionada)) {
            std::cout << "o gerenciador " << qgetenv("VORN_GERENCIADOR").toStdString()
                      << " mantém a janela inteira na tela\n";
            continue;
        }
        Alterna(maneira);
        EXPECT_EQ(Externa(), Texto(livre)) << "maximizada";
        Alterna(maneira);
        // Or, where the manager brings a restored window whole onto the screen (metacity),
        // at its size as near as it can be to where it was.
        const QRect inteira(qBound(livre.left(), estacionada.x(), livre.right() + 1 - estacionada.width()),
                            qBound(livre.top(), estacionada.y(), livre.bottom() + 1 - estacionada.height()),
                            estacionada.width(), estacionada.height());
        if (Externa() == Texto(inteira))
            std::cout << "o gerenciador " << qgetenv("VORN_GERENCIADOR").toStdString()
                      << " traz a janela restaurada inteira para a tela\n";
        else
            EXPECT_EQ(Externa(), Texto(estacionada)) << "restaurada depois de estacionada fora da tela";
    }
}

// ---- a window placed by its texts

// Where a window placed by its texts stands apart from its place: centred sideways,
// 500 twips below the middle of the screen, by its size with the frame the window system
// gave it (none without a manager).
QPoint Fora_Do_Lugar(const QWidget* janela) {
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    const QRect externa = Geometria_Externa(janela);
    return externa.topLeft() - QPoint(tela.x() + (tela.width() - externa.width()) / 2,
                                      tela.y() + (tela.height() - externa.height()) / 2 + Pixels(500));
}

// A window whose wrapped text grows it (a company's long name in the backup's window)
// stands where its texts place it, its frame included. The texts may come as it shows,
// before the window manager framed it, as on a busy machine where the manager answers
// late: once, and twice before the frame. The window is placed again when the frame
// comes, and only then: moved afterwards, it stays where it was moved.
TEST(Colocada, PelosTextosQueChegamAntesDaMoldura) {
    const QString palavras = QStringLiteral("COMERCIO DE PRODUTOS ALIMENTICIOS E BEBIDAS DO VALE LTDA ");
    for (const int vezes : {1, 2}) {
        SCOPED_TRACE(vezes);
        QDialog janela;
        auto* rotulo = new RotuloQuebrado;
        rotulo->setMinimumWidth(360);
        (new QVBoxLayout(&janela))->addWidget(rotulo);
        Centraliza_Form(&janela);
        janela.show();
        // No event read since the show: the manager's frame, if one comes, is not in.
        for (int vez = 1; vez <= vezes; ++vez) {
            rotulo->setText(palavras.repeated(vez * 2));
            Centraliza_Pelos_Textos(&janela);
        }
        Espera_Moldura(&janela);
        const QPoint desvio = Fora_Do_Lugar(&janela);
        EXPECT_TRUE(desvio.isNull()) << "a janela está " << desvio.x() << " pixels à direita e " << desvio.y()
                                     << " abaixo do seu lugar";
        const QPoint movida = Geometria_Externa(&janela).topLeft() + QPoint(-40, 30);
        janela.move(movida);
        Espera_Moldura(&janela);
        janela.activateWindow();
        Espera_Moldura(&janela);
        EXPECT_EQ(Geometria_Externa(&janela).topLeft(), movida) << "a janela movida voltou ao centro";
    }
}

} // namespace

int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

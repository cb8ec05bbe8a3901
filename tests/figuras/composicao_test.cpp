// Letters composed with a dead key ("ã" is the tilde's key, then "a") typed through the X
// server as a fast typist types them, or while the program is busy for a moment: every
// key reaches the program before it reads any. The program's controls that compose (a
// text field, an editable list's line, an open list) get the letters in the order typed;
// a Tab typed before the letter takes the letter with it to the next control, whether that
// control composes or not. Typed key by key, nothing changes. The program busy while the
// keys come (a key whose work yields to the event loop and leaves the user's keys for
// later), and more keys waiting than it once kept track of, change nothing either.

#include "shell/aplicacao.h"
#include "shell/controles.h"
#include "shell/protecao.h"
#include "support/espera.h"
#include "support/teclado_x.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QStringList Nomes = {QStringLiteral("Cisão Parcial"), QStringLiteral("Cisão Total"),
                           QStringLiteral("Jamaica"),       QStringLiteral("Japão"),
                           QStringLiteral("Santos"),        QStringLiteral("São Paulo"),
                           QStringLiteral("São Tomé")};
// The name each list holds before the typing: none of the names typed.
const int Antes = Nomes.indexOf(QStringLiteral("Jamaica"));

// A list of the names that takes typed names, as the program's lists do; editable, as the
// record lists' are, where asked.
ComboDados* Lista(QWidget* janela, bool editavel) {
    auto* lista = new ComboDados(janela);
    for (int i = 0; i < Nomes.size(); ++i)
        lista->addItem(Nomes.at(i), QString::number(i));
    if (editavel)
        lista->AceitaNomeDigitado();
    lista->setCurrentIndex(Antes);
    return lista;
}

// The window shown with the keyboard, its controls one under the other in the order given.
[[nodiscard]] bool Mostra(QWidget& janela, const std::vector<QWidget*>& controles) {
    auto* leiaute = new QVBoxLayout(&janela);
    for (QWidget* c : controles)
        leiaute->addWidget(c);
    janela.show();
    janela.activateWindow();
    return QTest::qWaitForWindowActive(&janela, teste::LimiteEspera());
}

// The keys of the text sent together, or each once the one before has been taken.
bool Digita(teste::TecladoX& teclado, const QString& texto, bool juntas) {
    return juntas ? teclado.Juntas(teste::TecladoX::Teclas_Do_Texto(texto)) : teclado.Digita(texto);
}

// The Brazilian keyboard on the display, with its dead accents, for each test.
class Composicao : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!teste::TecladoX::Disponivel())
            GTEST_SKIP() << "sem servidor X, xdotool ou setxkbmap: nenhuma tecla vem do teclado";
        teclado_ = std::make_unique<teste::TecladoX>();
        ASSERT_TRUE(teclado_->Pronto());
    }
    std::unique_ptr<teste::TecladoX> teclado_;
};

TEST_F(Composicao, LetraCompostaFicaOndeFoiDigitada) {
    teste::TecladoX& teclado = *teclado_;
    QWidget janela;
    auto* campo = new CampoTexto;
    ComboDados* editavel = Lista(&janela, true);
    ComboDados* lista = Lista(&janela, false);
    ASSERT_TRUE(Mostra(janela, {campo, editavel, lista, new QLineEdit}));

    enum Controle { Campo, Editavel, Aberta };
    const struct {
        Controle controle;
        const char* texto;
        const char* escolhido;
    } casos[] = {
        {Campo, "Não", "Não"},
        {Campo, "São Paulo", "São Paulo"},
        {Editavel, "Japão", "Japão"},
        {Editavel, "são tomé", "São Tomé"},
        {Aberta, "Cisão Parcial", "Cisão Parcial"},
        {Aberta, "São Paulo", "São Paulo"},
    };
    for (const auto& c : casos)
        for (const bool juntas : {true, false}) {
            const QString texto = QString::fromUtf8(c.texto);
            SCOPED_TRACE(texto.toStdString() + (juntas ? ", teclas juntas" : ", tecla a tecla"));
            switch (c.controle) {
            case Campo:
                campo->clear();
                campo->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(Digita(teclado, texto, juntas));
                EXPECT_EQ(campo->text().toStdString(), c.escolhido);
                break;
            case Editavel:
                editavel->setCurrentIndex(Antes);
                editavel->setFocus(Qt::TabFocusReason);
                editavel->lineEdit()->selectAll();
                ASSERT_TRUE(Digita(teclado, texto, juntas));
                ASSERT_TRUE(teclado.Teclas({QStringLiteral("Tab")}));
                EXPECT_FALSE(editavel->hasFocus());
                EXPECT_EQ(editavel->currentText().toStdString(), c.escolhido);
                break;
            case Aberta:
                lista->setCurrentIndex(Antes);
                lista->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(teclado.Teclas({QStringLiteral("alt+Down")}));
                ASSERT_TRUE(teste::Espera([lista] { return lista->view()->isVisible(); }));
                ASSERT_TRUE(Digita(teclado, texto, juntas));
                ASSERT_TRUE(teclado.Teclas({QStringLiteral("Return")}));
                ASSERT_TRUE(teste::Espera([lista] { return !lista->view()->isVisible(); }));
                EXPECT_EQ(lista->currentText().toStdString(), c.escolhido);
                break;
            }
        }
}

// "ab", Tab, "São Paulo" read in one batch: the input method composes the "ã" while the
// field still has the focus, yet the letter goes where the Tab took the focus: as a
// composed letter to a text field, as its key to a closed list (which takes no input
// method).
TEST_F(Composicao, TabAntesDaLetraALevaAoControleSeguinte) {
    teste::TecladoX& teclado = *teclado_;
    const QStringList teclas = teste::TecladoX::Teclas_Do_Texto(QStringLiteral("ab")) +
                               QStringList{QStringLiteral("Tab")} +
                               teste::TecladoX::Teclas_Do_Texto(QStringLiteral("São Paulo"));
    for (const bool lista : {false, true}) {
        SCOPED_TRACE(lista ? "uma lista fechada depois" : "um campo de texto depois");
        QWidget janela;
        auto* campo = new CampoTexto;
        QWidget* seguinte = lista ? static_cast<QWidget*>(Lista(&janela, false)) : new CampoTexto;
        ASSERT_TRUE(Mostra(janela, {campo, seguinte}));
        campo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(teclado.Juntas(teclas));
        EXPECT_EQ(campo->text().toStdString(), "ab");
        ASSERT_TRUE(seguinte->hasFocus());
        const QString recebido = lista ? static_cast<QComboBox*>(seguinte)->currentText()
                                       : static_cast<QLineEdit*>(seguinte)->text();
        EXPECT_EQ(recebido.toStdString(), "São Paulo");
    }
}

// The composing letter is the last key read, held down: no key read after it comes to
// carry it, yet it follows the keys read before it.
TEST_F(Composicao, LetraNoFimDoLoteVemDepoisDasTeclasAntes) {
    teste::TecladoX& teclado = *teclado_;
    QWidget janela;
    auto* campo = new CampoTexto;
    ASSERT_TRUE(Mostra(janela, {campo}));
    campo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(teclado.Juntas({QStringLiteral("shift+n"), QStringLiteral("dead_tilde")}, QStringLiteral("a")));
    // The server may repeat the letter held before it goes up.
    EXPECT_EQ(campo->text().left(2).toStdString(), "Nã");
    ASSERT_TRUE(teclado.Solta(QStringLiteral("a")));
}

// A key of the batch whose handler runs the event loop inside, as the program does while
// it works: the keys read after it, and the letter composed after those, still come in
// the order typed, whether that loop takes the user's keys or leaves them for later.
TEST_F(Composicao, LacoDentroDeUmaTeclaNaoAdiantaALetra) {
    teste::TecladoX& teclado = *teclado_;
    for (const bool comTeclas : {true, false}) {
        SCOPED_TRACE(comTeclas ? "o laço lê as teclas" : "o laço deixa as teclas");
        QWidget janela;
        auto* campo = new CampoTexto;
        QObject::connect(campo, &QLineEdit::returnPressed, [comTeclas] {
            QCoreApplication::processEvents(comTeclas ? QEventLoop::AllEvents
                                                      : QEventLoop::ExcludeUserInputEvents);
        });
        ASSERT_TRUE(Mostra(janela, {campo}));
        campo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(teclado.Juntas({QStringLiteral("n"), QStringLiteral("Return"), QStringLiteral("x"),
                                    QStringLiteral("dead_tilde"), QStringLiteral("a")}));
        EXPECT_EQ(campo->text().toStdString(), "nxã");
    }
}

// The program busy while the keys come: it reads none while they are sent, and where
// asked the first key (F2) starts a work that yields to the event loop three times,
// leaving the user's keys for later as the program's long runs do, so that the keys sent
// with it wait until it ends. Short, or with more keys waiting than the program once kept
// track of (over 256 presses and releases), every letter comes in its place: in a text
// field, in an editable list's line, and in the field a Tab before the text moves to.
TEST_F(Composicao, ProgramaOcupadoNaoTiraALetraDoLugar) {
    teste::TecladoX& teclado = *teclado_;
    const QString curto = QStringLiteral("Ação Maçã");
    QStringList vezes;
    for (int i = 0; i < 12; ++i)
        vezes << curto;
    const QString longo = vezes.join(QLatin1Char(' '));
    ASSERT_GT(teste::TecladoX::Teclas_Do_Texto(longo).size(), 256 / 2);

    enum Controle { Campo, Editavel, Tabulado };
    const struct {
        Controle controle;
        const QString& texto;
        bool trabalha;
    } casos[] = {
        {Campo, curto, true}, {Editavel, curto, true}, {Tabulado, curto, true},
        {Campo, longo, false}, {Editavel, longo, false}, {Tabulado, longo, false},
        {Campo, longo, true}, {Editavel, longo, true}, {Tabulado, longo, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(int(c.controle)) + (c.trabalha ? ", F2 trabalha: " : ": ") +
                     c.texto.toStdString());
        QWidget janela;
        auto* campo = new CampoTexto;
        ComboDados* editavel = Lista(&janela, true);
        auto* seguinte = new CampoTexto;
        ASSERT_TRUE(Mostra(janela, {campo, seguinte, editavel}));
        int trabalhos = 0;
        QShortcut ocupa(QKeySequence(Qt::Key_F2), &janela);
        QObject::connect(&ocupa, &QShortcut::activated, [&trabalhos] {
            for (int i = 0; i < 3; ++i)
                Cede_Eventos(false);
            ++trabalhos;
        });
        QStringList teclas;
        if (c.trabalha)
            teclas << QStringLiteral("F2");
        if (c.controle == Tabulado)
            teclas << teste::TecladoX::Teclas_Do_Texto(QStringLiteral("ab")) << QStringLiteral("Tab");
        teclas << teste::TecladoX::Teclas_Do_Texto(c.texto);
        switch (c.controle) {
        case Campo:
        case Tabulado:
            campo->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(teclado.Juntas(teclas));
            EXPECT_EQ(trabalhos, int(c.trabalha));
            if (c.controle == Campo) {
                EXPECT_EQ(campo->text().toStdString(), c.texto.toStdString());
            } else {
                EXPECT_EQ(campo->text().toStdString(), "ab");
                EXPECT_EQ(seguinte->text().toStdString(), c.texto.toStdString());
            }
            break;
        case Editavel:
            editavel->setFocus(Qt::TabFocusReason);
            editavel->lineEdit()->selectAll();
            ASSERT_TRUE(teclado.Juntas(teclas));
            EXPECT_EQ(trabalhos, int(c.trabalha));
            ASSERT_TRUE(teclado.Teclas({QStringLiteral("Tab")}));
            EXPECT_FALSE(editavel->hasFocus());
            EXPECT_EQ(editavel->currentText().toStdString(), c.texto.toStdString());
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

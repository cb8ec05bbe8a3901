// The keys read and the letters composed with a dead key held back, tested alone: an
// application that dispatches every event through the filter, as the program's does, and
// the toolkit's passes over the keys played offscreen as they run on X. In a pass what
// was posted runs first; then each key that arrived is read (the filter notes it, the
// input method swallows a dead key's press and commits the letter at the press after it,
// at once, to the control that has the focus); then the keys not swallowed are delivered
// in order to the window that has the keyboard, a press as the request to override the
// shortcuts and then as the key, each forwarded by the window to its control. Keys that
// arrive together carry one moment, as the X server stamps a burst.

#include "shell/ordem_teclas.h"
#include "support/espera.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The application as the program's: every event it dispatches passes through the filter.
class AplicacaoTeste : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* alvo, QEvent* evento) override {
        const OrdemTeclas::Despacho despacho(ordem, alvo, evento);
        return despacho.Retido() || QApplication::notify(alvo, evento);
    }
    OrdemTeclas ordem;
};

OrdemTeclas& Ordem() { return static_cast<AplicacaoTeste*>(QCoreApplication::instance())->ordem; }

// A key going down or up as the X server sends it: its code, the toolkit's key, the text
// it types; a dead key's press, which the input method swallows; the press of the letter
// after a dead key, for which it commits the composed letter instead; a key read for a
// window a modal one blocks, which the toolkit never delivers.
struct Lida {
    QEvent::Type tipo;
    quint32 codigo;
    int tecla;
    QString texto;
    Qt::KeyboardModifiers modificadores;
    bool morta;
    QString composta;
    bool bloqueada;
};
using Lote = std::vector<Lida>;

Lote operator+(Lote a, const Lote& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Lida Desce(quint32 codigo, int tecla, const QString& texto = {}, Qt::KeyboardModifiers mods = {}) {
    return {QEvent::KeyPress, codigo, tecla, texto, mods, false, {}, false};
}
Lida Sobe(quint32 codigo, int tecla, const QString& texto = {}, Qt::KeyboardModifiers mods = {}) {
    return {QEvent::KeyRelease, codigo, tecla, texto, mods, false, {}, false};
}

// The key pressed and released.
Lote Tecla(quint32 codigo, int tecla, const QString& texto = {}, Qt::KeyboardModifiers mods = {}) {
    return {Desce(codigo, tecla, texto, mods), Sobe(codigo, tecla, texto, mods)};
}

constexpr quint32 CodigoShift = 50;
constexpr quint32 CodigoTil = 48;
constexpr quint32 CodigoTab = 23;
constexpr quint32 CodigoEnter = 36;

// The dead tilde's key going down and up; the letter "a" going down after it, which
// composes "ã", and up.
Lida Desce_Til() {
    Lida til = Desce(CodigoTil, Qt::Key_Dead_Tilde);
    til.morta = true;
    return til;
}
Lida Sobe_Til() { return Sobe(CodigoTil, Qt::Key_Dead_Tilde); }
Lida Desce_Compondo(quint32 codigo, int tecla, QChar letra, QChar composta) {
    Lida l = Desce(codigo, tecla, QString(letra));
    l.composta = QString(composta);
    return l;
}
const Lida SobeA = Sobe(100, Qt::Key_A, QStringLiteral("a"));

// The keys that type the text on a Brazilian keyboard: a capital with Shift held, a
// letter with a tilde as the dead tilde's key and then the letter, a Tab for '\t'. A
// letter's code is its place in the alphabet past the codes above.
Lote Digitado(const QString& texto) {
    Lote lote;
    for (const QChar c : texto) {
        if (c == QLatin1Char('\t')) {
            lote = lote + Tecla(CodigoTab, Qt::Key_Tab);
            continue;
        }
        if (c == QLatin1Char(' ')) {
            lote = lote + Tecla(65, Qt::Key_Space, QStringLiteral(" "));
            continue;
        }
        if (c == QChar(0xE7)) {
            lote = lote + Tecla(47, Qt::Key_Ccedilla, QString(c));
            continue;
        }
        const QString partes = QString(c).normalized(QString::NormalizationForm_D);
        const QChar letra = partes.front().toLower();
        const quint32 codigo = 100 + (letra.unicode() - 'a');
        const int tecla = Qt::Key_A + (letra.unicode() - 'a');
        if (partes.size() == 2) {
            lote = lote + Lote{Desce_Til(), Sobe_Til(), Desce_Compondo(codigo, tecla, letra, c),
                               Sobe(codigo, tecla, QString(letra))};
        } else if (c.isUpper()) {
            lote = lote + Lote{Desce(CodigoShift, Qt::Key_Shift, {}, Qt::ShiftModifier)} +
                   Tecla(codigo, tecla, QString(c), Qt::ShiftModifier) + Lote{Sobe(CodigoShift, Qt::Key_Shift)};
        } else {
            lote = lote + Tecla(codigo, tecla, QString(c));
        }
    }
    return lote;
}

// Each key of the lot read for a window a modal one blocks.
Lote Bloqueado(Lote lote) {
    for (Lida& l : lote)
        l.bloqueada = true;
    return lote;
}

// One pass of the toolkit's event loop over the keys that arrived together.
void Passada(const Lote& lote) {
    static quint32 momento = 1000;
    momento += 1000;
    QCoreApplication::sendPostedEvents();
    std::vector<const Lida*> fila;
    for (const Lida& l : lote) {
        xcb_key_press_event_t nativo{};
        nativo.response_type = l.tipo == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        nativo.detail = xcb_keycode_t(l.codigo);
        nativo.time = momento;
        Ordem().nativeEventFilter("xcb_generic_event_t", &nativo, nullptr);
        if (!l.composta.isEmpty()) {
            QInputMethodEvent composto;
            composto.setCommitString(l.composta);
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &composto);
        } else if (!l.morta) {
            fila.push_back(&l);
        }
    }
    for (const Lida* l : fila) {
        if (l->bloqueada)
            continue;
        const auto envia = [l](QEvent::Type tipo) {
            QKeyEvent tecla(tipo, l->tecla, l->modificadores, l->codigo, 0, 0, l->texto);
            tecla.setTimestamp(momento);
            QCoreApplication::sendEvent(QGuiApplication::focusWindow(), &tecla);
        };
        if (l->tipo == QEvent::KeyPress)
            envia(QEvent::ShortcutOverride);
        envia(l->tipo);
    }
}

// Two text fields in a window with the keyboard, the first focused; Enter in the first
// starts a work that yields to the event loop three times, leaving the user's keys for
// later as the program's long runs do.
class OrdemDasTeclas : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* leiaute = new QVBoxLayout(&janela_);
        leiaute->addWidget(campo_);
        leiaute->addWidget(seguinte_);
        QObject::connect(campo_, &QLineEdit::returnPressed, [this] {
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            ++trabalhos_;
        });
        janela_.show();
        janela_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela_, teste::LimiteEspera()));
        campo_->setFocus();
    }
    QWidget janela_;
    QLineEdit* campo_ = new QLineEdit;
    QLineEdit* seguinte_ = new QLineEdit;
    int trabalhos_ = 0;
};

const QString AcaoMaca = QStringLiteral("Ação Maçã");

QString Vezes(const QString& texto, int n) {
    QStringList vezes;
    for (int i = 0; i < n; ++i)
        vezes << texto;
    return vezes.join(QLatin1Char(' '));
}

// The keys split into lots of that many, each arriving in a pass of its own.
std::vector<Lote> Em_Lotes(const Lote& teclas, std::size_t tamanho) {
    std::vector<Lote> lotes;
    for (std::size_t i = 0; i < teclas.size(); i += tamanho)
        lotes.emplace_back(teclas.begin() + long(i), teclas.begin() + long(std::min(i + tamanho, teclas.size())));
    return lotes;
}

// Every letter lands once, in order, in the control it was typed for: however the keys
// are split into passes, however many arrive together, with a Tab before the letter, a
// key held down after it, a dead key let go after its letter went down, and a key whose
// work yields to the event loop leaving the keys after it for later.
TEST_F(OrdemDasTeclas, CadaLetraNoSeuLugar) {
    const Lote enter = Tecla(CodigoEnter, Qt::Key_Return, QStringLiteral("\r"));
    // "x", the tilde's key down, "a" down (the letter composed), the tilde up, "a" up, "o".
    const Lote sobrepostas =
        Tecla(100 + 23, Qt::Key_X, QStringLiteral("x")) +
        Lote{Desce_Til(), Desce_Compondo(100, Qt::Key_A, QLatin1Char('a'), QChar(0xE3)), Sobe_Til(), SobeA} +
        Tecla(100 + 14, Qt::Key_O, QStringLiteral("o"));
    // "ã", its letter held down: the server repeats it as a release and a press.
    Lote segurada = Digitado(QStringLiteral("ã"));
    segurada.pop_back();
    for (int i = 0; i < 3; ++i)
        segurada = segurada + Lote{SobeA, Desce(100, Qt::Key_A, QStringLiteral("a"))};
    const struct {
        const char* caso;
        std::vector<Lote> lotes;
        QString campo;
        QString seguinte;
        int trabalhos;
    } casos[] = {
        {"juntas", {Digitado(AcaoMaca)}, AcaoMaca, {}, 0},
        {"mais de 256", {Digitado(Vezes(AcaoMaca, 12))}, Vezes(AcaoMaca, 12), {}, 0},
        {"uma a uma", Em_Lotes(Digitado(AcaoMaca), 1), AcaoMaca, {}, 0},
        {"de 3 em 3", Em_Lotes(Digitado(AcaoMaca), 3), AcaoMaca, {}, 0},
        {"de 7 em 7", Em_Lotes(Digitado(AcaoMaca), 7), AcaoMaca, {}, 0},
        {"Tab antes", {Digitado(QStringLiteral("ab\tSão Paulo"))}, QStringLiteral("ab"),
         QStringLiteral("São Paulo"), 0},
        {"Enter trabalha", {enter + Digitado(AcaoMaca)}, AcaoMaca, {}, 1},
        {"Enter trabalha, mais de 256", {enter + Digitado(Vezes(AcaoMaca, 12))}, Vezes(AcaoMaca, 12), {}, 1},
        {"Enter trabalha, Tab antes", {enter + Digitado(QStringLiteral("ab\tJapão"))}, QStringLiteral("ab"),
         QStringLiteral("Japão"), 1},
        {"Enter trabalha duas vezes",
         {enter + Digitado(QStringLiteral("Não")) + enter + Digitado(QStringLiteral("Sã"))},
         QStringLiteral("NãoSã"), {}, 2},
        {"til solto depois", {sobrepostas}, QStringLiteral("xão"), {}, 0},
        {"letra segurada", {Digitado(QStringLiteral("N")) + segurada}, QStringLiteral("Nãaaa"), {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        campo_->clear();
        seguinte_->clear();
        campo_->setFocus();
        trabalhos_ = 0;
        for (const Lote& lote : c.lotes)
            Passada(lote);
        Passada({});
        EXPECT_EQ(campo_->text().toStdString(), c.campo.toStdString());
        EXPECT_EQ(seguinte_->text().toStdString(), c.seguinte.toStdString());
        EXPECT_EQ(trabalhos_, c.trabalhos);
    }
}

// A letter read last, its key still down, waits only for the keys read before it: it is
// in place once the pass that read it is over, before the keys of the next pass, and a
// letter read last in that pass as well.
TEST_F(OrdemDasTeclas, LetraNoFimDoLoteVemQuandoOLoteAcaba) {
    Lote nao = Digitado(QStringLiteral("Nã"));
    nao.pop_back();
    Passada(nao);
    EXPECT_EQ(campo_->text().toStdString(), "N");
    Lote sa = Lote{SobeA} + Digitado(QStringLiteral(" Sã"));
    sa.pop_back();
    Passada(sa);
    EXPECT_EQ(campo_->text().toStdString(), "Nã S");
    Passada(Digitado(QStringLiteral("o")));
    EXPECT_EQ(campo_->text().toStdString(), "Nã São");
}

// Keys read for a window a modal one blocks never come, however many: the letter typed in
// the modal window after them lands there in its place, its key still down, once the
// pass is over; the keys read before are no longer waited for in the passes after.
TEST_F(OrdemDasTeclas, TeclasDeJanelaBloqueadaNaoSeguramALetra) {
    QDialog caixa(&janela_);
    auto* resposta = new QLineEdit(&caixa);
    caixa.setModal(true);
    caixa.show();
    caixa.activateWindow();
    ASSERT_TRUE(teste::Espera([&caixa] { return QApplication::activeWindow() == &caixa; }));
    resposta->setFocus();
    Lote sao = Digitado(QStringLiteral("São"));
    const Lote o(sao.end() - 2, sao.end());
    sao.resize(sao.size() - 3);
    Passada(Bloqueado(Digitado(Vezes(QStringLiteral("Nada mais"), 20))) + sao);
    Passada({});
    EXPECT_EQ(resposta->text().toStdString(), "Sã");
    Passada(Lote{SobeA} + o + Digitado(QStringLiteral(" Nã")));
    Passada({});
    EXPECT_EQ(resposta->text().toStdString(), "São Nã");
    EXPECT_TRUE(campo_->text().isEmpty());
}

// An event dispatched in another thread, begun after the keys were read and still running
// when their pass is over, is no event of the loop that reads them: the letter read last
// comes once that pass is over.
TEST_F(OrdemDasTeclas, EventoDeOutraLinhaNaoAdiaALetra) {
    Lote nao = Digitado(QStringLiteral("Nã"));
    nao.pop_back();
    Passada(nao);
    QThread linha;
    QObject recebedor;
    recebedor.moveToThread(&linha);
    linha.start();
    QSemaphore entrou;
    QSemaphore sai;
    QMetaObject::invokeMethod(
        &recebedor,
        [&entrou, &sai] {
            entrou.release();
            sai.acquire();
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(entrou.tryAcquire(1, teste::LimiteEspera()));
    Passada({});
    EXPECT_EQ(campo_->text().toStdString(), "Nã");
    sai.release();
    linha.quit();
    ASSERT_TRUE(linha.wait(teste::LimiteEspera()));
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoTeste app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

/*
 * Types on the X server's keyboard by running xdotool, under the ABNT2 layout that the constructor
 * sets with setxkbmap and the destructor replaces with the one found before. Digita turns a text
 * into key names and passes them to Teclas, which sends them one at a time; Juntas sends a whole
 * group before the program reads any of it. All of them learn that keys have arrived from soltas_,
 * the count of key releases kept by an event filter on the application. The count to wait for is
 * therefore worked out before the keys are sent.
 */
#include "teclado_x.h"

#include "support/espera.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace teste {

namespace {

// The server repeats a key that stays down past the keyboard's delay. A key typed is let
// go at once, but on a busy machine the server may come to its release only after that
// delay and repeat the key meanwhile, as for a key held: while the object lives the
// server repeats no key, as it was after.
class SemRepeticao {
  public:
    SemRepeticao() {
        // Without a QGuiApplication, or on a platform other than X11, there is no connection, and
        // both the constructor and the destructor then leave the keyboard alone.
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        conexao_ = x11 ? x11->connection() : nullptr;
        if (!conexao_)
            return;
        // If the server gives no reply, antes_ keeps its initial value and the destructor turns
        // the repetition on.
        if (xcb_get_keyboard_control_reply_t* r =
                xcb_get_keyboard_control_reply(conexao_, xcb_get_keyboard_control(conexao_), nullptr)) {
            antes_ = r->global_auto_repeat;
            std::free(r);
        }
        Define(XCB_AUTO_REPEAT_MODE_OFF);
    }
    ~SemRepeticao() { Define(antes_); }
    SemRepeticao(const SemRepeticao&) = delete;
    SemRepeticao& operator=(const SemRepeticao&) = delete;

  private:
    // The mode in force before xdotool's next key: a round trip after the request.
    void Define(uint32_t modo) {
        if (!conexao_)
            return;
        xcb_change_keyboard_control(conexao_, XCB_KB_AUTO_REPEAT_MODE, &modo);
        // The server handles the requests of one connection in order, so a reply to this query
        // means that the change before it has been made. What the reply says is not used; it is
        // only freed.
        std::free(xcb_get_input_focus_reply(conexao_, xcb_get_input_focus(conexao_), nullptr));
    }
    xcb_connection_t* conexao_ = nullptr;
    uint32_t antes_ = XCB_AUTO_REPEAT_MODE_ON;
};

// Runs the program to its end with the event loop running; its output, or none (a
// failure added) when it did not run or failed.
std::optional<QString> Executa(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    // A program that could not start is in the state NotRunning too, so the start is checked
    // first; otherwise it would pass for one that had ended.
    const bool fim = p.waitForStarted(LimiteEspera()) &&
                     Espera([&p] { return p.state() == QProcess::NotRunning; });
    if (!fim || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Still running after the limit: it is killed and waited for, so that p is not destroyed
        // over a live process and its error output can be read whole.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(LimiteEspera());
        }
        ADD_FAILURE() << programa.toStdString() << ' '
                      << argumentos.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The ABNT2 keys of a character that has a key of its own, or with Shift.
QString Tecla_Simples(QChar c) {
    // The values are key names as xdotool takes them, with '+' between a modifier and its key.
    // Teclas and Juntas count those signs to know how many releases to expect, so the plus
    // character itself is written as shift+equal, which has one sign and two keys.
    static const QHash<QChar, QString> teclas = {
        {QLatin1Char(' '), QStringLiteral("space")},
        {QLatin1Char('-'), QStringLiteral("minus")},
        {QLatin1Char('='), QStringLiteral("equal")},
        {QLatin1Char(','), QStringLiteral("comma")},
        {QLatin1Char('.'), QStringLiteral("period")},
        {QLatin1Char(';'), QStringLiteral("semicolon")},
        {QLatin1Char('/'), QStringLiteral("slash")},
        {QLatin1Char('\''), QStringLiteral("apostrophe")},
        {QLatin1Char('['), QStringLiteral("bracketleft")},
        {QLatin1Char(']'), QStringLiteral("bracketright")},
        {QLatin1Char('\\'), QStringLiteral("backslash")},
        {QChar(0xE7), QStringLiteral("ccedilla")},
        {QLatin1Char('!'), QStringLiteral("shift+1")},
        {QLatin1Char('@'), QStringLiteral("shift+2")},
        {QLatin1Char('#'), QStringLiteral("shift+3")},
        {QLatin1Char('$'), QStringLiteral("shift+4")},
        {QLatin1Char('%'), QStringLiteral("shift+5")},
        {QLatin1Char('&'), QStringLiteral("shift+7")},
        {QLatin1Char('*'), QStringLiteral("shift+8")},
        {QLatin1Char('('), QStringLiteral("shift+9")},
        {QLatin1Char(')'), QStringLiteral("shift+0")},
        {QLatin1Char('_'), QStringLiteral("shift+minus")},
        {QLatin1Char('+'), QStringLiteral("shift+equal")},
        {QLatin1Char('<'), QStringLiteral("shift+comma")},
        {QLatin1Char('>'), QStringLiteral("shift+period")},
        {QLatin1Char(':'), QStringLiteral("shift+semicolon")},
        {QLatin1Char('"'), QStringLiteral("shift+apostrophe")},
        {QChar(0xC7), QStringLiteral("shift+ccedilla")},
    };
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return QString(c);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return QString(c);
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return QStringLiteral("shift+") + c.toLower();
    // An empty string for a character with no key here; Teclas_Do_Texto then tries it as a letter
    // with an accent.
    return teclas.value(c);
}

// The dead key that puts the accent on the letter typed after it.
QString Tecla_Morta(QChar acento) {
    // The cases are the combining marks that normalization form D leaves after the base letter.
    // Any other mark gives an empty string, which makes Teclas_Do_Texto give up the text.
    switch (acento.unicode()) {
    case 0x0301:
        return QStringLiteral("dead_acute");
    case 0x0300:
        return QStringLiteral("shift+dead_acute"); // grave
    case 0x0303:
        return QStringLiteral("dead_tilde");
    case 0x0302:
        return QStringLiteral("shift+dead_tilde"); // circumflex
    case 0x0308:
        return QStringLiteral("shift+6"); // diaeresis
    default:
        return QString();
    }
}

} // namespace

// Blocks in waitForFinished instead of running the event loop as Executa does. Juntas depends on
// this to have its keys queued before the program handles the first.
bool Xdotool(const QStringList& argumentos) {
    QProcess x;
    x.start(QStringLiteral("xdotool"), argumentos);
    const bool fim = x.waitForFinished(LimiteEspera());
    if (!fim) {
        x.kill();
        x.waitForFinished(LimiteEspera());
    }
    if (fim && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0)
        return true;
    ADD_FAILURE() << "xdotool " << argumentos.join(QLatin1Char(' ')).toStdString() << ": "
                  << (fim ? x.readAllStandardError().toStdString() : std::string("não terminou"));
    return false;
}

bool TecladoX::Disponivel() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty();
}

QStringList TecladoX::Teclas_Do_Texto(const QString& texto) {
    QStringList teclas;
    for (const QChar c : texto) {
        // Keys of their own come first: ç would otherwise be split into c and a cedilla mark, for
        // which Tecla_Morta has no key.
        if (const QString simples = Tecla_Simples(c); !simples.isEmpty()) {
            teclas << simples;
            continue;
        }
        // É splits into E and U+0301, which gives dead_acute and then shift+e. The accent must
        // come before the letter, as a dead key acts on the key typed after it.
        const QString partes = QString(c).normalized(QString::NormalizationForm_D);
        const QString letra = partes.size() == 2 ? Tecla_Simples(partes.at(0)) : QString();
        const QString morta = partes.size() == 2 ? Tecla_Morta(partes.at(1)) : QString();
        // One character without keys empties the whole list, so that Digita types nothing rather
        // than part of the text.
        if (letra.isEmpty() || morta.isEmpty())
            return {};
        teclas << morta << letra;
    }
    return teclas;
}

TecladoX::TecladoX() {
    // The keyboard as it is, to be put back.
    const std::optional<QString> consulta =
        Executa(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
    // A line such as "layout: us" becomes the arguments -layout us, ready for the destructor. If
    // the query failed, there are no lines with a value, anterior_ stays empty and nothing is put
    // back.
    for (const QString& linha : consulta.value_or(QString()).split(QLatin1Char('\n'))) {
        const QString nome = linha.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString valor = linha.section(QLatin1Char(':'), 1).trimmed();
        if (!valor.isEmpty() &&
            (nome == QLatin1String("layout") || nome == QLatin1String("variant")))
            anterior_ << QLatin1Char('-') + nome << valor;
    }
    // Installed on the application, the filter sees the events of the objects in its thread,
    // whichever window has the focus. Qt removes it when this object is destroyed.
    QCoreApplication::instance()->installEventFilter(this);
    // The layout is changed only after the query has succeeded, so a keyboard that could not be
    // read is not replaced. While pronto_ is false, Teclas and Juntas refuse to type.
    pronto_ = consulta && Executa(QStringLiteral("setxkbmap"),
                                  {QStringLiteral("-layout"), QStringLiteral("br"),
                                   QStringLiteral("-variant"), QStringLiteral("abnt2")});
}

TecladoX::~TecladoX() {
    if (!anterior_.isEmpty())
        Executa(QStringLiteral("setxkbmap"), anterior_);
}

bool TecladoX::eventFilter(QObject* objeto, QEvent* evento) {
    // A key reaches the program's window once, before its widgets.
    if (evento->type() == QEvent::KeyRelease && objeto->isWindowType())
        ++soltas_;
    return false;
}

bool TecladoX::Teclas(const QStringList& teclas) {
    if (!pronto_) {
        ADD_FAILURE() << "o teclado ABNT2 não está no servidor";
        return false;
    }
    // A repeated key reaches Qt as further releases, which would raise soltas_ before the key was
    // really let go and end the wait below too early.
    const SemRepeticao semRepeticao;
    for (const QString& tecla : teclas) {
        // One release for each key in the name: "a" adds 1, "shift+2" has one '+' and adds 2.
        const int esperadas = soltas_ + int(tecla.count(QLatin1Char('+'))) + 1;
        if (!Executa(QStringLiteral("xdotool"), {QStringLiteral("key"), tecla}))
            return false;
        if (!Espera([this, esperadas] { return soltas_ >= esperadas; })) {
            ADD_FAILURE() << "a tecla " << tecla.toStdString() << " não chegou ao programa";
            return false;
        }
    }
    return true;
}

bool TecladoX::Juntas(const QStringList& teclas, const QString& descida) {
    if (!pronto_) {
        ADD_FAILURE() << "o teclado ABNT2 não está no servidor";
        return false;
    }
    // The releases of the group are added up: "a" and "shift+b" make 1 + 2 = 3. The key in descida
    // adds none, as it stays down until Solta.
    int esperadas = soltas_;
    for (const QString& tecla : teclas)
        esperadas += int(tecla.count(QLatin1Char('+'))) + 1;
    const SemRepeticao semRepeticao;
    // Run from this thread, which dispatches no event until xdotool is done: every key
    // is on the program's connection before the program reads any.
    QList<QStringList> envios = {
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")} + teclas};
    // The held key goes in a second run, after the others have been pressed and let go.
    if (!descida.isEmpty())
        envios << QStringList{QStringLiteral("keydown"), descida};
    for (const QStringList& argumentos : envios)
        if (!Xdotool(argumentos))
            return false;
    if (!Espera([this, esperadas] { return soltas_ >= esperadas; })) {
        ADD_FAILURE() << "as teclas " << teclas.join(QLatin1Char(' ')).toStdString()
                      << " não chegaram ao programa";
        return false;
    }
    // The filter counts the last release before its window handles it. This queued call comes
    // behind what was already posted to the thread, so once it has run those events have been
    // delivered. The flag is shared because the call may still run after a wait that timed out.
    auto postado = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(this, [postado] { *postado = true; }, Qt::QueuedConnection);
    return Espera([postado] { return *postado; });
}

bool TecladoX::Solta(const QString& tecla) {
    // One release is expected, so tecla must name a single key without a modifier.
    const int esperadas = soltas_ + 1;
    if (!Xdotool({QStringLiteral("keyup"), tecla}) ||
        !Espera([this, esperadas] { return soltas_ >= esperadas; })) {
        ADD_FAILURE() << "a tecla " << tecla.toStdString() << " não subiu";
        return false;
    }
    return true;
}

bool TecladoX::Digita(const QString& texto) {
    const QStringList teclas = Teclas_Do_Texto(texto);
    // An empty text also gives an empty list but is no failure: Teclas then has nothing to send.
    if (teclas.isEmpty() && !texto.isEmpty()) {
        ADD_FAILURE() << "\"" << texto.toStdString()
                      << "\" tem um caractere sem tecla no teclado ABNT2";
        return false;
    }
    return Teclas(teclas);
}

} // namespace teste

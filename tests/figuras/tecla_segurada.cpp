/*
 * Counts the key events the program reads from the X server and uses the counts to hold a key down
 * for a test. A native event filter tallies presses, releases and repeats, while a 10 ms timer in
 * Segura reads them and moves from phase to phase, sending the release itself. The timer also
 * fires inside a nested event loop that the press opens.
 */
#include "tecla_segurada.h"

#include "support/espera.h"
#include "support/teclado_x.h"

#include <QCoreApplication>
#include <QTimer>

// The application object must exist before this one and outlive it.
TeclasDoServidor::TeclasDoServidor() { QCoreApplication::instance()->installNativeEventFilter(this); }

TeclasDoServidor::~TeclasDoServidor() { QCoreApplication::instance()->removeNativeEventFilter(this); }

bool TeclasDoServidor::nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) {
    if (tipo != "xcb_generic_event_t")
        return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(mensagem);
    // The top bit marks events sent by another client; masked off, they count like the server's
    // own.
    const uint8_t resposta = e->response_type & 0x7f;
    if (resposta == XCB_KEY_PRESS) {
        const xcb_keycode_t tecla = reinterpret_cast<const xcb_key_press_event_t*>(e)->detail;
        // Compared before ultima_ is overwritten: three presses of one key in a row add 2.
        repeticoes += tecla == ultima_;
        ultima_ = tecla;
        ++descidas_[tecla];
    } else if (resposta == XCB_KEY_RELEASE) {
        ++subidas_[reinterpret_cast<const xcb_key_release_event_t*>(e)->detail];
    }
    return false;
}

bool TeclasDoServidor::Soltas() const {
    for (const auto& [tecla, vezes] : descidas_) {
        const auto subiu = subidas_.find(tecla);
        if (subiu == subidas_.end() || subiu->second < vezes)
            return false;
    }
    return true;
}

int TeclasDoServidor::Descidas() const {
    int total = 0;
    for (const auto& [tecla, vezes] : descidas_)
        total += vezes;
    return total;
}

bool Segura(const QString& tecla, const std::function<bool()>& pronta, const std::function<void()>& confere) {
    TeclasDoServidor teclas;
    enum class Fase { Descendo, Repetindo, Subindo, Feita } fase = Fase::Descendo;
    int repeticoes = 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (fase == Fase::Descendo && pronta()) {
            fase = Fase::Repetindo;
            // Repeats read before `pronta` held don't count: with 2 so far, the release waits for
            // 5.
            repeticoes = teclas.repeticoes;
        } else if (fase == Fase::Repetindo && teclas.repeticoes >= repeticoes + 3) {
            fase = Fase::Subindo;
            teste::Xdotool({QStringLiteral("keyup"), tecla});
        } else if (fase == Fase::Subindo && teclas.Soltas()) {
            // Phase and timer are settled first, so an event loop run by `confere` can't enter
            // this branch again.
            fase = Fase::Feita;
            vigia.stop();
            confere();
        }
    });
    vigia.start(10);
    teste::Xdotool({QStringLiteral("keydown"), tecla});
    const bool feita = teste::Espera([&fase] { return fase == Fase::Feita; });
    // On a timeout the key may still be down on the server, where it would go on repeating into
    // later steps.
    if (!feita)
        teste::Xdotool({QStringLiteral("keyup"), tecla});
    return feita;
}

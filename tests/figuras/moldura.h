#pragma once
// Waits on the window manager in the tests that run under one (tests/figuras/
// gerenciador.sh): a round trip through it, and a window's frame settled.

#include <QAbstractNativeEventFilter>
#include <QVariantList>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>

class MDIVorn;
class QWidget;

// Whether the program runs under the X server's window manager, not offscreen.
bool Sob_Gerenciador();

// A round trip through the window manager: a small window of our own, never shown,
// asked to change its size. The manager gets the request after what the program's
// windows asked before and grants it in turn; once the server's notice of the new size
// is in, the manager has done what was asked of it before, and the toolkit has read
// what came of it. (The manager's notices about the program's own windows do not serve:
// the toolkit merges those that follow each other.)
class IdaEVolta : public QAbstractNativeEventFilter {
  public:
    IdaEVolta();
    ~IdaEVolta() override;
    IdaEVolta(const IdaEVolta&) = delete;
    IdaEVolta& operator=(const IdaEVolta&) = delete;

    [[nodiscard]] bool Faz();
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override;

  private:
    xcb_connection_t* conexao_ = nullptr;
    xcb_window_t janela_ = 0;
    uint32_t lado_ = 1;
    int respostas_ = 0;
};

// Round trips through the manager until what `estado` reads has stayed the same over two
// in a row (thirty at the most): what one round trip brings may bring more.
::testing::AssertionResult Para_De_Mudar(const std::function<QVariantList()>& estado);

// Under a window manager a window gets its frame a moment after it shows, and the
// window sizes itself again on it: waits until the window is on the screen and neither
// its frame (as the window system tells: a window the manager frames where it stands
// keeps, for the toolkit, the frame it had until it moves) nor its size changes over a
// round trip through the manager (twice in a row: the window may react to what the
// first one brought). The manager frames a window as it maps it, before the window is
// exposed: a window still without a frame then gets none, and is only told of, not
// waited for (however slow the machine, no time makes it come).
void Espera_Moldura(QWidget* janela);

// The main window restored from maximised: waits until it is not maximised and its frame
// has settled, over again where the manager maximised it again on the way (its reports
// crossed).
void Espera_Restaurada(MDIVorn* principal);

#pragma once
// Another program beside ours on the test's X display: a plain application with one window
// that records the keys it gets, run from the test program itself with an option of its
// own; and what the X server says of the display's windows (who has the keyboard, which
// process a window belongs to, which window stands in front), asked on a connection of
// the test's own so that no answer waits on the program's event loop.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <xcb/xcb.h>

#include <cstdint>

// The option that makes the test program the other program; its main runs it.
extern const char* const OpcaoOutroPrograma;
int Outro_Programa(int& argc, char** argv);

// The user goes to the window (its X id) through the window manager, as a click on it
// does; false with none (gerenciador.sh names the manager in VORN_GERENCIADOR).
bool Ativa_Pelo_Gerenciador(const QString& janela);

// The other program, in a process of its own, with its window on the screen.
class OutroPrograma {
  public:
    OutroPrograma();
    ~OutroPrograma();
    OutroPrograma(const OutroPrograma&) = delete;
    OutroPrograma& operator=(const OutroPrograma&) = delete;
    // The user goes to this window; with no window manager, it takes the keyboard from
    // the server.
    void Toma_O_Teclado() const;
    // Whether this window has the keyboard, as the X server tells.
    bool Tem_O_Teclado() const;
    // The Enters its window has got so far (read as the event loop runs), and its keys.
    int Enters();
    int Teclas();
    // Its window's X id.
    xcb_window_t Janela() const { return janela_.toUInt(); }

  private:
    QProcess processo_;
    QString janela_;
    QByteArray saida_;
};

namespace x {

// The window that has the keyboard (none, or the root, where nobody's has it).
xcb_window_t Com_O_Teclado();
// The process a window says it belongs to (_NET_WM_PID), 0 when it says none.
std::int64_t Processo(xcb_window_t janela);
// A window's title.
QString Titulo(xcb_window_t janela);
// Changes a property of the window (one of a program's own), so that its program, reading
// the change, takes the server's moment of it for its own: the toolkit stamps the program's
// later requests with it.
void Toca(xcb_window_t janela);
// Whether window `a` stands in front of window `b`: the frames (or windows) holding them,
// in the order the screen stacks its windows.
bool Na_Frente_De(xcb_window_t a, xcb_window_t b);

} // namespace x

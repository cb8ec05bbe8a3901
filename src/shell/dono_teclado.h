#pragma once
// Where the keyboard is, as the X server says at the moment of asking, and the one gate
// every request of the program's windows for the keyboard passes.
//
// The toolkit asks the window system for the keyboard on its own: for a modal window once
// it is on the screen, for that window again whenever a window it blocks gains or loses
// the keyboard, for a window one of whose controls the program gives the focus while the
// toolkit still takes the program for the one in front. After a busy moment such a request
// comes when the user may already be typing in another program, and the toolkit's own
// notion of where the keyboard is lags behind. So each request is let through only where
// the X server says, at that moment, that no other program's window has the keyboard, or
// where it answers the user's own hand-over: a press of a pointer button in one of the
// program's windows (with no window manager, the way back to the program) or the window
// manager's offer of the keyboard. A request held back leaves the keyboard where it is.

#include <QAbstractNativeEventFilter>

class QWidget;
class QWindow;

// Who has the keyboard.
enum class DonoTeclado {
    Programa,     // a window of the program
    Ninguem,      // no program's window: none, the screen's root, the window manager's own
                  // (the frame around the program's window that had it and was hidden)
    Outro,        // a window of another program
    Desconhecido, // no X server to ask (offscreen)
};

// Asks the X server where the keyboard is now (a round trip).
DonoTeclado Dono_Do_Teclado();

// A window about to show waits without the keyboard where another program's window has it:
// the window manager is told not to give it the keyboard as it maps it.
void Mostra_Sem_Tomar_Teclado(QWidget* janela);

// The program's start is the user's hand-over: every window it shows (the splash, a box it
// ends with or asks, the main window) comes in front with the keyboard, as the user
// launched it, until the main window has the keyboard or the start ends.
void Partida_Do_Teclado();
void Fim_Da_Partida();

// The program hands the keyboard on to its window, where it had the keyboard as it hid the
// window that had it: the request goes through the gate whatever the window manager did
// with the keyboard since.
void Devolve_A(QWidget* janela);

// The program's window that has the keyboard hands it to the window it belongs to as it
// begins to hide: the request reaches the X server before the window leaves the screen,
// so that the window manager has nothing to hand on, to another program's window least.
void Entrega_A(QWindow* dona);

// Follows, on the X connection, the user's hand-overs of the keyboard to the program, and
// switches the gate on for the connection while it lives.
class VigiaTeclado : public QAbstractNativeEventFilter {
  public:
    VigiaTeclado();
    ~VigiaTeclado() override;
    VigiaTeclado(const VigiaTeclado&) = delete;
    VigiaTeclado& operator=(const VigiaTeclado&) = delete;

    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr* resultado) override;
};

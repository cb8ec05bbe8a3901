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
#include <QObject>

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
// launched it, until the program first has the keyboard or the start ends. Then the
// hand-over is spent for the rest of the session: a later move of the user to another
// program outranks the launch, and the start's later windows come as any window shown
// while the user is away.
void Partida_Do_Teclado();
void Fim_Da_Partida();

// The program's window that takes the keyboard when the program hands it on: the modal
// window in front, else the main window; none when neither is on the screen.
QWidget* Janela_Da_Frente();

// A system-modal box waits for its answer (none: it was answered). It stands in front of
// every window, and takes the keyboard from another start of the program too (the box
// answers the newest launch), not from another program; while it waits, it asks for the
// keyboard again whenever the keyboard moves, so that of several starts at once each box
// has it in turn.
void Caixa_Do_Sistema(QWidget* caixa);

// The program hands the keyboard on to its window, where it had the keyboard as it hid the
// window that had it: the request goes through the gate whatever the window manager did
// with the keyboard since.
void Devolve_A(QWidget* janela);

// The program's window that has the keyboard hands it to the window it belongs to as it
// begins to hide: the request reaches the X server before the window leaves the screen,
// so that the window manager has nothing to hand on, to another program's window least.
void Entrega_A(QWindow* dona);

// Follows, on the X connection, the user's hand-overs of the keyboard to the program and
// the keyboard's moves between other windows, and switches the gate on for the connection
// while it lives. A system-modal box waiting asks for the keyboard again at each move; the
// keyboard another start of the program leaves to nobody comes back to the program.
class VigiaTeclado : public QAbstractNativeEventFilter {
  public:
    VigiaTeclado();
    ~VigiaTeclado() override;
    VigiaTeclado(const VigiaTeclado&) = delete;
    VigiaTeclado& operator=(const VigiaTeclado&) = delete;

    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr* resultado) override;

  private:
    // The keyboard moved, as the root window tells: the program answers once the event
    // loop runs again.
    void Dono_Mudou();
    void Reage();

    QObject contexto_;
    bool reacaoPendente_ = false;
    // Whether the keyboard was last seen in a window of another start of the program.
    bool daOutraPartida_ = false;
};

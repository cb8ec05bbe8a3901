#pragma once
// Test support: keys typed on the X server as a keyboard types them, through XTest
// (xdotool), so that the program gets what the server sends: a capital after Shift's own
// press, a letter with an accent as a dead key and then the letter (in a field that
// composes, the letter the input method commits). The display's keyboard is the
// Brazilian ABNT2 one while the object lives, its dead accents on their own keys.
//
// Digita and Teclas send each key once the program has taken the release of the one
// before, the event loop running; Juntas sends keys together, as a fast typist or a
// program busy for a moment has them arrive. Keys typed so come once: the server repeats
// none of them, however late it comes to a release.

#include <QObject>
#include <QString>
#include <QStringList>

namespace teste {

// Runs xdotool to its end from this thread, which dispatches no event meanwhile: what it
// sends waits on the program's connection until the caller lets the loop run. False, a
// failure added, when it did not run, did not end or failed.
bool Xdotool(const QStringList& argumentos);

class TecladoX : public QObject {
  public:
    // Whether keys can be sent: the program on an X display and xdotool at hand.
    static bool Disponivel();
    // The keys that type the text on the ABNT2 keyboard, as xdotool names them
    // ("shift+s", "dead_tilde", "a", "space"); empty when a character has no key there.
    static QStringList Teclas_Do_Texto(const QString& texto);

    TecladoX();
    ~TecladoX() override;
    TecladoX(const TecladoX&) = delete;
    TecladoX& operator=(const TecladoX&) = delete;

    // Whether the ABNT2 keyboard is the display's.
    bool Pronto() const { return pronto_; }
    // Each key pressed and released in turn, a chord ("shift+a") with every key of it
    // named; false (a failure added) when a key never reached the program.
    bool Teclas(const QStringList& teclas);
    // The text typed key by key (Teclas_Do_Texto).
    bool Digita(const QString& texto);
    // The keys sent one after the other while the program reads none, then, if named, the
    // key `descida` pressed and left down: the program reads them all in one batch. True
    // once it has taken every release and run what it posted as it read them.
    bool Juntas(const QStringList& teclas, const QString& descida = {});
    // The key left down by Juntas let up, once the program has taken its release.
    bool Solta(const QString& tecla);

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    bool pronto_ = false;
    QStringList anterior_; // setxkbmap's arguments for the keyboard as it was
    int soltas_ = 0;       // key releases the program's windows have taken
};

} // namespace teste

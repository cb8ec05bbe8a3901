#pragma once
// Keys held down on the X server's keyboard, as the tests that type through the server
// (xdotool) hold them, and the keys the program reads from the server.

#include <QAbstractNativeEventFilter>
#include <QString>

#include <xcb/xcb.h>

#include <functional>
#include <map>

// The keys the program reads from the X server, key by key: how often each went down and
// came up, and how often a key went down again with no other between (the server's
// repeats of a held key).
class TeclasDoServidor : public QAbstractNativeEventFilter {
  public:
    TeclasDoServidor();
    ~TeclasDoServidor() override;
    TeclasDoServidor(const TeclasDoServidor&) = delete;
    TeclasDoServidor& operator=(const TeclasDoServidor&) = delete;
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override;
    // Every key that went down has come up.
    bool Soltas() const;
    // Keys that went down, repeats included.
    int Descidas() const;
    int repeticoes = 0;

  private:
    xcb_keycode_t ultima_ = 0;
    std::map<xcb_keycode_t, int> descidas_, subidas_;
};

// Holds the key down on the keyboard as a user does (xdotool's names: "space", "Return",
// "KP_Enter", "alt+o"): down until what its press brings up is there (`pronta`) and the X
// server has repeated the key three times more as the program reads its keys, then up.
// The event loop runs throughout, so that a window the press brings up runs its own. Once
// the program has read every key up, `confere` runs, in whatever loop runs then; it closes
// what the key left open. False when the repeats never came.
bool Segura(const QString& tecla, const std::function<bool()>& pronta, const std::function<void()>& confere);

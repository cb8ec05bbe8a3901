#pragma once
// Tests under the X server: a round trip through the window manager, on the program's own X
// connection.

#include "support/espera.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

// A round trip through the window manager: a small window of our own, never shown,
// asked to change its size. The manager gets the request after what the program's
// windows asked before and grants it in turn; once the server's notice of the new size
// is in, the manager has done what was asked of it before, and the toolkit has read
// what came of it. (The manager's notices about the program's own windows do not serve:
// the toolkit merges those that follow each other.) With no manager the server grants it:
// what the program asked the server before is done. Off the X server, nothing is asked.
class IdaEVolta : public QAbstractNativeEventFilter {
  public:
    IdaEVolta() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11)
            return;
        conexao_ = x11->connection();
        const xcb_screen_t* tela = xcb_setup_roots_iterator(xcb_get_setup(conexao_)).data;
        janela_ = xcb_generate_id(conexao_);
        const uint32_t eventos = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(conexao_, XCB_COPY_FROM_PARENT, janela_, tela->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &eventos);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~IdaEVolta() override {
        if (!conexao_)
            return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        xcb_destroy_window(conexao_, janela_);
        xcb_flush(conexao_);
    }
    IdaEVolta(const IdaEVolta&) = delete;
    IdaEVolta& operator=(const IdaEVolta&) = delete;

    [[nodiscard]] bool Faz() {
        if (!conexao_)
            return false;
        const int antes = respostas_;
        // A size it does not have: an unchanged one brings no notice.
        lado_ = lado_ == 1 ? 2 : 1;
        const uint32_t tamanho[] = {lado_, lado_};
        xcb_configure_window(conexao_, janela_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             tamanho);
        xcb_flush(conexao_);
        return teste::Espera([this, antes] { return respostas_ > antes; });
    }
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
        if (tipo != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(mensagem);
        if ((e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window == janela_)
            ++respostas_;
        return false;
    }

  private:
    xcb_connection_t* conexao_ = nullptr;
    xcb_window_t janela_ = 0;
    uint32_t lado_ = 1;
    int respostas_ = 0;
};

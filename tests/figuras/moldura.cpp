/*
 * Turns the window manager's asynchronous work into waits that a test can bound. A round trip
 * resizes a tiny window of its own and waits until the server's notice of it passes through Qt's
 * event reading. It uses Qt's own X connection, so its request stays in order behind those already
 * sent for the program's windows. The settling loop takes a reading on either side of each trip,
 * and the waits for a frame and for a restored window rest on that loop.
 */
#include "moldura.h"

#include "shell/MDIVorn.h"
#include "shell/formularios.h"
#include "support/espera.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <iostream>

// True for any X session, even one with no window manager; tests that need a manager also look at
// VORN_GERENCIADOR.
bool Sob_Gerenciador() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

IdaEVolta::IdaEVolta() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    conexao_ = x11->connection();
    const xcb_screen_t* tela = xcb_setup_roots_iterator(xcb_get_setup(conexao_)).data;
    janela_ = xcb_generate_id(conexao_);
    const uint32_t eventos = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Override-redirect is left off, so a manager that redirects the root's children gets this
    // window's size requests although it is not mapped.
    xcb_create_window(conexao_, XCB_COPY_FROM_PARENT, janela_, tela->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventos);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

IdaEVolta::~IdaEVolta() {
    if (!conexao_)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_destroy_window(conexao_, janela_);
    xcb_flush(conexao_);
}

bool IdaEVolta::Faz() {
    if (!conexao_)
        return false;
    const int antes = respostas_;
    // A size it does not have: an unchanged one brings no notice.
    lado_ = lado_ == 1 ? 2 : 1;
    const uint32_t tamanho[] = {lado_, lado_};
    xcb_configure_window(conexao_, janela_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, tamanho);
    xcb_flush(conexao_);
    return teste::Espera([this, antes] { return respostas_ > antes; });
}

bool IdaEVolta::nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) {
    if (tipo != "xcb_generic_event_t")
        return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(mensagem);
    // The mask drops the bit that marks an event sent by another client, so a notice the manager
    // sends itself counts too.
    if ((e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
        reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window == janela_)
        ++respostas_;
    return false;
}

::testing::AssertionResult Para_De_Mudar(const std::function<QVariantList()>& estado) {
    IdaEVolta ida;
    int estaveis = 0;
    // A change starts the count again: a state that changes in the first trip and then holds gives
    // 0, 1, 2 and ends after three trips.
    for (int vezes = 0; vezes < 30 && estaveis < 2; ++vezes) {
        const QVariantList antes = estado();
        if (!ida.Faz())
            return ::testing::AssertionFailure() << "o gerenciador de janelas não respondeu";
        QApplication::processEvents();
        estaveis = estado() == antes ? estaveis + 1 : 0;
    }
    if (estaveis == 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "não parou de mudar";
}

void Espera_Moldura(QWidget* janela) {
    QApplication::processEvents();
    if (!Sob_Gerenciador() || !janela)
        return;
    QWidget* topo = janela->window();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(topo, teste::LimiteEspera())) << topo->objectName().toStdString();
    EXPECT_TRUE(Para_De_Mudar([topo] { return QVariantList{Geometria_Externa(topo), topo->size()}; }))
        << "a moldura de " << topo->objectName().toStdString();
    if (!(topo->windowFlags() & Qt::FramelessWindowHint) && Geometria_Externa(topo) == topo->geometry())
        std::cout << "a janela " << topo->objectName().toStdString() << " não recebeu moldura\n";
}

void Espera_Restaurada(MDIVorn* principal) {
    const auto restaurada = [principal] { return !principal->isMaximized(); };
    // Settling the frame reads more events, which may bring the maximised state back, so the state
    // is asked again afterwards.
    for (int vez = 0; vez < 10; ++vez) {
        ASSERT_TRUE(teste::Espera(restaurada)) << "a janela não foi restaurada";
        Espera_Moldura(principal);
        if (restaurada())
            return;
    }
    ADD_FAILURE() << "a janela não parou de mudar de estado";
}

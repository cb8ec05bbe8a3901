#include "shell/janela_ocupada.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

JanelaOcupada::JanelaOcupada(QWidget* janela, std::initializer_list<QWidget*> paineis) : janela_(janela) {
    for (QWidget* painel : paineis) {
        paineis_.emplace_back(painel, painel->testAttribute(Qt::WA_ForceDisabled));
        painel->setEnabled(false);
    }
    // Seen before the window and its controls see them: a control's own handling of Esc
    // (a list that closes its window) is passed over too.
    qApp->installEventFilter(this);
}

JanelaOcupada::~JanelaOcupada() {
    qApp->removeEventFilter(this);
    for (const auto& [painel, desligado] : paineis_)
        if (painel)
            painel->setEnabled(!desligado);
}

bool JanelaOcupada::eventFilter(QObject* alvo, QEvent* evento) {
    if (!janela_ || !alvo->isWidgetType())
        return false;
    const auto* w = static_cast<const QWidget*>(alvo);
    switch (evento->type()) {
    case QEvent::Close:
        // The window system's request (the frame's close button, its key); the program's
        // own closing is not spontaneous.
        if (w == janela_ && evento->spontaneous()) {
            evento->ignore();
            return true;
        }
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // Taken as the window's own key: no shortcut runs for it, and it stops here.
        if (static_cast<const QKeyEvent*>(evento)->key() == Qt::Key_Escape && w->window() == janela_) {
            evento->accept();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Pergunta_Pronta(QPushButton* padrao) {
    padrao->setDefault(true);
    padrao->setFocus(Qt::OtherFocusReason);
}

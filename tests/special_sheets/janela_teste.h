#pragma once
// A family window shown offscreen over an open declaration, typed with the keyboard
// alone: every key goes to the widget that has the focus, as a user's would.

#include "lista_teste.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <memory>

template <class Janela>
class JanelaTeste : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        const QFileInfo arquivo(Banco_Dados.Arquivo());
        PastaPrograma = arquivo.path();
        Arquivo_Banco = arquivo.fileName();
    }
    void TearDown() override {
        janela.reset();
        ListaTeste::TearDown();
    }
    // Opens the sheet's window (again: a restart reads what was stored).
    Janela& Abre(const QString& ficha) {
        janela.reset();
        Ficha_Corrente = ficha;
        janela = std::make_unique<Janela>();
        janela->resize(1000, 700);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        janela->activateWindow();
        QApplication::processEvents();
        return *janela;
    }
    QWidget* Foco() const { return QApplication::focusWidget(); }
    QString Nome_Foco() const { return Foco() ? Foco()->objectName() : QStringLiteral("(nenhum)"); }
    // A key through the window system, so that shortcuts (Alt+I) work as typed.
    void Tecla(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
        ASSERT_NE(Foco(), nullptr);
        QTest::keyClick(janela->windowHandle(), Qt::Key(tecla), m);
        QApplication::processEvents();
    }
    // Characters beyond ASCII go as key events carrying their text, as an input
    // method sends them.
    void Digita(const QString& texto) {
        for (const QChar c : texto) {
            QWidget* w = Foco();
            ASSERT_NE(w, nullptr);
            if (c.unicode() < 128) {
                QTest::keyClicks(w, QString(c));
            } else {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(w, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(w, &release);
            }
        }
        QApplication::processEvents();
    }
    // Types into the field that has the focus and moves on with Tab.
    void Campo(const QString& texto) {
        Digita(texto);
        Tecla(Qt::Key_Tab);
    }
    QString Rodape(const QString& campo) const {
        auto* l = janela->template findChild<QLabel*>(QStringLiteral("lblTotal_") + campo);
        return l ? l->text() : QStringLiteral("(sem rodapé)");
    }

    std::unique_ptr<Janela> janela;
};

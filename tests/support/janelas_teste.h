#pragma once
// Test support for windows driven offscreen as a user drives them: finding a child by
// name, typing into a field and leaving it, choosing a code in a list, and acting on a
// modal window once it is up; the colour a field is drawn with.

#include "shell/navegacao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "support/espera.h"

#include <QApplication>
#include <QComboBox>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace teste {

template <typename T> T* Filho(QWidget* w, const char* nome) {
    T* f = w ? w->findChild<T*>(QLatin1String(nome)) : nullptr;
    EXPECT_NE(f, nullptr) << nome;
    return f;
}

// Types into a field as the keyboard does and leaves it with Tab.
inline void Digita(QWidget* janela, const char* campo, const QString& texto) {
    auto* c = Filho<QLineEdit>(janela, campo);
    if (!c)
        return;
    c->setFocus();
    QTest::keyClicks(c, texto);
    QTest::keyClick(c, Qt::Key_Tab);
}

// Types the text a key at a time into the widget with the focus (a letter outside ASCII
// as the key that types it).
inline void Teclas(const QString& texto) {
    for (const QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco)
            return;
        if (c.unicode() < 128)
            QTest::keyClick(foco, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, foco, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Opens the window of a sheet the way the sheet dispatcher does (the sheet current, the
// help context it names), at a size that shows it whole, shown and active. The caller
// owns it.
inline QWidget* Abre_Janela_Ficha(const QString& ficha) {
    Ficha_Corrente = ficha;
    const JanelaFicha destino = Janela_Da_Ficha(ficha);
    Contexto_Ajuda = destino.contexto;
    QWidget* janela = Registro().fichas.at(destino.janela)();
    janela->resize(1000, 700);
    janela->show();
    janela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela, LimiteEspera()));
    return janela;
}

inline void Escolhe(QWidget* janela, const char* combo, const QString& codigo) {
    auto* c = Filho<QComboBox>(janela, combo);
    if (!c)
        return;
    const int i = c->findData(codigo);
    ASSERT_GE(i, 0) << combo << " " << codigo.toStdString();
    c->setCurrentIndex(i);
}

// Counts the paints of the widgets it watches, so that a test can wait until a window
// has painted again.
class ContaPinturas : public QObject {
  public:
    void Vigia(QWidget* w) { w->installEventFilter(this); }
    int pinturas = 0;

  protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        pinturas += evento->type() == QEvent::Paint;
        return false;
    }
};

// Runs the step on the modal window as soon as it shows.
inline void NaJanelaModal(std::function<void(QWidget*)> passo) {
    QTimer::singleShot(0, [passo] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // Keys move the focus, and leave fields, in the active window only.
        modal->activateWindow();
        EXPECT_TRUE(teste::Espera([modal] { return QApplication::activeWindow() == modal; }));
        passo(modal);
    });
}

// Runs the step on the window of that name once it is the visible modal one, while
// the watch returned lives.
inline std::unique_ptr<QTimer> QuandoAparecer(const QString& nome, std::function<void(QWidget*)> passo) {
    auto vigia = std::make_unique<QTimer>();
    QTimer* v = vigia.get();
    QObject::connect(v, &QTimer::timeout, [v, nome, passo] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != nome || !modal->isVisible())
            return;
        v->stop();
        modal->activateWindow();
        passo(modal);
    });
    v->start(10);
    return vigia;
}

// The background a field is drawn with: the colour most of its pixels take along a line
// near its top edge, inside its frame and above its text.
inline QColor Fundo_Desenhado(QWidget* campo) {
    const QImage imagem = campo->grab().toImage();
    const int y = qMin(3, imagem.height() - 1);
    QMap<QRgb, int> contagem;
    for (int x = 3; x < imagem.width() - 3; ++x)
        ++contagem[imagem.pixel(x, y) & 0xFFFFFF];
    QRgb maior = 0;
    int vezes = -1;
    for (auto i = contagem.cbegin(); i != contagem.cend(); ++i)
        if (i.value() > vezes) {
            maior = i.key();
            vezes = i.value();
        }
    return QColor::fromRgb(maior);
}

} // namespace teste

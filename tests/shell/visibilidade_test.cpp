// What the user works stays in view inside a scrolled form (Area_Rolavel), offscreen:
// a text field wider than the form's view shows the part with its caret when it takes
// the focus and as the user types.

#include "shell/formularios.h"
#include "support/espera.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QRect Global(const QWidget* w, const QRect& r) { return QRect(w->mapToGlobal(r.topLeft()), r.size()); }

// A form 300 pixels wide whose name field is 900 wide, with a button beyond it.
class CampoLargo : public ::testing::Test {
  protected:
    void SetUp() override {
        janela_.resize(300, 200);
        QWidget* conteudo = Area_Rolavel(&janela_);
        conteudo->setMinimumSize(1200, 100);
        campo_ = new QLineEdit(conteudo);
        campo_->setGeometry(10, 10, 900, 24);
        botao_ = new QPushButton(QStringLiteral("Incluir"), conteudo);
        botao_->setGeometry(1100, 10, 80, 24);
        area_ = janela_.findChild<QScrollArea*>();
        janela_.show();
        QApplication::setActiveWindow(&janela_);
        ASSERT_TRUE(teste::Espera([this] { return QApplication::activeWindow() == &janela_; }));
    }
    // The caret, in global coordinates, as far as it lies in the field (its rectangle
    // reaches a few pixels either side of the insertion point).
    QRect Cursor() const {
        return Global(campo_, campo_->inputMethodQuery(Qt::ImCursorRectangle).toRect() & campo_->rect());
    }
    QRect Vista() const { return Global(area_->viewport(), area_->viewport()->rect()); }
    bool CursorAVista() const { return Vista().contains(Cursor()); }

    QWidget janela_;
    QLineEdit* campo_ = nullptr;
    QPushButton* botao_ = nullptr;
    QScrollArea* area_ = nullptr;
};

TEST_F(CampoLargo, CursorDoCampoFicaAVista) {
    struct Caso {
        const char* nome;
        QString texto;    // what the field holds when it takes the focus
        bool fim;         // the caret at the end of it (else at its start)
        QString digitado; // typed after
    };
    const QString longo = QString(70, QLatin1Char('W'));
    const Caso casos[] = {
        {"vazio, digitando", QString(), false, QStringLiteral("JOAO DA SILVA")},
        {"cursor no fim de um texto longo", longo, true, QString()},
        {"digitando além da vista", QString(), false, longo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The form scrolled to the button at its far right, as after the button took
        // the focus.
        botao_->setFocus();
        ASSERT_TRUE(teste::Espera([this] { return area_->horizontalScrollBar()->value() > 0; }));
        campo_->setText(c.texto);
        campo_->setCursorPosition(c.fim ? int(c.texto.size()) : 0);
        campo_->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(teste::Espera([this] { return CursorAVista(); }))
            << "cursor " << Cursor().x() << ", vista " << Vista().x() << "-" << Vista().right();
        if (!c.fim) { // a field being filled shows its start
            EXPECT_GE(campo_->mapToGlobal(QPoint(0, 0)).x(), Vista().x());
        }
        QTest::keyClicks(campo_, c.digitado);
        EXPECT_TRUE(teste::Espera([this] { return CursorAVista(); }))
            << "cursor " << Cursor().x() << ", vista " << Vista().x() << "-" << Vista().right();
    }
}

} // namespace

#include "shell/aplicacao.h"

#include "shell/protecao.h"
#include "shell/visibilidade.h"

#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include <exception>

namespace {

// The program's look: the platform's, but for the scroll bars, whose thumb is drawn
// darker than the track it runs in, so that where it stands reads as where the view
// is (the platform's own look draws a thumb lighter than its track, which reads as a
// thumb at the other end).
class Estilo : public QProxyStyle {
  public:
    void drawComplexControl(ComplexControl controle, const QStyleOptionComplex* opcao, QPainter* pintor,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(controle, opcao, pintor, widget);
        const auto* barra = qstyleoption_cast<const QStyleOptionSlider*>(opcao);
        // A disabled bar too: its thumb, in the disabled colours, still tells the view.
        if (controle != CC_ScrollBar || !barra || !(barra->subControls & SC_ScrollBarSlider) ||
            barra->minimum == barra->maximum)
            return;
        const QRect alca = proxy()->subControlRect(CC_ScrollBar, barra, SC_ScrollBarSlider, widget);
        if (alca.width() < 3 || alca.height() < 3)
            return;
        const bool presa = (barra->state & State_Sunken) && (barra->activeSubControls & SC_ScrollBarSlider);
        pintor->save();
        pintor->setPen(barra->palette.color(QPalette::Shadow));
        pintor->setBrush(barra->palette.color(presa ? QPalette::Dark : QPalette::Mid));
        pintor->drawRect(alca.adjusted(0, 0, -1, -1));
        pintor->restore();
    }
};

} // namespace

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    setStyle(new Estilo);
    // The control that takes the focus comes into view, once the event that gave it the
    // focus has laid its window out.
    // A text field keeps its caret in view as the user types or moves it.
    connect(this, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        QObject::disconnect(cursor_);
        if (!agora)
            return;
        QMetaObject::invokeMethod(agora, [agora] { Mostra_Controle(agora); }, Qt::QueuedConnection);
        if (auto* campo = qobject_cast<QLineEdit*>(agora))
            cursor_ = connect(campo, &QLineEdit::cursorPositionChanged, campo, [campo] { Mostra_Controle(campo); });
    });
}

bool Aplicacao::notify(QObject* alvo, QEvent* evento) {
    const int nivel = Nivel_Operacao();
    try {
        if (evento->type() == QEvent::ToolTip && Dica_Texto_Cortado(alvo, evento))
            return true;
        return QApplication::notify(alvo, evento);
    } catch (...) {
        Desfaz_Operacao(nivel, QString::fromUtf8(TextoFalhaEscapada) + QStringLiteral("\n\n") +
                                   Texto_Da_Falha(std::current_exception()));
        return false;
    }
}

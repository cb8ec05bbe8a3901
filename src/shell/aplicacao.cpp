#include "shell/aplicacao.h"

#include "shell/protecao.h"
#include "shell/visibilidade.h"

#include <QLineEdit>
#include <QWidget>

#include <exception>

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {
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

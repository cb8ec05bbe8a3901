#include "shell/aplicacao.h"

#include "shell/protecao.h"
#include "shell/visibilidade.h"

#include <QWidget>

#include <exception>

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    // The control that takes the focus comes into view, once the event that gave it the
    // focus has laid its window out.
    connect(this, &QApplication::focusChanged, this, [](QWidget*, QWidget* agora) {
        if (agora)
            QMetaObject::invokeMethod(agora, [agora] { Mostra_Controle(agora); }, Qt::QueuedConnection);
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

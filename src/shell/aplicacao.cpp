#include "shell/aplicacao.h"

#include "shell/protecao.h"

#include <exception>

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool Aplicacao::notify(QObject* alvo, QEvent* evento) {
    const int nivel = Nivel_Operacao();
    try {
        return QApplication::notify(alvo, evento);
    } catch (...) {
        Desfaz_Operacao(nivel, QString::fromUtf8(TextoFalhaEscapada) + QStringLiteral("\n\n") +
                                   Texto_Da_Falha(std::current_exception()));
        return false;
    }
}

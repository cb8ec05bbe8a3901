#include "shell/protecao.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/tela.h"

#include <new>

int Nivel_Operacao() {
    return Banco_Dados.Aberto() ? Banco_Dados.NivelTransacao() : 0;
}

QString Texto_Da_Falha(const std::exception_ptr& falha) {
    try {
        std::rethrow_exception(falha);
    } catch (const db::Erro& e) {
        return db::ErroDeArmazenamento(e.Number())
                   ? Texto_Erro_Banco(e)
                   : Texto_Erro_Banco(e) + QStringLiteral(" - ") + QString::number(e.Number());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Não há memória suficiente para continuar a operação.");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Falha de origem desconhecida.");
    }
}

namespace {
// The operations a failure has ended so far.
int Desfeitas = 0;
} // namespace

void Desfaz_Operacao(int nivel, const QString& texto) {
    ++Desfeitas;
    try {
        while (Banco_Dados.Aberto() && Banco_Dados.NivelTransacao() > nivel)
            Banco_Dados.Rollback();
    } catch (const db::Erro&) {
        // A rollback that fails leaves the transaction discarded: nothing of it stays.
    }
    TelaAtual().Ampulheta(false);
    // A failure while the box of another is up (the window behind it painted again,
    // a timer) is undone without a box of its own: the user reads the first.
    static bool mostrando = false;
    if (texto.isEmpty() || mostrando)
        return;
    mostrando = true;
    TelaAtual().Caixa(texto, vbCritical, Titulo_Aplicativo);
    mostrando = false;
}

bool Executa_Operacao(const std::function<void()>& operacao) {
    // A guard inside another (a window's button while an outer operation runs) undoes
    // only what began inside it.
    const int nivel = Nivel_Operacao();
    QString texto;
    try {
        operacao();
        return true;
    } catch (...) {
        texto = Texto_Da_Falha(std::current_exception());
    }
    Desfaz_Operacao(nivel, texto);
    return false;
}

bool Executa_Sem_Falha(const std::function<void()>& passo) {
    const int antes = Desfeitas;
    return Executa_Operacao(passo) && Desfeitas == antes;
}

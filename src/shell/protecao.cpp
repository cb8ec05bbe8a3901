#include "shell/protecao.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

#include <exception>

bool Executa_Operacao(const std::function<void()>& operacao) {
    // A guard inside another (a window's button while an outer operation runs) undoes
    // only what began inside it.
    const int nivel = Banco_Dados.Aberto() ? Banco_Dados.NivelTransacao() : 0;
    QString texto;
    try {
        operacao();
        return true;
    } catch (const db::Erro& e) {
        texto = db::ErroDeArmazenamento(e.Number())
                    ? e.Description()
                    : e.Description() + QStringLiteral(" - ") + QString::number(e.Number());
    } catch (const std::exception& e) {
        texto = QString::fromLocal8Bit(e.what());
    }
    try {
        while (Banco_Dados.Aberto() && Banco_Dados.NivelTransacao() > nivel)
            Banco_Dados.Rollback();
    } catch (const db::Erro&) {
        // A rollback that fails leaves the transaction discarded: nothing of it stays.
    }
    TelaAtual().Ampulheta(false);
    TelaAtual().Caixa(texto, vbCritical, Titulo_Aplicativo);
    return false;
}

/*
 * Gathers the run's issues in memory and answers two look-ups, field dictionaries and code-table
 * values, from hashes filled on first use.
 */
#include "import/execucao.h"

#include "shell/registros.h"

namespace importacao {

void Execucao::grava_erro(const QString& nivel, qint64 sequencia, const QString& chave, int ordem,
                          const QString& codigo, qint64 declaracao)
{
    Problema p;
    p.nivel = nivel;
    p.sequencia = sequencia;
    p.chave = chave;
    p.ordem = ordem;
    p.codigo = codigo;
    p.declaracao = declaracao != 0 ? declaracao : Declaracao_Atual.In_Declaracao;
    problemas.append(p);
}

const entrega::DicionarioFicha* Execucao::Dicionario(const QString& ficha)
{
    if (dicionarios.isEmpty())
        dicionarios = entrega::Carrega_Dicionarios();
    // The result points into the hash, so changing the hash would leave callers with a dangling
    // pointer.
    const auto it = dicionarios.constFind(ficha.trimmed());
    return it == dicionarios.cend() ? nullptr : &*it;
}

QVariant Execucao::ValorDeCodigo(const QString& sql, const QString& valor)
{
    if (!memoriaDaExecucao)
        return banco.Valor(sql, {valor});
    QHash<QString, QVariant>& porValor = codigos[sql];
    if (const auto it = porValor.constFind(valor); it != porValor.cend())
        return *it;
    const QVariant v = banco.Valor(sql, {valor});
    // A null result is kept too: the find above tests for the key, not the value, so the same pair
    // is not queried again.
    porValor.insert(valor, v);
    return v;
}

} // namespace importacao

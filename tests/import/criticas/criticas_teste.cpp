/*
 * Starts and ends the import run around each test: the base fixture is set up first and torn down
 * last, because the run is built over Banco_Dados.
 */
#include "criticas_teste.h"

void CriticasTeste::SetUp()
{
    DeclaracaoTeste::SetUp();
    NovaExecucao();
}

void CriticasTeste::TearDown()
{
    exec.reset();
    DeclaracaoTeste::TearDown();
}

importacao::Execucao& CriticasTeste::NovaExecucao()
{
    exec = std::make_unique<importacao::Execucao>(Banco_Dados);
    return *exec;
}

Achados CriticasTeste::Issues() const
{
    Achados a;
    for (const importacao::Problema& p : exec->problemas)
        a.append({p.codigo, p.ordem});
    return a;
}

QString CriticasTeste::LinhaR01(qint32 id)
{
    return Linha_R01_Gravada(id, pasta->arquivo(QStringLiteral("r01.txt")));
}

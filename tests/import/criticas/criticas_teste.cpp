#include "criticas_teste.h"

#include "delivery/cabecalho_zol.h"
#include "delivery/saida_zol.h"

#include <QFile>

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
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {id});
    entrega::Linha_Declaracao = entrega::LinhaBanco(rs);
    entrega::CaminhoDeclaracao = pasta->arquivo(QStringLiteral("r01.txt"));
    entrega::PosGravacao = 1;
    entrega::HashAcumulado = 0;
    EXPECT_TRUE(entrega::AbreArquivoZOL());
    EXPECT_TRUE(entrega::Grava_R01(124));
    EXPECT_TRUE(entrega::Fecha_Arquivo_ZOL());
    QFile f(entrega::CaminhoDeclaracao);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(f.readAll()).left(122);
}

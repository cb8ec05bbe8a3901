#include "entrega_teste.h"

#include "data/banco_dados.h"
#include "delivery/fichas_zol.h"
#include "delivery/saida_zol.h"

#include <QFile>

void EntregaTeste::SetUp() {
    DeclaracaoTeste::SetUp();
    PastaPrograma = pasta->caminho();
    entrega::Gravacao_Cancelada = 0;
    entrega::Cede_ZOL = [] {};
}

void EntregaTeste::TearDown() { DeclaracaoTeste::TearDown(); }

qint32 EntregaTeste::Nova(const RegNovaDeclaracao& escolhas, bool preenche) {
    const qint32 id = Cria(escolhas);
    if (preenche)
        Preenche(id);
    Identifica(id);
    return id;
}

void EntregaTeste::Parametros(qint32 id, const QString& fiscal, const QString& valor) {
    Banco_Dados.Execute(QStringLiteral("Insert into PARAMETROS_FISCAIS Values (?, ?, ?)"), {id, fiscal, valor});
}

entrega::Gravacao EntregaTeste::Grava(qint32 id, const QString& unidade) {
    return entrega::GravarDisqueteZOL(id, unidade, Limpa(id));
}

QByteArray EntregaTeste::Le(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

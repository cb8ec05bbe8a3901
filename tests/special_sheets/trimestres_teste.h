#pragma once
// A source sheet of the gross revenue total filled quarter by quarter: the rows of the
// declaration in the sheet's value table are replaced by one row per quarter 0 to 4,
// every line holding valor(quarter); the key columns the table has besides the
// declaration and the quarter take 1 (In_Coluna) or the sheet's number (In_Ficha).

#include "data/banco_dados.h"
#include "data/caches.h"

#include <QStringList>

#include <functional>

inline void Preenche_Trimestres(qint32 id, int ficha, const std::function<double(int)>& valor) {
    const QString tabela = TabelasPorFicha[size_t(ficha)];
    Banco_Dados.Execute(QStringLiteral("Delete from %1 Where In_Declaracao = ?").arg(tabela), {id});
    for (int k = 0; k <= 4; ++k) {
        QStringList campos{"In_Declaracao", "In_Trimestre"};
        QVariantList v{id, k};
        for (const db::InfoCampo& c : Banco_Dados.Campos(tabela)) {
            if (c.nome.startsWith(QLatin1String("Linha_")))
                v << valor(k);
            else if (c.nome == QLatin1String("In_Coluna"))
                v << 1;
            else if (c.nome == QLatin1String("In_Ficha"))
                v << QStringLiteral("%1").arg(ficha, 2, 10, QLatin1Char('0'));
            else
                continue;
            campos << c.nome;
        }
        Banco_Dados.Execute(QStringLiteral("Insert into %1 (%2) Values (%3)")
                                .arg(tabela, campos.join(QLatin1Char(',')),
                                     QStringList(campos.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                            v);
    }
}

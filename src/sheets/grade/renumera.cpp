#include "renumera.h"

#include "data/banco_dados.h"
#include "shell/controle_dados.h"

void Renumera_Registros(ControleDados& fonte, const QString& modo, const QString& campoOrdem) {
    if (modo.toUpper() != QLatin1String("GRID"))
        fonte.Refresh();
    db::Transacao t(Banco_Dados);
    db::Recordset rs = Banco_Dados.OpenRecordset(fonte.RecordSource(), db::dbOpenDynaset, fonte.Parametros());
    const int campo = rs.IndiceCampo(campoOrdem);
    qint64 n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++n;
        const QVariant atual = rs.Valor(campo);
        if (!atual.isNull() && atual.toLongLong() == n)
            continue;
        rs.Edit();
        rs.Fields(campo).SetValue(n);
        rs.Update();
    }
    rs.Close();
    t.Commit();
}

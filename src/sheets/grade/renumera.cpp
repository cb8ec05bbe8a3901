#include "renumera.h"

#include "data/banco_dados.h"
#include "shell/controle_dados.h"

#include <QRegularExpression>

namespace {

// The lists' record sources read "Select * from <table> ...": the same rows, only
// their rowid and order field, and the table, so that each number is written by rowid.
bool Fonte_Com_Rowid(const QString& fonte, const QString& campoOrdem, QString& comRowid, QString& tabela) {
    static const QRegularExpression forma(QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(fonte);
    if (!m.hasMatch())
        return false;
    tabela = m.captured(1);
    comRowid = QStringLiteral("Select rowid, ") + campoOrdem + QStringLiteral(" from ") + tabela +
               fonte.mid(m.capturedEnd(1));
    return true;
}

} // namespace

void Renumera_Registros(ControleDados& fonte, const QString& modo, const QString& campoOrdem) {
    if (modo.toUpper() != QLatin1String("GRID"))
        fonte.Refresh();
    db::Transacao t(Banco_Dados);
    QString leve, tabela;
    const bool porRowid = Fonte_Com_Rowid(fonte.RecordSource(), campoOrdem, leve, tabela);
    db::Recordset rs = porRowid ? Banco_Dados.OpenRecordset(leve, db::dbOpenSnapshot, fonte.Parametros())
                                : Banco_Dados.OpenRecordset(fonte.RecordSource(), db::dbOpenDynaset, fonte.Parametros());
    const int campo = porRowid ? 1 : rs.IndiceCampo(campoOrdem);
    // The table and the field are the program's own; the values are parameters.
    const QString sql = QStringLiteral("Update ") + tabela + QStringLiteral(" Set ") + campoOrdem +
                        QStringLiteral(" = ? Where rowid = ?");
    qint64 n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++n;
        const QVariant atual = rs.Valor(campo);
        if (!atual.isNull() && atual.toLongLong() == n)
            continue;
        if (porRowid) {
            Banco_Dados.Execute(sql, {n, rs.Valor(0)});
        } else {
            rs.Edit();
            rs.Fields(campo).SetValue(n);
            rs.Update();
        }
    }
    t.Commit();
}

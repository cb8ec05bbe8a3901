#include "controle_dados.h"

#include "data/banco_dados.h"

#include <QFileInfo>

ControleDados::ControleDados(QObject* pai) : QObject(pai) {}
ControleDados::~ControleDados() = default;

void ControleDados::DefineRecordSource(const QString& sql, const QVariantList& parametros) {
    sql_ = sql;
    parametros_ = parametros;
}

db::Banco& ControleDados::banco() {
    const QString alvo = QFileInfo(DatabaseName).absoluteFilePath();
    if (Banco_Dados.Aberto() && QFileInfo(Banco_Dados.Arquivo()).absoluteFilePath() == alvo)
        return Banco_Dados;
    if (!proprio_.Aberto() || QFileInfo(proprio_.Arquivo()).absoluteFilePath() != alvo)
        proprio_ = db::Banco::Abrir(DatabaseName);
    return proprio_;
}

void ControleDados::Refresh() {
    rs_.Close();
    db::Recordset rs = banco().OpenRecordset(sql_, db::dbOpenDynaset, parametros_);
    // Read whole: every count taken from the control is the rows it holds, never the
    // rows reached so far; the cursor stands on the first row.
    if (!rs.Eof()) {
        rs.MoveLast();
        rs.MoveFirst();
    }
    rs_ = std::move(rs);
    emit Atualizado();
}

db::Recordset& ControleDados::Recordset() {
    // A control that holds no rows, its last reading having failed (Refresh lets the old
    // rows go first), reads them again: whoever asks next gets the rows, or the failure
    // of that reading.
    if (!rs_.Aberto()) {
        if (sql_.isEmpty())
            throw db::Erro(db::ErroFechado, QStringLiteral("O controle de dados não foi atualizado."));
        Refresh();
    }
    return rs_;
}

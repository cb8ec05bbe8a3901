/*
 * Keeps the folder rows of each declaration that the print selection works on. They are filled
 * once from the loaded sheet list, read back in one fixed order and marked by their position in
 * that order. Marks add up until they are cleared, so a run that must not inherit earlier choices
 * needs the clearing step first. Each function that writes opens its own transaction.
 */
#include "printing/selecao.h"

#include "data/banco_dados.h"
#include "shell/fichas_declaracao.h"

namespace {

// The cast puts folder "10" after "9", where text order would put it first; rowid settles equal
// numbers. Listing and marking must share this order, or a position would point at another folder.
const QString Ordem = QStringLiteral(" ORDER BY CAST(Nu_Pasta AS INTEGER), rowid");

} // namespace

void Limpa_TabImpress() {
    db::Transacao t(Banco_Dados);
    Banco_Dados.Execute(QStringLiteral("DELETE FROM TabImpress"));
    t.Commit();
}

void Prepara_TabImpress(qint32 id) {
    // Rows already there are kept as they are: a changed sheet list shows only after
    // Limpa_TabImpress.
    if (Banco_Dados
            .Valor(QStringLiteral("SELECT 1 FROM TabImpress WHERE DeclaSelec = ? LIMIT 1"), {id})
            .isValid())
        return;
    db::Transacao t(Banco_Dados);
    QString anterior;
    for (const LinhaFichaDeclaracao& linha : Fichas_Declaracao) {
        const QString pasta = linha[FD_No_Pasta];
        if (pasta == anterior)
            continue;
        if (!pasta.trimmed().isEmpty())
            Banco_Dados.Execute(QStringLiteral("INSERT INTO TabImpress (DeclaSelec, Nu_Pasta, "
                                               "Pasta, In_Selec) VALUES (?, ?, ?, 0)"),
                                {id, linha[FD_Pasta], pasta});
        // Set for blank names too, so the names A, blank, A give two rows A.
        anterior = pasta;
    }
    t.Commit();
}

QList<PastaTabImpress> Pastas_TabImpress(qint32 id) {
    QList<PastaTabImpress> pastas;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("SELECT Nu_Pasta, Pasta FROM TabImpress WHERE DeclaSelec = ?") + Ordem,
        db::dbOpenSnapshot, {id});
    for (; !rs.Eof(); rs.MoveNext())
        pastas.append({rs.Valor(0).toString(), rs.Valor(1).toString()});
    return pastas;
}

QStringList Monta_Pastas_Impressao(qint32 id, const QList<int>& posicoes) {
    db::Transacao t(Banco_Dados);
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("SELECT rowid AS Linha, In_Selec FROM TabImpress WHERE DeclaSelec = ?") +
            Ordem,
        db::dbOpenSnapshot, {id});
    QList<qint64> linhas;
    for (; !rs.Eof(); rs.MoveNext())
        linhas << rs.Valor(0).toLongLong();
    // Positions outside the list are passed over without an error.
    for (const int p : posicoes)
        if (p >= 0 && p < linhas.size())
            Banco_Dados.Execute(
                QStringLiteral("UPDATE TabImpress SET In_Selec = 1 WHERE rowid = ?"),
                {linhas.at(p)});
    t.Commit();
    QStringList nomes;
    db::Recordset marcadas = Banco_Dados.OpenRecordset(
        QStringLiteral("SELECT Pasta FROM TabImpress WHERE DeclaSelec = ? AND In_Selec = 1") +
            Ordem,
        db::dbOpenSnapshot, {id});
    for (; !marcadas.Eof(); marcadas.MoveNext())
        nomes << marcadas.Valor(0).toString();
    return nomes;
}

void Desmarca_Pastas_Impressao(qint32 id) {
    db::Transacao t(Banco_Dados);
    Banco_Dados.Execute(QStringLiteral("UPDATE TabImpress SET In_Selec = 0 WHERE DeclaSelec = ?"),
                        {id});
    t.Commit();
}

/*
 * Builds the query that gives a printed sheet its rows, and opens it as a snapshot. The choice
 * goes by sheet type first and sheet code second, and the filter comes from the shell's current
 * declaration, establishment, company or operation, so these must be set before the call. Values
 * are bound as parameters, in the order of their question marks. A table name cannot be bound, so
 * it is taken from the sheet dictionary.
 */
#include "printing/consultas_impressao.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "shell/registros.h"

// Read for sheets 31 and 33 when ImprimeFichaCorrente is false; the print run must set it to the
// operation before their rows are opened.
qint32 Operacao_Em_Impressao = 0;

namespace {

// The table as the dictionary writes it; an error for a name it does not hold, so
// that no other text reaches the SQL.
QString Tabela_Do_Dicionario(const QString& tabela) {
    for (const LinhaTabFichas& linha : Tab_Fichas) {
        // Blank dictionary entries are skipped, so an empty table name matches nothing and ends in
        // the error. Case and outer blanks are ignored, but the dictionary's own spelling is
        // returned.
        const QString t = linha[TF_No_Tabela].toString().trimmed();
        if (!t.isEmpty() && t.compare(tabela.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    }
    throw db::Erro(
        db::ErroItemNaoEncontrado,
        QStringLiteral("A tabela \"%1\" não é tabela de ficha do dicionário.").arg(tabela));
}

bool Um(const QString& ficha, const char* lista) {
    // Compares whole words: "51A" is in "50 51A 51B", but "51" is not.
    return QString::fromLatin1(lista).split(QLatin1Char(' ')).contains(ficha);
}

} // namespace

ConsultaImpressao Monta_SQL_Impressao(const QString& tabela, const QString& tipo,
                                      const QString& ficha) {
    const qint32 id = Declaracao_Atual.In_Declaracao;
    // Decided before the dictionary lookup, so the table argument plays no part. The left joins
    // keep activities without a matching project or benefit, with a null name.
    if (tipo.isEmpty() && ficha == QLatin1String("28"))
        return {
            QStringLiteral(
                "SELECT PJ_ATIVIDADES_INCENTIVADAS.*, CB_BENEFICIO_FISCAL.No_Beneficio_Fiscal, "
                "CB_PROJETO.No_Projeto FROM PJ_ATIVIDADES_INCENTIVADAS "
                "LEFT JOIN CB_PROJETO ON PJ_ATIVIDADES_INCENTIVADAS.Co_Projeto = "
                "CB_PROJETO.Co_Projeto "
                "LEFT JOIN CB_BENEFICIO_FISCAL ON PJ_ATIVIDADES_INCENTIVADAS.Co_Beneficio_Fiscal = "
                "CB_BENEFICIO_FISCAL.Co_Beneficio_Fiscal "
                "WHERE PJ_ATIVIDADES_INCENTIVADAS.In_Declaracao = ? ORDER BY N"),
            {id}};
    const QString t = Tabela_Do_Dicionario(tabela);
    const QString base =
        QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE In_Declaracao = ?");
    if (tipo == QLatin1String("TC")) {
        if (Um(ficha, "30 32"))
            return {base + QStringLiteral(" AND In_Ficha = ? ORDER BY Nu_Ordem"), {id, ficha}};
        if (Um(ficha, "31 33")) {
            // A full print follows the operation the run is on; a single sheet follows the one
            // current on screen, export for 31 and import for 33. The rows are then selected by
            // operation and sheet, not by declaration, so base is not used.
            const qint32 operacao = !ImprimeFichaCorrente          ? Operacao_Em_Impressao
                                    : ficha == QLatin1String("31") ? Seq_Exportacao_Atual
                                                                   : Seq_Importacao_Atual;
            return {QStringLiteral("SELECT * FROM ") + t +
                        QStringLiteral(" WHERE In_Seq_Ent_Sai = ? AND In_Ficha = ? ORDER BY N"),
                    {operacao, ficha}};
        }
        return {base, {id}};
    }
    if (tipo == QLatin1String("IPI")) {
        if (ficha == QLatin1String("19"))
            return {base + QStringLiteral(" ORDER BY Nu_CNPJ_Estabelecimento"), {id}};
        // The first two characters choose the family, so codes with a suffix share their family's
        // query.
        const QString n = ficha.left(2);
        if (Um(n, "20 21 22 23 24 25 26")) {
            // arg puts the table name at every %1 of this text. Pieces added later carry their own
            // %1 and need their own arg.
            QString sql =
                QStringLiteral(
                    "SELECT IPI_ESTABELECIMENTOS.Nu_CNPJ_Estabelecimento, %1.* "
                    "FROM IPI_ESTABELECIMENTOS INNER JOIN %1 ON %1.In_Seq_Estabelecimento = "
                    "IPI_ESTABELECIMENTOS.In_Seq_Estabelecimento "
                    "WHERE IPI_ESTABELECIMENTOS.In_Declaracao = ? "
                    "AND IPI_ESTABELECIMENTOS.In_Seq_Estabelecimento = ?")
                    .arg(t);
            // These two match the question marks above; each added condition must append its value
            // after them.
            QVariantList p{id, Estabelecimento_Atual.In_Seq_Estabelecimento};
            if (n == QLatin1String("20")) {
                sql += QStringLiteral(
                           " ORDER BY IPI_ESTABELECIMENTOS.Nu_CNPJ_Estabelecimento, %1.In_Mes, "
                           "%1.In_Periodo")
                           .arg(t);
            } else if (Um(n, "21 22")) {
                // The sheet's own rows: a sheet 22 without rows prints nothing.
                sql += QStringLiteral(" AND %1.In_Ficha = ? ORDER BY "
                                      "IPI_ESTABELECIMENTOS.Nu_CNPJ_Estabelecimento")
                           .arg(t);
                // Sheets 21 and 22 bind the two-character code, while 23 to 26 below bind the full
                // one with any suffix.
                p << n;
            } else {
                sql += QStringLiteral(" AND %1.In_Ficha = ? ORDER BY %1.N").arg(t);
                p << ficha;
            }
            return {sql, p};
        }
        return {base, {id}};
    }
    // Reached by any type other than TC and IPI.
    if (ficha == QLatin1String("34"))
        return {base + QStringLiteral(" ORDER BY No_Empresa, No_Tipo_Empresa, No_Pais"), {id}};
    // Rows belong to the current company, not directly to the declaration, so Seq_Empresa_Atual
    // must be set first.
    if (ficha == QLatin1String("35"))
        return {QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE In_Seq_Empresa = ?"),
                {Seq_Empresa_Atual}};
    // The table is also filtered by sheet code, so rows it holds for another sheet are left out.
    if (Um(ficha, "42 44 50 51A 51B"))
        return {base + QStringLiteral(" AND In_Ficha = ? ORDER BY N"), {id, ficha}};
    if (ficha == QLatin1String("55"))
        return {base + QStringLiteral(" ORDER BY Nu_Ordem"), {id}};
    if (Um(ficha, "41 43 45 52 53 54 56 57 58 59 60"))
        return {base + QStringLiteral(" ORDER BY N"), {id}};
    // Without an ORDER BY the row order is left to the database.
    return {base, {id}};
}

db::Recordset Abre_Registros_Impressao(const QString& tabela, const QString& tipo,
                                       const QString& ficha) {
    // An unknown table name throws here, before anything is opened.
    const ConsultaImpressao c = Monta_SQL_Impressao(tabela, tipo, ficha);
    return Banco_Dados.OpenRecordset(c.sql, db::dbOpenSnapshot, c.parametros);
}

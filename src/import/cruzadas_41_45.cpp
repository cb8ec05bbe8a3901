// The cross-field rules of the per-country sheets: one row per country and sheet, and
// no row of royalties or services whose amounts are all zero.
#include "import/cruzadas_regras.h"

namespace importacao {

namespace {

// The country repeats a row stored earlier (in the sheet's own rows when the table
// is shared by sheets 42 and 44).
void PaisRepetido(RegistroCruzado& r, bool tabelaPartilhada)
{
    static const Consulta mesmoPais(Consulta::DaDeclaracao, {QStringLiteral("Co_Pais")});
    // Sheets 42 and 44 share a table, so the sheet joins the search; otherwise a country declared
    // in 42 would count as repeated in 44.
    static const Consulta mesmoPaisNaFicha(Consulta::DaDeclaracao,
                                           {QStringLiteral("In_Ficha"), QStringLiteral("Co_Pais")});
    const QString pais = r.Texto(QStringLiteral("Co_Pais"));
    const QString& tabela = TabelaDaFicha(r.ficha);
    // The values follow the column order of the query, with the sheet cut to two digits ("42A"
    // gives "42"). The current row is not stored yet, so a single hit already is a repetition.
    if ((tabelaPartilhada ? mesmoPaisNaFicha.Conta(r.exec, tabela, {r.ficha.left(2), pais})
                          : mesmoPais.Conta(r.exec, tabela, {pais})) != 0)
        r.Problema(QStringLiteral("900995"), 7);
}

// Such a row skips the all-zero test, so a missing country does not also draw an issue about its
// amounts.
bool SemPais(RegistroCruzado& r)
{
    const QString pais = r.Texto(QStringLiteral("Co_Pais")).trimmed();
    return pais.isEmpty() || pais == QLatin1String("000");
}

} // namespace

void Regras_41(RegistroCruzado& r)
{
    PaisRepetido(r, false);
    // Only the pair is refused: a "2" in one of the two answers passes.
    if (r.Texto(QStringLiteral("In_Homepage")) == QLatin1String("2") &&
        r.Texto(QStringLiteral("In_Servidor_Disposicao")) == QLatin1String("2"))
        r.Problema(QStringLiteral("900985"), 8);
}

void Regras_42_44(RegistroCruzado& r)
{
    PaisRepetido(r, true);
    if (SemPais(r))
        return;
    // One nonzero amount among the seven is enough for the row to pass.
    if (r.TodosZero({QStringLiteral("Va_Direitos_Rel_Software"), QStringLiteral("Va_Direitos_Exc_Software"),
                     QStringLiteral("Va_Direitos_Marcas"), QStringLiteral("Va_Direitos_Patentes"),
                     QStringLiteral("Va_Know_How"), QStringLiteral("Va_Franquias"),
                     QStringLiteral("Va_Direitos_Cultivares")}))
        r.Problema(QStringLiteral("900998"), 8);
}

void Regras_43_45(RegistroCruzado& r)
{
    PaisRepetido(r, false);
    if (SemPais(r))
        return;
    // These three amounts count on both sheets; the interest and dividend columns added below
    // differ.
    const QStringList servicos{QStringLiteral("Va_Servicos_Com_Transferencia"),
                               QStringLiteral("Va_Servicos_Sem_Transferencia_Brasil"),
                               QStringLiteral("Va_Servicos_Sem_Transferencia_Exterior")};
    // Sheet 43 has single interest and dividend columns, where the other branch reads them split
    // into Fisica and Juridica. Each sheet has its own issue code.
    if (r.chave == QLatin1String("R43")) {
        if (r.TodosZero(servicos + QStringList{QStringLiteral("Va_Juros"), QStringLiteral("Va_Demais_Juros"),
                                               QStringLiteral("Va_Dividendos")}))
            r.Problema(QStringLiteral("900999"), 8);
    } else if (r.TodosZero(servicos + QStringList{QStringLiteral("Va_Juros_Pagos_Fisica"),
                                                  QStringLiteral("Va_Juros_Pagos_Juridica"),
                                                  QStringLiteral("Va_Demais_Juros"),
                                                  QStringLiteral("Va_Dividendos_Fisica"),
                                                  QStringLiteral("Va_Dividendos_Juridica")})) {
        r.Problema(QStringLiteral("900997"), 8);
    }
}

} // namespace importacao

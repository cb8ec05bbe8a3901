/*
 * Builds the record-list families of the sheets of amounts by country. Each static table pairs
 * database columns with titles; Familia_PR and Familia_RO join the tables a sheet needs, let
 * Por_Pais make the columns, footer, row check and save hook, then set the tag, mode and database
 * table. The check and the hook are kept in the family and run later, so they hold copies of what
 * they use. An entry added to a table thereby gains a grid column, a footer column and a part in
 * the empty-row check.
 */
#include "special_sheets/valores_pais_rotinas.h"

#include "shell/consultas.h"
#include "shell/registros.h"
#include "special_sheets/criticas_lista.h"

namespace {

const QString Pais = QStringLiteral("Co_Pais");

// One amount: its database column and the title over it. Titles carry accents in UTF-8 and need
// fromUtf8; column names are plain ASCII.
struct Valor {
    const char* campo;
    const char* titulo;
};

const Valor Servicos[] = {
    {"Va_Servicos_Com_Transferencia", "Serviços de Assistência Técnica, Científica, Administrativa e Assemelhados com "
                                      "Transferência de Tecnologia"},
    {"Va_Servicos_Sem_Transferencia_Brasil",
     "Serviços Técnicos e de Assistência sem Transferência de Tecnologia Prestados no Brasil"},
    {"Va_Servicos_Sem_Transferencia_Exterior",
     "Serviços Técnicos e de Assistência sem Transferência de Tecnologia Prestados no Exterior"},
};
const Valor Recebidos[] = {
    {"Va_Juros", "Juros sobre o Capital Próprio"},
    {"Va_Demais_Juros", "Demais Juros"},
    {"Va_Dividendos", "Dividendos"},
};
// Servicos can't stand in for the first three rows: two titles differ by a comma ("Tecnologia,
// Prestados").
const Valor Pagos[] = {
    {"Va_Servicos_Com_Transferencia", "Serviços de Assistência Técnica, Científica, Administrativa e Assemelhados com "
                                      "Transferência de Tecnologia"},
    {"Va_Servicos_Sem_Transferencia_Brasil",
     "Serviços Técnicos e de Assistência sem Transferência de Tecnologia, Prestados no Brasil"},
    {"Va_Servicos_Sem_Transferencia_Exterior",
     "Serviços Técnicos e de Assistência sem Transferência de Tecnologia, Prestados no Exterior"},
    {"Va_Juros_Pagos_Fisica", "Juros sobre o Capital Próprio Pagos a Pessoa Física"},
    {"Va_Juros_Pagos_Juridica", "Juros sobre o Capital Próprio Pagos a Pessoa Jurídica"},
    {"Va_Demais_Juros", "Demais Juros"},
    {"Va_Dividendos_Fisica", "Dividendos Pagos a Pessoa Física"},
    {"Va_Dividendos_Juridica", "Dividendos Pagos a Pessoa Jurídica"},
};
const Valor Royalties[] = {
    {"Va_Direitos_Rel_Software",
     "Exploração Econômica dos Direitos Patrimoniais do Autor Relativos a Software"},
    {"Va_Direitos_Exc_Software", "Exploração Econômica dos Direitos Patrimoniais do Autor, Exceto Software"},
    {"Va_Direitos_Marcas", "Exploração Econômica dos Direitos Patrimoniais de Marcas"},
    {"Va_Direitos_Patentes",
     "Exploração Econômica dos Direitos Patrimoniais de Patentes e de Desenho Industrial"},
    {"Va_Know_How", "Exploração de Know-How"},
    {"Va_Franquias", "Exploração de Franquias"},
    {"Va_Direitos_Cultivares",
     "Exploração dos Direitos Relativos à Propriedade Intelectual Referente a Cultivares"},
};

// The family of a sheet of amounts by country.
Familia Por_Pais(const QString& ficha, const QList<Valor>& valores) {
    Familia f;
    f.ordem = QStringLiteral("No_Pais");
    f.limite = 999;
    f.colunas = {{"N", "Ordem", 600}, {"No_Pais", "País", 1800}};
    for (const Valor& v : valores) {
        f.colunas.append({QLatin1String(v.campo), QString::fromUtf8(v.titulo), 2000, ColunaGrade::Evento});
        f.colunasValor << QLatin1String(v.campo);
    }
    f.colunasRodape = f.colunasValor;
    f.campoLegenda = QStringLiteral("N");
    f.legenda = QStringLiteral("TOTAL");
    // Copied for the check below, which outlives this call. Sheet "43" with "0010" gives the code
    // "430010".
    const QStringList campos = f.colunasValor;
    const QString ficha2 = ficha.left(2);
    const auto codigo = [ficha2](const char* final) { return ficha2 + QLatin1String(final); };
    // Stops at the first failure and names the field it belongs to. The country is tested first
    // because the duplicate search needs its code.
    f.critica = [campos, codigo](ListaRegistros& lista, const QVariantMap& c) -> std::optional<FalhaCritica> {
        const QString pais = Texto(c, Pais);
        if (pais.isEmpty())
            return FalhaCritica{codigo("0010"), Pais, {}};
        // A row without amounts is charged to the first amount column, so valores must not be
        // empty.
        if (!Algum_Valor(c, campos))
            return FalhaCritica{codigo("0020"), campos.first(), {}};
        if (lista.Existe_Outra(QStringLiteral("Co_Pais = ?"), {pais}))
            return FalhaCritica{codigo("0025"), Pais, {}};
        return std::nullopt;
    };
    // The name is derived again from the code at each save, replacing what the row held; the list
    // is ordered by it.
    f.antesDeGravar = [](ListaRegistros&, QVariantMap& c, bool) { c.insert(QStringLiteral("No_Pais"), Nome_Pais(Texto(c, Pais))); };
    return f;
}

template <std::size_t N>
QList<Valor> Lista(const Valor (&v)[N]) {
    return QList<Valor>(std::begin(v), std::end(v));
}

} // namespace

Familia Familia_PR(const QString& ficha) {
    const bool recebidos = ficha == QLatin1String("43");
    // List order is column order: on sheet 43 the three services, then interest and dividends.
    Familia f = Por_Pais(recebidos ? QStringLiteral("43") : QStringLiteral("45"),
                         recebidos ? Lista(Servicos) + Lista(Recebidos) : Lista(Pagos));
    f.tag = recebidos ? QStringLiteral("PR01") : QStringLiteral("PR02");
    f.modo = &Modo_PR;
    f.tabela = recebidos ? QStringLiteral("PJ_RENDIMENTOS_RECEBIDOS_SERVICOS") : QStringLiteral("PJ_PAGAMENTOS_SERVICOS");
    return f;
}

Familia Familia_RO(const QString& ficha) {
    Familia f = Por_Pais(ficha, Lista(Royalties));
    f.tag = QStringLiteral("RO01");
    f.modo = &Modo_RO;
    f.tabela = QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS");
    // Both royalty sheets keep their rows in the table above, so the rows must be separated by
    // sheet.
    f.porFicha = true;
    return f;
}

/*
 * Describes two grids that share one shape, a row per CNPJ and NCM with one or two amounts.
 * Por_CNPJ_NCM builds the common part: order, limit, totals and a critique whose codes start with
 * the sheet number. Familia_COM_EXP and Familia_VC then add the tag, mode, table and columns,
 * without which the family is incomplete.
 */
#include "special_sheets/exportadora_rotinas.h"

#include "data/criticas.h"
#include "shell/registros.h"
#include "special_sheets/criticas_lista.h"

namespace {

const QString NCM = QStringLiteral("Co_NCM");

// The family of a sheet keyed by a CNPJ and an NCM; `ficha` begins its codes. Both
// amounts zero (or the only one) is refused with the focus on the first.
Familia Por_CNPJ_NCM(const QString& ficha, const QString& cnpj, const QStringList& valores) {
    // `valores` needs at least one field, since the critique takes its first as the focus.
    Familia f;
    f.ordem = cnpj + QStringLiteral(", Co_NCM");
    f.limite = 9999;
    f.colunasValor = valores;
    f.colunasRodape = valores;
    f.campoLegenda = NCM;
    f.legenda = QStringLiteral("TOTAL");
    // The sheet number is joined to the ending, so "58" and "0010" give "580010".
    const auto codigo = [ficha](const char* final) { return ficha + QLatin1String(final); };
    // The captures are copies because the critique is kept in the family and runs after this
    // function has returned.
    f.critica = [cnpj, valores, codigo](ListaRegistros& lista,
                                        const QVariantMap& c) -> std::optional<FalhaCritica> {
        const QString numero = Texto(c, cnpj);
        if (numero.isEmpty())
            return FalhaCritica{codigo("0010"), cnpj, {}};
        if (!ValidaCNPJ(numero))
            return FalhaCritica{codigo("0020"), cnpj, {}};
        if (numero.left(8) == QString(Declaracao_Atual.Nu_CNPJ).trimmed().left(8))
            return FalhaCritica{codigo("0030"), cnpj, {}};
        const QString ncm = Texto(c, NCM);
        if (ncm.isEmpty())
            return FalhaCritica{codigo("0040"), NCM, {}};
        if (!NCM_Valido(ncm))
            return FalhaCritica{codigo("0050"), NCM, {}};
        // One amount other than zero is enough: a purchase of 0 with an export of 100 passes.
        if (!Algum_Valor(c, valores))
            return FalhaCritica{codigo("0070"), valores.first(), {}};
        // The field name becomes part of the condition's text, so `cnpj` must be a column name set
        // in code; the typed values go in as parameters.
        if (lista.Existe_Outra(cnpj + QStringLiteral(" = ? And Co_NCM = ?"), {numero, ncm}))
            return FalhaCritica{codigo("0080"), cnpj, {}};
        return std::nullopt;
    };
    return f;
}

} // namespace

bool NCM_Valido(const QString& ncm) {
    const QString n = ncm.trimmed();
    // Class 1 is the class that gets a name refused in the critiques of sheets 53 and 54; here it
    // is the one required.
    return n.size() == 8 && ClassificaCaracteres(n) == 1;
}

Familia Familia_COM_EXP() {
    const QString cnpj = QStringLiteral("Nu_CNPJ_Prod_Vendedor");
    Familia f = Por_CNPJ_NCM(QStringLiteral("58"), cnpj,
                             {QStringLiteral("Valor_Compra"), QStringLiteral("Valor_Exportado")});
    f.tag = QStringLiteral("COM01");
    f.modo = &Modo_COM_EXP;
    f.tabela = QStringLiteral("PJ_DETALHAMENTO_EXPORTACOES_CE");
    // Formata_Celula_Grade relies on these positions: 1 is the CNPJ, 2 the NCM, 3 and 4 the
    // amounts.
    f.colunas = {{"N", "Ordem", 600},
                 {cnpj, "CNPJ do Produtor/Vendedor", 2200, ColunaGrade::Evento},
                 {NCM, "Código NCM", 1400, ColunaGrade::Evento},
                 {"Valor_Compra", "Valor da Compra", 2200, ColunaGrade::Evento},
                 {"Valor_Exportado", "Valor da Exportação", 2200, ColunaGrade::Evento}};
    return f;
}

Familia Familia_VC() {
    const QString cnpj = QStringLiteral("Nu_CNPJ_CE");
    Familia f = Por_CNPJ_NCM(QStringLiteral("59"), cnpj, {QStringLiteral("Va_Venda")});
    f.tag = QStringLiteral("VC01");
    f.modo = &Modo_VC;
    f.tabela = QStringLiteral("PJ_VENDAS_CE");
    // Shares its formatting branch with "COM01", so the CNPJ, NCM and first amount must keep the
    // same positions in both grids.
    f.colunas = {{"N", "Ordem", 600},
                 {cnpj, "CNPJ da Comercial Exportadora", 2200, ColunaGrade::Evento},
                 {NCM, "Código NCM", 1400, ColunaGrade::Evento},
                 {"Va_Venda", "Valor da Venda", 2200, ColunaGrade::Evento}};
    return f;
}

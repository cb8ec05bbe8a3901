/*
 * Checks one entry of income and the tax withheld on it, decides which withheld amounts may be
 * typed, and describes the grid that lists the rows. Critica_DEM tests the entry field by field
 * against fixed revenue-code lists and the other rows, and returns the first failure or nothing.
 * Habilita_Valores_Receita answers from the same kind of lists, so a change to one can alter both
 * what is open to entry and what is demanded. Familia_DEM ties the critique to the table, columns
 * and totals.
 */
#include "special_sheets/dem_rotinas.h"

#include "data/criticas.h"
#include "shell/registros.h"
#include "special_sheets/criticas_lista.h"

namespace {

const QString CNPJ = QStringLiteral("Nu_CNPJ");
const QString Nome = QStringLiteral("No_Fonte_Pagadora");
const QString Orgao = QStringLiteral("In_Orgao_Publico");
const QString Receita = QStringLiteral("Co_Receita_IRRF");
const QString Bruto = QStringLiteral("Va_Rendimento_Bruto");
const QString IRRF = QStringLiteral("Va_IRRF");
const QString CSLL = QStringLiteral("Va_CSLLRF");
const QString Contribuicao = QStringLiteral("Va_ContPrev");

// The revenue-code lists of the program.
bool Em(const char* lista, const QString& codigo) {
    // Whole codes are compared, so "263" is not found in a list that holds "2631".
    return !codigo.isEmpty() && QString::fromLatin1(lista).split(QLatin1Char(' ')).contains(codigo);
}
// The space that ends the first literal is needed: the two literals are joined, and without it
// 8045 and 8468 would become one code.
const char* const IRRF_Outros = "0916 0924 1708 3277 3426 5204 5232 5273 5557 5706 5928 5936 5944 6800 6813 8045 "
                                "8468 9385 9999";
const char* const CSLL_Outros = "5952 5987 9998";
const char* const Contribuicao_Outros = "2631";
// Unites Publico_So_CSLL and Publico_Contribuicao. A code added to Publico_Contribuicao alone
// would open only the contribution, yet still be refused for lacking IRRF and CSLL.
const char* const Publico_Sem_IRRF = "2640 4085 4397";
const char* const Publico_So_CSLL = "4085 4397";
const char* const Publico_Contribuicao = "2640";

QString Orgao_De(const QVariantMap& c) {
    const QString o = Texto(c, Orgao);
    // Any other answer becomes empty, which skips both branches of amount checks in Critica_DEM.
    return o == QLatin1String("1") || o == QLatin1String("2") ? o : QString();
}

std::optional<FalhaCritica> Critica_DEM(ListaRegistros& lista, const QVariantMap& c) {
    const QString cnpj = Texto(c, CNPJ);
    if (cnpj.isEmpty())
        return Falha("540010", CNPJ);
    if (!ValidaCNPJ(cnpj))
        return Falha("540020", CNPJ);
    const QString nome = Texto(c, Nome);
    if (nome.isEmpty())
        return Falha("540030", Nome);
    if (nome.size() <= 3)
        return Falha("540040", Nome);
    if (ClassificaCaracteres(nome) == 1)
        return Falha("540050", Nome);
    const QString codigo = Texto(c, Receita);
    // toLongLong gives 0 for "0000" and also for text that is not a number, so both are refused
    // like an empty code.
    if (codigo.isEmpty() || codigo.toLongLong() == 0)
        return Falha("540060", Receita);
    if (lista.Existe_Outra(QStringLiteral("Nu_CNPJ = ? And Co_Receita_IRRF = ?"), {cnpj, codigo}))
        return Falha("540070", CNPJ);
    const QString orgao = Orgao_De(c);
    if (orgao == QLatin1String("1")) {
        if (cnpj.left(8) == QString(Declaracao_Atual.Nu_CNPJ).trimmed().left(8))
            return Falha("540080", CNPJ);
        if (Zero(c, Bruto))
            return Falha("540090", Bruto);
        if (Em(Publico_So_CSLL, codigo) && Zero(c, CSLL))
            return Falha("540120", CSLL);
        // Either amount is enough here: IRRF 0 with CSLL 10 passes, and only both at zero are
        // refused, with the focus on IRRF.
        if (!Em(Publico_Sem_IRRF, codigo) && Zero(c, IRRF) && Zero(c, CSLL))
            return Falha("540100", IRRF);
        if (Em(Publico_Contribuicao, codigo) && Zero(c, Contribuicao))
            return Falha("540105", Contribuicao);
    } else if (orgao == QLatin1String("2")) {
        if (Zero(c, Bruto))
            return Falha("540090", Bruto);
        // The three lists for the answer "2" share no code, so at most one of these checks
        // applies; a code in none of them needs only the gross amount.
        if (Em(IRRF_Outros, codigo) && Zero(c, IRRF))
            return Falha("540110", IRRF);
        if (Em(CSLL_Outros, codigo) && Zero(c, CSLL))
            return Falha("540120", CSLL);
        if (Em(Contribuicao_Outros, codigo) && Zero(c, Contribuicao))
            return Falha("540105", Contribuicao);
    }
    return std::nullopt;
}

} // namespace

ValoresReceita Habilita_Valores_Receita(const QString& orgaoPublico, const QString& codigoReceita) {
    const QString o = orgaoPublico.trimmed();
    const QString c = codigoReceita.trimmed();
    if (o == QLatin1String("1")) {
        if (Em(Publico_Contribuicao, c))
            return {false, false, true};
        if (Em(Publico_So_CSLL, c))
            return {false, true, false};
        // An empty code also ends here and opens IRRF and CSLL, while with the answer "2" an empty
        // code opens nothing.
        return {true, true, false};
    }
    if (o == QLatin1String("2"))
        return {Em(IRRF_Outros, c), Em(CSLL_Outros, c), Em(Contribuicao_Outros, c)};
    return {};
}

Familia Familia_DEM() {
    Familia f;
    f.tag = QStringLiteral("DEM01");
    f.modo = &Modo_DEM;
    f.tabela = QStringLiteral("PJ_IR_FONTE");
    f.ordem = QStringLiteral("In_Orgao_Publico, Nu_CNPJ, Co_Receita_IRRF");
    f.limite = 9999;
    // Formata_Celula_Grade formats "DEM01" by position in this list, counted from 0 (5 to 8 are
    // the amounts), so moving a column means changing it there too.
    f.colunas = {{"N", "Ordem", 600},
                 {CNPJ, "CNPJ Fonte Pagadora", 2000, ColunaGrade::Evento},
                 {Nome, "Nome Empresarial", 3000},
                 {Orgao, "Órgão Público", 900, ColunaGrade::Evento},
                 {Receita, "Código Receita", 3000, ColunaGrade::Evento},
                 {Bruto, "Rendimento Bruto / Receita", 1900, ColunaGrade::Evento},
                 {IRRF, "IR Retido na Fonte", 1900, ColunaGrade::Evento},
                 {CSLL, "CSLL Retida na Fonte", 1900, ColunaGrade::Evento},
                 {Contribuicao, "Contribuição Previdenciária Retida na Fonte", 2200, ColunaGrade::Evento}};
    // The gross income has neither a cap nor a total.
    f.colunasValor = {IRRF, CSLL, Contribuicao};
    f.colunasRodape = {IRRF, CSLL, Contribuicao};
    f.campoLegenda = Bruto;
    f.legenda = QStringLiteral("TOTAL");
    f.critica = Critica_DEM;
    return f;
}

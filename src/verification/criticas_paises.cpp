// The checks of the per-country sheets: 41 (electronic commerce), 42 and 44
// (royalties received and paid), 43 and 45 (services, interest and dividends received
// from and paid abroad). A country is "seen" when its exact code was accepted before on
// the sheet: codes of other widths ("10" after "105") are other countries.

#include "verification/criticas_listas.h"
#include "verification/verificacao.h"

#include <QSet>

using namespace listas;

namespace {

// The same list feeds the zero test and the capacity check of sheets 42 and 44, so a column added
// here enters both checks on both sheets.
const std::vector<const char*> AmountsRoyalties = {
    "Va_Direitos_Rel_Software", "Va_Direitos_Exc_Software", "Va_Direitos_Marcas", "Va_Direitos_Patentes",
    "Va_Know_How", "Va_Franquias", "Va_Direitos_Cultivares"};
const std::vector<const char*> Amounts43 = {
    "Va_Servicos_Com_Transferencia", "Va_Servicos_Sem_Transferencia_Brasil",
    "Va_Servicos_Sem_Transferencia_Exterior", "Va_Juros", "Va_Demais_Juros", "Va_Dividendos"};
// Paid interest and dividends are split between Fisica and Juridica columns, where Amounts43 has a
// single column for each.
const std::vector<const char*> Amounts45 = {
    "Va_Servicos_Com_Transferencia", "Va_Servicos_Sem_Transferencia_Brasil",
    "Va_Servicos_Sem_Transferencia_Exterior", "Va_Juros_Pagos_Fisica", "Va_Juros_Pagos_Juridica",
    "Va_Demais_Juros", "Va_Dividendos_Fisica", "Va_Dividendos_Juridica"};

// Joins the sheet number and a four-digit ending, so that one routine can serve two sheets: "42"
// and "0030" give "420030".
QString Codigo(const QString& ficha, const char* final) { return ficha + QLatin1String(final); }

// Stops at the first column that differs from a default Valor, so one filled amount is enough for
// the row to count as filled.
bool TudoZero(const Linha& l, const std::vector<const char*>& colunas) {
    for (const char* c : colunas)
        if (l.V(c) != motor::Valor())
            return false;
    return true;
}

void VerificaFicha41(const QString& ficha) {
    const std::vector<Linha> linhas = LeLinhas(QStringLiteral("PJ_COMERCIO_ELETRONICO"));
    if (linhas.empty()) {
        GravaFicha(QStringLiteral("410050"), ficha);
        return;
    }
    QSet<QString> vistos;
    for (const Linha& l : linhas) {
        const QString pais = l.T("Co_Pais");
        const QString homepage = l.T("In_Homepage");
        const QString servidor = l.T("In_Servidor_Disposicao");
        // The order of the chain decides which single code a row gets. A row with a country but
        // neither homepage nor server gets 410020 alone, and a repeated country is reported only
        // when the other four tests pass.
        const char* codigo = pais.isEmpty()                                      ? "410010"
                             : homepage.isEmpty()                                ? "410020"
                             : servidor.isEmpty()                                ? "410030"
                             : homepage == QLatin1String("2") && servidor == QLatin1String("2") ? "410040"
                             : vistos.contains(pais)                             ? "410045"
                                                                                 : nullptr;
        // Only a row without a code enters the set. If the first row of country 105 fails on its
        // homepage, a second, complete row of 105 is accepted, and a third gets 410045.
        if (codigo)
            GravaLinha(QString::fromLatin1(codigo), ficha, l);
        else
            vistos.insert(pais);
    }
}

// Sheets 42 and 44: a row without amounts takes no part in the repeated-country test.
void VerificaRoyalties(const QString& ficha) {
    const QString tabela = QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS");
    const QString condicao = QStringLiteral("In_Ficha = ?");
    const std::vector<Linha> linhas = LeLinhas(tabela, condicao, {ficha});
    // There is no return here: with no rows the loop does nothing and the capacity check still
    // runs.
    if (linhas.empty())
        GravaFicha(Codigo(ficha, "0030"), ficha);
    QSet<QString> vistos;
    for (const Linha& l : linhas) {
        const QString pais = l.T("Co_Pais");
        // One code at most for each row. A row of country 105 with zero amounts gets 0020 and is
        // not remembered, so the next 105 with amounts passes and the one after it gets 0025.
        if (pais.isEmpty())
            GravaLinha(Codigo(ficha, "0010"), ficha, l);
        else if (TudoZero(l, AmountsRoyalties))
            GravaLinha(Codigo(ficha, "0020"), ficha, l);
        else if (vistos.contains(pais))
            GravaLinha(Codigo(ficha, "0025"), ficha, l);
        else
            vistos.insert(pais);
    }
    // Sheets 42 and 44 share the table, so the check takes the same filter as the read above.
    CriticaCapacidade(ficha, tabela, AmountsRoyalties, condicao, {ficha});
}

// Sheets 43 and 45: every row with a country takes part in the repeated-country test.
void VerificaRendimentosServicos(const QString& ficha) {
    // Anything other than "43" is treated as sheet 45, table and columns alike.
    const bool recebidos = ficha == QLatin1String("43");
    const QString tabela =
        recebidos ? QStringLiteral("PJ_RENDIMENTOS_RECEBIDOS_SERVICOS") : QStringLiteral("PJ_PAGAMENTOS_SERVICOS");
    const std::vector<const char*>& colunas = recebidos ? Amounts43 : Amounts45;
    const std::vector<Linha> linhas = LeLinhas(tabela);
    if (linhas.empty())
        GravaFicha(Codigo(ficha, "0030"), ficha);
    QSet<QString> vistos;
    for (const Linha& l : linhas) {
        const QString pais = l.T("Co_Pais");
        // Without a country there is nothing to compare, and the row's amounts are not tested
        // either.
        if (pais.isEmpty()) {
            GravaLinha(Codigo(ficha, "0010"), ficha, l);
            continue;
        }
        // Not part of a chain: a second row of the same country with zero amounts gets both 0020
        // and 0025.
        if (TudoZero(l, colunas))
            GravaLinha(Codigo(ficha, "0020"), ficha, l);
        if (vistos.contains(pais))
            GravaLinha(Codigo(ficha, "0025"), ficha, l);
        else
            vistos.insert(pais);
    }
    CriticaCapacidade(ficha, tabela, colunas);
}

} // namespace

void Registra_Criticas_Paises() {
    using listas::RegistraRotina;
    RegistraRotina("41", VerificaFicha41);
    // The routines shared by two sheets tell them apart by their ficha argument alone, which is
    // also the prefix of their codes.
    RegistraRotina("42", VerificaRoyalties);
    RegistraRotina("44", VerificaRoyalties);
    RegistraRotina("43", VerificaRendimentosServicos);
    RegistraRotina("45", VerificaRendimentosServicos);
}

/*
 * Checks one investment fund entry and describes the grid of funds. Critica_FCI goes from the CNPJ
 * through the quantities to the dates and stops at the first failure, so the date comparisons run
 * only on dates that passed Data_Valida or on an empty closing date. The situation, event date,
 * period and years come from the open declaration's shared state.
 */
#include "special_sheets/fci_rotinas.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "shell/registros.h"
#include "special_sheets/criticas_lista.h"

namespace {

const QString CNPJ = QStringLiteral("Nu_CNPJ_Fundo");
const QString Quotistas = QStringLiteral("Nu_Quotista");
const QString Quotas = QStringLiteral("Nu_Quotas");
const QString Patrimonio = QStringLiteral("Va_Patrimonio");
const QString Abertura = QStringLiteral("Da_Abertura");
const QString Encerramento = QStringLiteral("Data_Encerramento");

// A date after, or before, the bound (an empty date is neither).
bool Depois(const QString& data, const QString& limite) { return ComparaDatas(data, limite, 8, 0) == 1; }
bool Antes(const QString& data, const QString& limite) { return ComparaDatas(data, limite, 8, 0) == 2; }

std::optional<FalhaCritica> Critica_FCI(ListaRegistros& lista, const QVariantMap& c) {
    const QString cnpj = Texto(c, CNPJ);
    if (cnpj.isEmpty())
        return Falha("560010", CNPJ);
    if (!ValidaCNPJ(cnpj))
        return Falha("560020", CNPJ);
    if (cnpj.left(8) == QString(Declaracao_Atual.Nu_CNPJ).trimmed().left(8))
        return Falha("560025", CNPJ);
    // Repetition is judged by root, so two rows with the same first 8 digits clash even when their
    // branches differ.
    if (lista.Existe_Outra(QStringLiteral("substr(Nu_CNPJ_Fundo, 1, 8) = ?"), {cnpj.left(8)}))
        return Falha("560028", CNPJ);
    if (Zero(c, Quotistas))
        return Falha("560030", Quotistas);
    if (Zero(c, Quotas))
        return Falha("560040", Quotas);
    if (Zero(c, Patrimonio))
        return Falha("560050", Patrimonio);
    const QString abertura = Texto(c, Abertura);
    if (abertura.isEmpty())
        return Falha("560060", Abertura);
    if (!Data_Valida(abertura))
        return Falha("560070", Abertura);
    const QString encerramento = Texto(c, Encerramento);
    // The closing date is optional. An empty one passes here and also passes the three comparisons
    // at the end, because Depois and Antes are both false for it.
    if (!encerramento.isEmpty() && !Data_Valida(encerramento))
        return Falha("560080", Encerramento);
    const bool especial = QString(Declaracao_Atual.In_Situacao_Declaracao).trimmed() == QLatin1String("1");
    // The declaration's own year: the calendar year in the normal situation, the
    // exercise year in a special one.
    const QString ano = especial ? AnoExercicioAtual : AnoCalendarioAtual;
    if (especial) {
        // In a special situation the event date is the last day allowed for the opening; the event
        // day itself passes.
        if (Depois(abertura, QString(Declaracao_Atual.Da_Evento).trimmed()))
            return Falha("560090", Abertura);
    } else if (Depois(abertura, QStringLiteral("3112") + AnoCalendarioAtual)) {
        // Dates are day, month and year without separators: for the calendar year 2013 the bound
        // is "31122013", so an opening on 31122013 passes and one on 01012014 is refused. The year
        // goes along as the argument of the message.
        return FalhaCritica{QStringLiteral("560130"), Abertura, {AnoCalendarioAtual}};
    }
    // The period bounds are stored without a year, so the year chosen above must be appended
    // before comparing. A closing date equal to either bound passes.
    if (Antes(encerramento, QString(Declaracao_Atual.Da_Periodo_Inicial) + ano))
        return Falha("560100", Encerramento);
    if (Depois(encerramento, QString(Declaracao_Atual.Da_Periodo_Final) + ano))
        return FalhaCritica{QStringLiteral("560110"), Encerramento, {ano}};
    // A fund may open and close on the same day, as only an earlier closing is refused.
    if (Antes(encerramento, abertura))
        return Falha("560120", Encerramento);
    return std::nullopt;
}

} // namespace

Familia Familia_FCI() {
    Familia f;
    f.tag = QStringLiteral("FCI01");
    f.modo = &Modo_FCI;
    f.tabela = QStringLiteral("PJ_FUNDOS_CLUBES_INVESTIMENTO");
    f.ordem = QStringLiteral("Nu_CNPJ_Fundo");
    f.limite = 9999;
    // The positions matter to Formata_Celula_Grade, which shows 2 and 3 as counts, 4 as an amount,
    // and 5 and 6 as dates.
    f.colunas = {{"N", "Ordem", 600},
                 {CNPJ, "CNPJ", 2000, ColunaGrade::Evento},
                 {Quotistas, "Quantidade de Quotistas", 1800, ColunaGrade::Evento},
                 {Quotas, "Quantidade de Quotas", 1800, ColunaGrade::Evento},
                 {Patrimonio, "Patrimônio", 1900, ColunaGrade::Evento},
                 {Abertura, "Data de Abertura", 1400, ColunaGrade::Evento},
                 {Encerramento, "Data de Encerramento", 1400, ColunaGrade::Evento}};
    f.critica = Critica_FCI;
    return f;
}

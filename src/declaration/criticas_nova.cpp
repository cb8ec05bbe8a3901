/*
 * Judges a new-declaration record at three moments: typed dates and receipt numbers are checked
 * field by field, Ok_Habilitado adds the window's state to Dados_Completos to gate the button, and
 * Critica_Combinacao gives the final verdict. The last two share Pergunta_Exigida, so they agree
 * on which forms need the CSLL and RTT answers. Period dates are kept as day and month, so the
 * checks append a year before comparing them.
 */
#include "declaration/criticas_nova.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "declaration/nova_declaracao.h"
#include "declaration/periodos.h"
#include "declaration/regras_identificacao.h"
#include "shell/registros.h"

namespace {

QString Ano(const RegNovaDeclaracao& d) {
    return Ano_Situacao(d.In_Situacao_Declaracao);
}

// ComparaDatas of two eight-digit dates: 1 when b is earlier than a, 2 when later.
int Compara(const QString& a, const QString& b) {
    return ComparaDatas(a, b, 8, 0);
}

// Forms 6 and 7 need both answers once assessment 1 or 2 is chosen. For the others the two
// questions differ only in form 3, which needs the CSLL answer but not the RTT one; form 0 needs
// neither.
bool Pergunta_Exigida(const RegNovaDeclaracao& d, bool rtt) {
    const QString f = d.In_Forma_Tributacao;
    if (Em(f, {"6", "7"}))
        return Em(d.In_Forma_Apuracao, {"1", "2"});
    return rtt ? Em(f, {"1", "2", "4", "5", "8", "9"}) : Em(f, {"1", "2", "3", "4", "5", "8", "9"});
}

} // namespace

bool Data_Valida(const QString& ddmm, const QString& ano) {
    return ddmm.size() == 4 && ValidaData(ddmm + ano);
}

// Checks the period, then what the form demands, then the receipt. A form outside 1 to 9 matches
// no branch, leaves ok false and so counts as incomplete.
bool Dados_Completos(const RegNovaDeclaracao& d) {
    const QString y = Ano(d);
    const QString ini = d.Da_Periodo_Inicial.trimmed();
    // Both ends take the same year, and 1 means that the end falls before the start. A start of
    // 0103 with an end of 2802 is refused; equal dates pass.
    if (ini.size() != 4 || !ValidaData(ini + y) || Compara(ini + y, d.Da_Periodo_Final.texto() + y) == 1)
        return false;
    const QString f = d.In_Forma_Tributacao;
    const bool qualif = d.In_Qualificacao_PJ != "0";
    const bool apur = d.In_Forma_Apuracao != "0";
    const bool arbitrado = d.In_Trimestres_Arbitramento.texto().contains(QLatin1Char('1'));
    bool ok = false;
    if (f == QLatin1String("1"))
        ok = qualif && apur;
    else if (Em(f, {"2", "3"}))
        ok = qualif;
    else if (f == QLatin1String("4"))
        ok = qualif && apur && arbitrado;
    else if (f == QLatin1String("5"))
        ok = qualif && arbitrado;
    else if (Em(f, {"6", "7"})) {
        const QString dd = d.Da_Desenquadramento.trimmed();
        // These forms are judged by entity type instead of qualification. In_Desenquadramento 0
        // needs no date, 1 needs eight characters that are not all zeros, and any other value
        // fails.
        ok = d.In_Tipo_Entidade_Imunes_Isentas != "00" && apur &&
             (d.In_Desenquadramento == "0" ||
              (d.In_Desenquadramento == "1" && dd.size() == 8 && dd != QLatin1String("00000000")));
    } else if (Em(f, {"8", "9"})) {
        // Quarters outside the period plus period quarters with a regime.
        int fora = 0, comRegime = 0;
        // One quarter outside the period is enough here: a period starting in the second quarter
        // gives fora = 1 and passes even with no regime, while a full year needs at least one.
        // Critica_Combinacao later demands a regime in every quarter of the period.
        for (int q = 1; q <= 4; ++q) {
            if (Flag(d.In_Trimestres_Periodo, q) == QLatin1String("0"))
                ++fora;
            else if (Flag(d.In_Trimestres_Apuracao_IR_CSLL, q) != QLatin1String("0"))
                ++comRegime;
        }
        ok = qualif && fora + comRegime > 0;
    }
    if (!ok)
        return false;
    if (d.In_Retificadora == "1" && d.Nu_RecDecRetificada.trimmed().isEmpty())
        return false;
    return true;
}

bool Ok_Habilitado(const RegNovaDeclaracao& d, const EstadoJanelaNova& e) {
    if (d.In_Situacao_Declaracao == "1" && e.dataEvento.trimmed().size() != 4)
        return false;
    if (e.desenquadramento && e.dataDesenquadramento.trimmed().size() != 4)
        return false;
    if (e.inclusaoSimples && e.dataInclusao.trimmed().size() != 4)
        return false;
    // The answer must be present in both the record and the window, or absent from both. An answer
    // left over from a form that asked for it therefore blocks Ok just as a missing one does.
    if (Pergunta_Exigida(d, false)) {
        if (d.In_PJ_Sujeita_Aliquota_CSLL_15 == "0" || !e.csll15Escolhida)
            return false;
    } else if (d.In_PJ_Sujeita_Aliquota_CSLL_15 != "0" || e.csll15Escolhida) {
        return false;
    }
    if (Pergunta_Exigida(d, true)) {
        if (d.In_Optante_RTT == "0" || !e.rttEscolhida)
            return false;
    } else if (d.In_Optante_RTT != "0" || e.rttEscolhida) {
        return false;
    }
    if (!ValidaCNPJ(e.cnpj.trimmed()))
        return false;
    // Situation and year option must match: 1 with 1, which also needs an event code and a full
    // date, or 0 with 0. The negated condition below refuses crossed pairs such as situation 1
    // with option 0.
    if (d.In_Situacao_Declaracao == "1" && e.opcaoSituacao == 1) {
        const QString de = d.Da_Evento.trimmed();
        if (d.In_Evento == "0" || de.size() != 8 || de == QLatin1String("00000000"))
            return false;
    } else if (!(d.In_Situacao_Declaracao == "0" && e.opcaoSituacao == 0)) {
        return false;
    }
    return Dados_Completos(d);
}

QString Fonte_Qualificacao(const QString& forma, const QString& refis, QVariantList& parametros) {
    // Cleared first so that a reused list cannot carry an old value into a statement that has no
    // placeholder.
    parametros.clear();
    const QString geral = QStringLiteral("Select * from CB_Qualificacao");
    const QString restrita = QStringLiteral("Select * from CB_Qualificacao Where In_Qualificacao = '0' "
                                            "Or In_Qualificacao = '1' Or In_Qualificacao = '4'");
    if (Em(forma, {"6", "7"})) {
        parametros << forma;
        if (refis == QLatin1String("1"))
            return QStringLiteral("Select * from CB_TIPO_ENTIDADE_IMUNES_ISENTAS Where "
                                  "Co_Tipo_Entidade_Imunes_Isentas <> '06' And "
                                  "Co_Tipo_Entidade_Imunes_Isentas <> '11' And "
                                  "Co_Tipo_Entidade_Imunes_Isentas <> '12' And In_Forma_Tributacao = ? "
                                  "Order By Nu_Ordem");
        return QStringLiteral("Select * from CB_TIPO_ENTIDADE_IMUNES_ISENTAS Where In_Forma_Tributacao = ? "
                              "Order By Nu_Ordem");
    }
    // Tested before the form, so Refis 1 narrows forms 1, 3 and 4 to codes 0, 1 and 4 as well. For
    // the same reason the empty text at the end is reached only when Refis is not 1.
    if (refis == QLatin1String("1"))
        return restrita;
    if (Em(forma, {"1", "3", "4"}))
        return geral;
    if (Em(forma, {"2", "5", "8", "9"}))
        return restrita;
    return QString();
}

QStringList Codigos_Qualificacao(db::Banco& banco, const QString& forma, const QString& refis) {
    QVariantList p;
    const QString sql = Fonte_Qualificacao(forma, refis, p);
    QStringList codigos;
    if (sql.isEmpty())
        return codigos;
    // The column must follow the table that Fonte_Qualificacao picks, which turns on the same test
    // for forms 6 and 7.
    const QString coluna = Em(forma, {"6", "7"}) ? QStringLiteral("Co_Tipo_Entidade_Imunes_Isentas")
                                                 : QStringLiteral("In_Qualificacao");
    for (db::Recordset rs = banco.OpenRecordset(sql, db::dbOpenSnapshot, p); !rs.Eof(); rs.MoveNext())
        codigos << rs.Valor(coluna).toString();
    return codigos;
}

QString Fonte_Periodicidade(const QString& forma) {
    if (Em(forma, {"1", "2", "3", "4", "5"}))
        return QStringLiteral("Select * from CB_Periodicidade Where In_Periodicidade = '0' Or "
                              "In_Periodicidade = '1' Or In_Periodicidade = '2'");
    return QStringLiteral("Select * from CB_Periodicidade Where In_Periodicidade = '0' Or "
                          "In_Periodicidade = '1' Or In_Periodicidade = '2' Or In_Periodicidade = '3'");
}

// Chooses the codes by the quarter's place in the period. Code 1 appears only beside code 2, and
// only under Refis 1.
QStringList Codigos_ApuracaoTrimestral(const RegNovaDeclaracao& d, int q) {
    const auto P = [&](int i) { return Flag(d.In_Trimestres_Periodo, i) != QLatin1String("0"); };
    const bool R = d.In_Refis == "1";
    const bool S = d.In_Situacao_Declaracao == "1";
    const auto L = [](const char* codigos) { return QString::fromLatin1(codigos).split(QLatin1Char(' ')); };
    if (d.In_Forma_Tributacao == "8") {
        switch (q) {
        case 1: return L("0 3");
        case 2:
            // No later quarter belongs to the period, so 3 is not offered: situation 1, period
            // 1100 and Refis 0 give 0 2.
            if (S && !P(3) && !P(4))
                return R ? L("0 1 2") : L("0 2");
            if ((!S || P(4)) && !P(1))
                return L("0 3");
            return R ? L("0 1 2 3") : L("0 2 3");
        case 3:
            // Whenever the situation is not 1, a fourth quarter is taken to follow. Code 2 then
            // needs an earlier quarter in the period: 0011 gives 0 3, while 0111 with Refis 0
            // gives 0 2 3.
            if (!S || P(4)) {
                if (P(1) || P(2))
                    return R ? L("0 1 2 3") : L("0 2 3");
                return L("0 3");
            }
            return R ? L("0 1 2") : L("0 2");
        case 4: return R ? L("0 1 2") : L("0 2");
        }
    } else if (d.In_Forma_Tributacao == "9") {
        switch (q) {
        case 1: return L("0 3 4");
        case 2:
            if (!P(1))
                return L("0 3 4");
            return R ? L("0 1 2 3 4") : L("0 2 3 4");
        case 3:
            // Code 3 is withdrawn when situation 1 leaves no fourth quarter; code 4 stays in every
            // list of form 9.
            if (!S || P(4))
                return R ? L("0 1 2 3 4") : L("0 2 3 4");
            return R ? L("0 1 2 4") : L("0 2 4");
        case 4: return R ? L("0 1 2 4") : L("0 2 4");
        }
    }
    return {};
}

QString Critica_Recibo(const QString& numero) {
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return QString();
    // The length is settled before ConfereDigitoMod11 is asked about positions 11 and 12, which a
    // shorter text does not have.
    if (ClassificaCaracteres(n) != 1 || n == QLatin1String("000000000000") || n.size() != 12 ||
        !ConfereDigitoMod11(n, 11, 9) || !ConfereDigitoMod11(n, 12, 9))
        return QStringLiteral("000055");
    return QString();
}

QString Critica_Data_Evento(const RegNovaDeclaracao& d, const QString& ddmm) {
    // The typed day takes AnoExercicioAtual, whereas the period start below takes the situation's
    // year.
    const QString data = ddmm + AnoExercicioAtual;
    if (!Data_Valida(ddmm, AnoExercicioAtual))
        return QStringLiteral("000020");
    const QString inicio = d.Da_Periodo_Inicial.trimmed();
    const bool temInicio = inicio.size() == 4;
    if (d.Da_Desenquadramento != "00000000") {
        // A result of 2 means that the event falls before the other date; the same day passes. The
        // form changes only the code reported.
        if (Compara(data, d.Da_Desenquadramento) == 2)
            return Em(d.In_Forma_Tributacao, {"6", "7"}) ? QStringLiteral("000027") : QStringLiteral("000028");
    }
    if (temInicio && Compara(data, inicio + Ano(d)) == 2)
        return QStringLiteral("000025");
    return QString();
}

QString Critica_Periodo_Inicial(const RegNovaDeclaracao& d, const QString& ddmm) {
    const QString y = Ano(d);
    if (!Data_Valida(ddmm, y))
        return QStringLiteral("000030");
    const QString data = ddmm + y;
    // A date recorded here replaces the period end as the upper limit, and the end is then not
    // compared at all. A start equal to the limit passes.
    if (d.Da_Desenquadramento != "00000000") {
        if (Compara(data, d.Da_Desenquadramento) == 1)
            return Em(d.In_Forma_Tributacao, {"6", "7"}) ? QStringLiteral("000090") : QStringLiteral("000220");
    } else if (Compara(data, d.Da_Periodo_Final.texto() + y) == 1) {
        return QStringLiteral("000025");
    }
    return QString();
}

QString Critica_Data_Desenquadramento(const RegNovaDeclaracao& d, const QString& ddmm) {
    const QString y = Ano(d);
    if (!Data_Valida(ddmm, y))
        return QStringLiteral("000080");
    const QString data = ddmm + y;
    const QString inicio = d.Da_Periodo_Inicial.trimmed() + y;
    // The date must lie between the period start and the event, both days included; without an
    // event only the start limits it.
    if (d.Da_Evento != "00000000") {
        if (Compara(data, d.Da_Evento) == 1)
            return QStringLiteral("000120");
    }
    if (Compara(data, inicio) == 2)
        return QStringLiteral("000090");
    return QString();
}

QString Critica_Data_Inclusao(const RegNovaDeclaracao& d, const QString& ddmm) {
    const QString y = Ano(d);
    if (!Data_Valida(ddmm, y))
        return QStringLiteral("000210");
    const QString data = ddmm + y;
    const QString inicio = d.Da_Periodo_Inicial.trimmed() + y;
    if (d.Da_Evento != "00000000" && Compara(data, d.Da_Evento) == 1)
        return QStringLiteral("000121");
    if (Compara(data, inicio) == 2)
        return QStringLiteral("000220");
    // Unlike Critica_Data_Desenquadramento, this check refuses the start day itself: with a start
    // of 0101, the date 0101 gives 000225 and 0201 passes.
    if (Compara(data, inicio) == 0 && d.Da_Periodo_Inicial.trimmed().size() == 4)
        return QStringLiteral("000225");
    return QString();
}

QString Controle_Da_Ordem(int ordem) {
    // The option flags of the record in their order (layout orders 19 to 41).
    static const char* const opcoes[] = {
        "chkIPI", "chkFichas5", "chkFichas7", "chkParticipacaoColigadas", "chkInformacoesEconomicas1",
        "chkInformacoesEconomicas2", "chkInformacoesEconomicas3", "chkInformacoesEconomicas4",
        "chkInformacoesEconomicas5", "chkInformacoesEconomicas6", "chkInformacoesEconomicas7",
        "chkInformacoesEconomicas8", "chkInformacoesEconomicas9", "chkFichas1", "chkFichas8", "chkFichas4",
        "chkFichas2", "chkFichas3", "chkIsencaoReducao", "chkAtividadeRural", "chkFichas6", "chkPjComExportadora",
        "chkEFetuouVendasExportadora"};
    // The array position is the order less 19: 19 gives chkIPI at 0 and 41 gives the last of the
    // 23 names at 22. Adding or moving a name shifts the match for those after it.
    if (ordem >= 19 && ordem <= 41)
        return QLatin1String(opcoes[ordem - 19]);
    switch (ordem) {
    case 8: return QStringLiteral("cboSitEsp");
    case 15:
    case 42: return QStringLiteral("cboQualificacao");
    case 16: return QStringLiteral("cboApuracao");
    case 17: return QStringLiteral("fraArbitramento");
    case 18: return QStringLiteral("fraApuraIR_CSLL");
    case 46: return QStringLiteral("FraPJSujeitaAliquota15");
    case 47: return QStringLiteral("FraOptRTT");
    default: return QString();
    }
}

// The first failure wins, so the order of the steps decides the code returned. controle is written
// only together with 000169; on any other result it keeps what the caller put there.
QString Critica_Combinacao(const RegNovaDeclaracao& d, QString* controle) {
    const QString f = d.In_Forma_Tributacao;
    // 1, 2. The CSLL 15 % and RTT answers.
    if (Pergunta_Exigida(d, false)) {
        if (d.In_PJ_Sujeita_Aliquota_CSLL_15 == "0")
            return QStringLiteral("000115");
    } else if (d.In_PJ_Sujeita_Aliquota_CSLL_15 != "0") {
        return QStringLiteral("999999");
    }
    if (Pergunta_Exigida(d, true)) {
        if (d.In_Optante_RTT == "0")
            return QStringLiteral("000117");
    } else if (d.In_Optante_RTT != "0") {
        return QStringLiteral("999999");
    }
    if (Em(f, {"8", "9"})) {
        // 3. Enough per-quarter regimes.
        const int zeros = d.In_Trimestres_Apuracao_IR_CSLL.texto().count(QLatin1Char('0'));
        // Zeros are counted over all four quarters, inside the period or not. 1200 has two zeros
        // and stops form 9 but not form 8; four zeros pass this test and are left to the next
        // ones.
        if (zeros == 3 || (f == QLatin1String("9") && zeros == 2))
            return QStringLiteral("000141");
        // 4. A combination of the table, and a regime in every quarter of the period.
        if (Combinacao_Trimestres(d).isNull())
            return QStringLiteral("000168");
        // A quarter of the period without a regime is refused even when the table holds the
        // combination.
        for (int q = 1; q <= 4; ++q)
            if (Flag(d.In_Trimestres_Periodo, q) == QLatin1String("1") &&
                Flag(d.In_Trimestres_Apuracao_IR_CSLL, q) == QLatin1String("0"))
                return QStringLiteral("000168");
    }
    // 5. What the import would refuse of the identification.
    const QuebraIdentificacao quebra = Primeira_Quebra(Identificacao_Gravada(d, Banco_Dados));
    if (quebra.codigo.isEmpty())
        return QString();
    if (controle)
        *controle = Controle_Da_Ordem(quebra.ordem);
    return QStringLiteral("000169");
}

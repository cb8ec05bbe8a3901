/*
 * Turns the start and end of a period and the choices held in DadosNovaDeclaracao into strings of
 * flags, one character per quarter or month. Calcula_Periodos builds them in local strings, in
 * steps that lean on one another: quarters come from the period, their kinds from the form of
 * taxation, and months from both. The flag strings go into the shared record at the end, so
 * choices that are also results, such as the arbitrated quarters, are read first. For forms "8"
 * and "9" the per-quarter regimes are input and lead to the estimate quarters; for the other forms
 * they are worked out.
 */
#include "declaration/periodos.h"

#include "data/banco_dados.h"
#include "declaration/nova_declaracao.h"

namespace {

// "3103" gives 3. An unreadable month gives 0, and with 0 at either end the marking loop of
// Calcula_Periodos does not run.
int Mes(const QString& ddmm) {
    return ddmm.mid(2, 2).toInt();
}

// Positions count from 1, as quarters and months do; one past the end of the text reads as false.
bool Um(const QString& flags, int i) {
    return flags.mid(i - 1, 1) == QLatin1String("1");
}

} // namespace

QString Combinacao_Trimestres(db::Banco& banco, const QString& refis, const QString& forma, const QString& situacao,
                              const QString& desenquadramento, const QString& regimes) {
    // The situation is replaced for the lookup alone; the caller's value stays as it is.
    const QString s = situacao == QLatin1String("0") && desenquadramento == QLatin1String("1") ? QStringLiteral("1")
                                                                                             : situacao;
    const QVariant v = banco.Valor(
        QStringLiteral("Select Trimestres_Estimativa from CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL "
                       "Where In_Refis = ? And In_Forma_Tributacao = ? And In_Situacao = ? "
                       "And Trimestre1 = ? And Trimestre2 = ? And Trimestre3 = ? And Trimestre4 = ?"),
        {refis, forma, s, regimes.mid(0, 1), regimes.mid(1, 1), regimes.mid(2, 1), regimes.mid(3, 1)});
    if (v.isNull())
        return QString();
    // Callers take a null text to mean that the combination has no row, so a row with a null value
    // must come back as an empty text that is not null.
    return v.toString().isNull() ? QStringLiteral("") : v.toString();
}

QString Combinacao_Trimestres(const RegNovaDeclaracao& d) {
    return Combinacao_Trimestres(Banco_Dados, d.In_Refis, d.In_Forma_Tributacao, d.In_Situacao_Declaracao,
                                 d.In_Desenquadramento, d.In_Trimestres_Apuracao_IR_CSLL);
}

bool Responde_Comercial_Exportadora(const QString& forma, const QString& qualificacao) {
    return forma != QLatin1String("6") && forma != QLatin1String("7") && qualificacao == QLatin1String("1");
}

void Calcula_Periodos(const QString& inicio, const QString& fim) {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    const QString f = d.In_Forma_Tributacao;
    const bool arbitradoEscolhido = f == QLatin1String("3") || f == QLatin1String("4") ||
                                    f == QLatin1String("5");

    // 1. Clearing.
    QString tReal(4, QLatin1Char('0')), tPres(4, QLatin1Char('0')), tPer(4, QLatin1Char('0')),
        tEst(4, QLatin1Char('0'));
    // Forms "4" and "5" find their other quarters from the arbitrated ones already chosen, so
    // these are kept; form "3" overwrites them in step 3.
    QString tArb = arbitradoEscolhido ? d.In_Trimestres_Arbitramento.texto()
                                      : QString(4, QLatin1Char('0'));
    QString mReal(12, QLatin1Char('0')), mPres(12, QLatin1Char('0')), mArb(12, QLatin1Char('0')),
        mPer(12, QLatin1Char('0'));
    QString regimes = d.In_Trimestres_Apuracao_IR_CSLL;
    d.Pri_Trimestre_Periodo = d.Ult_Trimestre_Periodo = 0;
    d.Pri_Mes_Periodo = d.Ult_Mes_Periodo = d.Pri_Trimestre_Arbitramento = 0;

    const int m1 = inicio.trimmed().isEmpty() ? 1 : Mes(inicio);
    const int m2 = Mes(fim);

    // 2. Quarters of the period; 5. months of the period.
    for (int m = m1; m <= m2 && m >= 1 && m <= 12; ++m) {
        tPer[(m - 1) / 3] = QLatin1Char('1');
        mPer[m - 1] = QLatin1Char('1');
    }
    int qtdT = 0, qtdM = 0;
    for (int q = 1; q <= 4; ++q)
        if (Um(tPer, q)) {
            ++qtdT;
            if (!d.Pri_Trimestre_Periodo)
                d.Pri_Trimestre_Periodo = qint16(q);
            d.Ult_Trimestre_Periodo = qint16(q);
        }
    for (int m = 1; m <= 12; ++m)
        if (Um(mPer, m)) {
            ++qtdM;
            if (!d.Pri_Mes_Periodo)
                d.Pri_Mes_Periodo = qint16(m);
            d.Ult_Mes_Periodo = qint16(m);
        }

    // 3. Quarters by kind.
    for (int q = 1; q <= 4; ++q) {
        const QChar p = tPer[q - 1];
        const QChar reg = regimes[q - 1];
        if (f == QLatin1String("1") || f == QLatin1String("6") || f == QLatin1String("7")) {
            tReal[q - 1] = p;
        } else if (f == QLatin1String("2")) {
            tPres[q - 1] = p;
        } else if (f == QLatin1String("3")) {
            tArb[q - 1] = p;
        } else if (f == QLatin1String("4") || f == QLatin1String("5")) {
            // What is left of the period after the arbitrated quarters is real in form "4" and
            // presumed in form "5": with tPer "1111" and tArb "0010", form "5" gives tPres "1101".
            const bool sim = p == QLatin1Char('1') && tArb[q - 1] != QLatin1Char('1');
            (f == QLatin1String("4") ? tReal : tPres)[q - 1] = sim ? QLatin1Char('1') : QLatin1Char('0');
        } else if (f == QLatin1String("8") || f == QLatin1String("9")) {
            // Regime "1" sets no flag here; its months are counted as real in step 11.
            tReal[q - 1] = reg == QLatin1Char('2') ? QLatin1Char('1') : QLatin1Char('0');
            tPres[q - 1] = reg == QLatin1Char('3') ? QLatin1Char('1') : QLatin1Char('0');
            if (f == QLatin1String("9"))
                tArb[q - 1] = reg == QLatin1Char('4') ? QLatin1Char('1') : QLatin1Char('0');
        }
    }

    // 4. First arbitrated quarter.
    for (int q = 1; q <= 4; ++q)
        if (Um(tArb, q)) {
            d.Pri_Trimestre_Arbitramento = qint16(q);
            break;
        }

    // 6. Presumed and arbitrated months.
    for (int m = 1; m <= 12; ++m) {
        // Months 4 to 6 give quarter 2. Months outside the period are skipped, so a presumed first
        // quarter in a period that starts in February marks only months 2 and 3.
        const int q = (m - 1) / 3 + 1;
        if (!Um(mPer, m))
            continue;
        if (Um(tPres, q))
            mPres[m - 1] = QLatin1Char('1');
        if (Um(tArb, q))
            mArb[m - 1] = QLatin1Char('1');
    }

    const bool oitoNove = f == QLatin1String("8") || f == QLatin1String("9");
    if (!oitoNove) {
        // 7. Derived regimes.
        for (int q = 1; q <= 4; ++q) {
            // A quarter of none of the three kinds keeps the digit it already had in the record.
            if (Um(tArb, q))
                regimes[q - 1] = QLatin1Char('4');
            else if (Um(tPres, q))
                regimes[q - 1] = QLatin1Char('3');
            else if (Um(tReal, q))
                regimes[q - 1] = d.In_Forma_Apuracao == "1" ? QLatin1Char('1') : QLatin1Char('2');
        }
    }

    // 8. Forms whose assessment is always quarterly.
    if (f == QLatin1String("2") || f == QLatin1String("3") || f == QLatin1String("5") || oitoNove)
        d.In_Forma_Apuracao = "2";

    if (!oitoNove) {
        // 9. Real months; annual real-profit data are stored as the fourth quarter.
        for (int m = 1; m <= 12; ++m)
            if (Um(mPer, m) && Um(tReal, (m - 1) / 3 + 1))
                mReal[m - 1] = QLatin1Char('1');
        // This must follow the loop above, which needs the true quarters: a full year of form "1"
        // gets twelve real months and then "0001". Step 8 has already put "2" in place of a
        // leftover "1" for forms "2", "3" and "5", which therefore do not come in here.
        if (d.In_Forma_Apuracao == "1")
            tReal = QStringLiteral("0001");
    } else {
        // 10. Estimate quarters.
        d.In_Trimestres_Apuracao_IR_CSLL = regimes;
        // The overload reads the regimes from the record, hence the assignment before it.
        const QString est = Combinacao_Trimestres(d);
        // Without a row the estimate quarters stay "0000"; a short text is filled with zeros on
        // the right.
        if (!est.isNull())
            tEst = est.left(4).leftJustified(4, QLatin1Char('0'));
        // 11. Real months.
        for (int m = 1; m <= 12; ++m) {
            const QChar reg = regimes[(m - 1) / 3];
            if (Um(mPer, m) && (reg == QLatin1Char('1') || reg == QLatin1Char('2')))
                mReal[m - 1] = QLatin1Char('1');
        }
        // Index 2 is March: regimes "1333" over a full year leave only January and February as
        // real months.
        if (regimes[0] == QLatin1Char('1') && regimes[1] == QLatin1Char('3'))
            mReal[2] = QLatin1Char('0');
    }

    d.In_Trimestres_Real = tReal;
    d.In_Trimestres_Presumido = tPres;
    d.In_Trimestres_Arbitramento = tArb;
    d.In_Trimestres_Periodo = tPer;
    d.In_Periodos_Estimativa = tEst;
    d.In_Trimestres_Apuracao_IR_CSLL = regimes;
    d.In_Qtd_Trimestres_Periodo = QString::number(qtdT);
    d.In_Meses_Real = mReal;
    d.In_Meses_Presumido = mPres;
    d.In_Meses_Arbitramento = mArb;
    d.In_Meses_Periodo = mPer;
    d.In_Meses_Apuracao_IR_CSLL = QString(12, QLatin1Char('0'));
    d.In_Qtd_Meses_Periodo = QString::number(qtdM);
}

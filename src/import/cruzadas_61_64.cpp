// The cross-field rules of the information sheets 61 (general information), 62
// (Refis information) and 64 (social-security information): line values of one
// period row against the declaration's form of taxation, qualification and the
// assessment code of each quarter.
#include "import/cruzadas_regras.h"

#include "import/criticas.h"
#include "sheets/engine/motor.h"

namespace importacao {

namespace {

// A line value differs from "0" when its text is not "0" (a numeric 0 reads "0").
bool DiferenteDeZero(RegistroCruzado& r, const QString& campo, bool aparado)
{
    // A null or blank value reads as empty text, which is not "0", so it counts as different from
    // zero.
    const QString t = r.Texto(campo);
    return (aparado ? t.trimmed() : t) != QLatin1String("0");
}

} // namespace

void Regras_61(RegistroCruzado& r)
{
    const QString forma = Declaracao_Atual.In_Forma_Tributacao;
    if (!NaLista(forma, QStringLiteral("2 3 5")))
        return;
    const int coluna = r.Valor(QStringLiteral("In_Coluna")).toInt();
    // Each line is paired with its layout field, which is the line number plus 7.
    const struct {
        const char* linha;
        int campo;
    } respostas[] = {{"Linha_11", 18}, {"Linha_12", 19}, {"Linha_13", 20}};
    // The two column tests exclude each other, so a line gets at most one issue. This one compares
    // the text untrimmed, the one for column 1 trims it: " 0" differs from zero here but not
    // there.
    if (forma == QLatin1String("3") && coluna == 2)
        for (const auto& l : respostas)
            if (DiferenteDeZero(r, QLatin1String(l.linha), false))
                r.Problema(QStringLiteral("900715"), l.campo);
    if (coluna == 1)
        for (const auto& l : respostas)
            if (DiferenteDeZero(r, QLatin1String(l.linha), true))
                r.Problema(QStringLiteral("900240"), l.campo);
}

void Regras_62(RegistroCruzado& r)
{
    const RegDeclaracao& d = Declaracao_Atual;
    const QString forma = d.In_Forma_Tributacao;
    if (NaLista(forma, QStringLiteral("6 7")))
        return;
    // Both lines are checked even when the first fails, each under its own field, with the code
    // the caller chooses.
    auto linhas = [&r](const char* codigo) {
        if (!r.Zero(QStringLiteral("Linha_09")))
            r.Problema(QLatin1String(codigo), 16);
        if (!r.Zero(QStringLiteral("Linha_10")))
            r.Problema(QLatin1String(codigo), 17);
    };
    if (NaLista(forma, QStringLiteral("4 8 9"))) {
        const int q = Obtem_Trimestre_Mes(r.Valor(QStringLiteral("In_Mes")).toInt());
        // One character per quarter: quarter 2 reads the second character, at index 1. A quarter
        // outside 1 to 4 gives an empty code instead of reading another quarter's.
        const QString c = q >= 1 && q <= 4 ? d.In_Trimestres_Apuracao_IR_CSLL.mid(q - 1, 1) : QString();
        // Form 4 is refused only by quarter code 4; forms 8 and 9 by code 3 or 4.
        if ((forma == QLatin1String("4") && c == QLatin1String("4")) ||
            (forma != QLatin1String("4") && NaLista(c, QStringLiteral("3 4"))))
            linhas("900140");
    }
    // These forms do not overlap with 4, 8 and 9, so the lines are checked at most once per
    // record.
    if (NaLista(forma, QStringLiteral("2 3 5")))
        linhas("900143");
}

void Regras_64(RegistroCruzado& r)
{
    const RegDeclaracao& d = Declaracao_Atual;
    // Any text but "0", blank included, counts as an answer here, and only forms 6 and 7 admit
    // one.
    if (r.Texto(QStringLiteral("In_Entidade_Imune_Isenta")) != QLatin1String("0") &&
        !NaLista(d.In_Forma_Tributacao, QStringLiteral("6 7")))
        r.Problema(QStringLiteral("900240"), 8);
    // Qualification 1 skips the amounts below, but not the test above.
    if (d.In_Qualificacao_PJ == "1")
        return;
    // These are layout orders, not line numbers: they are matched against campo->ordem, which is
    // also the field the issue names.
    const QString valores = QStringLiteral("09 10 11 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40");
    Percorre_Campos(r, [&r, &valores](int coluna, const entrega::CampoLeiaute* campo) {
        // The walk hands over a null field once the layout fields run out before the table's
        // columns.
        if (!campo)
            return;
        // Padded to two digits to match the list: order 9 becomes "09".
        const QString ordem = QStringLiteral("%1").arg(campo->ordem, 2, 10, QLatin1Char('0'));
        if (NaLista(ordem, valores) && motor::Valor::DeCampo(r.linha.Valor(coluna)) != motor::Valor())
            r.Problema(QStringLiteral("900333"), campo->ordem);
    });
}

} // namespace importacao

// The import's cross-field rules of the tax computation sheets 11 to 18: lines that
// stay 0 under the declaration's choices, the estimate basis of the month, the
// quarter's assessment code and the first estimate month.
#include "import/criticas.h"
#include "import/cruzadas_linhas.h"
#include "import/cruzadas_regras.h"

namespace importacao {

namespace {

// Checks records of sheets 11, 12, 14, 16, 17 and 18 against the choices in Declaracao_Atual and
// the record's own quarter, month, column or calculation form. The rule sets combine shared
// groups, such as Grupo14_D or Final17, with demands of their own. They rely on the dispatch for
// its conditions: no set of sheet 14 tests In_Isencao_Reducao again. A broken rule does not end a
// set, so one record can draw several issues.
const RegDeclaracao& D() { return Declaracao_Atual; }

// The assessment code of the record's quarter in In_Trimestres_Apuracao_IR_CSLL;
// empty when In_Trimestre is outside 1 to 4.
QString CodigoTrimestre(RegistroCruzado& r)
{
    const int t = r.Valor(QStringLiteral("In_Trimestre")).toInt();
    // Quarters count from 1 and characters from 0: with "1123", quarter 3 reads index 2 and gives
    // "2".
    return t >= 1 && t <= 4 ? D().In_Trimestres_Apuracao_IR_CSLL.mid(t - 1, 1) : QString();
}

// The record's month is the first month flagged in the sheet's month flags (none
// flagged matches no month).
bool PrimeiroMesEstimativa(RegistroCruzado& r, const QString& ficha)
{
    const int primeiro = int(Meses_Ficha(ficha).indexOf(QLatin1Char('1'))) + 1;
    // indexOf gives -1 when no month is flagged, which the added 1 turns into 0; without the test
    // above 0, a record whose In_Mes reads as 0 would match.
    return primeiro > 0 && r.Valor(QStringLiteral("In_Mes")).toInt() == primeiro;
}

QString FormaCalculo(RegistroCruzado& r) { return r.Texto(QStringLiteral("In_Forma_Calc")); }

} // namespace

void Regras_11(RegistroCruzado& r)
{
    const QString forma = FormaCalculo(r);
    if (!r.Zero(NomeLinha(6))) {
        if (forma == QLatin1String("0"))
            r.Problema(QStringLiteral("900640"), 14);
        else if (forma == QLatin1String("1") && PrimeiroMesEstimativa(r, QStringLiteral("11")))
            r.Problema(QStringLiteral("900630"), 14);
    }
    if (forma == QLatin1String("0"))
        Exige_Zero(r, {{11, "900640", 19}});
}

void Regras_12_Qualificacao1(RegistroCruzado& r)
{
    // The declaration's choice covers the whole year; failing that, the code of this record's
    // quarter alone can demand the zeros.
    if (D().In_Forma_Apuracao == "2" || CodigoTrimestre(r) == QLatin1String("2"))
        Exige_Zero(r, {{18, "900655", 25}, {19, "900655", 26}});
}

void Regras_12_Geral(RegistroCruzado& r)
{
    if (NaLista(D().In_Qualificacao_PJ, QStringLiteral("2 3")) && D().In_Forma_Apuracao == "2")
        Exige_Zero(r, {{14, "900650", 21}, {15, "900650", 22}});
}

namespace {

void Grupo14_C(RegistroCruzado& r)
{
    if (D().In_Refis == "0")
        Exige_Zero(r, {{13, "900625", 20}, {29, "900625", 36}});
}

void Grupo14_D(RegistroCruzado& r)
{
    if (D().In_Optante_RTT != "1")
        Exige_Zero_Faixa(r, 16, 19, "901190", 7);
}

} // namespace

void Regras_14_Isencao(RegistroCruzado& r)
{
    Exige_Zero(r, {{12, "900634", 19}});
    Grupo14_D(r);
}

void Regras_14_Isencao_LucroExterior(RegistroCruzado& r) { Grupo14_D(r); }

void Regras_14_Refis_LucroExterior(RegistroCruzado& r)
{
    Grupo14_C(r);
    Grupo14_D(r);
}

void Regras_14_Geral(RegistroCruzado& r)
{
    Exige_Zero(r, {{12, "900624", 19}});
    Grupo14_C(r);
    Grupo14_D(r);
}

void Regras_16(RegistroCruzado& r)
{
    if (r.Zero(NomeLinha(5)))
        return;
    const QString forma = FormaCalculo(r);
    if (forma == QLatin1String("0"))
        r.Problema(QStringLiteral("900750"), 13);
    else if (forma == QLatin1String("1") && PrimeiroMesEstimativa(r, QStringLiteral("16")))
        r.Problema(QStringLiteral("900630"), 13);
}

namespace {

// The field walk of sheet 17: compensations of the period's own negative bases and
// the lines a column-2 record leaves at 0.
void Campos17(RegistroCruzado& r)
{
    const int coluna = Coluna(r);
    const bool rural = D().In_AtivRural != "0";
    Percorre_Campos(r, [&](int i, const entrega::CampoLeiaute* campo) {
        if (!campo)
            return;
        const int o = campo->ordem;
        // Column 1 checks field 63, and field 64 only without rural activity; column 2 checks 64
        // whatever the activity, plus 70 to 86. Other columns check nothing.
        const bool zerado = coluna == 1 ? (o == 63 || (o == 64 && !rural))
                                        : coluna == 2 && (o == 64 || (o >= 70 && o <= 86));
        if (zerado && motor::Valor::DeCampo(r.linha.Valor(i)) != motor::Valor())
            r.Problema(QStringLiteral("900230"), o);
    });
}

// The walk, then the estimate payments of a quarterly assessment.
void Final17(RegistroCruzado& r)
{
    Campos17(r);
    if (D().In_Forma_Apuracao == "2" || CodigoTrimestre(r) == QLatin1String("2"))
        Exige_Zero(r, {{74, "900655", 81}, {75, "900655", 82}});
}

void Grupo17_G(RegistroCruzado& r)
{
    Exige_Zero(r, {{27, "901250", 34},
                   {28, "901250", 35},
                   {30, "901250", 37},
                   {46, "901250", 53},
                   {47, "901250", 54},
                   {51, "901250", 58}});
}

} // namespace

void Regras_17_Geral(RegistroCruzado& r)
{
    Exige_Zero(r, {{2, "901260", 9},
                   {3, "901260", 10},
                   {27, "901260", 34},
                   {28, "901260", 35},
                   {46, "901260", 53},
                   {47, "901260", 54}});
    Final17(r);
}

void Regras_17_RTT(RegistroCruzado& r) { Final17(r); }

void Regras_17_Qualificacao23(RegistroCruzado& r)
{
    Exige_Zero(r, {{2, "901240", 9}, {3, "901240", 10}});
    Grupo17_G(r);
    Final17(r);
}

void Regras_17_Qualificacao23_RTT(RegistroCruzado& r)
{
    Grupo17_G(r);
    Final17(r);
}

void Regras_18(RegistroCruzado& r)
{
    const RegDeclaracao& d = D();
    if (NaLista(d.In_Forma_Tributacao, QStringLiteral("6 7"))) {
        if (d.In_Tipo_Entidade_Imunes_Isentas != "06" && d.In_Tipo_Entidade_Imunes_Isentas != "11")
            Exige_Zero(r, {{3, "900775", 10}});
        if (d.In_Forma_Apuracao == "2")
            Exige_Zero(r, {{4, "900650", 11}, {5, "900650", 12}});
        // Forms "6" and "7" end here, so the Refis and quarter rules below do not reach them.
        return;
    }
    if (!NaLista(d.In_Forma_Tributacao, QStringLiteral("2 3 4 5 8 9")))
        return;
    if (d.In_Refis == "0")
        Exige_Zero(r, {{10, "900780", 17}, {11, "900780", 18}, {29, "900780", 36}});
    else if (d.In_Lucro_Exterior == "0")
        Exige_Zero(r, {{10, "900230", 17}});
    const QString codigo = CodigoTrimestre(r);
    if (codigo == QLatin1String("4")) {
        Exige_Zero_Faixa(r, 14, 17, "900230", 7);
        Exige_Zero(r, {{28, "900715", 35}, {29, "900715", 36}});
    } else if (codigo == QLatin1String("3")) {
        if (d.In_Optante_RTT != "1")
            Exige_Zero_Faixa(r, 14, 17, "901200", 7);
        Exige_Zero_Faixa(r, 22, 24, "900230", 7);
    }
}

} // namespace importacao

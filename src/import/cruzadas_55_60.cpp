// The cross-field rules of assets abroad (sheet 55), investment funds (56), electoral
// donations (57), a trading company's exports (58), sales to trading companies (59)
// and gross revenue by establishment (60).
#include "import/cruzadas_regras.h"

#include "data/banco_dados.h"
#include "data/criticas.h"

namespace importacao {

namespace {

// Builds a fresh QString on each call; inside the static look-ups that happens once, elsewhere at
// each use.
QString C(const char* nome) { return QLatin1String(nome); }

// The CNPJ has the declarant's root.
void RaizPropria(RegistroCruzado& r, const char* campo)
{
    // The issue names layout field 7 whatever field name comes in, so a caller's CNPJ must sit at
    // that position, as it does on sheets 57, 58 and 59.
    if (Raiz(r.Texto(C(campo))) == RaizDeclarante())
        r.Problema(QStringLiteral("901000"), 7);
}

// Another row of the sheet stored before meets the look-up's conditions.
bool Repetido(RegistroCruzado& r, const Consulta& consulta, std::initializer_list<QVariant> valores)
{
    // The values bind in the order of the look-up's columns, one for each; Consulta itself puts
    // the declaration's identifier in front of them.
    return consulta.Conta(r.exec, TabelaDaFicha(r.ficha), valores) != 0;
}

// The same goods code for the same CNPJ in any row stored before (sheets 58, 59).
void NcmRepetido(RegistroCruzado& r, const Consulta& consulta, const char* cnpj)
{
    // The look-up compares Trim(CO_NCM), so the code is trimmed here as well; the CNPJ is compared
    // exactly as the row holds it.
    if (Repetido(r, consulta, {r.Texto(C(cnpj)), r.Texto(QStringLiteral("CO_NCM")).trimmed()}))
        r.Problema(QStringLiteral("900015"), 8);
}

} // namespace

void Regras_55(RegistroCruzado& r)
{
    // 105 is Brazil, which cannot be the country of an asset abroad.
    if (r.Texto(C("Co_Pais")) == QLatin1String("105"))
        r.Problema(QStringLiteral("900685"), 8);
    if (TamanhoSemBrancos(r.Texto(C("No_Descricao"))) < 3)
        r.Problema(QStringLiteral("900240"), 9);
    // One amount other than zero, in either year, is enough to pass.
    if (r.TodosZero({C("Va_AnoAnterior"), C("Va_AnoCalendario")}))
        r.Problema(QStringLiteral("900940"), 10);
}

void Regras_56(RegistroCruzado& r)
{
    const RegDeclaracao& d = Declaracao_Atual;
    const bool especial = d.In_Situacao_Declaracao == "1";
    // The declaration holds its period limits as day and month only. This year completes them, and
    // it is the exercise year for a special declaration and the calendar year otherwise.
    const QString ano = especial ? AnoExercicioAtual : AnoCalendarioAtual;
    const QString fundo = r.Texto(C("Nu_CNPJ_Fundo"));
    // The whole CNPJ is compared here, not the root, so a fund that shares only the declarant's
    // first eight digits passes.
    if (fundo.trimmed() == d.Nu_CNPJ.texto())
        r.Problema(QStringLiteral("901000"), 7);
    static const Consulta mesmoFundo(Consulta::DaDeclaracao, {C("Nu_CNPJ_Fundo")});
    // An invalid CNPJ is not looked up, so two rows with the same bad number do not raise the
    // repetition issue.
    if (ValidaCNPJ(fundo) && Repetido(r, mesmoFundo, {fundo}))
        r.Problema(QStringLiteral("900993"), 7);

    const QString abertura = r.Texto(C("Da_Abertura")).trimmed();
    // The latest opening is 31 December of the calendar year, or the event date when the
    // declaration is special. A blank opening raises neither issue, as DataDepois is false when a
    // date is blank.
    if (!especial && DataDepois(abertura, QStringLiteral("3112") + AnoCalendarioAtual))
        r.Problema(QStringLiteral("901120"), 11);
    if (especial && DataDepois(abertura, d.Da_Evento.texto()))
        r.Problema(QStringLiteral("901110"), 11);

    const QString encerramento = r.Texto(C("Data_Encerramento")).trimmed();
    // Day and month plus year make the eight digits compared: "0101" and "2012" give "01012012". A
    // blank closing date passes all three tests.
    if (DataAntes(encerramento, d.Da_Periodo_Inicial.texto() + ano))
        r.Problema(QStringLiteral("901130"), 12);
    else if (DataDepois(encerramento, d.Da_Periodo_Final.texto() + ano))
        r.Problema(QStringLiteral("901140"), 12);
    // Tested apart from the period, so one closing date can raise two issues on field 12.
    if (DataAntes(encerramento, abertura))
        r.Problema(QStringLiteral("901160"), 12);
}

void Regras_57(RegistroCruzado& r)
{
    const QString beneficiario = r.Texto(C("Nu_CNPJ_Beneficiario"));
    const QString tipo = r.Texto(C("Co_Tipo_Beneficiario"));
    // At most one issue comes out of this chain: the root is compared only once the CNPJ is given
    // and valid.
    if (Branco(beneficiario))
        r.Problema(QStringLiteral("900900"), 7);
    else if (!ValidaCNPJ(beneficiario.trimmed()))
        r.Problema(QStringLiteral("900240"), 7);
    else
        RaizPropria(r, "Nu_CNPJ_Beneficiario");
    // The "<>" finds rows of the same beneficiary under another type. After a stored row of type
    // 1, a row of type 2 for that CNPJ raises 901005, while a second row of type 1 raises 901015
    // only if the form of donation is also the same.
    static const Consulta outroTipo(Consulta::DaDeclaracao,
                                    {C("Nu_CNPJ_Beneficiario"), {C("Co_Tipo_Beneficiario"), C("<>")}});
    static const Consulta mesmaForma(
        Consulta::DaDeclaracao, {C("Nu_CNPJ_Beneficiario"), C("Co_Tipo_Beneficiario"), C("Trim(Co_Forma_Doacao)")});
    if (Repetido(r, outroTipo, {beneficiario, tipo}))
        r.Problema(QStringLiteral("901005"), 8);
    if (Repetido(r, mesmaForma, {beneficiario, tipo, r.Texto(C("Co_Forma_Doacao")).trimmed()}))
        r.Problema(QStringLiteral("901015"), 9);
    if (r.Zero(C("Valor")))
        r.Problema(QStringLiteral("900900"), 10);
}

void Regras_58(RegistroCruzado& r)
{
    RaizPropria(r, "Nu_CNPJ_Prod_Vendedor");
    static const Consulta mesmoNcm(Consulta::DaDeclaracao, {C("Nu_CNPJ_Prod_Vendedor"), C("Trim(CO_NCM)")});
    NcmRepetido(r, mesmoNcm, "Nu_CNPJ_Prod_Vendedor");
    // A purchase without an export, or the reverse, is accepted; only both at zero raise the
    // issue.
    if (r.TodosZero({C("Valor_Compra"), C("Valor_Exportado")}))
        r.Problema(QStringLiteral("900982"), 10);
}

void Regras_59(RegistroCruzado& r)
{
    RaizPropria(r, "Nu_CNPJ_CE");
    static const Consulta mesmoNcm(Consulta::DaDeclaracao, {C("Nu_CNPJ_CE"), C("Trim(CO_NCM)")});
    NcmRepetido(r, mesmoNcm, "Nu_CNPJ_CE");
}

void Regras_60(RegistroCruzado& r)
{
    static const Consulta mesmoEstabelecimento(Consulta::DaDeclaracao, {C("Nu_CNPJ_Estabelecimento")});
    if (Repetido(r, mesmoEstabelecimento, {r.Texto(C("Nu_CNPJ_Estabelecimento"))}))
        r.Problema(QStringLiteral("900017"), 7);
}

} // namespace importacao

// The import's cross-field rules of sheets 28, 34 and 37: the projects a tax benefit
// admits and the benefit's validity against the declaration's period; the leading
// company of a country abroad; the liability lines some declarations leave at 0.
#include "data/criticas.h"
#include "import/criticas.h"
#include "import/cruzadas_linhas.h"
#include "import/cruzadas_regras.h"
#include "shell/consultas.h"

namespace importacao {

namespace {

// The projects each benefit admits, codes 0 to 8.
constexpr const char* ProjetosAdmitidos[] = {
    "0", "1 2 3 4 6 8", "7 8", "1 2 3 4 8", "1 8", "1 3 8", "5", "3 8", "8",
};

// A code compared through its numeric value: "01" and "1" are both "1".
QString CodigoNumerico(const QString& texto) { return QString::number(ValorNumerico(texto.trimmed())); }

// A validity date as the record holds it, trimmed; "00000000" is no date.
QString Vigencia(RegistroCruzado& r, const QString& campo)
{
    const QString t = r.Texto(campo).trimmed();
    return t == QLatin1String("00000000") ? QString() : t;
}

} // namespace

void Regras_28(RegistroCruzado& r)
{
    const RegDeclaracao& d = Declaracao_Atual;
    const QString beneficio = CodigoNumerico(r.Texto(QStringLiteral("Co_Beneficio_Fiscal")));
    const QString projeto = CodigoNumerico(r.Texto(QStringLiteral("Co_Projeto")));
    const int b = beneficio.toInt();
    const bool admitido =
        b >= 0 && b <= 8 && NaLista(projeto, QLatin1String(ProjetosAdmitidos[b]));
    if (!admitido)
        r.Problema(QStringLiteral("900830"), 8);

    const bool exigeDatas = !NaLista(beneficio, QStringLiteral("0 8"));
    const QString inicio = Vigencia(r, QStringLiteral("Da_Inicio_Vigencia"));
    const QString fim = Vigencia(r, QStringLiteral("Da_Fim_Vigencia"));
    const QString ano = Ano_Declaracao();
    if (exigeDatas && inicio.isEmpty())
        r.Problema(QStringLiteral("900240"), 10);
    if (DataDepois(inicio, d.Da_Periodo_Final.texto() + ano))
        r.Problema(QStringLiteral("900850"), 10);
    if (exigeDatas && fim.isEmpty())
        r.Problema(QStringLiteral("900240"), 11);
    if (DataAntes(fim, d.Da_Periodo_Inicial.texto() + ano)) {
        r.Problema(QStringLiteral("900860"), 11);
        return;
    }
    if (DataDepois(inicio, fim))
        r.Problema(QStringLiteral("900845"), 11);
}

void Regras_34(RegistroCruzado& r)
{
    const QString tipo = r.Texto(QStringLiteral("In_Tipo_Empresa"));
    const QString lider = r.Texto(QStringLiteral("In_Empresa_Lider"));
    if (!NaLista(tipo, QStringLiteral("1 2"))) {
        if (lider != QLatin1String("0"))
            r.Problema(QStringLiteral("900880"), 9);
    } else if (lider == QLatin1String("0")) {
        r.Problema(QStringLiteral("900885"), 9);
    } else if (lider == QLatin1String("1")) {
        static const Consulta outraLider(Consulta::DaDeclaracao,
                                         {QStringLiteral("Co_Pais"), QStringLiteral("In_Empresa_Lider")});
        if (outraLider.Conta(r.exec, TabelaDaFicha(r.ficha), {r.Texto(QStringLiteral("Co_Pais")), lider}) != 0)
            r.Problema(QStringLiteral("900840"), 9);
    }
    if (r.Texto(QStringLiteral("Co_Pais")) == QLatin1String("105"))
        r.Problema(QStringLiteral("900685"), 10);
}

namespace {

void Linhas107a113(RegistroCruzado& r)
{
    if (Declaracao_Atual.In_Qualificacao_PJ == "3")
        Exige_Zero_Faixa(r, 107, 113, "900230", 7);
}

} // namespace

void Regras_37(RegistroCruzado& r) { Linhas107a113(r); }

void Regras_37_Linhas92a106(RegistroCruzado& r)
{
    Exige_Zero_Faixa(r, 92, 106, "900230", 7);
    Linhas107a113(r);
}

} // namespace importacao

// The import's cross-field rules of sheets 02 to 09: the municipality of the
// address, the cost adjustment of arbitrated periods (04), the zeroed lines of the
// income statement and its capture check (06), and the RTT adjustments (08, 09).
#include "import/criticas.h"
#include "import/cruzadas_linhas.h"
#include "import/cruzadas_regras.h"
#include "shell/registros.h"
#include "sheets/engine/motor.h"

namespace importacao {

void Regras_02(RegistroCruzado& r)
{
    const QString municipio = r.Texto(QStringLiteral("Co_Municipio"));
    const QString uf = r.Texto(QStringLiteral("Co_UF_Logradouro"));
    if (Branco(municipio) || Branco(uf))
        return;
    static const Consulta municipios(Consulta::DeCodigos, {QStringLiteral("Co_Municipio"), QStringLiteral("Co_UF")});
    if (municipios.Conta(r.exec, QStringLiteral("CB_MUNICIPIO"), {municipio, uf}) == 0)
        r.Problema(QStringLiteral("900555"), 15);
}

void Regras_04(RegistroCruzado& r)
{
    const RegDeclaracao& d = Declaracao_Atual;
    if (d.In_Forma_Tributacao == "4" && d.In_Forma_Apuracao == "1")
        return;
    if (d.In_Forma_Tributacao == "9" &&
        Testa_Trimestre_Adjacente(r.Valor(QStringLiteral("In_Trimestre")).toInt()))
        return;
    Exige_Zero(r, {{43, "900570", 50}});
    if (d.In_AtivRural == "1")
        Exige_Zero(r, {{58, "900570", 65}});
}

namespace {

// Layout fields of the income statement that a company of qualification "1" leaves
// at 0, by value column.
bool ZeradoNaColuna(int coluna, int ordem)
{
    if (coluna == 1)
        return ordem == 15;
    if (coluna == 2)
        return (ordem >= 10 && ordem <= 14) || (ordem >= 58 && ordem <= 63) || ordem == 72 || ordem == 73;
    return false;
}

} // namespace

void Regras_06(RegistroCruzado& r)
{
    const bool qualificacao1 = Qualificacao_Geral(Declaracao_Atual.In_Qualificacao_PJ);
    const int coluna = Coluna(r);
    Percorre_Campos(r, [&](int i, const entrega::CampoLeiaute* campo) {
        if (!campo)
            return;
        if (qualificacao1 && ZeradoNaColuna(coluna, campo->ordem) &&
            motor::Valor::DeCampo(r.linha.Valor(i)) != motor::Valor())
            r.Problema(QStringLiteral("900230"), campo->ordem);
        if (!r.primeiroProblema)
            return;
        const int tipo = r.linha.Fields(i).Type();
        if (tipo == db::dbBoolean || tipo == db::dbText || tipo == db::dbMemo)
            return;
        if (!Critica_Captacao(r.exec, r.ficha, r.linha.Valor(i).toDouble()))
            r.exec.RegistroValido = false;
    });
}

void Regras_08(RegistroCruzado& r) { Exige_Zero(r, {{12, "901210", 19}, {13, "901210", 20}}); }

void Regras_09_Geral(RegistroCruzado& r) { Exige_Zero(r, {{2, "901230", 9}, {3, "901230", 10}}); }

namespace {

// Group C: rural-activity loss compensation of the period, column 1 only.
void Regras_09_Rural(RegistroCruzado& r)
{
    if (Coluna(r) == 1 && Declaracao_Atual.In_AtivRural == "0")
        Exige_Zero(r, {{72, "900603", 79}});
}

} // namespace

void Regras_09_Qualificacao1(RegistroCruzado& r)
{
    Exige_Zero(r, {{2, "901220", 9},
                   {3, "901220", 10},
                   {27, "901220", 34},
                   {28, "901220", 35},
                   {53, "901220", 60},
                   {54, "901220", 61}});
    Regras_09_Rural(r);
}

void Regras_09_Qualificacao1_RTT(RegistroCruzado& r) { Regras_09_Rural(r); }

} // namespace importacao

// The cross-field rules of participations (sheet 52), successor companies (53) and
// the amounts withheld at source (54).
#include "import/cruzadas_regras.h"

#include "data/criticas.h"
#include "import/criticas.h"

#include <QHash>

namespace importacao {

namespace {

// The name of a company: shorter than four characters (blank included) or only digits.
void NomeEmpresarial(RegistroCruzado& r, int campo)
{
    const QString nome = r.Texto(QStringLiteral("No_Empresarial"));
    if (TamanhoSemBrancos(nome) < 4 || SoDigitos(nome))
        r.Problema(QStringLiteral("900240"), campo);
}

const QString ListaA = QStringLiteral("0916 0924 1708 3277 3426 5204 5232 5273 5557 5706 5928 5936 5944 6800 "
                                      "6813 8045 8468 9385 9999");

// The lists of revenue codes that decide each withheld amount (sheet 54), and
// which of them a code is in, worked out once per code: every record of the sheet
// asks it.
enum ListaRetencao { NaListaA = 1, Nas3Publicas = 2, NaCsll = 4, Em2640 = 8, Em4085_4397 = 16, Em2631 = 32 };

int ListasDoCodigo(const QString& codigo)
{
    static QHash<QString, int> vistos;
    const auto it = vistos.constFind(codigo);
    if (it != vistos.constEnd())
        return it.value();
    int l = 0;
    if (NaLista(codigo, ListaA))
        l |= NaListaA;
    if (NaLista(codigo, QStringLiteral("2640 4085 4397")))
        l |= Nas3Publicas;
    if (NaLista(codigo, QStringLiteral("5952 5987 9998")))
        l |= NaCsll;
    if (NaLista(codigo, QStringLiteral("2640")))
        l |= Em2640;
    if (NaLista(codigo, QStringLiteral("4085 4397")))
        l |= Em4085_4397;
    if (NaLista(codigo, QStringLiteral("2631")))
        l |= Em2631;
    vistos.insert(codigo, l);
    return l;
}

// One rule of sheet 54: the paying source (1 public body, 2 other, 0 any but 1),
// the list of codes it applies to (in it, or outside it), the amount that breaks it
// (zero or present; none for rule 5e, which tests two) and the issue.
// The names are texts made once: the rules run for every record.
struct RegraRetencao {
    int fonte;
    int lista;
    bool naLista;
    QString quantia;
    bool quebraSeZero;
    QString codigo;
    int campo;
};

const QString IRRF = QStringLiteral("Va_IRRF");
const QString CSLL = QStringLiteral("Va_CSLLRF");
const QString ContPrev = QStringLiteral("Va_ContPrev");

const RegraRetencao RegrasRetencao[] = {
    {2, NaListaA, true, IRRF, true, QStringLiteral("900458"), 12},             // 4a
    {2, NaListaA, false, IRRF, false, QStringLiteral("900455"), 12},           // 4b
    {1, Nas3Publicas, true, IRRF, false, QStringLiteral("900456"), 12},        // 4c
    {0, NaCsll, true, CSLL, true, QStringLiteral("900458"), 13},               // 5a
    {0, NaCsll, false, CSLL, false, QStringLiteral("900455"), 13},             // 5b
    {1, Em2640, true, CSLL, false, QStringLiteral("900456"), 13},              // 5c
    {1, Em4085_4397, true, CSLL, true, QStringLiteral("900459"), 13},          // 5d
    {1, Nas3Publicas, false, QString(), true, QStringLiteral("900983"), 13},   // 5e
    {0, Em2631, true, ContPrev, true, QStringLiteral("900458"), 14},           // 6a
    {0, Em2631, false, ContPrev, false, QStringLiteral("900455"), 14},         // 6b
    {1, Em2640, true, ContPrev, true, QStringLiteral("900459"), 14},           // 6c
    {1, Em2640, false, ContPrev, false, QStringLiteral("900456"), 14},         // 6d
};

} // namespace

void Regras_52(RegistroCruzado& r)
{
    const QString cnpj = r.Texto(QStringLiteral("Nu_CNPJ"));
    if (Raiz(cnpj) == RaizDeclarante())
        r.Problema(QStringLiteral("901000"), 7);
    static const Consulta mesmoCnpj(Consulta::DaDeclaracao, {QStringLiteral("Nu_CNPJ")});
    if (ValidaCNPJ(cnpj) && mesmoCnpj.Conta(r.exec, TabelaDaFicha(r.ficha), {cnpj}) != 0)
        r.Problema(QStringLiteral("900993"), 7);
    NomeEmpresarial(r, 8);
    if (NaLista(Declaracao_Atual.In_Forma_Tributacao, QStringLiteral("1 4 8 9")))
        return;
    if (!r.Zero(QStringLiteral("Va_Result_Patrimonial")))
        r.Problema(QStringLiteral("900435"), 12);
}

void Regras_53(RegistroCruzado& r)
{
    const QString tabela = QStringLiteral("PJ_DADOS_SUCESSORAS");
    const QString evento = Declaracao_Atual.In_Evento.trimmed();
    if (r.Texto(QStringLiteral("In_Evento")).trimmed() != evento)
        r.Problema(QStringLiteral("900930"), 7);
    if (r.Texto(QStringLiteral("Da_Evento")).trimmed() != Declaracao_Atual.Da_Evento.trimmed())
        r.Problema(QStringLiteral("900935"), 8);
    const QString sucessora = r.Texto(QStringLiteral("Nu_CNPJ_Sucessora"));
    if (Branco(sucessora) || !ValidaCNPJ(sucessora))
        r.Problema(QStringLiteral("900240"), 9);
    else if (Raiz(sucessora) == RaizDeclarante())
        r.Problema(QStringLiteral("901010"), 9);
    const bool cisaoTotal = NaLista(evento, QStringLiteral("2 3"));
    static const Consulta todas(Consulta::DaDeclaracao, {});
    if (cisaoTotal && todas.Conta(r.exec, tabela, {}) != 0)
        r.Problema(QStringLiteral("901020"), 9);
    static const Consulta mesmaSucessora(Consulta::DaDeclaracao, {QStringLiteral("Nu_CNPJ_Sucessora")});
    if (NaLista(evento, QStringLiteral("5 6")) && mesmaSucessora.Conta(r.exec, tabela, {sucessora}) != 0)
        r.Problema(QStringLiteral("900950"), 9);
    NomeEmpresarial(r, 10);
    const motor::Valor percentual = r.Quantia(QStringLiteral("Va_Percentual_Patrimonio_Liquido"));
    if (cisaoTotal) {
        if (percentual != motor::Valor())
            r.Problema(QStringLiteral("900265"), 11);
    } else if (percentual == motor::Valor() || percentual >= motor::Valor::DeInteiro(100)) {
        r.Problema(QStringLiteral("900240"), 11);
    }
}

void Regras_54(RegistroCruzado& r)
{
    const int fonte = r.Numero(QStringLiteral("In_Orgao_Publico"));
    const QString codigo = r.Texto(QStringLiteral("Co_Receita_IRRF"));
    const QString cnpj = r.Texto(QStringLiteral("Nu_CNPJ"));
    if (fonte == 1 && Raiz(cnpj.trimmed()) == RaizDeclarante())
        r.Problema(QStringLiteral("901013"), 7);

    // A code the table does not hold (a blank one: the domain check refuses the
    // others) admits no source.
    static const Consulta fontesDoCodigo(Consulta::DeCodigos, {QStringLiteral("Co_Receita")});
    const QVariant fontes = fontesDoCodigo.Primeira(r.exec, QStringLiteral("CB_RECEITA_IR_CSLL_RET_FONTE"),
                                                    QStringLiteral("In_Orgao_Publico"), {codigo});
    if (fontes.isNull() ||
        !NaLista(fontes.toString(), fonte == 1 ? QStringLiteral("1 3") : QStringLiteral("2 3")))
        r.Problema(QStringLiteral("900240"), 10);

    // The same code for the same paying source in any row stored before.
    static const Consulta mesmoCodigo(Consulta::DaDeclaracao,
                                      {QStringLiteral("Nu_CNPJ"), QStringLiteral("Trim(Co_Receita_IRRF)")});
    if (mesmoCodigo.Conta(r.exec, TabelaDaFicha(r.ficha), {cnpj, codigo.trimmed()}) != 0)
        r.Problema(QStringLiteral("900015"), 10);

    const int listas = ListasDoCodigo(codigo);
    for (const RegraRetencao& g : RegrasRetencao) {
        if (g.fonte == 0 ? fonte == 1 : fonte != g.fonte)
            continue;
        if (((listas & g.lista) != 0) != g.naLista)
            continue;
        const bool zero = !g.quantia.isEmpty() ? r.Zero(g.quantia) : r.Zero(IRRF) && r.Zero(CSLL);
        if (zero == g.quebraSeZero)
            r.Problema(g.codigo, g.campo);
    }
}

} // namespace importacao

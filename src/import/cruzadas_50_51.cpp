// The cross-field rules of partners and holders (sheets 50 and 51A) and of the
// directors of immune and exempt entities (51B): the country, the document against
// the kind of person, one row per document and sheet, the name and the
// qualification against country and kind of person.
#include "import/cruzadas_regras.h"

#include "data/criticas.h"
#include "import/criticas.h"

namespace importacao {

namespace {

const QString Tabela = QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR");

// The qualifications a person may have, by country (Brazil or abroad) and kind.
struct Qualificacoes {
    bool brasil;
    bool pessoaFisica;
    const char* ficha50;
    const char* ficha51A;
};
const Qualificacoes TabelaQualificacoes[] = {
    {true, true, "01 02 09", "01 02 09 10 11 12 13 14 15 17"},
    {true, false, "03 04", "03 04"},
    {false, true, "05 06", "05 06"},
    {false, false, "07 08", "07 08"},
};

void Qualificacao(RegistroCruzado& r, bool ficha51A)
{
    const bool brasil = r.Texto(QStringLiteral("Co_Pais")).trimmed() == QLatin1String("105");
    const bool fisica = r.Texto(QStringLiteral("In_PF_PJ")) == QLatin1String("02");
    for (const Qualificacoes& q : TabelaQualificacoes) {
        if (q.brasil != brasil || q.pessoaFisica != fisica)
            continue;
        const QString lista = QLatin1String(ficha51A ? q.ficha51A : q.ficha50);
        if (!NaLista(r.Texto(QStringLiteral("In_Qualificacao_Socio")), lista))
            r.Problema(QStringLiteral("900965"), 11);
    }
}

// The country: none given, or not in the code table.
void Pais(RegistroCruzado& r)
{
    static const Consulta paises(Consulta::DeCodigos, {QStringLiteral("Co_Pais")});
    const QString pais = r.Texto(QStringLiteral("Co_Pais"));
    if (Branco(pais) || pais.trimmed() == QLatin1String("000"))
        r.Problema(QStringLiteral("900920"), 7);
    else if (paises.Conta(r.exec, QStringLiteral("CB_PAIS"), {pais}) == 0)
        r.Problema(QStringLiteral("900240"), 7);
}

// The name: blank, shorter than four characters, or only digits.
void Nome(RegistroCruzado& r, int campo, const QString& codigoBranco)
{
    const QString nome = r.Texto(QStringLiteral("No_Nome_Empresarial"));
    if (Branco(nome))
        r.Problema(codigoBranco, campo);
    else if (TamanhoSemBrancos(nome) < 4 || SoDigitos(nome))
        r.Problema(QStringLiteral("900240"), campo);
}

void DocumentoRepetido(RegistroCruzado& r, const char* ficha, int campo)
{
    static const Consulta mesmoDocumento(Consulta::DaDeclaracao,
                                         {QStringLiteral("In_Ficha"), QStringLiteral("Nu_CPF_CNPJ")});
    if (mesmoDocumento.Conta(r.exec, Tabela, {QLatin1String(ficha), r.Texto(QStringLiteral("Nu_CPF_CNPJ"))}) != 0)
        r.Problema(QStringLiteral("900990"), campo);
}

// Steps 3 to 6 of sheets 50 and 51A for a document that is given: its length and
// check digits by the kind of person, the declarant's own root, and the count.
void Documento(RegistroCruzado& r, bool ficha51A)
{
    const QString doc = r.Texto(QStringLiteral("Nu_CPF_CNPJ"));
    const int tamanho = TamanhoSemBrancos(doc);
    if (r.Texto(QStringLiteral("In_PF_PJ")) == QLatin1String("02")) {
        if (tamanho != 11 || !ValidaCPF(doc))
            r.Problema(QStringLiteral("900240"), 9);
        else
            DocumentoRepetido(r, ficha51A ? "51A" : "50", 9);
        return;
    }
    bool recusado = false;
    if (tamanho != 14) {
        r.Problema(QStringLiteral("900240"), 9);
        if (!ficha51A)
            return;
        recusado = true;
    } else if (!ValidaCNPJ(doc)) {
        r.Problema(QStringLiteral("900240"), 9);
        recusado = true;
    }
    const QString raiz = Raiz(ficha51A ? doc.trimmed() : doc);
    if (raiz == RaizDeclarante()) {
        r.Problema(QStringLiteral("901000"), 9);
        recusado = true;
    }
    if (!recusado)
        DocumentoRepetido(r, ficha51A ? "51A" : "50", 9);
}

} // namespace

void Regras_50(RegistroCruzado& r)
{
    Pais(r);
    const QString representante = r.Texto(QStringLiteral("Nu_CPF_Representante"));
    if (r.Branco(QStringLiteral("Nu_CPF_CNPJ"))) {
        if (r.Texto(QStringLiteral("Co_Pais")) == QLatin1String("105"))
            r.Problema(QStringLiteral("900900"), 9);
        else if (Branco(representante))
            r.Problema(QStringLiteral("900980"), 9);
    } else {
        Documento(r, false);
    }
    Nome(r, 10, QStringLiteral("900900"));
    Qualificacao(r, false);
    if (Branco(representante))
        return;
    if (!ValidaCPF(representante))
        r.Problema(QStringLiteral("900240"), 14);
    const QString qualificacao = r.Texto(QStringLiteral("In_Qualificacao_Repre"));
    if (qualificacao == QLatin1String("0")) {
        r.Problema(QStringLiteral("900900"), 15);
        return;
    }
    if (r.Texto(QStringLiteral("In_PF_PJ")) == QLatin1String("01") && qualificacao != QLatin1String("1") &&
        qualificacao != QLatin1String("6"))
        r.Problema(QStringLiteral("900975"), 15);
}

void Regras_51A(RegistroCruzado& r)
{
    Pais(r);
    if (r.Branco(QStringLiteral("Nu_CPF_CNPJ"))) {
        if (r.Texto(QStringLiteral("Co_Pais")).trimmed() == QLatin1String("105"))
            r.Problema(QStringLiteral("900900"), 9);
    } else {
        Documento(r, true);
    }
    Nome(r, 10, QStringLiteral("900900"));
    if (ValorNumerico(r.Texto(QStringLiteral("In_Qualificacao_Socio")).trimmed()) == 0) {
        r.Problema(QStringLiteral("900900"), 11);
        return;
    }
    Qualificacao(r, true);
}

void Regras_51B(RegistroCruzado& r)
{
    const QString doc = r.Texto(QStringLiteral("Nu_CPF_CNPJ"));
    if (Branco(doc))
        r.Problema(QStringLiteral("900900"), 7);
    else if (TamanhoSemBrancos(doc) != 11 || !ValidaCPF(doc))
        r.Problema(QStringLiteral("900240"), 7);
    else
        DocumentoRepetido(r, "51B", 7);
    const QString nome = r.Texto(QStringLiteral("No_Nome_Empresarial"));
    if (TamanhoSemBrancos(nome) < 4)
        r.Problema(QStringLiteral("900240"), 8);
    else if (SoDigitos(nome))
        r.Problema(QStringLiteral("900240"), 8);
}

} // namespace importacao

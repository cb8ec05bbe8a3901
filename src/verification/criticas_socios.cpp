// The checks of partners and directors (sheets 50, 51A, 51B), participations in
// affiliated companies (52), successors (53) and income withheld at source (54).
// Repeated documents are counted over the rows read once, by the rule of the sheets'
// own duplicate search: an 11-character CPF by the whole number, a 14-character CNPJ by
// its root among legal-entity rows; a document of any other length is never repeated.

#include "data/criticas.h"
#include "shell/registros.h"
#include "verification/auxiliares.h"
#include "verification/criticas_listas.h"
#include "verification/limites_consultas.h"
#include "verification/pendencias.h"
#include "verification/verificacao.h"

#include <QSet>

using namespace listas;

namespace {

// One table holds the rows of sheets 50, 51A and 51B, so each read has to filter by In_Ficha.
const QString Socios = QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR");

bool Brasil(const Linha& l) { return l.T("Co_Pais") == QLatin1String("105"); }
bool CPF(const QString& doc) { return doc.size() == 11 && ValidaCPF(doc); }
bool CNPJ(const QString& doc) { return doc.size() == 14 && ValidaCNPJ(doc); }
// An empty name is left out, so that it gets the code for a missing name and not also the one for
// a short name.
bool NomeCurto(const QString& nome) { return !nome.isEmpty() && nome.size() <= 3; }

// The repeated documents of one sheet of partners or directors.
class Documentos {
  public:
    // Takes all the rows before any of them is tested. Both rows of a repeated pair are therefore
    // reported, while a set filled during the loop, as in sheet 52, reports only the later one.
    explicit Documentos(const std::vector<Linha>& linhas) {
        for (const Linha& l : linhas) {
            const QString doc = l.T("Nu_CPF_CNPJ");
            cpf_.Soma(doc);
            if (l.T("In_PF_PJ") == QLatin1String("01"))
                raiz_.Soma(doc.left(8));
        }
    }
    // The length of the document chooses the count, not the row's In_PF_PJ. Two CNPJs of
    // legal-entity rows that differ only after the eighth character are repetitions of each other;
    // CPFs must match in full.
    bool Repetido(const QString& doc) const {
        if (doc.size() == 11)
            return cpf_.Repetida(doc);
        if (doc.size() == 14)
            return raiz_.Repetida(doc.left(8));
        return false;
    }

  private:
    Contagem cpf_, raiz_;
};

// The three name tests, each recorded when it holds: the codes are the prefix ("500",
// "510", "511") and the base (80 for a person, 90 for a company) plus 0, 20 and 40.
void CriticaNome(const QString& prefixo, const QString& ficha, const Linha& l, int base) {
    const QString nome = l.T("No_Nome_Empresarial");
    // The number is padded to three digits, which keeps the code at six characters: prefix "500"
    // with 80 gives "500080", and with 80 + 40 gives "500120".
    auto grava = [&](int n) { GravaLinha(prefixo + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')), ficha, l); };
    if (nome.isEmpty())
        grava(base);
    if (NomeCurto(nome))
        grava(base + 20);
    if (NomeNumerico(nome))
        grava(base + 40);
}

// Group 2 of sheet 50 and the same tests of sheet 51A (p "50" or "51").
void CriticaDocumento(const QString& p, const QString& ficha, const Linha& l, const Documentos& docs) {
    const QString doc = l.T("Nu_CPF_CNPJ");
    auto grava = [&](const char* n) { GravaLinha(p + QLatin1String(n), ficha, l); };
    // A partner in Brazil without a document belongs to CriticaBrasilSemDocumento, so nothing is
    // added here. For one abroad the document may be missing, and the name is tested with the
    // codes of a person.
    if (doc.isEmpty()) {
        if (!Brasil(l))
            CriticaNome(p + QLatin1Char('0'), ficha, l, 80);
        return;
    }
    // An invalid number ends the tests of the row: neither the repetition nor the name is looked
    // at after 0030 or 0040.
    if (doc.size() == 11 && !CPF(doc))
        grava("0030");
    else if (doc.size() == 14 && !CNPJ(doc))
        grava("0040");
    else if (doc.size() == 11) {
        // A repeated CPF does not stop the name tests, so the row can get 0050 and a name code
        // together.
        if (docs.Repetido(doc))
            grava("0050");
        CriticaNome(p + QLatin1Char('0'), ficha, l, 80);
    } else if (doc.size() == 14) {
        if (docs.Repetido(doc))
            grava("0070");
        // Compares roots, so any establishment of the declarant is caught, not just the one
        // declaring. It is independent of the repetition test: a row can get both 0070 and 0060.
        if (doc.left(8) == RaizDeclarante())
            grava("0060");
        CriticaNome(p + QLatin1Char('0'), ficha, l, 90);
    }
}

// Group 1 of sheets 50 and 51A: a partner in Brazil without document.
void CriticaBrasilSemDocumento(const QString& p, const QString& ficha, const Linha& l) {
    // The opposite of the empty-document case in CriticaDocumento, which stays silent for Brazil;
    // the two are called one after the other and must keep the same split.
    if (!Brasil(l) || !l.T("Nu_CPF_CNPJ").isEmpty())
        return;
    // "02" is a person and "01" a legal entity; a row with another type gets no code here.
    if (l.T("In_PF_PJ") == QLatin1String("02"))
        GravaLinha(p + QLatin1String("0010"), ficha, l);
    else if (l.T("In_PF_PJ") == QLatin1String("01"))
        GravaLinha(p + QLatin1String("0020"), ficha, l);
}

void VerificaFicha50(const QString&) {
    // The unnamed argument is not used: the code under which issues are recorded comes from the
    // declaration, and an empty one ends the routine before any row is read.
    const QString ficha = CodigoFichaDeclaracao(QStringLiteral("50"));
    if (ficha.isEmpty())
        return;
    const std::vector<Linha> linhas = LeLinhas(Socios, QStringLiteral("In_Ficha = '50'"));
    if (linhas.empty()) {
        GravaFicha(QStringLiteral("500210"), ficha);
        return;
    }
    const Documentos docs(linhas);
    const QString p = QStringLiteral("50");
    const motor::Valor cem = motor::Valor::DeInteiro(100);
    motor::Valor total, votante;
    for (const Linha& l : linhas) {
        CriticaBrasilSemDocumento(p, ficha, l);
        const QString representante = l.T("Nu_CPF_Representante");
        // A partner abroad needs either a document or a representative. With neither, a person
        // gets 500180 and any other type 500185.
        if (!Brasil(l) && l.T("Nu_CPF_CNPJ").isEmpty() && representante.isEmpty())
            GravaLinha(l.T("In_PF_PJ") == QLatin1String("02") ? QStringLiteral("500180") : QStringLiteral("500185"),
                       ficha, l);
        CriticaDocumento(p, ficha, l, docs);
        if (!CampoInformado(l.T("In_Qualificacao_Socio"), 2))
            GravaLinha(QStringLiteral("500140"), ficha, l);
        // The zero test applies only to the total percentage: a partner with no voting share gets
        // no code, while either percentage above 100 does.
        if (l.V("Va_Percentual_Total") == motor::Valor())
            GravaLinha(QStringLiteral("500150"), ficha, l);
        if (l.V("Va_Percentual_Total") > cem)
            GravaLinha(QStringLiteral("500160"), ficha, l);
        if (l.V("Va_Percentual_Votante") > cem)
            GravaLinha(QStringLiteral("500170"), ficha, l);
        // The representative is optional. When one is given, an invalid CPF is reported first and
        // the qualification is tested only under a valid CPF.
        if (!representante.isEmpty() && !CPF(representante))
            GravaLinha(QStringLiteral("500190"), ficha, l);
        else if (!representante.isEmpty() && ValorNumerico(l.T("In_Qualificacao_Repre")) == motor::Valor())
            GravaLinha(QStringLiteral("500200"), ficha, l);
        // Rows that already have issues are summed too, so the totals are those of the whole
        // sheet.
        total += l.V("Va_Percentual_Total");
        votante += l.V("Va_Percentual_Votante");
    }
    // Finds what the row tests cannot: partners of 60 and 50 each pass, but their 110 gives
    // 500220. A sum of exactly 100, or below it, is accepted.
    if (total > cem)
        GravaFicha(QStringLiteral("500220"), ficha);
    if (votante > cem)
        GravaFicha(QStringLiteral("500230"), ficha);
}

// Takes a braced list, so that each call of sheet 51 can name its own columns; a single non-zero
// amount makes the result false.
bool TodosZero(const Linha& l, std::initializer_list<const char*> colunas) {
    for (const char* c : colunas)
        if (l.V(c) != motor::Valor())
            return false;
    return true;
}

void VerificaFicha51(const QString&) {
    const QString ficha = CodigoFichaDeclaracao(QStringLiteral("51"));
    if (ficha.isEmpty())
        return;
    // The declaration decides between the two forms of the sheet. The code it returns selects the
    // rows, the tests and the prefix of the codes, "511" for 51B and "510" for the other.
    const bool b = ficha == QLatin1String("51B");
    const std::vector<Linha> linhas = LeLinhas(Socios, QStringLiteral("In_Ficha = ?"), {ficha});
    if (linhas.empty()) {
        GravaFicha(b ? QStringLiteral("511160") : QStringLiteral("510160"), ficha);
        return;
    }
    const Documentos docs(linhas);
    for (const Linha& l : linhas) {
        const QString doc = l.T("Nu_CPF_CNPJ");
        // This form shares the partner and document tests of sheet 50 under the prefix "51"; the
        // continue keeps its rows away from the 51B tests below.
        if (!b) {
            CriticaBrasilSemDocumento(QStringLiteral("51"), ficha, l);
            CriticaDocumento(QStringLiteral("51"), ficha, l, docs);
            if (!CampoInformado(l.T("In_Qualificacao_Socio"), 2))
                GravaLinha(QStringLiteral("510140"), ficha, l);
            if (TodosZero(l, {"Va_Trabalho", "Va_Lucro", "Va_Juros_Capital", "Va_Rendimentos"}))
                GravaLinha(QStringLiteral("510150"), ficha, l);
            continue;
        }
        // From here on the tests are independent, so one row can collect several codes: a missing
        // document does not spare it the tests of name, qualification and amounts.
        if (doc.isEmpty())
            GravaLinha(QStringLiteral("511010"), ficha, l);
        if (doc.size() == 11 && !CPF(doc))
            GravaLinha(QStringLiteral("511030"), ficha, l);
        // An empty document is never repeated, because Repetido answers false for any length other
        // than 11 and 14.
        if (docs.Repetido(doc))
            GravaLinha(QStringLiteral("511050"), ficha, l);
        // The name is always tested with the base of a person, so the codes are 511080, 511100 and
        // 511120.
        CriticaNome(QStringLiteral("511"), ficha, l, 80);
        if (!CampoInformado(l.T("In_Qualificacao_Socio"), 2))
            GravaLinha(QStringLiteral("511130"), ficha, l);
        if (TodosZero(l, {"Va_Trabalho", "Va_Rendimentos", "Va_IR_Retido_Fonte"}))
            GravaLinha(QStringLiteral("511150"), ficha, l);
    }
}

bool CNPJValido(const QString& cnpj) { return cnpj.size() == 14 && ValidaCNPJ(cnpj); }

void VerificaFicha52(const QString& ficha) {
    const std::vector<Linha> linhas = LeLinhas(QStringLiteral("PJ_COLIGADAS_CONTROLADAS"));
    if (linhas.empty()) {
        GravaFicha(QStringLiteral("520130"), ficha);
        return;
    }
    const motor::Valor cem = motor::Valor::DeInteiro(100);
    // Holds the roots accepted so far. Of two companies with the same root, the first passes and
    // the second gets 520040.
    QSet<QString> raizes;
    for (const Linha& l : linhas) {
        const QString cnpj = l.T("Nu_CNPJ");
        // A missing CNPJ is an issue only for a company in Brazil; one abroad passes without a
        // code and goes on to the name tests.
        if (cnpj.isEmpty()) {
            if (Brasil(l))
                GravaLinha(QStringLiteral("520010"), ficha, l);
        } else if (!CNPJValido(cnpj)) {
            GravaLinha(QStringLiteral("520020"), ficha, l);
        } else if (cnpj.left(8) == RaizDeclarante()) {
            GravaLinha(QStringLiteral("520030"), ficha, l);
        } else if (raizes.contains(cnpj.left(8))) {
            GravaLinha(QStringLiteral("520040"), ficha, l);
        } else {
            raizes.insert(cnpj.left(8));
        }
        const QString nome = l.T("No_Empresarial");
        // A second chain, run whatever the CNPJ gave, so a row gets at most two codes. Only the
        // first that applies is recorded: with both percentages at 150, 520100 hides 520110 until
        // the total is corrected.
        const char* codigo = nome.isEmpty()                                   ? "520050"
                             : nome.size() < 4                                ? "520060"
                             : NomeNumerico(nome)                             ? "520070"
                             : l.V("Va_Total") == motor::Valor()              ? "520080"
                             : l.V("Va_Percentual_Total") == motor::Valor()   ? "520090"
                             : l.V("Va_Percentual_Total") > cem               ? "520100"
                             : l.V("Va_Percentual_Votante") > cem             ? "520110"
                                                                              : nullptr;
        if (codigo)
            GravaLinha(QString::fromLatin1(codigo), ficha, l);
    }
}

void VerificaFicha53(const QString&) {
    const RegDeclaracao& d = Declaracao_Atual;
    // Tested before anything is read, so a declaration in situation "0" does not even get the code
    // for an empty sheet.
    if (d.In_Situacao_Declaracao == "0")
        return;
    const QString ficha = CodigoFichaDeclaracao(QStringLiteral("53"));
    if (ficha.isEmpty())
        return;
    const std::vector<Linha> linhas = LeLinhas(QStringLiteral("PJ_DADOS_SUCESSORAS"));
    if (linhas.empty()) {
        GravaFicha(QStringLiteral("530100"), ficha);
        return;
    }
    // Successors with the same root; the root is counted for full 14-character CNPJs.
    Contagem raizes;
    // A pass of its own, because the loop below has to know about later rows in order to report
    // the first of two equal roots.
    for (const Linha& l : linhas)
        if (l.T("Nu_CNPJ_Sucessora").size() == 14)
            raizes.Soma(l.T("Nu_CNPJ_Sucessora").left(8));
    // Under events "2" and "3" there can be just one successor: every row after the first gets
    // 530040 and the percentages are not looked at.
    const bool unica = d.In_Evento == "2" || d.In_Evento == "3";
    const motor::Valor cem = motor::Valor::DeInteiro(100);
    motor::Valor soma;
    bool primeira = true;
    for (const Linha& l : linhas) {
        const QString cnpj = l.T("Nu_CNPJ_Sucessora");
        if (unica) {
            if (!primeira)
                GravaLinha(QStringLiteral("530040"), ficha, l);
        } else {
            if (cnpj.size() == 14 && raizes.Repetida(cnpj.left(8)))
                GravaLinha(QStringLiteral("530040"), ficha, l);
            // Where several successors are possible, none may have zero or the whole: 0 gives
            // 530080 and 100 gives 530090. The value joins the sum in either case.
            const motor::Valor pct = l.V("Va_Percentual_Patrimonio_Liquido");
            if (pct == motor::Valor())
                GravaLinha(QStringLiteral("530080"), ficha, l);
            else if (pct >= cem)
                GravaLinha(QStringLiteral("530090"), ficha, l);
            soma += pct;
        }
        primeira = false;
        const QString nome = l.T("No_Empresarial");
        // The identification is tested under every event, with one code at most, in addition to
        // those recorded above for the same row.
        const char* codigo = cnpj.isEmpty()                        ? "530010"
                             : !CNPJValido(cnpj)                   ? "530020"
                             : cnpj.left(8) == RaizDeclarante()    ? "530030"
                             : nome.isEmpty()                      ? "530050"
                             : nome.size() <= 3                    ? "530060"
                             : NomeNumerico(nome)                  ? "530070"
                                                                   : nullptr;
        if (codigo)
            GravaLinha(QString::fromLatin1(codigo), ficha, l);
    }
    // Event "5" needs exactly 100 in all: three successors of 33.33 add up to 99.99 and give
    // 530120. Event "6" must stay below 100: 60 and 30 pass, 60 and 40 give 530125.
    if (d.In_Evento == "5" && soma != cem)
        GravaPendencia(QStringLiteral("530120"), ficha, {.linha = 0});
    else if (d.In_Evento == "6" && soma >= cem)
        GravaPendencia(QStringLiteral("530125"), ficha, {.linha = 0});
}

// The revenue codes of sheet 54 by the amount that a withholding under them must have.
const QSet<QString> CodigosIRRF = {"0916", "0924", "1708", "3277", "3426", "5204", "5232", "5273", "5557", "5706",
                                   "5928", "5936", "5944", "6800", "6813", "8045", "8468", "9385", "9999"};
const QSet<QString> CodigosCSLL = {"5952", "5987", "9998"};
// Consulted only for payers marked as public bodies; the two sets above are consulted only for the
// others.
const QSet<QString> CodigosCSLLOrgao = {"4085", "4397"};

void VerificaFicha54(const QString&) {
    const QString ficha = CodigoFichaDeclaracao(QStringLiteral("54"));
    if (ficha.isEmpty())
        return;
    const QString tabela = QStringLiteral("PJ_IR_FONTE");
    const motor::Valor zero;
    QSet<QString> pares;
    // A sheet without rows gets no code of its own: the loop does nothing and only the capacity
    // check runs.
    for (const Linha& l : LeLinhas(tabela)) {
        const QString cnpj = l.T("Nu_CNPJ");
        const QString nome = l.T("No_Fonte_Pagadora");
        const QString receita = l.T("Co_Receita_IRRF");
        // The key is the revenue code with the whole CNPJ, so one payer may appear once under each
        // code, and two establishments of it under the same code.
        const QString par = receita + QLatin1Char('|') + cnpj;
        const char* codigo = cnpj.isEmpty()                          ? "540010"
                             : !CNPJValido(cnpj)                     ? "540020"
                             : nome.isEmpty()                        ? "540030"
                             : nome.size() <= 3                      ? "540040"
                             : NomeNumerico(nome)                    ? "540050"
                             : ValorNumerico(receita) == zero        ? "540060"
                             : pares.contains(par)                   ? "540070"
                                                                     : nullptr;
        // A row whose identification fails is not remembered as a pair, and its amounts are not
        // tested.
        if (codigo) {
            GravaLinha(QString::fromLatin1(codigo), ficha, l);
            continue;
        }
        // Remembered before the amounts are tested: a row that fails below still makes a later row
        // with the same pair a repetition.
        pares.insert(par);
        // These four are true when the amount is zero, that is, when it is missing.
        const bool bruto = l.V("Va_Rendimento_Bruto") == zero;
        const bool irrf = l.V("Va_IRRF") == zero;
        const bool csll = l.V("Va_CSLLRF") == zero;
        const bool prev = l.V("Va_ContPrev") == zero;
        // For a payer that is not a public body, the revenue code chooses the one withholding that
        // must be filled. Code "1708" with no Va_IRRF gives 540110; a code in none of the groups
        // needs only the gross income.
        if (ValorNumerico(l.T("In_Orgao_Publico")) != motor::Valor::DeInteiro(1)) {
            if (bruto)
                codigo = "540090";
            else if (CodigosIRRF.contains(receita))
                codigo = irrf ? "540110" : nullptr;
            else if (CodigosCSLL.contains(receita))
                codigo = csll ? "540120" : nullptr;
            else if (receita == QLatin1String("2631"))
                codigo = prev ? "540105" : nullptr;
        } else if (cnpj.left(8) == RaizDeclarante()) {
            // Goes ahead of the amounts, so a public body with the declarant's own root gets this
            // code even when the gross income is zero.
            codigo = "540080";
        } else if (bruto) {
            codigo = "540090";
        } else if (CodigosCSLLOrgao.contains(receita)) {
            codigo = csll ? "540120" : nullptr;
        } else if (receita == QLatin1String("2640")) {
            codigo = prev ? "540105" : nullptr;
        } else if (irrf && csll) {
            // The remaining codes of public bodies need just one of the two: a zero Va_IRRF passes
            // when Va_CSLLRF is filled.
            codigo = "540100";
        }
        if (codigo)
            GravaLinha(QString::fromLatin1(codigo), ficha, l);
    }
    // Gross income is not among the columns passed, only the three withheld amounts.
    CriticaCapacidade(QStringLiteral("54"), tabela, {"Va_IRRF", "Va_CSLLRF", "Va_ContPrev"});
}

} // namespace

void Registra_Criticas_Socios() {
    using listas::RegistraRotina;
    RegistraRotina("50", VerificaFicha50);
    // One routine answers for both 51A and 51B; it finds out which applies through
    // CodigoFichaDeclaracao.
    RegistraRotina("51", VerificaFicha51);
    RegistraRotina("52", VerificaFicha52);
    RegistraRotina("53", VerificaFicha53);
    RegistraRotina("54", VerificaFicha54);
}

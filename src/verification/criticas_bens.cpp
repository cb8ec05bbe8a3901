// The checks of assets abroad (sheet 55), investment funds (56), electoral donations
// (57), the trading-company sheets (58 and 59) and the revenue by establishment (60).
// Repeated beneficiaries, roots, goods codes and establishments are found among the
// rows read once.

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "shell/registros.h"
#include "special_sheets/recb_rotinas.h"
#include "verification/auxiliares.h"
#include "verification/criticas_listas.h"
#include "verification/limites_consultas.h"
#include "verification/pendencias.h"
#include "verification/verificacao.h"

#include <QSet>

using namespace listas;

namespace {

// The length is tested first, so ValidaCNPJ receives only texts of 14 characters from here.
bool CNPJValido(const QString& cnpj) { return cnpj.size() == 14 && ValidaCNPJ(cnpj); }
const motor::Valor Zero;

// The asset types of the code table, read once per check.
QSet<QString> TiposDeBem() {
    // Codes are trimmed because the set is searched by exact text; padding in the table would make
    // a known type look unknown.
    QSet<QString> tipos;
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select Co_Tipo_Bem from CB_TIPO_BEM"),
                                                 db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        tipos.insert(rs.Valor(0).toString().trimmed());
    return tipos;
}

void VerificaFicha55(const QString& ficha) {
    const QString tabela = QStringLiteral("PJ_BENS_EXTERIOR");
    const std::vector<Linha> linhas = LeLinhas(tabela);
    if (linhas.empty())
        GravaFicha(QStringLiteral("550055"), ficha);
    // Neither the code table nor the sum is queried when the sheet has no rows.
    const QSet<QString> tipos = linhas.empty() ? QSet<QString>() : TiposDeBem();
    // The sum covers the whole sheet, not one row, and exactly 10,000 is enough to avoid the
    // message.
    const bool poucoNoAno = !linhas.empty() && SomaCamposCondicao(tabela, QStringLiteral("Va_AnoCalendario")) <
                                                   motor::Valor::DeInteiro(10000);
    for (const Linha& l : linhas) {
        // The type is checked apart from the chain below, so one row can get two messages. "0000"
        // is refused even if the code table holds it.
        const QString tipo = l.T("Co_Tipo_Bem");
        if (tipo.isEmpty())
            GravaLinha(QStringLiteral("550010"), ficha, l);
        else if (!tipos.contains(tipo) || tipo == QLatin1String("0000"))
            GravaLinha(QStringLiteral("550015"), ficha, l);
        const QString descricao = l.T("No_Descricao");
        const bool semValor = l.V("Va_AnoCalendario") == Zero && l.V("Va_AnoAnterior") == Zero;
        // Only the first failure of the chain is recorded. The sheet-level "550060" stands at its
        // end, so it comes up only when some row has a country, a description of at least 3
        // characters and a nonzero amount.
        if (l.T("No_Pais").isEmpty())
            GravaLinha(QStringLiteral("550020"), ficha, l);
        else if (descricao.isEmpty())
            GravaLinha(QStringLiteral("550030"), ficha, l);
        else if (descricao.size() < 3)
            GravaLinha(QStringLiteral("550040"), ficha, l);
        else if (semValor)
            GravaLinha(QStringLiteral("550050"), ficha, l);
        else if (poucoNoAno)
            GravaFicha(QStringLiteral("550060"), ficha);
    }
    CriticaCapacidade(ficha, tabela, {"Va_AnoAnterior", "Va_AnoCalendario"});
}

// A date of 8 characters that is a date.
bool Data8(const QString& data) { return data.size() == 8 && ValidaData(data); }
// X is earlier than Y.
bool Antes(const QString& x, const QString& y) { return ComparaDatas(x, y, 8, 0) == 2; }
// X is later than Y.
bool Depois(const QString& x, const QString& y) { return ComparaDatas(x, y, 8, 0) == 1; }

void VerificaFicha56(const QString& ficha) {
    const std::vector<Linha> linhas = LeLinhas(QStringLiteral("PJ_FUNDOS_CLUBES_INVESTIMENTO"));
    if (linhas.empty()) {
        GravaFicha(QStringLiteral("560150"), ficha);
        return;
    }
    const RegDeclaracao& d = Declaracao_Atual;
    const bool normal = d.In_Situacao_Declaracao == "0";
    // The declaration keeps the ends of its period without a year. The calendar year completes
    // them in the normal situation, the exercise year in the others: "0101" with year "2013"
    // becomes "01012013", the 8-character form Antes and Depois compare.
    const QString ano = normal ? AnoCalendarioAtual : AnoExercicioAtual;
    const QString inicio = d.Da_Periodo_Inicial.trimmed() + ano;
    const QString fim = d.Da_Periodo_Final.trimmed() + ano;
    const int anoCalendario = AnoCalendarioAtual.toInt();
    // Roots (the first 8 digits) of the funds accepted so far. A repeated root is reported on the
    // later rows, not on the first one, and a CNPJ that failed an earlier test is not remembered.
    QSet<QString> raizes;
    for (const Linha& l : linhas) {
        // Every message of a row goes through here with the row's order number; numero is given
        // only by the messages whose text needs a year.
        auto grava = [&](const char* c, std::optional<int> numero = {}) {
            GravaPendencia(QString::fromLatin1(c), ficha, {.linha = l.Ordem(), .numero = numero});
        };
        const QString cnpj = l.T("Nu_CNPJ_Fundo");
        if (cnpj.isEmpty())
            grava("560010");
        else if (!CNPJValido(cnpj))
            grava("560020");
        else if (cnpj.left(8) == RaizDeclarante())
            grava("560025");
        else if (raizes.contains(cnpj.left(8)))
            grava("560028");
        else
            raizes.insert(cnpj.left(8));

        const QString abertura = l.T("Da_Abertura");
        const QString encerramento = l.T("Data_Encerramento");
        // One message at most from this chain, in the order of the fields. A malformed closing
        // date is reported only if all before it is right, and an empty one is accepted, since a
        // fund may still be open.
        if (ValorNumerico(l.T("Nu_Quotista")) == Zero)
            grava("560030");
        else if (ValorNumerico(l.T("Nu_Quotas")) == Zero)
            grava("560040");
        else if (l.V("Va_Patrimonio") == Zero)
            grava("560050");
        else if (abertura.isEmpty())
            grava("560060");
        else if (!Data8(abertura))
            grava("560070");
        else if (!encerramento.isEmpty() && !Data8(encerramento))
            grava("560080");

        // The opening date is compared only when it is a real date; a bad one belongs to the chain
        // above. In the normal situation it must lie from 01/01/1951 to 31 December of the
        // calendar year; in the others it may not be later than the event date.
        const bool aberta = Data8(abertura);
        if (aberta && !normal && Depois(abertura, d.Da_Evento.trimmed()))
            grava("560090");
        else if (aberta && normal && Depois(abertura, QStringLiteral("3112") + AnoCalendarioAtual))
            grava("560130", anoCalendario);
        else if (aberta && normal && Antes(abertura, QStringLiteral("01011951")))
            grava("560160");
        // No closing date, or a malformed one, leaves nothing to compare. The period tests below
        // don't need the opening date; only the last one, closing before opening, does.
        if (!Data8(encerramento))
            continue;
        // The year of the period is the number of "560110" in either situation, so
        // that its text never takes the line for it.
        if (Antes(encerramento, inicio))
            grava("560100");
        else if (Depois(encerramento, fim))
            grava("560110", ano.toInt());
        else if (aberta && Antes(encerramento, abertura))
            grava("560120");
    }
}

void VerificaFicha57(const QString& ficha) {
    const std::vector<Linha> linhas = LeLinhas(QStringLiteral("PJ_DOACOES_ELEITORAIS"));
    if (linhas.empty()) {
        GravaFicha(QStringLiteral("570090"), ficha);
        return;
    }
    // Counted in a first pass, because a row's verdict depends on rows after it as well as before
    // it. The "|" in the keys keeps the CNPJ and the code from running together.
    Contagem cnpjs, tipos, formas;
    for (const Linha& l : linhas) {
        const QString cnpj = l.T("Nu_CNPJ_Beneficiario");
        // Rows without a CNPJ are not counted, so they aren't taken for repetitions of one
        // another.
        if (cnpj.isEmpty())
            continue;
        cnpjs.Soma(cnpj, l.Ordem());
        tipos.Soma(cnpj + QLatin1Char('|') + l.T("Co_Tipo_Beneficiario"), l.Ordem());
        formas.Soma(cnpj + QLatin1Char('|') + l.T("Co_Forma_Doacao"), l.Ordem());
    }
    for (const Linha& l : linhas) {
        const QString cnpj = l.T("Nu_CNPJ_Beneficiario");
        const QString tipo = l.T("Co_Tipo_Beneficiario");
        const QString forma = l.T("Co_Forma_Doacao");
        const int n = l.Ordem();
        // True when the same beneficiary appears in another row, which is allowed in itself; the
        // type and the form decide below whether the two rows agree.
        const bool outra = !cnpj.isEmpty() && cnpjs.Outra(cnpj, n);
        // The first condition that holds gives the row's only message. The two repetition tests
        // run opposite ways: "570070" when the other rows of the CNPJ all have another type,
        // "570080" when one of them has the same form. Two rows of one CNPJ with types "01" and
        // "02" both get "570070"; with one type and forms "01" and "02" they pass, and with form
        // "01" twice both get "570080".
        const char* codigo = cnpj.isEmpty()                                                   ? "570010"
                             : !CNPJValido(cnpj)                                              ? "570020"
                             : cnpj.left(8) == RaizDeclarante()                               ? "570030"
                             : !CampoInformado(tipo, 2)                                       ? "570040"
                             : outra && !tipos.Outra(cnpj + QLatin1Char('|') + tipo, n)       ? "570070"
                             : !CampoInformado(forma, 2)                                      ? "570050"
                             : outra && formas.Outra(cnpj + QLatin1Char('|') + forma, n)      ? "570080"
                             : l.V("Valor") == Zero                                           ? "570060"
                                                                                              : nullptr;
        // A null code means the row passed every test.
        if (codigo)
            GravaLinha(QString::fromLatin1(codigo), ficha, l);
    }
}

// A goods code of at least 8 characters, digits only.
bool NCMBemFormado(const QString& ncm) { return ncm.size() >= 8 && ClassificaCaracteres(ncm) == 1; }

// Sheets 58 and 59: one pattern over two sets of columns.
void VerificaComercial(const QString& ficha) {
    // Registered for both sheets, so ficha picks the table, the columns and the start of each
    // message code: "59" with "0020" gives "590020".
    const bool compras = ficha == QLatin1String("58");
    const QString tabela = compras ? QStringLiteral("PJ_DETALHAMENTO_EXPORTACOES_CE") : QStringLiteral("PJ_VENDAS_CE");
    const char* campoCNPJ = compras ? "Nu_CNPJ_Prod_Vendedor" : "Nu_CNPJ_CE";
    const std::vector<const char*> valores =
        compras ? std::vector<const char*>{"Valor_Compra", "Valor_Exportado"} : std::vector<const char*>{"Va_Venda"};
    const std::vector<Linha> linhas = LeLinhas(tabela);
    auto codigo = [&](const char* final) { return ficha + QLatin1String(final); };
    if (linhas.empty()) {
        GravaFicha(codigo("0090"), ficha);
        return;
    }
    // The pair of CNPJ and goods code must be unique: one company may appear many times with
    // different goods, and the same goods with different companies.
    Contagem pares;
    for (const Linha& l : linhas)
        pares.Soma(l.T(campoCNPJ) + QLatin1Char('|') + l.T("Co_NCM"), l.Ordem());
    for (const Linha& l : linhas) {
        const QString cnpj = l.T(campoCNPJ);
        const QString ncm = l.T("Co_NCM");
        if (cnpj.isEmpty())
            GravaLinha(codigo("0010"), ficha, l);
        else if (!CNPJValido(cnpj))
            GravaLinha(codigo("0020"), ficha, l);
        else if (cnpj.left(8) == RaizDeclarante())
            GravaLinha(codigo("0030"), ficha, l);
        else if (ncm.isEmpty())
            GravaLinha(codigo("0040"), ficha, l);
        else if (!NCMBemFormado(ncm))
            GravaLinha(codigo("0050"), ficha, l);
        // The amounts are judged together: on sheet 58 a row fails only if both purchase and
        // export are zero, so 0 and 100 pass. This is separate from the chain above, and a row can
        // get a message from each. A repeated pair is looked for only when there is some amount.
        bool zero = true;
        for (const char* v : valores)
            zero = zero && l.V(v) == Zero;
        if (zero)
            GravaLinha(codigo("0070"), ficha, l);
        else if (pares.Outra(cnpj + QLatin1Char('|') + ncm, l.Ordem()))
            GravaLinha(codigo("0080"), ficha, l);
    }
    // Runs over the same columns as the zero test, once for the sheet, after the rows.
    CriticaCapacidade(ficha, tabela, valores);
}

// Sheet 60: every declaration that holds it. Its rows must add up to the company's
// gross revenue total, which the program derives from other sheets.
void VerificaFicha60(const QString&) {
    // The full code is looked up here instead of taken from the argument; an empty one means the
    // declaration has no sheet 60, and nothing is checked.
    const QString ficha = CodigoFichaDeclaracao(QStringLiteral("60"));
    if (ficha.isEmpty())
        return;
    const QString tabela = QStringLiteral("PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA");
    const QString coluna = QStringLiteral("Va_Receita_Bruta");
    // Filled in by the calculation of the total and read later by capacidade.
    bool estouro = false;
    const motor::Valor total = Calcula_Receita_Bruta_Total(estouro);
    const std::vector<Linha> linhas = LeLinhas(tabela);
    const motor::Valor soma = SomaCamposCondicao(tabela, coluna);
    // The column's capacity, or else the total's, under the fixed code of the sheet.
    const auto capacidade = [&] {
        // The qualifier picks the function of listas over the global one of the same name in
        // auxiliares.h. At most one of the two messages is recorded, the column's before the
        // total's.
        if (listas::ForaDeCapacidade(soma))
            GravaFicha(QStringLiteral("001450"), QStringLiteral("60"));
        else if (estouro)
            GravaFicha(QStringLiteral("600080"), QStringLiteral("60"));
    };
    // The difference is reported only when there are rows; a sheet without rows gets "600060"
    // instead, and only if the total is above zero.
    if (!linhas.empty() && soma != total)
        GravaFicha(QStringLiteral("600070"), ficha);
    if (linhas.empty() && total > Zero) {
        GravaFicha(QStringLiteral("600060"), ficha);
        // This path returns early, so the capacity check that closes the routine has to run here
        // too.
        capacidade();
        return;
    }
    // Counted before the second loop, so that both rows of a repeated pair are found, not just the
    // later one.
    Contagem estabelecimentos;
    for (const Linha& l : linhas)
        estabelecimentos.Soma(l.T("Nu_CNPJ_Estabelecimento"), l.Ordem());
    for (const Linha& l : linhas) {
        const QString estabelecimento = l.T("Nu_CNPJ_Estabelecimento");
        // The column holds only what follows the declarant's 8-digit root, so the two are joined
        // before validation: "11222333" and "000181" make a full 14-digit CNPJ.
        if (estabelecimento.isEmpty())
            GravaLinha(QStringLiteral("600010"), ficha, l);
        else if (!ValidaCNPJ((RaizDeclarante() + l.Bruto("Nu_CNPJ_Estabelecimento")).trimmed()))
            GravaLinha(QStringLiteral("600020"), ficha, l);
        // Establishment, CNAE and amount are tested separately, so a row can get up to three
        // messages; a repeated establishment is reported only when the amount is not zero.
        if (l.T("Co_CNAE").isEmpty())
            GravaLinha(QStringLiteral("600030"), ficha, l);
        if (l.V("Va_Receita_Bruta") == Zero)
            GravaLinha(QStringLiteral("600040"), ficha, l);
        else if (estabelecimentos.Outra(estabelecimento, l.Ordem()))
            GravaLinha(QStringLiteral("600050"), ficha, l);
    }
    capacidade();
}

} // namespace

// The routines above are local to this source and are reached only through this registration,
// which must run before the verification looks them up. Sheets 58 and 59 share one routine.
void Registra_Criticas_Bens() {
    using listas::RegistraRotina;
    RegistraRotina("55", VerificaFicha55);
    RegistraRotina("56", VerificaFicha56);
    RegistraRotina("57", VerificaFicha57);
    RegistraRotina("58", VerificaComercial);
    RegistraRotina("59", VerificaComercial);
    RegistraRotina("60", VerificaFicha60);
}

// The checks of the IPI credits and debits (sheets 21 and 22), senders and
// recipients (23 and 25) and goods and inputs (24 and 26) of one establishment.

#include "verification/criticas_ipi.h"

#include "shell/registros.h"
#include "verification/auxiliares.h"
#include "verification/pendencias.h"

#include <algorithm>

namespace ipi {

void Grava(const QString& codigo, const QString& ficha, const Estabelecimento& e, const OpcoesPendencia& o) {
    // The caller's options are copied and then given the label, which replaces any establishment
    // already set in them.
    OpcoesPendencia opcoes = o;
    opcoes.estabelecimento = e.rotulo;
    GravaPendencia(codigo, ficha, opcoes);
}

namespace {

using motor::Valor;

// Gates the consistency checks between sheets; the capacity checks run whatever the situation.
bool Normal() { return Declaracao_Atual.In_Situacao_Declaracao == "0"; }

// Lines 1 + 2 + 7 + 8 of columns 1 and 2 of sheet 21 (credits) or 22 (debits).
Valor SomaCreditosDebitos(const Estabelecimento& e, const QString& ficha) {
    // Column 3 takes no part. Amounts add with their signs, and a sheet without rows gives 0,
    // which callers read as nothing declared.
    Valor soma;
    for (const CreditoDebito& c : e.creditos)
        if (c.ficha == ficha && (c.coluna == 1 || c.coluna == 2))
            soma += c.l[1] + c.l[2] + c.l[7] + c.l[8];
    return soma;
}

Valor SomaItens(const Estabelecimento& e, const QString& ficha) {
    // The list mixes the rows of sheets 23 to 26, so the sheet code has to select them.
    Valor soma;
    for (const Item& i : e.itens)
        if (i.ficha == ficha)
            soma += i.valor;
    return soma;
}

// The value of the line in the first row of the column; 0 without one.
Valor ValorColuna(const Estabelecimento& e, const QString& ficha, int linha, int coluna) {
    for (const CreditoDebito& c : e.creditos)
        if (c.ficha == ficha && c.coluna == coluna)
            return c.l[linha];
    return {};
}

QString TituloColunaIPI(int coluna, const QString& ficha) {
    static const char* const titulos[2][3] = {
        {"Coluna Com Créditos", "Coluna Sem Créditos", "Coluna IPI Creditado"},
        {"Coluna Com Débitos", "Coluna Sem Débitos", "Coluna IPI Debitado"}};
    // Any other sheet or a column outside 1 to 3 gives an empty title instead of an index outside
    // the table.
    const int f = ficha == QLatin1String("21") ? 0 : ficha == QLatin1String("22") ? 1 : -1;
    if (f < 0 || coluna < 1 || coluna > 3)
        return {};
    return QString::fromUtf8(titulos[f][coluna - 1]);
}

// Takes the sum of a whole sheet, so the issue names "Total" and no line.
void CapacidadeTotal(const Estabelecimento& e, const QString& ficha, Valor soma) {
    if (ForaDeCapacidade(soma))
        Grava(QStringLiteral("001450"), ficha, e, {.sequencia = QStringLiteral("Total")});
}

} // namespace

void CriticaCreditosDebitos(const Estabelecimento& e, const QString& s) {
    const bool credito = s == QLatin1String("21");
    // The sheet is also the prefix of the issue code: "21" and "0030" give "210030".
    const auto codigo = [&](const char* sufixo) { return s + QLatin1String(sufixo); };
    const bool normal = Normal();
    // Sheet 21 is matched with sheets 23 and 24, sheet 22 with 25 and 26. Here the items have a
    // value and the sheet has none; CriticaRemetentes and CriticaMercadorias test the opposite
    // case.
    if (normal && SomaCreditosDebitos(e, s) == Valor{}) {
        if (SomaItens(e, credito ? QStringLiteral("23") : QStringLiteral("25")) != Valor{})
            Grava(codigo("0030"), s, e);
        if (SomaItens(e, credito ? QStringLiteral("24") : QStringLiteral("26")) != Valor{})
            Grava(codigo("0040"), s, e);
    }
    // ValorColuna gives 0 for a missing row, so without this test an empty sheet would be reported
    // as differing from sheet 20.
    const bool temLinhas =
        std::any_of(e.creditos.begin(), e.creditos.end(), [&](const CreditoDebito& c) { return c.ficha == s; });
    if (normal && temLinhas) {
        Valor saldo20;
        for (const Saldo& x : e.saldos)
            saldo20 += credito ? x.l3 : x.l2;
        if (saldo20 != ValorColuna(e, s, credito ? 18 : 19, 3))
            Grava(codigo("0010"), s, e);
        static const int linhas21[] = {1, 2, 3, 4, 5, 7, 8, 10};
        static const int linhas22[] = {1, 2, 3, 4, 5};
        // The tax in column 3 may not exceed the base in column 1: 100 against 120 is an issue.
        // One such line is enough, and the code is recorded once for the sheet.
        const auto acima = [&](int l) { return ValorColuna(e, s, l, 1) < ValorColuna(e, s, l, 3); };
        if (credito ? std::any_of(std::begin(linhas21), std::end(linhas21), acima)
                    : std::any_of(std::begin(linhas22), std::end(linhas22), acima))
            Grava(codigo("0020"), s, e);
    }
    for (const CreditoDebito& c : e.creditos) {
        if (c.ficha != s)
            continue;
        const auto& l = c.l;
        const auto total = [&](int linha, Valor v) {
            if (ForaDeCapacidade(v))
                Grava(QStringLiteral("001450"), s, e, {.sequencia = TituloColunaIPI(c.coluna, s), .linha = linha});
        };
        total(6, l[1] + l[2] + l[3] + l[4] + l[5]);
        if (credito) {
            total(12, l[6] + l[11]);
            if (c.coluna == 1 || c.coluna == 3)
                total(11, l[7] + l[8] + l[10]);
            else if (c.coluna == 2)
                total(11, l[7] + l[8] + l[9] + l[10]);
            if (c.coluna == 3) {
                total(17, l[13] + l[14] + l[15] + l[16]);
                total(18, l[12] + l[17]);
            }
        } else if (c.coluna == 1) {
            total(12, l[6]);
        } else if (c.coluna == 2) {
            total(11, l[7] + l[8] + l[9] + l[10]);
            total(12, l[6] + l[11]);
        } else if (c.coluna == 3) {
            total(12, l[6]);
            total(18, l[13] + l[14] + l[15] + l[16] + l[17]);
            total(19, l[12] + l[18]);
        }
    }
}

void CriticaRemetentes(const Estabelecimento& e, const QString& s) {
    const auto codigo = [&](const char* sufixo) { return s + QLatin1String(sufixo); };
    // Tests for anything but "1", whereas Normal() asks for "0".
    if (Declaracao_Atual.In_Situacao_Declaracao != "1") {
        std::vector<const Item*> itens;
        QHash<QString, int> repetidos; // rows by stored document
        for (const Item& i : e.itens)
            if (i.ficha == s) {
                itens.push_back(&i);
                ++repetidos[i.documento];
            }
        // Brings equal documents together with the lowest order number first, so remembering a
        // single document is enough to handle each group once.
        std::stable_sort(itens.begin(), itens.end(), [](const Item* a, const Item* b) {
            return std::pair(a->documento, a->n) < std::pair(b->documento, b->n);
        });
        // Documents of zeros alone are exempt from the check digits and from the repeat test.
        const QString zeros11(11, QLatin1Char('0')), zeros14(14, QLatin1Char('0'));
        QString lembrado;
        for (const Item* i : itens) {
            const QString doc = i->documento.trimmed();
            const OpcoesPendencia linha{.linha = i->n};
            // A document of 12 characters fails by its length. A blank one is not reported here
            // but below, as an incomplete row.
            if ((doc.size() == 14 && doc != zeros14 && !CriticaCNPJ(doc).isEmpty()) ||
                (doc.size() == 11 && doc != zeros11 && !CPFValido(doc)) ||
                (doc.size() != 0 && doc.size() != 11 && doc.size() != 14))
                Grava(codigo("0020"), s, e, linha);
            // A document in rows 2, 5 and 9 is handled at row 2, which records 0030 for 5 and 9;
            // lembrado then stops those rows from repeating it.
            if (!doc.isEmpty() && doc != zeros11 && doc != zeros14 && doc != lembrado &&
                repetidos.value(i->documento) > 1) {
                lembrado = doc;
                // Every row of the document after this one, the first in order.
                for (const Item* j : itens)
                    if (j != i && j->documento == i->documento)
                        Grava(codigo("0030"), s, e, {.linha = j->n});
            }
            if (doc.isEmpty() || i->valor == Valor{} || i->st.trimmed().isEmpty())
                Grava(codigo("0040"), s, e, linha);
        }
        // The sheet has no value while the matching sheet 21 or 22 declares some.
        if (SomaItens(e, s) == Valor{} &&
            SomaCreditosDebitos(e, s == QLatin1String("23") ? QStringLiteral("21") : QStringLiteral("22")) != Valor{})
            Grava(codigo("0050"), s, e);
    }
    CapacidadeTotal(e, s, SomaItens(e, s));
}

void CriticaMercadorias(const Estabelecimento& e, const QString& s) {
    const auto codigo = [&](const char* sufixo) { return s + QLatin1String(sufixo); };
    if (Normal()) {
        for (const Item& i : e.itens) {
            if (i.ficha != s)
                continue;
            const QString ncm = i.ncm.trimmed();
            if (ncm.isEmpty() || i.nome.trimmed().isEmpty() || i.valor == Valor{} || i.st.trimmed().isEmpty())
                Grava(codigo("0030"), s, e, {.linha = i.n});
            // A code of 7 characters or fewer is too short; a blank one is reported only as an
            // incomplete row.
            if (!ncm.isEmpty() && ncm.size() <= 7)
                Grava(codigo("0020"), s, e, {.linha = i.n});
        }
        if (SomaItens(e, s) == Valor{} &&
            SomaCreditosDebitos(e, s == QLatin1String("24") ? QStringLiteral("21") : QStringLiteral("22")) != Valor{})
            Grava(codigo("0040"), s, e);
    }
    // Stands outside the condition, so the total is measured in every situation.
    CapacidadeTotal(e, s, SomaItens(e, s));
}

} // namespace ipi

// Exports through a trading company (58), sales to trading companies (59) and the
// gross revenue of each establishment (60).

#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"
#include "printing/lista_impressao.h"
#include "shell/impressao.h"
#include "shell/utilitarios.h"

namespace {

using namespace lista;

// Prints the order number from field N joined to the label, then the document number on the same
// line, moved to the given column so that the numbers line up under one another whatever the
// label's length.
void Inicio_Bloco(db::Recordset& rs, const char* rotulo, const QString& documento,
                  double coluna) {
    Fonte_Bloco();
    Inicio_Linha(Ordem(rs.Valor(QStringLiteral("N")), 4) + QString::fromUtf8(rotulo));
    // With no document number the cursor stays where the label left it, and the Print below still
    // runs, because it is what ends the line.
    if (!documento.isEmpty())
        P().CurrentX = Coluna(coluna);
    P().Print(documento);
}

// One blank line and a further half step down separate this record from the next.
void Fim_Bloco() {
    P().Print(QString());
    P().CurrentY += 0.5;
}

// The list layout of the three sheets: a new page past `limite`, five lines a block,
// the loop ending on the cancel flag and the totals printed after it.
LeiauteLista Leiaute(int limite) {
    // Only the shared settings are made here; each sheet must still add its block and its totals
    // before the layout goes to Imprime_Lista.
    LeiauteLista l;
    l.limite = limite;
    l.passo = 5;
    l.retornaNoPrimeiro = false;
    return l;
}

// The lambda prints a single record and Imprime_Lista drives it over the record set, so
// c.registros must not be null. Each total pairs the field to add up with the caption printed
// beside its sum.
void Imprime_Ficha_58(const ChamadaImpressora& c) {
    LeiauteLista l = Leiaute(45);
    l.bloco = [](db::Recordset& rs) {
        Inicio_Bloco(rs, ".CNPJ do Produtor/Vendedor:",
                     Cnpj(Texto(rs, QStringLiteral("Nu_CNPJ_Prod_Vendedor"))), 33);
        // The mask puts points into the bare code: 12345678 prints as 1234.56.78.
        Linha(QStringLiteral("     Código NCM: ") +
              Mascara(Texto(rs, QStringLiteral("CO_NCM")), "@@@@.@@.@@"));
        Linha_Valor(QStringLiteral("     Valor da Compra"),
                    Quantia(rs.Valor(QStringLiteral("Valor_Compra"))));
        Linha_Valor(QStringLiteral("     Valor da Exportação"),
                    Quantia(rs.Valor(QStringLiteral("Valor_Exportado"))));
        Fim_Bloco();
        return 0;
    };
    l.totais = {{QStringLiteral("Valor_Compra"), {{QStringLiteral("Valor da Compra")}}},
                {QStringLiteral("Valor_Exportado"), {{QStringLiteral("Valor da Exportação")}}}};
    // The counter is local and starts at 0, so nothing carries over from a list printed earlier.
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

void Imprime_Ficha_59(const ChamadaImpressora& c) {
    // The limit of 55, against 45 on the other two sheets, lets the list run further down before a
    // new page starts.
    LeiauteLista l = Leiaute(55);
    l.bloco = [](db::Recordset& rs) {
        Inicio_Bloco(rs, ".CNPJ da Comercial Exportadora:",
                     Cnpj(Texto(rs, QStringLiteral("Nu_CNPJ_CE"))), 37);
        Linha(QStringLiteral("     Código NCM: ") +
              Mascara(Texto(rs, QStringLiteral("CO_NCM")), "@@@@.@@.@@"));
        Linha_Valor(QStringLiteral("     Valor da Venda"),
                    Quantia(rs.Valor(QStringLiteral("Va_Venda"))));
        Fim_Bloco();
        return 0;
    };
    l.totais = {{QStringLiteral("Va_Venda"), {{QStringLiteral("Valor da Venda")}}}};
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

void Imprime_Ficha_60(const ChamadaImpressora& c) {
    // The establishment rows hold only the end of their CNPJ, so the first eight digits come from
    // the declaration's own: 12345678 joined to 000100 prints as 12.345.678/0001-00.
    // DeclaracaoImpressao must already be on the declaration's row.
    const QString raiz =
        DeclaracaoImpressao.Valor(QStringLiteral("Nu_CNPJ")).toString().trimmed().left(8);
    const QVariant rbt = DeclaracaoImpressao.Valor(QStringLiteral("Va_RBT"));
    LeiauteLista l = Leiaute(45);
    l.bloco = [raiz](db::Recordset& rs) {
        Inicio_Bloco(rs, ".CNPJ do Estabelecimento:",
                     Mascara(raiz + Texto(rs, QStringLiteral("Nu_CNPJ_Estabelecimento")),
                             MascaraCNPJ),
                     31);
        AvancaLinha(0.25, 8);
        P().Print(QStringLiteral("CNAE Preponderante do Estabelecimento:"));
        const QString cnae = Texto(rs, QStringLiteral("Co_CNAE"));
        // Without an activity code the heading above stands alone, and neither the code nor its
        // description is printed.
        if (!cnae.isEmpty()) {
            AvancaLinha(0.25, 8);
            // Only the first seven characters are shown, 1234567 as 12.34-5/67, while the
            // description is looked up with the whole code.
            Imprime_Na_Linha(Mascara(cnae.left(7), "@@.@@-@/@@") + QStringLiteral(" - "));
            ImprimeTexto(75,
                         Nome_Codigo(QStringLiteral("CB_ATIVIDADE_ECONOMICA"),
                                     QStringLiteral("Co_Atividade"), QStringLiteral("No_Atividade"),
                                     cnae),
                         Coluna(20));
        }
        Linha_Valor(QStringLiteral("Receita de Vendas de Bens e Serviços do Estabelecimento:"),
                    Quantia(rs.Valor(QStringLiteral("Va_Receita_Bruta"))), 8);
        Fim_Bloco();
        return 0;
    };
    // No caption is given, because the closing lines below print this sum under their own wording.
    l.totais = {{QStringLiteral("Va_Receita_Bruta"), {}}};
    // The first amount is the sum over the listed establishments, at(0) being the only total
    // requested; the second is Va_RBT as the declaration stores it, not a sum, so the two can
    // differ.
    l.fecho = [rbt](const std::vector<motor::Valor>& totais) {
        AvancaLinha(0.25, P().CurrentX);
        Regua();
        AvancaLinha(0.5, 3);
        Imprime_Na_Linha(
            QStringLiteral("TOTAL - Receita de Vendas de Bens e Serviços do Estabelecimento:"));
        AjustaDireita(motor::Formata_Valor(totais.at(0), QLatin1String(FormatoQuantia)));
        AvancaLinha(0.5, 3);
        Imprime_Na_Linha(QStringLiteral("        Valor Total da Receita de Vendas da PJ:"));
        AjustaDireita(Quantia(rbt));
    };
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

} // namespace

// Both printers of an entry are the same function, so the sheet prints alike whichever one the
// dispatch picks. Assigning through the key replaces an entry already held for that code.
void Registra_Impressoras_Comercial(std::map<QString, ImpressorasDaFicha>& t) {
    t[QStringLiteral("58")] = {Imprime_Ficha_58, Imprime_Ficha_58};
    t[QStringLiteral("59")] = {Imprime_Ficha_59, Imprime_Ficha_59};
    t[QStringLiteral("60")] = {Imprime_Ficha_60, Imprime_Ficha_60};
}

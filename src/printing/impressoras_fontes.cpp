// Income withheld at source (54), assets abroad (55), investment funds (56) and
// electoral donations (57).

#include "printing/cabecalho.h"
#include "printing/impressoras.h"
#include "printing/lista_impressao.h"
#include "shell/consultas.h"
#include "shell/impressao.h"
#include "shell/registros.h"

namespace {

using namespace lista;

// The number and label of a block's first line, then the document at the column, or
// nothing when it is empty.
void Documento_Na_Coluna(const QString& inicio, const QString& documento, double coluna) {
    // Inicio_Linha leaves the row open after the label. P().Print is called even for an empty
    // document, because it is what ends the row; only the move to the column is skipped.
    Inicio_Linha(inicio);
    if (!documento.isEmpty())
        P().CurrentX = Coluna(coluna);
    P().Print(documento);
}

// Each source of income is a block of its own: document, name, public-body answer, revenue code
// and four amounts. The run over the records and the totals is left to Imprime_Lista, which gets
// both through the layout.
void Imprime_Ficha_54(const ChamadaImpressora& c) {
    LeiauteLista l;
    l.limite = 40;
    l.atingir = true;
    l.passo = 10;
    l.retornaNoPrimeiro = false;
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        Documento_Na_Coluna(Ordem(rs.Valor(QStringLiteral("N")), 4) +
                                QStringLiteral(".CNPJ Fonte Pagadora: "),
                            Documento(Texto(rs, QStringLiteral("Nu_CNPJ"))), 28);
        // The five leading blanks set the labels of the further rows in under the block's number.
        Inicio_Linha(QStringLiteral("     Nome Empresarial: "));
        ImprimeTexto(70, Texto(rs, QStringLiteral("No_Fonte_Pagadora")), Coluna(25));
        Linha(QStringLiteral("     Órgão Público:  ") +
              Sim_Nao(Texto(rs, QStringLiteral("In_Orgao_Publico"))));
        Inicio_Linha(QStringLiteral("     Código Receita: "));
        // An empty code skips the table lookup, but the label has already opened the row, so an
        // empty Print is needed to end it; otherwise the first amount would follow on the same
        // row.
        const QString receita = Texto(rs, QStringLiteral("Co_Receita_IRRF"));
        if (receita.isEmpty())
            P().Print(QString());
        else
            ImprimeTexto(70,
                         Nome_Codigo(QStringLiteral("CB_RECEITA_IR_CSLL_RET_FONTE"),
                                     QStringLiteral("Co_Receita"), QStringLiteral("No_Receita"),
                                     receita),
                         Coluna(23));
        // One pass prints one amount row, so a new amount needs only another pair here. The first
        // element names std::pair so that the type of the list can be deduced; the others may then
        // be plain braces. The labels hold accents and are read as UTF-8, while the field names
        // are plain ASCII.
        for (const auto& [rotulo, campo] :
             {std::pair{"     Rendimento Bruto/Receita", "Va_Rendimento_Bruto"},
              {"     Imposto de Renda Retido na Fonte", "Va_IRRF"},
              {"     CSLL Retida na Fonte", "Va_CSLLRF"},
              {"     Contribuição Previdenciária Retida na Fonte", "Va_Contprev"}})
            Linha_Valor(QString::fromUtf8(rotulo),
                        Numero(rs.Valor(QLatin1String(campo)), FormatoQuantiaCurta));
        Fecha_Bloco();
        return 0;
    };
    // Only the three withheld amounts are totalled; the gross income, Va_Rendimento_Bruto, is
    // printed in each block but has no total. The labels repeat those of the rows without their
    // indent.
    l.totais = {{QStringLiteral("Va_IRRF"), {{QStringLiteral("Imposto de Renda Retido na Fonte")}}},
                {QStringLiteral("Va_CSLLRF"), {{QStringLiteral("CSLL Retida na Fonte")}}},
                {QStringLiteral("Va_Contprev"),
                 {{QStringLiteral("Contribuição Previdenciária Retida na Fonte")}}}};
    // The counter is local and starts at zero on each call, so nothing is carried over from
    // another sheet.
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

void Imprime_Ficha_55(const ChamadaImpressora& c) {
    // The two labels are built once, before the layout, from the first and last day of the current
    // declaration's period. The rows of each asset and the totals share them, so both show the
    // same dates.
    const QString rotuloInicio = QStringLiteral("Valor em ") +
                                 Formata_Data_Periodo(Declaracao_Atual.Da_Periodo_Inicial) +
                                 QStringLiteral(" (R$)");
    const QString rotuloFim = QStringLiteral("Valor em ") +
                              Formata_Data_Periodo(Declaracao_Atual.Da_Periodo_Final) +
                              QStringLiteral(" (R$)");
    LeiauteLista l;
    l.limite = 65;
    l.passo = 9;
    l.cancelaPorRegistro = false;
    // The labels are captured by copy, so the layout holds its own strings and does not depend on
    // the locals of this function.
    l.bloco = [=](db::Recordset& rs) {
        Fonte_Bloco();
        Desce(0.4, 3);
        Imprime_Na_Linha(Ordem(rs.Valor(QStringLiteral("Nu_Ordem")), 4) +
                         QStringLiteral(".Tipo de Ativo: "));
        // The code is kept in a variable because it is used twice: printed before the dash and
        // passed as the key that finds the name in CB_TIPO_BEM.
        const QString tipo = Texto(rs, QStringLiteral("Co_Tipo_Bem"));
        // The label of a four-digit order reaches past column 21: the type follows it.
        ImprimeTexto(75,
                     tipo + QStringLiteral(" - ") +
                         Nome_Codigo(QStringLiteral("CB_TIPO_BEM"), QStringLiteral("Co_Tipo_Bem"),
                                     QStringLiteral("No_Tipo_Bem"), tipo),
                     Coluna(21));
        Linha(QStringLiteral("     País: ") + Texto(rs, QStringLiteral("No_Pais")));
        Inicio_Linha(QStringLiteral("     Discriminação: "));
        // The description may take several lines, so their number is kept and returned from the
        // block. The blocks of sheets 54, 56 and 57 return 0 instead.
        const int linhas = ImprimeTexto(75, Texto(rs, QStringLiteral("No_Descricao")), Coluna(21));
        Linha_Valor(QStringLiteral("     ") + rotuloInicio,
                    Quantia(rs.Valor(QStringLiteral("Va_AnoAnterior"))));
        Linha_Valor(QStringLiteral("     ") + rotuloFim,
                    Quantia(rs.Valor(QStringLiteral("Va_AnoCalendario"))));
        // The empty line separates this asset from the next.
        P().Print(QString());
        return linhas;
    };
    // Each total names a field and the label to print for it; the field names must match those
    // read in the block above.
    l.totais = {{QStringLiteral("Va_AnoAnterior"), {{rotuloInicio}}},
                {QStringLiteral("Va_AnoCalendario"), {{rotuloFim}}}};
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

// The fund's block has seven rows, the same as passo: document, quota holders, quotas, net worth,
// opening date, closing date and an empty line. Adding or removing a row calls for the same change
// in passo.
void Imprime_Ficha_56(const ChamadaImpressora& c) {
    LeiauteLista l;
    l.limite = 45;
    l.passo = 7;
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        Documento_Na_Coluna(Ordem(rs.Valor(QStringLiteral("N")), 4) + QStringLiteral(".CNPJ:"),
                            Documento(Texto(rs, QStringLiteral("Nu_CNPJ_Fundo"))), 13);
        // Quota holders and quotas are counts and use FormatoContagem; the net worth below is
        // money and goes through Quantia.
        Linha_Valor(QStringLiteral("     Quantidade de Quotistas "),
                    Numero(rs.Valor(QStringLiteral("Nu_Quotista")), FormatoContagem));
        Linha_Valor(QStringLiteral("     Quantidade de Quotas "),
                    Numero(rs.Valor(QStringLiteral("Nu_Quotas")), FormatoContagem));
        Linha_Valor(QStringLiteral("     Patrimônio "),
                    Quantia(rs.Valor(QStringLiteral("Va_Patrimonio"))));
        // The stored digits are passed through the mask: "15032008" reads 15/03/2008.
        Linha(QStringLiteral("     Data de Abertura:  ") +
              Mascara(Texto(rs, QStringLiteral("Da_Abertura")), "@@/@@/@@@@"));
        Linha(QStringLiteral("     Data de Encerramento:  ") +
              Mascara(Texto(rs, QStringLiteral("Data_Encerramento")), "@@/@@/@@@@"));
        P().Print(QString());
        // The extra half unit comes on top of the empty line and widens the gap between funds.
        P().CurrentY += 0.5;
        return 0;
    };
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

// Five rows make up a donation, matching passo: beneficiary, type of beneficiary, form of
// donation, value and an empty line.
void Imprime_Ficha_57(const ChamadaImpressora& c) {
    LeiauteLista l;
    l.limite = 45;
    l.passo = 5;
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        // The beneficiary goes through Cnpj, while the payers of sheet 54 and the funds of sheet
        // 56 go through Documento.
        Documento_Na_Coluna(Ordem(rs.Valor(QStringLiteral("N")), 4) +
                                QStringLiteral(".CNPJ do Beneficiário:"),
                            Cnpj(Texto(rs, QStringLiteral("Nu_CNPJ_Beneficiario"))), 28);
        // Nome_Codigo takes the table, its key column, its name column and the code sought. Only
        // the name is printed here, without the code in front as in sheet 55.
        Linha(QStringLiteral("     Tipo de Beneficiário: ") +
              Nome_Codigo(QStringLiteral("CB_TIPO_BENEFICIARIO"),
                          QStringLiteral("Co_Tipo_Beneficiario"),
                          QStringLiteral("No_Tipo_Beneficiario"),
                          Texto(rs, QStringLiteral("Co_Tipo_Beneficiario"))));
        Linha(QStringLiteral("     Forma de Doação: ") +
              Nome_Codigo(QStringLiteral("CB_FORMA_DOACAO"), QStringLiteral("Co_Forma_Doacao"),
                          QStringLiteral("No_Forma_Doacao"),
                          Texto(rs, QStringLiteral("Co_Forma_Doacao"))));
        Linha_Valor(QStringLiteral("     Valor "), Quantia(rs.Valor(QStringLiteral("Valor"))));
        P().Print(QString());
        P().CurrentY += 0.5;
        return 0;
    };
    // As in the other lists of these sheets, the count starts at zero with the call.
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

} // namespace

// Both places of each pair hold the same function, so these four sheets print alike in a folder
// and from the screen. Each printer takes the sheet's number from c.ficha, so the key used here
// need not be repeated in its body.
void Registra_Impressoras_Fontes(std::map<QString, ImpressorasDaFicha>& t) {
    t[QStringLiteral("54")] = {Imprime_Ficha_54, Imprime_Ficha_54};
    t[QStringLiteral("55")] = {Imprime_Ficha_55, Imprime_Ficha_55};
    t[QStringLiteral("56")] = {Imprime_Ficha_56, Imprime_Ficha_56};
    t[QStringLiteral("57")] = {Imprime_Ficha_57, Imprime_Ficha_57};
}

// Partners and directors (50, 51A, 51B), participations (52) and successors (53).

#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"
#include "printing/lista_impressao.h"
#include "shell/consultas.h"
#include "shell/impressao.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"

namespace {

using namespace lista;

// An empty or blank code gives an empty name without a query, since Nome_Codigo returns before its
// lookup; Pais below behaves the same way.
QString Qualificacao_Socio(db::Recordset& rs) {
    return Nome_Codigo(QStringLiteral("CB_QUALIFICACAO_SOCIO"),
                       QStringLiteral("In_Qualificacao_Socio"),
                       QStringLiteral("No_Qualificacao_Socio"),
                       Texto(rs, QStringLiteral("In_Qualificacao_Socio")));
}

QString Pais(db::Recordset& rs) {
    return Nome_Codigo(QStringLiteral("CB_PAIS"), QStringLiteral("Co_Pais"),
                       QStringLiteral("No_Pais"), Texto(rs, QStringLiteral("Co_Pais")));
}

// The first line of a person: number, label and the document at the column.
void Documento_Pessoa(db::Recordset& rs, const char* rotulo, double coluna) {
    AvancaLinha(0.25, 3);
    // The order number is padded to three digits, so N = 7 prints as "007" followed by the label.
    Imprime_Na_Linha(Ordem(rs.Valor(QStringLiteral("N")), 3) + QString::fromUtf8(rotulo));
    // Coluna gives a minimum position: a label that already runs past the requested column pushes
    // the document further right instead of being overprinted.
    P().CurrentX = Coluna(coluna);
    P().Print(Documento(Texto(rs, QStringLiteral("Nu_CPF_CNPJ"))));
}

// Stored "01"/"02" or 1/2: compared by value.
void Linha_PF_PJ(db::Recordset& rs) {
    // Text that is not a number converts to 0 and, like a blank field, leaves the line out, so the
    // block is then one line shorter.
    const int tipo = Texto(rs, QStringLiteral("In_PF_PJ")).toInt();
    if (tipo != 1 && tipo != 2)
        return;
    Desce(0.1, 6.6);
    P().Print(tipo == 1 ? QStringLiteral("PF/PJ: Pessoa Jurídica")
                        : QStringLiteral("PF/PJ: Pessoa Física"));
}

void Nome(db::Recordset& rs, double coluna, const char* rotulo, int largura,
          double colunaNome) {
    Desce(0.1, coluna);
    Imprime_Na_Linha(QString::fromUtf8(rotulo));
    // The column is worked out after the label is printed, because Coluna looks at where that
    // label ended.
    ImprimeTexto(largura, Texto(rs, QStringLiteral("No_Nome_Empresarial")), Coluna(colunaNome));
}

// Prints one line per pair, in the order given. The second member of a pair must be a field of the
// record. A null amount becomes an empty string but its label is still printed, so the line is not
// dropped.
void Quantias(db::Recordset& rs, double coluna,
              const std::vector<std::pair<const char*, const char*>>& linhas) {
    for (const auto& [rotulo, campo] : linhas) {
        Desce(0.1, coluna);
        Imprime_Na_Linha(QString::fromUtf8(rotulo));
        AjustaDireita(Quantia(rs.Valor(QLatin1String(campo))));
    }
}

// An empty number stays empty, so that a missing percentage does not print as a lone "%".
QString Percentual(const QString& numero) {
    return numero.isEmpty() ? QString() : numero + QStringLiteral("%");
}

// Imprime_Lista may run this twice for one record, first on the measuring printer and then on the
// real one, so it must only read the record and draw. It turns bold off but sets no size: it
// relies on the size 9 set by Imprime_Fichas_50_51. The 0 returned means nothing is added to the
// block's passo.
int Bloco_50(db::Recordset& rs) {
    P().FontBold(false);
    Documento_Pessoa(rs, ".CPF/CNPJ: ", 16);
    Nome(rs, 6.6, "Nome/Nome Empresarial: ", 70, 28);
    Desce(0.1, 6.6);
    P().Print(QStringLiteral("País: ") + Pais(rs));
    Linha_PF_PJ(rs);
    Desce(0.1, 6.6);
    P().Print(QStringLiteral("Qualificação: ") + Qualificacao_Socio(rs));
    Desce(0.1, 6.6);
    Imprime_Na_Linha(QStringLiteral("Percentual S/Capital Total"));
    AjustaDireita(Percentual(Quantia(rs.Valor(QStringLiteral("Va_Percentual_Total")))));
    Desce(0.1, 6.6);
    Imprime_Na_Linha(QStringLiteral("Percentual S/Capital Votante"));
    AjustaDireita(Percentual(Quantia(rs.Valor(QStringLiteral("Va_Percentual_Votante")))));
    Desce(0.1, 6.6);
    P().Print(QStringLiteral("CPF do Representante Legal: ") +
              Mascara(Texto(rs, QStringLiteral("Nu_CPF_Representante")), "@@@.@@@.@@@-@@"));
    Desce(0.1, 6.6);
    P().Print(QStringLiteral("Qualificação do Representante Legal: ") +
              Nome_Codigo(QStringLiteral("CB_QUALIFICACAO_REPRE_LEGAL"),
                          QStringLiteral("In_Qualificacao_Repre"),
                          QStringLiteral("No_Qualificacao_Repre"),
                          Texto(rs, QStringLiteral("In_Qualificacao_Repre"))));
    // The closing blank line separates the blocks and counts in the measured height, which
    // includes the position where drawing ends.
    P().Print(QString());
    return 0;
}

// Works under the same conditions as Bloco_50. A line added here makes the block taller, so the
// passo set for "51A" has to be reconsidered with it.
int Bloco_51A(db::Recordset& rs) {
    P().FontBold(false);
    Documento_Pessoa(rs, ".CPF/CNPJ: ", 16);
    Desce(0.1, 6.6);
    P().Print(QStringLiteral("País:  ") + Pais(rs));
    Linha_PF_PJ(rs);
    Nome(rs, 6.6, "Nome/Nome Empresarial: ", 70, 28);
    Desce(0.1, 6.6);
    P().Print(QStringLiteral("Qualificação: ") + Qualificacao_Socio(rs));
    Quantias(rs, 6.6,
             {{"Remuneração do Trabalho", "Va_Trabalho"},
              {"Lucros / Dividendos", "Va_Lucro"},
              {"Juros sobre o Capital Próprio", "Va_Juros_Capital"},
              {"Demais Rendimentos", "Va_Rendimentos"},
              {"Imposto de Renda Retido na Fonte", "Va_IR_Retido_Fonte"}});
    P().Print(QString());
    return 0;
}

// Also bound by the conditions of Bloco_50, with its own columns: details start at 7 instead of
// 6.6.
int Bloco_51B(db::Recordset& rs) {
    P().FontBold(false);
    Documento_Pessoa(rs, ".CPF:", 12);
    Nome(rs, 6, " Nome: ", 75, 13);
    Desce(0.1, 7);
    P().Print(QStringLiteral("Qualificação: ") + Qualificacao_Socio(rs));
    Quantias(rs, 7,
             {{"Rendimentos do Trabalho", "Va_Trabalho"},
              {"Demais Rendimentos", "Va_Rendimentos"},
              {"Imposto de Renda Retido na Fonte", "Va_IR_Retido_Fonte"}});
    P().Print(QString());
    return 0;
}

// Serves three sheets that share a record layout. The sheet code chooses the block and its page
// figures, and also filters the records; a code other than "50" or "51A" is laid out as 51B.
void Imprime_Fichas_50_51(const ChamadaImpressora& c) {
    const QString ficha = c.ficha;
    LeiauteLista l;
    // A cancel seen at a later page heading does not end the list there: the block that caused the
    // page break is still printed.
    l.retornaNoCabecalho = false;
    l.inicio = [] {
        Fonte_Impressao(9);
        AvancaLinha(0.25, P().CurrentX);
    };
    // The inicio step runs once, after the first heading, so later pages need the size set again
    // here; the blocks themselves do not set it.
    l.aposCabecalho = [] { Fonte_Impressao(9); };
    // The records may mix sheets, so each is compared by In_Ficha. A rejected record adds nothing
    // to the line count and cannot open a page.
    l.imprime = [ficha](db::Recordset& rs) {
        return Texto(rs, QStringLiteral("In_Ficha")) == ficha;
    };
    if (ficha == QLatin1String("50")) {
        // Blocks start at counts 0, 11, 22, 33 and 44; the next count is 55, past 45, so a page
        // takes at most five blocks, fewer if the measured height runs out first.
        l.limite = 45;
        l.passo = 11;
        l.bloco = Bloco_50;
    } else if (ficha == QLatin1String("51A")) {
        // With 13 per block the counts run 0, 13, 26, 39 and then 52, past 50, which allows four
        // blocks to a page.
        l.limite = 50;
        l.passo = 13;
        l.bloco = Bloco_51A;
    } else {
        l.limite = 40;
        l.passo = 8;
        l.bloco = Bloco_51B;
    }
    int contador = 0;
    Imprime_Lista(ficha, *c.registros, l, contador);
}

void Imprime_Ficha_52(const ChamadaImpressora& c) {
    LeiauteLista l;
    l.limite = 50;
    l.passo = 10;
    l.retornaNoCabecalho = false;
    l.inicio = [] {
        Fonte_Impressao(9);
        AvancaLinha(0.25, P().CurrentX);
    };
    // Unlike the blocks of 50 and 51, this one sets size and weight itself through Fonte_Bloco, so
    // no aposCabecalho step is needed after a page break.
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        Inicio_Linha(Ordem(rs.Valor(QStringLiteral("N")), 4) + QStringLiteral(".CNPJ:"));
        P().CurrentX = Coluna(14);
        P().Print(Documento(Texto(rs, QStringLiteral("Nu_CNPJ"))));
        Linha(QStringLiteral("    País:  ") +
              Descricao_Codigo(Texto(rs, QStringLiteral("Co_Pais")), 2));
        Inicio_Linha(QStringLiteral("    Nome Empresarial: "));
        ImprimeTexto(70, Texto(rs, QStringLiteral("No_Empresarial")), Coluna(24));
        Linha_Valor(QStringLiteral("    Valor "),
                    Numero(rs.Valor(QStringLiteral("Va_Total")), FormatoQuantiaCurta));
        Linha_Valor(QStringLiteral("    Percentual sobre o Capital Total "),
                    Percentual(Numero(rs.Valor(QStringLiteral("Va_Percentual_Total")), "#0.#0")));
        Linha_Valor(
            QStringLiteral("    Percentual sobre o Capital Votante "),
            Percentual(Numero(rs.Valor(QStringLiteral("Va_Percentual_Votante")), "#0.#0")));
        Linha_Valor(QStringLiteral("    Resultado de Equivalência Patrimonial "),
                    Numero(rs.Valor(QStringLiteral("Va_Result_Patrimonial")),
                           FormatoQuantiaCurta));
        // The gap after a block is part of its measured height, so a block can move to the next
        // page because of the gap alone.
        P().CurrentY += 0.75;
        return 0;
    };
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

void Imprime_Ficha_53(const ChamadaImpressora& c) {
    // The event belongs to the declaration and not to the successor record, so it is read once and
    // repeated in every block.
    const QString evento = DeclaracaoImpressao.Valor(QStringLiteral("In_Evento")).toString().trimmed();
    LeiauteLista l;
    l.limite = 45;
    // Counts of 0, 7, 14 and so on up to 42 are within 45, and 49 is not: seven blocks at most on
    // a page.
    l.passo = 7;
    // A cancel noticed just after the first heading does not return at that point.
    l.retornaNoPrimeiro = false;
    l.bloco = [evento](db::Recordset& rs) {
        Fonte_Bloco();
        Linha(Ordem(rs.Valor(QStringLiteral("N")), 3) + QStringLiteral(".Evento: ") +
              Nome_Evento(evento));
        Linha(QStringLiteral("    Data: ") + Mascara(Declaracao_Atual.Da_Evento, "@@/@@/@@@@"));
        Linha(QStringLiteral("    CNPJ da Sucessora: ") +
              Mascara(Texto(rs, QStringLiteral("Nu_CNPJ_Sucessora")), MascaraCNPJ));
        Inicio_Linha(QStringLiteral("    Nome Empresarial: "));
        ImprimeTexto(70, Texto(rs, QStringLiteral("No_Empresarial")), Coluna(23));
        AvancaLinha(0.25, 3);
        // For events "2" (Fusão) and "3" (Incorporação/Incorporada) the percentage is left out,
        // though the line advance above has already been made.
        if (evento != QLatin1String("2") && evento != QLatin1String("3"))
            P().Print(QStringLiteral("    Percentual do Patrimônio Líquido: ") +
                      Percentual(Numero(rs.Valor(QStringLiteral("Va_Percentual_Patrimonio_Liquido")),
                                        "##0.#0")));
        Fecha_Bloco();
        return 0;
    };
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

} // namespace

// Adds or replaces the entries for these four keys, with the same function in both slots. Key "51"
// covers 51A and 51B: the function tells them apart by the ficha in the call, not by this key.
void Registra_Impressoras_Socios(std::map<QString, ImpressorasDaFicha>& t) {
    t[QStringLiteral("50")] = {Imprime_Fichas_50_51, Imprime_Fichas_50_51};
    t[QStringLiteral("51")] = {Imprime_Fichas_50_51, Imprime_Fichas_50_51};
    t[QStringLiteral("52")] = {Imprime_Ficha_52, Imprime_Ficha_52};
    t[QStringLiteral("53")] = {Imprime_Ficha_53, Imprime_Ficha_53};
}

// The IPI sheets of an establishment: the establishment (19), its balances by period
// (20) and its four lists of senders, inputs, recipients and outputs (23 to 26).

#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"
#include "printing/lista_impressao.h"
#include "shell/consultas.h"
#include "shell/impressao.h"
#include "shell/inicio.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"

#include <algorithm>

namespace {

using namespace lista;

// The establishment's CNPJ: the declaration's root and the establishment's six digits.
QString Cnpj_Estabelecimento(const QString& seis) {
    // The stored number is trimmed before left(8), so leading blanks cannot push digits of the
    // root out. A declaration CNPJ that starts with 12345678 and an establishment part 000276 give
    // 12345678000276, the fourteen digits that MascaraCNPJ lays out.
    return Mascara(Declaracao_Atual.Nu_CNPJ.trimmed().left(8) + seis.trimmed(), MascaraCNPJ);
}

// ddmm holds day and month without a year, and the declaration's year completes it: "0107" becomes
// "01/07/" followed by that year. The mask needs eight characters, so the field must hold two
// digits for the day and two for the month.
QString Data_Do_Ano(const QString& ddmm) {
    return Mascara(ddmm.trimmed() + Ano_Declaracao(), "@@/@@/@@@@");
}

// A yes/no column: 1 yes, 0 no, -1 null.
int Sim_Ou_Nao(db::Recordset& rs, const QString& campo) {
    const QVariant v = rs.Valor(campo);
    // A null QVariant converts to 0, so without this test a column that was not filled in would
    // read as a plain "no".
    if (v.isNull())
        return -1;
    // Any nonzero number becomes 1. A true value stored as -1 therefore cannot be mistaken for the
    // null marker.
    return v.toInt() != 0 ? 1 : 0;
}

// Both printers of sheet 19 share this block. It reads the row rs stands on and does not move it.
// The number comes in as seis because one caller takes it from Estabelecimento_Atual and the other
// from the row. corrente changes only the spacing before the substitution line.
void Bloco_Estabelecimento(db::Recordset& rs, const QString& seis, bool corrente) {
    AvancaLinha(0, 3);
    P().Print(QStringLiteral("CNPJ do Estabelecimento: ") + Cnpj_Estabelecimento(seis));
    AvancaLinha(0.25, 3);
    P().Print(QStringLiteral("Código-Tipo de Estabelecimento: "));
    AvancaLinha(0.25, 3);
    const QString tipo = Texto(rs, QStringLiteral("Co_Tipo_Estabelecimento"));
    Imprime_Na_Linha(tipo + QStringLiteral(" - "));
    ImprimeTexto(92, Descricao_Codigo(tipo, 1), Coluna(8));
    const int substituto = Sim_Ou_Nao(rs, QStringLiteral("In_Substituto"));
    const int substituido = Sim_Ou_Nao(rs, QStringLiteral("In_Substituido"));
    // The two layouts use different arguments: with corrente the line moves by -0.1 and then adds
    // depois to CurrentY, and passo is ignored; otherwise passo alone counts. With both answers
    // "Não" the list takes -0.1 and then 0.25, while the single sheet takes 0.
    const auto linha = [&](bool sto, bool sdo, double passo, double depois) {
        if (corrente) {
            AvancaLinha(-0.1, 3);
            P().CurrentY += depois;
        } else {
            AvancaLinha(passo, 3);
        }
        P().Print(QStringLiteral("Regime Especial de Substituição Tributária Substituto: ") +
                  (sto ? QStringLiteral("Sim") : QStringLiteral("Não")) +
                  QStringLiteral("     Substituído: ") +
                  (sdo ? QStringLiteral("Sim") : QStringLiteral("Não")));
    };
    // The order of the tests settles the null cases. A substitute of 1 with a null second column
    // prints Sim and Não, and a null first column with a second of 1 prints Não and Sim. Both
    // null, or one null beside a 0, prints no line at all.
    if (substituto == 1 && substituido == 1)
        linha(true, true, 0, 0);
    else if (substituto == 1)
        linha(true, false, 0.25, 0);
    else if (substituto == 0 && substituido == 0)
        linha(false, false, 0, 0.25);
    else if (substituido == 1)
        linha(false, true, 0, 0.2);
    AvancaLinha(0.25, 3);
    const QString escrituracao = Texto(rs, QStringLiteral("In_Escrit_Eletronico"));
    // This column is coded 1 for yes and 2 for no, unlike the two flags above, so Sim_Ou_Nao would
    // not fit. Another value leaves the line empty, but the advance after it still happens and the
    // activity period keeps its place.
    if (escrituracao == QLatin1String("1"))
        P().Print(QStringLiteral("Escrituração por Processamento Eletrônico: Sim"));
    else if (escrituracao == QLatin1String("2"))
        P().Print(QStringLiteral("Escrituração por Processamento Eletrônico: Não"));
    AvancaLinha(0.25, 3);
    P().Print(QStringLiteral("Período de Atividade: ") +
              Data_Do_Ano(Texto(rs, QStringLiteral("Da_Periodo_Inicial"))) +
              QStringLiteral("  a  ") + Data_Do_Ano(Texto(rs, QStringLiteral("Da_Periodo_Final"))));
}

// One establishment on a new page; its sheets 20 to 26 follow (folder printing).
void Imprime_Estabelecimento_19(const ChamadaImpressora& c) {
    Com_Relato_De_Erros([&] {
        Cabecalho(QStringLiteral("19"));
        // The flag is read after Cabecalho, so a cancellation raised before or during the header
        // stops the block. The return leaves only the lambda.
        if (CancelaImpressaoDeclaracao)
            return;
        Fonte_Bloco();
        // The number comes from the shared Estabelecimento_Atual and the rest from the current
        // row, so both must stand for the same establishment when this runs.
        Bloco_Estabelecimento(*c.registros, Estabelecimento_Atual.Nu_CNPJ_Estabelecimento, false);
    });
}

// Every establishment, ten to a page (the sheet on the screen).
void Imprime_Estabelecimentos_19(const ChamadaImpressora& c) {
    LeiauteLista l;
    // The count grows by passo for each establishment: nine make 45 and ten make 50, the first
    // value to reach 49. A taller block needs a new passo and limite together.
    l.limite = 49;
    l.atingir = true;
    l.passo = 5;
    l.cancelaPorRegistro = false;
    l.retornaNoCabecalho = false;
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        Bloco_Estabelecimento(rs, Texto(rs, QStringLiteral("Nu_CNPJ_Estabelecimento")), true);
        P().Print(QString());
        // The returned number is what a row adds beyond passo. Zero fits here because the block is
        // charged at a fixed height.
        return 0;
    };
    // The count is kept in the shared LinhaPagina and not in a local, so the value it holds on
    // entry matters for the first page break.
    Imprime_Lista(QStringLiteral("19"), *c.registros, l, LinhaPagina);
}

// "02" gives "2º Decêndio" from its last digit. A code outside 00 to 03, an empty one included,
// repeats the label passed in anterior, which the caller keeps from the row before.
QString Rotulo_Periodo(const QString& periodo, const QString& anterior) {
    if (periodo == QLatin1String("00"))
        return QStringLiteral("Mensal");
    if (periodo == QLatin1String("01") || periodo == QLatin1String("02") ||
        periodo == QLatin1String("03"))
        return periodo.right(1) + QStringLiteral("º Decêndio");
    return anterior;
}

// The balances of the establishment, five periods to a page.
void Imprime_Ficha_20(const ChamadaImpressora& c) {
    // Cancellation is tested here, before the list starts, since the layout below turns
    // cancelaPorRegistro off.
    if (CancelaImpressaoDeclaracao)
        return;
    // The last label has to outlive one call of the block, so it lives in a shared pointer that
    // the lambda and any copy of it point to. It starts empty: an unknown code in the first row
    // prints the caption alone.
    auto rotulo = std::make_shared<QString>();
    LeiauteLista l;
    // The counter holds periods here, not lines: passo is 1 and limite is the number of periods.
    l.limite = 5;
    l.atingir = true;
    l.passo = 1;
    l.cancelaPorRegistro = false;
    l.retornaNoCabecalho = false;
    l.bloco = [rotulo](db::Recordset& rs) {
        P().FontBold(false);
        Fonte_Impressao(10);
        const QString periodo = Rotulo_Periodo(Texto(rs, QStringLiteral("In_Periodo")), *rotulo);
        Regua();
        AvancaLinha(0.25, 3);
        P().Print(QStringLiteral("CNPJ do Estabelecimento: ") +
                  Cnpj_Estabelecimento(Estabelecimento_Atual.Nu_CNPJ_Estabelecimento));
        AvancaLinha(0.25, P().CurrentX);
        Regua();
        AvancaLinha(0.25, 3);
        // Text that is not a number converts to 0 and fails the range test, which leaves the
        // caption without a month. Meses is indexed by the month itself, so 1 reads entry 1 and
        // entry 0 is not used here.
        const int mes = Texto(rs, QStringLiteral("In_Mes")).toInt();
        Imprime_Na_Linha(QStringLiteral("Mês: ") +
                         (mes >= 1 && mes <= 12 ? Meses.at(size_t(mes)) : QString()));
        AjustaDireita(QStringLiteral("Período:  ") + periodo);
        AvancaLinha(0.25, P().CurrentX);
        Regua();
        AvancaLinha(0.25, 3);
        Imprime_Na_Linha(Texto(rs, QStringLiteral("In_Movimento")).toInt() == 1
                             ? QStringLiteral("Existe Movimento no Período: Sim")
                             : QStringLiteral("Existe Movimento no Período: Não"));
        const int credor = Texto(rs, QStringLiteral("In_Credor_Devedor")).toInt();
        // A value other than 1 or 2 still prints a blank on the right, so the line is built the
        // same way in all three cases.
        AjustaDireita(credor == 1   ? QStringLiteral("Credor/Devedor: CREDOR")
                      : credor == 2 ? QStringLiteral("Credor/Devedor:  DEVEDOR")
                                    : QStringLiteral(" "));
        // The labels pair by position with the fields Linha_01 to Linha_04: i = 0 reads Linha_01
        // for the earlier credit balance and i = 3 reads Linha_04 for the computed one. Reordering
        // the array would put amounts under wrong labels.
        const char* const rotulos[] = {"Saldo Credor Período Anterior", "Débito", "Crédito",
                                       "Saldo Apurado"};
        for (int i = 0; i < 4; ++i) {
            AvancaLinha(i == 0 ? 0.5 : 0.25, 3);
            Imprime_Na_Linha(QString::fromUtf8(rotulos[i]));
            AjustaDireita(Quantia(rs.Valor(QStringLiteral("Linha_0%1").arg(i + 1))));
        }
        AvancaLinha(0.25, P().CurrentX);
        AvancaLinha(0.25, 3);
        P().Print(QString());
        *rotulo = periodo;
        return 0;
    };
    Fonte_Impressao(9);
    int periodos = 0;
    Imprime_Lista(QStringLiteral("20"), *c.registros, l, periodos);
}

// x of a text that ends k cells before the right edge.
double Antes_Da_Margem(const QString& texto, double k) {
    // Amounts of different widths end at the same x, which lines up the column. With a width of
    // 90, a text of 12 and k = 33 the text starts at 45 and ends at 57. TextWidth measures in the
    // current font, so the font must be set first.
    return P().ScaleWidth() - P().TextWidth(texto) - k;
}

// Prints what stands between the page header and the first row. Its columns are tied to the
// positions Imprime_Fichas_23_26 uses for its rows, so a change on one side needs the same change
// on the other.
void Cabecalho_Lista_IPI(const QString& ficha) {
    P().FontBold(false);
    Fonte_Impressao(10);
    AvancaLinha(0.25, 3);
    P().Print(QStringLiteral("CNPJ do Estabelecimento: ") +
              Cnpj_Estabelecimento(Estabelecimento_Atual.Nu_CNPJ_Estabelecimento));
    AvancaLinha(0.25, P().CurrentX);
    Regua();
    if (ficha == QLatin1String("23") || ficha == QLatin1String("25")) {
        AvancaLinha(0.25, 4);
        // The runs of 17, 19 and 11 blanks place the captions over the columns, at font size 10
        // and from column 4. Another size or start would shift them off the rows.
        P().Print(QStringLiteral("Ordem") + QString(17, QLatin1Char(' ')) +
                  QStringLiteral("CNPJ/CPF") + QString(19, QLatin1Char(' ')) +
                  QStringLiteral("Valor") + QString(11, QLatin1Char(' ')) +
                  QStringLiteral("Substituição Tributária"));
    } else {
        Fonte_Impressao(9);
        AvancaLinha(0.25, 3);
        Imprime_Na_Linha(ficha == QLatin1String("24")
                             ? QStringLiteral("Ordem  Classif.  Ex  Insumos/Mercadorias")
                             : QStringLiteral("Ordem  Classif.  Ex   Produtos/Mercadorias/Insumos"));
        AjustaDireita(QStringLiteral("Valor     Subst."));
        // The captions take two lines. "Fiscal" starts seven characters in, the length of "Ordem"
        // and its two blanks, and so falls under "Classif.", while "Tribut." goes under "Subst.".
        P().CurrentX = 3;
        Imprime_Na_Linha(QString(7, QLatin1Char(' ')) + QStringLiteral("Fiscal"));
        AjustaDireita(QStringLiteral("Tribut."));
    }
    AvancaLinha(0.25, P().CurrentX);
    Regua();
    AvancaLinha(ficha == QLatin1String("26") ? 0.5 : 0.25, P().CurrentX);
}

// The comparison is exact: an empty field or a lower-case "s" also gives NÃO.
QString Substituicao(db::Recordset& rs) {
    return Texto(rs, QStringLiteral("IN_SUBSTITUICAO_TRIBUTARIA")) == QLatin1String("S")
               ? QStringLiteral("SIM")
               : QStringLiteral("NÃO");
}

// The senders (23), inputs (24), recipients (25) or outputs (26) of the establishment,
// 55 to a page, with their total.
void Imprime_Fichas_23_26(const ChamadaImpressora& c) {
    // Only the first two characters of the sheet's name count. The comparison is by text, which
    // orders two-digit names correctly and also turns away an empty one.
    const QString ficha = c.ficha.left(2);
    if (ficha < QLatin1String("23") || ficha > QLatin1String("26"))
        return;
    const bool pessoas = ficha == QLatin1String("23") || ficha == QLatin1String("25");
    const QString campo =
        pessoas ? QStringLiteral("Va_Remet_Desti_Mercad_Insumos") : QStringLiteral("Va_Mercadoria_Insumo");
    LeiauteLista l;
    l.limite = 54;
    l.passo = 1;
    // The column captions hang on the header hook, so they come back with the page header instead
    // of being printed once.
    l.aposCabecalho = [ficha] { Cabecalho_Lista_IPI(ficha); };
    l.bloco = [=](db::Recordset& rs) {
        P().FontBold(false);
        const QString valor = Quantia(rs.Valor(campo));
        if (pessoas) {
            Fonte_Impressao(9);
            Desce(0.15, 5);
            Imprime_Na_Linha(Ordem(rs.Valor(QStringLiteral("N")), 3));
            P().CurrentX = ficha == QLatin1String("23") ? 21 : 22;
            Imprime_Na_Linha(Documento(Texto(rs, QStringLiteral("Nu_CNPJ_CPF"))));
            // The same 33 is used for the total in fecho, so the total ends under the amounts.
            P().CurrentX = Antes_Da_Margem(valor, 33);
            Imprime_Na_Linha(valor);
            P().CurrentX = 82;
            P().Print(Substituicao(rs));
        } else {
            Fonte_Impressao(8.9);
            Desce(0.15, 3);
            Imprime_Na_Linha(Ordem(rs.Valor(QStringLiteral("N")), 3));
            P().CurrentX = 8;
            Imprime_Na_Linha(Mascara(Texto(rs, QStringLiteral("CO_CLASSIFICACAO_FISCAL")), "@@@@.@@.@@"));
            P().CurrentX = 17;
            const QVariant ex = rs.Valor(QStringLiteral("Co_Ex"));
            // A null Co_Ex stays blank instead of going through Ordem. Blank or not, it is padded
            // to five characters before the description.
            Imprime_Na_Linha((ex.isNull() ? QString() : Ordem(ex, 3)).rightJustified(5) +
                             QStringLiteral("  "));
            // The description keeps clear of the amount (the three blanks before it are
            // the gap): a long one goes on below, under its start, and the amount and
            // the substitution stand on its last line.
            const double descricao = P().CurrentX;
            const double xValor = Antes_Da_Margem(valor, 8);
            // The width is cut to whole cells, so the text stops short of the amount: from 27 to
            // 70.6 leaves 43. The floor of 1 covers an amount so wide that no room is left.
            const QList<LinhaQuebrada> partes = Quebra_Texto(
                std::max(1, int(xValor - descricao)), Texto(rs, QStringLiteral("NO_MERCADORIA_INSUMO")));
            // Prints the parts except the last, which shares its line with the amount. With a
            // single part the loop does not run. last() below needs at least one part, even for an
            // empty description.
            for (qsizetype k = 0; k + 1 < partes.size(); ++k) {
                P().CurrentX = descricao;
                P().Print(partes.at(k).texto);
            }
            P().CurrentX = descricao;
            Imprime_Na_Linha(partes.last().texto);
            P().CurrentX = xValor;
            Imprime_Na_Linha(QStringLiteral("   ") + valor);
            AjustaDireita(Substituicao(rs));
            // The lines beyond the first are added to passo: a description in three parts returns
            // 2 and the row counts as 3.
            return int(partes.size() - 1);
        }
        return 0;
    };
    // The field is summed with an empty label because fecho prints the total line itself. It is
    // the only entry, hence at(0) below.
    l.totais = {{campo, {}}};
    l.fecho = [ficha, pessoas](const std::vector<motor::Valor>& totais) {
        const QString total = motor::Formata_Valor(totais.at(0), QLatin1String(FormatoQuantia));
        AvancaLinha(0.25, P().CurrentX);
        Regua();
        if (ficha == QLatin1String("23")) {
            AvancaLinha(0.3, 5);
        } else {
            P().CurrentY += 0.5;
            P().CurrentX = 3;
        }
        Imprime_Na_Linha(QStringLiteral("T O T A L"));
        // Products use 5.5 where their rows use 8, which allows for the three blanks printed
        // before each row's amount.
        P().CurrentX = Antes_Da_Margem(total, pessoas ? 33 : 5.5);
        P().Print(total);
    };
    int linhas = 70; // above the limit: the first row opens the first page
    Imprime_Lista(ficha, *c.registros, l, linhas, true);
}

} // namespace

// The first printer of a pair serves folder printing and the second the sheet on the screen. Only
// sheet 19 needs two different ones; the others print the same list both ways.
void Registra_Impressoras_IPI(std::map<QString, ImpressorasDaFicha>& t) {
    t[QStringLiteral("19")] = {Imprime_Estabelecimento_19, Imprime_Estabelecimentos_19};
    t[QStringLiteral("20")] = {Imprime_Ficha_20, Imprime_Ficha_20};
    for (const char* f : {"23", "24", "25", "26"})
        t[QLatin1String(f)] = {Imprime_Fichas_23_26, Imprime_Fichas_23_26};
}

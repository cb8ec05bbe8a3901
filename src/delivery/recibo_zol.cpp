/*
 * Gathers the amounts of the current declaration and writes the fixed-width records that close the
 * delivery file. Calcula_Recibo_Valores sets every slot of Recibo_Valores to a default, then lets
 * the form of taxation decide which tables and lines overwrite them. GravarRecibo writes VOR
 * first, computes those amounts, and lays them out in REC001 and REC002 before REC003 and R9.
 * Every record ends in Grava_Registro_ZOL with its expected size, and the first failure stops the
 * sequence. RegHeaderTXT must already be filled, since VOR and the summary amount copy from it.
 */
#include "delivery/recibo_zol.h"

#include "data/banco_dados.h"
#include "delivery/cabecalho_zol.h"
#include "delivery/regras_arquivo.h"
#include "delivery/saida_zol.h"
#include "platform/db/banco.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"
#include "sheets/engine/valor.h"

#include <QSet>

namespace entrega {

ReciboValores Recibo_Valores;

namespace {

QString T(const char* campo) { return Linha_Declaracao.Texto(QLatin1String(campo)); }
QVariant Id() { return Linha_Declaracao[QStringLiteral("In_Declaracao")]; }

// The chained field calls are not tested one by one: Ok is asked once here, and a line that fails
// it never reaches the file.
bool Escreve(LinhaFixa& l, int tamanho) {
    if (!l.Ok())
        return false;
    QString registro = l.TextoLinha();
    return Grava_Registro_ZOL(registro, tamanho);
}

// Where a line of a table goes: a group of quarterly (A to J, 0 to 9) or monthly (K
// and L, 0 and 1) amounts.
struct Destino {
    // The number of the source column: 76 reads Linha_76.
    int linha;
    // The first index into trimestrais or mensais, depending on the flag given to Le_Valores.
    int grupo;
};

// The values index Recibo_Valores.trimestrais, and REC001 is written in that same order, so
// reordering the names would move amounts to other positions of the record. Monthly groups are
// passed as plain 0 and 1.
enum Grupo { A, B, C, D, E, F, G, H, I, J };

// Reads column 1 of the declaration's rows of the table (its own sheet's rows where the
// table holds several), in period order, each line into its group's slot; when rows
// share a period the last one read stays.
void Le_Valores(const QString& tabela, std::initializer_list<Destino> destinos, bool mensal) {
    // Names are kept in lower case so the two tests below find the optional filter columns
    // whatever case the table declares them in.
    QSet<QString> campos;
    for (const db::InfoCampo& c : Banco_Dados.Campos(tabela))
        campos.insert(c.nome.toLower());
    const QString periodo = mensal ? QStringLiteral("In_Mes") : QStringLiteral("In_Trimestre");
    QString sql = QStringLiteral("Select ") + periodo;
    for (const Destino& d : destinos)
        sql += QStringLiteral(", Linha_%1").arg(d.linha, 2, 10, QLatin1Char('0'));
    sql += QStringLiteral(" from ") + tabela + QStringLiteral(" Where In_Declaracao = ?");
    // Values are bound in the order of the question marks: the declaration first, then the sheet
    // code if that filter is added.
    QVariantList p{Id()};
    if (campos.contains(QStringLiteral("in_ficha"))) {
        QString codigo;
        // The list ends at the first empty code. The search goes on after a match, so the last
        // sheet that names the table is the one used.
        for (const LinhaFichaDeclaracao& f : Fichas_Declaracao) {
            if (f[FD_Codigo].isEmpty())
                break;
            if (f[FD_No_Tabela].compare(tabela, Qt::CaseInsensitive) == 0)
                codigo = f[FD_Codigo];
        }
        // With no sheet for this table nothing is read, and the groups keep the "0,00" they were
        // given beforehand.
        if (codigo.isEmpty())
            return;
        sql += QStringLiteral(" And In_Ficha = ?");
        p << codigo;
    }
    if (campos.contains(QStringLiteral("in_coluna")))
        sql += QStringLiteral(" And In_Coluna = 1");
    // Ordering by rowid within a period settles which of several rows is read last, and so which
    // one stays.
    sql += QStringLiteral(" Order By ") + periodo + QStringLiteral(", rowid");
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, p);
    for (; !rs.Eof(); rs.MoveNext()) {
        // A period outside 1 to 12 or 1 to 4 is skipped, as it would index past the array; a null
        // one converts to 0 and is skipped too.
        const int per = rs.Valor(0).toInt();
        if (per < 1 || per > (mensal ? 12 : 4))
            continue;
        // Column 0 is the period, so the amounts start at 1 and follow the order of destinos, the
        // same order in which the query listed them.
        int k = 1;
        for (const Destino& d : destinos) {
            QString& slot = mensal ? Recibo_Valores.mensais[d.grupo][per - 1]
                                   : Recibo_Valores.trimestrais[d.grupo][per - 1];
            // The amount becomes text here: 1234.5 gives 123450 hundredths and then "1234,50",
            // while a null or negative one gives fifteen zeros.
            slot = Formata_Double_Rec(rs.Valor(k++));
        }
    }
}

// Picks the source lines by form of taxation. Within one form no two reads share a group, so their
// order does not matter; a form outside 1 to 7 reads nothing and leaves all groups at the default.
void Valores_Por_Tributacao() {
    const QString forma = T("In_Forma_Tributacao");
    const QString qualificacao = T("In_Qualificacao_PJ").trimmed();
    const auto arbitrado = [] { Le_Valores(QStringLiteral("PJ_IR_LUCRO_ARBITRADO"), {{31, D}}, false); };
    const QString csllPresumido = QStringLiteral("PJ_CSLL_PRESUMIDO_ARBITRADO");
    if (forma == QLatin1String("1") || forma == QLatin1String("4")) {
        Le_Valores(QStringLiteral("PJ_IR_MENSAL_ESTIMATIVA"), {{12, 0}}, true);
        if (Qualificacao_Geral(qualificacao))
            Le_Valores(QStringLiteral("PJ_IR_LUCRO_REAL"), {{20, A}, {21, B}, {22, E}, {23, C}}, false);
        else if (qualificacao.isEmpty() || qualificacao == QLatin1String("2") || qualificacao == QLatin1String("3"))
            Le_Valores(QStringLiteral("PJ_IR_LUCRO_REAL"), {{16, A}, {17, B}, {18, C}}, false);
        arbitrado();
        // Only an explicit "0" skips this table; an empty qualification still reads it.
        if (qualificacao != QLatin1String("0"))
            Le_Valores(QStringLiteral("PJ_CSLL_MENSAL_ESTIMATIVA"), {{11, 1}}, true);
        Le_Valores(QStringLiteral("PJ_CSLL_LUCRO_REAL"), {{76, F}, {77, G}, {78, J}, {79, H}}, false);
        Le_Valores(csllPresumido, {{35, I}}, false);
    } else if (forma == QLatin1String("2") || forma == QLatin1String("5")) {
        if (T("In_Isencao_Reducao") != QLatin1String("0"))
            Le_Valores(QStringLiteral("PJ_IR_LUCRO_PRESUMIDO"), {{67, A}, {69, C}, {70, B}}, false);
        else
            Le_Valores(QStringLiteral("PJ_IR_LUCRO_PRESUMIDO"), {{33, A}, {35, C}, {36, B}}, false);
        arbitrado();
        Le_Valores(csllPresumido, {{35, F}}, false);
    } else if (forma == QLatin1String("3")) {
        arbitrado();
        Le_Valores(csllPresumido, {{35, I}}, false);
    } else if (forma == QLatin1String("6") || forma == QLatin1String("7")) {
        Le_Valores(QStringLiteral("PJ_CSLL_MENSAL_ESTIMATIVA"), {{11, 1}}, true);
        Le_Valores(csllPresumido, {{10, F}}, false);
    }
}

} // namespace

// The defaults come first because the reads touch only the groups of one form and the periods that
// have rows; without them, amounts of a previously processed declaration would remain.
void Calcula_Recibo_Valores() {
    const QString zero = QStringLiteral("0,00");
    for (auto& g : Recibo_Valores.trimestrais)
        g.fill(zero);
    for (auto& g : Recibo_Valores.mensais)
        g.fill(zero);
    Valores_Por_Tributacao();
    // The sum over the establishments is kept in motor::Valor and turned into a double only once,
    // for formatting.
    motor::Valor ipi;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select a.Linha_04 from IPI_APURACAO_SALDO a Inner Join IPI_ESTABELECIMENTOS e "
                       "On a.In_Seq_Estabelecimento = e.In_Seq_Estabelecimento "
                       "Where e.In_Declaracao = ? And a.In_Credor_Devedor = '2' And a.Linha_04 > 0"),
        db::dbOpenSnapshot, {Id()});
    for (; !rs.Eof(); rs.MoveNext())
        ipi += motor::Valor::DeCampo(rs.Valor(0));
    Recibo_Valores.ipi = Formata_Double_Rec(ipi.ParaDouble());
    // The header's summary value gains a leading zero for its place in REC002; VOR carries the
    // same value without it.
    Recibo_Valores.resumo = QLatin1Char('0') + RegHeaderTXT.valorResumo;
}

// A declaration without a row is no failure: nothing is written and the result is true.
bool Grava_Parametros_Fiscais() {
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from PARAMETROS_FISCAIS Where In_Declaracao = ?"), db::dbOpenSnapshot, {Id()});
    if (rs.Eof())
        return true;
    const LinhaBanco p(rs);
    // Both records come from the same row; the third character of the name selects the column. The
    // text takes 8 + 14 + 1 + 1 + 228 = 252 characters, and the check code with CR LF brings it to
    // TamanhoR80, 264.
    for (const char* r : {"R80", "R81"}) {
        LinhaFixa l{QString::fromLatin1(r)};
        l.Literal(QLatin1String(r) + QStringLiteral(" 0000"))
            .Digitos(QStringLiteral("CNPJ"), T("Nu_CNPJ"), 14)
            .Texto(QStringLiteral("Situação da declaração"), T("In_Situacao_Declaracao"), 1)
            .Texto(QStringLiteral("Declaração retificadora"), T("In_Retificadora"), 1)
            .Texto(QLatin1String(r[2] == '0' ? "ParametroFiscal" : "ParametroValor"),
                   p[QLatin1String(r[2] == '0' ? "ParametroFiscal" : "ParametroValor")], 228);
        if (!Escreve(l, TamanhoR80))
            return false;
    }
    return true;
}

bool GravarRecibo() {
    RotinaAtual = QStringLiteral("(GravarRecibo)");
    const bool normal = T("In_Situacao_Declaracao") == QLatin1String("0");
    LinhaFixa vor(QStringLiteral("VOR"));
    // The field order is the record layout. Dates and numbers that depend on a flag are sent empty
    // when it does not call for them: the event date in situation "0", the disqualification date
    // when its flag is "0", and the earlier receipt number unless the declaration is a rectifying
    // one.
    vor.Literal(QStringLiteral("VORN"))
        .Digitos(QStringLiteral("AnoExercicioAtual"), AnoExercicioAtual, 4)
        .Digitos(QStringLiteral("CNPJ"), T("Nu_CNPJ"), 14)
        .Texto(QStringLiteral("In_Situacao_Declaracao"), T("In_Situacao_Declaracao"), 1)
        .Texto(QStringLiteral("In_Evento"), T("In_Evento"), 1)
        .Digitos(QStringLiteral("Da_Evento"), normal ? QString() : T("Da_Evento"), 8)
        .Texto(QStringLiteral("In_Desenquadramento"), T("In_Desenquadramento"), 1)
        .Digitos(QStringLiteral("Da_Desenquadramento"),
                 T("In_Desenquadramento") == QLatin1String("0") ? QString() : T("Da_Desenquadramento"), 8)
        .Texto(QStringLiteral("In_Retificadora"), T("In_Retificadora"), 1)
        .Texto(QStringLiteral("Nu_RecDecRetificada"),
               T("In_Retificadora") == QLatin1String("1") ? T("Nu_RecDecRetificada") : QString(), 12)
        .Digitos(QStringLiteral("Da_Periodo_Inicial"), T("Da_Periodo_Inicial"), 4)
        .Digitos(QStringLiteral("Da_Periodo_Final"), T("Da_Periodo_Final"), 4)
        .Texto(QStringLiteral("In_Forma_Tributacao"), T("In_Forma_Tributacao"), 1)
        .Digitos(QStringLiteral("In_Trimestres_Apuracao_IR_CSLL"), T("In_Trimestres_Apuracao_IR_CSLL"), 4);
    for (const char* c : {"In_Forma_Apuracao", "In_Qualificacao_PJ"})
        vor.Texto(QLatin1String(c), T(c), 1);
    vor.Digitos(QStringLiteral("In_Tipo_Entidade_Imunes_Isentas"), T("In_Tipo_Entidade_Imunes_Isentas"), 2)
        .Texto(QStringLiteral("In_AtivRural"), T("In_AtivRural"), 1)
        .Texto(QStringLiteral("In_IPI"), T("In_IPI"), 1)
        .Texto(QStringLiteral("No_Nome_Empresarial"), T("No_Nome_Empresarial"), 150)
        .Digitos(QStringLiteral("In_Trimestres_Arbitramento"), T("In_Trimestres_Arbitramento"), 4);
    for (const char* c : {"In_Fundos_Clubes", "In_Oper_Exterior", "In_Oper_Exterior_Pessoa", "In_Lucro_Exterior",
                          "In_Isencao_Reducao", "In_Doacoes_Eleitorais", "In_Lucro_Exploracao", "In_FinorFinamFunres",
                          "In_Refis", "In_Paes", "In_Ativo_Exterior", "In_Participacao_Coligadas",
                          "In_Comercio_Eletronico", "In_Royalties_Recebidos", "In_Royalties_Pagos",
                          "In_Rendimentos_Brasil_Exterior", "In_Pagamentos_Brasil_Exterior",
                          "In_Inovacao_Tecnologica", "In_Capacitacao_Informatica", "In_Repes_Recap",
                          "In_Polo_Manaus"})
        vor.Texto(QLatin1String(c), T(c), 1);
    // The other fields take 252 characters, so these three header texts must fill 30 together to
    // reach the 294 of TamanhoVOR.
    vor.Literal(RegHeaderTXT.codigoResumo).Literal(RegHeaderTXT.valorResumo).Literal(RegHeaderTXT.codigoControle);
    for (const char* c : {"In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora", "In_PJ_Sujeita_Aliquota_CSLL_15",
                          "In_Optante_RTT"})
        vor.Texto(QLatin1String(c), T(c), 1);
    if (!Escreve(vor, TamanhoVOR))
        return false;

    // Must run before REC001 and REC002 are composed, as both only copy what it leaves in
    // Recibo_Valores.
    Calcula_Recibo_Valores();
    LinhaFixa rec1(QStringLiteral("REC001"));
    rec1.Literal(QStringLiteral("REC001"));
    // All four quarters of a group are written before the next group: 6 + 40 x 15 = 606
    // characters, 618 with the ending.
    for (const auto& g : Recibo_Valores.trimestrais)
        for (const QString& v : g)
            rec1.Texto(QStringLiteral("Valor trimestral"), v, 15);
    if (!Escreve(rec1, TamanhoREC001))
        return false;
    LinhaFixa rec2(QStringLiteral("REC002"));
    rec2.Literal(QStringLiteral("REC002"));
    for (const auto& g : Recibo_Valores.mensais)
        for (const QString& v : g)
            rec2.Texto(QStringLiteral("Valor mensal"), v, 15);
    // These two follow the 24 monthly amounts: 6 + 26 x 15 = 396 characters, 408 with the ending.
    rec2.Texto(QStringLiteral("Valor do IPI"), Recibo_Valores.ipi, 15)
        .Texto(QStringLiteral("Valor do resumo"), Recibo_Valores.resumo, 15);
    if (!Escreve(rec2, TamanhoREC002))
        return false;

    // The representative's fields are cut or padded to their widths; a null is blanks.
    const LinhaBanco& r = Linha_Representante;
    QString rec3 = QStringLiteral("REC003");
    // The widths add up to 305, which with the record name makes 311, or 323 with the ending;
    // changing one means changing TamanhoREC003.
    const std::pair<const char*, int> campos[] = {
        {"No_Representante", 150}, {"Nu_CPF_Representante", 11}, {"Nu_DDD_Telefone_Representante", 4},
        {"Nu_Telefone_Representante", 8}, {"Nu_Ramal_Representante", 5}, {"Nu_DDD_Fax_Representante", 4},
        {"Nu_Fax_Representante", 8}, {"No_Email_Representante", 115}};
    for (const auto& [campo, largura] : campos)
        rec3 += r.Texto(QLatin1String(campo)).left(largura).leftJustified(largura, QLatin1Char(' '));
    if (!Grava_Registro_ZOL(rec3, TamanhoREC003))
        return false;

    // Composed last so that it takes HashAcumuladoTexto as it stands after the preceding records
    // have been written.
    LinhaFixa r9(QStringLiteral("R9"));
    r9.Literal(QStringLiteral("R9"))
        .Texto(QStringLiteral("No_Nome_Empresarial"), T("No_Nome_Empresarial"), 150)
        .Literal(QStringLiteral("00004"))
        .Literal(HashAcumuladoTexto);
    return Escreve(r9, TamanhoR9);
}

} // namespace entrega

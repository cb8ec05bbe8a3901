/*
 * Brings the identification of a declaration, whether still being entered or read from the
 * database, into one map from column name to text, and derives strings from that map. Colunas_Nova
 * and Colunas_Existente fill the map; the two profile functions join chosen columns at fixed
 * widths, and Monta_Resumo lays the same values out as lines of text. Valor_Perfil goes the other
 * way and cuts one column back out of a migration profile. Writing and reading agree because both
 * walk the Migracao list and take their widths from ColunasIdentificacao, so a change to either
 * table moves the positions on both sides together.
 */
#include "declaration/perfil.h"

#include "data/banco_dados.h"
#include "declaration/nova_declaracao.h"
#include "platform/db/banco.h"
#include "shell/consultas.h"
#include "shell/utilitarios.h"

#include <initializer_list>

std::array<QString, 9> ParametrosResumo;

namespace {

// One column of the identification row; the width decides how its text is cut and padded, both
// when read from a recordset and when joined into a profile.
struct Coluna {
    const char* nome;
    int largura; // 0: an integer column
};

// The sixty identification columns of DECLARACAO, in the order of the row.
const Coluna ColunasIdentificacao[] = {
    {"Nu_CNPJ", 14}, {"In_Situacao_Declaracao", 1}, {"In_Evento", 1}, {"Da_Evento", 8},
    {"In_Retificadora", 1}, {"Nu_RecDecRetificada", 12}, {"In_Forma_Tributacao", 1},
    {"In_Desenquadramento", 1}, {"Da_Desenquadramento", 8}, {"Da_Periodo_Inicial", 4},
    {"Da_Periodo_Final", 4}, {"In_Forma_Apuracao", 1}, {"In_Qualificacao_PJ", 1},
    {"In_Tipo_Entidade_Imunes_Isentas", 2}, {"In_PJ_Sujeita_Aliquota_CSLL_15", 1},
    {"In_Optante_RTT", 1}, {"In_Oper_Exterior", 1}, {"In_Oper_Exterior_Pessoa", 1},
    {"In_Doacoes_Eleitorais", 1}, {"In_Lucro_Exploracao", 1}, {"In_Lucro_Exterior", 1},
    {"In_Fundos_Clubes", 1}, {"In_Ativo_Exterior", 1}, {"In_Participacao_Coligadas", 1},
    {"In_Comercio_Eletronico", 1}, {"In_Royalties_Recebidos", 1}, {"In_Royalties_Pagos", 1},
    {"In_Rendimentos_Brasil_Exterior", 1}, {"In_Pagamentos_Brasil_Exterior", 1},
    {"In_Inovacao_Tecnologica", 1}, {"In_Capacitacao_Informatica", 1}, {"In_Repes_Recap", 1},
    {"In_Polo_Manaus", 1}, {"In_AtivRural", 1}, {"In_Refis", 1}, {"In_Paes", 1},
    {"In_Isencao_Reducao", 1}, {"In_FinorFinamFunres", 1}, {"In_IPI", 1},
    {"In_Pj_Com_Exportadora", 1}, {"In_Efetuou_Vendas_Exportadora", 1},
    {"In_Trimestres_Real", 4}, {"In_Trimestres_Presumido", 4}, {"In_Trimestres_Arbitramento", 4},
    {"In_Trimestres_Periodo", 4}, {"In_Periodos_Estimativa", 4},
    {"In_Trimestres_Apuracao_IR_CSLL", 4}, {"In_Meses_Real", 12}, {"In_Meses_Presumido", 12},
    {"In_Meses_Arbitramento", 12}, {"In_Meses_Periodo", 12}, {"In_Meses_Apuracao_IR_CSLL", 12},
    {"Pri_Trimestre_Periodo", 0}, {"Ult_Trimestre_Periodo", 0}, {"Pri_Mes_Periodo", 0},
    {"Ult_Mes_Periodo", 0}, {"Pri_Trimestre_Arbitramento", 0}, {"In_Qtd_Trimestres_Periodo", 1},
    {"In_Qtd_Meses_Periodo", 2},
};

// The columns whose difference makes two declarations compare as different. In_Retificadora,
// In_Periodos_Estimativa and the Pri_ and Ult_ columns are not among them, so a change in those
// alone leaves the comparison profile equal. A name added here must also be in
// ColunasIdentificacao, or it contributes no characters.
const char* const Comparacao[] = {
    "In_Evento", "Da_Evento", "In_Desenquadramento", "Da_Desenquadramento", "Da_Periodo_Inicial",
    "Da_Periodo_Final", "In_Forma_Tributacao", "In_Forma_Apuracao", "In_Qualificacao_PJ",
    "In_Tipo_Entidade_Imunes_Isentas", "In_Oper_Exterior", "In_Doacoes_Eleitorais",
    "In_Lucro_Exploracao", "In_Lucro_Exterior", "In_Fundos_Clubes", "In_Oper_Exterior_Pessoa",
    "In_AtivRural", "In_Isencao_Reducao", "In_Refis", "In_Paes", "In_IPI", "In_Trimestres_Real",
    "In_Meses_Real", "In_Trimestres_Presumido", "In_Meses_Presumido", "In_Trimestres_Arbitramento",
    "In_Meses_Arbitramento", "In_Trimestres_Periodo", "In_Meses_Periodo",
    "In_Trimestres_Apuracao_IR_CSLL", "In_Ativo_Exterior", "In_Participacao_Coligadas",
    "In_Comercio_Eletronico", "In_Royalties_Recebidos", "In_Royalties_Pagos",
    "In_Rendimentos_Brasil_Exterior", "In_Pagamentos_Brasil_Exterior", "In_Inovacao_Tecnologica",
    "In_Capacitacao_Informatica", "In_Repes_Recap", "In_Polo_Manaus", "In_FinorFinamFunres",
    "In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora", "In_PJ_Sujeita_Aliquota_CSLL_15",
    "In_Optante_RTT",
};

// The order here fixes the layout of the migration profile: 31 columns taking 35 characters, since
// In_Tipo_Entidade_Imunes_Isentas takes two and In_Trimestres_Apuracao_IR_CSLL four. Inserting a
// column shifts the ones after it, so a profile built with another order cannot be read with this
// one.
const char* const Migracao[] = {
    "In_Forma_Tributacao", "In_Forma_Apuracao", "In_Qualificacao_PJ",
    "In_Tipo_Entidade_Imunes_Isentas", "In_AtivRural", "In_Retificadora", "In_Doacoes_Eleitorais",
    "In_Lucro_Exploracao", "In_Lucro_Exterior", "In_Fundos_Clubes", "In_Oper_Exterior_Pessoa",
    "In_Isencao_Reducao", "In_Refis", "In_Paes", "In_Trimestres_Apuracao_IR_CSLL",
    "In_Ativo_Exterior", "In_Participacao_Coligadas", "In_Comercio_Eletronico",
    "In_Royalties_Recebidos", "In_Royalties_Pagos", "In_Rendimentos_Brasil_Exterior",
    "In_Pagamentos_Brasil_Exterior", "In_Inovacao_Tecnologica", "In_Capacitacao_Informatica",
    "In_Repes_Recap", "In_Polo_Manaus", "In_FinorFinamFunres", "In_Pj_Com_Exportadora",
    "In_Efetuou_Vendas_Exportadora", "In_PJ_Sujeita_Aliquota_CSLL_15", "In_Optante_RTT",
};

// Linear search by exact name, with the case significant.
int Largura(const char* nome) {
    for (const Coluna& c : ColunasIdentificacao)
        if (qstrcmp(c.nome, nome) == 0)
            return c.largura;
    // An unknown name gives the same 0 as an integer column, so a misspelt column vanishes from a
    // profile without an error.
    return 0;
}

// A column at its full width: cut or padded with blanks.
QString Cheio(const QMap<QString, QString>& colunas, const char* nome) {
    // With a width of 4, "01" becomes "01" and two blanks, and a column absent from the map
    // becomes four blanks; the columns after it therefore keep their places. A width of 0 gives an
    // empty string.
    const int n = Largura(nome);
    return colunas.value(QLatin1String(nome)).left(n).leftJustified(n, QLatin1Char(' '));
}

// Adds up the widths to find where each column of Migracao starts, counting from 1.
// In_Forma_Tributacao is at 1, In_Forma_Apuracao at 2, In_Qualificacao_PJ at 3, and
// In_Tipo_Entidade_Imunes_Isentas at 4 with two characters, which puts In_AtivRural at 6.
QList<PosicaoPerfil> MontaPosicoes() {
    QList<PosicaoPerfil> p;
    int inicio = 1;
    for (const char* c : Migracao) {
        p.append({c, inicio, Largura(c)});
        inicio += Largura(c);
    }
    return p;
}

} // namespace

// Gives a new declaration the same map that Colunas_Existente gives a stored one, so the profiles
// and the summary need not know where the values came from.
QMap<QString, QString> Colunas_Nova(const RegNovaDeclaracao& d) {
    QMap<QString, QString> m;
// The field name itself becomes the key, so the fields of RegNovaDeclaracao must be spelt as the
// columns are. A field left out of the list below reads as empty in the summary and as blanks in a
// profile.
#define VORN_COL(c) m.insert(QStringLiteral(#c), d.c.texto())
    VORN_COL(Nu_CNPJ); VORN_COL(In_Situacao_Declaracao); VORN_COL(In_Evento); VORN_COL(Da_Evento);
    VORN_COL(In_Retificadora); VORN_COL(Nu_RecDecRetificada); VORN_COL(In_Forma_Tributacao);
    VORN_COL(In_Desenquadramento); VORN_COL(Da_Desenquadramento); VORN_COL(Da_Periodo_Inicial);
    VORN_COL(Da_Periodo_Final); VORN_COL(In_Forma_Apuracao); VORN_COL(In_Qualificacao_PJ);
    VORN_COL(In_Tipo_Entidade_Imunes_Isentas); VORN_COL(In_PJ_Sujeita_Aliquota_CSLL_15);
    VORN_COL(In_Optante_RTT); VORN_COL(In_Oper_Exterior); VORN_COL(In_Oper_Exterior_Pessoa);
    VORN_COL(In_Doacoes_Eleitorais); VORN_COL(In_Lucro_Exploracao); VORN_COL(In_Lucro_Exterior);
    VORN_COL(In_Fundos_Clubes); VORN_COL(In_Ativo_Exterior); VORN_COL(In_Participacao_Coligadas);
    VORN_COL(In_Comercio_Eletronico); VORN_COL(In_Royalties_Recebidos); VORN_COL(In_Royalties_Pagos);
    VORN_COL(In_Rendimentos_Brasil_Exterior); VORN_COL(In_Pagamentos_Brasil_Exterior);
    VORN_COL(In_Inovacao_Tecnologica); VORN_COL(In_Capacitacao_Informatica); VORN_COL(In_Repes_Recap);
    VORN_COL(In_Polo_Manaus); VORN_COL(In_AtivRural); VORN_COL(In_Refis); VORN_COL(In_Paes);
    VORN_COL(In_Isencao_Reducao); VORN_COL(In_FinorFinamFunres); VORN_COL(In_IPI);
    VORN_COL(In_Pj_Com_Exportadora); VORN_COL(In_Efetuou_Vendas_Exportadora);
    VORN_COL(In_Trimestres_Real); VORN_COL(In_Trimestres_Presumido);
    VORN_COL(In_Trimestres_Arbitramento); VORN_COL(In_Trimestres_Periodo);
    VORN_COL(In_Periodos_Estimativa); VORN_COL(In_Trimestres_Apuracao_IR_CSLL);
    VORN_COL(In_Meses_Real); VORN_COL(In_Meses_Presumido); VORN_COL(In_Meses_Arbitramento);
    VORN_COL(In_Meses_Periodo); VORN_COL(In_Meses_Apuracao_IR_CSLL);
    VORN_COL(In_Qtd_Trimestres_Periodo); VORN_COL(In_Qtd_Meses_Periodo);
#undef VORN_COL
    m.insert(QStringLiteral("In_Qtd_Meses_Periodo"), d.In_Qtd_Meses_Periodo.texto());
    // The period limits are integers in the record, outside the macro's reach, and go in as plain
    // decimal text without padding.
    m.insert(QStringLiteral("Pri_Trimestre_Periodo"), QString::number(d.Pri_Trimestre_Periodo));
    m.insert(QStringLiteral("Ult_Trimestre_Periodo"), QString::number(d.Ult_Trimestre_Periodo));
    m.insert(QStringLiteral("Pri_Mes_Periodo"), QString::number(d.Pri_Mes_Periodo));
    m.insert(QStringLiteral("Ult_Mes_Periodo"), QString::number(d.Ult_Mes_Periodo));
    m.insert(QStringLiteral("Pri_Trimestre_Arbitramento"), QString::number(d.Pri_Trimestre_Arbitramento));
    return m;
}

// Reads the row through rs without moving it, so the caller must have placed it on the declaration
// first.
QMap<QString, QString> Colunas_Existente(db::Recordset& rs) {
    QMap<QString, QString> m;
    for (const Coluna& c : ColunasIdentificacao) {
        const QVariant v = rs.Valor(QLatin1String(c.nome));
        QString t = v.isNull() ? QString() : v.toString();
        // Text columns are brought to full width, so a null In_Evento becomes one blank and a null
        // Da_Evento eight. Integer columns keep their text as it is, and a null one stays empty.
        if (c.largura > 0)
            t = t.left(c.largura).leftJustified(c.largura, QLatin1Char(' '));
        m.insert(QLatin1String(c.nome), t);
    }
    return m;
}

// Two declarations with the same choices give equal strings, so a plain string comparison is
// enough. Padding in Cheio makes the result independent of whether the map came from the record or
// from the database.
QString Perfil_Comparacao(const QMap<QString, QString>& colunas) {
    QString p;
    for (const char* c : Comparacao)
        p += Cheio(colunas, c);
    // The receipt number comes last because, once trimmed, its length varies; anywhere else it
    // would shift the columns behind it. A blank one adds nothing.
    return p + colunas.value(QStringLiteral("Nu_RecDecRetificada")).trimmed();
}

// The 35 fixed characters are followed by the receipt number, which thus starts at position 36. It
// is left as the map holds it unless aparar is set; from Colunas_Existente that means 12
// characters, or 47 in all.
QString Perfil_Migracao(const QMap<QString, QString>& colunas, bool aparar) {
    QString p;
    for (const char* c : Migracao)
        p += Cheio(colunas, c);
    const QString recibo = colunas.value(QStringLiteral("Nu_RecDecRetificada"));
    return p + (aparar ? recibo.trimmed() : recibo);
}

const PosicaoPerfil& Posicao_Migracao(const char* coluna) {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<PosicaoPerfil> posicoes = MontaPosicoes();
    for (const PosicaoPerfil& p : posicoes)
        if (qstrcmp(p.coluna, coluna) == 0)
            return p;
    // Asking for a column outside Migracao, such as In_IPI, is a programming error and ends the
    // program; there is no not-found result for callers to test.
    qFatal("coluna fora do perfil de migração: %s", coluna);
}

// Works only on strings from Perfil_Migracao, since the comparison profile has another column
// order. The value keeps its padding, so a blank column comes back as blanks.
QString Valor_Perfil(const QString& perfil, const char* coluna) {
    const PosicaoPerfil& p = Posicao_Migracao(coluna);
    // Positions count from 1 and mid counts from 0: In_Tipo_Entidade_Imunes_Isentas, at 4, is read
    // with mid(3, 2). A profile too short for the column yields a shorter or empty text.
    return perfil.mid(p.inicio - 1, p.largura);
}

// ---- summaries

namespace {

// For flags where "0" is a real answer; a blank or any other value shows nothing after the label.
QString SimNao(const QString& v) {
    if (v == QLatin1String("1"))
        return QStringLiteral("SIM");
    if (v == QLatin1String("0"))
        return QStringLiteral("NÃO");
    return QString();
}

// For the questions answered with "1" or "2", where "0" means not answered yet and so shows
// nothing.
QString SimNao12(const QString& v) {
    if (v == QLatin1String("1"))
        return QStringLiteral("SIM");
    if (v == QLatin1String("2"))
        return QStringLiteral("NÃO");
    return QString();
}

// Has no empty result: a blank or missing flag reads as NÃO, unlike in SimNao.
QString SimOuNao(const QString& v) {
    return v == QLatin1String("1") ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

} // namespace

// Builds the summary line by line in a list. The opening lines are common to all forms; after them
// forms "6" and "7" take the shorter branch at the end and the others the long one. The flag nova
// changes only the spacing of the event line and the order of two lines.
QString Monta_Resumo(const QMap<QString, QString>& c, bool nova) {
    // Trimming removes the padding that stored columns carry, so the comparisons below can use
    // bare codes; a missing column reads as empty.
    const auto v = [&](const char* nome) { return c.value(QLatin1String(nome)).trimmed(); };
    const QString fl = FimDeLinha();
    const QString forma = v("In_Forma_Tributacao");
    const QString qualif = v("In_Qualificacao_PJ");
    const QString tipo = v("In_Tipo_Entidade_Imunes_Isentas");
    const QString ano = Ano_Situacao(v("In_Situacao_Declaracao"));
    const bool imune = forma == QLatin1String("6") || forma == QLatin1String("7");
    // Forms "6" and "7" are described by entity type, the others by qualification, and the
    // characteristic texts are looked up with whichever applies.
    const QString q = imune ? tipo : qualif;
    const auto item = [&](int n, const char* coluna) {
        return Texto_Caracteristicas(forma, q, n, v(coluna), v("In_Refis"));
    };
    const auto linhaSimNao = [&](const QString& rotulo, const char* coluna) {
        return rotulo + SimOuNao(v(coluna));
    };

    QStringList l;
    QString titulo = QStringLiteral("Refis: ") + SimNao(v("In_Refis")) + QStringLiteral("     Paes: ") +
                     SimNao(v("In_Paes")) + QStringLiteral("     Retificadora: ") +
                     SimNao(v("In_Retificadora"));
    if (v("In_Retificadora") == QLatin1String("1"))
        titulo += QStringLiteral("  Nº ") + Formata_Arroba(v("Nu_RecDecRetificada"), "@@.@@.@@.@@.@@-@@");
    l << titulo;
    // A declaration of any other situation gets an empty line in place of the event, so the period
    // stays on the third line.
    if (v("In_Situacao_Declaracao") == QLatin1String("1"))
        l << QStringLiteral("Evento: ") + Descricao_Evento(v("In_Evento")) +
                 (nova ? QStringLiteral("       Data do Evento: ")
                       : QStringLiteral("        Data do Evento: ")) +
                 Formata_Arroba(v("Da_Evento"), MascaraData);
    else
        l << QString();
    // The stored dates have only day and month; the mask ends in a slash so that the year can
    // follow directly, the same year at both ends.
    l << QStringLiteral("Período:  ") + Formata_Arroba(v("Da_Periodo_Inicial"), "@@/@@/") + ano +
             QStringLiteral(" a ") + Formata_Arroba(v("Da_Periodo_Final"), "@@/@@/") + ano;
    l << Obtem_Campo(QStringLiteral("CB_FORMA_TRIBUTACAO"), QStringLiteral("In_Tributacao = ?"),
                     QStringLiteral("No_Tributacao"), {forma});

    const QString linhaIPI = QStringLiteral("Ap. e Inf. de IPI no período: ") + SimOuNao(v("In_IPI"));
    const QString linhaColigadas =
        QStringLiteral("Participação Permanente em Coligadas ou Controladas:  ");
    // The order matters: the branch for forms "6" and "7" prints only the first five entries, the
    // same five that Monta_InformacoesEconomicas keeps for those forms.
    const QList<std::pair<QString, const char*>> economicas = {
        {QStringLiteral("Comércio Eletrônico e Tecnologia da Informação:  "), "In_Comercio_Eletronico"},
        {QStringLiteral("Royalties Recebidos do Brasil e do Exterior:  "), "In_Royalties_Recebidos"},
        {QStringLiteral("Royalties Pagos a Beneficiários do Brasil e do Exterior:  "), "In_Royalties_Pagos"},
        {QStringLiteral("Rend. Rel. Serviços, Juros e Dividendos Receb. Brasil e do Exterior:  "),
         "In_Rendimentos_Brasil_Exterior"},
        {QStringLiteral("Pag. ou Rem. Serviços, Juros e Dividendos Benef. Brasil e do Exterior:  "),
         "In_Pagamentos_Brasil_Exterior"},
        {QStringLiteral("Inovação Tecnológica e Desenvolvimento Tecnológico:  "), "In_Inovacao_Tecnologica"},
        {QStringLiteral("Capacitação de Informática e Inclusão Digital:  "), "In_Capacitacao_Informatica"},
        {QStringLiteral("PJ Habilitada no Repes, Recap, Padis, PATVD ou Reidi:  "), "In_Repes_Recap"},
        {QStringLiteral("Pólo Industrial de Manaus e Amazônia Ocidental:  "), "In_Polo_Manaus"},
    };

    const QString csll15 = QStringLiteral("PJ Sujeita à Alíquota da CSLL de 15%: ") +
                           SimNao12(v("In_PJ_Sujeita_Aliquota_CSLL_15"));
    const QString rtt = QStringLiteral("Optante pelo RTT: ") + SimNao12(v("In_Optante_RTT"));

    if (!imune) {
        l << Obtem_Campo(QStringLiteral("CB_Qualificacao"), QStringLiteral("In_Qualificacao = ?"),
                         QStringLiteral("No_Qualificacao"), {qualif});
        l << csll15;
        if (UmDe(forma, QStringLiteral("1 2 4 5 8 9")))
            l << rtt;
        QString simples;
        if (v("In_Desenquadramento") == QLatin1String("1"))
            simples = QStringLiteral("Inclusão no Simples Nacional em : ") +
                      Formata_Arroba(v("Da_Desenquadramento"), MascaraData);
        // The text is appended, not assigned, because a form "4" or "5" declaration can also have
        // the Simples Nacional date on this line.
        if (forma == QLatin1String("4") || forma == QLatin1String("5"))
            simples += Texto_Trimestres_Arbitramento(v("In_Trimestres_Arbitramento"));
        // Added even when empty, which leaves a blank line and keeps the line count independent of
        // these two texts.
        l << simples;
        if (forma == QLatin1String("1") || forma == QLatin1String("4"))
            l << QStringLiteral("Apuração do IRPJ e da CSLL: ") +
                     (v("In_Forma_Apuracao") == QLatin1String("1")
                          ? QStringLiteral("Anual")
                          : v("In_Forma_Apuracao") == QLatin1String("2") ? QStringLiteral("Trimestral")
                                                                         : QString());
        // Forms "8" and "9" hold their choice per quarter, so they show the quarter string instead
        // of the single In_Forma_Apuracao that forms "1" and "4" use.
        if (forma == QLatin1String("8") || forma == QLatin1String("9"))
            l << Texto_Periodos_Apuracao(v("In_Trimestres_Apuracao_IR_CSLL"));
        // The number given to item selects the text and is not the place in the summary: the calls
        // run 5, 4, 8, 3, 2, 9, 10, 7. When moving a line, keep each number with its column.
        l << item(5, "In_Fundos_Clubes");
        l << QStringLiteral("Operações com o Exterior: ") + SimNao(v("In_Oper_Exterior"));
        l << QStringLiteral("      Op. com P.Vinculada/P.Interposta/País com Trib. Favorecida: ") +
                 SimNao(v("In_Oper_Exterior_Pessoa"));
        l << item(4, "In_Lucro_Exterior") << item(8, "In_Isencao_Reducao")
          << item(3, "In_Lucro_Exploracao") << item(2, "In_Doacoes_Eleitorais")
          << item(9, "In_AtivRural") << item(10, "In_FinorFinamFunres");
        l << linhaIPI << item(7, "In_Ativo_Exterior");
        l << linhaSimNao(linhaColigadas, "In_Participacao_Coligadas");
        // The two export lines appear only for qualification "1", so the summary is two lines
        // shorter for the others.
        if (qualif == QLatin1String("1")) {
            l << linhaSimNao(QStringLiteral("PJ Comercial Exportadora:  "), "In_Pj_Com_Exportadora");
            l << linhaSimNao(QStringLiteral("PJ Efetuou Vendas a Empresa Comercial Exportadora com Fim "
                                            "Específico de Exportação:  "),
                             "In_Efetuou_Vendas_Exportadora");
        }
        for (const auto& [rotulo, coluna] : economicas)
            l << linhaSimNao(rotulo, coluna);
    } else {
        l << QStringLiteral("Tipo Entidade: ") +
                 Obtem_Campo(QStringLiteral("CB_TIPO_ENTIDADE_IMUNES_ISENTAS"),
                             QStringLiteral("In_Forma_Tributacao = ? And Co_Tipo_Entidade_Imunes_Isentas = ?"),
                             QStringLiteral("No_Tipo_Entidade_Imunes_Isentas"), {forma, tipo});
        const QString ap = v("In_Forma_Apuracao");
        l << QStringLiteral("Apuração da CSLL: ") +
                 (ap == QLatin1String("1")   ? QStringLiteral("Anual")
                  : ap == QLatin1String("2") ? QStringLiteral("Trimestral")
                  : ap == QLatin1String("3") ? QStringLiteral("Desobrigada")
                                             : QString());
        QString desenq = QStringLiteral(" Desenquadramento: ") + SimNao(v("In_Desenquadramento"));
        if (v("In_Desenquadramento") == QLatin1String("1"))
            desenq += QStringLiteral("   Data do Desenquadramento:  ") +
                      Formata_Arroba(v("Da_Desenquadramento"), MascaraData);
        l << desenq << QString();
        // With "3", Desobrigada, both the CSLL rate and the RTT lines are left out.
        if (ap != QLatin1String("3")) {
            if (nova)
                l << rtt << csll15;
            else
                l << csll15 << rtt;
        }
        // The separate test keeps an empty entity type out, whatever UmDe answers for an empty
        // value.
        if (UmDe(tipo, QStringLiteral("06 11 12")) && !tipo.isEmpty())
            l << item(5, "In_Fundos_Clubes");
        l << linhaIPI << item(7, "In_Ativo_Exterior");
        l << linhaSimNao(linhaColigadas, "In_Participacao_Coligadas");
        for (int i = 0; i < 5; ++i)
            l << linhaSimNao(economicas[i].first, economicas[i].second);
    }
    // The join puts line ends only between lines; the extra one closes the last line too.
    return l.join(fl) + fl;
}

// Ten blanks separate the formatted CNPJ from the year, which Ano_Situacao chooses by situation.
QString Identificacao_Nova(const QString& cnpj, const QString& situacao) {
    return Formata_Arroba(cnpj, MascaraCNPJ) + QString(10, QLatin1Char(' ')) +
           QStringLiteral("Ano-calendário ") + Ano_Situacao(situacao);
}

// Only the special situation shows a year; any code other than "0", a blank included, is labelled
// as special.
QString Identificacao_Existente(const QString& cnpj, const QString& situacao) {
    return Formata_Arroba(cnpj, MascaraCNPJ) + QString(5, QLatin1Char(' ')) +
           (situacao == QLatin1String("0") ? QStringLiteral("Situação Normal")
                                           : QStringLiteral("Situação Especial ") + AnoExercicioAtual);
}

/*
 * Copies database rows into the global records of the open declaration and establishment, and
 * picks from those records the months and quarters that apply to a sheet. The loaders pass columns
 * through small converters that turn null into blanks, zero or false, and fetch descriptive names
 * with a second query. The period rules read the globals directly, so a declaration has to be
 * loaded before their answers mean anything. Saving and restoring copy the records as a whole
 * around work that loads others.
 */
#include "shell/registros.h"

#include "data/banco_dados.h"

RegDeclaracao Declaracao_Atual;
RegEstabelecimento Estabelecimento_Atual;
qint32 Seq_Empresa_Atual = 0;
// One level of saved state only: a second save overwrites the first. Until a save these hold the
// cleared values.
RegDeclaracao Declaracao_Salva;
RegEstabelecimento Estabelecimento_Salvo;
qint32 Seq_Empresa_Salva = 0;
QString Ficha_Corrente;
QString Modo_AIN, Modo_BE, Modo_CE, Modo_COM_EXP, Modo_DEL, Modo_DEM, Modo_DS, Modo_FCI,
    Modo_IPI_Estabelecimento, Modo_IPI_Apuracao, Modo_LE, Modo_PP, Modo_PR, Modo_RO, Modo_SO,
    Modo_TC, Modo_VC, Modo_RECB;

namespace {

// A text column; null gives an empty text (the field then holds blanks).
QString Texto(db::Recordset& rs, const char* campo) {
    const QVariant v = rs.Valor(QLatin1String(campo));
    return v.isNull() ? QString() : v.toString();
}

// An integer column read through its text form; null or a text that is no number is 0.
qint64 Inteiro(db::Recordset& rs, const char* campo) {
    return rs.Valor(QLatin1String(campo)).toString().trimmed().toLongLong();
}

// A yes/no column: a Boolean, or a text code in which "1" is yes ("2" is no).
bool Logico(const QVariant& v) {
    if (v.isNull())
        return false;
    // Text is tested before the numeric rule below, under which the code "2" would be non-zero and
    // so count as yes.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t == QLatin1String("1") || t == QLatin1String("-1") ||
               t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toLongLong() != 0;
}

// An amount as the program writes it: the decimal comma, no grouping.
QString TextoValor(const QVariant& v) {
    if (v.isNull())
        return QString();
    bool numero = false;
    const double d = v.toDouble(&numero);
    // A text that does not read as a number is passed on unchanged.
    if (!numero)
        return v.toString();
    // Fifteen significant digits cover an amount such as 99999999999.9999 and hide the binary
    // noise of a double. Trailing zeros go: 1234.50 becomes "1234,5".
    return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// "1" at each position where either flag string has "1", else "0".
QString Uniao(const QString& a, const QString& b) {
    // The result has four characters of "0" or "1" even when the inputs hold blanks or are
    // shorter: "11  " and "0010" give "1110".
    QString r(4, QLatin1Char('0'));
    for (int i = 0; i < 4; ++i)
        if ((i < a.size() && a[i] == QLatin1Char('1')) ||
            (i < b.size() && b[i] == QLatin1Char('1')))
            r[i] = QLatin1Char('1');
    return r;
}

// Compares whole codes, so "14" does not match "14A"; UmDe, by contrast, searches inside a text.
bool Entre(const QString& ficha, std::initializer_list<const char*> fichas) {
    for (const char* f : fichas)
        if (ficha == QLatin1String(f))
            return true;
    return false;
}

} // namespace

void Carrega_Declaracao_Atual(db::Recordset& rs) {
    RegDeclaracao& d = Declaracao_Atual;
    d.In_Declaracao = qint32(Inteiro(rs, "In_Declaracao"));
// The macro uses one word both as field and, through #campo, as column name, so renaming a field
// changes the column asked for. The assignment cuts or pads the text to the field's width.
#define VORN_TEXTO(campo) d.campo = Texto(rs, #campo)
    VORN_TEXTO(Nu_CNPJ);
    VORN_TEXTO(In_Situacao_Declaracao);
    VORN_TEXTO(In_Evento);
    VORN_TEXTO(Da_Evento);
    VORN_TEXTO(In_Desenquadramento);
    VORN_TEXTO(Da_Desenquadramento);
    VORN_TEXTO(In_Retificadora);
    VORN_TEXTO(Nu_RecDecRetificada);
    VORN_TEXTO(Da_Periodo_Inicial);
    VORN_TEXTO(Da_Periodo_Final);
    VORN_TEXTO(In_Forma_Tributacao);
    VORN_TEXTO(In_Forma_Apuracao);
    VORN_TEXTO(In_Qualificacao_PJ);
    VORN_TEXTO(In_Tipo_Entidade_Imunes_Isentas);
    VORN_TEXTO(In_PJ_Sujeita_Aliquota_CSLL_15);
    VORN_TEXTO(In_Optante_RTT);
    VORN_TEXTO(In_Oper_Exterior);
    VORN_TEXTO(In_Oper_Exterior_Pessoa);
    VORN_TEXTO(In_Doacoes_Eleitorais);
    VORN_TEXTO(In_Lucro_Exploracao);
    VORN_TEXTO(In_Lucro_Exterior);
    VORN_TEXTO(In_Fundos_Clubes);
    VORN_TEXTO(In_AtivRural);
    VORN_TEXTO(In_Refis);
    VORN_TEXTO(In_Paes);
    VORN_TEXTO(In_Ativo_Exterior);
    VORN_TEXTO(In_Participacao_Coligadas);
    VORN_TEXTO(In_Pj_Com_Exportadora);
    VORN_TEXTO(In_Efetuou_Vendas_Exportadora);
    VORN_TEXTO(In_Comercio_Eletronico);
    VORN_TEXTO(In_Royalties_Recebidos);
    VORN_TEXTO(In_Royalties_Pagos);
    VORN_TEXTO(In_Rendimentos_Brasil_Exterior);
    VORN_TEXTO(In_Pagamentos_Brasil_Exterior);
    VORN_TEXTO(In_Inovacao_Tecnologica);
    VORN_TEXTO(In_Capacitacao_Informatica);
    VORN_TEXTO(In_Repes_Recap);
    VORN_TEXTO(In_Polo_Manaus);
    VORN_TEXTO(In_Isencao_Reducao);
    VORN_TEXTO(In_FinorFinamFunres);
    VORN_TEXTO(In_IPI);
    VORN_TEXTO(In_Trimestres_Real);
    VORN_TEXTO(In_Trimestres_Presumido);
    VORN_TEXTO(In_Trimestres_Arbitramento);
    VORN_TEXTO(In_Trimestres_Periodo);
    VORN_TEXTO(In_Periodos_Estimativa);
    VORN_TEXTO(In_Meses_Real);
    VORN_TEXTO(In_Meses_Presumido);
    VORN_TEXTO(In_Meses_Arbitramento);
    VORN_TEXTO(In_Meses_Periodo);
    VORN_TEXTO(In_Trimestres_Apuracao_IR_CSLL);
    VORN_TEXTO(In_Meses_Apuracao_IR_CSLL);
    VORN_TEXTO(No_Nome_Empresarial);
    VORN_TEXTO(Co_Natureza_Juridica);
    VORN_TEXTO(Co_Atividade_Economica);
    VORN_TEXTO(Co_UF_Logradouro);
#undef VORN_TEXTO
#define VORN_INTEIRO(campo) d.campo = qint16(Inteiro(rs, #campo))
    VORN_INTEIRO(Pri_Trimestre_Periodo);
    VORN_INTEIRO(Ult_Trimestre_Periodo);
    VORN_INTEIRO(Pri_Mes_Periodo);
    VORN_INTEIRO(Ult_Mes_Periodo);
    VORN_INTEIRO(Pri_Trimestre_Arbitramento);
    VORN_INTEIRO(In_Qtd_Trimestres_Periodo);
    VORN_INTEIRO(In_Qtd_Meses_Periodo);
#undef VORN_INTEIRO
    // Read apart from the other texts for its decimal comma. A null amount leaves the field blank,
    // not at the "0" of a cleared record.
    d.Va_RBT = TextoValor(rs.Valor(QStringLiteral("Va_RBT")));

    // A blank code has no name to look up, so the query is skipped and the name of an earlier
    // declaration is wiped.
    if (d.Co_Natureza_Juridica.trimmed().isEmpty()) {
        d.No_Natureza_Juridica = QString();
    } else {
        d.No_Natureza_Juridica =
            Banco_Dados
                .Valor(QStringLiteral("Select No_Natureza_Juridica from CB_NATUREZA_JURIDICA "
                                      "Where Co_Natureza_Juridica = ?"),
                       {d.Co_Natureza_Juridica.texto()})
                .toString();
    }
    // The record is filled in place, so the activity name has to be emptied here or the previous
    // declaration's would stay.
    d.No_Atividade = QString();
}

// A default-built record has In_Declaracao 0, the sign that no declaration is open.
void Limpa_Declaracao_Atual() {
    Declaracao_Atual = RegDeclaracao{};
}

void Carrega_Estabelecimento_Atual(db::Recordset& rs) {
    // The end is tested first, so a column is read only when there is a row.
    if (rs.Eof() || rs.Valor(QStringLiteral("In_Declaracao")).isNull())
        return;
    RegEstabelecimento& e = Estabelecimento_Atual;
    e.In_Declaracao = qint32(Inteiro(rs, "In_Declaracao"));
    e.In_Seq_Estabelecimento = qint32(Inteiro(rs, "In_Seq_Estabelecimento"));
    e.Nu_CNPJ_Estabelecimento = Texto(rs, "Nu_CNPJ_Estabelecimento");
    e.Co_Tipo_Estabelecimento = Texto(rs, "Co_Tipo_Estabelecimento");
    const QString nomeTipo =
        Banco_Dados
            .Valor(QStringLiteral("Select No_Tipo_Estabelecimento from CB_TIPO_ESTABELECIMENTO "
                                  "Where Co_Tipo_Estabelecimento = ?"),
                   {e.Co_Tipo_Estabelecimento.texto()})
            .toString();
    // A text comparison, sound because the code has a fixed width of two: "05" gets the first
    // prefix, "06" the second. A blank code sorts before the digits and also gets the first.
    e.No_Tipo_Estabelecimento = (e.Co_Tipo_Estabelecimento.texto() < QLatin1String("06")
                                     ? QStringLiteral("Industrial / ")
                                     : QStringLiteral("Equiparados a Industrial / ")) +
                                nomeTipo;
    // The activity is reset to its cleared values, not read from the row.
    e.Co_Atividade_Economica = "0000000";
    e.No_Atividade = QString();
    e.In_Substituto = Logico(rs.Valor(QStringLiteral("In_Substituto")));
    e.In_Substituido = Logico(rs.Valor(QStringLiteral("In_Substituido")));
    e.In_Escrit_Eletronico = Logico(rs.Valor(QStringLiteral("In_Escrit_Eletronico")));
    e.Da_Periodo_Inicial = Texto(rs, "Da_Periodo_Inicial");
    e.Da_Periodo_Final = Texto(rs, "Da_Periodo_Final");
    e.In_Cria_IPI_Meses = Texto(rs, "In_Cria_IPI_Meses");
}

void Limpa_Estabelecimento_Atual() {
    Estabelecimento_Atual = RegEstabelecimento{};
}

// Seq_Empresa_Atual, Ficha_Corrente and the saved copies keep their values.
void Limpa_Registros_Atuais() {
    Limpa_Declaracao_Atual();
    Limpa_Estabelecimento_Atual();
}

void Salva_Registros_Atuais() {
    Declaracao_Salva = Declaracao_Atual;
    Estabelecimento_Salvo = Estabelecimento_Atual;
    Seq_Empresa_Salva = Seq_Empresa_Atual;
}

// The saved copies stay as they are, so restoring twice gives the same records.
void Restaura_Registros_Atuais() {
    Declaracao_Atual = Declaracao_Salva;
    Estabelecimento_Atual = Estabelecimento_Salvo;
    Seq_Empresa_Atual = Seq_Empresa_Salva;
}

// A plain substring search: "8" is found in "4 8 9", and a blank matches the separators. A code
// longer than one character could match across them.
bool UmDe(const QString& codigo, const QString& lista) {
    return lista.contains(codigo);
}

bool Qualificacao_Geral(const QString& qualificacao) {
    return qualificacao == QLatin1String("1") || qualificacao == QLatin1String("4");
}

QString Meses_Ficha(const QString& ficha) {
    const RegDeclaracao& d = Declaracao_Atual;
    // Sheet 20 takes its months from the establishment, so that record must be loaded as well.
    if (ficha == QLatin1String("20"))
        return Estabelecimento_Atual.In_Cria_IPI_Meses;
    // For sheet "11", form "4" gives the In_Meses_Real flags and form "1" the period's. A blank
    // form also passes UmDe and gives In_Meses_Real.
    if (Entre(ficha, {"11", "16"}) && UmDe(d.In_Forma_Tributacao, QStringLiteral("4 8 9")))
        return d.In_Meses_Real;
    return d.In_Meses_Periodo;
}

// The form of taxation is decided first and the sheet second. Forms 1 to 3 ignore the sheet; the
// others send certain sheets to another set of flags.
QString Trimestres_Ficha(const QString& ficha) {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString& f = d.In_Forma_Tributacao;
    if (f == QLatin1String("1"))
        return d.In_Trimestres_Real;
    if (f == QLatin1String("2"))
        return d.In_Trimestres_Presumido;
    if (f == QLatin1String("3"))
        return d.In_Trimestres_Arbitramento;
    if (f == QLatin1String("4"))
        return Entre(ficha, {"15", "18A"}) ? d.In_Trimestres_Arbitramento : d.In_Trimestres_Real;
    if (f == QLatin1String("5")) {
        if (Entre(ficha, {"13", "14A", "14B"}))
            return d.In_Trimestres_Presumido;
        if (ficha == QLatin1String("15"))
            return d.In_Trimestres_Arbitramento;
        return d.In_Trimestres_Periodo;
    }
    if (f == QLatin1String("8")) {
        if (Entre(ficha, {"13", "14A", "14B", "18A"}))
            return d.In_Trimestres_Presumido;
        // Quarters flagged in either field count: "1000" with "0110" gives "1110".
        return Uniao(d.In_Trimestres_Real, d.In_Periodos_Estimativa);
    }
    if (f == QLatin1String("9")) {
        if (Entre(ficha, {"13", "14A", "14B"}))
            return d.In_Trimestres_Presumido;
        if (ficha == QLatin1String("15"))
            return d.In_Trimestres_Arbitramento;
        // Form 9 joins two sets for this sheet, where form 8 takes the In_Trimestres_Presumido
        // flags alone.
        if (ficha == QLatin1String("18A"))
            return Uniao(d.In_Trimestres_Arbitramento, d.In_Trimestres_Presumido);
        return Uniao(d.In_Trimestres_Real, d.In_Periodos_Estimativa);
    }
    // A blank or other form falls back to the flags of the whole period.
    return d.In_Trimestres_Periodo;
}

QString Titulo_Periodo_Estimativa(int trimestre) {
    const QString& periodos = Declaracao_Atual.In_Periodos_Estimativa;
    // The range is tested before the index is used. A quarter outside the estimate keeps its plain
    // number: with "0110", quarter 1 is "1º Trimestre".
    if (trimestre < 1 || trimestre > 4 || periodos[trimestre - 1] != QLatin1Char('1'))
        return QString::number(trimestre) + QStringLiteral("º Trimestre");
    // A lone estimate period needs no number; sheet 27 gets one blank in place of an empty text.
    if (periodos.count(QLatin1Char('1')) < 2)
        return Ficha_Corrente == QLatin1String("27") ? QStringLiteral(" ") : QString("");
    // The number follows the half of the year, not a count of flags: with "0110", quarter 2 is "1º
    // Período" and quarter 3 "2º Período".
    return trimestre > 2 ? QStringLiteral("2º Período") : QStringLiteral("1º Período");
}

bool Testa_Periodo_Estimativa(int posicao) {
    const qsizetype primeiro =
        Declaracao_Atual.In_Periodos_Estimativa.texto().indexOf(QLatin1Char('1'));
    // The index counts from 0 and the position from 1, hence the added 1. With "0010" the index is
    // 2, so positions 1 to 3 pass and 4 does not. Without any "1" the index is -1 and the answer
    // is false.
    return primeiro >= 0 && primeiro + 1 >= posicao;
}

/*
 * Loads the record layouts of the sheets and turns table values into fixed-width fields by format
 * code. One query text serves a single sheet and, after two textual replacements, all of them, and
 * the rows of either go through the same converters, which read columns by position. On the
 * formatting side EscalaDoFormato parts the amount formats from the others, so that Formata_Campo
 * and Formata_Valor_Em agree on places and sign. A padded value wider than its field is not cut
 * but reported as Largo, and the caller decides what to do with it.
 */
#include "delivery/leiaute_zol.h"

#include "data/banco_dados.h"
#include "delivery/regras_arquivo.h"

#include <cmath>

namespace entrega {

namespace {

// Campo reads these columns by position, from 8 (Nu_Ordem_Layout) to 22 (No_Descricao), so their
// order is fixed. Nu_Tamanho stands at 11 and again at 21; dropping the second would move the
// description to 21. Carrega_Dicionarios also searches this text for its sheet condition and its
// ORDER BY, so both must keep their exact wording.
QString SQLDicFichasDicLinhas_Texto() {
    return QStringLiteral(
        "SELECT DIC_FICHAS.Nu_Ficha, DIC_FICHAS.Nu_Qtd_Colunas, "
        "DIC_FICHAS.Nu_Pri_Cpo_Tabela, DIC_FICHAS.Nu_Ult_Cpo_Tabela, DIC_FICHAS.No_Tabela, "
        "DIC_FICHAS.Nu_Pri_Cpo_Layout, DIC_FICHAS.Nu_Ult_Cpo_Layout, "
        "DIC_FICHAS.Nu_Tamanho_Registro, DIC_LINHAS.Nu_Ordem_Layout, "
        "DIC_LINHAS.Nu_Pos_Inicial, DIC_LINHAS.Nu_Pos_Final, DIC_LINHAS.Nu_Tamanho, "
        "DIC_LINHAS.In_Captacao_Col1, DIC_LINHAS.In_Valor_Col1, DIC_LINHAS.In_Captacao_Col2, "
        "DIC_LINHAS.In_Valor_Col2, DIC_LINHAS.In_Captacao_Col3, DIC_LINHAS.In_Valor_Col3, "
        "DIC_LINHAS.Co_FormatoCol1, DIC_LINHAS.Co_FormatoCol2, DIC_LINHAS.Co_FormatoCol3, "
        "DIC_LINHAS.Nu_Tamanho, DIC_LINHAS.No_Descricao "
        "FROM DIC_FICHAS INNER JOIN DIC_LINHAS ON DIC_FICHAS.Nu_Ficha = DIC_LINHAS.Nu_Ficha "
        "WHERE DIC_FICHAS.Nu_Ficha = ? AND "
        "(DIC_LINHAS.In_Tipo_Apresentacao = 0 OR DIC_LINHAS.In_Tipo_Apresentacao = 1 OR "
        "DIC_LINHAS.In_Tipo_Apresentacao = 3) "
        "AND DIC_LINHAS.Nu_Ordem_Layout <> 0 ORDER BY DIC_LINHAS.Nu_Linha_Corrida, "
        "DIC_LINHAS.Nu_Ordem_Layout");
}

} // namespace

db::Recordset SQLDicFichasDicLinhas(const QString& ficha, int /*coluna*/) {
    return Banco_Dados.OpenRecordset(SQLDicFichasDicLinhas_Texto(), db::dbOpenSnapshot, {ficha.trimmed()});
}

namespace {

// Ficha reads these eight columns as 0 to 7, in an order that differs from the joined query's, so
// that query's rows cannot be given to it. The text starts after SELECT and ends at the table name
// so that a WHERE can be added.
const char* const ColunasFichas = "Nu_Ficha, No_Tabela, Nu_Tamanho_Registro, Nu_Qtd_Colunas, Nu_Pri_Cpo_Tabela, "
                                  "Nu_Ult_Cpo_Tabela, Nu_Pri_Cpo_Layout, Nu_Ult_Cpo_Layout FROM DIC_FICHAS";

// Converts the current row without moving the recordset; campos stays empty for the caller to
// fill.
DicionarioFicha Ficha(db::Recordset& f) {
    DicionarioFicha d;
    d.ficha = f.Valor(0).toString();
    d.tabela = f.Valor(1).toString();
    d.tamanhoRegistro = f.Valor(2).toInt();
    d.qtdColunas = f.Valor(3).toInt();
    d.priCpoTabela = f.Valor(4).toInt();
    d.ultCpoTabela = f.Valor(5).toInt();
    d.priCpoLayout = f.Valor(6).toInt();
    d.ultCpoLayout = f.Valor(7).toInt();
    return d;
}

// A row of SQLDicFichasDicLinhas's columns.
CampoLeiaute Campo(db::Recordset& rs) {
    // Columns 0 to 7 repeat the sheet's own data on every joined row and are passed over.
    CampoLeiaute c;
    c.ordem = rs.Valor(8).toInt();
    c.posInicial = rs.Valor(9).toInt();
    c.posFinal = rs.Valor(10).toInt();
    c.tamanho = rs.Valor(11).toInt();
    // Capture and value alternate from column 12, while the three formats stand together from 18:
    // for k = 1 the columns are 14, 15 and 19.
    for (int k = 0; k < 3; ++k) {
        c.captacao[k] = rs.Valor(12 + 2 * k).toInt();
        c.valor[k] = rs.Valor(13 + 2 * k).toInt();
        c.formato[k] = rs.Valor(18 + k).toInt();
    }
    c.descricao = rs.Valor(22).toString().trimmed();
    return c;
}

} // namespace

// A sheet with a DIC_FICHAS row but no layout lines still gives a dictionary, with campos empty.
std::optional<DicionarioFicha> Carrega_Dicionario_Ficha(const QString& ficha) {
    db::Recordset f = Banco_Dados.OpenRecordset(QStringLiteral("SELECT ") + QLatin1String(ColunasFichas) +
                                                    QStringLiteral(" WHERE Nu_Ficha = ?"),
                                                db::dbOpenSnapshot, {ficha.trimmed()});
    if (f.Eof())
        return std::nullopt;
    DicionarioFicha d = Ficha(f);
    for (db::Recordset rs = SQLDicFichasDicLinhas(ficha); !rs.Eof(); rs.MoveNext())
        d.campos.append(Campo(rs));
    return d;
}

// The sheets go into the hash first and the fields are then shared out among them, so a sheet
// without layout lines is kept too.
QHash<QString, DicionarioFicha> Carrega_Dicionarios() {
    QHash<QString, DicionarioFicha> todos;
    for (db::Recordset f = Banco_Dados.OpenRecordset(QStringLiteral("SELECT ") + QLatin1String(ColunasFichas),
                                                     db::dbOpenSnapshot);
         !f.Eof(); f.MoveNext()) {
        DicionarioFicha d = Ficha(f);
        todos.insert(d.ficha, d);
    }
    // The layout fields of every sheet, in the order SQLDicFichasDicLinhas gives each.
    QString sql = SQLDicFichasDicLinhas_Texto();
    // This takes out the query's only parameter, which is why it is opened below without values.
    // Were the wording not found, the placeholder would stay with nothing bound to it.
    sql.replace(QStringLiteral("WHERE DIC_FICHAS.Nu_Ficha = ? AND "), QStringLiteral("WHERE "));
    // The sheet goes in front of the existing order, so the lines within each sheet keep the
    // sequence that a single load gives.
    sql.replace(QStringLiteral("ORDER BY "), QStringLiteral("ORDER BY DIC_FICHAS.Nu_Ficha, "));
    for (db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot); !rs.Eof(); rs.MoveNext()) {
        // Both queries give the code as stored, untrimmed, so the keys match. A lookup by find
        // adds no empty sheet for a code that is absent.
        auto it = todos.find(rs.Valor(0).toString());
        if (it != todos.end())
            it->campos.append(Campo(rs));
    }
    return todos;
}

// The code is bound as it comes, without trimming.
int ObtemTamanhoRegistro(const QString& codigo) {
    const QVariant v = Banco_Dados.Valor(
        QStringLiteral("Select DIC_FICHAS.Nu_Tamanho_Registro from DIC_FICHAS Where DIC_FICHAS.Nu_Ficha = ?"),
        {codigo});
    return v.isNull() ? 999 : v.toInt();
}

bool Vazio(const QVariant& valor) {
    if (valor.isNull())
        return true;
    // A number is never blank; only a text is read for blanks.
    return valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty();
}

namespace {

// The whole number a value holds: a number rounded, a text of digits (with a sign)
// read; nullopt for a text that is not a whole number.
std::optional<qint64> Inteiro(const QVariant& valor) {
    // A text must be whole digits: " -7 " gives -7 but "12.5" gives nullopt, while the number 12.5
    // is rounded to 13.
    if (valor.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = valor.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    const double d = valor.toDouble();
    // NaN, infinity and sizes beyond the range of qint64 have no defined llround result, so they
    // are turned away first.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e17)
        return std::nullopt;
    return std::llround(d);
}

// The text is kept whole even when it is too wide, so the state alone tells that it does not fit.
// Callers pad before calling, as a text shorter than the width passes as Pronto too.
CampoFormatado Pronto(QString texto, int largura, bool ehTexto = false) {
    CampoFormatado c;
    c.estado = texto.size() > largura ? CampoFormatado::Largo : CampoFormatado::Pronto;
    c.texto = std::move(texto);
    c.ehTexto = ehTexto;
    return c;
}

CampoFormatado Escalado(const QVariant& valor, int largura, int casas, bool sinal) {
    if (Vazio(valor))
        return Pronto(QString(largura, QLatin1Char('0')), largura);
    const std::optional<qint64> n = Valor_Escalado(valor, casas);
    if (!n)
        return {CampoFormatado::Largo, QString(), false};
    // The minus goes before a full width of digits, which makes the text one too long and so
    // Largo: -5 in width 4 gives "-0005".
    if (*n < 0 && !sinal) // an unsigned field has no place for the sign
        return Pronto(QLatin1Char('-') + QString::number(-*n).rightJustified(largura, QLatin1Char('0')), largura);
    return Pronto(Zeros_Com_Sinal(*n, largura), largura);
}

bool Verdadeiro(const QVariant& valor) {
    if (valor.isNull())
        return false;
    if (valor.typeId() == QMetaType::QString) {
        const QString t = valor.toString().trimmed();
        return t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 || (t.toDouble() != 0.0);
    }
    return valor.toDouble() != 0.0;
}

} // namespace

namespace {

// The amount formats: their decimal places and whether they carry a sign.
struct Escala {
    int casas;
    bool sinal;
};
// Code 14 is absent because Formata_Campo treats it as a whole number. A code added here reaches
// both formatters at once.
std::optional<Escala> EscalaDoFormato(int formato) {
    switch (formato) {
    case 10:
        return Escala{2, false};
    case 11:
    case 12:
    case 13:
    case 15:
    case 17:
    case 32:
    case 33:
        return Escala{2, true};
    case 16:
    case 31:
        return Escala{4, true};
    case 34:
        return Escala{3, false};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<CampoFormatado::Estado> Formata_Valor_Em(QString& destino, int formato, int largura,
                                                       const QVariant& valor) {
    const std::optional<Escala> escala = EscalaDoFormato(formato);
    if (!escala)
        return std::nullopt;
    const auto [casas, sinal] = *escala;
    // A negative width would make the resize below shorten destino, so it is refused before
    // anything is touched.
    if (largura < 0)
        return std::nullopt;
    // As Escalado, without its text: what does not fit puts nothing.
    if (Vazio(valor)) {
        destino.resize(destino.size() + largura, QLatin1Char('0'));
        return CampoFormatado::Pronto;
    }
    const std::optional<qint64> n = Valor_Escalado(valor, casas);
    if (!n || (*n < 0 && !sinal)) // an unsigned field has no place for the sign
        return CampoFormatado::Largo;
    // The digits are written before their length is known, so the old size is kept to take them
    // back.
    const qsizetype antes = destino.size();
    if (Zeros_Com_Sinal_Em(destino, *n, largura) > largura) {
        destino.truncate(antes); // what does not fit puts nothing
        return CampoFormatado::Largo;
    }
    return CampoFormatado::Pronto;
}

// Amount codes leave at once; the switch sees only the others.
CampoFormatado Formata_Campo(int formato, int largura, const QVariant& valor) {
    if (const std::optional<Escala> escala = EscalaDoFormato(formato))
        return Escalado(valor, largura, escala->casas, escala->sinal);
    const auto brancos = [largura] { return QString(largura, QLatin1Char(' ')); };
    switch (formato) {
    case 0:
    case 9:
    case 30:
        return {};
    case 1:
        return Pronto(brancos(), largura);
    case 2:
    // The value is trimmed on both sides before padding, so leading blanks are lost too: " AB" in
    // width 5 gives "AB" and three blanks.
    case 6:
    case 7:
    case 8:
        if (Vazio(valor))
            return Pronto(brancos(), largura);
        return Pronto(valor.toString().trimmed().leftJustified(largura, QLatin1Char(' ')), largura, true);
    case 3:
        if (Vazio(valor))
            return Pronto(brancos(), largura);
        return Pronto(valor.toString().trimmed().rightJustified(largura, QLatin1Char(' ')), largura, true);
    // In width 5, 42 gives "00042" and the text "12A" gives "0012A", marked as text; -42 gives
    // "-00042", which is Largo.
    case 4:
    case 5:
    case 14: {
        if (Vazio(valor))
            return Pronto(QString(largura, QLatin1Char('0')), largura);
        const std::optional<qint64> n = Inteiro(valor);
        if (!n) // not a number: the text itself, zeros on the left
            return Pronto(valor.toString().trimmed().rightJustified(largura, QLatin1Char('0')), largura, true);
        if (*n < 0)
            return Pronto(QLatin1Char('-') + QString::number(-*n).rightJustified(largura, QLatin1Char('0')), largura);
        return Pronto(QString::number(*n).rightJustified(largura, QLatin1Char('0')), largura);
    }
    case 20:
        return Pronto(QString(largura, QLatin1Char('0')), largura);
    case 21: {
        bool numero = false;
        const double d = valor.toString().trimmed().toDouble(&numero);
        if (Vazio(valor) || (numero && d == 0.0))
            return Pronto(QString(largura, QLatin1Char('0')), largura);
        return Pronto(valor.toString().trimmed().rightJustified(largura, QLatin1Char(' ')), largura, true);
    }
    case 22:
        // The result is a single character and is not padded to the width.
        return Pronto(Verdadeiro(valor) ? QStringLiteral("1") : QStringLiteral("0"), largura);
    case 23: {
        CampoFormatado c = Pronto(valor.toString(), largura, true);
        c.estado = CampoFormatado::Pronto; // as stored: the record's length judges it
        return c;
    }
    default:
        // A state of its own lets the caller tell an unknown format code from a value that does
        // not fit.
        return {CampoFormatado::SemTratamento, QString(), false};
    }
}

} // namespace entrega

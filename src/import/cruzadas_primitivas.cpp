/*
 * Gives the sheet rules their access to one imported row and to the rows and code tables it is
 * checked against. Field reads go through RegistroCruzado::Valor, and issues through Problema,
 * which writes them and marks the record invalid in the shared Execucao. Consulta builds a
 * parameterised query and keeps its text for the next record. Percorre_Campos moves through table
 * columns and layout fields in step. The static caches and the buffers inside Consulta have no
 * lock, so these functions must run on one thread at a time.
 */
#include "import/cruzadas_primitivas.h"

#include "data/caches.h"
#include "data/criticas.h"
#include "delivery/leiaute_zol.h"
#include "shell/registros.h"

#include <QHash>

namespace importacao {

namespace {

QString ChaveDoRegistro(const QString& ficha)
{
    // The records of a sheet come one after another: the last sheet's key serves again.
    static QString ultimaFicha, ultimaChave;
    // The key always starts with "R", so an empty one means no call yet; without that test, an
    // empty sheet code would match the initial ultimaFicha and return an empty key. Sheet "51A"
    // gives "R51A".
    if (ultimaChave.isEmpty() || ficha != ultimaFicha) {
        ultimaChave = QStringLiteral("R") + ficha.left(4).trimmed();
        ultimaFicha = ficha;
    }
    return ultimaChave;
}

} // namespace

RegistroCruzado::RegistroCruzado(Execucao& execucao, const QString& codigoFicha, db::Recordset& row)
    : exec(execucao), linha(row), ficha(codigoFicha), chave(ChaveDoRegistro(codigoFicha))
{
}

void RegistroCruzado::Problema(const QString& codigo, int campo)
{
    // Recording an issue does not stop the rule: the caller goes on and may add more for the same
    // record.
    exec.grava_erro(NivelErro, exec.SeqRegistro, chave, campo, codigo);
    exec.RegistroValido = false;
    primeiroProblema = false;
}

// The field's position in the row: remembered by name from the last row that had the
// field there (the rules read the same few fields of every record), confirmed by the
// field's name, and looked up again when the row holds it elsewhere.
QVariant RegistroCruzado::Valor(const QString& campo)
{
    static QHash<QString, int> posicoes;
    const auto it = posicoes.constFind(campo);
    // The cache is shared by all sheets and keyed by name alone, so a position learnt from one
    // table may lie past the end of another's row; the count is checked before the field is
    // touched.
    if (it != posicoes.cend() && it.value() < linha.FieldCount()) {
        // The rules write the names as the table does: the exact comparison first.
        const QString nome = linha.Fields(it.value()).Name();
        if (nome == campo || nome.compare(campo, Qt::CaseInsensitive) == 0)
            return linha.Valor(it.value());
    }
    const int i = linha.IndiceCampo(campo);
    if (i < 0)
        return linha.Valor(campo); // the layer's error for a field the row lacks
    // Replaces a position learnt from another table, so the following records of this sheet hit
    // the cache.
    posicoes.insert(campo, i);
    return linha.Valor(i);
}

QString RegistroCruzado::Texto(const QString& campo)
{
    const QVariant v = Valor(campo);
    // Null and empty text become the same thing to every rule that reads text.
    return v.isNull() ? QString() : v.toString();
}

motor::Valor RegistroCruzado::Quantia(const QString& campo) { return motor::Valor::DeCampo(Valor(campo)); }

bool RegistroCruzado::Zero(const QString& campo) { return Quantia(campo) == motor::Valor(); }

bool RegistroCruzado::Branco(const QString& campo) { return importacao::Branco(Texto(campo)); }

int RegistroCruzado::Numero(const QString& campo)
{
    // A whole number in the row is its own digits: read without writing its text.
    const QVariant v = Valor(campo);
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
        const qint64 n = v.toLongLong();
        // Other values take the text path below, which gives the same result as for a text field:
        // -5 stops at the sign and yields 0.
        if (n >= 0 && n <= 100000000)
            return int(n);
    }
    return ValorNumerico(v.isNull() ? QString() : v.toString());
}

bool RegistroCruzado::TodosZero(const QStringList& campos)
{
    // An empty list counts as all zero.
    for (const QString& c : campos)
        if (!Zero(c))
            return false;
    return true;
}

void RegistroCruzado::Posiciona_Dicionario()
{
    const entrega::DicionarioFicha* dic = exec.Dic_Ficha_Atual;
    if (!dic)
        throw db::Erro(db::ErroMotor, QStringLiteral("Não há dicionário de campos da ficha %1.").arg(ficha));
    for (int i = 0; i < dic->campos.size(); ++i) {
        // Finds the layout field that matches the first table column, so that the walk starts with
        // both aligned. Without a match the cursor stays as it was and the import error is thrown.
        if (dic->campos[i].ordem == dic->priCpoLayout) {
            posicaoDicionario = i;
            exec.Campo_Atual = &dic->campos[i];
            return;
        }
    }
    throw db::Erro(db::ErroMotor, QStringLiteral("O dicionário da ficha %1 não tem o campo %2 do leiaute.")
                                      .arg(ficha)
                                      .arg(dic->priCpoLayout));
}

bool Branco(const QString& texto) { return texto.trimmed().isEmpty(); }

int ValorNumerico(const QString& texto)
{
    // Reads leading digits only: "12A" gives 12, while blank text or a leading space gives 0, so
    // padded text has to be trimmed first.
    int n = 0;
    for (QChar c : texto) {
        // isDigit also accepts digits of other scripts, hence the ASCII limit.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        n = n * 10 + c.digitValue();
        // Stops before overflow: n is at most 100000000 when multiplied, so the result never
        // exceeds 1000000009, which fits an int. Further digits are dropped, and 1234567890 gives
        // 123456789.
        if (n > 100000000)
            break;
    }
    return n;
}

// Leading blanks count among the eight characters, and a shorter text comes back whole.
QString Raiz(const QString& cnpj) { return cnpj.left(8); }

QString RaizDeclarante() { return Raiz(Declaracao_Atual.Nu_CNPJ.texto()); }

bool SoDigitos(const QString& texto) { return ClassificaCaracteres(texto.trimmed()) == 1; }

bool DataDepois(const QString& a, const QString& b)
{
    // ComparaDatas answers 1 when the first date is later and 2 when it is earlier. A blank date
    // is neither, so a rule on an optional date stays silent.
    return !Branco(a) && !Branco(b) && ComparaDatas(a, b, 8, 0) == 1;
}

bool DataAntes(const QString& a, const QString& b)
{
    return !Branco(a) && !Branco(b) && ComparaDatas(a, b, 8, 0) == 2;
}

const QString& Consulta::Texto(const QString& tabela, const QString& coluna, bool primeira) const
{
    // Only the last text is kept, so a look-up used with alternating tables or columns is rebuilt
    // each time. The reference returned is good until the next such change.
    if (!texto_.isEmpty() && tabela == tabela_ && coluna == coluna_ && primeira == primeira_)
        return texto_;
    // "Select <coluna> from <tabela> Where In_Declaracao = ? And c1 = ? ...", without
    // the declaration for a code table.
    QString sql = QStringLiteral("Select ") + coluna + QStringLiteral(" from ") + tabela;
    QStringView juncao = u" Where ";
    if (origem_ == DaDeclaracao) {
        sql.append(juncao).append(u"In_Declaracao = ?");
        juncao = u" And ";
    }
    for (const Coluna& c : colunas_) {
        // Names and operators go into the SQL as they stand, which lets a column be an expression
        // such as Trim(CO_NCM); they must therefore come from the code, never from imported data.
        // Only the values are bound.
        sql.append(juncao).append(c.nome).append(u' ').append(c.operador).append(u" ?");
        juncao = u" And ";
    }
    // Makes the answer definite when several rows match: the one with the lowest rowid.
    if (primeira)
        sql.append(u" Order By rowid Limit 1");
    texto_ = sql;
    tabela_ = tabela;
    coluna_ = coluna;
    primeira_ = primeira;
    return texto_;
}

qint64 Consulta::Conta(Execucao& exec, const QString& tabela, std::initializer_list<QVariant> valores) const
{
    return Valor(exec, Texto(tabela, QStringLiteral("count(*)"), false), valores).toLongLong();
}

QVariant Consulta::Primeira(Execucao& exec, const QString& tabela, const QString& coluna,
                            std::initializer_list<QVariant> valores) const
{
    return Valor(exec, Texto(tabela, coluna, true), valores);
}

QVariant Consulta::Valor(Execucao& exec, const QString& sql, std::initializer_list<QVariant> valores) const
{
    // A mismatch would shift or leave out parameters, and the assertion catches it in debug builds
    // only.
    Q_ASSERT(qsizetype(valores.size()) == colunas_.size());
    parametros_.clear();
    // Comes first because In_Declaracao is the first placeholder in the text; a code table has no
    // such condition.
    if (origem_ == DaDeclaracao)
        parametros_.append(QVariant(Declaracao_Atual.In_Declaracao));
    for (const QVariant& v : valores)
        parametros_.append(v);
    return exec.banco.Valor(sql, parametros_);
}

const QString& TabelaDaFicha(const QString& ficha)
{
    // Two digits read as they stand, as every record asks it; anything else as a number.
    const auto digito = [&](int i) { return ficha[i] >= u'0' && ficha[i] <= u'9'; };
    // "51A" gives 51, so the lettered sheets share the table of their number. A one-character code
    // takes the slower conversion, where text that is not a number gives 0 and is refused below.
    const int n = ficha.size() >= 2 && digito(0) && digito(1)
                      ? (ficha[0].unicode() - u'0') * 10 + (ficha[1].unicode() - u'0')
                      : QStringView(ficha).left(2).toInt();
    if (n <= 0 || n >= int(TabelasPorFicha.size()) || TabelasPorFicha[size_t(n)].isEmpty())
        throw db::Erro(db::ErroMotor, QStringLiteral("Não há tabela de valores da ficha %1.").arg(ficha));
    return TabelasPorFicha[size_t(n)];
}

void Percorre_Campos(RegistroCruzado& r, const VisitaCampo& visita)
{
    const entrega::DicionarioFicha* dic = r.exec.Dic_Ficha_Atual;
    // A negative position means that the walk has not started. Posiciona_Dicionario throws when
    // there is no dictionary, so the pointer read again below is not null.
    if (!dic || r.posicaoDicionario < 0)
        r.Posiciona_Dicionario();
    dic = r.exec.Dic_Ficha_Atual;
    const int ultimo = dic->ultCpoTabela;
    for (int i = dic->priCpoTabela; i <= ultimo; ++i) {
        // The table may have more columns than the layout has fields left; the visitor still gets
        // those columns, with a null field.
        const entrega::CampoLeiaute* campo =
            r.posicaoDicionario < dic->campos.size() ? &dic->campos[r.posicaoDicionario] : nullptr;
        r.exec.Campo_Atual = campo;
        visita(i, campo);
        // The cursor is not put back after the last column, so a second walk over the same record
        // would go on from here.
        if (r.posicaoDicionario < dic->campos.size())
            ++r.posicaoDicionario;
    }
}

} // namespace importacao

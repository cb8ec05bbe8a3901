#include "import/cruzadas_primitivas.h"

#include "data/caches.h"
#include "data/criticas.h"
#include "delivery/leiaute_zol.h"
#include "shell/registros.h"

#include <QHash>

namespace importacao {

namespace {

QString ChaveDoRegistro(const QString& ficha) { return QStringLiteral("R") + ficha.left(4).trimmed(); }

// The look-up "Select <coluna> from <tabela> Where In_Declaracao = ? And c1 = ? ...",
// without the declaration for a code table; its parameters in p. Written in one
// pass: a rule runs it for every record of the file.
QString Consulta(const QString& coluna, const QString& tabela, bool daDeclaracao,
                 const QList<Condicao>& condicoes, QVariantList& p)
{
    QString sql;
    sql.reserve(192);
    sql.append(u"Select ").append(coluna).append(u" from ").append(tabela);
    p.reserve(condicoes.size() + 1);
    QStringView juncao = u" Where ";
    if (daDeclaracao) {
        sql.append(juncao).append(u"In_Declaracao = ?");
        p << QVariant(Declaracao_Atual.In_Declaracao);
        juncao = u" And ";
    }
    for (const Condicao& c : condicoes) {
        sql.append(juncao).append(c.coluna).append(u' ').append(c.operador).append(u" ?");
        p << c.valor;
        juncao = u" And ";
    }
    return sql;
}

qint64 Conta(Execucao& exec, const QString& tabela, bool daDeclaracao, const QList<Condicao>& condicoes)
{
    QVariantList p;
    const QString sql = Consulta(QStringLiteral("count(*)"), tabela, daDeclaracao, condicoes, p);
    return exec.banco.Valor(sql, p).toLongLong();
}

QVariant Primeira(Execucao& exec, const QString& tabela, const QString& coluna, bool daDeclaracao,
                  const QList<Condicao>& condicoes)
{
    QVariantList p;
    const QString sql =
        Consulta(coluna, tabela, daDeclaracao, condicoes, p).append(u" Order By rowid Limit 1");
    return exec.banco.Valor(sql, p);
}

} // namespace

RegistroCruzado::RegistroCruzado(Execucao& execucao, const QString& codigoFicha, db::Recordset& row)
    : exec(execucao), linha(row), ficha(codigoFicha), chave(ChaveDoRegistro(codigoFicha))
{
}

void RegistroCruzado::Problema(const QString& codigo, int campo)
{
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
    auto it = posicoes.find(campo);
    if (it != posicoes.end() && it.value() < linha.FieldCount()) {
        // The rules write the names as the table does: the exact comparison first.
        const QString nome = linha.Fields(it.value()).Name();
        if (nome == campo || nome.compare(campo, Qt::CaseInsensitive) == 0)
            return linha.Valor(it.value());
    }
    const int i = linha.IndiceCampo(campo);
    if (i < 0)
        return linha.Valor(campo); // the layer's error for a field the row lacks
    posicoes.insert(campo, i);
    return linha.Valor(i);
}

QString RegistroCruzado::Texto(const QString& campo)
{
    const QVariant v = Valor(campo);
    return v.isNull() ? QString() : v.toString();
}

motor::Valor RegistroCruzado::Quantia(const QString& campo) { return motor::Valor::DeCampo(Valor(campo)); }

bool RegistroCruzado::Zero(const QString& campo) { return Quantia(campo) == motor::Valor(); }

bool RegistroCruzado::Branco(const QString& campo) { return importacao::Branco(Texto(campo)); }

bool RegistroCruzado::TodosZero(const QStringList& campos)
{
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
    int n = 0;
    for (QChar c : texto) {
        if (!c.isDigit() || c.unicode() > 127)
            break;
        n = n * 10 + c.digitValue();
        if (n > 100000000)
            break;
    }
    return n;
}

QString Raiz(const QString& cnpj) { return cnpj.left(8); }

QString RaizDeclarante() { return Raiz(Declaracao_Atual.Nu_CNPJ.texto()); }

bool SoDigitos(const QString& texto) { return ClassificaCaracteres(texto.trimmed()) == 1; }

bool DataDepois(const QString& a, const QString& b)
{
    return !Branco(a) && !Branco(b) && ComparaDatas(a, b, 8, 0) == 1;
}

bool DataAntes(const QString& a, const QString& b)
{
    return !Branco(a) && !Branco(b) && ComparaDatas(a, b, 8, 0) == 2;
}

qint64 Conta_Gravadas(Execucao& exec, const QString& tabela, const QList<Condicao>& condicoes)
{
    return Conta(exec, tabela, true, condicoes);
}

qint64 Conta_Codigos(Execucao& exec, const QString& tabela, const QList<Condicao>& condicoes)
{
    return Conta(exec, tabela, false, condicoes);
}

QVariant Primeira_Gravada(Execucao& exec, const QString& tabela, const QString& coluna,
                          const QList<Condicao>& condicoes)
{
    return Primeira(exec, tabela, coluna, true, condicoes);
}

QVariant Primeiro_Codigo(Execucao& exec, const QString& tabela, const QString& coluna,
                         const QList<Condicao>& condicoes)
{
    return Primeira(exec, tabela, coluna, false, condicoes);
}

QString TabelaDaFicha(const QString& ficha)
{
    const int n = ficha.left(2).toInt();
    const QString t = n > 0 && n < int(TabelasPorFicha.size()) ? TabelasPorFicha[size_t(n)] : QString();
    if (t.isEmpty())
        throw db::Erro(db::ErroMotor, QStringLiteral("Não há tabela de valores da ficha %1.").arg(ficha));
    return t;
}

void Percorre_Campos(RegistroCruzado& r, const VisitaCampo& visita)
{
    const entrega::DicionarioFicha* dic = r.exec.Dic_Ficha_Atual;
    if (!dic || r.posicaoDicionario < 0)
        r.Posiciona_Dicionario();
    dic = r.exec.Dic_Ficha_Atual;
    const int ultimo = dic->ultCpoTabela;
    for (int i = dic->priCpoTabela; i <= ultimo; ++i) {
        const entrega::CampoLeiaute* campo =
            r.posicaoDicionario < dic->campos.size() ? &dic->campos[r.posicaoDicionario] : nullptr;
        r.exec.Campo_Atual = campo;
        visita(i, campo);
        if (r.posicaoDicionario < dic->campos.size())
            ++r.posicaoDicionario;
    }
}

} // namespace importacao

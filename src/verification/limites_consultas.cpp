#include "verification/limites_consultas.h"

#include "data/banco_dados.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace {

bool NomeValido(const QString& nome) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

// Every field name of the expression wrapped so that a Null reads as 0; names followed
// by "(" are functions and stay as they are. The checks sum a few hundred expressions,
// the same in every run: each is rewritten once.
QString NuloComoZero(const QString& expressao) {
    static QHash<QString, QString> feitas;
    if (const auto i = feitas.constFind(expressao); i != feitas.cend())
        return *i;
    static const QRegularExpression re(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\b(?!\\s*\\()"));
    QString r;
    qsizetype fim = 0;
    for (auto it = re.globalMatch(expressao); it.hasNext();) {
        const auto m = it.next();
        r += expressao.mid(fim, m.capturedStart() - fim);
        r += QStringLiteral("IfNull(%1, 0)").arg(m.captured(1));
        fim = m.capturedEnd();
    }
    return *feitas.insert(expressao, r + expressao.mid(fim));
}

} // namespace

namespace {

// The leading key fields of the table, in stored order, with the values of the open
// declaration, its current establishment and company.
struct Chave {
    QString campo;
    QVariant valor;
};
// Which value of the open declaration a leading key field takes.
enum class Origem { Declaracao, Estabelecimento, Empresa };
struct CampoChave {
    QString campo;
    Origem origem;
};

// The leading key fields of a table, from its first four fields, worked out once per
// table's description.
QList<CampoChave> LeFormaChave(const QString&, const QList<db::InfoCampo>& campos) {
    QList<CampoChave> forma;
    for (qsizetype i = 0; i < campos.size() && i < 4; ++i) {
        const QString& campo = campos[i].nome;
        const auto e = [&](const char* nome) { return campo.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; };
        if (e("In_Declaracao"))
            forma.append({campo, Origem::Declaracao});
        else if (e("In_Seq_Estabelecimento"))
            forma.append({campo, Origem::Estabelecimento});
        else if (e("In_Seq_Empresa"))
            forma.append({campo, Origem::Empresa});
        else
            break;
    }
    return forma;
}

// The leading key fields of the table; none for a name that is no table's.
QList<CampoChave> FormaChave(const QString& tabela) {
    if (!NomeValido(tabela))
        return {};
    try {
        return *Banco_Dados.DaForma(tabela, LeFormaChave);
    } catch (const db::Erro& e) {
        if (e.Number() != db::ErroItemNaoEncontrado)
            throw;
        return {}; // no such table
    }
}

// The key fields with the values they take now.
QList<Chave> ChavesTabela(const QString& tabela) {
    QList<Chave> chaves;
    for (const CampoChave& c : FormaChave(tabela))
        chaves.append({c.campo, c.origem == Origem::Declaracao       ? QVariant(Declaracao_Atual.In_Declaracao)
                                : c.origem == Origem::Estabelecimento ? QVariant(Estabelecimento_Atual.In_Seq_Estabelecimento)
                                                                      : QVariant(Seq_Empresa_Atual)});
    return chaves;
}

ConsultaChave Criterio(const QList<Chave>& chaves) {
    ConsultaChave c;
    QStringList partes;
    for (const Chave& k : chaves) {
        partes << k.campo + QStringLiteral(" = ?");
        c.parametros << k.valor;
    }
    c.sql = partes.join(QStringLiteral(" And "));
    return c;
}

} // namespace

std::optional<ConsultaChave> MontaSQLChave(const QString& tabela) {
    const QList<Chave> chaves = ChavesTabela(tabela);
    if (chaves.isEmpty())
        return std::nullopt;
    ConsultaChave c = Criterio(chaves);
    c.sql = QStringLiteral("Select * from %1 Where %2").arg(tabela, c.sql);
    return c;
}

FichaListada PrimeiraFichaListada(const QString& numero) {
    for (const LinhaFichaDeclaracao& l : Fichas_Declaracao) {
        const QString& codigo = l[FD_Codigo];
        if (codigo.isEmpty())
            break;
        if (numero.size() > 2 ? codigo == numero : codigo.left(2) == numero)
            return {codigo, l[FD_No_Descricao].mid(6, 3).trimmed()};
    }
    return {};
}

QString VarianteFicha(const QString& numero) { return PrimeiraFichaListada(numero).variante; }

motor::Valor SomaCamposCondicao(const QString& tabela, const QString& expressao, const QString& condicao,
                                const QVariantList& parametros) {
    QList<Chave> chaves = ChavesTabela(tabela);
    if (chaves.isEmpty())
        throw std::invalid_argument("tabela sem chave da declaração: " + tabela.toStdString());
    // A table of the declaration is summed over all its rows, whatever establishment
    // or company they belong to.
    if (chaves.first().campo.compare(QLatin1String("In_Declaracao"), Qt::CaseInsensitive) == 0)
        chaves = chaves.mid(0, 1);
    const ConsultaChave chave = Criterio(chaves);
    QString sql = QStringLiteral("Select Sum(%1) As Total from %2 Where %3").arg(NuloComoZero(expressao), tabela, chave.sql);
    QVariantList p = chave.parametros;
    if (!condicao.isEmpty()) {
        sql += QStringLiteral(" And (%1)").arg(condicao);
        p += parametros;
    }
    return ValorNumerico(Banco_Dados.Valor(sql, p));
}

motor::Valor ValorNumerico(const QVariant& valor) {
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray)
        return motor::Converte_Moeda(valor.toString());
    bool ok = false;
    const double d = valor.toDouble(&ok);
    if (!ok)
        return {};
    try {
        return motor::Valor::DeDouble(d);
    } catch (const motor::FalhaCalculo&) {
        return {};
    }
}

#include "verification/limites_consultas.h"

#include "data/banco_dados.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

bool NomeValido(const QString& nome) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

// Every field name of the expression wrapped so that a Null reads as 0; names followed
// by "(" are functions and stay as they are.
QString NuloComoZero(const QString& expressao) {
    static const QRegularExpression re(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\b(?!\\s*\\()"));
    QString r;
    qsizetype fim = 0;
    for (auto it = re.globalMatch(expressao); it.hasNext();) {
        const auto m = it.next();
        r += expressao.mid(fim, m.capturedStart() - fim);
        r += QStringLiteral("IfNull(%1, 0)").arg(m.captured(1));
        fim = m.capturedEnd();
    }
    return r + expressao.mid(fim);
}

} // namespace

std::optional<ConsultaChave> MontaSQLChave(const QString& tabela) {
    if (!NomeValido(tabela))
        return std::nullopt;
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("PRAGMA table_info(%1)").arg(tabela),
                                                 db::dbOpenSnapshot);
    QStringList chaves;
    QVariantList valores;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString campo = rs.Valor(QStringLiteral("name")).toString();
        if (campo.compare(QLatin1String("In_Declaracao"), Qt::CaseInsensitive) == 0)
            valores << Declaracao_Atual.In_Declaracao;
        else if (campo.compare(QLatin1String("In_Seq_Estabelecimento"), Qt::CaseInsensitive) == 0)
            valores << Estabelecimento_Atual.In_Seq_Estabelecimento;
        else if (campo.compare(QLatin1String("In_Seq_Empresa"), Qt::CaseInsensitive) == 0)
            valores << Seq_Empresa_Atual;
        else
            break;
        chaves << campo + QStringLiteral(" = ?");
    }
    if (chaves.isEmpty())
        return std::nullopt;
    return ConsultaChave{QStringLiteral("Select * from %1 Where %2").arg(tabela, chaves.join(QStringLiteral(" And "))),
                         valores};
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
    const std::optional<ConsultaChave> chave = MontaSQLChave(tabela);
    if (!chave)
        throw std::invalid_argument("tabela sem chave da declaração: " + tabela.toStdString());
    const qsizetype onde = chave->sql.indexOf(QLatin1String(" Where "));
    QString sql = QStringLiteral("Select Sum(%1) As Total from %2 Where %3")
                      .arg(NuloComoZero(expressao), tabela, chave->sql.mid(onde + 7));
    QVariantList p = chave->parametros;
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

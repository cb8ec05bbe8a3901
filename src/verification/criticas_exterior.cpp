#include "verification/criticas_exterior.h"

#include "data/banco_dados.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"
#include "verification/auxiliares.h"
#include "verification/limites_consultas.h"
#include "verification/pendencias.h"
#include "verification/verificacao.h"

#include <QHash>
#include <QSet>

namespace {

QString Texto(db::Recordset& rs, const char* campo) { return rs.Valor(QString::fromLatin1(campo)).toString(); }
motor::Valor Numero(db::Recordset& rs, const char* campo) {
    return ValorNumerico(rs.Valor(QString::fromLatin1(campo)));
}
bool SituacaoNormal() { return Declaracao_Atual.In_Situacao_Declaracao == "0"; }

// ---------------------------------------------------------------------------
// Sheet 34: companies abroad

struct Empresa {
    qint64 chave = 0;
    QString nome, tipo, pais, codigoPais, lider;
    motor::Valor participacao, disponibilizados, lucroBase;
};

} // namespace

void VerificaFicha34() {
    const QString c = VarianteFicha(QStringLiteral("34"));
    if (c.isEmpty())
        return;
    const qint32 id = Declaracao_Atual.In_Declaracao;
    std::vector<Empresa> empresas;
    // The leaders of each country code, and the result of each company, read once.
    QHash<QString, int> lideres;
    {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from LE_LUCROS_EXTERIOR Where In_Declaracao = ? "
                           "Order By No_Empresa Asc, In_Tipo_Empresa Asc, No_Pais Asc"),
            db::dbOpenSnapshot, {id});
        for (; !rs.Eof(); rs.MoveNext()) {
            Empresa e{rs.Valor(QStringLiteral("In_Seq_Empresa")).toLongLong(),
                      Texto(rs, "No_Empresa"),
                      Texto(rs, "In_Tipo_Empresa"),
                      Texto(rs, "No_Pais"),
                      Texto(rs, "Co_Pais"),
                      Texto(rs, "In_Empresa_Lider"),
                      Numero(rs, "Va_Participacao"),
                      Numero(rs, "Va_Lucros_Disponibilizados"),
                      Numero(rs, "Va_Lucro_Liquido_Per_Base")};
            if (e.lider == QLatin1String("1"))
                ++lideres[e.codigoPais];
            empresas.push_back(std::move(e));
        }
    }
    if (empresas.empty()) {
        GravaPendencia(QStringLiteral("340100"), c);
        return;
    }
    const bool normal = SituacaoNormal();
    // Lines 11 + 14 of each company's result; a company without its result row reads 0.
    QHash<qint64, motor::Valor> resultados;
    if (normal) {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select r.In_Seq_Empresa, r.Linha_11, r.Linha_14 from "
                           "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r Inner Join LE_LUCROS_EXTERIOR e On "
                           "e.In_Seq_Empresa = r.In_Seq_Empresa Where e.In_Declaracao = ?"),
            db::dbOpenSnapshot, {id});
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint64 k = rs.Valor(0).toLongLong();
            if (!resultados.contains(k))
                resultados.insert(k, ValorNumerico(rs.Valor(1)) + ValorNumerico(rs.Valor(2)));
        }
    }
    int posicao = 0;
    bool lucroZero = false;
    for (const Empresa& e : empresas) {
        ++posicao;
        const bool filial = e.tipo == QLatin1String("1") || e.tipo == QLatin1String("2");
        if (normal && filial && e.disponibilizados < resultados.value(e.chave))
            GravaPendencia(QStringLiteral("340090"), c, {.sequencia = QStringLiteral("Empresa: ") + e.nome});
        const QString seq = Ajusta_Tamanho(QString::number(posicao), 2, 0);
        const auto grava = [&](const char* codigo) { GravaPendencia(QString::fromLatin1(codigo), c, {.sequencia = seq}); };
        const QString nome = e.nome.trimmed();
        if (nome.isEmpty())
            grava("340020");
        else if (nome.size() < 4)
            grava("340025");
        else if (e.tipo.trimmed().isEmpty())
            grava("340030");
        else if (e.pais.trimmed().isEmpty())
            grava("340040");
        else if (filial) {
        } else if (e.lider.trimmed().isEmpty())
            grava("340045");
        else if (lideres.value(e.codigoPais) > 1)
            grava("340047");
        if (e.participacao == motor::Valor{})
            grava("340050");
        else if (e.participacao > motor::Valor::DeInteiro(100))
            grava("340070");
        lucroZero = lucroZero || e.lucroBase == motor::Valor{};
    }
    if (normal && lucroZero)
        GravaPendencia(QStringLiteral("340080"), c);
}

void Registra_Criticas_Exterior() {
    Registra_Critica(QStringLiteral("34"), [](const QString&, ProgressoVerificacao&) { VerificaFicha34(); });
}

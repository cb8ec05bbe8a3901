/*
 * Reads the rows of a record-list table for the open declaration into Linha objects that no longer
 * need the record set, and holds the helpers the sheet checks share for capacity, recording and
 * registration. LeLinhas takes its statement from MontaSQLChave and gives all rows of a read one
 * table of field names. Registra_Criticas_Listas calls the three families that fill the step
 * table.
 */
#include "verification/criticas_listas.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "shell/registros.h"
#include "verification/limites_consultas.h"
#include "verification/pendencias.h"
#include "verification/verificacao.h"

#include <stdexcept>

namespace listas {

QVariant Linha::Valor(const QString& nome) const {
    // An unknown name gives Null instead of an error, so a misspelt field reads as "" through T
    // and as 0 through V.
    const auto i = nomes_->constFind(nome);
    return i == nomes_->cend() ? QVariant() : valores_[size_t(*i)];
}

QString Linha::T(const char* nome) const { return Valor(QString::fromLatin1(nome)).toString().trimmed(); }

QString Linha::Bruto(const char* nome) const { return Valor(QString::fromLatin1(nome)).toString(); }

motor::Valor Linha::V(const char* nome) const { return ValorNumerico(Valor(QString::fromLatin1(nome))); }

int Linha::Ordem() const {
    // The presence of the field decides, not its content: a Null N gives 0 and does not fall back
    // to Nu_Ordem.
    const auto n = nomes_->constFind(QStringLiteral("N"));
    return n != nomes_->cend() ? valores_[size_t(*n)].toInt() : Valor(QStringLiteral("Nu_Ordem")).toInt();
}

std::vector<Linha> LeLinhas(const QString& tabela, const QString& condicao, const QVariantList& parametros) {
    const std::optional<ConsultaChave> chave = MontaSQLChave(tabela);
    // This is not a db::Erro, so a handler for database errors alone does not catch it.
    if (!chave)
        throw std::invalid_argument("table without declaration key");
    QString sql = chave->sql;
    QVariantList p = chave->parametros;
    // The condition is joined with And, so the key's statement must end in its Where clause. Its
    // values follow the key's, in the order of the placeholders.
    if (!condicao.isEmpty()) {
        sql += QStringLiteral(" And ") + condicao;
        p += parametros;
    }
    std::vector<Linha> linhas;
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, p);
    // The names once for all rows; of two fields of one name the later one is found.
    const int n = rs.FieldCount();
    auto nomes = std::make_shared<QHash<QString, int>>();
    for (int i = 0; i < n; ++i)
        nomes->insert(rs.Fields(i).Name(), i);
    const Linha::Nomes comuns = std::move(nomes);
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<QVariant> valores(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            valores[size_t(i)] = rs.Valor(i);
        linhas.emplace_back(comuns, std::move(valores));
    }
    return linhas;
}

bool ForaDeCapacidade(motor::Valor v) {
    // In ten-thousandths, as motor::Valor keeps them.
    constexpr qint64 Minimo = -999'999'999'999'900;
    constexpr qint64 Maximo = 9'999'999'999'999'900;
    // Rounding comes first: 999,999,999,999.994 still fits, while 999,999,999,999.995 becomes
    // 1,000,000,000,000.00 and does not.
    const qint64 b = v.Arredondado(2).Bruto();
    return b < Minimo || b > Maximo;
}

void CriticaCapacidade(const QString& ficha, const QString& tabela, const std::vector<const char*>& colunas,
                       const QString& condicao, const QVariantList& parametros) {
    // Stops at the first column out of capacity, so the later ones are not even summed.
    for (const char* coluna : colunas)
        if (ForaDeCapacidade(SomaCamposCondicao(tabela, QString::fromLatin1(coluna), condicao, parametros))) {
            GravaFicha(QStringLiteral("001450"), ficha);
            return;
        }
}

void GravaLinha(const QString& codigo, const QString& ficha, const Linha& l) {
    GravaPendencia(codigo, ficha, {.linha = l.Ordem()});
}

void GravaFicha(const QString& codigo, const QString& ficha) { GravaPendencia(codigo, ficha); }

QString RaizDeclarante() { return Declaracao_Atual.Nu_CNPJ.mid(0, 8); }

bool NomeNumerico(const QString& nome) { return ClassificaCaracteres(nome) == 1; }

void RegistraRotina(const char* ficha, void (*rotina)(const QString& ficha)) {
    Registra_Critica(QString::fromLatin1(ficha), [rotina](const QString& f, ProgressoVerificacao&) { rotina(f); });
}

} // namespace listas

void Registra_Criticas_Listas() {
    Registra_Criticas_Paises();
    Registra_Criticas_Socios();
    Registra_Criticas_Bens();
}

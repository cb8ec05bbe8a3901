#include "data/marcadores.h"

#include "data/banco_dados.h"
#include "data/falha_banco.h"

namespace {

// The ids of the rows of a query, read whole before any of them is changed.
QList<std::pair<qint64, qint64>> Linhas(const QString& sql) {
    QList<std::pair<qint64, qint64>> linhas;
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot);
    while (!rs.Eof()) {
        linhas.append({rs.Valor(QStringLiteral("In_Declaracao")).toLongLong(),
                       rs.Valor(QStringLiteral("In_Decla_Excluida")).toLongLong()});
        rs.MoveNext();
    }
    return linhas;
}

bool Executa(const QString& sql, const QVariantList& parametros) {
    try {
        Banco_Dados.Execute(sql, parametros);
        return true;
    } catch (const db::Erro&) {
        return false;
    }
}

} // namespace

Resultado MarcaDeclaracaoExistente(qint64 id, qint64 novoId) {
    RotinaAtual = QStringLiteral("(MarcaDeclaracaoExistente)");
    try {
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Decla_Excluida = ?, "
                                           "In_Operacao = 999 Where In_Declaracao = ?"),
                            {novoId, id});
    } catch (const db::Erro& e) {
        return Resultado_Da_Falha(e);
    }
    return Resultado::Sucesso();
}

Resultado DesmarcaDeclaracaoExistente(qint64 novoId) {
    RotinaAtual = QStringLiteral("(DesmarcaDeclaracaoExistente)");
    try {
        const QVariant id = Banco_Dados.Valor(
            QStringLiteral("Select In_Declaracao from DECLARACAO Where In_Decla_Excluida = ? "
                           "Order By In_Declaracao"),
            {novoId});
        if (!id.isNull())
            Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Decla_Excluida = 0, "
                                               "In_Operacao = 0 Where In_Declaracao = ?"),
                                {id});
    } catch (const db::Erro& e) {
        return Resultado_Da_Falha(e);
    }
    return Resultado::Sucesso();
}

void Recupera_Operacoes_Pendentes() {
    QList<std::pair<qint64, qint64>> linhas;

    // 1. Old rows whose replacement is gone become live. Pairs whose new row still
    //    exists are settled by the passes below.
    try {
        linhas = Linhas(QStringLiteral("Select * from DECLARACAO Where In_Operacao = 999"));
    } catch (const db::Erro&) {
        linhas.clear();
    }
    for (const auto& [id, substituta] : linhas) {
        try {
            if (!Banco_Dados
                     .Valor(QStringLiteral("Select In_Declaracao from DECLARACAO "
                                           "Where In_Declaracao = ?"),
                            {substituta})
                     .isNull())
                continue;
            Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Operacao = 0, "
                                               "In_Decla_Excluida = 0 Where In_Declaracao = ?"),
                                {id});
        } catch (const db::Erro&) {
        }
    }

    // 2. Half-built new rows are deleted, with their import keys; the row each was
    //    replacing becomes live again.
    try {
        linhas = Linhas(QStringLiteral("Select * from DECLARACAO Where In_Operacao = 1 "
                                       "Or In_Operacao = 3 Or In_Operacao = 7 "
                                       "Or In_Operacao = 9"));
    } catch (const db::Erro&) {
        linhas.clear();
    }
    for (const auto& [id, antiga] : linhas) {
        Q_UNUSED(antiga);
        Executa(QStringLiteral("Delete from Chaves_TXT Where In_Declaracao = ?"), {id});
        Executa(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"), {id});
        DesmarcaDeclaracaoExistente(id);
    }

    // 3. Complete new rows take the place of their old rows. The new row becomes live
    //    only once the old one is gone, so that the two never stand side by side.
    try {
        linhas = Linhas(QStringLiteral("Select * from DECLARACAO Where In_Operacao = 2"));
    } catch (const db::Erro&) {
        linhas.clear();
    }
    for (const auto& [id, antiga] : linhas) {
        if (!Executa(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"), {antiga}))
            continue;
        Executa(QStringLiteral("Update DECLARACAO Set In_Decla_Excluida = 0, In_Operacao = 0 "
                               "Where In_Declaracao = ?"),
                {id});
    }

    // 4. No import's issue list is open at the start.
    try {
        Exclui_Listas_Importacao_Deixadas();
    } catch (const db::Erro&) {
    }
}

void Exclui_Listas_Importacao_Deixadas() {
    Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA Where In_Modulo = 3"));
}

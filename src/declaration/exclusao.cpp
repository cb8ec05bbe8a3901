/*
 * Removes a declaration and supplies the query and year text with which dialogs list the remaining
 * ones.
 */
#include "declaration/exclusao.h"

#include "data/banco_dados.h"
#include "data/falha_banco.h"
#include "declaration/nova_declaracao.h"
#include "shell/protecao.h"
#include "shell/registros.h"

Resultado Exclui_Declaracao(qint32 id, const QString& nome) {
    try {
        db::Transacao t(Banco_Dados);
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"), {id});
        t.Commit();
    } catch (const db::Erro& e) {
        return Resultado_Da_Falha(e);
    }
    Registra_Feito(nome.isEmpty() ? QStringLiteral("A declaração foi excluída")
                                  : QStringLiteral("A declaração de %1 foi excluída").arg(nome),
                   nome);
    // Reached only after the commit, so a failed delete leaves the open declaration loaded.
    if (Declaracao_Atual.In_Declaracao == id)
        Limpa_Declaracao_Atual();
    return Resultado::Sucesso();
}

QString Fonte_Lista_Declaracoes() {
    // Rows with a nonzero operation marker, which Inclui_Declaracao sets from its operacao
    // argument, stay out of the list.
    return QStringLiteral("Select * from DECLARACAO Where In_Operacao = 0 And In_Decla_Excluida = 0 "
                          "Order By No_Nome_Empresarial, In_Retificadora, In_Situacao_Declaracao, Nu_CNPJ");
}

QString Texto_Ano_Lista(const QString& situacao) {
    return Ano_Situacao(situacao.trimmed());
}

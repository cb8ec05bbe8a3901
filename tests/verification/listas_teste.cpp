/*
 * Runs checks over small sets of rows and compares the issues they store with expected text.
 * Verifica opens one declaration, then wraps each case in a transaction: Insere writes the rows,
 * the case may change the global Declaracao_Atual, the checks run, and Pendencias reads their
 * issues back. Both the database and the global are put back, so one case does not see the data of
 * another.
 */
#include "listas_teste.h"

#include "data/banco_dados.h"
#include "verification/criticas_listas.h"

void ListasTeste::SetUp() {
    VerificacaoTeste::SetUp();
    Registra_Criticas_Listas();
}

void ListasTeste::Insere(const LinhaFixa& l) {
    QStringList nomes{QStringLiteral("In_Declaracao")};
    QStringList marcas{QStringLiteral("?")};
    QVariantList valores{Declaracao_Atual.In_Declaracao};
    for (auto it = l.campos.begin(); it != l.campos.end(); ++it) {
        nomes << it.key();
        marcas << QStringLiteral("?");
        valores << it.value();
    }
    // Table and column names go into the SQL as text and only the values are bound, so the three
    // lists must grow in step, In_Declaracao first.
    Banco_Dados.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                            .arg(QString::fromLatin1(l.tabela), nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                        valores);
}

QStringList ListasTeste::Pendencias() {
    QStringList p;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select Co_Ficha, Nu_Mensagem, Co_Linha from ERRO_PENDENCIA Where In_Declaracao = ? And "
                       "In_Modulo = 1 Order By Co_Ficha, Co_Estabelecimento, Co_Coluna, Co_Sequencia, Co_Linha, "
                       "Nu_Mensagem"),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao});
    for (; !rs.Eof(); rs.MoveNext())
        p << QStringLiteral("%1 %2 %3").arg(rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString());
    return p;
}

void ListasTeste::Verifica(const QStringList& fichas, const QList<CasoLista>& casos) {
    AbreDeclaracaoCorreta(fichas);
    const RegDeclaracao antes = Declaracao_Atual;
    for (const CasoLista& c : casos) {
        SCOPED_TRACE(c.nome);
        Banco_Dados.BeginTrans();
        for (const LinhaFixa& l : c.linhas)
            Insere(l);
        if (c.declaracao)
            c.declaracao(Declaracao_Atual);
        EXPECT_GE(VerificaPendencias(janela), 0);
        EXPECT_EQ(Pendencias().join(QStringLiteral(", ")).toStdString(), c.esperadas.join(QStringLiteral(", ")).toStdString());
        Banco_Dados.Rollback();
        // The rollback does not reach this in-memory copy.
        Declaracao_Atual = antes;
    }
}

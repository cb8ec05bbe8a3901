// The record queries of printing over the shipped schema.

#include "impressao_teste.h"

#include "data/caches.h"
#include "printing/consultas_impressao.h"
#include "printing/despacho.h"
#include "shell/principal.h"
#include "shell/registros.h"

namespace {

using Consultas = ImpressaoTeste;

// Counts from the row the cursor stands on through the last one, so an empty result gives 0. The
// recordset comes by value, which lets a freshly opened query be passed straight in.
int Conta(db::Recordset rs) {
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext())
        ++n;
    return n;
}

// Every sheet of the dictionary, with the kind and code its dispatcher passes: the
// query runs on its table.
TEST_F(Consultas, CadaFichaDoDicionarioTemConsultaQueExecuta) {
    Cria_Preenchida();
    for (const LinhaTabFichas& l : Tab_Fichas) {
        const QString ficha = l[TF_Nu_Ficha].toString();
        const QString tabela = l[TF_No_Tabela].toString();
        if (ficha.isEmpty() || tabela.isEmpty())
            continue;
        // The first two characters decide the kind: 19 to 26 give IPI, 30 to 33 give TC. A prefix
        // that is not a number converts to 0 and so has no kind.
        const int n = ficha.left(2).toInt();
        const QString tipo = n >= 19 && n <= 26   ? QStringLiteral("IPI")
                             : n >= 30 && n <= 33 ? QStringLiteral("TC")
                                                  : QString();
        // A sheet without a kind keeps its letters, so "04A" is passed whole, while one with a
        // kind passes two characters.
        const QString codigo =
            tipo.isEmpty() && ficha != QLatin1String("28") ? ficha : ficha.left(2);
        // Only the execution is checked here: a query that returns no rows passes too.
        EXPECT_NO_THROW(Abre_Registros_Impressao(tabela, tipo, codigo)) << ficha.toStdString();
    }
}

TEST_F(Consultas, TabelaQueODicionarioNaoNomeiaERecusada) {
    Cria_Preenchida();
    // Being a real table is not enough: sqlite_master is SQLite's own catalogue. The last name
    // carries SQL after the table, so the name has to be matched whole. The refusal must come
    // while the text is built, before anything runs.
    for (const char* t : {"TabImpress", "sqlite_master", "PJ_COMERCIO_ELETRONICO WHERE 1=1 --"})
        EXPECT_THROW(Monta_SQL_Impressao(QLatin1String(t), QString(), QStringLiteral("41")),
                     db::Erro)
            << t;
}

// An activity whose benefit or project has no row in its code table still prints.
TEST_F(Consultas, Ficha28ComCodigoSemLinhaNaTabelaDeCodigos) {
    const qint32 id = Cria_Preenchida();
    Banco_Dados.Execute(QStringLiteral("DELETE FROM PJ_ATIVIDADES_INCENTIVADAS"));
    Banco_Dados.Execute(QStringLiteral("DELETE FROM CB_PROJETO WHERE Co_Projeto = 'Z'"));
    // The row with N = 2 goes in first, so reading benefit Z first shows that the rows come by N
    // and not by insertion. Each row has one code without a name: benefit Z in the first read,
    // project Z in the second.
    Banco_Dados.Execute(
        QStringLiteral(
            "INSERT INTO PJ_ATIVIDADES_INCENTIVADAS (In_Declaracao, Co_Beneficio_Fiscal, "
            "Co_Projeto, N) VALUES (?, '1', 'Z', 2), (?, 'Z', NULL, 1)"),
        {id, id});
    db::Recordset rs = Abre_Registros_Impressao(QStringLiteral("PJ_ATIVIDADES_INCENTIVADAS"),
                                                QString(), QStringLiteral("28"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Valor(QStringLiteral("Co_Beneficio_Fiscal")).toString(), QStringLiteral("Z"));
    EXPECT_TRUE(rs.Valor(QStringLiteral("No_Beneficio_Fiscal")).isNull());
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    EXPECT_TRUE(rs.Valor(QStringLiteral("No_Projeto")).isNull());
    // Benefit 1 still finds its name, so the nulls come from the missing codes and not from a
    // lookup that fails for every row.
    EXPECT_FALSE(rs.Valor(QStringLiteral("No_Beneficio_Fiscal")).isNull());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

// Sheets that share a table print their own rows; the lists of one establishment or
// operation only theirs.
TEST_F(Consultas, CadaFichaLeSoAsSuasLinhas) {
    const qint32 id = Cria_Preenchida();
    const qint32 outra = Cria(Com_Todas_Opcoes(Escolhas(CNPJ_B, "1", "1", "1")));
    Preenche(outra);
    // Both declarations now have rows. Going back to the first makes the counts below fail if a
    // query lets in rows of the other.
    Abre(id);
    Banco_Dados.Execute(
        QStringLiteral("INSERT INTO PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, N) "
                       "VALUES (?, '44', 2)"),
        {id});
    EXPECT_EQ(Conta(Abre_Registros_Impressao(QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS"),
                                             QString(), "42")),
              1);
    EXPECT_EQ(Conta(Abre_Registros_Impressao(QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS"),
                                             QString(), "44")),
              2);
    db::Recordset e = Abre_Registros_Impressao(QStringLiteral("IPI_ESTABELECIMENTOS"),
                                               QStringLiteral("IPI"), "19");
    EXPECT_EQ(e.Valor(QStringLiteral("Nu_CNPJ_Estabelecimento")).toString().trimmed(),
              QStringLiteral("000181"));
    // The query of sheet 23 takes its establishment from Estabelecimento_Atual, not from an
    // argument, so this load has to come before it.
    Carrega_Estabelecimento_Atual(e);
    db::Recordset r23 = Abre_Registros_Impressao(
        QStringLiteral("IPI_REMETENTE_DESTINATARIO_MERC_INS"), QStringLiteral("IPI"), "23");
    // Opened a second time because Conta runs to the end, and r23 must still stand on its first
    // row for the check below.
    EXPECT_EQ(Conta(Abre_Registros_Impressao(QStringLiteral("IPI_REMETENTE_DESTINATARIO_MERC_INS"),
                                             QStringLiteral("IPI"), "23")),
              1);
    EXPECT_EQ(r23.Valor(QStringLiteral("In_Seq_Estabelecimento")).toInt(),
              Estabelecimento_Atual.In_Seq_Estabelecimento);
    Operacao_Em_Impressao =
        Banco_Dados
            .Valor(QStringLiteral("SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE "
                                  "In_Declaracao = ? "
                                  "AND In_Ficha = '30'"),
                   {id})
            .toInt();
    // The operation also reaches the query through a global, with printing of the current sheet
    // switched off. It belongs to sheet 30, so its parties appear under sheet 31 and none under
    // sheet 33.
    ImprimeFichaCorrente = false;
    EXPECT_EQ(Conta(Abre_Registros_Impressao(QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"),
                                             QStringLiteral("TC"), "31")),
              2);
    EXPECT_EQ(Conta(Abre_Registros_Impressao(QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"),
                                             QStringLiteral("TC"), "33")),
              0);
}

} // namespace

// The database under failure: a failed step whose transaction is gone leaves the layer
// at level 0 and says so with its own error; disk and lock failures are told in the
// catalogue's words; a text wider than its column is refused by a statement too.

#include "platform/db/banco.h"
#include "support/banco_teste.h"
#include "support/comando_falha.h"
#include "support/vfs_falha.h"

#include <gtest/gtest.h>

using namespace db;
using teste::VfsFalha;

namespace {

class BancoFalhaTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            Banco b = Banco::Cria(arquivo);
            b.Execute("CREATE TABLE CB_MENSAGENS (CO_MENSAGEM TEXT(6) PRIMARY KEY, IN_MENSAGEM SMALLINT, "
                      "No_Mensagem TEXT(250))");
            b.Execute("INSERT INTO CB_MENSAGENS VALUES ('009010', 2, 'Disco cheio.##Libere espaço.'), "
                      "('009020', 2, 'Erro no disco.'), ('009030', 2, 'Banco em uso.')");
            b.Execute("CREATE TABLE A (Nu INTEGER, No_Texto TEXT(3))");
            b.Execute("CREATE TABLE B (Nu INTEGER, No_Texto TEXT(3))");
        }
        banco = Banco::Abrir(arquivo); // through the failing file system
    }
    void TearDown() override { banco.Close(); }
    qint64 conta(const char* tabela) {
        return banco.Valor(QString("SELECT count(*) FROM %1").arg(tabela)).toLongLong();
    }

    teste::PastaTemporaria pasta;
    const QString arquivo = pasta.arquivo("t.db");
    VfsFalha vfs;
    Banco banco;
};

// A write of a page first touched inside the inner level fails: SQLite rolls the whole
// transaction back after an I/O error, and only the statement after a full disk; either
// way the layer ends the transaction, goes back to level 0 and says so.
TEST_F(BancoFalhaTest, FalhaNoDiscoDesfazATransacaoInteiraENivelVoltaAZero) {
    struct Caso {
        int codigo;
        int numero;
        const char* texto;
    };
    const Caso casos[] = {
        {SQLITE_IOERR_WRITE, ErroDisco, "Erro no disco."},
        {SQLITE_FULL, ErroDiscoCheio, "Disco cheio.\nLibere espaço."},
    };
    for (const Caso& c : casos) {
        banco.BeginTrans();
        banco.Execute("INSERT INTO A VALUES (1, 'a')");
        banco.BeginTrans();
        vfs.Arma(VfsFalha::Escrita, 1, c.codigo);
        try {
            // Enough rows to touch pages the transaction has not written yet.
            banco.Execute("INSERT INTO B WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 2000) SELECT i, 'b' FROM n");
            ADD_FAILURE() << c.texto;
        } catch (const TransacaoDesfeita& e) {
            EXPECT_EQ(e.Number(), c.numero);
            EXPECT_EQ(e.Description(), QString::fromUtf8(c.texto));
        }
        vfs.Desarma();
        EXPECT_TRUE(vfs.Falhou());
        EXPECT_EQ(banco.NivelTransacao(), 0);
        EXPECT_EQ(conta("A"), 0) << "the outer level's row went with the transaction";
        // The next transaction is a real one, which a rollback undoes.
        banco.BeginTrans();
        banco.Execute("INSERT INTO A VALUES (2, 'c')");
        banco.Rollback();
        EXPECT_EQ(conta("A"), 0);
        EXPECT_EQ(banco.NivelTransacao(), 0);
    }
}

// A commit that fails on the disk, once or for good: nothing of it stays, on this
// connection nor on a new one.
TEST_F(BancoFalhaTest, ConfirmacaoQueFalhaNaoGravaNada) {
    for (VfsFalha::Operacao op : {VfsFalha::Escrita, VfsFalha::Sincronia})
        for (bool seguintes : {false, true}) {
            banco.BeginTrans();
            banco.Execute("INSERT INTO A VALUES (1, 'a')");
            vfs.Arma(op, 1, op == VfsFalha::Escrita ? SQLITE_IOERR_WRITE : SQLITE_IOERR_FSYNC, seguintes);
            EXPECT_THROW(banco.CommitTrans(), TransacaoDesfeita);
            vfs.Desarma();
            EXPECT_EQ(banco.NivelTransacao(), 0);
            banco.Close();
            banco = Banco::Abrir(arquivo);
            EXPECT_EQ(conta("A"), 0) << op << seguintes;
        }
}

TEST_F(BancoFalhaTest, BancoOcupadoNaConfirmacao) {
    Banco leitor = Banco::Abrir(arquivo);
    leitor.Execute("BEGIN");
    leitor.Valor("SELECT count(*) FROM A"); // holds its read lock until it ends
    banco.Execute("PRAGMA busy_timeout = 0");
    banco.BeginTrans();
    banco.Execute("INSERT INTO A VALUES (1, 'a')");
    try {
        banco.CommitTrans();
        ADD_FAILURE();
    } catch (const TransacaoDesfeita& e) {
        EXPECT_EQ(e.Number(), ErroOcupado);
        EXPECT_EQ(e.Description(), "Banco em uso.");
    }
    EXPECT_EQ(banco.NivelTransacao(), 0);
    leitor.Execute("COMMIT");
    EXPECT_EQ(conta("A"), 0);
    // Busy before anything began: a plain error, the same words.
    leitor.Execute("BEGIN IMMEDIATE");
    try {
        banco.BeginTrans();
        ADD_FAILURE();
    } catch (const TransacaoDesfeita&) {
        ADD_FAILURE() << "no transaction was open";
    } catch (const Erro& e) {
        EXPECT_EQ(e.Number(), ErroOcupado);
        EXPECT_EQ(e.Description(), "Banco em uso.");
    }
    leitor.Execute("ROLLBACK");
    EXPECT_EQ(banco.NivelTransacao(), 0);
}

// Guards inside a discarded transaction: until the outermost ends nothing begins and
// nothing is written, and its commit says the work is gone.
TEST_F(BancoFalhaTest, GuardasDeUmaTransacaoDesfeita) {
    {
        Transacao externa(banco);
        banco.Execute("INSERT INTO A VALUES (1, 'a')");
        {
            Transacao interna(banco);
            vfs.Arma(VfsFalha::Escrita, 1, SQLITE_IOERR_WRITE);
            EXPECT_THROW(banco.Execute("INSERT INTO B WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                       "FROM n WHERE i < 2000) SELECT i, 'b' FROM n"),
                         TransacaoDesfeita);
            vfs.Desarma();
            EXPECT_TRUE(interna.Desfeita());
        }
        EXPECT_TRUE(externa.Desfeita());
        EXPECT_THROW(Transacao outra(banco), TransacaoDesfeita);
        EXPECT_THROW(banco.Execute("INSERT INTO A VALUES (2, 'b')"), TransacaoDesfeita);
        EXPECT_EQ(conta("A"), 0); // reading goes on
        EXPECT_THROW(externa.Commit(), TransacaoDesfeita);
    }
    EXPECT_EQ(conta("A"), 0);
    Transacao nova(banco);
    banco.Execute("INSERT INTO A VALUES (3, 'c')");
    nova.Commit();
    EXPECT_EQ(conta("A"), 1);
}

// A read of the schema that fails on the disk inside a transaction: SQLite drops the
// transaction. The caller that catches the failure and goes on gets nothing written on
// its own, neither by a statement nor by a new guard, until the outermost guard ends.
TEST_F(BancoFalhaTest, LeituraDoEsquemaQueFalhaDesfazATransacao) {
    {
        // Another program changed the schema, long enough to take pages of its own:
        // the next statement reads it again from the disk.
        Banco outro = Banco::Abrir(arquivo);
        for (int i = 0; i < 40; ++i)
            outro.Execute(QString("CREATE TABLE TABELA_DE_NOME_LONGO_%1 (Nu_Coluna_Primeira INTEGER, "
                                  "No_Coluna_Segunda TEXT(100), Va_Coluna_Terceira DOUBLE)").arg(i));
    }
    {
        Transacao externa(banco);
        vfs.Arma(VfsFalha::Leitura, 1, SQLITE_IOERR_READ);
        try {
            banco.OpenRecordset("B", dbOpenTable);
            ADD_FAILURE() << "the read did not fail";
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), ErroDisco) << e.Description().toStdString();
            EXPECT_EQ(e.Description().toStdString(), "Erro no disco.");
        }
        vfs.Desarma();
        ASSERT_TRUE(vfs.Falhou());
        EXPECT_TRUE(externa.Desfeita());
        EXPECT_THROW(banco.Execute("INSERT INTO A VALUES (1, 'a')"), TransacaoDesfeita);
        try {
            Transacao nova(banco);
            banco.Execute("INSERT INTO B VALUES (2, 'b')");
            nova.Commit();
            ADD_FAILURE() << "a guard inside the lost transaction committed on its own";
        } catch (const TransacaoDesfeita&) {
        }
        EXPECT_THROW(externa.Commit(), TransacaoDesfeita);
    }
    EXPECT_EQ(conta("A"), 0);
    EXPECT_EQ(conta("B"), 0);
    Transacao depois(banco);
    banco.Execute("INSERT INTO B VALUES (3, 'c')");
    depois.Commit();
    EXPECT_EQ(conta("B"), 1);
}

TEST_F(BancoFalhaTest, ComandoRecusaTextoMaisLargoQueAColuna) {
    struct Caso {
        const char* sql;
        QVariantList parametros;
        bool recusa;
    };
    const Caso casos[] = {
        {"INSERT INTO A (Nu, No_Texto) VALUES (?, ?)", {1, "abcd"}, true},
        {"Insert Into A (No_Texto, Nu) Values (?, ?)", {"abc", 1}, false},
        {"INSERT INTO A VALUES (?, ?)", {1, "abcd"}, true},
        {"INSERT INTO A VALUES (1, 'abcd')", {}, true},
        {"INSERT INTO A (Nu, No_Texto) VALUES (1, ?), (2, ?)", {"ab", "abcd"}, true},
        {"UpDate A Set No_Texto = ? Where No_Texto = ?", {"abcd", "x"}, true},
        {"UPDATE A SET Nu = ?, No_Texto = ?2 WHERE No_Texto = ?", {1, "abcd", "x"}, true},
        {"UPDATE A SET No_Texto = ? WHERE No_Texto = ?", {"abc", "muito mais largo"}, false},
        {"INSERT INTO A (Nu, No_Texto) VALUES (?, ?)", {1, 12345}, true},
    };
    for (const Caso& c : casos) {
        try {
            banco.Execute(c.sql, c.parametros);
            EXPECT_FALSE(c.recusa) << c.sql;
        } catch (const Erro& e) {
            EXPECT_TRUE(c.recusa) << c.sql << ": " << e.Description().toStdString();
            EXPECT_EQ(e.Number(), ErroCampoPequeno) << c.sql;
        }
    }
    EXPECT_EQ(banco.Valor("SELECT count(*) FROM A WHERE length(No_Texto) > 3").toInt(), 0);
}

// The width check reads the table's columns first; when that read fails, the statement
// is not run unchecked, and above all not on its own after the read took the
// transaction with it.
TEST_F(BancoFalhaTest, LeituraDaFormaQueFalhaNaoDeixaOComandoGravar) {
    struct Caso {
        teste::ComandoFalha::Chamada chamada;
        int codigo;
        bool desfeita; // the transaction goes with the failure
    };
    const Caso casos[] = {
        {teste::ComandoFalha::Preparo, SQLITE_IOERR_READ, true},
        {teste::ComandoFalha::Passo, SQLITE_IOERR_READ, true},
        {teste::ComandoFalha::Preparo, SQLITE_NOMEM, true},
        {teste::ComandoFalha::Preparo, SQLITE_ERROR, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.chamada << " " << c.codigo);
        banco.Close();
        banco = Banco::Abrir(arquivo); // the columns of B not yet read
        {
            Transacao t(banco);
            banco.Execute("INSERT INTO A VALUES (1, 'a')");
            teste::ComandoFalha falha;
            falha.Arma(c.chamada, "table_info(\"B\")", 1, c.codigo);
            try {
                banco.Execute("INSERT INTO B VALUES (?, ?)", {2, "b"});
                ADD_FAILURE() << "the statement ran without its width check";
            } catch (const TransacaoDesfeita&) {
                EXPECT_TRUE(c.desfeita);
            } catch (const Erro&) {
                EXPECT_FALSE(c.desfeita);
            }
            EXPECT_TRUE(falha.Falhou());
            EXPECT_EQ(t.Desfeita(), c.desfeita);
        }
        EXPECT_EQ(conta("A"), 0);
        EXPECT_EQ(conta("B"), 0);
        EXPECT_EQ(banco.NivelTransacao(), 0);
    }
    // Read again, the columns check the next statement.
    EXPECT_THROW(banco.Execute("INSERT INTO B VALUES (?, ?)", {3, "abcd"}), Erro);
    banco.Execute("INSERT INTO B VALUES (?, ?)", {3, "abc"});
    EXPECT_EQ(conta("B"), 1);
}

// A commit that fails and a rollback that fails after it, always: the connection is
// opened again, which gives the transaction up; this connection then reads what is
// stored, not its lost work, and the next transaction begins and commits.
TEST_F(BancoFalhaTest, DesfazimentoQueFalhaNaoDeixaATransacaoAberta) {
    struct Caso {
        int codigoCommit;
        bool desfeita; // the commit's failure discards the transaction itself
    };
    const Caso casos[] = {
        {SQLITE_IOERR_FSYNC, true},
        {SQLITE_BUSY, true},
        {SQLITE_CONSTRAINT_FOREIGNKEY, false}, // the guard rolls back as it ends
    };
    int guardadas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigoCommit);
        {
            teste::ComandoFalha falha; // ends after the guard, which rolls back failing too
            Transacao t(banco);
            banco.Execute("INSERT INTO A VALUES (1, 'a')");
            falha.Arma(teste::ComandoFalha::Execucao, "COMMIT", 1, c.codigoCommit);
            falha.Arma(teste::ComandoFalha::Execucao, "ROLLBACK", 1, SQLITE_IOERR_WRITE, true);
            try {
                t.Commit();
                ADD_FAILURE() << "the commit did not fail";
            } catch (const TransacaoDesfeita&) {
                EXPECT_TRUE(c.desfeita);
            } catch (const Erro&) {
                EXPECT_FALSE(c.desfeita);
            }
        }
        EXPECT_EQ(banco.NivelTransacao(), 0);
        EXPECT_EQ(conta("A"), guardadas);
        Transacao depois(banco);
        banco.Execute("INSERT INTO A VALUES (2, 'b')");
        depois.Commit();
        ++guardadas;
        EXPECT_EQ(conta("A"), guardadas);
        EXPECT_EQ(Banco::Abrir(arquivo).Valor("SELECT count(*) FROM A").toInt(), guardadas);
        EXPECT_EQ(banco.Valor("SELECT count(*) FROM A WHERE Nu = 1").toInt(), 0);
    }
}

TEST_F(BancoFalhaTest, ComandoSemColunasSegueAFormaAtualDaTabela) {
    // The same statement text, run again after the table changed shape: the width
    // check reads the columns the statement now fills.
    const QString sql = QStringLiteral("INSERT INTO B VALUES (?, ?)");
    banco.Execute(sql, {1, "abc"});
    banco.Execute("DROP TABLE B");
    banco.Execute("CREATE TABLE B (No_Texto TEXT(2), Nu INTEGER)");
    try {
        banco.Execute(sql, {"abc", 3});
        ADD_FAILURE() << "a text wider than its column was written";
    } catch (const Erro& e) {
        EXPECT_EQ(e.Number(), ErroCampoPequeno);
    }
    EXPECT_NO_THROW(banco.Execute(sql, {"ab", 4}));
    EXPECT_EQ(banco.Valor("SELECT count(*) FROM B").toInt(), 1);
}

TEST_F(BancoFalhaTest, MesmoComandoEmDoisBancosSegueALarguraDeCada) {
    // One statement text taken in turn on two databases made alike but for the width of
    // a column: each run is checked against its own database's columns.
    Banco estreito = Banco::Cria(pasta.arquivo("estreito.db"));
    Banco largo = Banco::Cria(pasta.arquivo("largo.db"));
    estreito.Execute("CREATE TABLE A (Nu INTEGER, No_Texto TEXT(3))");
    largo.Execute("CREATE TABLE A (Nu INTEGER, No_Texto TEXT(10))");
    for (const char* sql : {"INSERT INTO A (Nu, No_Texto) VALUES (?, ?)", "INSERT INTO A VALUES (?, ?)"}) {
        SCOPED_TRACE(sql);
        for (int volta = 0; volta < 2; ++volta) {
            EXPECT_NO_THROW(largo.Execute(sql, {volta, "abcdef"}));
            try {
                estreito.Execute(sql, {volta, "abcdef"});
                ADD_FAILURE() << "a text wider than its column was written";
            } catch (const Erro& e) {
                EXPECT_EQ(e.Number(), ErroCampoPequeno);
            }
        }
    }
    EXPECT_EQ(largo.Valor("SELECT count(*) FROM A").toInt(), 4);
    EXPECT_EQ(estreito.Valor("SELECT count(*) FROM A").toInt(), 0);
}

} // namespace

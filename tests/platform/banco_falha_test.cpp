// The database under failure: a failed step whose transaction is gone leaves the layer
// at level 0 and says so with its own error; disk and lock failures are told in the
// catalogue's words; a text wider than its column is refused by a statement too.

#include "platform/db/banco.h"
#include "platform/db/erro_motor.h"
#include "support/banco_teste.h"
#include "support/comando_falha.h"
#include "support/vfs_falha.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <utility>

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
    // A commit that fails and the rollback after it too: the layer closes the
    // connection, to be opened again by whatever comes next.
    void confirmacaoEDesfazimentoFalham() {
        teste::ComandoFalha falha;
        Transacao t(banco);
        banco.Execute("INSERT INTO A VALUES (9, 'p')");
        falha.ArmaConfirmacaoSemDesfazimento();
        EXPECT_THROW(t.Commit(), TransacaoDesfeita);
        ASSERT_TRUE(falha.Falhou());
    }
    // The step fails with the error number.
    static void falhaCom(int numero, const std::function<void()>& passo, const char* seNaoFalha) {
        try {
            passo();
            ADD_FAILURE() << seNaoFalha;
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), numero) << e.Description().toStdString();
        }
    }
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
        EXPECT_THROW(banco.Valor("INSERT INTO A VALUES (2, 'b') RETURNING Nu"), TransacaoDesfeita);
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

// A commit and the rollback after it both failing close the connection, to be opened
// again by whatever comes next. Every entry of the layer, as the first to come after
// the failure, finds the database open: the layer's own calls, a record set made
// after, and one opened before (its rows held, and what it writes). The rows read are
// those stored; a write goes through.
TEST_F(BancoFalhaTest, DepoisDeUmDesfazimentoQueFalhaCadaEntradaAchaOBancoAberto) {
    banco.Execute("CREATE TABLE PROPRIEDADES_CAMPO (No_Tabela TEXT(64), No_Campo TEXT(64), "
                  "No_Propriedade TEXT(64), Ds_Valor TEXT(255))");
    banco.Execute("INSERT INTO PROPRIEDADES_CAMPO VALUES ('A', 'No_Texto', 'Caption', 'Texto')");
    banco.Execute("CREATE TABLE C (Nu INTEGER PRIMARY KEY AUTOINCREMENT, No_Texto TEXT(3))");
    banco.Execute("INSERT INTO A VALUES (1, 'um')");
    banco.Execute("INSERT INTO C (No_Texto) VALUES ('c1')");
    const auto textosC = [this] {
        QStringList t;
        for (Recordset rs = Banco::Abrir(arquivo).OpenRecordset("SELECT No_Texto FROM C ORDER BY Nu", dbOpenSnapshot);
             !rs.Eof(); rs.MoveNext())
            t << rs.Valor(0).toString();
        return t.join(',');
    };
    struct Caso {
        const char* entrada;
        // What the entry does, given a record set over C opened before the failure; it
        // checks what it read.
        std::function<void(Recordset&)> usa;
        const char* depois; // C's texts afterwards
    };
    const auto dinamico = [this](const char* fonte, TipoRecordset tipo) {
        return [this, fonte, tipo](Recordset&) {
            Recordset rs = banco.OpenRecordset(fonte, tipo);
            ASSERT_FALSE(rs.Eof());
            EXPECT_EQ(rs.Valor("No_Texto").toString(), QStringLiteral("c1"));
        };
    };
    // A commit or rollback with no transaction says so, not that the database is closed.
    const auto semTransacao = [this](void (Banco::*chamada)()) {
        return [this, chamada](Recordset&) {
            try {
                (banco.*chamada)();
                ADD_FAILURE();
            } catch (const Erro& e) {
                EXPECT_EQ(e.Number(), ErroTransacao);
            }
        };
    };
    const Caso casos[] = {
        {"OpenRecordset tabela", dinamico("C", dbOpenTable), "c1"},
        {"OpenRecordset dinâmico", dinamico("SELECT * FROM C", dbOpenDynaset), "c1"},
        {"OpenRecordset instantâneo", dinamico("SELECT * FROM C", dbOpenSnapshot), "c1"},
        {"OpenRecordset pelo nome", dinamico("C", dbOpenDynaset), "c1"},
        {"Execute", [this](Recordset&) { EXPECT_EQ(banco.Execute("UPDATE C SET No_Texto = 'x'"), 1); }, "x"},
        {"Valor", [this](Recordset&) { EXPECT_EQ(banco.Valor("SELECT No_Texto FROM C").toString(), "c1"); }, "c1"},
        {"Transacao",
         [this](Recordset&) {
             Transacao t(banco);
             banco.Execute("INSERT INTO C (No_Texto) VALUES ('c2')");
             t.Commit();
         },
         "c1,c2"},
        {"BeginTrans", [this](Recordset&) { banco.BeginTrans(); banco.CommitTrans(); }, "c1"},
        {"CommitTrans sem transação", semTransacao(&Banco::CommitTrans), "c1"},
        {"Rollback sem transação", semTransacao(&Banco::Rollback), "c1"},
        {"ExisteTabela", [this](Recordset&) { EXPECT_TRUE(banco.ExisteTabela("C")); }, "c1"},
        {"DaForma", [this](Recordset&) {
             const auto colunas = [](const QString&, const QList<InfoCampo>& campos) { return int(campos.size()); };
             EXPECT_EQ(*banco.DaForma<int>("C", +colunas), 2);
         }, "c1"},
        {"Tabelas", [this](Recordset&) { EXPECT_TRUE(banco.Tabelas().contains("C")); }, "c1"},
        {"Campos", [this](Recordset&) { EXPECT_EQ(banco.Campos("C").size(), 2); }, "c1"},
        {"Propriedade", [this](Recordset&) { EXPECT_EQ(banco.Propriedade("A", "No_Texto", "Caption").value_or(""), "Texto"); }, "c1"},
        {"ConfereIntegridade", [this](Recordset&) { banco.ConfereIntegridade(); }, "c1"},
        {"CompactaEm",
         [this](Recordset&) {
             const QString copia = pasta.arquivo("copia.db");
             QFile::remove(copia);
             banco.CompactaEm(copia);
             EXPECT_EQ(Banco::Abrir(copia).Valor("SELECT count(*) FROM C").toInt(), 1);
         },
         "c1"},
        {"Aberto e nível", [this](Recordset&) {
             EXPECT_TRUE(banco.Aberto());
             EXPECT_EQ(banco.NivelTransacao(), 0);
             EXPECT_EQ(banco.Valor("SELECT count(*) FROM C").toInt(), 1);
         }, "c1"},
        // A record set opened before the failure: its rows, then what it writes.
        {"Recordset: linhas", [](Recordset& rs) {
             EXPECT_FALSE(rs.Eof());
             EXPECT_EQ(rs.Fields(1).Value().toString(), QStringLiteral("c1"));
             EXPECT_EQ(rs.Valor("No_Texto").toString(), QStringLiteral("c1"));
             EXPECT_EQ(rs.RecordCount(), 1);
             rs.MoveLast();
             rs.MoveFirst();
             EXPECT_EQ(rs.Clone().Valor(1).toString(), QStringLiteral("c1"));
         }, "c1"},
        {"Recordset: FindFirst", [](Recordset& rs) {
             rs.FindFirst("No_Texto = ?", {QStringLiteral("c1")});
             EXPECT_FALSE(rs.NoMatch());
         }, "c1"},
        {"Recordset: AddNew", [](Recordset& rs) {
             rs.AddNew();
             rs.Fields("No_Texto") = QStringLiteral("c2");
             rs.Update();
         }, "c1,c2"},
        {"Recordset: Edit", [](Recordset& rs) {
             rs.Edit();
             rs.Fields("No_Texto") = QStringLiteral("y");
             rs.Update();
         }, "y"},
        {"Recordset: Delete", [](Recordset& rs) { rs.Delete(); }, ""},
        {"Recordset: Requery", [](Recordset& rs) {
             rs.Requery();
             EXPECT_EQ(rs.Valor(1).toString(), QStringLiteral("c1"));
         }, "c1"},
        {"Recordset: propriedade", [](Recordset& rs) {
             try {
                 rs.Fields("No_Texto").Properties("Caption");
                 ADD_FAILURE();
             } catch (const Erro& e) {
                 EXPECT_EQ(e.Number(), ErroPropriedadeAusente);
             }
         }, "c1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        banco.Execute("DELETE FROM C");
        banco.Execute("INSERT INTO C (No_Texto) VALUES ('c1')");
        Recordset antes = banco.OpenRecordset("SELECT * FROM C", dbOpenDynaset);
        confirmacaoEDesfazimentoFalham();
        try {
            c.usa(antes);
        } catch (const Erro& e) {
            ADD_FAILURE() << e.Number() << ' ' << e.Description().toStdString();
        }
        EXPECT_EQ(banco.NivelTransacao(), 0);
        EXPECT_EQ(textosC().toStdString(), c.depois);
    }
}

// The file cannot be opened again at the first try (the disk still failing): that call
// says so in the disk's words, and the next one, the disk working again, opens it.
TEST_F(BancoFalhaTest, ReaberturaQueFalhaUmaVezAbreNaSeguinte) {
    banco.Execute("INSERT INTO A VALUES (1, 'um')");
    confirmacaoEDesfazimentoFalham();
    for (const char* entrada : {"OpenRecordset", "Valor"}) {
        SCOPED_TRACE(entrada);
        const auto le = [&] {
            if (std::strcmp(entrada, "Valor") == 0)
                return banco.Valor("SELECT count(*) FROM A").toInt();
            return int(banco.OpenRecordset("SELECT * FROM A", dbOpenSnapshot).RecordCount());
        };
        vfs.Arma(VfsFalha::Leitura, 1, SQLITE_IOERR_READ, true);
        try {
            le();
            ADD_FAILURE() << "read with the disk failing";
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), ErroDisco);
            EXPECT_EQ(e.Description().toStdString(), "Erro no disco.");
        }
        vfs.Desarma();
        EXPECT_EQ(le(), 1);
        // Closed again for the next entry.
        confirmacaoEDesfazimentoFalham();
    }
}

// An opening that fails says what failed: the disk in the disk's words wherever the
// read fails (inside the engine's own opening of the file, its header, or the set-up
// that follows), a refusal of the set-up for another cause in the engine's kind, and
// "corrupt" only for a file the engine finds is not a database or is damaged.
TEST_F(BancoFalhaTest, AberturaQueFalhaDizOQueFalhou) {
    for (int i = 0; i < 300; ++i)
        banco.Execute("INSERT INTO A VALUES (?, 'a')", {i});
    // Pages the check reaches by other ways than the tables' trees: overflow pages of
    // long texts and free pages ("failed to get page 97").
    banco.Execute("CREATE TABLE L (No_Texto TEXT)");
    for (int i = 0; i < 10; ++i)
        banco.Execute("INSERT INTO L VALUES (?)", {QString(9000, QChar(u'a' + i))});
    banco.Execute("CREATE TABLE F (No_Texto TEXT)");
    for (int i = 0; i < 10; ++i)
        banco.Execute("INSERT INTO F VALUES (?)", {QString(9000, QChar(u'f'))});
    banco.Execute("DROP TABLE F");
    banco.Close();
    // The opening with its first read, and the start-up's check of every page.
    const std::pair<const char*, std::function<void()>> operacoes[] = {
        {"abertura", [this] { Banco::Abrir(arquivo).Valor("SELECT count(*) FROM A"); }},
        {"verificação", [this] { Banco::VerificaIntegridade(arquivo); }},
    };
    // The check's reads as the system fails them, whatever it says: a sector that cannot
    // be read (EIO, ENXIO, ERANGE, which SQLite ends as corrupt), a network share gone
    // (ESTALE, ENOTCONN, ETIMEDOUT, EHOSTDOWN), a permission taken away (EACCES); the
    // check writes the line of a page it could not get, or its statement fails.
    const int numerosDoSistema[] = {EIO, ENXIO, ERANGE, ESTALE, ENOTCONN, ETIMEDOUT, EHOSTDOWN, EACCES};
    for (const auto& [nome, operacao] : operacoes) {
        vfs.Conta();
        operacao();
        const int leituras = vfs.Contagem(VfsFalha::Leitura);
        const bool verificacao = std::strcmp(nome, "verificação") == 0;
        for (const int numero : numerosDoSistema) {
            if (!verificacao && numero != EIO)
                break;
            // Some reads the engine can do without (a header it reads again); the others
            // fail the operation, with the disk's words.
            int falhas = 0;
            for (int k = 1; k <= leituras; ++k) {
                SCOPED_TRACE(testing::Message() << nome << ", leitura " << k << ", erro do sistema " << numero);
                if (verificacao)
                    vfs.ArmaLeituraDoSistema(k, numero);
                else
                    vfs.Arma(VfsFalha::Leitura, k, SQLITE_IOERR_READ);
                try {
                    operacao();
                } catch (const Erro& e) {
                    ++falhas;
                    EXPECT_EQ(e.Number(), ErroDisco) << e.Description().toStdString();
                    EXPECT_FALSE(EDoMotor(e)) << e.Description().toStdString();
                }
                vfs.Desarma();
            }
            EXPECT_GT(falhas, 1) << nome << ' ' << numero;
        }
    }
    struct Caso {
        int codigo;
        int numero;
        bool doMotor; // told in the catalogue's general words, not its own
    };
    const Caso casos[] = {
        {SQLITE_NOMEM, ErroMotor, true},
        {SQLITE_ERROR, ErroMotor, true},
        {SQLITE_IOERR_READ, ErroDisco, false},
        {SQLITE_BUSY, ErroOcupado, false},
        {SQLITE_FULL, ErroDiscoCheio, false},
        {SQLITE_NOTADB, ErroBancoCorrompido, false},
        {SQLITE_CORRUPT, ErroBancoCorrompido, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        teste::ComandoFalha falha;
        falha.Arma(teste::ComandoFalha::Execucao, "PRAGMA foreign_keys=ON", 1, c.codigo);
        try {
            Banco::Abrir(arquivo);
            ADD_FAILURE() << "opened";
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), c.numero) << e.Description().toStdString();
            EXPECT_EQ(EDoMotor(e), c.doMotor) << e.Description().toStdString();
            EXPECT_EQ(e.Description().contains(QStringLiteral("corrompido")), c.numero == ErroBancoCorrompido)
                << e.Description().toStdString();
        }
    }
}

// A read that the disk fails (EIO), which SQLite's file system reports in the corrupt
// code of a damaged file, is the disk's failure: under a statement that reads, under
// one that writes in a transaction (which is undone), each read failing in turn, in
// the disk's words. A page that is really damaged is still damage, in a statement and
// in the check.
TEST_F(BancoFalhaTest, LeituraQueODiscoFalhaNaoEDano) {
    banco.Execute("CREATE TABLE L (No_Texto TEXT)");
    for (int i = 0; i < 300; ++i)
        banco.Execute("INSERT INTO A VALUES (?, 'a')", {i});
    for (int i = 0; i < 5; ++i)
        banco.Execute("INSERT INTO L VALUES (?)", {QString(9000, QChar(u'a' + i))});
    const std::pair<const char*, std::function<void(Banco&)>> operacoes[] = {
        {"leitura", [](Banco& b) { b.Valor("SELECT (SELECT sum(Nu) FROM A) + (SELECT sum(length(No_Texto)) FROM L)"); }},
        {"gravação",
         [](Banco& b) {
             Transacao t(b);
             b.Execute("UPDATE L SET No_Texto = No_Texto || 'b'");
             b.Execute("UPDATE A SET Nu = Nu + 1");
             t.Commit();
         }},
    };
    for (const auto& [nome, operacao] : operacoes) {
        // A connection of its own each time, its page cache empty.
        vfs.Conta();
        {
            Banco b = Banco::Abrir(arquivo);
            operacao(b);
        }
        const int leituras = vfs.Contagem(VfsFalha::Leitura);
        int falhas = 0;
        for (int k = 1; k <= leituras; ++k) {
            SCOPED_TRACE(testing::Message() << nome << ", leitura " << k);
            Banco b = Banco::Abrir(arquivo);
            vfs.ArmaLeituraDoSistema(k, EIO);
            try {
                operacao(b);
            } catch (const Erro& e) {
                ++falhas;
                EXPECT_EQ(e.Number(), ErroDisco) << e.Description().toStdString();
                EXPECT_EQ(e.Description().toStdString(), "Erro no disco.");
                EXPECT_EQ(b.NivelTransacao(), 0);
            }
            vfs.Desarma();
            // The disk back, the same connection reads and writes again.
            EXPECT_NO_THROW(operacao(b));
        }
        EXPECT_GT(falhas, 1) << nome;
    }
    // A page of A's tree overwritten: damage in the engine's code, and nothing the
    // system said.
    const int pagina = banco.Valor("SELECT rootpage FROM sqlite_master WHERE name = 'A'").toInt();
    const int tamanho = banco.Valor("PRAGMA page_size").toInt();
    banco.Close();
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(pagina - 1) * tamanho));
        ASSERT_EQ(f.write(QByteArray(64, '\xEE')), 64);
    }
    const std::pair<const char*, std::function<void()>> danificado[] = {
        {"leitura", [this] { Banco::Abrir(arquivo).Valor("SELECT sum(Nu) FROM A"); }},
        {"verificação", [this] { Banco::VerificaIntegridade(arquivo); }},
    };
    for (const auto& [nome, operacao] : danificado) {
        SCOPED_TRACE(nome);
        try {
            operacao();
            ADD_FAILURE() << "read a damaged page";
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), ErroBancoCorrompido) << e.Description().toStdString();
        }
    }
}

// A write the disk refuses (EIO), the disk back and the next write stored; then a page
// that is really damaged, read on the same connection: damage, not the disk. The
// system's number of the earlier failure, which SQLite keeps, is not taken for the later
// one.
TEST_F(BancoFalhaTest, DanoDepoisDeUmaFalhaDoDiscoJaPassadaEDano) {
    for (int i = 0; i < 300; ++i)
        banco.Execute("INSERT INTO A VALUES (?, 'a')", {i});
    vfs.ArmaEscritaDoSistema(1, EIO);
    try {
        banco.Execute("INSERT INTO B VALUES (1, 'x')");
        ADD_FAILURE() << "written with the disk failing";
    } catch (const Erro& e) {
        EXPECT_EQ(e.Number(), ErroDisco) << e.Description().toStdString();
    }
    ASSERT_TRUE(vfs.Falhou());
    vfs.Desarma();
    banco.Execute("INSERT INTO B VALUES (2, 'y')");
    EXPECT_EQ(conta("B"), 1);
    // A's root page overwritten, and the file's change counter moved so that the
    // connection reads its pages again.
    const int pagina = banco.Valor("SELECT rootpage FROM sqlite_master WHERE name = 'A'").toInt();
    const int tamanho = banco.Valor("PRAGMA page_size").toInt();
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(pagina - 1) * tamanho));
        ASSERT_EQ(f.write(QByteArray(64, '\xEE')), 64);
        ASSERT_TRUE(f.seek(24));
        ASSERT_EQ(f.write(QByteArray("\x7F\x7E\x7D\x7C", 4)), 4);
    }
    try {
        banco.Valor("SELECT sum(Nu) FROM A");
        ADD_FAILURE() << "read a damaged page";
    } catch (const Erro& e) {
        EXPECT_EQ(e.Number(), ErroBancoCorrompido) << e.Description().toStdString();
    }
}

// The copy's sync setting put back on the connection, the copy made or not, even where
// putting it back fails: then the connection is opened again, fully synced.
TEST_F(BancoFalhaTest, CompactacaoDeixaAConexaoSincronizada) {
    banco.Execute("INSERT INTO A VALUES (1, 'a')");
    for (const bool copiaFalha : {false, true})
        for (const bool voltaFalha : {false, true}) {
            SCOPED_TRACE(testing::Message() << "cópia falha " << copiaFalha << ", volta falha " << voltaFalha);
            const QString copia = pasta.arquivo("copia.db");
            QFile::remove(copia);
            {
                teste::ComandoFalha falha;
                if (copiaFalha)
                    falha.Arma(teste::ComandoFalha::Passo, "VACUUM INTO", 1, SQLITE_IOERR_WRITE);
                if (voltaFalha)
                    falha.Arma(teste::ComandoFalha::Execucao, "PRAGMA synchronous=FULL", 1, SQLITE_NOMEM);
                if (copiaFalha)
                    EXPECT_THROW(banco.CompactaEm(copia), Erro);
                else
                    EXPECT_NO_THROW(banco.CompactaEm(copia));
            }
            EXPECT_EQ(QFile::exists(copia), !copiaFalha);
            EXPECT_EQ(banco.Valor("PRAGMA synchronous").toInt(), 2);
            EXPECT_EQ(conta("A"), 1);
        }
}

// A read that the system fails (a network share gone: ESTALE, ETIMEDOUT; a sector that
// cannot be read: EIO) opens the connection again: it comes back with every setting it
// had, those of every opening and those a caller made after it, and a connection made
// read-only still refuses to write. A setting that cannot be made again fails that call:
// nothing runs on a connection without it, and the next call opens it whole.
TEST_F(BancoFalhaTest, ConexaoReabertaGuardaSeusAjustes) {
    banco.Execute("INSERT INTO A VALUES (1, 'a')");
    // Settings a caller makes: a cache of its own, temporary tables in memory, read-only
    // (the previous year's database), in this order.
    banco.Execute("-- a cache of its own\nPRAGMA cache_size = -4321");
    banco.Execute("PRAGMA temp_store = MEMORY");
    banco.Execute("PRAGMA query_only = ON");
    const std::pair<const char*, QVariant> ajustes[] = {
        {"PRAGMA foreign_keys", 1},
        {"PRAGMA synchronous", 2},
        {"PRAGMA busy_timeout", 5000},
        {"SELECT 'á' < 'b' COLLATE PTBR", 1},
        {"PRAGMA cache_size", -4321},
        {"PRAGMA temp_store", 2},
        {"PRAGMA query_only", 1},
    };
    const auto confere = [&] {
        for (const auto& [leitura, valor] : ajustes)
            EXPECT_EQ(banco.Valor(leitura).toString().toStdString(), valor.toString().toStdString()) << leitura;
        falhaCom(ErroSomenteLeitura, [this] { banco.Execute("INSERT INTO A VALUES (2, 'b')"); },
                 "written on a read-only connection");
        EXPECT_EQ(conta("A"), 1);
    };
    confere();
    for (const int numero : {ESTALE, ETIMEDOUT, EIO}) {
        SCOPED_TRACE(std::strerror(numero));
        vfs.ArmaLeituraDoSistema(1, numero);
        falhaCom(ErroDisco, [this] { conta("A"); }, "read with the disk failing");
        ASSERT_TRUE(vfs.Falhou());
        vfs.Desarma();
        confere();
    }
    vfs.ArmaLeituraDoSistema(1, ESTALE);
    EXPECT_THROW(conta("A"), Erro);
    vfs.Desarma();
    {
        teste::ComandoFalha falha;
        falha.Arma(teste::ComandoFalha::Execucao, "query_only", 1, SQLITE_IOERR_READ);
        falhaCom(ErroDisco, [this] { banco.Execute("INSERT INTO A VALUES (3, 'c')"); },
                 "written on a connection opened without its settings");
        EXPECT_TRUE(falha.Falhou());
    }
    confere();
    EXPECT_EQ(Banco::Abrir(arquivo).Valor("SELECT count(*) FROM A").toInt(), 1);
}

// A failure that the system told inside a live transaction, after which the connection
// is opened again, and that is no failure of the disk in the engine's code and leaves
// the transaction standing in the engine: the journal that cannot be opened (CANTOPEN)
// at the transaction's first write, the lock refused (PERM) when the pages written spill
// out of a small cache. The transaction is rolled back and discarded before the handle
// goes, the caller told so: nothing of it stays, and no later step of its guard writes on
// its own.
TEST_F(BancoFalhaTest, FalhaDoSistemaNaTransacaoADesfazAntesDeReabrir) {
    banco.Execute("CREATE TABLE L (No_Texto TEXT)");
    banco.Execute("CREATE TABLE C (Nu INTEGER PRIMARY KEY AUTOINCREMENT, No_Texto TEXT(3))");
    banco.Execute("PRAGMA cache_size = 10");
    const auto escreveMuito = [this] {
        for (int i = 0; i < 40; ++i)
            banco.Execute("INSERT INTO L VALUES (?)", {QString(3000, QChar(u'a' + i % 26))});
    };
    struct Caso {
        const char* nome;
        std::function<void()> passos; // the transaction's writes, the failure armed among them
    };
    const Caso casos[] = {
        {"diário que não abre",
         [this] {
             vfs.ArmaAberturaDoSistema(1, ESTALE);
             banco.Execute("INSERT INTO B VALUES (1, 'x')");
         }},
        {"trava recusada",
         [this, &escreveMuito] {
             banco.Execute("INSERT INTO B VALUES (1, 'x')");
             vfs.ArmaTrancaDoSistema(1, EPERM);
             escreveMuito();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            Transacao t(banco);
            try {
                c.passos();
                ADD_FAILURE() << "written with the failure armed";
            } catch (const TransacaoDesfeita&) {
            } catch (const Erro& e) {
                ADD_FAILURE() << "not told that the transaction is gone: " << e.Number() << ' '
                              << e.Description().toStdString();
            }
            vfs.Desarma();
            EXPECT_TRUE(vfs.Falhou());
            EXPECT_EQ(banco.NivelTransacao(), 0);
            EXPECT_TRUE(t.Desfeita());
            EXPECT_THROW(banco.Execute("INSERT INTO B VALUES (3, 'z')"), TransacaoDesfeita);
            EXPECT_THROW(t.Commit(), TransacaoDesfeita);
        }
        EXPECT_EQ(conta("B") + conta("L"), 0);
        EXPECT_EQ(Banco::Abrir(arquivo).Valor("SELECT (SELECT count(*) FROM B) + (SELECT count(*) FROM L)").toInt(), 0);
        // The connection, opened again, writes as it did, and follows the numbered keys
        // that its statements give within a transaction.
        Transacao t(banco);
        banco.Execute("INSERT INTO B VALUES (4, 'w')");
        escreveMuito();
        Recordset rs = banco.OpenRecordset("C", dbOpenTable);
        rs.AddNew();
        const qint64 chave = rs.Fields("Nu").Value().toLongLong();
        rs.Fields("No_Texto") = QStringLiteral("r");
        rs.Update();
        banco.Execute("INSERT INTO C (No_Texto) VALUES ('e')");
        rs.AddNew();
        EXPECT_EQ(rs.Fields("Nu").Value().toLongLong(), chave + 2);
        rs.CancelUpdate();
        t.Commit();
        EXPECT_EQ(conta("B"), 1);
        EXPECT_EQ(conta("L"), 40);
        banco.Execute("DELETE FROM B");
        banco.Execute("DELETE FROM L");
    }
}

// The system refuses three opens in a row: the journal's at a write (told in the disk's
// words: the system failed, it did not forbid), SQLite's read-only retry of it, and then
// the file's own, when the connection opens it again; SQLite's read-only retry of that
// one goes through, and SQLite reports the file open. The connection meant to write
// takes that opening as failed, in the disk's words, and the next call, the disk back,
// opens it for writing: nothing is refused until the program ends. A file moved under the connection (another taking its name) refuses writes the
// same way: the connection opens the file the name now holds.
TEST_F(BancoFalhaTest, ConexaoSoDeLeituraSemQuererAbreDeNovoParaGravar) {
    banco.Execute("INSERT INTO A VALUES (1, 'a')");
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"três aberturas recusadas",
         [this] {
             vfs.ArmaAberturasNoSistema(1, 3, EIO);
             falhaCom(ErroDisco, [this] { banco.Execute("INSERT INTO A VALUES (2, 'b')"); }, "the journal was opened");
             EXPECT_TRUE(vfs.Falhou());
         }},
        {"arquivo movido",
         [this] {
             ASSERT_TRUE(QFile::rename(arquivo, arquivo + ".velho"));
             ASSERT_TRUE(QFile::copy(arquivo + ".velho", arquivo));
         }},
    };
    qint64 linhas = 1;
    for (const auto& [nome, falha] : casos) {
        SCOPED_TRACE(nome);
        falha();
        falhaCom(ErroDisco, [this] { banco.Execute("INSERT INTO A VALUES (3, 'c')"); },
                 "written through a connection held read-only");
        vfs.Desarma();
        banco.Execute("INSERT INTO A VALUES (4, 'd')");
        Transacao t(banco);
        banco.Execute("INSERT INTO A VALUES (5, 'e')");
        t.Commit();
        linhas += 2;
        EXPECT_EQ(conta("A"), linhas);
        EXPECT_EQ(Banco::Abrir(arquivo).Valor("SELECT count(*) FROM A").toLongLong(), linhas);
    }
}

// A journal the system does not open at a write: the disk's failure, in the disk's
// words, unless the system forbade it (a folder or a medium that may not be written,
// told in the words of a database that may not be written); nothing is written.
TEST_F(BancoFalhaTest, DiarioQueNaoAbreDizPorQue) {
    const std::pair<int, int> casos[] = {
        {EIO, ErroDisco}, {ESTALE, ErroDisco}, {EACCES, ErroSomenteLeitura}, {EROFS, ErroArquivoNaoEncontrado}};
    for (const auto& [numero, esperado] : casos) {
        SCOPED_TRACE(std::strerror(numero));
        vfs.ArmaAberturaDoSistema(1, numero);
        falhaCom(esperado, [this] { banco.Execute("INSERT INTO A VALUES (1, 'a')"); }, "the journal was opened");
        EXPECT_TRUE(vfs.Falhou());
        vfs.Desarma();
        EXPECT_EQ(conta("A"), 0);
    }
}

// The system refuses to let the lock go as a COMMIT ends, the journal already gone: the
// file holds the transaction, and the caller is told it is done (a retry would store it
// twice); the connection opens again and writes on. So is a transaction that changed
// nothing, whose file is as it leaves it. A failure before the journal is gone (its
// deletion refused) leaves nothing, and is told as such. A statement that commits on its
// own is judged alike.
TEST_F(BancoFalhaTest, ConfirmacaoDizOQueOArquivoGuarda) {
    const char* insere = "INSERT INTO A VALUES (1, 'a')";
    const char* nada = "UPDATE A SET No_Texto = 'z' WHERE Nu < 0";
    struct Caso {
        const char* nome;
        const char* comando;
        std::function<void()> arma;
        bool feita;    // told as done
        int guardadas; // rows the file holds after it
    };
    const Caso casos[] = {
        {"trava solta recusada", insere, [this] { vfs.ArmaDestrancaDoSistema(1, EIO); }, true, 1},
        {"trava solta recusada em diante", insere, [this] { vfs.ArmaDestrancaDoSistema(1, ENOLCK, true); }, true, 1},
        {"nada mudado, trava solta recusada", nada, [this] { vfs.ArmaDestrancaDoSistema(1, EIO); }, true, 0},
        {"diário não apagado", insere, [this] { vfs.Arma(VfsFalha::Apagamento, 1, SQLITE_IOERR_DELETE); }, false, 0},
    };
    qint64 linhas = 0;
    // In a guard of the caller's, or a statement on its own, with or without a note
    // before it.
    for (const char* nota : {static_cast<const char*>(nullptr), "", "-- a note\n", "/* a note */ "})
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << c.nome << (nota ? " (comando: " : " (transação") << (nota ? nota : "")
                                            << ")");
            const auto grava = [&] {
                if (nota) {
                    c.arma();
                    return banco.Execute(QString::fromLatin1(nota) + QString::fromLatin1(c.comando));
                }
                Transacao t(banco);
                const qint64 n = banco.Execute(QString::fromLatin1(c.comando));
                c.arma();
                t.Commit();
                return n;
            };
            try {
                EXPECT_EQ(grava(), c.guardadas);
                EXPECT_TRUE(c.feita) << "told as done";
            } catch (const Erro& e) {
                EXPECT_FALSE(c.feita) << "told as not done: " << e.Number() << ' ' << e.Description().toStdString();
            }
            EXPECT_TRUE(vfs.Falhou());
            vfs.Desarma();
            EXPECT_EQ(banco.NivelTransacao(), 0);
            linhas += c.guardadas;
            EXPECT_EQ(conta("A"), linhas);
            EXPECT_EQ(Banco::Abrir(arquivo).Valor("SELECT count(*) FROM A").toLongLong(), linhas);
            Transacao t(banco);
            banco.Execute("INSERT INTO B VALUES (1, 'b')");
            t.Commit();
        }
    EXPECT_EQ(conta("B"), 16);
}

namespace {

// The journal modes the layer accepts, each as the program's files may be in it: the
// rollback journal every connection sets, and the write-ahead log another tool may leave
// a file in (the previous year's database).
const char* const ModosAceitos[] = {"delete", "wal"};

// A COMMIT that fails, on a file of its own copied from `inicial`: the file opened in the
// case's journal mode, the transaction's work (400 rows, or only the file's version
// number) and what a fresh opening of the file holds afterwards.
struct ConfirmacaoEmModo {
    QString inicial;
    const char* modo;
    bool soVersao = false;

    Banco Abre(const QString& f) const {
        Banco b = Banco::Abrir(f);
        EXPECT_EQ(b.Valor(QString("PRAGMA journal_mode=%1").arg(modo)).toString().toStdString(), modo);
        return b;
    }
    void Trabalha(Banco& b) const {
        if (soVersao)
            b.Execute("PRAGMA user_version = 7");
        else
            b.Execute("INSERT INTO A WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                      "WHERE i < 400) SELECT i, 'a' FROM n");
    }
    // Steps of the kind in the COMMIT, counted on a copy of the file.
    int Passos(const QString& copia, VfsFalha& vfs, VfsFalha::Operacao tipo) const {
        if (!QFile::copy(inicial, copia))
            return -1;
        Banco b = Abre(copia);
        b.BeginTrans();
        Trabalha(b);
        vfs.Conta();
        b.CommitTrans();
        return vfs.Contagem(tipo);
    }
    struct Fresca {
        QString integridade;
        qint64 linhas = -1, versao = -1, outras = -1;
        bool Tem(bool obra, bool versaoSo) const {
            return integridade == "ok" && linhas == (obra && !versaoSo ? 400 : 0) && versao == (obra && versaoSo ? 7 : 0);
        }
    };
    static Fresca Le(const QString& f) {
        Fresca r;
        try {
            Banco fresca = Banco::Abrir(f);
            r.integridade = fresca.Valor("PRAGMA integrity_check").toString();
            r.linhas = fresca.Valor("SELECT count(*) FROM A").toLongLong();
            r.versao = fresca.Valor("PRAGMA user_version").toLongLong();
            r.outras = fresca.Valor("SELECT count(*) FROM B").toLongLong();
        } catch (const Erro& e) {
            r.integridade = e.Description();
        }
        return r;
    }
    // The program writes on: a transaction after the failure is in the file.
    void EscreveDepois(const QString& f) const {
        try {
            Banco b = Abre(f);
            Transacao t(b);
            b.Execute("INSERT INTO A VALUES (-1, 'z')");
            t.Commit();
            b.Close();
            EXPECT_EQ(Banco::Abrir(f).Valor("SELECT count(*) FROM A WHERE Nu = -1").toInt(), 1);
        } catch (const Erro& e) {
            ADD_FAILURE() << "no write after the failure: " << e.Description().toStdString();
        }
    }
};

// A COMMIT that fails, in each journal mode the layer accepts, with another program
// writing the file right after the failure, and the journal's stat failing: it is told as
// done only when a fresh opening of the file holds the transaction's work, whole, and as
// failed only when it holds none of it. Done are the failures of the lock's lowering,
// after the transaction's end is in the file; a failure of the transaction's last write
// (once, the engine putting the file back; or from then on, a journal or a log left that
// a fresh opening puts right) is told as failed, whatever the file's change counter, the
// rows counted or the journal's stat say. A transaction whose only write is the file's
// version number is judged alike.
TEST_F(BancoFalhaTest, ConfirmacaoFeitaSoQuandoOArquivoAGuardaInteira) {
    enum Falha { TravaSolta, UltimaEscrita, UltimaEscritaEmDiante };
    struct Caso {
        const char* modo;
        bool soVersao;
        Falha falha;
        bool outra;  // another connection writes right after the failure
        bool estado; // the journal's stat fails then
        bool feita;
    };
    const Caso casos[] = {
        {"delete", false, TravaSolta, false, false, true},
        {"delete", false, TravaSolta, true, false, true},
        {"delete", true, TravaSolta, false, false, true},
        {"delete", false, UltimaEscrita, true, false, false},
        {"delete", false, UltimaEscritaEmDiante, false, true, false},
        {"delete", true, UltimaEscrita, false, false, false},
        {"wal", false, UltimaEscrita, false, false, false},
        {"wal", false, UltimaEscritaEmDiante, false, false, false},
        {"wal", true, UltimaEscrita, false, false, false},
    };
    banco.Close();
    const QString inicial = pasta.arquivo("inicial.db");
    ASSERT_TRUE(QFile::copy(arquivo, inicial));
    int n = 0;
    for (const Caso& c : casos) {
        const char* falhas[] = {"trava solta recusada", "última escrita falha", "última escrita falha em diante"};
        SCOPED_TRACE(testing::Message() << c.modo << ", " << (c.soVersao ? "versão" : "400 linhas") << ", "
                                        << falhas[c.falha] << (c.outra ? ", outra conexão grava" : "")
                                        << (c.estado ? ", estado do diário falha" : ""));
        const ConfirmacaoEmModo m{inicial, c.modo, c.soVersao};
        // Each case on a file of its own, as it was made.
        const QString nome = pasta.arquivo(QString("caso%1.db").arg(++n));
        ASSERT_TRUE(QFile::copy(inicial, nome));
        const int escritas = m.Passos(nome + ".copia", vfs, VfsFalha::Escrita);
        ASSERT_GT(escritas, 0);

        banco = m.Abre(nome);
        bool feita = false;
        try {
            Transacao t(banco);
            m.Trabalha(banco);
            if (c.falha == TravaSolta)
                vfs.ArmaDestrancaDoSistema(1, EIO);
            else
                vfs.Arma(VfsFalha::Escrita, escritas, SQLITE_IOERR_WRITE, c.falha == UltimaEscritaEmDiante);
            vfs.DepoisDaFalha([&] {
                if (c.estado)
                    vfs.ArmaEstadoDoSistema(QByteArray(c.modo) == "wal" ? "-wal" : "-journal", EIO);
                if (c.outra) {
                    try {
                        Banco outra = Banco::Abrir(nome);
                        outra.Execute("INSERT INTO B VALUES (1, 'o')");
                    } catch (const Erro& e) {
                        ADD_FAILURE() << "the other connection did not write: " << e.Description().toStdString();
                    }
                }
            });
            t.Commit();
            feita = true;
        } catch (const Erro& e) {
            EXPECT_FALSE(c.feita) << "told as failed: " << e.Description().toStdString();
        }
        EXPECT_TRUE(vfs.Falhou());
        vfs.Desarma();
        vfs.DepoisDaFalha(nullptr);
        EXPECT_EQ(feita, c.feita);
        EXPECT_EQ(banco.NivelTransacao(), 0);
        banco.Close();

        const ConfirmacaoEmModo::Fresca f = ConfirmacaoEmModo::Le(nome);
        EXPECT_TRUE(f.Tem(feita, c.soVersao)) << (feita ? "told as done" : "told as failed") << " over a file with "
                                              << f.linhas << " rows, version " << f.versao << ", integrity "
                                              << f.integridade.toStdString();
        if (c.outra) {
            EXPECT_EQ(f.outras, 1) << "the other connection's row";
        }
        m.EscreveDepois(nome);
    }
}

// Every step of a COMMIT failing in turn, once and from then on, in each journal mode the
// layer accepts: a write, sync, truncate, delete or read of a file, a file's opening, the
// lock raised for the write and its lowering at the end. Told as done, a fresh opening of
// the file holds the transaction's work whole; told as failed, none of it; the file is
// sound either way, and the program writes on.
TEST_F(BancoFalhaTest, CadaPassoDaConfirmacaoQueFalhaDizOQueOArquivoGuarda) {
    const struct {
        VfsFalha::Operacao tipo;
        std::function<void(VfsFalha&, int, bool)> arma;
    } tipos[] = {
        {VfsFalha::Escrita,
         [](VfsFalha& v, int k, bool s) { v.Arma(VfsFalha::Escrita, k, s ? SQLITE_FULL : SQLITE_IOERR_WRITE, s); }},
        {VfsFalha::Sincronia, [](VfsFalha& v, int k, bool s) { v.Arma(VfsFalha::Sincronia, k, SQLITE_IOERR_FSYNC, s); }},
        {VfsFalha::Truncagem,
         [](VfsFalha& v, int k, bool s) { v.Arma(VfsFalha::Truncagem, k, SQLITE_IOERR_TRUNCATE, s); }},
        {VfsFalha::Apagamento,
         [](VfsFalha& v, int k, bool s) { v.Arma(VfsFalha::Apagamento, k, SQLITE_IOERR_DELETE, s); }},
        {VfsFalha::Leitura, [](VfsFalha& v, int k, bool s) { v.ArmaLeituraDoSistema(k, EIO, s); }},
        {VfsFalha::Abertura, [](VfsFalha& v, int k, bool s) { v.ArmaAberturaDoSistema(k, EIO, s); }},
        {VfsFalha::Tranca, [](VfsFalha& v, int k, bool s) { v.ArmaTrancaDoSistema(k, EIO, s); }},
        {VfsFalha::Destranca, [](VfsFalha& v, int k, bool s) { v.ArmaDestrancaDoSistema(k, EIO, s); }},
    };
    banco.Close();
    const QString inicial = pasta.arquivo("inicial.db");
    ASSERT_TRUE(QFile::copy(arquivo, inicial));
    int n = 0;
    for (const char* modo : ModosAceitos) {
        const ConfirmacaoEmModo m{inicial, modo};
        int passos = 0, feitas = 0;
        for (const auto& t : tipos) {
            const int k_max = m.Passos(pasta.arquivo(QString("conta%1.db").arg(++n)), vfs, t.tipo);
            ASSERT_GE(k_max, 0);
            passos += k_max;
            for (int k = 1; k <= k_max; ++k)
                for (const bool seguintes : {false, true}) {
                    SCOPED_TRACE(testing::Message() << modo << ", " << VfsFalha::Nome(t.tipo) << ' ' << k << " de "
                                                    << k_max << (seguintes ? " em diante" : ""));
                    const QString nome = pasta.arquivo(QString("caso%1.db").arg(++n));
                    ASSERT_TRUE(QFile::copy(inicial, nome));
                    banco = m.Abre(nome);
                    bool feita = false;
                    try {
                        Transacao tr(banco);
                        m.Trabalha(banco);
                        t.arma(vfs, k, seguintes);
                        tr.Commit();
                        feita = true;
                    } catch (const Erro&) {
                    }
                    const bool falhou = vfs.Falhou();
                    vfs.Desarma();
                    EXPECT_TRUE(falhou);
                    EXPECT_EQ(banco.NivelTransacao(), 0);
                    banco.Close();
                    feitas += feita;
                    const ConfirmacaoEmModo::Fresca f = ConfirmacaoEmModo::Le(nome);
                    EXPECT_TRUE(f.Tem(feita, false)) << (feita ? "told as done" : "told as failed") << " over a file with "
                                                     << f.linhas << " rows, integrity " << f.integridade.toStdString();
                    if (f.integridade == "ok")
                        m.EscreveDepois(nome);
                }
        }
        // The walk reached the COMMIT's own steps, some after its end is in the file.
        EXPECT_GT(passos, 3) << modo;
        std::cout << "[ confirmação ] " << modo << ": " << passos << " passos, " << feitas << " casos ditos feitos\n";
    }
}

} // namespace

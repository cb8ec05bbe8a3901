// The database: statements, transactions, relations, table descriptions,
// integrity check and compaction.

#include "platform/db/banco.h"
#include "support/banco_teste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace db;

namespace {

class BancoTest : public ::testing::Test {
protected:
    void SetUp() override {
        banco = Banco::Cria(pasta.arquivo("t.db"));
        banco.Execute("CREATE TABLE DECLARACAO (In_Declaracao INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "Nu_CNPJ TEXT(14) NOT NULL, In_Operacao SMALLINT NOT NULL DEFAULT 0)");
        banco.Execute("CREATE TABLE FILHA (In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO "
                      "ON DELETE CASCADE, Nu_Linha SMALLINT NOT NULL, Va_Valor DOUBLE, "
                      "PRIMARY KEY (In_Declaracao, Nu_Linha))");
        banco.Execute("CREATE TABLE NETA (In_Declaracao INTEGER NOT NULL, Nu_Linha SMALLINT NOT NULL, "
                      "No_Texto TEXT(10), FOREIGN KEY (In_Declaracao, Nu_Linha) REFERENCES FILHA "
                      "ON DELETE CASCADE)");
        banco.Execute("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')");
    }
    qint64 conta(const char* tabela) {
        return banco.Valor(QString("SELECT count(*) FROM %1").arg(tabela)).toLongLong();
    }
    teste::PastaTemporaria pasta;
    Banco banco;
};

TEST_F(BancoTest, FalhaDeUmaLinhaNaoPassaEmSilencio) {
    // A statement that fails on its second row reports it, and nothing of it stays.
    banco.Execute("INSERT INTO FILHA VALUES (1, 1, 10)");
    try {
        banco.Execute("INSERT INTO FILHA SELECT 1, Nu_Linha + 1, 5 FROM FILHA UNION ALL SELECT 1, 1, 7");
        ADD_FAILURE();
    } catch (const Erro& e) {
        EXPECT_EQ(e.Number(), ErroChaveDuplicada);
        EXPECT_FALSE(e.Description().isEmpty());
    }
    EXPECT_EQ(conta("FILHA"), 1);
    try {
        banco.Execute("INSERT INTO FILHA VALUES (42, 1, 0)"); // no such declaration
        ADD_FAILURE();
    } catch (const Erro& e) {
        EXPECT_EQ(e.Number(), ErroRelacionamento);
    }
    EXPECT_THROW(banco.Execute("UPDATE TABELA_INEXISTENTE SET x = 1"), Erro);
    EXPECT_THROW(banco.Execute("DELETE FROM FILHA; DELETE FROM DECLARACAO"), Erro); // one statement at a time
    EXPECT_EQ(conta("DECLARACAO"), 1);
    EXPECT_THROW(banco.Execute("DELETE FROM FILHA WHERE Nu_Linha = ?"), Erro); // a missing parameter
}

TEST_F(BancoTest, RollbackNaoDeixaNada) {
    {
        Transacao t(banco);
        banco.Execute("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('00000000000191')");
        banco.Execute("INSERT INTO FILHA VALUES (2, 1, 10)");
        // leaves without Commit: the guard rolls back
    }
    EXPECT_EQ(conta("DECLARACAO"), 1);
    EXPECT_EQ(conta("FILHA"), 0);
    EXPECT_EQ(banco.NivelTransacao(), 0);

    // A failed step inside a multi-table change takes the earlier steps with it.
    try {
        Transacao t(banco);
        banco.Execute("INSERT INTO FILHA VALUES (1, 1, 10)");
        banco.Execute("INSERT INTO FILHA VALUES (1, 1, 20)");
        t.Commit();
        ADD_FAILURE();
    } catch (const Erro&) {
    }
    EXPECT_EQ(conta("FILHA"), 0);

    // Nested levels: the inner one is undone alone.
    banco.BeginTrans();
    banco.Execute("INSERT INTO FILHA VALUES (1, 1, 10)");
    banco.BeginTrans();
    banco.Execute("INSERT INTO FILHA VALUES (1, 2, 20)");
    banco.Rollback();
    banco.CommitTrans();
    EXPECT_EQ(conta("FILHA"), 1);
    EXPECT_THROW(banco.CommitTrans(), Erro);
}

// A transaction the caller begins with its own text (BEGIN, SAVEPOINT) takes every
// write made while it stands, by a statement, a record set or a guard of the layer (a
// savepoint in it), and its own end decides: COMMIT, END or RELEASE keeps them, ROLLBACK
// undoes them. After it, writes run on their own again.
TEST_F(BancoTest, TransacaoAbertaPorTextoDoChamador) {
    struct Caso {
        const char* inicio;
        QStringList fim;
        bool guarda;
    };
    const Caso casos[] = {
        {"BEGIN", {"COMMIT"}, true},
        {"BEGIN IMMEDIATE", {"END"}, true},
        {"BEGIN", {"ROLLBACK"}, false},
        {"SAVEPOINT s", {"RELEASE s"}, true},
        {"SAVEPOINT s", {"ROLLBACK TO s", "RELEASE s"}, false},
    };
    qint64 linhas = 0;
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio + (" ... " + c.fim.join(", ").toStdString()));
        banco.Execute(c.inicio);
        banco.Execute("INSERT INTO FILHA VALUES (1, ?, 1)", {++n});
        EXPECT_EQ(banco.Valor("INSERT INTO FILHA VALUES (1, ?, 2) RETURNING Va_Valor", {++n}).toInt(), 2);
        {
            Recordset rs = banco.OpenRecordset("FILHA", dbOpenTable);
            rs.AddNew();
            rs.Fields("In_Declaracao") = 1;
            rs.Fields("Nu_Linha") = ++n;
            rs.Update();
        }
        {
            Transacao t(banco);
            banco.Execute("INSERT INTO FILHA VALUES (1, ?, 4)", {++n});
            t.Commit();
        }
        {
            Transacao desfeita(banco); // a guard given up undoes its own part only
            banco.Execute("INSERT INTO FILHA VALUES (1, ?, 5)", {n + 100});
        }
        EXPECT_EQ(banco.NivelTransacao(), 0);
        EXPECT_EQ(conta("FILHA"), linhas + 4);
        for (const QString& fim : c.fim)
            banco.Execute(fim);
        if (c.guarda)
            linhas += 4;
        EXPECT_EQ(Banco::Abrir(pasta.arquivo("t.db")).Valor("SELECT count(*) FROM FILHA").toLongLong(), linhas);
        banco.Execute("INSERT INTO FILHA VALUES (1, ?, 6)", {++n});
        ++linhas;
        EXPECT_EQ(Banco::Abrir(pasta.arquivo("t.db")).Valor("SELECT count(*) FROM FILHA").toLongLong(), linhas);
    }
}

// A statement is known by its first word whatever blanks and comments come before it: a
// change of a table's shape is followed, a query is opened as one, a text wider than its
// column is refused, and a second statement after a comment is refused, not left unrun.
TEST_F(BancoTest, ComentarioAntesDoComando) {
    ASSERT_EQ(banco.Campos("FILHA").size(), 3);
    ASSERT_EQ(banco.OpenRecordset("SELECT * FROM FILHA", dbOpenSnapshot).FieldCount(), 3);
    banco.Execute("-- a note for the reader\n/* and another */ ALTER TABLE FILHA ADD COLUMN No_Nota TEXT(5)");
    EXPECT_EQ(banco.Campos("FILHA").size(), 4);
    EXPECT_EQ(banco.OpenRecordset("SELECT * FROM FILHA", dbOpenSnapshot).FieldCount(), 4);
    EXPECT_EQ(banco.OpenRecordset("  /* the rows */ SELECT * FROM DECLARACAO", dbOpenSnapshot).RecordCount(), 1);
    EXPECT_THROW(banco.Execute("DELETE FROM FILHA; -- and then\nDELETE FROM DECLARACAO"), Erro);
    EXPECT_EQ(conta("DECLARACAO"), 1);
    banco.Execute("INSERT INTO FILHA VALUES (1, 1, 10, NULL); -- a note after it");
    EXPECT_EQ(conta("FILHA"), 1);
    // A text wider than its column is refused whatever note comes before the statement.
    for (const char* nota : {"-- a note\n", "/* a note */ "}) {
        try {
            banco.Execute(nota + QStringLiteral("INSERT INTO NETA VALUES (1, 1, 'longo demais para 10')"));
            ADD_FAILURE() << "stored wider than its column: " << nota;
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), ErroCampoPequeno) << e.Description().toStdString();
        }
    }
    EXPECT_EQ(conta("NETA"), 0);
}

TEST_F(BancoTest, ExclusaoDaDeclaracaoLevaAsLinhasDependentes) {
    banco.Execute("INSERT INTO FILHA VALUES (1, 1, 10), (1, 2, 20)");
    banco.Execute("INSERT INTO NETA VALUES (1, 2, 'x')");
    banco.Execute("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('00000000000191')");
    banco.Execute("INSERT INTO FILHA VALUES (2, 1, 30)");
    banco.Execute("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {1});
    EXPECT_EQ(conta("FILHA"), 1);
    EXPECT_EQ(conta("NETA"), 0);
}

TEST_F(BancoTest, ColunasNaOrdemFisica) {
    QList<InfoCampo> campos = banco.Campos("DECLARACAO");
    ASSERT_EQ(campos.size(), 3);
    EXPECT_EQ(campos[0].nome, "In_Declaracao");
    EXPECT_TRUE(campos[0].autoNumero);
    EXPECT_EQ(campos[1].nome, "Nu_CNPJ");
    EXPECT_EQ(campos[1].tipo, dbText);
    EXPECT_EQ(campos[1].tamanho, 14);
    EXPECT_EQ(campos[2].tipo, dbInteger);
    EXPECT_EQ(campos[2].padrao.toInt(), 0);
    EXPECT_FALSE(campos[2].autoNumero);
    EXPECT_THROW(banco.Campos("NAO_EXISTE"), Erro);
    EXPECT_EQ(banco.Tabelas(), (QStringList{"DECLARACAO", "FILHA", "NETA"}));
}

// A table is found in whatever case a caller writes its name: one description and one
// value worked out from it, until the table's shape changes.
int CalculosDaForma = 0;
int ContaCampos(const QString&, const QList<InfoCampo>& campos) {
    ++CalculosDaForma;
    return int(campos.size());
}

TEST_F(BancoTest, TabelaEmQualquerCaixaTemUmaDescricao) {
    CalculosDaForma = 0;
    const QList<InfoCampo> campos = banco.Campos("DECLARACAO");
    for (const char* nome : {"DECLARACAO", "declaracao", "Declaracao", "dEcLaRaCaO"}) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(banco.Campos(nome).isSharedWith(campos));
        EXPECT_EQ(*banco.DaForma(nome, ContaCampos), 3);
    }
    EXPECT_EQ(CalculosDaForma, 1);
    EXPECT_THROW(banco.Campos("DECLARACAO_"), Erro);
    banco.Execute("ALTER TABLE declaracao ADD COLUMN No_Nome TEXT(20)");
    EXPECT_EQ(*banco.DaForma("Declaracao", ContaCampos), 4);
    EXPECT_EQ(banco.Campos("DECLARACAO").size(), 4);
    EXPECT_EQ(CalculosDaForma, 2);
}

TEST_F(BancoTest, ArquivoAusenteOuQueNaoEBanco) {
    struct Caso {
        const char* nome;
        QByteArray conteudo; // empty: no file
        int erro;
    };
    const Caso casos[] = {
        {"ausente.db", {}, ErroArquivoNaoEncontrado},
        {"texto.db", QByteArray(4096, 'x'), ErroBancoCorrompido},
    };
    for (const Caso& c : casos) {
        QString arquivo = pasta.arquivo(c.nome);
        if (!c.conteudo.isEmpty()) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.conteudo);
        }
        for (int vez = 0; vez < 2; ++vez) {
            try {
                if (vez == 0)
                    Banco::Abrir(arquivo);
                else
                    Banco::VerificaIntegridade(arquivo);
                ADD_FAILURE() << c.nome;
            } catch (const Erro& e) {
                EXPECT_EQ(e.Number(), c.erro) << c.nome;
            }
        }
    }
}

TEST_F(BancoTest, VerificaIntegridadeAcusaPaginasDanificadas) {
    for (int i = 0; i < 2000; ++i)
        banco.Execute("INSERT INTO FILHA VALUES (1, ?, ?)", {i, i * 1.5});
    banco.Close();
    Banco::VerificaIntegridade(pasta.arquivo("t.db"));
    QFile f(pasta.arquivo("t.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    for (qint64 pagina = 1; pagina * 4096 < f.size(); ++pagina) { // every page header but the first
        f.seek(pagina * 4096);
        f.write(QByteArray(8, '\xA5'));
    }
    f.close();
    EXPECT_THROW(Banco::VerificaIntegridade(pasta.arquivo("t.db")), Erro);
}

TEST_F(BancoTest, CompactacaoGuardaTodasAsLinhas) {
    for (int i = 0; i < 500; ++i)
        banco.Execute("INSERT INTO FILHA VALUES (1, ?, ?)", {i, i * 1.5});
    banco.Execute("DELETE FROM FILHA WHERE Nu_Linha >= 100");
    banco.Close();
    const QString antigo = pasta.arquivo("t.db");
    const QString novo = pasta.arquivo("Nw.db");
    Banco::Compacta(antigo, novo);
    EXPECT_LE(QFileInfo(novo).size(), QFileInfo(antigo).size());
    Banco::SubstituiArquivo(novo, antigo);
    EXPECT_FALSE(QFileInfo::exists(novo));
    Banco b = Banco::Abrir(antigo);
    EXPECT_EQ(b.Valor("SELECT count(*) FROM FILHA").toInt(), 100);
    EXPECT_EQ(b.Valor("SELECT sum(Va_Valor) FROM FILHA").toDouble(), 1.5 * 99 * 100 / 2);
    EXPECT_EQ(b.Valor("SELECT Nu_CNPJ FROM DECLARACAO").toString(), "11222333000181");
}

TEST_F(BancoTest, CompactacaoQueFalhaDeixaOAntigoIntacto) {
    banco.Execute("INSERT INTO FILHA VALUES (1, 1, 10)");
    banco.Close();
    const QString antigo = pasta.arquivo("t.db");
    QFile f(antigo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();

    // The target already exists: refused, nothing replaced.
    QFile ocupado(pasta.arquivo("Nw.db"));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.write("resto de uma compactação anterior");
    ocupado.close();
    try {
        Banco::Compacta(antigo, pasta.arquivo("Nw.db"));
        ADD_FAILURE();
    } catch (const Erro& e) {
        EXPECT_EQ(e.Number(), ErroArquivoExiste);
    }
    // The new file cannot be written (no such folder).
    EXPECT_THROW(Banco::Compacta(antigo, pasta.arquivo("sem/pasta/Nw.db")), Erro);
    EXPECT_FALSE(QFileInfo::exists(pasta.arquivo("sem/pasta/Nw.db")));
    // Nothing to put in place: the old file stays.
    EXPECT_THROW(Banco::SubstituiArquivo(pasta.arquivo("nao_existe.db"), antigo), Erro);

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(Banco::Abrir(antigo).Valor("SELECT count(*) FROM FILHA").toInt(), 1);
}

// The journal is a rollback journal synced in full: a committed write is in the main
// file itself, so that a copy of that one file (a compaction renamed over it, a file
// copied aside) holds it. A file that another tool left in write-ahead mode is put back.
TEST_F(BancoTest, GravacaoConfirmadaFicaNoProprioArquivo) {
    const QString arquivo = pasta.arquivo("t.db");
    banco.Execute("PRAGMA journal_mode=WAL");
    banco.Close();
    banco = Banco::Abrir(arquivo);
    EXPECT_EQ(banco.Valor("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(banco.Valor("PRAGMA synchronous").toInt(), 2); // FULL
    banco.Execute("INSERT INTO FILHA VALUES (1, 1, 10)");
    EXPECT_FALSE(QFileInfo::exists(arquivo + "-wal"));
    ASSERT_TRUE(QFile::copy(arquivo, pasta.arquivo("copia.db")));
    EXPECT_EQ(Banco::Abrir(pasta.arquivo("copia.db")).Valor("SELECT count(*) FROM FILHA").toInt(), 1);
}

// The modes in which a COMMIT's last sync comes after its end is in the file (a journal
// kept or truncated, a file held in exclusive mode) and those without a journal on the
// disk (in memory, none) are refused, however the statement is written and whichever way
// it is sent: the connection stays in its mode, opened again too. The modes whose failed
// COMMIT the layer can judge are taken.
TEST_F(BancoTest, ModosDeDiarioQueACamadaRecusa) {
    const struct {
        const char* comando;
        bool aceito;
    } casos[] = {
        {"PRAGMA journal_mode=TRUNCATE", false},
        {"pragma main.journal_mode = persist", false},
        {"PRAGMA journal_mode('truncate')", false},
        {"/* a note */ PRAGMA journal_mode = \"PERSIST\"", false},
        {"PRAGMA locking_mode=EXCLUSIVE", false},
        {"PRAGMA main . locking_mode = exclusive", false},
        {"PRAGMA journal_mode=MEMORY", false},
        {"PRAGMA main.journal_mode=off", false},
        {"PRAGMA journal_mode", true},
        {"PRAGMA journal_mode=WAL", true},
        {"PRAGMA journal_mode=DELETE", true},
        {"PRAGMA locking_mode=NORMAL", true},
        {"PRAGMA locking_mode", true},
    };
    for (const auto& c : casos)
        for (bool valor : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.comando << (valor ? " (Valor)" : " (Execute)"));
            try {
                if (valor)
                    banco.Valor(c.comando);
                else
                    banco.Execute(c.comando);
                EXPECT_TRUE(c.aceito) << "taken";
            } catch (const Erro& e) {
                EXPECT_FALSE(c.aceito) << e.Description().toStdString();
                EXPECT_EQ(e.Number(), ErroMotor);
            }
            if (!c.aceito) {
                EXPECT_EQ(banco.Valor("PRAGMA journal_mode").toString(), "delete");
                EXPECT_EQ(banco.Valor("PRAGMA locking_mode").toString(), "normal");
            }
            banco.Execute("PRAGMA journal_mode=DELETE");
            banco.Execute("PRAGMA locking_mode=NORMAL");
        }
    banco.Close();
    banco = Banco::Abrir(pasta.arquivo("t.db"));
    EXPECT_EQ(banco.Valor("PRAGMA journal_mode").toString(), "delete");
}

// A file of another year, only read: opened so that nothing of it changes, whatever its
// journal mode (a file in write-ahead mode keeps it, no log or journal is made beside
// it), and every write refused.
TEST_F(BancoTest, ArquivoSoLidoFicaComoEstava) {
    const QString arquivo = pasta.arquivo("t.db");
    // Every file of the folder with a digest of its bytes.
    const auto bytes = [this] {
        QStringList r;
        for (const QFileInfo& f : QDir(pasta.caminho()).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile a(f.filePath());
            r << f.fileName() + ' ' +
                     (a.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(a.readAll(), QCryptographicHash::Sha256).toHex()
                                                  : QByteArray("?"));
        }
        return r;
    };
    for (const char* modo : {"wal", "delete"}) {
        SCOPED_TRACE(modo);
        banco = Banco::Abrir(arquivo);
        banco.Valor(QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(modo)));
        banco.Close();
        const auto antes = bytes();
        ASSERT_EQ(antes.size(), 1);
        {
            Banco lido = Banco::AbrirParaLeitura(arquivo);
            EXPECT_EQ(lido.Valor("SELECT count(*) FROM DECLARACAO").toInt(), 1);
            EXPECT_EQ(lido.OpenRecordset("DECLARACAO", dbOpenSnapshot).RecordCount(), 1);
            try {
                lido.Execute("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('00000000000191')");
                ADD_FAILURE() << "written";
            } catch (const Erro& e) {
                EXPECT_EQ(e.Number(), ErroSomenteLeitura) << e.Description().toStdString();
            }
            EXPECT_EQ(bytes(), antes);
        }
        EXPECT_EQ(bytes(), antes);
    }
}

} // namespace

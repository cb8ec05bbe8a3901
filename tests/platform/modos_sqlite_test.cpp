// The journal and locking modes and the other settings of a connection, as SQLite reads
// a statement's text: comments, quoted names, a schema in brackets and a value in
// brackets or quotes are the same statement to it, and so they are to the layer.

#include "platform/db/banco.h"
#include "support/banco_teste.h"
#include "support/vfs_falha.h"

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

using namespace db;

namespace {

class ModosSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        {
            Banco b = Banco::Cria(arquivo);
            b.Execute("CREATE TABLE A (Nu INTEGER)");
        }
        banco = Banco::Abrir(arquivo);
    }
    void TearDown() override { banco.Close(); }
    QString modo(const char* consulta) { return banco.Valor(consulta).toString(); }
    qint64 linhas() { return banco.Valor("SELECT count(*) FROM A").toLongLong(); }

    teste::PastaTemporaria pasta;
    const QString arquivo = pasta.arquivo("t.db");
    teste::VfsFalha vfs;
    Banco banco;
};

// Each way a caller's text reaches the engine.
struct Via {
    const char* nome;
    std::function<void(Banco&, const QString&)> executa;
};
const Via Vias[] = {
    {"Execute", [](Banco& b, const QString& sql) { b.Execute(sql); }},
    {"Valor", [](Banco& b, const QString& sql) { b.Valor(sql); }},
    {"OpenRecordset", [](Banco& b, const QString& sql) { b.OpenRecordset(sql, dbOpenSnapshot); }},
};

// A journal kept, truncated, in memory or none, or the file held in exclusive mode, asked
// for in any text
// SQLite takes for it, is refused before anything is set: the connection stays in the
// program's journal mode and normal locking, on every way in and inside a transaction,
// which goes on and commits its work. A value SQLite would read as a mode by its first
// letters is refused too: only a mode's full name is taken.
TEST_F(ModosSqlite, ModoRecusadoEmQualquerTextoQueOSQLiteAceita) {
    const char* recusados[] = {
        "PRAGMA /* x */ journal_mode=TRUNCATE",
        "PRAGMA -- x\njournal_mode = PERSIST",
        "PRAGMA journal_mode /* x */ = /* y */ TRUNCATE",
        "PRAGMA \"journal_mode\"=TRUNCATE",
        "PRAGMA [main].journal_mode=PERSIST",
        "PRAGMA `main` . [journal_mode] = 'truncate'",
        "PRAGMA journal_mode=[TRUNCATE]",
        "PRAGMA journal_mode=\"persist\"",
        "PRAGMA journal_mode(`Truncate`)",
        "PRAGMA main.journal_mode = t",
        "PRAGMA journal_mode('PERS')",
        "PRAGMA temp.journal_mode=TRUNCATE",
        "PRAGMA main.journal_mode=off",
        "PRAGMA journal_mode = OFF",
        "PRAGMA \"journal_mode\"('Off')",
        "PRAGMA [main].journal_mode=[MEMORY]",
        "pragma JOURNAL_MODE = \"memory\"",
        "PRAGMA `main`./* x */journal_mode=Memory",
        "PRAGMA journal_mode(o)",
        "PRAGMA journal_mode='m'",
        "PRAGMA temp.journal_mode=OFF",
        "PRAGMA locking_mode=[EXCLUSIVE]",
        "PRAGMA \"locking_mode\"('exclusive')",
        "PRAGMA [main]./* x */locking_mode=Exclusive",
        "pragma LOCKING_MODE = \"EXCLUSIVE\"",
    };
    for (const char* texto : recusados) {
        const auto confere = [this, texto](const char* via, const std::function<void()>& executa) {
            SCOPED_TRACE(testing::Message() << texto << " (" << via << ")");
            try {
                executa();
                ADD_FAILURE() << "taken";
            } catch (const Erro& e) {
                EXPECT_EQ(e.Number(), ErroMotor);
                EXPECT_TRUE(e.Description().contains(QStringLiteral("não é aceito"))) << e.Description().toStdString();
            }
            EXPECT_EQ(modo("PRAGMA main.journal_mode"), "delete");
            EXPECT_EQ(modo("PRAGMA temp.journal_mode"), "delete");
            EXPECT_EQ(modo("PRAGMA main.locking_mode"), "normal");
        };
        for (const Via& v : Vias)
            confere(v.nome, [this, &v, texto] { v.executa(banco, QString::fromUtf8(texto)); });
        const qint64 antes = linhas();
        confere("Transacao", [this, texto] {
            Transacao t(banco);
            banco.Execute("INSERT INTO A VALUES (1)");
            try {
                banco.Execute(QString::fromUtf8(texto));
            } catch (const Erro&) {
                t.Commit();
                throw;
            }
        });
        EXPECT_EQ(linhas(), antes + 1) << texto << ": the transaction's work went with the refusal";
        EXPECT_EQ(banco.NivelTransacao(), 0);
    }
    banco.Close();
    banco = Banco::Abrir(arquivo);
    EXPECT_EQ(modo("PRAGMA journal_mode"), "delete");
}

// The modes the layer takes, however the text is written, are set as asked; a PRAGMA
// that only reads the mode is no request.
TEST_F(ModosSqlite, ModoAceitoEmQualquerTextoEPosto) {
    const struct {
        const char* texto;
        const char* consulta;
        const char* esperado;
    } casos[] = {
        {"PRAGMA \"journal_mode\" = [WAL]", "PRAGMA journal_mode", "wal"},
        {"PRAGMA /* x */ [main].journal_mode='delete'", "PRAGMA journal_mode", "delete"},
        {"PRAGMA journal_mode(`WAL`)", "PRAGMA journal_mode", "wal"},
        {"pragma Main.JOURNAL_MODE = \"Wal\"", "PRAGMA journal_mode", "wal"},
        {"PRAGMA journal_mode", "PRAGMA journal_mode", "delete"},
        {"SELECT * FROM pragma_journal_mode", "PRAGMA journal_mode", "delete"},
        {"PRAGMA [locking_mode]=NORMAL", "PRAGMA locking_mode", "normal"},
    };
    for (const auto& c : casos)
        for (const Via& v : Vias) {
            SCOPED_TRACE(testing::Message() << c.texto << " (" << v.nome << ")");
            EXPECT_NO_THROW(v.executa(banco, QString::fromUtf8(c.texto)));
            EXPECT_EQ(modo(c.consulta), c.esperado);
            banco.Execute("PRAGMA journal_mode=DELETE");
        }
}

// A setting a caller made, written as SQLite reads it whatever its comments, quotes and
// brackets, is the one the connection has again: after the compaction, which turns the
// sync off for its copy and gives back the one the caller chose, and once the connection
// is opened anew after a failure the system told.
TEST_F(ModosSqlite, AjusteEmQualquerTextoVoltaComAConexaoReaberta) {
    banco.Execute("INSERT INTO A VALUES (1)");
    const struct {
        const char* texto;
        const char* consulta;
        const char* valor;
    } ajustes[] = {
        {"PRAGMA /* x */ cache_size = -4321", "PRAGMA cache_size", "-4321"},
        {"PRAGMA [main].\"journal_size_limit\" = [65536]", "PRAGMA journal_size_limit", "65536"},
        {"PRAGMA `synchronous`('NORMAL')", "PRAGMA synchronous", "1"},
        {"PRAGMA -- x\n\"query_only\" = ON", "PRAGMA query_only", "1"},
    };
    const auto confere = [&](size_t quantos) {
        for (size_t i = 0; i < quantos; ++i)
            EXPECT_EQ(banco.Valor(ajustes[i].consulta).toString().toStdString(), ajustes[i].valor) << ajustes[i].texto;
    };
    // The read-only one last, once the compaction has written its copy.
    for (size_t i = 0; i < 3; ++i)
        banco.Execute(QString::fromUtf8(ajustes[i].texto));
    banco.CompactaEm(pasta.arquivo("copia.db"));
    confere(3);
    banco.Execute(QString::fromUtf8(ajustes[3].texto));
    vfs.ArmaLeituraDoSistema(1, ESTALE);
    EXPECT_THROW(linhas(), Erro);
    ASSERT_TRUE(vfs.Falhou());
    vfs.Desarma();
    confere(4);
    try {
        banco.Execute("INSERT INTO A VALUES (2)");
        ADD_FAILURE() << "written on a connection made read-only";
    } catch (const Erro& e) {
        EXPECT_EQ(e.Number(), ErroSomenteLeitura) << e.Description().toStdString();
    }
    EXPECT_EQ(linhas(), 1);
}

} // namespace

// The write path of the database layer: statements kept prepared across a long run, the
// numbers a numbered key is given, the row a record set holds after it writes, and the
// table descriptions a rollback leaves.

#include "platform/db/banco.h"
#include "platform/db/diagnostico.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

#include <functional>

using namespace db;

namespace {

const char* const TabelaPai = "CREATE TABLE PAI (In_Id INTEGER PRIMARY KEY AUTOINCREMENT, No_Nome TEXT(20) NOT NULL)";

class EscritaTest : public ::testing::Test {
protected:
    void SetUp() override { banco = Banco::Cria(pasta.arquivo("t.db")); }
    teste::PastaTemporaria pasta;
    Banco banco;
};

// The fields of the record set's current row against the same row read afresh: the same
// values of the same kinds (a number read back as 12.0 is not the 12 that was bound).
void ComoNaTabela(Banco& banco, Recordset& rs, const QString& quando) {
    SCOPED_TRACE(quando.toStdString());
    Recordset lido = banco.OpenRecordset("SELECT * FROM T WHERE In_Id = ?", dbOpenSnapshot, {rs.Valor("In_Id")});
    ASSERT_FALSE(lido.Eof());
    ASSERT_EQ(lido.FieldCount(), rs.FieldCount());
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QVariant esperado = lido.Valor(i);
        const QVariant atual = rs.Valor(i);
        const std::string campo = rs.Fields(i).Name().toStdString();
        EXPECT_EQ(atual.typeId(), esperado.typeId()) << campo;
        EXPECT_EQ(atual.toString().toStdString(), esperado.toString().toStdString()) << campo;
        EXPECT_EQ(atual, esperado) << campo;
    }
}

TEST_F(EscritaTest, ComandoUsadoACadaRegistroFicaPreparadoEntreMuitosOutros) {
    banco.Execute("CREATE TABLE T (N INTEGER)");
    const QString quente = QStringLiteral("INSERT INTO T VALUES (?)");
    banco.Execute(quente, {0});
    const quint64 antes = ComandosPreparadosNoProcesso();
    // A long run: the same statement for every record, a statement of its own between
    // them, far more of these than the cache holds.
    const int outros = 600;
    for (int k = 0; k < outros; ++k) {
        banco.Execute(quente, {k});
        EXPECT_EQ(banco.Valor(QStringLiteral("SELECT %1").arg(k)).toInt(), k);
    }
    EXPECT_EQ(ComandosPreparadosNoProcesso() - antes, quint64(outros)); // only the new ones
    // The cache stays bounded: the oldest of the others was given up.
    banco.Valor(QStringLiteral("SELECT 0"));
    EXPECT_EQ(ComandosPreparadosNoProcesso() - antes, quint64(outros + 1));
    EXPECT_EQ(banco.Valor("SELECT count(*) FROM T").toInt(), outros + 1);
}

TEST_F(EscritaTest, ChaveNumeradaComoATabelaDaria) {
    // What the table holds for the key: the number it would give next.
    const auto proxima = [](Banco& b) {
        return b.Valor("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'PAI'), 0), "
                       "coalesce((SELECT max(In_Id) FROM PAI), 0)) + 1")
            .toLongLong();
    };
    const auto inclui = [](Banco& b, const QString& nome) {
        Recordset rs = b.OpenRecordset("SELECT * FROM PAI WHERE 0");
        rs.AddNew();
        const qint64 chave = rs.Valor("In_Id").toLongLong();
        rs.Fields("No_Nome") = nome;
        rs.Update();
        rs.SetBookmark(rs.LastModified());
        EXPECT_EQ(rs.Valor("In_Id").toLongLong(), chave);
        return chave;
    };
    const QString arquivo = pasta.arquivo("t.db");
    // What happens between a row added through a record set and the next one, inside
    // the transaction that stands (some end it and begin another).
    const struct {
        const char* nome;
        std::function<void(Banco&)> entre;
    } casos[] = {
        {"nada", [](Banco&) {}},
        {"outro conjunto", [&](Banco& b) { inclui(b, "outro"); }},
        {"inclusao por comando", [](Banco& b) { b.Execute("INSERT INTO PAI (No_Nome) VALUES ('x')"); }},
        {"chave alta escrita", [](Banco& b) { b.Execute("INSERT INTO PAI (In_Id, No_Nome) VALUES (100, 'x')"); }},
        {"chave mudada", [](Banco& b) { b.Execute("UPDATE PAI SET In_Id = 200 WHERE In_Id = 1"); }},
        {"linhas de uma consulta", [](Banco& b) { b.Execute("INSERT INTO PAI (No_Nome) SELECT No_Nome FROM PAI"); }},
        {"comando que falha no meio",
         [](Banco& b) {
             // The first rows go in, the third breaks NOT NULL: the statement is undone whole.
             EXPECT_THROW(b.Execute("INSERT INTO PAI (No_Nome) SELECT CASE WHEN In_Id < 3 THEN No_Nome END "
                                    "FROM PAI ORDER BY In_Id"),
                          Erro);
         }},
        {"nivel interno desfeito",
         [&](Banco& b) {
             b.BeginTrans();
             inclui(b, "desfeito");
             b.Execute("INSERT INTO PAI (No_Nome) VALUES ('x')");
             b.Rollback();
         }},
        {"transacao desfeita",
         [&](Banco& b) {
             inclui(b, "desfeito");
             b.Rollback();
             b.BeginTrans();
         }},
        {"outra conexao entre transacoes",
         [&](Banco& b) {
             b.CommitTrans();
             Banco outra = Banco::Abrir(arquivo);
             for (int k = 0; k < 3; ++k)
                 outra.Execute("INSERT INTO PAI (No_Nome) VALUES ('de fora')");
             outra.Close();
             b.BeginTrans();
         }},
        {"sequencia escrita", [](Banco& b) { b.Execute("UPDATE sqlite_sequence SET seq = 500 WHERE name = 'PAI'"); }},
        {"exclusao", [](Banco& b) { b.Execute("DELETE FROM PAI"); }},
        {"tabela refeita",
         [](Banco& b) {
             b.Execute("DROP TABLE PAI");
             b.Execute(TabelaPai);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(arquivo);
        Banco b = Banco::Cria(arquivo);
        b.Execute(TabelaPai);
        for (const char* nome : {"Ana", "Bruno", "Carla", "Davi"})
            b.Execute("INSERT INTO PAI (No_Nome) VALUES (?)", {QString(nome)});
        b.BeginTrans();
        inclui(b, "antes");
        caso.entre(b);
        const qint64 esperada = proxima(b);
        EXPECT_EQ(inclui(b, "depois"), esperada);
        EXPECT_EQ(inclui(b, "e outra"), esperada + 1);
        b.CommitTrans();
        b.Close();
    }
}

TEST_F(EscritaTest, LinhaAtualEOQueATabelaGuardou) {
    // Columns of every affinity, a numbered key, literal defaults and one the table
    // works out.
    banco.Execute("CREATE TABLE T (In_Id INTEGER PRIMARY KEY AUTOINCREMENT, No_Texto TEXT(10) DEFAULT 'padrao', "
                  "In_Sinal TEXT(1) DEFAULT 0, Va_Valor DOUBLE DEFAULT 0, Nu_Inteiro SMALLINT, In_Marca BOOLEAN, "
                  "Tx_Memo memo, Nu_Calculado INTEGER DEFAULT (2 * 3), Da_Data DATETIME)");
    // Each case: the fields set after AddNew, then those set after Edit. Where the
    // worked-out default is not left to the table, the row may be filled from what was
    // bound, which must then be what the table keeps.
    using Campos = QList<QPair<QString, QVariant>>;
    const struct {
        const char* nome;
        Campos inclusao;
        Campos edicao;
    } casos[] = {
        {"padroes", {}, {{"No_Texto", "outro"}}},
        {"padroes literais", {{"Nu_Calculado", 1}}, {{"No_Texto", "outro"}}},
        {"numeros dados como texto",
         {{"Va_Valor", "12"}, {"Nu_Inteiro", "7"}, {"In_Marca", " 1 "}, {"Nu_Calculado", "8"}},
         {{"Va_Valor", "2.5"}, {"Nu_Inteiro", "-3"}}},
        {"numeros dados como numeros",
         {{"Va_Valor", 3}, {"Nu_Inteiro", 2.0}, {"In_Marca", true}, {"Nu_Calculado", 2.5}},
         {{"Va_Valor", 1e300}, {"Nu_Inteiro", 2.5}, {"In_Marca", -0.0}}},
        {"textos em colunas de texto",
         {{"No_Texto", 15}, {"In_Sinal", "S"}, {"Tx_Memo", "texto livre"}, {"Nu_Calculado", QVariant()}},
         {{"No_Texto", 2.5}, {"Tx_Memo", "0012"}}},
        {"texto que parece numero", {{"Tx_Memo", " 12 "}, {"No_Texto", "007"}, {"Nu_Calculado", 0}}, {{"Tx_Memo", "1e3"}}},
        {"nulos e vazios",
         {{"No_Texto", QVariant()}, {"Va_Valor", ""}, {"Tx_Memo", ""}, {"Nu_Calculado", -1}},
         {{"In_Sinal", QVariant()}, {"Nu_Calculado", QVariant()}}},
        {"data e bytes",
         {{"Da_Data", QDate(2009, 12, 31)}, {"Tx_Memo", QByteArray("a\0b", 3)}, {"Nu_Calculado", 4}},
         {{"Da_Data", 20091231}}},
    };
    for (const char* fonte : {"T", "SELECT * FROM T WHERE 0"}) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string(caso.nome) + " / " + fonte);
            Transacao t(banco);
            Recordset rs = banco.OpenRecordset(fonte, QString(fonte) == "T" ? dbOpenTable : dbOpenDynaset);
            rs.AddNew();
            for (const auto& [campo, valor] : caso.inclusao)
                rs.Fields(campo) = valor;
            rs.Update();
            rs.SetBookmark(rs.LastModified());
            ComoNaTabela(banco, rs, "inclusao");
            rs.Edit();
            for (const auto& [campo, valor] : caso.edicao)
                rs.Fields(campo) = valor;
            rs.Update();
            ComoNaTabela(banco, rs, "edicao");
            t.Commit();
        }
    }
    // A trigger that changes the row as it is written: the row shows its change.
    banco.Execute("CREATE TRIGGER T_Marca AFTER INSERT ON T BEGIN "
                  "UPDATE T SET No_Texto = 'mudado' WHERE In_Id = NEW.In_Id; END");
    Transacao t(banco);
    Recordset rs = banco.OpenRecordset("SELECT * FROM T WHERE 0");
    rs.AddNew();
    rs.Fields("No_Texto") = QString("dado");
    rs.Update();
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs.Valor("No_Texto").toString(), "mudado");
    ComoNaTabela(banco, rs, "gatilho");
    t.Commit();
}

TEST_F(EscritaTest, EdicaoMostraALinhaComoATabelaTem) {
    banco.Execute("CREATE TABLE T (In_Id INTEGER PRIMARY KEY, No_Texto TEXT(10), Va_Valor DOUBLE)");
    banco.Execute("INSERT INTO T VALUES (1, 'antes', 1)");
    const QString arquivo = pasta.arquivo("t.db");
    // What happens to No_Texto after the record set read the row and before it edits
    // Va_Valor, and what the row then holds.
    const struct {
        const char* nome;
        std::function<void(Banco&, Recordset&)> entre;
        const char* texto;
    } casos[] = {
        {"comando na mesma transacao", [](Banco& b, Recordset&) { b.Execute("UPDATE T SET No_Texto = 'depois'"); },
         "depois"},
        {"outra conexao entre transacoes",
         [&](Banco& b, Recordset&) {
             b.CommitTrans();
             Banco outra = Banco::Abrir(arquivo);
             outra.Execute("UPDATE T SET No_Texto = 'depois'");
             outra.Close();
             b.BeginTrans();
         },
         "depois"},
        {"outro conjunto",
         [](Banco& b, Recordset&) {
             Recordset outro = b.OpenRecordset("SELECT * FROM T");
             outro.Edit();
             outro.Fields("No_Texto") = QString("depois");
             outro.Update();
         },
         "depois"},
        {"edicao propria desfeita",
         [](Banco& b, Recordset& rs) {
             b.BeginTrans();
             rs.Edit();
             rs.Fields("No_Texto") = QString("desfeito");
             rs.Update();
             b.Rollback();
         },
         "antes"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        banco.Execute("UPDATE T SET No_Texto = 'antes'");
        banco.BeginTrans();
        Recordset rs = banco.OpenRecordset("SELECT * FROM T");
        caso.entre(banco, rs);
        rs.Edit();
        rs.Fields("Va_Valor") = 2;
        rs.Update();
        EXPECT_EQ(rs.Valor("No_Texto").toString().toStdString(), caso.texto);
        ComoNaTabela(banco, rs, "edicao");
        banco.CommitTrans();
    }
}

TEST_F(EscritaTest, DesfazerUmaMudancaDeFormaEsqueceADescricao) {
    banco.Execute(TabelaPai);
    const auto campos = [&] { return banco.OpenRecordset("SELECT * FROM PAI").FieldCount(); };
    // The whole transaction, and a savepoint inside one, each undoing an added column
    // that a record set had described.
    for (bool interno : {false, true}) {
        SCOPED_TRACE(interno ? "interno" : "inteira");
        banco.BeginTrans();
        if (interno)
            banco.BeginTrans();
        banco.Execute("ALTER TABLE PAI ADD COLUMN Va_Novo DOUBLE");
        EXPECT_EQ(campos(), 3);
        banco.Rollback();
        EXPECT_EQ(campos(), 2);
        if (interno)
            banco.CommitTrans();
    }
    // A rollback that undid no change of shape leaves the right description too.
    banco.BeginTrans();
    banco.Execute("INSERT INTO PAI (No_Nome) VALUES ('x')");
    EXPECT_EQ(campos(), 2);
    banco.Rollback();
    EXPECT_EQ(campos(), 2);
}

TEST_F(EscritaTest, MesmaConsultaDescritaParaCadaTipo) {
    // A query's description is kept for the kind of record set it was opened as.
    banco.Execute(TabelaPai);
    banco.Execute("INSERT INTO PAI (No_Nome) VALUES ('x')");
    const QString consulta = QStringLiteral("SELECT * FROM PAI");
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_FALSE(banco.OpenRecordset(consulta, dbOpenSnapshot).Updatable());
        EXPECT_TRUE(banco.OpenRecordset(consulta, dbOpenDynaset).Updatable());
    }
    Recordset tabela = banco.OpenRecordset("PAI", dbOpenTable);
    EXPECT_EQ(tabela.FieldCount(), 2);
    EXPECT_TRUE(tabela.Updatable());
}

TEST_F(EscritaTest, TextoLigadoChegaComoOsBytesDoQt) {
    // The statement's texts are written out in UTF-8 by the layer: every character
    // gives the bytes QString::toUtf8 gives, in every length, whatever the text bound
    // before it in the same parameter; half a surrogate pair is refused by a text
    // column, and reaches an expression as Qt writes it.
    banco.Execute("CREATE TABLE T (In_Id INTEGER PRIMARY KEY, No_A TEXT, No_B TEXT(3))");
    QString todos;
    for (char32_t u = 1; u <= 0xFFFF; ++u)
        if (u < 0xD800 || u > 0xDFFF)
            todos += QChar(char16_t(u));
    const QString meioPar = QStringLiteral("a") + QChar(char16_t(0xD800)) + QStringLiteral("b");
    struct Caso {
        const char* nome;
        QString a, b;
        int erro; // 0: stored as given
    };
    const Caso casos[] = {
        {"ascii",           QStringLiteral("abc"),             QStringLiteral("x"),   0},
        {"todos do plano",  todos,                             QStringLiteral("ção"), 0},
        {"curto depois",    QStringLiteral("é"),               QStringLiteral("€"),   0},
        {"misto",           QStringLiteral("Declaração de 2008: €1.000,00 - ok"), QStringLiteral("ok"), 0},
        {"par inteiro",     QStringLiteral("a\U0001F600b"),    QString(),             0},
        {"vazio",           QStringLiteral(""),                QStringLiteral(""),    0},
        {"meio par",        meioPar,                           QStringLiteral("x"),   ErroTipoIncompativel},
        {"meio par estreito", QStringLiteral("x"),             QString(QChar(char16_t(0xDC00))), ErroTipoIncompativel},
        {"largo demais",    QStringLiteral("x"),               QStringLiteral("abcd"), ErroCampoPequeno},
    };
    int id = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(banco.Valor("SELECT hex(?) || '/' || hex(?)", {c.a, c.b}).toString(),
                  QString::fromLatin1(c.a.toUtf8().toHex().toUpper() + '/' + c.b.toUtf8().toHex().toUpper()));
        try {
            banco.Execute("INSERT INTO T VALUES (?, ?, ?)", {++id, c.a, c.b});
            EXPECT_EQ(c.erro, 0);
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), c.erro);
            continue;
        }
        EXPECT_EQ(banco.Valor("SELECT No_A FROM T WHERE In_Id = ?", {id}).toString(), c.a);
        EXPECT_EQ(banco.Valor("SELECT No_B FROM T WHERE In_Id = ?", {id}).toString(), c.b);
    }
}

} // namespace

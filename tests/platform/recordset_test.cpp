// Record sets: cursor, count, clone, find and edit semantics that the program's
// callers rely on.

#include "platform/db/banco.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Each test gets its own database file, with four PAI rows whose keys run from 1 to 4 in the order
// Ana, Bruno, Carla, Davi. Each has Va_Valor 10.5 and, by default, In_Flag "0". The positions,
// counts and next key expected below all rest on these rows.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        banco = Banco::Cria(pasta.arquivo("t.db"));
        banco.Execute("CREATE TABLE PAI (In_Id INTEGER PRIMARY KEY AUTOINCREMENT, No_Nome TEXT(20) NOT NULL, "
                      "Va_Valor DOUBLE DEFAULT 0, In_Flag TEXT(1) DEFAULT '0')");
        // No row is ever put here: the table only serves as the second source of a two-table
        // query.
        banco.Execute("CREATE TABLE SEM_AUTO (Co_Codigo TEXT(3) NOT NULL PRIMARY KEY, No_Nome TEXT(30))");
        for (const char* nome : {"Ana", "Bruno", "Carla", "Davi"})
            banco.Execute("INSERT INTO PAI (No_Nome, Va_Valor) VALUES (?, ?)", {QString(nome), 10.5});
    }
    // Declared before banco so that it is built first and destroyed last: the database object is
    // gone before the folder that holds its file.
    teste::PastaTemporaria pasta;
    Banco banco;
};

TEST_F(RecordsetTest, NavegacaoEntreInicioEFim) {
    Recordset rs = banco.OpenRecordset("SELECT * FROM PAI ORDER BY In_Id", dbOpenDynaset);
    EXPECT_FALSE(rs.Eof());
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Ana");
    rs.MoveLast();
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Davi");
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    // Stepping past the last row is allowed once and leaves the cursor at EOF with position -1. A
    // second step throws, while a step back lands on the last row again.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_THROW(rs.Valor("No_Nome"), Erro); // no current record at EOF
    EXPECT_THROW(rs.MoveNext(), Erro);
    rs.MovePrevious();
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Davi");
    rs.MoveFirst();
    // The same holds at the other end: one step before the first row gives BOF, the next one
    // throws.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_THROW(rs.MovePrevious(), Erro);
    // Positions count from zero, so 2 is the third row, and setting one leaves the BOF state
    // directly.
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Carla");
}

TEST_F(RecordsetTest, ConjuntoVazioTemInicioEFimJuntos) {
    // No key reaches 999, so the set is empty. Both ends are then true at once, and moving to the
    // first or last row throws instead of doing nothing, so callers must test for emptiness first.
    Recordset rs = banco.OpenRecordset("SELECT * FROM PAI WHERE In_Id = ?", dbOpenSnapshot, {999});
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_THROW(rs.MoveFirst(), Erro);
    EXPECT_THROW(rs.MoveLast(), Erro);
}

// Dynasets and snapshots count only the rows reached so far: 1 just after opening, 4 once MoveLast
// has walked them all. Callers that need the full size must call MoveLast first.
TEST_F(RecordsetTest, ContagemCompletaSoDepoisDeMoveLast) {
    struct Caso {
        TipoRecordset tipo;
        const char* fonte;
        long antes;
    };
    const Caso casos[] = {
        {dbOpenDynaset, "SELECT * FROM PAI", 1},
        {dbOpenSnapshot, "SELECT * FROM PAI", 1},
        {dbOpenTable, "PAI", 4}, // a table knows its size at once
    };
    for (const Caso& c : casos) {
        Recordset rs = banco.OpenRecordset(c.fonte, c.tipo);
        EXPECT_EQ(rs.RecordCount(), c.antes) << c.fonte;
        rs.MoveLast();
        EXPECT_EQ(rs.RecordCount(), 4) << c.fonte;
        // Going back does not lower the count, since it holds the furthest row reached and not the
        // current one.
        rs.MoveFirst();
        EXPECT_EQ(rs.RecordCount(), 4) << c.fonte;
    }
}

TEST_F(RecordsetTest, CloneTemCursorProprioEVeAsMesmasLinhas) {
    Recordset rs = banco.OpenRecordset("SELECT * FROM PAI ORDER BY In_Id");
    rs.MoveLast();
    Recordset clone = rs.Clone();
    // The clone starts on the first row and does not take over the position of the original, which
    // is on Davi.
    EXPECT_EQ(clone.Valor("No_Nome").toString(), "Ana");
    clone.MoveNext();
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Davi"); // the original did not move
    clone.Edit();
    clone.Fields("No_Nome") = QString("Bia");
    clone.Update();
    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Bia"); // the change is seen through both
    // The clone is still on Bia, the second row, so after the deletion the second row seen through
    // the original is Carla.
    clone.Delete();
    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Carla");
}

TEST_F(RecordsetTest, FindFirstComParametros) {
    Recordset rs = banco.OpenRecordset("SELECT * FROM PAI ORDER BY In_Id");
    // Starting from the last row shows that FindFirst searches from the beginning and not from the
    // cursor: Bruno lies behind it, at position 1.
    rs.MoveLast();
    rs.FindFirst("No_Nome = ?", {QString("Bruno")});
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    // LIKE ignores case here, so "c%" finds Carla, whose 10.5 also passes the second condition.
    // Parameters are bound in the order of their question marks.
    rs.FindFirst("No_Nome LIKE ? AND Va_Valor > ?", {QString("c%"), 5});
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Carla");
    rs.FindFirst("No_Nome = ?", {QString("Zé")});
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Carla"); // the current row stays
    // A condition that cannot be run throws. NoMatch speaks only of a valid search that found no
    // row.
    EXPECT_THROW(rs.FindFirst("Coluna_Inexistente = 1"), Erro);
}

TEST_F(RecordsetTest, AutoNumeroConhecidoLogoAposAddNew) {
    Recordset rs = banco.OpenRecordset("PAI", dbOpenTable);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), dbEditAdd);
    // The key can be read before Update, so callers can use it for dependent rows. The fixture
    // used 1 to 4, hence 5.
    qint64 id = rs.Valor("In_Id").toLongLong();
    EXPECT_EQ(id, 5);
    EXPECT_EQ(rs.Valor("In_Flag").toString(), "0"); // the default, before the row is stored
    rs.Fields("No_Nome") = QString("Eva");
    rs.Update();
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    rs.MoveLast();
    EXPECT_EQ(rs.Valor("In_Id").toLongLong(), id);
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Eva");
    EXPECT_EQ(rs.Valor("Va_Valor").toDouble(), 0.0);
    // A key once given is not given again, even after its row is deleted.
    banco.Execute("DELETE FROM PAI WHERE In_Id = ?", {id});
    // The highest key left in the table is 4, so taking the maximum plus one would hand out 5
    // again. The next key must be 6, even through a different record set.
    Recordset outro = banco.OpenRecordset("SELECT * FROM PAI");
    outro.AddNew();
    EXPECT_EQ(outro.Valor("In_Id").toLongLong(), id + 1);
    outro.CancelUpdate();
}

TEST_F(RecordsetTest, ApostrofoGravadoComoEsta) {
    // Pasted into a statement, this name would end its literal at the first apostrophe and turn
    // the rest into SQL. It must go through the record set and through bound parameters as plain
    // data.
    const QString nome = "D'Ávila' OR '1'='1";
    Recordset rs = banco.OpenRecordset("SELECT * FROM PAI");
    rs.AddNew();
    rs.Fields("No_Nome") = nome;
    rs.Update();
    banco.Execute("UPDATE PAI SET No_Nome = ? WHERE No_Nome = ?", {nome + "!", nome});
    // One match means the UPDATE changed just the new row. Had the OR inside the name been run as
    // a condition, all five rows would carry the new name.
    EXPECT_EQ(banco.Valor("SELECT count(*) FROM PAI WHERE No_Nome = ?", {nome + "!"}).toInt(), 1);
    EXPECT_TRUE(banco.ExisteTabela("PAI"));
}

TEST_F(RecordsetTest, EdicaoCancelUpdateEDelete) {
    Recordset rs = banco.OpenRecordset("SELECT In_Id, No_Nome FROM PAI ORDER BY In_Id");
    // Assigning to a field needs Edit or AddNew first, and so does Update.
    EXPECT_THROW(rs.Fields("No_Nome") = QString("x"), Erro); // not editing
    EXPECT_THROW(rs.Update(), Erro);
    rs.Edit();
    EXPECT_EQ(rs.EditMode(), dbEditInProgress);
    rs.Fields("No_Nome") = QString("Outra");
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Outra"); // the buffer is read while editing
    // CancelUpdate drops the buffer, so both the record set and the table still give the old name.
    rs.CancelUpdate();
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Ana");
    EXPECT_EQ(banco.Valor("SELECT No_Nome FROM PAI WHERE In_Id = 1").toString(), "Ana");
    // Delete leaves the cursor on no row until it is moved. MoveNext then goes to Bruno, which has
    // taken position 0 because the deleted row no longer counts.
    rs.Delete();
    EXPECT_THROW(rs.Valor("No_Nome"), Erro); // the deleted row is no current row
    rs.MoveNext();
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Bruno");
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(banco.Valor("SELECT count(*) FROM PAI").toInt(), 3);
}

// Length, type and malformed text are checked when the value is assigned, but a missing required
// value only at Update, because the row may still be filled in until then.
TEST_F(RecordsetTest, ValoresRecusadosPeloCampo) {
    Recordset rs = banco.OpenRecordset("PAI", dbOpenTable);
    rs.Edit();
    struct Caso {
        const char* campo;
        QVariant valor;
        int erro;
    };
    const Caso casos[] = {
        {"No_Nome", QString(21, 'x'), ErroCampoPequeno},
        {"Va_Valor", QString("doze"), ErroTipoIncompativel},
        // Half a surrogate pair has no UTF-8 form: stored, it would come back as "?".
        {"No_Nome", QString("a") + QChar(char16_t(0xD800)) + QString("b"), ErroTipoIncompativel},
        {"No_Nome", QString(QChar(char16_t(0xDC00))), ErroTipoIncompativel},
    };
    // A refused assignment throws but leaves the edit open, which is why one Edit serves all the
    // cases and the assignments after the loop.
    for (const Caso& c : casos) {
        try {
            rs.Fields(c.campo) = c.valor;
            ADD_FAILURE() << c.campo;
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), c.erro) << c.campo;
        }
    }
    rs.Fields("Va_Valor") = QString("12.5"); // a number written as text is a number
    // Null is accepted into the buffer even though No_Nome is NOT NULL. The error comes from the
    // Update below.
    rs.Fields("No_Nome") = QVariant();
    try {
        rs.Update();
        ADD_FAILURE();
    } catch (const Erro& e) {
        EXPECT_EQ(e.Number(), ErroCampoObrigatorio);
    }
}

TEST_F(RecordsetTest, SnapshotEConsultasDeVariasTabelasNaoSeAlteram) {
    // The first query could be edited as a dynaset, so it is opened as a snapshot to show that the
    // type alone forbids it. The others are asked for as dynasets and are read-only because of a
    // second table or an aggregate.
    const char* fontes[] = {"SELECT * FROM PAI", "SELECT a.In_Id, b.No_Nome FROM PAI a, SEM_AUTO b",
                            "SELECT count(*) AS Total FROM PAI"};
    for (const char* fonte : fontes) {
        // Comparing pointers is enough here: fonte is a copy of an element of the same array.
        Recordset rs = banco.OpenRecordset(fonte, fonte == fontes[0] ? dbOpenSnapshot : dbOpenDynaset);
        EXPECT_FALSE(rs.Updatable()) << fonte;
        try {
            rs.AddNew();
            ADD_FAILURE() << fonte;
        } catch (const Erro& e) {
            EXPECT_EQ(e.Number(), ErroSomenteLeitura);
        }
    }
}

TEST_F(RecordsetTest, DescricaoDosCampos) {
    Recordset rs = banco.OpenRecordset("SELECT * FROM PAI");
    struct Caso {
        const char* campo;
        int tipo;
        int tamanho;
        int atributos;
    };
    // For text columns the size is the declared length, 20 and 1. For numbers it is fixed by the
    // type, 4 and 8.
    const Caso casos[] = {
        {"In_Id", dbLong, 4, 49}, // auto-number: 17 or 49
        {"No_Nome", dbText, 20, dbVariableField | dbUpdatableField},
        {"Va_Valor", dbDouble, 8, dbFixedField | dbUpdatableField},
        {"In_Flag", dbText, 1, dbVariableField | dbUpdatableField},
    };
    for (const Caso& c : casos) {
        Campo f = rs.Fields(c.campo);
        EXPECT_EQ(f.Type(), c.tipo) << c.campo;
        EXPECT_EQ(f.Size(), c.tamanho) << c.campo;
        EXPECT_EQ(f.Attributes(), c.atributos) << c.campo;
    }
    EXPECT_EQ(rs.Fields(0).Name(), "In_Id");
    EXPECT_EQ(rs.Fields("no_nome").Name(), "No_Nome"); // names are found in any case
    EXPECT_THROW(rs.Fields("Inexistente"), Erro);
    // Two columns whose names differ only in case: the name in either case is the first.
    Recordset dois = banco.OpenRecordset("SELECT No_Nome AS Nome, Va_Valor AS NOME FROM PAI ORDER BY In_Id");
    // The first row gives "Ana" from the first column under all three spellings. Reaching the
    // second column would give 10.5.
    for (const char* nome : {"Nome", "NOME", "nome"})
        EXPECT_EQ(dois.Fields(nome).Value().toString(), "Ana") << nome;
    // A computed column is a number, and a query with one cannot be updated.
    Recordset calc = banco.OpenRecordset("SELECT No_Nome, Va_Valor * 2 AS Dobro FROM PAI");
    EXPECT_EQ(calc.Fields("Dobro").Value().toDouble(), 21.0);
    EXPECT_EQ(calc.Fields("Dobro").Type(), dbDouble);
    // The flag belongs to the query as a whole: No_Nome is a plain column of PAI, yet it loses the
    // updatable bit because of its computed neighbour.
    EXPECT_EQ(calc.Fields("No_Nome").Attributes() & dbUpdatableField, 0);
}

// A property is found by the table and column a field comes from, here PAI and No_Nome, even
// though the set was opened from a query. With no row for it, the lookup throws its own error
// number instead of giving an empty text.
TEST_F(RecordsetTest, PropriedadesDosCamposVemDosMetadados) {
    banco.Execute("CREATE TABLE PROPRIEDADES_CAMPO (No_Tabela TEXT(64), No_Campo TEXT(64), "
                  "No_Propriedade TEXT(16), Ds_Valor TEXT(255), PRIMARY KEY (No_Tabela, No_Campo, No_Propriedade))");
    banco.Execute("INSERT INTO PROPRIEDADES_CAMPO VALUES ('PAI', 'No_Nome', 'Caption', 'Nome do Sócio')");
    Recordset rs = banco.OpenRecordset("SELECT No_Nome, Va_Valor FROM PAI", dbOpenSnapshot);
    EXPECT_EQ(rs.Fields("No_Nome").Properties("Caption"), "Nome do Sócio");
    try {
        rs.Fields("Va_Valor").Properties("Caption");
        ADD_FAILURE();
    } catch (const Erro& e) {
        EXPECT_EQ(e.Number(), ErroPropriedadeAusente);
    }
}

TEST_F(RecordsetTest, MarcadoresERequery) {
    Recordset rs = banco.OpenRecordset("SELECT * FROM PAI ORDER BY In_Id");
    rs.MoveNext();
    long marca = rs.Bookmark();
    rs.MoveLast();
    rs.SetBookmark(marca);
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Bruno");
    rs.AddNew();
    rs.Fields("No_Nome") = QString("Eva");
    rs.Update();
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Bruno"); // the cursor stays where it was
    // LastModified gives the bookmark of the row just stored, the way to reach it when AddNew and
    // Update have left the cursor on Bruno.
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Eva");
    banco.Execute("DELETE FROM PAI WHERE No_Nome = 'Ana'");
    // Requery runs the query again and puts the cursor on the first row, now Bruno since Ana is
    // gone. The count is 4 again: four rows, plus Eva, less Ana.
    rs.Requery();
    EXPECT_EQ(rs.Valor("No_Nome").toString(), "Bruno");
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 4);
}

// Rows enough for the values to span many blocks of the record set's store: numbers,
// null, empty and accented texts, a text longer than a block, blobs with a zero byte.
// Two record sets live at once while a third takes the memory of one closed before it.
TEST_F(RecordsetTest, MuitasLinhasVoltamComoGravadas) {
    banco.Execute("CREATE TABLE GRANDE (In_Id INTEGER PRIMARY KEY, Va_Real DOUBLE, No_Texto TEXT, Bl_Dados BLOB)");
    const int linhas = 9000;
    // The values depend on the row number alone, so the same function fills the table and later
    // checks it. Row 6, for example, has the real 3.0, the text "ção 6 " three times and a blob of
    // four bytes, the second of them zero.
    const auto esperado = [](int i) {
        QVariant real = i % 7 == 0 ? QVariant() : QVariant(i * 0.5);
        QString texto = i % 11 == 0 ? QString("") : QString("ção %1 ").arg(i).repeated(1 + i % 4);
        // Row 4321 is a multiple of neither 7 nor 11, so its real is not null and its text would
        // not have been empty anyway.
        if (i == 4321)
            texto = QString("x").repeated(300000);
        // The length 3 is given because the constructor would otherwise stop at the zero byte.
        QVariant dados = i % 3 == 0 ? QVariant(QByteArray("a\0b", 3) + QByteArray::number(i)) : QVariant();
        return QVariantList{qint64(i), real, texto, dados};
    };
    {
        // One transaction covers the 9000 inserts, and the block ends it before any record set is
        // opened.
        Transacao t(banco);
        for (int i = 1; i <= linhas; ++i)
            banco.Execute("INSERT INTO GRANDE VALUES (?, ?, ?, ?)", esperado(i));
        t.Commit();
    }
    // A failed ASSERT leaves only this lambda, not the test, so a later call still runs and the
    // text in qual tells which one failed.
    const auto confere = [&](Recordset& rs, const char* qual) {
        int i = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QVariantList e = esperado(++i);
            for (int c = 0; c < 4; ++c) {
                const QVariant v = rs.Fields(c).Value();
                // Nullness is compared on its own first, so that an empty text read back as null,
                // or the reverse, is reported as such.
                ASSERT_EQ(v.isNull(), e[c].isNull()) << qual << " linha " << i << " campo " << c;
                if (!e[c].isNull()) {
                    ASSERT_EQ(v, e[c]) << qual << " linha " << i << " campo " << c;
                }
            }
        }
        EXPECT_EQ(i, linhas) << qual;
    };
    const QString consulta = "SELECT * FROM GRANDE ORDER BY In_Id";
    Recordset a = banco.OpenRecordset(consulta, dbOpenSnapshot);
    Recordset tabela = banco.OpenRecordset("GRANDE", dbOpenTable);
    confere(a, "primeiro");
    a.Close();
    Recordset b = banco.OpenRecordset(consulta, dbOpenSnapshot);
    confere(b, "aberto depois");
    // The table was opened without an ORDER BY, so this also expects its rows in the order of
    // In_Id.
    confere(tabela, "aberto antes");

    // Values written through the record set land after full blocks and read back.
    tabela.AddNew();
    // In_Id has no AUTOINCREMENT here and is given by hand as 9001. Va_Real and Bl_Dados are left
    // unassigned, and the real must read back as null.
    tabela.Fields("In_Id") = linhas + 1;
    tabela.Fields("No_Texto") = QString("ú").repeated(200000);
    tabela.Update();
    tabela.SetBookmark(tabela.LastModified());
    EXPECT_EQ(tabela.Valor("No_Texto").toString(), QString("ú").repeated(200000));
    EXPECT_TRUE(tabela.Valor("Va_Real").isNull());
    // Position 4320 counted from zero is the row with In_Id 4321, the one with 300000 characters.
    // Its text shrinks to seven, and the key beside it must stay as it was.
    tabela.SetAbsolutePosition(4320);
    tabela.Edit();
    tabela.Fields("No_Texto") = QString("trocado");
    tabela.Update();
    EXPECT_EQ(tabela.Valor("No_Texto").toString(), "trocado");
    EXPECT_EQ(tabela.Valor("In_Id").toLongLong(), 4321);
    // The snapshot was opened before these writes, so it must still show 9000 rows and the long
    // text in row 4321.
    confere(b, "antes da gravação");

    b.Requery();
    b.MoveLast();
    EXPECT_EQ(b.RecordCount(), linhas + 1);
    // The size counts UTF-16 units, so each "ú" is one, although it takes two bytes in UTF-8.
    EXPECT_EQ(b.Valor("No_Texto").toString().size(), 200000);
}

TEST_F(RecordsetTest, DynasetPelaChaveComposta) {
    banco.Execute("CREATE TABLE VALORES (In_Declaracao INTEGER NOT NULL, Nu_Periodo SMALLINT NOT NULL, "
                  "Linha_01 DOUBLE, PRIMARY KEY (In_Declaracao, Nu_Periodo))");
    banco.Execute("INSERT INTO VALORES VALUES (1, 1, 10), (1, 2, 20), (2, 1, 30)");
    Recordset rs = banco.OpenRecordset("SELECT * FROM VALORES WHERE In_Declaracao = ? ORDER BY Nu_Periodo",
                                       dbOpenDynaset, {1});
    ASSERT_TRUE(rs.Updatable());
    // Moves to period 2 of declaration 1, the row whose 20 is to become 25.75.
    rs.MoveNext();
    rs.Edit();
    rs.Fields("Linha_01") = 25.75;
    rs.Update();
    EXPECT_EQ(banco.Valor("SELECT Linha_01 FROM VALORES WHERE In_Declaracao = 1 AND Nu_Periodo = 2").toDouble(), 25.75);
    EXPECT_EQ(banco.Valor("SELECT Linha_01 FROM VALORES WHERE In_Declaracao = 2").toDouble(), 30.0);
    // Without the whole key the rows cannot be told apart: read-only.
    EXPECT_FALSE(banco.OpenRecordset("SELECT Nu_Periodo, Linha_01 FROM VALORES").Updatable());
}

// A table without a primary key is told apart by a unique constraint of required
// columns, as the sheets' value tables are; a constraint that admits nulls tells
// nothing apart.
TEST_F(RecordsetTest, DynasetPelaRestricaoUnica) {
    banco.Execute("CREATE TABLE VALORES_U (In_Declaracao INTEGER NOT NULL, Nu_Periodo SMALLINT NOT NULL, "
                  "Linha_01 DOUBLE, UNIQUE (In_Declaracao, Nu_Periodo))");
    banco.Execute("CREATE TABLE SOLTA (Nu_Periodo SMALLINT, Linha_01 DOUBLE, UNIQUE (Nu_Periodo))");
    banco.Execute("INSERT INTO VALORES_U VALUES (1, 1, 10), (1, 2, 20), (2, 2, 30)");
    Recordset rs = banco.OpenRecordset("SELECT * FROM VALORES_U WHERE Nu_Periodo = ? ORDER BY In_Declaracao",
                                       dbOpenDynaset, {2});
    ASSERT_TRUE(rs.Updatable());
    rs.MoveNext();
    rs.Edit();
    rs.Fields("Linha_01") = 35.5;
    rs.Update();
    // The three values in one text show that only the row (2, 2) changed. An update keyed on
    // Nu_Periodo alone would have turned the 20.0 of (1, 2) into 35.5 as well.
    EXPECT_EQ(banco.Valor("SELECT group_concat(Linha_01, ' ') FROM VALORES_U").toString(), "10.0 20.0 35.5");
    EXPECT_FALSE(banco.OpenRecordset("SELECT Nu_Periodo, Linha_01 FROM VALORES_U").Updatable());
    EXPECT_FALSE(banco.OpenRecordset("SELECT * FROM SOLTA").Updatable());
}

} // namespace

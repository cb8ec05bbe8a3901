// Operation markers and the recovery of interrupted operations.

#include "data/banco_dados.h"
#include "data/marcadores.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One DECLARACAO row reduced to its key and its two markers. The defaulted comparison lets whole
// tables be compared as vectors, and the output operator below makes a mismatch readable.
struct Linha {
    int id, operacao, excluida;
    bool operator==(const Linha&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Linha& l) {
    return o << "{" << l.id << ", " << l.operacao << ", " << l.excluida << "}";
}

class Marcadores : public ::testing::Test {
  protected:
    void SetUp() override { Banco_Dados = pasta.abre(); }
    void TearDown() override { Banco_Dados.Close(); }

    // Each declaration gets one sheet row and one import key. The number of rows in those tables
    // must then equal the number of declarations that survive.
    void Insere(const std::vector<Linha>& linhas) {
        for (const Linha& l : linhas) {
            Banco_Dados.Execute(
                QStringLiteral("Insert into DECLARACAO (In_Declaracao, Nu_CNPJ, In_Operacao, "
                               "In_Decla_Excluida) VALUES(?, '11222333000181', ?, ?)"),
                {l.id, l.operacao, l.excluida});
            Banco_Dados.Execute(
                QStringLiteral("Insert into REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES(?)"),
                {l.id});
            Banco_Dados.Execute(
                QStringLiteral("Insert into Chaves_TXT (In_Declaracao, Co_Chave) VALUES(?, 'R01')"),
                {l.id});
        }
    }

    // Sorted by key, because the comparison of vectors depends on the order of the rows.
    std::vector<Linha> Declaracoes() {
        std::vector<Linha> r;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from DECLARACAO Order By In_Declaracao"), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            r.push_back({rs.Valor(QStringLiteral("In_Declaracao")).toInt(),
                         rs.Valor(QStringLiteral("In_Operacao")).toInt(),
                         rs.Valor(QStringLiteral("In_Decla_Excluida")).toInt()});
        return r;
    }

    // The name is pasted into the SQL, so it must be a fixed table name from the test itself.
    int Linhas(const char* tabela) {
        return Banco_Dados
            .Valor(QStringLiteral("Select Count(*) from %1").arg(QLatin1String(tabela)))
            .toInt();
    }

    teste::PastaPrograma pasta;
};

// A row at 999 is set aside, and its third value is the key of the row meant to replace it. If row
// 2 is complete (marker 2), row 1 is deleted and row 2 goes to {2, 0, 0}. If row 2 stopped at 1 or
// 7, row 2 is deleted and row 1 goes back to {1, 0, 0}. A row at 999 without its replacement is
// restored as well.
TEST_F(Marcadores, RecuperacaoDeixaADeclaracaoAntigaOuANova) {
    // Row 10 is a live declaration that no operation touches.
    const struct {
        const char* caso;
        // Both lists hold {In_Declaracao, In_Operacao, In_Decla_Excluida}, and depois must be in
        // key order to match what Declaracoes() returns.
        std::vector<Linha> antes;
        std::vector<Linha> depois;
    } casos[] = {
        {"import cut off: new row at 1, old row at 999",
         {{1, 999, 2}, {2, 1, 1}, {10, 0, 0}},
         {{1, 0, 0}, {10, 0, 0}}},
        {"complete new row at 2, old row still there",
         {{1, 999, 2}, {2, 2, 1}, {10, 0, 0}},
         {{2, 0, 0}, {10, 0, 0}}},
        {"complete new row at 2, old row already deleted",
         {{2, 2, 1}, {10, 0, 0}},
         {{2, 0, 0}, {10, 0, 0}}},
        {"old row at 999 whose replacing row is gone",
         {{1, 999, 5}, {10, 0, 0}},
         {{1, 0, 0}, {10, 0, 0}}},
        {"temporary identification row at 3", {{3, 3, 3}, {10, 0, 0}}, {{10, 0, 0}}},
        {"copy cut off inside its transaction: new row at 7",
         {{1, 999, 2}, {2, 7, 1}, {10, 0, 0}},
         {{1, 0, 0}, {10, 0, 0}}},
        {"copy cut off before marking: new row at 9",
         {{1, 0, 0}, {2, 9, 0}, {10, 0, 0}},
         {{1, 0, 0}, {10, 0, 0}}},
        {"empty table", {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Only this table is cleared between the cases. The counts below hold in later rounds only
        // if the sheet rows and keys of the earlier round have gone too.
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        Insere(c.antes);
        Recupera_Operacoes_Pendentes();
        EXPECT_EQ(Declaracoes(), c.depois);
        // Whatever went with a deleted row: its sheet rows and its import keys.
        EXPECT_EQ(Linhas("REPRESENTANTE_RESPONSAVEL"), int(c.depois.size()));
        EXPECT_EQ(Linhas("Chaves_TXT"), int(c.depois.size()));
    }
}

// No import's issue list is open at the start: one left behind (its deletion failed as
// it closed) goes; the verification's issues stay.
TEST_F(Marcadores, RecuperacaoApagaAsListasDaImportacaoDeixadas) {
    Insere({{10, 0, 0}});
    for (int modulo : {1, 3, 3})
        Banco_Dados.Execute(QStringLiteral("Insert into ERRO_PENDENCIA (In_Declaracao, In_Modulo, In_Mensagem, "
                                           "No_Mensagem) Values (10, ?, '2', 'x')"),
                            {modulo});
    Recupera_Operacoes_Pendentes();
    // Joining the module numbers checks count and content at once: a surviving import row would
    // give a list such as "1,3" instead of "1".
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select group_concat(In_Modulo) from ERRO_PENDENCIA")).toString(),
              QStringLiteral("1"));
}

TEST_F(Marcadores, ExclusaoQueFalhaNaoDeixaAsDuasDeclaracoesVivas) {
    Insere({{1, 999, 2}, {2, 2, 1}});
    // The trigger makes SQLite reject the deletion of any declaration, which stands in for a
    // failure in the middle of the recovery.
    Banco_Dados.Execute(QStringLiteral("Create Trigger trava Before Delete On DECLARACAO "
                                       "Begin Select Raise(Abort, 'travada'); End"));
    Recupera_Operacoes_Pendentes();
    // The new row has to keep its marker 2 while the old one cannot be deleted. Cleared to 0 too
    // early, it would lose the sign that work is left, and the old declaration would stay behind.
    EXPECT_EQ(Declaracoes(), (std::vector<Linha>{{1, 999, 2}, {2, 2, 1}}));

    // The next start finishes the work.
    Banco_Dados.Execute(QStringLiteral("Drop Trigger trava"));
    // The recovery starts again from the markers alone, so leaving them untouched after a failure
    // is what makes this second attempt possible.
    Recupera_Operacoes_Pendentes();
    EXPECT_EQ(Declaracoes(), (std::vector<Linha>{{2, 0, 0}}));
}

TEST_F(Marcadores, MarcaEDesmarca) {
    Insere({{1, 0, 0}, {2, 1, 0}});
    // The arguments are the old declaration and then the one replacing it. Row 1 receives 999 and
    // the key 2, and row 2 keeps its own marker.
    ASSERT_TRUE(MarcaDeclaracaoExistente(1, 2).ok());
    EXPECT_EQ(RotinaAtual, QStringLiteral("(MarcaDeclaracaoExistente)"));
    EXPECT_EQ(Declaracoes(), (std::vector<Linha>{{1, 999, 2}, {2, 1, 0}}));

    // Nothing to replace: no row changes.
    ASSERT_TRUE(MarcaDeclaracaoExistente(0, 2).ok());
    // Key 0 means there is no earlier declaration. The call still succeeds, and the mark set
    // before remains.
    EXPECT_EQ(Declaracoes(), (std::vector<Linha>{{1, 999, 2}, {2, 1, 0}}));

    // The argument is the key of the replacing declaration, not of the marked row: passing 2 frees
    // row 1, whose In_Decla_Excluida is 2.
    ASSERT_TRUE(DesmarcaDeclaracaoExistente(2).ok());
    EXPECT_EQ(RotinaAtual, QStringLiteral("(DesmarcaDeclaracaoExistente)"));
    EXPECT_EQ(Declaracoes(), (std::vector<Linha>{{1, 0, 0}, {2, 1, 0}}));
    // No row names 7 as its replacement, and finding nothing to free is not an error.
    EXPECT_TRUE(DesmarcaDeclaracaoExistente(7).ok());
}

TEST_F(Marcadores, FalhaDaMarcacaoChegaAoChamador) {
    Insere({{1, 0, 0}, {2, 1, 0}});
    Banco_Dados.Execute(QStringLiteral("Create Trigger trava Before Update On DECLARACAO "
                                       "Begin Select Raise(Abort, 'travada'); End"));
    const Resultado marca = MarcaDeclaracaoExistente(1, 2);
    EXPECT_FALSE(marca.ok());
    // The database's own message has to reach the caller in the result, not just the fact of a
    // failure.
    EXPECT_TRUE(marca.descricao.contains(QStringLiteral("travada")))
        << marca.descricao.toStdString();

    // The trigger is lifted just long enough to set a real mark, then put back so that the
    // unmarking fails on a row it would have changed.
    Banco_Dados.Execute(QStringLiteral("Drop Trigger trava"));
    ASSERT_TRUE(MarcaDeclaracaoExistente(1, 2).ok());
    Banco_Dados.Execute(QStringLiteral("Create Trigger trava Before Update On DECLARACAO "
                                       "Begin Select Raise(Abort, 'travada'); End"));
    EXPECT_FALSE(DesmarcaDeclaracaoExistente(2).ok());
    // The failed unmarking leaves row 1 fully marked, with 999 and the key 2 both in place, never
    // half cleared.
    EXPECT_EQ(Declaracoes(), (std::vector<Linha>{{1, 999, 2}, {2, 1, 0}}));
}

} // namespace

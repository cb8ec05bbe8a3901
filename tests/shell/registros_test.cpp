// The open-declaration records and the period flags of a sheet.

#include "data/banco_dados.h"
#include "shell/registros.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace {

// Checks the global records of the open declaration and establishment, from clearing and loading
// them to the period flags and titles worked out from them. Their text fields have a fixed width:
// with a width of 4, "12" is kept as "12  " and "123456" as "1234", so expected values carry their
// trailing blanks. The loaders fill the records from a database row, looking up some names in code
// tables, and the sheet functions then read the records instead of taking them as arguments. Since
// the records are shared by all tests, each one clears or loads what it is about to read.
TEST(Fixo, CortaECompletaComBrancos) {
    Fixo<4> f;
    EXPECT_EQ(f.texto(), QStringLiteral("    "));
    f = QStringLiteral("12");
    EXPECT_EQ(f.texto(), QStringLiteral("12  "));
    f = QStringLiteral("123456");
    EXPECT_EQ(f.texto(), QStringLiteral("1234"));
    f = QString();
    EXPECT_EQ(f.texto(), QStringLiteral("    "));
    EXPECT_TRUE(f == QStringLiteral("    "));
}

// A few fields are filled first so that clearing has something to undo. The cleared state is not
// all blanks: the flags checked here go back to "0", while the form of taxation and the names
// become blanks of their full width.
TEST(DeclaracaoAtual, ValoresLimpos) {
    Declaracao_Atual.In_Declaracao = 12;
    Declaracao_Atual.No_Nome_Empresarial = QStringLiteral("Empresa");
    Declaracao_Atual.In_IPI = QStringLiteral("1");
    Declaracao_Atual.Va_RBT = QStringLiteral("10,5");
    Declaracao_Atual.In_Qtd_Meses_Periodo = 12;
    Limpa_Declaracao_Atual();
    const RegDeclaracao& d = Declaracao_Atual;
    EXPECT_EQ(d.In_Declaracao, 0);
    EXPECT_EQ(d.Nu_CNPJ.texto(), QString(14, QLatin1Char(' ')));
    EXPECT_EQ(d.No_Nome_Empresarial.texto(), QString(150, QLatin1Char(' ')));
    EXPECT_EQ(d.In_Desenquadramento.texto(), QStringLiteral("0"));
    EXPECT_EQ(d.In_Retificadora.texto(), QStringLiteral("0"));
    EXPECT_EQ(d.In_Forma_Tributacao.texto(), QStringLiteral(" "));
    EXPECT_EQ(d.In_IPI.texto(), QStringLiteral("0"));
    EXPECT_EQ(d.In_PJ_Sujeita_Aliquota_CSLL_15.texto(), QStringLiteral("0"));
    EXPECT_EQ(d.In_Meses_Periodo.texto(), QString(12, QLatin1Char(' ')));
    EXPECT_EQ(d.In_Qtd_Meses_Periodo, 0);
    // The amount is held as text, so zero is "0" followed by 17 blanks.
    EXPECT_EQ(d.Va_RBT.texto(), QStringLiteral("0").leftJustified(18));
}

// The type name is a plain string and clears to empty, unlike the fixed fields around it; the
// activity code clears to seven zeros, not to blanks.
TEST(EstabelecimentoAtual, ValoresLimpos) {
    Estabelecimento_Atual.In_Seq_Estabelecimento = 3;
    Estabelecimento_Atual.In_Substituto = true;
    Estabelecimento_Atual.No_Tipo_Estabelecimento = QStringLiteral("Industrial / X");
    Limpa_Estabelecimento_Atual();
    const RegEstabelecimento& e = Estabelecimento_Atual;
    EXPECT_EQ(e.In_Seq_Estabelecimento, 0);
    EXPECT_FALSE(e.In_Substituto);
    EXPECT_TRUE(e.No_Tipo_Estabelecimento.isEmpty());
    EXPECT_EQ(e.Co_Atividade_Economica.texto(), QStringLiteral("0000000"));
    EXPECT_EQ(e.No_Atividade.texto(), QString(195, QLatin1Char(' ')));
    EXPECT_EQ(e.In_Cria_IPI_Meses.texto(), QString(12, QLatin1Char(' ')));
}

// The declaration, the establishment and the company number are saved and restored together, by
// one call each.
TEST(RegistrosAtuais, SalvaERestaura) {
    Limpa_Registros_Atuais();
    Declaracao_Atual.In_Declaracao = 5;
    Declaracao_Atual.Nu_CNPJ = QStringLiteral("11222333000181");
    Estabelecimento_Atual.In_Seq_Estabelecimento = 2;
    Seq_Empresa_Atual = 9;
    Salva_Registros_Atuais();

    // Wiping the records in between proves that the values come from the saved copy: the CNPJ and
    // the establishment number 2 exist nowhere else by then, and 6 and 1 must give way to 5 and 9.
    Limpa_Registros_Atuais();
    Declaracao_Atual.In_Declaracao = 6;
    Seq_Empresa_Atual = 1;
    Restaura_Registros_Atuais();
    EXPECT_EQ(Declaracao_Atual.In_Declaracao, 5);
    EXPECT_EQ(Declaracao_Atual.Nu_CNPJ.texto(), QStringLiteral("11222333000181"));
    EXPECT_EQ(Estabelecimento_Atual.In_Seq_Estabelecimento, 2);
    EXPECT_EQ(Seq_Empresa_Atual, 9);
}

// Each test gets its own program folder, since the test framework builds a new fixture object
// every time. The database is closed in TearDown, which runs before the folder member is
// destroyed.
class RegistrosNoBanco : public ::testing::Test {
  protected:
    void SetUp() override {
        Banco_Dados = pasta.abre();
        Limpa_Registros_Atuais();
    }
    void TearDown() override { Banco_Dados.Close(); }
    teste::PastaPrograma pasta;
};

TEST_F(RegistrosNoBanco, CarregaDeclaracaoComLarguras) {
    // Wider than its field, as a file written elsewhere may hold it: the layer refuses
    // to write such a value, so it goes in as an expression, which the engine stores.
    const QString nomeLongo = QString(160, QLatin1Char('N'));
    // Any code present in the table will do, so the test does not depend on a particular one. It
    // must not be empty, because a blank code skips the look-up checked further down.
    const QString natureza =
        Banco_Dados.Valor(QStringLiteral("Select Co_Natureza_Juridica from CB_NATUREZA_JURIDICA"))
            .toString();
    ASSERT_FALSE(natureza.isEmpty());
    Banco_Dados.Execute(
        QStringLiteral("Insert into DECLARACAO (In_Declaracao, Nu_CNPJ, In_Forma_Tributacao, "
                       "No_Nome_Empresarial, Co_Natureza_Juridica, Va_RBT, In_Qtd_Meses_Periodo, "
                       "Pri_Mes_Periodo, In_Meses_Periodo, Co_UF_Logradouro) "
                       "VALUES(41, '11222333000181', '8', ? || '', ?, 1234567.5, '12', 1, "
                       "'111111111111', NULL)"),
        {nomeLongo, natureza});
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from DECLARACAO Where In_Declaracao = 41"), db::dbOpenSnapshot);
    Carrega_Declaracao_Atual(rs);
    const RegDeclaracao& d = Declaracao_Atual;
    EXPECT_EQ(d.In_Declaracao, 41);
    EXPECT_EQ(d.Nu_CNPJ.texto(), QStringLiteral("11222333000181"));
    // 160 letters are stored, and the field keeps the first 150.
    EXPECT_EQ(d.No_Nome_Empresarial.texto(), QString(150, QLatin1Char('N')));
    // A NULL column loads as blanks of the field's width.
    EXPECT_EQ(d.Co_UF_Logradouro.texto(), QStringLiteral("  "));
    EXPECT_EQ(d.In_Qtd_Meses_Periodo, 12);
    EXPECT_EQ(d.Pri_Mes_Periodo, 1);
    // The number 1234567.5 becomes text with a decimal comma, nine characters, then filled with
    // blanks to 18.
    EXPECT_EQ(d.Va_RBT.texto(), QStringLiteral("1234567,5").leftJustified(18));
    // The row holds only the code; the name comes from the code table and is padded to 70.
    EXPECT_EQ(d.No_Natureza_Juridica.texto(),
              Banco_Dados
                  .Valor(QStringLiteral("Select No_Natureza_Juridica from CB_NATUREZA_JURIDICA "
                                        "Where Co_Natureza_Juridica = ?"),
                         {natureza})
                  .toString()
                  .leftJustified(70));
    // Without this, the comparison above would also pass if the table's name and the loaded one
    // were both blank.
    EXPECT_NE(d.No_Natureza_Juridica.trimmed(), QString());
    EXPECT_EQ(d.No_Atividade.texto(), QString(195, QLatin1Char(' ')));
    EXPECT_EQ(d.In_IPI.texto(), QStringLiteral("0")); // the column's default

    // A blank legal nature gets a blank name, without a look-up.
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Co_Natureza_Juridica = '    '"));
    // The row is read again after the update so that the load sees the blank code. The reference d
    // still points at the global record, so it shows the second load.
    db::Recordset rs2 = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from DECLARACAO Where In_Declaracao = 41"), db::dbOpenSnapshot);
    Carrega_Declaracao_Atual(rs2);
    EXPECT_EQ(d.No_Natureza_Juridica.texto(), QString(70, QLatin1Char(' ')));
}

TEST_F(RegistrosNoBanco, CarregaEstabelecimentoComOTipo) {
    Banco_Dados.Execute(QStringLiteral(
        "Insert into DECLARACAO (In_Declaracao, Nu_CNPJ) VALUES(1, '11222333000181')"));
    // Replaces the only establishment with one of the given type, loads it, and returns the type's
    // name read straight from the code table, so that the expected text does not come from the
    // loader.
    const auto carrega = [&](const char* tipo) {
        Banco_Dados.Execute(QStringLiteral("Delete from IPI_ESTABELECIMENTOS"));
        Banco_Dados.Execute(
            QStringLiteral(
                "Insert into IPI_ESTABELECIMENTOS (In_Declaracao, In_Seq_Estabelecimento, "
                "Nu_CNPJ_Estabelecimento, Co_Tipo_Estabelecimento, In_Substituto, "
                "In_Escrit_Eletronico, In_Cria_IPI_Meses) "
                "VALUES(1, 3, '000181', ?, 1, '2', '000011111111')"),
            {QString::fromLatin1(tipo)});
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from IPI_ESTABELECIMENTOS"), db::dbOpenSnapshot);
        Carrega_Estabelecimento_Atual(rs);
        return Banco_Dados
            .Valor(QStringLiteral("Select No_Tipo_Estabelecimento from CB_TIPO_ESTABELECIMENTO "
                                  "Where Co_Tipo_Estabelecimento = ?"),
                   {QString::fromLatin1(tipo)})
            .toString();
    };
    const QString industrial = carrega("05");
    const RegEstabelecimento& e = Estabelecimento_Atual;
    EXPECT_EQ(e.In_Declaracao, 1);
    EXPECT_EQ(e.In_Seq_Estabelecimento, 3);
    EXPECT_TRUE(e.In_Substituto);
    // The insert gives no value for this column, and it loads as false.
    EXPECT_FALSE(e.In_Substituido);
    EXPECT_FALSE(e.In_Escrit_Eletronico); // "2" is no
    EXPECT_EQ(e.In_Cria_IPI_Meses.texto(), QStringLiteral("000011111111"));
    EXPECT_EQ(e.Nu_CNPJ_Estabelecimento.texto(), QStringLiteral("000181        "));
    // The loader puts a group before the table's name: type "05" goes under "Industrial / " and
    // type "06", below, under "Equiparados a Industrial / ".
    EXPECT_EQ(e.No_Tipo_Estabelecimento, QStringLiteral("Industrial / ") + industrial);
    EXPECT_EQ(e.Co_Atividade_Economica.texto(), QStringLiteral("0000000"));

    const QString equiparado = carrega("06");
    EXPECT_EQ(e.No_Tipo_Estabelecimento,
              QStringLiteral("Equiparados a Industrial / ") + equiparado);

    // An empty record set changes nothing.
    db::Recordset vazio = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = 99"),
        db::dbOpenSnapshot);
    // The record keeps the row loaded before, number 3, instead of being cleared; a caller that
    // needs a blank record has to clear it first.
    Carrega_Estabelecimento_Atual(vazio);
    EXPECT_EQ(e.In_Seq_Estabelecimento, 3);
}

// One flag string for each source the quarter rules may draw on. The cases fill it by position, so
// the order of these fields matters.
struct Flags {
    const char* forma;
    const char* real;
    const char* presumido;
    const char* arbitramento;
    const char* periodo;
    const char* estimativa;
};

// Clears the declaration before setting the flags, so that nothing from the previous case can
// influence the result.
void Define(const Flags& f) {
    Limpa_Declaracao_Atual();
    Declaracao_Atual.In_Forma_Tributacao = QLatin1String(f.forma);
    Declaracao_Atual.In_Trimestres_Real = QLatin1String(f.real);
    Declaracao_Atual.In_Trimestres_Presumido = QLatin1String(f.presumido);
    Declaracao_Atual.In_Trimestres_Arbitramento = QLatin1String(f.arbitramento);
    Declaracao_Atual.In_Trimestres_Periodo = QLatin1String(f.periodo);
    Declaracao_Atual.In_Periodos_Estimativa = QLatin1String(f.estimativa);
}

TEST(TrimestresFicha, FlagsPelaFormaEPelaFicha) {
    // Distinct flag strings for each source show which one was taken.
    const char* R = "1000";
    const char* P = "0100";
    const char* A = "0010";
    const char* T = "0001";
    const char* E = "0011";
    // Where a result matches no single source it is a union: form 8 on sheet 12 joins real "1000"
    // and estimate "0011" into "1011", and form 9 on sheet 18A joins presumed "0100" and
    // arbitrated "0010" into "0110". Forms 6, 7 and blank fall back to the period's flags, "0001".
    const struct {
        const char* forma;
        const char* ficha;
        const char* resultado;
    } casos[] = {
        {"1", "12", "1000"},  {"1", "15", "1000"},  {"2", "12", "0100"},
        {"3", "12", "0010"},  {"4", "15", "0010"},  {"4", "18A", "0010"},
        {"4", "12", "1000"},  {"5", "13", "0100"},  {"5", "14A", "0100"},
        {"5", "14B", "0100"}, {"5", "15", "0010"},  {"5", "12", "0001"},
        {"8", "13", "0100"},  {"8", "18A", "0100"}, {"8", "12", "1011"},
        {"8", "15", "1011"},  {"9", "14A", "0100"}, {"9", "15", "0010"},
        {"9", "18A", "0110"}, {"9", "12", "1011"},  {"6", "12", "0001"},
        {"7", "15", "0001"},  {" ", "12", "0001"},  {"4", "18a", "1000"}, // codes compare exactly
    };
    for (const auto& c : casos) {
        Define({c.forma, R, P, A, T, E});
        EXPECT_EQ(Trimestres_Ficha(QLatin1String(c.ficha)), QLatin1String(c.resultado))
            << "forma " << c.forma << " ficha " << c.ficha;
    }
}

// Unions with other flags: "1100" with "0011" fills all four quarters, and "0100" with "0001"
// gives "0101", so quarters that are off in both sources stay off.
TEST(TrimestresFicha, CasosDaUniao) {
    Define({"8", "1100", "0000", "0000", "0000", "0011"});
    EXPECT_EQ(Trimestres_Ficha(QStringLiteral("12")), QStringLiteral("1111"));
    Define({"9", "0000", "0100", "0001", "0000", "0000"});
    EXPECT_EQ(Trimestres_Ficha(QStringLiteral("18A")), QStringLiteral("0101"));
}

TEST(MesesFicha, MesesPelaFormaEPelaFicha) {
    // The result column is a label for the source expected, turned into its month string inside
    // the loop. Sheet 20 takes the establishment's months under both forms tried; sheets 11 and 16
    // take the real-profit months only under some forms, and otherwise the period's.
    const struct {
        const char* forma;
        const char* ficha;
        const char* resultado;
    } casos[] = {
        {"4", "11", "real"},
        {"8", "16", "real"},
        {"9", "11", "real"},
        {"1", "11", "periodo"},
        {"4", "12", "periodo"},
        {"2", "16", "periodo"},
        {"1", "20", "ipi"},
        {"9", "20", "ipi"},
        // A blank form of taxation passes the "one of" test, as everywhere.
        {" ", "11", "real"},
    };
    for (const auto& c : casos) {
        // Both records are cleared because the months may come from either the declaration or the
        // establishment.
        Limpa_Registros_Atuais();
        Declaracao_Atual.In_Forma_Tributacao = QLatin1String(c.forma);
        // The three sources cover separate groups of four months, so the string returned tells
        // which one was used.
        Declaracao_Atual.In_Meses_Real = QStringLiteral("111100000000");
        Declaracao_Atual.In_Meses_Periodo = QStringLiteral("000011110000");
        Estabelecimento_Atual.In_Cria_IPI_Meses = QStringLiteral("000000001111");
        const QString esperado = QLatin1String(c.resultado) == QLatin1String("real")
                                     ? QStringLiteral("111100000000")
                                 : QLatin1String(c.resultado) == QLatin1String("periodo")
                                     ? QStringLiteral("000011110000")
                                     : QStringLiteral("000000001111");
        EXPECT_EQ(Meses_Ficha(QLatin1String(c.ficha)), esperado)
            << "forma " << c.forma << " ficha " << c.ficha;
    }
}

TEST(PeriodoEstimativa, TitulosETestes) {
    // A quarter whose flag is on is titled by period, as in "0110", where quarter 2 gives the
    // first and quarter 3 the second; one whose flag is off keeps its quarter title. With "0010",
    // quarter 3 has no title at all: empty on sheet 12, a single blank on sheet 27.
    const struct {
        const char* periodos;
        const char* ficha;
        int trimestre;
        const char* titulo;
    } titulos[] = {
        {"0011", "12", 3, "2º Período"},
        {"0011", "12", 4, "2º Período"},
        {"1100", "12", 2, "1º Período"},
        {"0110", "12", 2, "1º Período"},
        {"0110", "12", 3, "2º Período"},
        {"0010", "12", 3, ""},
        {"0010", "27", 3, " "},
        {"1100", "12", 3, "3º Trimestre"},
        {"0000", "12", 1, "1º Trimestre"},
    };
    for (const auto& c : titulos) {
        Limpa_Declaracao_Atual();
        Declaracao_Atual.In_Periodos_Estimativa = QLatin1String(c.periodos);
        // The title also depends on the current sheet, which is a global and not an argument.
        Ficha_Corrente = QLatin1String(c.ficha);
        EXPECT_EQ(Titulo_Periodo_Estimativa(c.trimestre), QString::fromUtf8(c.titulo))
            << c.periodos << " " << c.ficha << " " << c.trimestre;
    }

    // The answer is not simply the flag at that position: "0110" says yes to 1 and 2 but no to 3,
    // although the third flag is on, and "0001" says yes to all four.
    const struct {
        const char* periodos;
        bool posicoes[4];
    } testes[] = {
        {"0000", {false, false, false, false}},
        {"0110", {true, true, false, false}},
        {"1000", {true, false, false, false}},
        {"0001", {true, true, true, true}},
    };
    for (const auto& c : testes) {
        Declaracao_Atual.In_Periodos_Estimativa = QLatin1String(c.periodos);
        // Positions count from 1, as quarters do, while the expected array counts from 0.
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(Testa_Periodo_Estimativa(p), c.posicoes[p - 1]) << c.periodos << " " << p;
    }
}

} // namespace

// The summary code and amount of the header, one case per row of its two tables, over
// sheets 12, 14 and 15 whose quarters give the terms:
//   A - B  (sheet 12):  -50, 50, 150, 250   (A' - B: 0, 100, 200, 300)
//   P      (sheet 14):  10 a quarter (20 with the Refis lines)
//   R      (sheet 15):  -5, 3, 3, 3
// Every row leaves a line Null, which must count 0; rows of the other variant of
// sheet 12 and of another declaration must not count.

#include "entrega_teste.h"

#include "delivery/cabecalho_zol.h"
#include "shell/fichas_declaracao.h"

using namespace entrega;

namespace {

// Fills the three tax sheets with small known amounts, sets the fields of the declaration that
// choose a formula, and checks the code and the amount from Calcula_Valor_Resumo. SetUp builds the
// sheets once for each test; the tests then change the declaration row, load it into
// Linha_Declaracao and call the calculation, which gives the code through its argument and the
// amount as its result. The row must be loaded after the update, since it is a snapshot. A second
// declaration and a row of another sheet variant are there to spoil the totals if they are picked
// up.
class Resumo : public EntregaTeste {
  protected:
    void SetUp() override {
        EntregaTeste::SetUp();
        id = Cria(Escolhas(CNPJ_A, "1", "2", "1"));
        outra = Cria(Escolhas(CNPJ_B, "1", "2", "1"));
        // Rows already in these tables would add to the totals, so they are emptied first.
        for (const char* t : {"PJ_IR_LUCRO_REAL", "PJ_IR_LUCRO_PRESUMIDO", "PJ_IR_LUCRO_ARBITRADO"})
            Banco_Dados.Execute(QStringLiteral("Delete from %1").arg(QLatin1String(t)));
        for (qint32 d : {id, outra})
            for (int q = 1; q <= 4; ++q) {
                // The other declaration holds amounts a thousand times larger, so a query that
                // forgot the declaration key would miss the expected value by far.
                const int vezes = d == id ? 1 : 1000;
                Banco_Dados.Execute(
                    QStringLiteral("Insert into PJ_IR_LUCRO_REAL (In_Declaracao, In_Ficha, In_Trimestre, In_Coluna, "
                                   "Linha_01, Linha_02, Linha_03, Linha_17, Linha_21) Values (?, '12A', ?, 1, ?, Null, 150, 50, Null)"),
                    {d, q, 100 * q * vezes});
                Banco_Dados.Execute(
                    QStringLiteral("Insert into PJ_IR_LUCRO_PRESUMIDO (In_Declaracao, In_Ficha, In_Trimestre, In_Coluna, "
                                   "Linha_25, Linha_26, Linha_56, Linha_57) Values (?, '14A', ?, 1, ?, Null, ?, Null)"),
                    {d, q, 10 * vezes, 20 * vezes});
                // Quarter 1 has 3 and -8, giving -5; the other quarters have 3 and 0. The year's
                // total is 4, or 9 when a negative quarter is left out.
                Banco_Dados.Execute(
                    QStringLiteral("Insert into PJ_IR_LUCRO_ARBITRADO (In_Declaracao, In_Trimestre, In_Coluna, "
                                   "Linha_23, Linha_24, Linha_25) Values (?, ?, 1, ?, ?, Null)"),
                    {d, q, 3 * vezes, q == 1 ? -8 * vezes : 0});
            }
        // A stale row of the other variant of sheet 12.
        Banco_Dados.Execute(QStringLiteral("Insert into PJ_IR_LUCRO_REAL (In_Declaracao, In_Ficha, In_Trimestre, "
                                           "In_Coluna, Linha_01) Values (?, '12B', 4, 1, 100000)"),
                            {id});
        // The sheet table is filled by hand with the code and table of the sheets used here. The
        // blank pair at the end leaves an empty entry after them.
        const std::pair<const char*, const char*> fichas[] = {
            {"12A", "PJ_IR_LUCRO_REAL"}, {"14A", "PJ_IR_LUCRO_PRESUMIDO"}, {"15", "PJ_IR_LUCRO_ARBITRADO"}, {"", ""}};
        int i = 0;
        for (const auto& [codigo, tabela] : fichas) {
            Fichas_Declaracao[i] = {};
            Fichas_Declaracao[i][FD_Codigo] = QLatin1String(codigo);
            // The index moves on in this second assignment, after both fields of the entry are
            // set.
            Fichas_Declaracao[i++][FD_No_Tabela] = QLatin1String(tabela);
        }
    }

    qint32 id = 0;
    qint32 outra = 0;
};

// The first seven fields are stored in the declaration as they stand; the last two are the
// expected results. A codigo of two blanks means that no code applies, and valor is 14 digits in
// cents.
struct Caso {
    const char* qualificacao;
    const char* forma;
    const char* apuracao;
    const char* refis;
    const char* isencao;
    const char* exploracao;
    const char* trimestres; // In_Trimestres_Periodo
    const char* codigo;
    const char* valor;
};

TEST_F(Resumo, UmCasoPorLinhaDasTabelas) {
    // Amounts can be traced from the quarters. The first row takes the last quarter alone: 250.
    // The second takes quarters 3 and 4, as "0011" says: 150 + 250 = 400. The third drops the
    // negative quarter: 50 + 150 + 250 = 450. Code "08" keeps it, 400 + 4 = 404, while "10" does
    // not, 450 + 4 = 454. Code "13" adds all three sheets, the second at 20 a quarter: 450 + 80 +
    // 4 = 534.
    const Caso casos[] = {
        // qualification "1"
        {"1", "1", "1", "0", "0", "0", "1111", "01", "00000000025000"},
        {"1", "1", "2", "0", "0", "0", "0011", "02", "00000000040000"},
        {"1", "1", "3", "0", "0", "0", "0011", "  ", "00000000045000"}, // every quarter
        {"1", "2", "2", "1", "1", "0", "1111", "03", "00000000008000"},
        {"1", "2", "2", "1", "0", "0", "1111", "04", "00000000004000"},
        {"1", "3", "2", "0", "0", "0", "1111", "05", "00000000000400"},
        {"1", "4", "2", "0", "0", "0", "1111", "10", "00000000045400"},
        {"1", "4", "1", "0", "0", "0", "1111", "08", "00000000040400"},
        {"1", "5", "2", "1", "1", "0", "1111", "06", "00000000008400"},
        {"1", "5", "2", "0", "1", "0", "1111", "07", "00000000004400"},
        {"1", "8", "2", "1", "0", "1", "1111", "11", "00000000053000"},
        {"1", "8", "2", "0", "0", "1", "1111", "12", "00000000049000"},
        {"1", "9", "2", "1", "0", "1", "1111", "13", "00000000053400"},
        {"1", "9", "2", "1", "0", "0", "1111", "14", "00000000049400"},
        {"1", "6", "2", "0", "0", "0", "1111", "  ", "00000000000000"},
        // qualification "2" or "3" (or blank)
        {"2", "1", "1", "0", "0", "0", "1111", "15", "00000000030000"},
        {"3", "1", "2", "0", "0", "0", "1111", "16", "00000000060000"},
        {"2", "4", "2", "0", "0", "0", "1111", "19", "00000000060400"},
        {"2", "4", "1", "0", "0", "0", "1111", "17", "00000000060400"},
        {" ", "3", "2", "0", "0", "0", "1111", "21", "00000000000900"},
        {"2", "6", "2", "0", "0", "0", "1111", "  ", "00000000000000"},
        // the cooperative, as qualification "1"
        {"4", "1", "2", "0", "0", "0", "0011", "02", "00000000040000"},
        {"4", "2", "2", "1", "0", "0", "1111", "04", "00000000004000"},
        {"4", "5", "2", "0", "1", "0", "1111", "07", "00000000004400"},
        // any other qualification
        {"0", "6", "2", "0", "0", "0", "1111", "20", "00000000000000"},
        {"0", "1", "2", "0", "0", "0", "1111", "  ", "00000000000000"},
    };
    for (const Caso& c : casos) {
        // Only the declaration changes from case to case; the sheets stay as SetUp left them.
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Qualificacao_PJ = ?, In_Forma_Tributacao = ?, "
                                           "In_Forma_Apuracao = ?, In_Refis = ?, In_Isencao_Reducao = ?, "
                                           "In_Lucro_Exploracao = ?, In_Trimestres_Periodo = ? Where In_Declaracao = ?"),
                            {QLatin1String(c.qualificacao), QLatin1String(c.forma), QLatin1String(c.apuracao),
                             QLatin1String(c.refis), QLatin1String(c.isencao), QLatin1String(c.exploracao),
                             QLatin1String(c.trimestres), id});
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                     db::dbOpenSnapshot, {id});
        Linha_Declaracao = LinhaBanco(rs);
        // Starts blank, so the rows without a code also pass when the calculation leaves the
        // argument untouched.
        QString codigo = QStringLiteral("  ");
        const std::optional<QString> valor = Calcula_Valor_Resumo(codigo);
        const std::string nome = std::string("qualificação ") + c.qualificacao + " forma " + c.forma + " apuração " +
                                 c.apuracao;
        EXPECT_EQ(codigo, QLatin1String(c.codigo)) << nome;
        // A missing amount turns into a word that matches no expected value, so it fails instead
        // of passing for zero.
        EXPECT_EQ(valor.value_or(QStringLiteral("fora")), QLatin1String(c.valor)) << nome;
    }
}

TEST_F(Resumo, TotalNegativoLevaOSinal) {
    // The half cent shows where rounding takes place. Rounding each quarter first would give 12.36
    // or 12.32; adding first gives exactly 12.34.
    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_LUCRO_ARBITRADO Set Linha_23 = -3.085 Where In_Declaracao = ?"), {id});
    // Clears the -8 that SetUp put in quarter 1, so that the four quarters are equal.
    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_LUCRO_ARBITRADO Set Linha_24 = 0 Where In_Declaracao = ?"), {id});
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Qualificacao_PJ = '1', In_Forma_Tributacao = '3', "
                                       "In_Trimestres_Periodo = '1111' Where In_Declaracao = ?"),
                        {id});
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {id});
    Linha_Declaracao = LinhaBanco(rs);
    // Starts empty here, so the "05" checked at the end must have been set by the calculation.
    QString codigo;
    // Four quarters of -3.085: -12.34, written as "-", nine zeros and 1234.
    EXPECT_EQ(Calcula_Valor_Resumo(codigo).value_or(QString()), QStringLiteral("-0000000001234"));
    EXPECT_EQ(codigo, QStringLiteral("05"));
}

} // namespace

// Field checks: CNPJ and CPF numbers, modulo-11 digits, dates, character classes.

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace {

// The text in porque is printed when a case fails, so the failure names the rule that was lost.
struct CasoNumero {
    const char* texto;
    bool valido;
    const char* porque;
};

// The first digit of 11222333000181 can be followed by hand. Weights 2 to 9 run from the right
// over 112223330001 and start again at 2, which sums to 102. The remainder by 11 is 3, and 11 - 3
// gives 8. With that 8 appended, the weights sum to 120, remainder 10, which gives the second
// digit 1.
TEST(ValidaCNPJ, JulgaNumerosReais) {
    const CasoNumero casos[] = {
        {"11222333000181", true, "check digits right"},
        {"33000167000101", true, "check digits right"},
        {"60701190000104", true, "check digits right"},
        {"11444777000161", true, "check digits right"},
        {"  11222333000181  ", true, "outer blanks are not part of the number"},
        {"11222333000182", false, "second check digit wrong"},
        {"11222333000171", false, "first check digit wrong"},
        {"11222333000081", false, "branch changed, digits no longer match"},
        {"1122233300018", false, "13 characters"},
        {"112223330001811", false, "15 characters"},
        {"1122233 000181", false, "inner blank"},
        {"00000000000000", false, "branch number 0000"},
        {"1122233300O181", false, "letter O in place of a zero"},
        {"11222333AB0181", false, "letters that the old check counted as zeros"},
        {"", false, "empty"},
    };
    for (const CasoNumero& c : casos)
        EXPECT_EQ(ValidaCNPJ(QString::fromLatin1(c.texto)), c.valido)
            << c.texto << ": " << c.porque;
}

TEST(ValidaCNPJ, RecusaFilial0000MesmoComDigitosCertos) {
    // 112223330000 has the check digits 0 and 9: right, but the branch is 0000.
    ASSERT_EQ(CalculaDigitoMod11(QStringLiteral("112223330000"), 13, 9), QStringLiteral("0"));
    // Here the weighted sum is 101, which leaves 2, and 11 - 2 is 9. These assertions come first
    // so that the final refusal can only be due to the branch number.
    ASSERT_EQ(CalculaDigitoMod11(QStringLiteral("1122233300000"), 14, 9), QStringLiteral("9"));
    // Position 13 passes through the special case for remainder 1: the sum is 100, 100 leaves 1
    // when divided by 11, and the digit is 0.
    ASSERT_TRUE(ConfereDigitoMod11(QStringLiteral("11222333000009"), 13, 9));
    ASSERT_TRUE(ConfereDigitoMod11(QStringLiteral("11222333000009"), 14, 9));
    EXPECT_FALSE(ValidaCNPJ(QStringLiteral("11222333000009")));
}

// For 52998224725 the weights 10 down to 2 give 295, which leaves 9, so the first check digit is
// 2. Eleven ones give 54, which leaves 10, so the digit is 1 again; only the all-zero number is
// refused as a repeated digit here.
TEST(ValidaCPF, JulgaNumerosReais) {
    const CasoNumero casos[] = {
        {"52998224725", true, "check digits right"},
        {"11144477735", true, "check digits right"},
        {"12345678909", true, "check digits right"},
        {"11111111111", true, "eleven equal non-zero digits: their digits come out right"},
        {"52998224726", false, "second check digit wrong"},
        {"52998224715", false, "first check digit wrong"},
        {"00000000000", false, "all zeros"},
        {"5299822472", false, "10 characters"},
        {"529982247250", false, "12 characters"},
        {"529 8224725", false, "inner blank"},
        {"52998224A25", false, "letter in place of a digit"},
        {"1114447773X", false, "letter as check digit"},
    };
    for (const CasoNumero& c : casos)
        EXPECT_EQ(ValidaCPF(QString::fromLatin1(c.texto)), c.valido) << c.texto << ": " << c.porque;
}

// The length without outer blanks selects the check: 11 characters go to the CPF rule and 14 to
// the CNPJ rule. Another length, or a null text, is refused.
TEST(ValidaCPFouCNPJ, EscolhePeloTamanho) {
    EXPECT_TRUE(ValidaCPFouCNPJ(QStringLiteral("52998224725")));
    EXPECT_TRUE(ValidaCPFouCNPJ(QStringLiteral("11222333000181")));
    // With its two blanks this text has 13 characters, so measuring before trimming would refuse
    // it.
    EXPECT_TRUE(ValidaCPFouCNPJ(QStringLiteral(" 52998224725 ")));
    EXPECT_FALSE(ValidaCPFouCNPJ(QStringLiteral("1122233300018"))); // 13
    EXPECT_FALSE(ValidaCPFouCNPJ(QString()));
}

TEST(DigitoMod11, PesosVoltamA2DepoisDoMaior) {
    // With top weight 3 the weights from position 4 down are 1, 2, 3, 2 (not 4):
    // "1114" sums 4 + 2 + 3 + 2 = 11.
    EXPECT_TRUE(ConfereDigitoMod11(QStringLiteral("1114"), 4, 3));
    // The same weights give 1 + 2 + 3 + 2 = 8, which is not a multiple of 11.
    EXPECT_FALSE(ConfereDigitoMod11(QStringLiteral("1111"), 4, 3));
    // The digit being computed is not in the text, so the weights begin at 2: 2 + 3 + 2 = 7, and
    // 11 - 7 = 4. If the weights went on to 4 instead of returning to 2, the sum would be 9 and
    // the digit 2.
    EXPECT_EQ(CalculaDigitoMod11(QStringLiteral("111"), 4, 3), QStringLiteral("4"));
}

// The computing and the checking routine must agree on this exception. For "6" the sum is 12 and
// 11 - 1 = 10 does not fit in one digit, so the digit becomes 0; the sum with that 0 is still 12,
// and the check has to accept it.
TEST(DigitoMod11, RestoUmSoComDigitoZero) {
    // "60": 0*1 + 6*2 = 12, remainder 1, and the checked digit is "0".
    EXPECT_TRUE(ConfereDigitoMod11(QStringLiteral("60"), 2, 9));
    // "61": 1 + 12 = 13, remainder 2.
    EXPECT_FALSE(ConfereDigitoMod11(QStringLiteral("61"), 2, 9));
    // A remainder of 10 or 11 makes the computed digit 0.
    EXPECT_EQ(CalculaDigitoMod11(QStringLiteral("6"), 2, 9), QStringLiteral("0"));
}

// Only six or eight digits are taken, day first, without separators or blanks, not even a trailing
// one. A two-digit year 00 counts as a common year, so 290200 is refused while 29022000 is
// accepted.
TEST(ValidaData, JulgaDatas) {
    const struct {
        const char* texto;
        bool valida;
    } casos[] = {
        {"31122008", true},
        {"010109", true},
        {"29022008", true},
        {"290208", true},
        {"29022000", true},
        {"28022009", true},
        {"29022009", false},
        {"31042008", false},
        {"30042008", true},
        {"00012008", false},
        {"01132008", false},
        {"01010000", false},
        {"000000", false},
        {"31/12/2008", false},
        {"3112200", false},
        {"311220088", false},
        {"3112", false},
        {"", false},
        {"31 12 08", false},
        {"01012008 ", false},
        // February of a year divisible by 100 but not by 400 has 28 days.
        {"29021900", false},
        {"290200", false},
        {"29022100", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaData(QString::fromLatin1(c.texto)), c.valida) << c.texto;
}

// The result names the later date: 1 for the first, 2 for the second. Zero stands for equal dates
// but also for input that cannot be compared, so it is no proof of equality.
TEST(ComparaDatas, ResultadoPelaOrdem) {
    const struct {
        const char* d1;
        const char* d2;
        int n, layout, resultado;
    } casos[] = {
        {"01012009", "31122008", 8, 0, 1},
        {"31122008", "01012009", 8, 0, 2},
        {"31122008", "31122008", 8, 0, 0},
        {"01/01/2009", "31/12/2008", 8, 1, 1},
        {"15/03/2008", "16/03/2008", 8, 1, 2},
        {"010109", "311208", 6, 0, 1},
        {"01012009", "311208", 8, 0, 0},   // different lengths
        {"", "31122008", 8, 0, 0},         // empty date
        {"01012009", "31122008", 7, 0, 0}, // n neither 6 nor 8
        {"01012009", "31122008", 8, 2, 0}, // unknown layout
    };
    // The argument n counts digits without the slashes: 01/01/2009 has ten characters and is
    // passed with 8. The year weighs before the day, since 01012009 is later than 31122008
    // although its text sorts lower.
    for (const auto& c : casos)
        EXPECT_EQ(ComparaDatas(QString::fromLatin1(c.d1), QString::fromLatin1(c.d2), c.n, c.layout),
                  c.resultado)
            << c.d1 << " " << c.d2;
}

// A leading minus is set aside: "-123" is class 6, "-abc" is judged as letters, and "-" alone is
// like empty text. Elsewhere a minus puts the text in class 4, as do a point and accented letters.
// Blanks count with the letters, so " 12" is a mixture, class 2, unless the text is nothing but
// blanks.
TEST(ClassificaCaracteres, ClassesDosTextos) {
    const struct {
        const char* texto;
        int classe;
    } casos[] = {
        {"0123456789", 1}, {"-123", 6}, {"ABC def", 3}, {"ABC123", 2}, {"12-3", 4}, {"ação", 4},
        {"12.5", 4},       {"   ", 5},  {"", 0},        {"-", 0},      {"-abc", 3}, {" 12", 2},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ClassificaCaracteres(QString::fromUtf8(c.texto)), c.classe) << c.texto;
}

TEST(TamanhoSemBrancos, SoBrancosDasPontas) {
    // The blank between a and b counts, which makes 3.
    EXPECT_EQ(TamanhoSemBrancos(QStringLiteral("  a b  ")), 3);
    EXPECT_EQ(TamanhoSemBrancos(QStringLiteral("    ")), 0);
}

class CriticasNoBanco : public ::testing::Test {
  protected:
    void SetUp() override { Banco_Dados = pasta.abre(); }
    void TearDown() override { Banco_Dados.Close(); }
    teste::PastaPrograma pasta;
};

TEST_F(CriticasNoBanco, ExisteUF) {
    EXPECT_TRUE(ExisteUF(QStringLiteral("SP")));
    EXPECT_TRUE(ExisteUF(QStringLiteral("DF")));
    EXPECT_FALSE(ExisteUF(QStringLiteral("XX")));
    // The value must be treated as data. Pasted between quotes into the query, it would close the
    // literal and add a condition that is true for all rows.
    EXPECT_FALSE(ExisteUF(QStringLiteral("SP' Or '1'='1")));
}

// The answer depends on the list's current row: a country is repeated when the first row that
// holds it is another row. That is why 105, held only by row 2, counts as repeated while the list
// stands on row 1, and an absent country does not.
TEST_F(CriticasNoBanco, PaisRepetidoDecideOPrimeiroComOPais) {
    Banco_Dados.Execute(QStringLiteral("Create Table LISTA_PAISES (N INTEGER, Co_Pais TEXT(3))"));
    for (const auto& [n, pais] : {std::pair{1, "249"}, {2, "105"}, {3, "249"}, {4, "160"}})
        Banco_Dados.Execute(QStringLiteral("Insert into LISTA_PAISES VALUES(?, ?)"),
                            {n, QString::fromLatin1(pais)});
    // The order by N fixes which row comes first; without it the expected answers would rest on
    // the order the database happens to return.
    db::Recordset lista = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from LISTA_PAISES Order By N"), db::dbOpenDynaset);

    // On row 1: the first row with 249 is this one.
    EXPECT_FALSE(PaisRepetido(QStringLiteral("249"), lista));
    EXPECT_TRUE(PaisRepetido(QStringLiteral("105"), lista));
    EXPECT_FALSE(PaisRepetido(QStringLiteral("999"), lista));
    // On row 3: another row (1) already holds 249.
    lista.MoveNext();
    lista.MoveNext();
    EXPECT_TRUE(PaisRepetido(QStringLiteral("249"), lista));
    // The search must not move the caller's cursor, which would otherwise go on editing or reading
    // another row.
    EXPECT_EQ(lista.Valor(QStringLiteral("N")).toInt(), 3); // the list's own row stays
}

} // namespace

// The frame: which rule set each sheet code reaches under the declaration's choices,
// the sheets without rules, the primitives every rule set is written in, and the
// error path.

#include "cruzadas_teste.h"

#include "import/cruzadas_primitivas.h"

using namespace importacao;

namespace {

// The pointers are captured as they are, not copied to strings, so the arguments must outlive the
// returned function; string literals do.
Ajuste Com(const char* q, const char* rtt)
{
    return [q, rtt](RegDeclaracao& d) {
        d.In_Qualificacao_PJ = q;
        d.In_Optante_RTT = rtt;
    };
}

// The three choices that pick among the rule sets of sheet 14. They share one type, so swapped
// arguments still compile: the order is exemption, Refis, foreign profit.
Ajuste Catorze(const char* isencao, const char* refis, const char* exterior)
{
    return [=](RegDeclaracao& d) {
        d.In_Isencao_Reducao = isencao;
        d.In_Refis = refis;
        d.In_Lucro_Exterior = exterior;
    };
}

// The entity type matters to the rows of sheet 37, where form "7" with "12" reaches a set of its
// own, while "7" with "11" and "6" with "12" reach the common one. The rows of sheet 51 vary the
// form alone and keep "00".
Ajuste Forma(const char* forma, const char* entidade = "00")
{
    return [=](RegDeclaracao& d) {
        d.In_Forma_Tributacao = forma;
        d.In_Tipo_Entidade_Imunes_Isentas = entidade;
    };
}

} // namespace

// Compares function pointers without running a rule, so no database or fixture is needed.
TEST(DespachoCruzadas, CadaLinhaChegaASuaRegra)
{
    // A null ajuste keeps the defaults set in the loop; a null regras means the sheet has rules,
    // but none under these choices, as sheet 08 with RTT "1". The letter of the code does not
    // always decide: "51B" under form "2" reaches Regras_51A, and "51A" under form "6" reaches
    // Regras_51B.
    const struct {
        const char* ficha;
        Ajuste ajuste;
        RegraCruzada regras;
    } casos[] = {
        {"02", nullptr, Regras_02},
        {"04A", nullptr, Regras_04},
        {"04C", nullptr, Regras_04},
        {"06B", nullptr, Regras_06},
        {"08", Com("1", "0"), Regras_08},
        {"08", Com("1", "1"), nullptr},
        {"09A", Com("2", "0"), Regras_09_Geral},
        {"09A", Com("2", "1"), nullptr},
        {"09B", Com("1", "0"), Regras_09_Qualificacao1},
        {"09C", Com("1", "1"), Regras_09_Qualificacao1_RTT},
        {"11", nullptr, Regras_11},
        {"12A", Com("2", "0"), Regras_12_Geral},
        {"12B", Com("1", "0"), Regras_12_Qualificacao1},
        {"14A", Catorze("1", "0", "1"), Regras_14_Isencao_LucroExterior},
        {"14A", Catorze("1", "1", "0"), Regras_14_Isencao},
        {"14B", Catorze("0", "1", "1"), Regras_14_Refis_LucroExterior},
        {"14B", Catorze("0", "0", "1"), Regras_14_Geral},
        {"14B", Catorze("0", "1", "0"), Regras_14_Geral},
        {"14A", Catorze("2", "1", "1"), nullptr},
        {"16", nullptr, Regras_16},
        {"17", Com("1", "0"), Regras_17_Geral},
        {"17", Com("1", "1"), Regras_17_RTT},
        {"17", Com("2", "0"), Regras_17_Qualificacao23},
        {"17R", Com("3", "1"), Regras_17_Qualificacao23_RTT},
        {"18A", nullptr, Regras_18},
        {"19", nullptr, Regras_19},
        {"20", nullptr, Regras_20},
        {"21", nullptr, Regras_21},
        {"22", nullptr, Regras_22},
        {"28", nullptr, Regras_28},
        {"30", nullptr, Regras_30},
        {"31", nullptr, Regras_31},
        {"32", nullptr, Regras_32},
        {"33", nullptr, Regras_33},
        {"34", nullptr, Regras_34},
        {"37A", Forma("7", "12"), Regras_37_Linhas92a106},
        {"37C", Forma("7", "11"), Regras_37},
        {"37B", Forma("6", "12"), Regras_37},
        {"41", nullptr, Regras_41},
        {"42", nullptr, Regras_42_44},
        {"44", nullptr, Regras_42_44},
        {"43", nullptr, Regras_43_45},
        {"45", nullptr, Regras_43_45},
        {"50", nullptr, Regras_50},
        {"51A", Forma("1"), Regras_51A},
        {"51B", Forma("2"), Regras_51A},
        {"51A", Forma("6"), Regras_51B},
        {"51B", Forma("7"), Regras_51B},
        {"52", nullptr, Regras_52},
        {"53", nullptr, Regras_53},
        {"54", nullptr, Regras_54},
        {"55", nullptr, Regras_55},
        {"56", nullptr, Regras_56},
        {"57", nullptr, Regras_57},
        {"58", nullptr, Regras_58},
        {"59", nullptr, Regras_59},
        {"60", nullptr, Regras_60},
        {"61A", nullptr, Regras_61},
        {"61B", nullptr, Regras_61},
        {"62B", nullptr, Regras_62},
        {"64", nullptr, Regras_64},
    };
    for (const auto& c : casos) {
        // A new declaration for each row, so that the choices of one row cannot leak into the
        // next.
        RegDeclaracao d;
        d.In_Qualificacao_PJ = "1";
        d.In_Forma_Tributacao = "1";
        // Calling an empty std::function throws, and a row with nullptr holds one.
        if (c.ajuste)
            c.ajuste(d);
        EXPECT_EQ(Escolhe_Regras(QLatin1String(c.ficha), d), c.regras) << c.ficha;
    }
    // Checked on a declaration with no choices set; the empty code at the end must give null too,
    // not a failure.
    for (const char* semRegra : {"01", "03", "05A", "07", "10", "13", "15", "23", "24", "25", "26", "27", "29A",
                                 "35", "36A", "38", "39", "40", "46", "47", "48", "49", "63", ""})
        EXPECT_EQ(Escolhe_Regras(QLatin1String(semRegra), RegDeclaracao()), nullptr) << semRegra;
}

// The row belongs to the table of sheet 41 and merely serves as a record to pass along, since
// sheet 63 has no rule set to read it.
TEST_F(CruzadasTeste, FichaSemRegraNaoMexeNoRegistro)
{
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("PJ_COMERCIO_ELETRONICO"), db::dbOpenTable);
    rs.AddNew();
    // Both starting values are needed: with true alone, a run that set the flag to true would look
    // the same as one that left it untouched.
    for (bool valido : {true, false}) {
        exec->RegistroValido = valido;
        exec->Dic_Ficha_Atual = nullptr; // not even read
        Criticas_Cruzadas(*exec, QStringLiteral("63"), rs);
        EXPECT_EQ(exec->RegistroValido, valido);
        EXPECT_TRUE(exec->problemas.isEmpty());
    }
    rs.CancelUpdate();
}

// Two ways a check can break off halfway. In both, the exception must reach the caller and the
// record must end up refused, or a caller that catches the failure could store a row whose rules
// never finished.
TEST_F(CruzadasTeste, DicionarioSemOPrimeiroCampoOuBancoEmFalhaRecusamERepassamAFalha)
{
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("PJ_COMERCIO_ELETRONICO"), db::dbOpenTable);
    rs.AddNew();
    rs.Fields(QStringLiteral("In_Declaracao")) = Declaracao_Atual.In_Declaracao;
    rs.Fields(QStringLiteral("Co_Pais")) = QStringLiteral("249");

    // value() gives a copy, so the change below leaves the fixture's dictionary whole for the
    // second half of the test.
    entrega::DicionarioFicha truncado = dicionarios.value(QStringLiteral("41"));
    truncado.priCpoLayout = 99;
    // Points at a local variable while exec belongs to the fixture, so it is pointed back at the
    // hash's entry before the next check.
    exec->Dic_Ficha_Atual = &truncado;
    exec->RegistroValido = true;
    EXPECT_THROW(Criticas_Cruzadas(*exec, QStringLiteral("41"), rs), db::Erro);
    EXPECT_FALSE(exec->RegistroValido);

    // The count of sheet 41 fails when its table is gone: the failure reaches the
    // run (which rolls back) and the half-checked row is refused.
    exec->Dic_Ficha_Atual = &dicionarios[QStringLiteral("41")];
    // Back to true, since the first half left it false and the last check of the flag would then
    // prove nothing.
    exec->RegistroValido = true;
    // The recordset was opened before the rename, so the pending row is still at hand when the
    // rule's own query no longer finds the table.
    Banco_Dados.Execute(QStringLiteral("Alter Table PJ_COMERCIO_ELETRONICO Rename To PJ_OUTRA"));
    EXPECT_THROW(Criticas_Cruzadas(*exec, QStringLiteral("41"), rs), db::Erro);
    EXPECT_FALSE(exec->RegistroValido);
    // A database failure travels as an exception and leaves no entry among the issues of the
    // record.
    EXPECT_TRUE(exec->problemas.isEmpty());
}

// In the first case "a'b" is stored, its repeat is counted and refused with 900995/07, and a lone
// quote matches nothing. In the second, "' Or 1" passes beside the stored "000181" because it
// equals no stored value, and is refused with 900017/07 once it has been stored itself.
TEST_F(CruzadasTeste, ContagensTomamOValorComoDadoMesmoComAspas)
{
    // Values that would break or widen a query pasted together: each is counted only
    // against an equal stored value.
    Roda({
        {"aspas no país", nullptr,
         {{"41", {{"Co_Pais", "a'b"}}, ""}, {"41", {{"Co_Pais", "a'b"}}, "900995/07"}, {"41", {{"Co_Pais", "'"}}, ""}}},
        {"texto de SQL no estabelecimento", nullptr,
         {{"60", {{"Nu_CNPJ_Estabelecimento", "000181"}}, ""},
          {"60", {{"Nu_CNPJ_Estabelecimento", "' Or 1"}}, ""},
          {"60", {{"Nu_CNPJ_Estabelecimento", "' Or 1"}}, "900017/07"}}},
    });
}

TEST(PrimitivasCruzadas, CodigosRaizesDatas)
{
    // Reading stops at the first character that is not a digit, so "3x" gives 3, while a leading
    // letter, blank or sign gives 0. A result of 0 therefore does not tell a zero from a text
    // without a number.
    const struct {
        const char* texto;
        int numero;
    } numeros[] = {{"17", 17}, {"05", 5}, {"3x", 3}, {"x3", 0}, {"", 0}, {" 4", 0}, {"-2", 0}};
    for (const auto& n : numeros)
        EXPECT_EQ(ValorNumerico(QLatin1String(n.texto)), n.numero) << n.texto;

    EXPECT_TRUE(Branco(QStringLiteral("   ")));
    EXPECT_FALSE(Branco(QStringLiteral(" 0 ")));
    EXPECT_EQ(Raiz(QStringLiteral("11222333000181")), QStringLiteral("11222333"));
    // Blanks around the digits are ignored, blanks between them are not, and a text of blanks
    // alone does not count as digits.
    EXPECT_TRUE(SoDigitos(QStringLiteral(" 0123 ")));
    EXPECT_FALSE(SoDigitos(QStringLiteral("01 23")));
    EXPECT_FALSE(SoDigitos(QStringLiteral("  ")));

    // The dates are day, month, year, so comparing them as plain text would go wrong: "01012009"
    // sorts before "31122008" but is the later day. Equal dates are neither before nor after. A
    // blank on either side makes both answers false, so a false DataDepois does not mean "on or
    // before".
    const struct {
        const char* a;
        const char* b;
        bool depois;
        bool antes;
    } datas[] = {
        {"01012009", "31122008", true, false},
        {"31122008", "31122008", false, false},
        {"30112008", "01122008", false, true},
        {"", "01122008", false, false},
        {"01122008", "        ", false, false},
    };
    for (const auto& d : datas) {
        EXPECT_EQ(DataDepois(QLatin1String(d.a), QLatin1String(d.b)), d.depois) << d.a << " " << d.b;
        EXPECT_EQ(DataAntes(QLatin1String(d.a), QLatin1String(d.b)), d.antes) << d.a << " " << d.b;
    }
}

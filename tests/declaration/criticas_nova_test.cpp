// The rules of the new-declaration window: its lists, the completeness check, the
// field checks and the checks of Ok.

#include "declaracao_teste.h"

#include "data/banco_dados.h"
#include "declaration/criticas_nova.h"

namespace {

// The refused rows fail in different ways: twelve zeros, a wrong last digit, eleven characters
// instead of twelve, and a letter where the first check digit belongs. An empty number passes, so
// a caller that needs one has to ask for it apart.
TEST(Recibo, NumeroRetificado) {
    const QString bom = Recibo_Valido(QStringLiteral("1234567890"));
    QString segundoErrado = bom;
    // Turns the last digit into '0', or into '1' when it already is '0', so it differs from the
    // right one whatever Recibo_Valido computed. The first check digit stays right and the row
    // fails on the second alone.
    segundoErrado[11] = QLatin1Char(segundoErrado[11] == QLatin1Char('0') ? '1' : '0');
    const struct {
        QString numero;
        const char* codigo;
    } casos[] = {
        {bom, ""},
        {QString(), ""},
        {QStringLiteral("000000000000"), "000055"},
        {segundoErrado, "000055"},
        {bom.left(11), "000055"},
        {bom.left(10) + QStringLiteral("A1"), "000055"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Critica_Recibo(c.numero), QLatin1String(c.codigo)) << c.numero.toStdString();
}

// In these rows "2" is offered from the second quarter on, "1" joins it when Refis is "1", and "4"
// appears in the row of form 9. "3" is missing from the last quarter of the period and from those
// after it: with a period ending 3112 that is the fourth, with one ending 3005 (30 May) already
// the second.
TEST_F(DeclaracaoTeste, RegimesOferecidosPorTrimestre) {
    const struct {
        const char* forma;
        const char* refis;
        const char* situacao;
        const char* fim;
        QStringList q1, q2, q3, q4;
    } casos[] = {
        {"8", "0", "0", "3112", {"0", "3"}, {"0", "2", "3"}, {"0", "2", "3"}, {"0", "2"}},
        {"9", "1", "0", "3112", {"0", "3", "4"}, {"0", "1", "2", "3", "4"}, {"0", "1", "2", "3", "4"}, {"0", "1", "2", "4"}},
        {"8", "0", "1", "3005", {"0", "3"}, {"0", "2"}, {"0", "2"}, {"0", "2"}},
        {"8", "1", "1", "3005", {"0", "3"}, {"0", "1", "2"}, {"0", "1", "2"}, {"0", "1", "2"}},
    };
    for (const auto& c : casos) {
        // Escolhas has no parameter for Refis, so it is set on the returned copy.
        RegNovaDeclaracao d = Escolhas(CNPJ_A, c.forma, "0", "1", c.situacao, "0", "0101", c.fim);
        d.In_Refis = c.refis;
        EXPECT_EQ(Codigos_ApuracaoTrimestral(d, 1), c.q1) << c.forma << c.refis << c.situacao;
        EXPECT_EQ(Codigos_ApuracaoTrimestral(d, 2), c.q2) << c.forma << c.refis << c.situacao;
        EXPECT_EQ(Codigos_ApuracaoTrimestral(d, 3), c.q3) << c.forma << c.refis << c.situacao;
        EXPECT_EQ(Codigos_ApuracaoTrimestral(d, 4), c.q4) << c.forma << c.refis << c.situacao;
    }
}

// The codes each qualification list offers, read through the list's own statement:
// forms 1, 3 and 4 every qualification, forms 2, 5, 8 and 9 and Refis "0", "1" and "4";
// form 6 the immune types "01" to "03", form 7 the exempt types "04" to "12", and
// with Refis not "06", "11" and "12"; both end with "99", the other entities.
TEST_F(DeclaracaoTeste, CodigosDasListasDeQualificacao) {
    // The expected codes are one text separated by spaces, so their order counts as well.
    const struct {
        const char* forma;
        const char* refis;
        const char* codigos;
    } casos[] = {
        {"1", "0", "0 1 2 3 4"},
        {"3", "0", "0 1 2 3 4"},
        {"4", "0", "0 1 2 3 4"},
        {"1", "1", "0 1 4"},
        {"2", "0", "0 1 4"},
        {"5", "0", "0 1 4"},
        {"8", "0", "0 1 4"},
        {"9", "1", "0 1 4"},
        {"6", "0", "01 02 03 99"},
        {"6", "1", "01 02 03 99"},
        {"7", "0", "04 05 06 07 08 09 10 11 12 99"},
        {"7", "1", "04 05 07 08 09 10 99"},
        {"0", "0", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Codigos_Qualificacao(Banco_Dados, QLatin1String(c.forma), QLatin1String(c.refis)).join(u' '),
                  QLatin1String(c.codigos))
            << c.forma << " Refis " << c.refis;
    // Form "0" gives no statement at all: the empty list of its row above does not come from a
    // query that found nothing.
    QVariantList p;
    EXPECT_TRUE(Fonte_Qualificacao(QStringLiteral("0"), QStringLiteral("0"), p).isEmpty());
}

// Starts from a complete declaration that enables Ok, then tries others with one thing missing or
// wrong. What the window holds comes in two parts: the choices in the record, and in e the CNPJ
// and whether each of the two questions was answered.
TEST_F(DeclaracaoTeste, CompletudeHabilitaOk) {
    EstadoJanelaNova e;
    e.cnpj = CNPJ_A;
    e.csll15Escolhida = e.rttEscolhida = true;
    // Answers "2" to both questions; "0" counts as no answer in ChecagensDoOk.
    const auto respondida = [](RegNovaDeclaracao d) {
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "2";
        d.In_Optante_RTT = "2";
        return d;
    };
    const RegNovaDeclaracao real = respondida(Escolhas(CNPJ_A, "1", "1", "1"));
    EXPECT_TRUE(Ok_Habilitado(real, e));

    // Escolhas leaves the arbitrated quarters at "0000" unless told otherwise, so none is marked
    // here.
    RegNovaDeclaracao semArbitrado = respondida(Escolhas(CNPJ_A, "4", "2", "1"));
    EXPECT_FALSE(Ok_Habilitado(semArbitrado, e)) << "form 4 needs an arbitrated quarter";

    // Set by hand and not through Escolhas, which would fill in a valid receipt number.
    // Critica_Recibo accepts an empty number, so it is this check that holds back a rectifying
    // declaration without one.
    RegNovaDeclaracao retificadora = real;
    retificadora.In_Retificadora = "1";
    retificadora.Nu_RecDecRetificada = QString();
    EXPECT_FALSE(Ok_Habilitado(retificadora, e));

    RegNovaDeclaracao invertido = real;
    invertido.Da_Periodo_Inicial = "0108";
    invertido.Da_Periodo_Final = "3106";
    EXPECT_FALSE(Ok_Habilitado(invertido, e));

    // Form 3 does not ask the RTT question: an answer there blocks, none passes.
    RegNovaDeclaracao arbitrado = Escolhas(CNPJ_A, "3", "0", "1");
    arbitrado.In_PJ_Sujeita_Aliquota_CSLL_15 = "1";
    // The same record is tried with both states: In_Optante_RTT is left alone, so what makes the
    // difference is the flag rttEscolhida.
    EstadoJanelaNova semRtt = e;
    semRtt.rttEscolhida = false;
    EXPECT_TRUE(Ok_Habilitado(arbitrado, semRtt));
    EXPECT_FALSE(Ok_Habilitado(arbitrado, e));

    // The last digit is 2 where CNPJ_A has 1, so the check digits fail. The record still carries
    // CNPJ_A: the number judged is the one in the state.
    EstadoJanelaNova cnpjRuim = e;
    cnpjRuim.cnpj = QStringLiteral("11222333000182");
    EXPECT_FALSE(Ok_Habilitado(real, cnpjRuim));
}

TEST_F(DeclaracaoTeste, ChecagensDoOk) {
    // Takes the record by value and returns the changed copy. marcadas names further one-character
    // fields to set to "1", as pointers to members, for choices that Escolhas has no parameter
    // for.
    const auto com = [](RegNovaDeclaracao d, const char* csll, const char* rtt,
                        std::initializer_list<Fixo<1> RegNovaDeclaracao::*> marcadas = {}) {
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = csll;
        d.In_Optante_RTT = rtt;
        for (auto m : marcadas)
            d.*m = "1";
        return d;
    };
    // The regimes text has one character per quarter. "3000" has a regime in one quarter and form
    // 8 refuses it; form 9 refuses "3200", with two different ones, under the same code. "3322"
    // passes for form 8. "2233" asks for "2" in the first quarter and "3" in the fourth, where
    // RegimesOferecidosPorTrimestre does not find them, and "3220" leaves the fourth quarter of a
    // full-year period without a regime.
    const struct {
        const char* caso;
        RegNovaDeclaracao d;
        const char* codigo;
        const char* controle; // the control named by "000169"
    } casos[] = {
        {"real respondida", com(Escolhas(CNPJ_A, "1", "1", "1"), "2", "2"), "", ""},
        {"sem CSLL 15", com(Escolhas(CNPJ_A, "1", "1", "1"), "0", "2"), "000115", ""},
        {"sem RTT", com(Escolhas(CNPJ_A, "2", "0", "1"), "1", "0"), "000117", ""},
        {"RTT onde nao se pergunta", com(Escolhas(CNPJ_A, "3", "0", "1"), "1", "1"), "999999", ""},
        {"imune desobrigada sem respostas", com(Escolhas(CNPJ_A, "6", "3", "01"), "0", "0"), "", ""},
        {"imune anual sem CSLL", com(Escolhas(CNPJ_A, "6", "1", "01"), "0", "1"), "000115", ""},
        {"8 com um so regime", com(Escolhas(CNPJ_A, "8", "0", "1", "0", "0", "0101", "3112", "3000"), "2", "2"), "000141", ""},
        {"9 com dois regimes", com(Escolhas(CNPJ_A, "9", "0", "1", "0", "0", "0101", "3112", "3200"), "2", "2"), "000141", ""},
        {"8 valida", com(Escolhas(CNPJ_A, "8", "0", "1", "0", "0", "0101", "3112", "3322"), "2", "2"), "", ""},
        {"8 combinacao ausente", com(Escolhas(CNPJ_A, "8", "0", "1", "0", "0", "0101", "3112", "2233"), "2", "2"), "000168", ""},
        {"8 trimestre do periodo sem regime", com(Escolhas(CNPJ_A, "8", "0", "1", "0", "0", "0101", "3112", "3220"), "2", "2"),
         "000168", ""},
        {"cooperativa presumida", com(Escolhas(CNPJ_A, "2", "2", "4"), "2", "2"), "", ""},
        {"cooperativa real com Refis", com(Escolhas(CNPJ_A, "1", "1", "4"), "2", "2"), "", ""},
        {"isenta do tipo 04", com(Escolhas(CNPJ_A, "7", "1", "04"), "2", "2"), "", ""},
        {"imune do tipo 03", com(Escolhas(CNPJ_A, "6", "2", "03"), "2", "2"), "", ""},
        // What only the import's rules refuse: the choice to change is named.
        {"imune do tipo 04", com(Escolhas(CNPJ_A, "6", "1", "04"), "2", "2"), "000169", "cboQualificacao"},
        {"isenta do tipo 13", com(Escolhas(CNPJ_A, "7", "1", "13"), "2", "2"), "000169", "cboQualificacao"},
        {"qualificacao 5", com(Escolhas(CNPJ_A, "1", "1", "5"), "2", "2"), "000169", "cboQualificacao"},
        {"presumido: a apuracao trimestral vem do periodo", com(Escolhas(CNPJ_A, "2", "1", "1"), "2", "2"), "", ""},
        {"imune sem apuracao", com(Escolhas(CNPJ_A, "6", "0", "01"), "0", "0"), "000169", "cboApuracao"},
        {"real com arbitramento sem trimestre", com(Escolhas(CNPJ_A, "4", "1", "1"), "2", "2"), "000169",
         "fraArbitramento"},
        {"qualificacao 2 exportadora",
         com(Escolhas(CNPJ_A, "1", "1", "2"), "2", "2", {&RegNovaDeclaracao::In_Pj_Com_Exportadora}), "000169",
         "chkPjComExportadora"},
        {"imune com doacoes", com(Escolhas(CNPJ_A, "6", "1", "01"), "2", "2", {&RegNovaDeclaracao::In_Doacoes_Eleitorais}),
         "000169", "chkFichas2"},
    };
    for (const auto& c : casos) {
        // Fresh in each turn, so the rows without a control also show that accepted combinations
        // and the other codes leave it empty.
        QString controle;
        EXPECT_EQ(Critica_Combinacao(c.d, &controle), QLatin1String(c.codigo)) << c.caso;
        EXPECT_EQ(controle, QLatin1String(c.controle)) << c.caso;
    }
}

// Dates are day and month, ddmm. One record is changed step by step, so each expectation depends
// on the assignments above it and the lines cannot be reordered freely.
TEST_F(DeclaracaoTeste, ChecagensDasDatas) {
    RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "1", "1", "0", "0", "0101");
    EXPECT_EQ(Critica_Data_Inclusao(d, QStringLiteral("0101")), "000225");
    // 31 February: a day that does not exist has a code of its own, apart from the one 1 January
    // gets above.
    EXPECT_EQ(Critica_Data_Inclusao(d, QStringLiteral("3102")), "000210");
    EXPECT_EQ(Critica_Data_Inclusao(d, QStringLiteral("0107")), "");
    d.Da_Periodo_Inicial = "0103";
    EXPECT_EQ(Critica_Data_Inclusao(d, QStringLiteral("0102")), "000220");
    EXPECT_EQ(Critica_Periodo_Inicial(d, QStringLiteral("3002")), "000030");
    d.Da_Periodo_Final = "3006";
    EXPECT_EQ(Critica_Periodo_Inicial(d, QStringLiteral("0107")), "000025");
    // A start on 1 July was just refused as later than the end, 30 June. With 01/06/2008 stored it
    // is later than that date too, and this refusal wins; form "7" then gives the same situation
    // another code, 000090.
    d.Da_Desenquadramento = "01062008";
    EXPECT_EQ(Critica_Periodo_Inicial(d, QStringLiteral("0107")), "000220");
    d.In_Forma_Tributacao = "7";
    EXPECT_EQ(Critica_Periodo_Inicial(d, QStringLiteral("0107")), "000090");

    // Situation "1" dates the event on the last day of the period in the exercise year,
    // 30/06/2009. The period starts on 3 January, so 2 January is too early for the event and,
    // further down, for the Desenquadramento.
    RegNovaDeclaracao e = Escolhas(CNPJ_A, "7", "1", "01", "1", "0", "0301", "3006");
    EXPECT_EQ(Critica_Data_Evento(e, QStringLiteral("0201")), "000025");
    EXPECT_EQ(Critica_Data_Evento(e, QStringLiteral("3102")), "000020");
    // With 01/06/2009 stored, an event on 1 May comes before it. The other way round, 1 July is
    // refused as later than 30 June, while 1 June lies inside the period and passes.
    e.Da_Desenquadramento = "01062009";
    EXPECT_EQ(Critica_Data_Evento(e, QStringLiteral("0105")), "000027");
    EXPECT_EQ(Critica_Data_Desenquadramento(e, QStringLiteral("0107")), "000120");
    EXPECT_EQ(Critica_Data_Desenquadramento(e, QStringLiteral("0201")), "000090");
    EXPECT_EQ(Critica_Data_Desenquadramento(e, QStringLiteral("0106")), "");
}

} // namespace

// Sheet 56, investment funds and clubs: the checks in both situations of the
// declaration, on a database whose year is 2011, so that a year written into the
// program would show; one row per CNPJ root.

#include "lista_teste.h"

#include "special_sheets/fci_rotinas.h"
#include "special_sheets/formata_celula.h"

namespace {

class Fundos : public ListaTeste {
  protected:
    // The year goes into the HEADER row and into the globals, so that both sources agree, and this
    // happens before Abre opens the declaration.
    void SetUp() override {
        DeclaracaoTeste::SetUp();
        Banco_Dados.Execute(QStringLiteral("Update HEADER Set AnoCalendario = '2011', AnoExercicio = '2012'"));
        AnoCalendarioAtual = QStringLiteral("2011");
        AnoExercicioAtual = QStringLiteral("2012");
        Modo_Edicao = QStringLiteral("Edicao");
        Abre(Escolhas(CNPJ_A, "1", "1", "1"));
    }
    // The defaults are the smallest amounts that pass: one holder, one quota and one cent of net
    // worth. Dates are day, month and year in eight digits with no separators, and an empty
    // closing date means the fund is still open.
    static QVariantMap Fundo(const QString& cnpj, const QString& abertura, const QString& encerramento,
                             double quotistas = 1, double quotas = 1, double patrimonio = 0.01) {
        return {{"Nu_CNPJ_Fundo", cnpj},        {"Nu_Quotista", quotistas},
                {"Nu_Quotas", quotas},          {"Va_Patrimonio", patrimonio},
                {"Da_Abertura", abertura},      {"Data_Encerramento", encerramento}};
    }
};

// After one fund is stored, the cases call the family's check directly instead of going through
// Ok. Nothing they accept is saved, so the same CNPJ can serve case after case without being
// refused as a repeated root.
TEST_F(Fundos, CriticasPorSituacao) {
    const QString F = QStringLiteral("60646195000173");
    struct Caso {
        bool especial;
        const char* nome;
        QVariantMap campos;
        const char* codigo; // empty: accepted
        const char* campo;
        // An empty text is contained in every message, so cases that leave it out check only the
        // code and the field.
        const char* texto = ""; // part of the message shown
    };
    // Both ends of the period are inside it: in 2011 a closing on 01/01 or 31/12 passes, while
    // 31/12/2010 and 01/01/2012 are refused with different codes. Closing on the opening day also
    // passes. A late opening has its own code in each situation, 560130 in the normal one and
    // 560090 after an event.
    const Caso casos[] = {
        {false, "sem cnpj", Fundo("", "01012011", ""), "560010", "Nu_CNPJ_Fundo"},
        {false, "cnpj inválido", Fundo("60646195000172", "01012011", ""), "560020", "Nu_CNPJ_Fundo"},
        {false, "raiz do declarante", Fundo("11222333000262", "01012011", ""), "560025", "Nu_CNPJ_Fundo"},
        {false, "raiz de outro fundo", Fundo("33000167000292", "01012011", ""), "560028", "Nu_CNPJ_Fundo"},
        {false, "sem quotistas", Fundo(F, "01012011", "", 0), "560030", "Nu_Quotista"},
        {false, "sem quotas", Fundo(F, "01012011", "", 1, 0), "560040", "Nu_Quotas"},
        {false, "sem patrimônio", Fundo(F, "01012011", "", 1, 1, 0), "560050", "Va_Patrimonio"},
        {false, "sem abertura", Fundo(F, "", ""), "560060", "Da_Abertura"},
        {false, "abertura 31/02", Fundo(F, "31022011", ""), "560070", "Da_Abertura"},
        {false, "encerramento curto", Fundo(F, "01012011", "0101201"), "560080", "Data_Encerramento"},
        {false, "abertura no ano da declaração", Fundo(F, "15062011", ""), "", ""},
        {false, "abertura no último dia do ano", Fundo(F, "31122011", ""), "", ""},
        {false, "abertura no ano seguinte", Fundo(F, "01012012", ""), "560130", "Da_Abertura", "31/12/2011"},
        {false, "encerramento antes do período", Fundo(F, "01012000", "31122010"), "560100", "Data_Encerramento"},
        {false, "encerramento no primeiro dia", Fundo(F, "01012000", "01012011"), "", ""},
        {false, "encerramento no último dia", Fundo(F, "01012000", "31122011"), "", ""},
        {false, "encerramento após o período", Fundo(F, "01012000", "01012012"), "560110", "Data_Encerramento",
         "2011"},
        {false, "encerramento antes da abertura", Fundo(F, "02062011", "01062011"), "560120", "Data_Encerramento"},
        {false, "encerramento na abertura", Fundo(F, "02062011", "02062011"), "", ""},
        // A special situation: event on 30/06/2012, the period 01/01 to 30/06 of 2012.
        {true, "abertura na data do evento", Fundo(F, "30062012", ""), "", ""},
        {true, "abertura após o evento", Fundo(F, "01072012", ""), "560090", "Da_Abertura"},
        {true, "encerramento antes do período", Fundo(F, "01012000", "31122011"), "560100", "Data_Encerramento"},
        {true, "encerramento no fim do período", Fundo(F, "01012000", "30062012"), "", ""},
        {true, "encerramento após o período", Fundo(F, "01012000", "01072012"), "560110", "Data_Encerramento"},
    };
    ListaRegistros l(Familia_FCI());
    l.Carrega_Ficha();
    l.Inclui_Registro();
    // This is the fund that the repeated-root case meets: 33000167000292 is another CNPJ, but it
    // shares the root 33000167.
    ASSERT_TRUE(l.Confirma_Registro(Fundo(QStringLiteral("33000167000101"), "01012011", "")).gravado);
    const Familia& f = l.Descricao();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All three fields are set for every case, so a special situation leaves nothing behind
        // for the next one. The end of the period is day and month only, 3006 or 3112.
        Declaracao_Atual.In_Situacao_Declaracao = c.especial ? "1" : "0";
        Declaracao_Atual.Da_Evento = c.especial ? "30062012" : "00000000";
        Declaracao_Atual.Da_Periodo_Final = c.especial ? "3006" : "3112";
        const std::optional<FalhaCritica> falha = f.critica(l, c.campos);
        // The assertion ends the test on a mismatch, so the lines below read the failure only when
        // there is one.
        ASSERT_EQ(falha.has_value(), *c.codigo != 0);
        if (!falha)
            continue;
        EXPECT_EQ(falha->codigo, QLatin1String(c.codigo));
        EXPECT_EQ(falha->campo, QLatin1String(c.campo));
        // The message is composed with the failure's first parameter, so the 2011 expected in the
        // text shows that the year comes from the declaration in the database.
        const QString texto = Compoe_Mensagem(falha->codigo, falha->parametros.value(0));
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.texto))) << texto.toStdString();
    }
}

// A change that keeps its CNPJ passes the root's uniqueness; the counts hold twelve digits.
TEST_F(Fundos, AlteracaoEContagensGrandes) {
    // The stored fund has the same root as the new values, so the check must leave out the row
    // being changed or it would refuse it with 560028.
    ListaRegistros l(Familia_FCI());
    l.Carrega_Ficha();
    l.Inclui_Registro();
    ASSERT_TRUE(l.Confirma_Registro(Fundo(QStringLiteral("33000167000101"), "01012011", "")).gravado);
    ASSERT_TRUE(l.Altera_Registro(0));
    // The value 999999999999 is far beyond a 32-bit integer, whose largest value is 2147483647, so
    // the counts must keep a wider type all the way to the table.
    ASSERT_TRUE(
        l.Confirma_Registro(Fundo(QStringLiteral("33000167000101"), "01012011", "", 999999999999.0, 999999999999.0, 2))
            .gravado);
    // The query needs no Where because the test stores just one fund.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Nu_Quotas from PJ_FUNDOS_CLUBES_INVESTIMENTO")).toDouble(),
              999999999999.0);
    // A count is shown with thousands dots and no decimals, unlike the money columns.
    EXPECT_EQ(Formata_Celula_Grade(QStringLiteral("FCI01"), 2, 999999999999.0), QStringLiteral("999.999.999.999"));
}

} // namespace

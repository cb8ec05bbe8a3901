// Sheets 52 (participations), 53 (successors) and 54 (amounts withheld at source).

#include "cruzadas_teste.h"

namespace {

// The default date equals the one in Sucessora, so a row agrees with the declaration on field 08
// unless a case changes one side.
Ajuste Evento(const char* evento, const char* data = "30062008", const char* forma = "1")
{
    // The capture copies the three pointers, not their texts, so the arguments have to outlive the
    // returned function; literals do.
    return [=](RegDeclaracao& d) {
        d.In_Situacao_Declaracao = "1";
        d.In_Evento = evento;
        d.Da_Evento = data;
        d.In_Forma_Tributacao = forma;
    };
}

// The event defaults to '5'. A case that sets up another event must pass the same one here, or its
// rows would also get 900930/07.
Campos Sucessora(const QString& cnpj, const QVariant& percentual, const char* evento = "5", const char* data = "30062008",
                 const char* nome = "Sucessora Ltda")
{
    return {{"In_Evento", evento}, {"Da_Evento", data}, {"Nu_CNPJ_Sucessora", cnpj}, {"No_Empresarial", nome},
            {"Va_Percentual_Patrimonio_Liquido", percentual}};
}

// A paying source: CNPJ, kind (1 public body, 2 other), revenue code and the three
// amounts withheld.
Campos Fonte(const QString& cnpj, const QVariant& tipo, const char* codigo, int irrf, int csll, int contprev)
{
    // The kind is a QVariant so that a case can pass a null one, which is neither 1 nor 2.
    return {{"Nu_CNPJ", cnpj}, {"No_Fonte_Pagadora", "Fonte"}, {"In_Orgao_Publico", tipo},
            {"Co_Receita_IRRF", codigo}, {"Va_IRRF", irrf}, {"Va_CSLLRF", csll}, {"Va_ContPrev", contprev}};
}

} // namespace

// CNPJ_B with its last digit replaced by 9 passes here, even twice, though sheet 53 refuses the
// same value as invalid: this sheet reports neither the bad number nor its repetition. A valid
// CNPJ repeated gets 900993/07. An empty name gives the same 900240/08 as a short one, not a code
// of its own.
TEST_F(CruzadasTeste, Ficha52)
{
    const QString propria = Cnpj(QStringLiteral("112223330002"));
    auto forma = [](const char* f) { return [f](RegDeclaracao& d) { d.In_Forma_Tributacao = f; }; };
    // The result of 10 is what the last three cases turn on: form 9 accepts it, while form 2 and a
    // blank form demand zero and refuse it on field 12.
    const Campos coligada{{"Nu_CNPJ", CNPJ_B}, {"No_Empresarial", "Coligada SA"}, {"Va_Result_Patrimonial", 10}};
    Roda({
        {"raiz própria e CNPJ repetido", forma("1"),
         {{"52", {{"Nu_CNPJ", propria}, {"No_Empresarial", "Filial"}}, "901000/07"},
          {"52", coligada, ""},
          {"52", coligada, "900993/07"},
          {"52", {{"Nu_CNPJ", CNPJ_B.left(13) + QLatin1Char('9')}, {"No_Empresarial", "Outra"}}, ""},
          {"52", {{"Nu_CNPJ", CNPJ_B.left(13) + QLatin1Char('9')}, {"No_Empresarial", "Outra"}}, ""}}},
        {"nome curto ou de dígitos", forma("1"),
         {{"52", {{"Nu_CNPJ", CNPJ_B}, {"No_Empresarial", "ABC"}}, "900240/08"},
          {"52", {{"Nu_CNPJ", CNPJ_B}, {"No_Empresarial", "1234"}}, "900240/08"},
          {"52", {{"Nu_CNPJ", CNPJ_B}, {"No_Empresarial", ""}}, "900240/08"}}},
        {"resultado de equivalência: livre em 1 4 8 9", forma("9"), {{"52", coligada, ""}}},
        {"resultado de equivalência: zero nas demais formas", forma("2"), {{"52", coligada, "900435/12"}}},
        {"resultado de equivalência: forma em branco não está na lista", forma(" "), {{"52", coligada, "900435/12"}}},
    });
}

// The event decides which rules apply. Under 2 a second successor is refused whatever its CNPJ,
// and a percentage other than zero adds 900265/11. Under 5 several successors are allowed if their
// CNPJs differ, and both limits are excluded: 0 and 100 fail, 99.99 passes. The percentages are
// not added up, since 40 and 99.99 are accepted in the same case. Under 1 the same row passes
// twice.
TEST_F(CruzadasTeste, Ficha53)
{
    const QString outra = Cnpj(QStringLiteral("999888770001"));
    Roda({
        {"cisão total: uma sucessora só, sem percentual", Evento("2"),
         {{"53", Sucessora(CNPJ_B, 0, "2"), ""},
          {"53", Sucessora(outra, 0, "2"), "901020/09"},
          {"53", Sucessora(outra, 10, "2"), "901020/09 900265/11"}}},
        {"cisão parcial: CNPJ repetido; percentual entre 0 e 100", Evento("5"),
         {{"53", Sucessora(CNPJ_B, 40), ""},
          {"53", Sucessora(CNPJ_B, 40), "900950/09"},
          {"53", Sucessora(outra, 0), "900240/11"},
          {"53", Sucessora(outra, 100), "900240/11"},
          {"53", Sucessora(outra, 99.99), ""}}},
        {"outro evento: sem regra de repetição", Evento("1"),
         {{"53", Sucessora(CNPJ_B, 50, "1"), ""}, {"53", Sucessora(CNPJ_B, 50, "1"), ""}}},
        {"evento e data diferentes dos da declaração", Evento("5"),
         {{"53", Sucessora(CNPJ_B, 50, "6", "01072008"), "900930/07 900935/08"}}},
        {"CNPJ em branco, inválido ou da própria declarante; nome", Evento("6"),
         {{"53", Sucessora("", 50, "6"), "900240/09"},
          {"53", Sucessora(CNPJ_B.left(13) + QLatin1Char('9'), 50, "6"), "900240/09"},
          {"53", Sucessora(Cnpj(QStringLiteral("112223330002")), 50, "6", "30062008", "12345"),
           "901010/09 900240/10"}}},
    });
}

// For a public body the revenue code picks the one amount that must be filled: 2640 the
// contribution (field 14), 4085 and 4397 the CSLL (field 13). The missing one gives 900459 and
// each amount out of place 900456. The declarant's own root is refused for kind 1 (901013/07) but
// draws nothing for kind 2.
TEST_F(CruzadasTeste, Ficha54)
{
    const QString propria = Cnpj(QStringLiteral("112223330002"));
    const QString orgao = Cnpj(QStringLiteral("999888770001"));
    // For other sources 0916 and 1708 need the income tax, while 5952 and 3277 refuse what does
    // not belong to them with 900455. A repeat is the pair of CNPJ and code, sought in all stored
    // rows: the second 0916 is caught although 0924 came between, and another source may use 0916.
    // With a null kind, 0916 passes without income tax, but 5952 still needs its CSLL (900458/13),
    // so that rule does not hang on the kind being 2.
    Roda({
        {"órgão público 2640: só a contribuição", nullptr,
         {{"54", Fonte(orgao, 1, "2640", 0, 0, 5), ""},
          {"54", Fonte(CNPJ_B, 1, "2640", 1, 1, 0), "900456/12 900456/13 900459/14"}}},
        {"órgão público 4085: só a CSLL", nullptr,
         {{"54", Fonte(orgao, 1, "4085", 0, 3, 0), ""},
          {"54", Fonte(CNPJ_B, 1, "4397", 2, 0, 1), "900456/12 900459/13 900456/14"}}},
        {"órgão público com código de outras fontes", nullptr,
         {{"54", Fonte(orgao, 1, "0916", 0, 0, 0), "900240/10 900983/13"}}},
        {"órgão público com a raiz da declarante", nullptr,
         {{"54", Fonte(propria, 1, "2640", 0, 0, 5), "901013/07"}}},
        {"outras fontes: lista A exige o IR, fora dela o proíbe", nullptr,
         {{"54", Fonte(CNPJ_B, 2, "0916", 0, 0, 0), "900458/12"},
          {"54", Fonte(CNPJ_B, 2, "1708", 7, 0, 0), ""},
          {"54", Fonte(orgao, 2, "5952", 7, 3, 0), "900455/12"},
          {"54", Fonte(orgao, 2, "5987", 0, 0, 0), "900458/13"},
          {"54", Fonte(orgao, 2, "2631", 0, 0, 0), "900458/14"},
          {"54", Fonte(propria, 2, "3277", 7, 2, 4), "900455/13 900455/14"},
          {"54", Fonte(orgao, 2, "2640", 0, 0, 0), "900240/10"}}},
        {"código repetido para a mesma fonte, em qualquer linha guardada", nullptr,
         {{"54", Fonte(CNPJ_B, 2, "0916", 7, 0, 0), ""},
          {"54", Fonte(CNPJ_B, 2, "0924", 7, 0, 0), ""},
          {"54", Fonte(CNPJ_B, 2, "0924", 8, 0, 0), "900015/10"},
          {"54", Fonte(CNPJ_B, 2, "0916", 8, 0, 0), "900015/10"},
          {"54", Fonte(orgao, 2, "0916", 8, 0, 0), ""}}},
        {"código em branco: 900240 no campo 10, sem parar a importação", nullptr,
         {{"54", Fonte(CNPJ_B, 2, "", 0, 0, 0), "900240/10"},
          {"54", Fonte(CNPJ_B, 2, "    ", 0, 0, 0), "900240/10"},
          {"54", Fonte(CNPJ_B, 1, "", 0, 0, 0), "900240/10 900983/13"}}},
        {"tipo de fonte em branco: nem órgão público nem regra do passo 4", nullptr,
         {{"54", Fonte(CNPJ_B, QVariant(), "0916", 0, 0, 0), ""},
          {"54", Fonte(CNPJ_B, QVariant(), "5952", 0, 0, 0), "900458/13"}}},
    });
}

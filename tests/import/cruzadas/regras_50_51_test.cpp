// Sheets 50, 51A and 51B: country, document by kind of person, one row per document
// and sheet, name, qualification, and the legal representative of sheet 50.

#include "cruzadas_teste.h"

namespace {

// The returned function sets the tax form on the declaration that the rows of the case are checked
// against. It keeps the pointer and not the text, so the argument must outlive it, as a string
// literal does.
Ajuste Forma(const char* forma)
{
    return [forma](RegDeclaracao& d) { d.In_Forma_Tributacao = forma; };
}

// A partner: country, kind of person, document, name and qualification.
Campos Socio(const char* pais, const char* pfpj, const QString& doc, const char* qualificacao,
             const char* nome = "Fulano de Tal")
{
    return {{"Co_Pais", pais}, {"In_PF_PJ", pfpj}, {"Nu_CPF_CNPJ", doc}, {"No_Nome_Empresarial", nome},
            {"In_Qualificacao_Socio", qualificacao}};
}

// The first argument is taken by value, so the fields are added to a copy and the caller's set
// stays as it was.
Campos Com(Campos c, const Campos& mais)
{
    c += mais;
    return c;
}

} // namespace

// A refused row is not counted as a repeat, which lets a case reuse one document: the declarant's
// own CNPJ gets 901000/09 twice and never 900990/09, and the CPF refused for three bad names
// passes with the fourth. Repeats are counted per sheet, so the same CPF may stand once in 50 and
// once in 51A. A partner abroad may lack a document on 51A, but on 50 then needs a representative,
// or 900980/09 follows.
TEST_F(CruzadasTeste, Fichas50e51A)
{
    const QString cpf = Cpf(QStringLiteral("123456789"));
    const QString outroCpf = Cpf(QStringLiteral("987654321"));
    // Branch 0002 under the root 11222333, which the declarant shares; the helper completes the
    // twelve digits to fourteen.
    const QString propria = Cnpj(QStringLiteral("112223330002"));
    QString propriaErrada = propria;
    // The last check digit is swapped for one that surely differs ('0' becomes '1', any other
    // becomes '0'), so the number is invalid but keeps its length and root.
    propriaErrada[13] = propria[13] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    // Thirteen digits still hold the root. Sheet 50 reports just the bad number for it, while 51A
    // also reports the declarant's root (901000/09); with all fourteen digits both sheets report
    // both.
    const QString curta = propria.left(13);
    // Two sets are needed because the representative's qualification depends on the kind of
    // partner: '2' passes for kind 02 but gives 900975/15 for kind 01, for which '1' and '6' pass.
    const Campos representante{{"Nu_CPF_Representante", cpf}, {"In_Qualificacao_Repre", "2"}};
    const Campos administrador{{"Nu_CPF_Representante", cpf}, {"In_Qualificacao_Repre", "1"}};
    // The same qualification can pass on one sheet and fail on the other: '10' for a Brazilian
    // individual is refused on 50 and accepted on 51A. For a partner abroad on 51A, '00', '' and
    // '0 ' all count as not filled (900900/11), whereas '00' for a Brazilian on 50 is a wrong
    // choice (900965/11). Names are refused when short or made of digits, even with blanks around
    // them as in ' 12345 '.
    Roda({
        {"50: sócio no exterior sem documento, com e sem representante", nullptr,
         {{"50", Com(Socio("249", "02", "", "05"), representante), ""},
          {"50", Socio("249", "02", "", "05"), "900980/09"},
          {"50", Socio("105", "02", "", "01"), "900900/09"}}},
        {"51A: sócio no exterior sem documento", nullptr, {{"51A", Socio("249", "02", "", "05"), ""}}},
        {"51A: sócio no Brasil sem documento", nullptr, {{"51A", Socio("105", "02", " ", "01"), "900900/09"}}},
        {"país ausente, 000 ou fora da tabela", nullptr,
         {{"50", Socio("000", "02", cpf, "05"), "900920/07"},
          {"50", Socio("999", "02", outroCpf, "05"), "900240/07"},
          {"51A", Socio("", "02", cpf, "05"), "900920/07"}}},
        {"CNPJ curto com a raiz da declarante", nullptr,
         {{"50", Socio("105", "01", curta, "03"), "900240/09"},
          {"51A", Socio("105", "01", curta, "03"), "900240/09 901000/09"}}},
        {"CNPJ inválido com a raiz da declarante", nullptr,
         {{"50", Socio("105", "01", propriaErrada, "03"), "900240/09 901000/09"},
          {"51A", Socio("105", "01", propriaErrada, "03"), "900240/09 901000/09"}}},
        {"a própria declarante é recusada e não conta", nullptr,
         {{"50", Socio("105", "01", propria, "03"), "901000/09"},
          {"50", Socio("105", "01", propria, "03"), "901000/09"},
          {"50", Socio("105", "01", CNPJ_B, "04"), ""},
          {"50", Socio("105", "01", CNPJ_B, "04"), "900990/09"}}},
        {"o mesmo CPF em 50 e 51A; repetido na mesma ficha", nullptr,
         {{"50", Socio("105", "02", cpf, "01"), ""},
          {"51A", Socio("105", "02", cpf, "01"), ""},
          {"51A", Socio("105", "02", cpf, "02"), "900990/09"},
          {"50", Socio("105", "02", cpf.left(10), "01"), "900240/09"},
          {"51A", Socio("105", "02", QStringLiteral("12345678900"), "01"), "900240/09"}}},
        {"nome em branco, curto ou só de dígitos", nullptr,
         {{"50", Socio("105", "02", cpf, "01", ""), "900900/10"},
          {"50", Socio("105", "02", cpf, "01", "Ana"), "900240/10"},
          {"51A", Socio("105", "02", cpf, "01", " 12345 "), "900240/10"},
          {"51A", Socio("105", "02", cpf, "01", "Ana Maria"), ""}}},
        {"qualificação pelo país e pelo tipo de pessoa", nullptr,
         {{"50", Socio("105", "02", cpf, "10"), "900965/11"},
          {"51A", Socio("105", "02", cpf, "10"), ""},
          {"51A", Socio("105", "02", outroCpf, "16"), "900965/11"},
          {"50", Socio("105", "02", outroCpf, "00"), "900965/11"},
          {"51A", Socio("249", "02", "", "00"), "900900/11"},
          {"51A", Socio("249", "02", "", ""), "900900/11"},
          {"50", Com(Socio("249", "01", "", "03"), administrador), "900965/11"},
          {"50", Com(Socio("249", "01", "", "07"), administrador), ""},
          {"51A", Socio("249", "02", "", "0 "), "900900/11"},
          {"51A", Socio("105", "01", CNPJ_B, "02"), "900965/11"}}},
        {"representante legal do sócio da ficha 50", nullptr,
         {{"50", Com(Socio("105", "01", CNPJ_B, "03"), {{"Nu_CPF_Representante", "12345678900"}, {"In_Qualificacao_Repre", "1"}}),
           "900240/14"},
          {"50", Com(Socio("105", "02", cpf, "01"), {{"Nu_CPF_Representante", outroCpf}, {"In_Qualificacao_Repre", "0"}}),
           "900900/15"},
          {"50", Com(Socio("105", "01", Cnpj(QStringLiteral("999888770001")), "03"),
                     {{"Nu_CPF_Representante", outroCpf}, {"In_Qualificacao_Repre", "2"}}),
           "900975/15"},
          {"50", Com(Socio("105", "01", Cnpj(QStringLiteral("999888770002")), "03"),
                     {{"Nu_CPF_Representante", outroCpf}, {"In_Qualificacao_Repre", "6"}}),
           ""}}},
    });
}

// Under these forms the document is field 07 and the name field 08, not 09 and 10 as in the test
// above. The document must be a CPF: CNPJ_B, which passes for a company on sheet 50, gets
// 900240/07 here. Country '000' on the 51A row draws no 900920/07, which shows that the partner
// rules are not run at all.
TEST_F(CruzadasTeste, Ficha51BNasFormas6e7)
{
    const QString cpf = Cpf(QStringLiteral("123456789"));
    Roda({
        {"dirigente de entidade imune", Forma("6"),
         {{"51B", {{"Nu_CPF_CNPJ", cpf}, {"No_Nome_Empresarial", "Maria Silva"}}, ""},
          {"51B", {{"Nu_CPF_CNPJ", cpf}, {"No_Nome_Empresarial", "Maria Silva"}}, "900990/07"},
          {"51B", {{"Nu_CPF_CNPJ", ""}, {"No_Nome_Empresarial", "123"}}, "900900/07 900240/08"},
          {"51B", {{"Nu_CPF_CNPJ", CNPJ_B}, {"No_Nome_Empresarial", "1234"}}, "900240/07 900240/08"},
          {"51B", {{"Nu_CPF_CNPJ", Cpf(QStringLiteral("111444777"))}, {"No_Nome_Empresarial", "Jo"}}, "900240/08"}}},
        // Under forms 6 and 7 a record of sheet 51 takes these rules whatever its letter.
        {"registro 51A na forma 7", Forma("7"),
         {{"51A", {{"Nu_CPF_CNPJ", cpf}, {"No_Nome_Empresarial", "Jo"}, {"Co_Pais", "000"}}, "900240/08"}}},
    });
}

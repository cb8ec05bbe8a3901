// The checks of sheets 01 to 03: a correct declaration with one thing put wrong at a
// time, and the issues that it gives.

#include "verificacao_teste.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "shell/registros.h"

namespace {

// One column and the value that replaces the correct one. The column name is read as Latin-1, so
// keep it plain ASCII.
struct Mudanca {
    const char* campo;
    QVariant valor;
};

// All the changes of a case are made together before one run. An empty codigos means the
// declaration must still pass; the case "correta", with both lists empty, shows that the starting
// point itself gives no issue.
struct Caso {
    const char* nome;
    QList<Mudanca> mudancas; // DECLARACAO, or REPRESENTANTE_RESPONSAVEL for fields of sheet 03
    QStringList codigos;     // in report order
};

// Goes through UTF-8 so that accented text survives, and T("") gives an empty string, not a null
// variant.
QVariant T(const char* s) { return QString::fromUtf8(s); }

// A receipt number with both check digits right.
QString Recibo(const QString& dez) {
    // dez must hold ten digits. The '0' holds the place of the digit being sought, so the text
    // passed has 11 characters, the same as the number passed with it.
    const QString onze = dez + CalculaDigitoMod11(dez + QLatin1Char('0'), 11, 9);
    // The second digit also covers the first one, so it can only be computed once onze is
    // complete; 12 is again the length of the text with its '0' at the end.
    return onze + CalculaDigitoMod11(onze + QLatin1Char('0'), 12, 9);
}

// Fixture for the tables below. Every test starts from an open declaration that passes, so each
// code a case gets comes from its own changes.
class Cadastro : public VerificacaoTeste {
  protected:
    // GoogleTest calls only this override, so the base version has to be called by hand, before
    // the declaration is opened.
    void SetUp() override {
        VerificacaoTeste::SetUp();
        AbreDeclaracaoCorreta();
    }
    // Each case runs over the correct declaration and is undone afterwards.
    void Verifica(const QString& tabela, const QList<Caso>& casos) {
        for (const Caso& c : casos) {
            // The expectations below do not stop the loop, so a failure needs the case name to
            // tell which entry it came from.
            SCOPED_TRACE(c.nome);
            // The transaction takes in both the changes and what the run writes to the database,
            // so the issues of one case are not there for the next.
            Banco_Dados.BeginTrans();
            for (const Mudanca& m : c.mudancas)
                Muda(tabela, QString::fromLatin1(m.campo), m.valor);
            // The count returned is checked apart from the list read back: a run that records the
            // right codes but returns another total still fails.
            EXPECT_EQ(VerificaPendencias(janela), c.codigos.size());
            EXPECT_EQ(Codigos(), c.codigos);
            // Always reached, because EXPECT failures do not return from the function. An ASSERT
            // above this line would leave the transaction open.
            Banco_Dados.Rollback();
        }
    }
};

TEST_F(Cadastro, Ficha01) {
    const QString d = QStringLiteral("DECLARACAO");
    // Period dates are day and month, so "0201" is 2 January, and "3002" and "3111" are days that
    // do not exist; event dates carry the year. Some cases give a second code because one value
    // breaks two rules: moving the start to 01/04 puts the event of 15/03/2008 before it (000025)
    // and also leaves 01/01 (000050). The tax form changes the outcome too: a date of 01/01/2008
    // gives 000225 on the correct declaration but nothing with form 6.
    Verifica(d, {
        {"correta", {}, {}},
        {"CNPJ", {{"Nu_CNPJ", T("11222333000182")}}, {"000010"}},
        {"início fora de 01/01", {{"Da_Periodo_Inicial", T("0201")}}, {"000050"}},
        {"fim antes do início", {{"Da_Periodo_Inicial", T("0102")}, {"Da_Periodo_Final", T("3101")}}, {"000040", "000050"}},
        {"início inválido", {{"Da_Periodo_Inicial", T("3002")}}, {"000030"}},
        {"início vazio", {{"Da_Periodo_Inicial", T("")}}, {"000030"}},
        {"fim inválido", {{"Da_Periodo_Final", T("3111")}}, {"000030"}},
        {"evento inválido", {{"Da_Evento", T("31042008")}}, {"000020"}},
        {"evento antes do início", {{"Da_Evento", T("15032008")}, {"Da_Periodo_Inicial", T("0104")}}, {"000025", "000050"}},
        {"retificadora com recibo de 11 dígitos", {{"In_Retificadora", T("1")}, {"Nu_RecDecRetificada", T("12345678901")}}, {"000055"}},
        {"retificadora com recibo certo", {{"In_Retificadora", T("1")}, {"Nu_RecDecRetificada", Recibo(QStringLiteral("1234567890"))}}, {}},
        {"retificadora com recibo de zeros", {{"In_Retificadora", T("1")}, {"Nu_RecDecRetificada", T("000000000000")}}, {"000055"}},
        {"alíquota da CSLL", {{"In_PJ_Sujeita_Aliquota_CSLL_15", T("0")}}, {"000115"}},
        {"RTT", {{"In_Optante_RTT", T("0")}}, {"000117"}},
        {"todos os trimestres arbitrados", {{"In_Forma_Tributacao", T("5")}, {"In_Trimestres_Arbitramento", T("1111")}}, {"000140"}},
        {"desenquadramento sem data", {{"In_Desenquadramento", T("1")}}, {"000210", "000220"}},
        {"desenquadramento no início", {{"In_Desenquadramento", T("1")}, {"Da_Desenquadramento", T("01012008")}}, {"000225"}},
        {"imune desenquadrada no início", {{"In_Forma_Tributacao", T("6")}, {"In_Desenquadramento", T("1")}, {"Da_Desenquadramento", T("01012008")}}, {}},
        {"imune desenquadrada sem data", {{"In_Forma_Tributacao", T("6")}, {"In_Desenquadramento", T("1")}}, {"000080", "000090"}},
        {"evento antes do desenquadramento",
         {{"In_Situacao_Declaracao", T("1")}, {"In_Desenquadramento", T("1")}, {"Da_Evento", T("30062008")}, {"Da_Desenquadramento", T("01072008")}},
         {"000028", "000121"}},
        {"imune: evento antes do desenquadramento",
         {{"In_Forma_Tributacao", T("7")}, {"In_Situacao_Declaracao", T("1")}, {"In_Desenquadramento", T("1")},
          {"Da_Evento", T("30062008")}, {"Da_Desenquadramento", T("01072008")}},
         {"000027", "000120"}},
        {"situação 2 não vê o desenquadramento", {{"In_Situacao_Declaracao", T("2")}, {"In_Desenquadramento", T("1")}}, {}},
    });
}

TEST_F(Cadastro, Ficha02) {
    const QString d = QStringLiteral("DECLARACAO");
    // The three post box fields go together: each one filled alone asks for the other two, and the
    // CEP "123" adds 020250 for its own format. The phone limit lies between five digits, refused,
    // and six, accepted. "6990 000" has eight characters and still fails, so the length alone does
    // not decide.
    Verifica(d, {
        {"nome vazio", {{"No_Nome_Empresarial", T("")}}, {"020010"}},
        {"nome de 3 caracteres", {{"No_Nome_Empresarial", T("ABC")}}, {"020020"}},
        {"nome de números", {{"No_Nome_Empresarial", T("12 34")}}, {"020030"}},
        {"natureza vazia", {{"Co_Natureza_Juridica", T("")}}, {"020040"}},
        {"natureza 0000", {{"Co_Natureza_Juridica", T("0000")}}, {"020050"}},
        {"natureza inexistente", {{"Co_Natureza_Juridica", T("9999")}}, {"020050"}},
        {"atividade zerada", {{"Co_Atividade_Economica", T("0000000")}}, {"020060"}},
        {"atividade inexistente", {{"Co_Atividade_Economica", T("9999999")}}, {"020070"}},
        {"tipo de logradouro", {{"Co_Tipo_Logradouro", T("00")}}, {"020105"}},
        {"logradouro", {{"No_Logradouro", T("  ")}}, {"020110"}},
        {"município vazio", {{"Co_Municipio", T("")}}, {"020130"}},
        {"município inexistente", {{"Co_Municipio", T("ZZZZ")}}, {"020135"}},
        {"UF inexistente", {{"Co_UF_Logradouro", T("XX")}}, {"020120"}},
        {"CEP vazio", {{"Nu_CEP_UF_Logradouro", T("")}}, {"020150"}},
        {"CEP curto", {{"Nu_CEP_UF_Logradouro", T("6990000")}}, {"020140"}},
        {"CEP com branco", {{"Nu_CEP_UF_Logradouro", T("6990 000")}}, {"020140"}},
        {"só o número da caixa postal", {{"Nu_Caixa_Postal", T("123")}}, {"020230", "020240"}},
        {"só a UF da caixa postal", {{"Co_UF_Caixa_Postal", T("AC")}}, {"020220", "020240"}},
        {"só o CEP da caixa postal", {{"Nu_CEP_Caixa_Postal", T("123")}}, {"020220", "020230", "020250"}},
        {"caixa postal completa", {{"Nu_Caixa_Postal", T("123")}, {"Co_UF_Caixa_Postal", T("AC")}, {"Nu_CEP_Caixa_Postal", T("69900970")}}, {}},
        {"telefone de 6 dígitos", {{"Nu_Telefone", T("322311")}}, {}},
        {"telefone curto", {{"Nu_Telefone", T("32231")}}, {"020170"}},
        {"DDD de 1 dígito", {{"Nu_DDD_Logradouro", T("6")}}, {"020175"}},
        {"DDD sem telefone", {{"Nu_Telefone", T("")}}, {"020180"}},
        {"telefone sem DDD", {{"Nu_DDD_Logradouro", T("")}}, {"020160"}},
        {"fax inválido sem DDD", {{"Nu_Fax", T("12a45678")}}, {"020190", "020200"}},
        {"DDD do fax de 1 dígito sem fax", {{"Nu_DDD_Fax", T("6")}}, {"020205", "020210"}},
        {"correio sem ponto", {{"No_Email", T("a@bcd")}}, {"020260"}},
        {"correio sem arroba", {{"No_Email", T("ab.cd")}}, {"020260"}},
    });
}

TEST_F(Cadastro, Ficha03) {
    const QString r = QStringLiteral("REPRESENTANTE_RESPONSAVEL");
    // An all-zero CPF counts as wrong (030040), while an empty one has its own code (030050).
    // "telefone longo" in fact writes a seven-digit phone with a one-digit DDD, and only the DDD
    // is reported.
    Verifica(r, {
        {"nome curto", {{"No_Representante", T("Ana")}}, {"030020"}},
        {"nome de números", {{"No_Representante", T("12 34")}}, {"030030"}},
        {"CPF errado", {{"Nu_CPF_Representante", T("52998224726")}}, {"030040"}},
        {"CPF de zeros", {{"Nu_CPF_Representante", T("00000000000")}}, {"030040"}},
        {"CPF vazio", {{"Nu_CPF_Representante", T("")}}, {"030050"}},
        {"DDD de 1 dígito", {{"Nu_DDD_Telefone_Representante", T("6")}}, {"030065"}},
        {"DDD sem telefone", {{"Nu_Telefone_Representante", T("")}}, {"030070"}},
        {"telefone sem DDD", {{"Nu_DDD_Telefone_Representante", T("")}}, {"030060"}},
        {"telefone longo", {{"Nu_Telefone_Representante", T("3223111")}, {"Nu_DDD_Telefone_Representante", T("6")}}, {"030065"}},
        {"telefone de letras", {{"Nu_Telefone_Representante", T("32a31111")}}, {"030080"}},
        {"fax sem DDD", {{"Nu_Fax_Representante", T("32231111")}}, {"030090"}},
        {"DDD do fax sem fax", {{"Nu_DDD_Fax_Representante", T("68")}}, {"030110"}},
        {"correio do representante", {{"No_Email_Representante", T("a@b")}}, {"030120"}},
        {"responsável sem nome", {{"No_Responsavel", T("")}}, {"030130"}},
        {"CPF do responsável", {{"Nu_CPF_Responsavel", T("11144477736")}}, {"030160"}},
        {"CRC com UF de uma letra", {{"Co_UF_CRC_Responsavel", T("A")}}, {"030180"}},
        {"UF do CRC sem número", {{"Nu_CRC_Responsavel", T("")}}, {"030190"}},
        {"fax do responsável", {{"Nu_DDD_Fax_Responsavel", T("68")}, {"Nu_Fax_Responsavel", T("1234")}}, {"030240"}},
        {"correio do responsável", {{"No_Email_Responsavel", T("x.y")}}, {"030260"}},
    });
}

// Stands apart from the table above because Verifica can only change columns, while here the whole
// row is gone.
TEST_F(Cadastro, SemRepresentanteQuatroPendenciasNaOrdem) {
    Banco_Dados.Execute(QStringLiteral("Delete from REPRESENTANTE_RESPONSAVEL"));
    EXPECT_EQ(VerificaPendencias(janela), 4);
    QStringList gravadas;
    // Reads the issues by rowid, which is the order they were recorded in. The difference shows in
    // the last two: 030170 is recorded before 030130, which sorting by code would turn round.
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select Nu_Mensagem from ERRO_PENDENCIA Order By rowid"), db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        gravadas << rs.Valor(0).toString();
    EXPECT_EQ(gravadas, (QStringList{"030010", "030050", "030170", "030130"}));
}

} // namespace

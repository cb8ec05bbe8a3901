// The check helpers with real CNPJ, CPF and receipt numbers, and the duplicate
// searches of the record-list sheets over stored rows.

#include "verificacao_teste.h"

#include "data/banco_dados.h"
#include "shell/registros.h"
#include "verification/auxiliares.h"

namespace {

// The literals hold accented Portuguese messages, so they are decoded as UTF-8 before being
// compared with what the checks return.
QString T(const char* s) { return QString::fromUtf8(s); }

// Dates come as eight characters, day, month, year, and the exact message matters: 29022009 is
// expected to answer "Dia inválido.", while 31042008 and 29022100 answer "Data inválida.". A
// wholly blank or empty text is absent, but a partly blank one such as "3112200 " is invalid.
TEST(Auxiliares, CriticaData) {
    const QList<QPair<const char*, const char*>> casos = {
        {"29022008", ""},          {"29022009", "Dia inválido."},  {"31042008", "Data inválida."},
        {"00000000", "Data inválida."}, {"        ", "Data ausente."}, {"", "Data ausente."},
        {"01010000", "Data inválida."}, // no year 0000 in the calendar
        {"29022100", "Data inválida."}, // divisible by 4, not a leap year
        {"31122008", ""},          {"15132008", "Data inválida."}, {"1a012008", "Data inválida."},
        {"3112200 ", "Data inválida."}, {"  122008", "Data inválida."},
    };
    for (const auto& [data, esperado] : casos)
        EXPECT_EQ(CriticaData(T(data)), T(esperado)) << data;
}

// Day and month come without a year, which the second argument supplies: 2902 passes with 2008 and
// fails with 2009. The message starts with a space, and an empty text counts as invalid here, not
// as absent.
TEST(Auxiliares, CriticaDiaMesPeloAnoDaDeclaracao) {
    struct Caso {
        const char *data, *ano, *esperado;
    };
    const Caso casos[] = {
        {"2902", "2008", ""}, {"2902", "2009", " Data inválida."}, {"3104", "2008", " Data inválida."},
        {"3112", "2009", ""}, {"0000", "2008", " Data inválida."}, {"", "2008", " Data inválida."},
        {"0a01", "2008", " Data inválida."}, {"0113", "2008", " Data inválida."},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CriticaDiaMes(T(c.data), T(c.ano)), T(c.esperado)) << c.data << " " << c.ano;
}

TEST(Auxiliares, CnpjCpfEInformados) {
    // A wrong length gives the message with a trailing space, as for the 13 digits of
    // 1122233300018, and wrong check digits give it without one. From the valid 11222333000181,
    // the ending 82 spoils the second check digit and 91 the first. Fourteen zeros satisfy the
    // check-digit sum, yet must be refused.
    const QList<QPair<const char*, const char*>> cnpjs = {
        {"11222333000181", ""}, {"11444777000161", ""}, {"1122233300018", "CNPJ inválido. "},
        {"11222333000182", "CNPJ inválido."}, {"11222333000191", "CNPJ inválido."},
        {"00000000000000", "CNPJ inválido."}, {"", "CNPJ inválido. "},
    };
    for (const auto& [cnpj, esperado] : cnpjs)
        EXPECT_EQ(CriticaCNPJ(T(cnpj)), T(esperado)) << cnpj;

    // Eleven zeros pass as a CPF, unlike the fourteen zeros of a CNPJ above.
    for (const char* cpf : {"52998224725", "11144477735", "00000000000"})
        EXPECT_TRUE(CPFValido(T(cpf))) << cpf;
    for (const char* cpf : {"52998224726", "52998224715", "11144477736"})
        EXPECT_FALSE(CPFValido(T(cpf))) << cpf;

    // The second argument is the length at which a text of zeros counts as not filled in, after
    // the outer spaces are dropped. Three zeros, or 00001, still count as filled in for a length
    // of 4.
    EXPECT_FALSE(CampoInformado(T("0000"), 4));
    EXPECT_FALSE(CampoInformado(T(" 0000 "), 4));
    EXPECT_TRUE(CampoInformado(T("00001"), 4));
    EXPECT_TRUE(CampoInformado(T("000"), 4));
    EXPECT_FALSE(CampoInformado(T(""), 4));
    EXPECT_FALSE(CampoInformado(T("   "), 4));
    // An empty text passes as digits only, so a caller that needs a value must test for emptiness
    // itself.
    EXPECT_TRUE(SoDigitos(T("")));
    EXPECT_TRUE(SoDigitos(T("0123")));
    EXPECT_FALSE(SoDigitos(T(" 1")));
    EXPECT_FALSE(SoDigitos(T("12a")));
    // The position in the list is the code, so 0 and 6, at the two ends, must give an empty text.
    const QStringList tipos = {"", "Bens", "Serviços", "Direitos", "Operações Financeiras", "Não Especificadas", ""};
    for (int i = 0; i < tipos.size(); ++i)
        EXPECT_EQ(TextoTipoOperacao(QString::number(i)), tipos[i]) << i;
    // A two-digit code must not be read by its first digit, which would give "Bens".
    EXPECT_EQ(TextoTipoOperacao(T("11")), QString());
}

class AuxiliaresBanco : public VerificacaoTeste {
  protected:
    void SetUp() override {
        VerificacaoTeste::SetUp();
        AbreDeclaracaoCorreta({"50", "51A", "51B"});
    }
    // The record set of the table standing on the row of order number n.
    db::Recordset Registro(const QString& tabela, int n) {
        // The table name goes into the SQL text because a name cannot be a bound parameter; the
        // declaration and order number are bound. A missing row fails the test but still returns
        // the record set, so the test goes on.
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from %1 Where In_Declaracao = ? And N = ?").arg(tabela), db::dbOpenSnapshot,
            {Declaracao_Atual.In_Declaracao, n});
        EXPECT_FALSE(rs.Eof()) << tabela.toStdString() << " " << n;
        return rs;
    }
    // Fields and values must match in number and order. The declaration's id goes first, so four
    // fields give five placeholders: the fixed one and four repeated.
    void Insere(const QString& tabela, const QStringList& campos, const QVariantList& valores) {
        QVariantList v{Declaracao_Atual.In_Declaracao};
        v << valores;
        Banco_Dados.Execute(QStringLiteral("Insert Into %1 (In_Declaracao, %2) Values (?%3)")
                                .arg(tabela, campos.join(','), QStringLiteral(", ?").repeated(campos.size())),
                            v);
    }
};

TEST_F(AuxiliaresBanco, ListaDeFichasETabelasDeCodigos) {
    // Sheet 51 exists here only as 51A and 51B; the bare number must lead to the first of them.
    EXPECT_EQ(CodigoFichaDeclaracao(T("51")), T("51A"));
    EXPECT_EQ(CodigoFichaDeclaracao(T("02")), T("02"));
    EXPECT_EQ(CodigoFichaDeclaracao(T("52")), QString());
    EXPECT_TRUE(ExisteNaturezaCNC(T("00000")));
    // The quotes must be taken as part of the code. Were they read as SQL, the condition would
    // hold for every row and the code would seem to exist.
    EXPECT_FALSE(ExisteNaturezaCNC(T("0' Or '1'='1")));
    EXPECT_FALSE(ExisteNaturezaCNC(T("99999")));
}

TEST_F(AuxiliaresBanco, ValorLinhaColuna) {
    Banco_Dados.Execute(T("Create Table VT_21 (In_Declaracao INTEGER, In_Coluna INTEGER, In_Mes INTEGER, Linha_05 DOUBLE)"));
    db::Recordset vazio = Banco_Dados.OpenRecordset(T("Select * from VT_21"), db::dbOpenSnapshot);
    // With no rows there is nothing to read, and the result is an empty value, not zero.
    EXPECT_EQ(ValorLinhaColuna(vazio, 5, 1), motor::Valor());
    Banco_Dados.Execute(T("Insert Into VT_21 Values (1, 1, 1, 10.5), (1, 2, 1, 20), (1, 2, 2, 30.25)"));
    db::Recordset rs = Banco_Dados.OpenRecordset(T("Select * from VT_21"), db::dbOpenSnapshot);
    EXPECT_EQ(ValorLinhaColuna(rs, 5, 2), motor::Moeda(20));
    // Column 1 lies before the row just found, so each search has to cover the whole set and not
    // go on from the current row.
    EXPECT_EQ(ValorLinhaColuna(rs, 5, 1), motor::Moeda(10.5));
    // The extra condition narrows the search to the second row of column 2.
    EXPECT_EQ(ValorLinhaColuna(rs, 5, 2, T("In_Mes = 2")), motor::Moeda(30.25));
    EXPECT_EQ(ValorLinhaColuna(rs, 5, 3), motor::Valor());
}

// Each search finds another record with the same values, never the record itself,
// and takes stored texts with quotes as texts.
TEST_F(AuxiliaresBanco, BuscasDeRepetidos) {
    const QString doacoes = T("PJ_DOACOES_ELEITORAIS");
    const QStringList campos57 = {"Nu_CNPJ_Beneficiario", "Co_Tipo_Beneficiario", "Co_Forma_Doacao", "N"};
    Insere(doacoes, campos57, {T("11222333000181"), T("01"), T("01"), 1});
    Insere(doacoes, campos57, {T("11222333000181"), T("02"), T("01"), 2});
    Insere(doacoes, campos57, {T("1' Or '1'='1"), T("01"), T("01"), 3});
    Insere(doacoes, campos57, {T("11444777000161"), T("01"), T("01"), 4});
    {
        db::Recordset r1 = Registro(doacoes, 1);
        // Rows 1 and 2 share CNPJ and form of donation but differ in type: the default search
        // takes them as repeated, while the one for "beneficiario" does not.
        EXPECT_TRUE(ExisteBeneficiarioRepetido(r1));
        EXPECT_FALSE(ExisteBeneficiarioRepetido(r1, T("beneficiario")));
        EXPECT_TRUE(ExisteBeneficiarioRepetido(r1, T("DOACAO")));
        EXPECT_TRUE(ExisteBeneficiarioRepetido(r1, T("outra")));
        db::Recordset r3 = Registro(doacoes, 3);
        // Row 3 stores a CNPJ text with quotes; compared as plain text it equals no other row.
        EXPECT_FALSE(ExisteBeneficiarioRepetido(r3));
        db::Recordset r4 = Registro(doacoes, 4);
        EXPECT_FALSE(ExisteBeneficiarioRepetido(r4));
    }
    const QString receita = T("PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA");
    // Establishments are stored as the last six digits of the CNPJ, the branch's final digits and
    // the check digits; rows 1 and 3 coincide.
    Insere(receita, {"Nu_CNPJ_Estabelecimento", "N"}, {T("000181"), 1});
    Insere(receita, {"Nu_CNPJ_Estabelecimento", "N"}, {T("000262"), 2});
    Insere(receita, {"Nu_CNPJ_Estabelecimento", "N"}, {T("000181"), 3});
    {
        db::Recordset r1 = Registro(receita, 1), r2 = Registro(receita, 2);
        EXPECT_TRUE(ExisteEstabelecimentoRepetido(r1));
        EXPECT_FALSE(ExisteEstabelecimentoRepetido(r2));
    }
    struct Tabela {
        int ficha;
        const char *tabela, *campo;
    };
    for (const Tabela& t : {Tabela{58, "PJ_DETALHAMENTO_EXPORTACOES_CE", "Nu_CNPJ_Prod_Vendedor"},
                            Tabela{59, "PJ_VENDAS_CE", "Nu_CNPJ_CE"}}) {
        SCOPED_TRACE(t.ficha);
        const QStringList campos = {T(t.campo), T("Co_NCM"), T("N")};
        // Row 2 repeats only the CNPJ of row 1 and row 3 only its NCM code, so neither makes a
        // repetition; both must match.
        Insere(T(t.tabela), campos, {T("11222333000181"), T("84713012"), 1});
        Insere(T(t.tabela), campos, {T("11222333000181"), T("84713019"), 2});
        Insere(T(t.tabela), campos, {T("11444777000161"), T("84713012"), 3});
        db::Recordset r1 = Registro(T(t.tabela), 1);
        EXPECT_FALSE(ExisteNCMRepetido(r1, t.ficha));
        // The record set was opened before this row existed and holds only row 1, so the search
        // has to look in the table itself.
        Insere(T(t.tabela), campos, {T("11222333000181"), T("84713012"), 4});
        EXPECT_TRUE(ExisteNCMRepetido(r1, t.ficha));
    }
}

} // namespace

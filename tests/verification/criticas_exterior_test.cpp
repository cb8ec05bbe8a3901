// The checks of the participations abroad (sheets 34 and 35): a few companies per
// case, the situation, and the issues expected in recording order.

#include "limites_teste.h"

#include "data/banco_dados.h"
#include "shell/registros.h"
#include "verification/criticas_exterior.h"

namespace {

// The defaults keep a company quiet: a base profit of 1 avoids the zero-result issue, and without
// resultado no sheet 35 row is written, which is not the same as a row of zeros.
struct Empresa34 {
    const char* nome;
    const char* tipo;
    const char* pais;
    const char* codigo;
    const char* lider;
    double participacao;
    double disponibilizados = 0;
    double lucroBase = 1;
    std::optional<double> resultado = {}; // lines 11 and 14 of sheet 35, split evenly
};

// situacao is written to In_Situacao_Declaracao of the declaration under test. The sequence in
// esperadas is a two-digit number, a company name or blank, depending on the check.
struct Caso34 {
    const char* nome;
    const char* situacao;
    QList<Empresa34> empresas;
    QStringList esperadas; // "code | sheet | sequence | line | column"
};

class Ficha34 : public LimitesTeste {
  protected:
    // Writes to whichever declaration is current, so NovaDeclaracao has to come first.
    void Escreve(const QList<Empresa34>& empresas) {
        for (const Empresa34& e : empresas) {
            Banco_Dados.Execute(
                QStringLiteral("Insert Into LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa, In_Tipo_Empresa, No_Pais, "
                               "Co_Pais, In_Empresa_Lider, Va_Participacao, Va_Lucros_Disponibilizados, "
                               "Va_Lucro_Liquido_Per_Base) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Declaracao_Atual.In_Declaracao, QString::fromUtf8(e.nome), QString::fromLatin1(e.tipo),
                 QString::fromUtf8(e.pais), QString::fromUtf8(e.codigo), QString::fromLatin1(e.lider),
                 e.participacao, e.disponibilizados, e.lucroBase});
            // The key must be read straight after the company's insert, before another insert
            // changes it. A result of 150 is stored as 75 in each of the two lines, so a check
            // that reads only one of them sees half.
            if (e.resultado)
                Banco_Dados.Execute(QStringLiteral("Insert Into LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO "
                                                   "(In_Seq_Empresa, Linha_11, Linha_14) Values (?, ?, ?)"),
                                    {Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")),
                                     *e.resultado / 2, *e.resultado / 2});
        }
    }
};

TEST_F(Ficha34, CadaCasoGravaAsPendenciasEsperadas) {
    // Sequence numbers follow the name and not the insertion: "AB" is written after "Zeta
    // Sociedade" and is still 01. The limits are tested from both sides: a share of 100 passes and
    // 100.01 gives 340070; a branch with 100 made available against a result of 150 gives 340090,
    // while 150 against 150 passes. The zero result is recorded once with a blank sequence,
    // although two companies have it.
    const QList<Caso34> casos = {
        {"sem empresa", "0", {}, {"340100 | 34 |  | 0 | -"}},
        {"sem empresa em situação especial", "1", {}, {"340100 | 34 |  | 0 | -"}},
        {"empresa certa", "0", {{"Alfa Corp", "3", "Chile", "158", "1", 40}}, {}},
        {"nome de duas letras é a primeira e ainda tem a participação testada",
         "0",
         {{"Zeta Sociedade", "3", "Chile", "158", "0", 10}, {"AB", "3", "Chile", "158", "0", 0}},
         {"340025 | 34 | 01 | 0 | -", "340050 | 34 | 01 | 0 | -"}},
        {"grupo 1 pára no primeiro achado",
         "0",
         {{"", "", "", "", "", 100.01}},
         {"340020 | 34 | 01 | 0 | -", "340070 | 34 | 01 | 0 | -"}},
        {"participação de 100 passa", "0", {{"Beta Corp", "3", "Peru", "589", "0", 100}}, {}},
        {"tipo, país e líder ausentes, um de cada vez",
         "0",
         {{"Aaaa Corp", " ", "Peru", "589", "0", 1}, {"Bbbb Corp", "3", " ", "589", "0", 1},
          {"Cccc Corp", "3", "Peru", "589", " ", 1}, {"Dddd Filial", "1", "Peru", "589", " ", 1}},
         {"340030 | 34 | 01 | 0 | -", "340040 | 34 | 02 | 0 | -", "340045 | 34 | 03 | 0 | -"}},
        // Two leaders of the same country: every company of that country with a
        // leading-company answer records it, the one answered "0" too.
        {"duas líderes no mesmo país",
         "0",
         {{"Aaaa Corp", "3", "Peru", "589", "1", 1}, {"Bbbb Corp", "3", "Peru", "589", "1", 1},
          {"Cccc Corp", "3", "Peru", "589", "0", 1}, {"Dddd Corp", "3", "Chile", "158", "1", 1}},
         {"340047 | 34 | 01 | 0 | -", "340047 | 34 | 02 | 0 | -", "340047 | 34 | 03 | 0 | -"}},
        {"apóstrofo no código do país é texto",
         "0",
         {{"Aaaa Corp", "3", "Peru", "5'9", "1", 1}, {"Bbbb Corp", "3", "Peru", "5'9", "1", 1},
          {"Cccc Corp", "3", "Peru", "'5'", "1", 1}},
         {"340047 | 34 | 01 | 0 | -", "340047 | 34 | 02 | 0 | -"}},
        {"filial com lucros disponibilizados abaixo do resultado",
         "0",
         {{"Filial Um", "1", "Peru", "589", " ", 10, 100, 1, 150}, {"Filial Dois", "2", "Peru", "589", " ", 10, 150, 1, 150}},
         {"340090 | 34 | Empresa: Filial Um | 0 | -"}},
        {"filial sem a linha da ficha 35 lê resultado zero", "0", {{"Filial Um", "1", "Peru", "589", " ", 10, 0, 1}}, {}},
        {"situação especial: sem o teste do lucro nem do resultado zero",
         "1",
         {{"Filial Um", "1", "Peru", "589", " ", 10, 100, 0, 150}},
         {}},
        {"resultado zero uma vez no fim",
         "0",
         {{"Aaaa Corp", "3", "Peru", "589", "0", 0, 0, 0}, {"Bbbb Corp", "3", "Peru", "589", "0", 1, 0, 0}},
         {"340050 | 34 | 01 | 0 | -", "340080 | 34 |  | 0 | -"}},
    };
    for (const Caso34& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Another declaration with the same companies, which the check must not read.
        NovaDeclaracao({}, {"34"});
        Escreve(caso.empresas);
        // A company for the other declaration only, with a two-letter name, no share and the lead
        // in Peru. Read by mistake, it would add issues or turn a single Peruvian leader into two.
        Escreve({{"Xx", "3", "Peru", "589", "1", 0}});
        // This declaration becomes the current one, so it has to be made after the other has its
        // rows.
        NovaDeclaracao({QStringLiteral("In_Situacao_Declaracao=") + caso.situacao}, {"34"});
        Escreve(caso.empresas);
        // Joined into one text, so order and repeats count as well, and a case without issues
        // compares two empty strings.
        EXPECT_EQ(Executa(VerificaFicha34).join('\n').toStdString(), caso.esperadas.join('\n').toStdString());
    }
}

// The company written here has several faults, so the silence can only come from sheet 34 not
// being in the declaration's list.
TEST_F(Ficha34, DeclaracaoSemAFichaNaoGravaNada) {
    NovaDeclaracao({}, {"30"});
    Escreve({{"AB", "3", "", "", "", 0}});
    EXPECT_TRUE(Executa(VerificaFicha34).isEmpty());
}

} // namespace

namespace {

// The scenario files of the checks, each case over a declaration of its own beside
// another that holds the same rows with other amounts.
struct Passo {
    // A scenario file and the routine run over each of its cases. The pointer takes no arguments,
    // which is why the four foreign-trade calls are wrapped in one function.
    const char* arquivo;
    void (*rotina)();
};

// The foreign-trade checks in the order the run calls them.
void Comercio() {
    // The order matters to the test, since issues are compared as recorded: both operation sheets
    // come first, then both sheets of senders and recipients.
    VerificaOperacoesExterior(QStringLiteral("30"));
    VerificaOperacoesExterior(QStringLiteral("32"));
    VerificaRemetentesDestinatarios(QStringLiteral("31"));
    VerificaRemetentesDestinatarios(QStringLiteral("33"));
}

// Joins the fixture of the limits with a parameter, so that each Passo becomes a test with its own
// name.
class CenariosCriticas : public LimitesTeste, public ::testing::WithParamInterface<Passo> {};

TEST_P(CenariosCriticas, CadaCasoGravaAsPendenciasEsperadas) {
    const QList<CasoLimites> casos = LeCenario(QString::fromLatin1(GetParam().arquivo));
    // With no cases the loop below would not run at all and the test would pass without checking
    // anything.
    ASSERT_FALSE(casos.isEmpty());
    for (const CasoLimites& caso : casos) {
        SCOPED_TRACE(caso.nome.toStdString());
        // Makes the other declaration, with its amounts altered by the two extra arguments. It
        // must come before the plain Prepara, which leaves the case's own declaration as the
        // current one.
        Prepara(caso, 3, 7);
        Prepara(caso);
        EXPECT_EQ(Executa(GetParam().rotina).join('\n').toStdString(), caso.esperadas.join('\n').toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Criticas, CenariosCriticas, ::testing::Values(Passo{"28.txt", VerificaFicha28}, Passo{"30_33.txt", Comercio}),
                         [](const ::testing::TestParamInfo<Passo>& i) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension is cut at the dot: "30_33.txt" becomes F30_33.
                             std::string n = i.param.arquivo;
                             return std::string("F").append(n, 0, n.find('.'));
                         });

} // namespace

// The rules that shape the lines of a sheet to the declaration, over the shipped
// dictionary: the load rules, as each declaration profile changes them, and the
// per-column line rules of sheets 11, 16, 17, 17R, 18B and 62A.

#include "motor_teste.h"

#include "data/caches.h"
#include "shell/registros.h"

#include <functional>

namespace {

using Ajuste = std::function<void(RegDeclaracao&)>;

// The shape of a line in one slot: its capture type and its formula or transport.
struct Forma {
    // Confere uses this number as it stands to index Ind_Linhas, which gives the row in
    // Tab_Linhas, so the list must have more entries than the number.
    int linha;
    // Counted from 1, as the columns of a period are; Confere subtracts 1 to reach the slot array,
    // so 0 is not a valid value here.
    int slot;
    // Compared with captacao. In the rows below 1 is a typed line and 6 a line that does not
    // apply; 3 carries a formula and 4 a transport.
    int tipo;
    // An empty string is not the same as null: it requires that the text of the slot has been
    // cleared.
    const char* texto = nullptr; // formula of types 2 and 3, transport of 4 and 7; null: not checked
};

// Fixture for the line rules. CarregaLinhas brings a sheet to the state it has after loading, a
// test may then apply a column rule, and Confere reads the outcome from the global tables
// Ind_Linhas and Tab_Linhas.
class RegrasLinhas : public MotorTeste {
protected:
    // The base fixture is set up first, and the sheet tables are loaded before a test asks for a
    // sheet by its code.
    void SetUp() override {
        MotorTeste::SetUp();
        Carrega_Tab_Fichas();
        Carrega_Tabelas_Fichas();
    }

    // A declaration (real profit, annual, calendar year, answer "2" to the CSLL rate)
    // with the case's changes, and the line table of the sheet as it is read.
    void CarregaLinhas(const Ajuste& ajuste, const QString& ficha) {
        PerfilTeste p;
        Abre(p);
        Declaracao_Atual.In_Optante_RTT = "1";
        Declaracao_Atual.In_Refis = "1";
        Declaracao_Atual.In_Lucro_Exterior = "1";
        Declaracao_Atual.In_Tipo_Entidade_Imunes_Isentas = "06";
        // A null adjustment keeps the starting point; calling an empty std::function would throw.
        // It runs after the defaults, so its values win, and before the sheet is mounted, so that
        // the loading sees them.
        if (ajuste)
            ajuste(Declaracao_Atual);
        QString tipo;
        int colunas = 0;
        ASSERT_TRUE(Montagem_Ficha(ficha, tipo, colunas)) << ficha.toStdString();
        // Montagem_Ficha hands back the period type and the number of columns through its
        // arguments. They go into the globals before the data, the grid and the lines are loaded.
        Tipo_Periodo = tipo;
        Colunas_Periodo = colunas;
        ASSERT_TRUE(Carrega_Dados_Ficha(ficha));
        Monta_Colunas_Grid(tipo, ficha);
        Carrega_Linhas_Ficha(1, ficha);
    }

    // Compares each expected shape with the line tables as they stand now. Mismatches of type or
    // text do not stop the loop, so one run reports them together; a line number beyond the list
    // does stop it.
    static void Confere(const QList<Forma>& formas, const std::string& caso) {
        for (const Forma& f : formas) {
            ASSERT_GT(Ind_Linhas.size(), f.linha) << caso;
            // Two steps: the line number gives a position through Ind_Linhas, and that position
            // gives the row of Tab_Linhas. The line number is not itself an index into Tab_Linhas.
            const SlotLinha& s = Tab_Linhas[Ind_Linhas[f.linha]].slot[f.slot - 1];
            EXPECT_EQ(s.captacao, f.tipo) << caso << ", linha " << f.linha << " slot " << f.slot;
            if (f.texto) {
                // The type found in the slot decides which text is compared: "#F17" of a type 4
                // line is looked for in transporte, "#F11   I06" of a type 3 line in formula.
                const QString& t = s.captacao == CapTransportadaEditavel || s.captacao == CapTransportada
                                       ? s.transporte : s.formula;
                EXPECT_EQ(t.toStdString(), f.texto) << caso << ", linha " << f.linha;
            }
        }
    }
};

// Quarterly assessment in the four quarters. The strings hold one character per quarter, quarter 1
// first.
auto Trimestral = [](RegDeclaracao& d) {
    d.In_Forma_Apuracao = "2";
    d.In_Trimestres_Real = "1111";
    d.In_Trimestres_Apuracao_IR_CSLL = "2222";
};
// The returned function keeps the pointer and not a copy of the text, so pass a string literal,
// which lives as long as the program.
auto Tributacao = [](const char* f) { return [f](RegDeclaracao& d) { d.In_Forma_Tributacao = f; }; };
// Joins two adjustments, a first and then b, so b wins on a field that both set: Trimestral puts
// "2222" in the quarter codes and a second function can replace it with "2111". Neither may be
// null, as both are called without a test.
Ajuste E(Ajuste a, Ajuste b) {
    return [a, b](RegDeclaracao& d) {
        a(d);
        b(d);
    };
}

} // namespace

// Checks the lines as the load leaves them, with no column rule applied by the test. Cases mostly
// come in pairs that differ in one answer, so that the change of type can be put down to that
// answer.
TEST_F(RegrasLinhas, RegrasDeCargaPorPerfil) {
    auto rtt2 = [](RegDeclaracao& d) { d.In_Optante_RTT = "2"; };
    auto semRefis = [](RegDeclaracao& d) { d.In_Refis = "0"; };
    auto semLucroExterior = [](RegDeclaracao& d) { d.In_Lucro_Exterior = "0"; };
    auto qualificacao2 = [](RegDeclaracao& d) { d.In_Qualificacao_PJ = "2"; };
    auto imune12 = [](RegDeclaracao& d) {
        d.In_Forma_Tributacao = "7";
        d.In_Tipo_Entidade_Imunes_Isentas = "12";
    };
    const struct {
        const char* descricao;
        // Null stands for the declaration just as CarregaLinhas prepares it.
        Ajuste ajuste;
        const char* ficha;
        QList<Forma> formas;
    } casos[] = {
        {"08 optante do RTT 2", rtt2, "08", {{12, 1, 6}, {13, 1, 6}}},
        {"08 optante do RTT 1", nullptr, "08", {{12, 1, 1}, {13, 1, 1}}},
        {"09A RTT 2, qualificação 1", rtt2, "09A", {{2, 1, 6}, {27, 1, 6}}},
        {"09A RTT 1", nullptr, "09A", {{2, 1, 1}, {27, 1, 1}}},
        {"12B trimestral", E(Trimestral, qualificacao2), "12B", {{14, 1, 6}}},
        {"12B anual", qualificacao2, "12B", {{14, 1, 1}}},
        {"14A RTT 2", E(Tributacao("2"), rtt2), "14A", {{16, 1, 6}, {12, 1, 1}, {13, 1, 1}}},
        {"14A sem Refis", E(Tributacao("2"), semRefis), "14A", {{12, 1, 6}, {13, 1, 6}, {29, 1, 6}, {16, 1, 1}}},
        {"14A com Refis, sem lucro no exterior", E(Tributacao("2"), semLucroExterior), "14A",
         {{12, 1, 6}, {13, 1, 1}, {29, 1, 1}}},
        {"14B sem lucro no exterior", E(Tributacao("2"), semLucroExterior), "14B", {{12, 1, 6}}},
        {"17 RTT 2: sem o transporte", rtt2, "17", {{2, 1, 6, ""}, {27, 1, 6}}},
        {"17 qualificação 2", qualificacao2, "17", {{2, 1, 4, "#F17"}, {27, 1, 6, ""}, {51, 1, 6}}},
        {"17R RTT 2: nas duas colunas", E(rtt2, [](RegDeclaracao& d) { d.In_AtivRural = "1"; }), "17R",
         {{2, 1, 6, ""}, {2, 2, 6, ""}}},
        {"18A sem Refis", E(Tributacao("2"), semRefis), "18A", {{10, 1, 6, ""}, {11, 1, 6}, {29, 1, 6}}},
        {"18A com Refis, com lucro no exterior", Tributacao("2"), "18A", {{10, 1, 4, "#F18A"}, {29, 1, 1}}},
        {"18B entidade 01", [](RegDeclaracao& d) { d.In_Tipo_Entidade_Imunes_Isentas = "01"; }, "18B",
         {{3, 1, 6}, {4, 1, 1}}},
        {"18B entidade 06, trimestral", Trimestral, "18B", {{3, 1, 1}, {4, 1, 6}, {5, 1, 6}}},
        {"37C isenta de tipo 12", imune12, "37C", {{92, 1, 6}, {92, 2, 6}, {106, 1, 6}, {107, 1, 1}}},
        {"37C", nullptr, "37C", {{92, 1, 1}, {107, 1, 6}, {107, 2, 6}, {113, 1, 6}}},
        {"38 real anual", nullptr, "38", {{5, 1, 4, "#F38"}, {8, 1, 4, "#F38"}}},
        {"38 real trimestral", Trimestral, "38", {{5, 1, 1, ""}, {8, 1, 1, ""}}},
        {"62A presumido", Tributacao("2"), "62A", {{9, 1, 6}, {10, 1, 6}}},
        {"62A real", nullptr, "62A", {{9, 1, 1}, {10, 1, 1}}},
        {"64 qualificação 2", qualificacao2, "64", {{1, 1, 6}, {3, 1, 6}, {4, 1, 1}, {18, 1, 6}, {32, 1, 6}}},
        {"62B fora do período de janeiro a março", [](RegDeclaracao& d) { d.In_Meses_Periodo = "000111111111"; },
         "62B", {{1, 1, 6}, {3, 1, 6}, {4, 1, 1}}},
        {"09A em situação especial: a linha transportada é digitada",
         [](RegDeclaracao& d) { d.In_Situacao_Declaracao = "1"; }, "09A", {{1, 1, 1, ""}}},
    };
    for (const auto& c : casos) {
        // The declaration is opened again for each row, so the changes of one case do not carry
        // over to the next.
        CarregaLinhas(c.ajuste, QString::fromLatin1(c.ficha));
        Confere(c.formas, c.descricao);
    }
    // Outside the normal situation the cursor starts on the first row.
    CarregaLinhas([](RegDeclaracao& d) { d.In_Situacao_Declaracao = "1"; }, QStringLiteral("09A"));
    EXPECT_EQ(Dados_Ficha.Nu_Pri_Lin_Foco_col1, 0);
}

// The second stage: the sheet is loaded as before, then the rule of one grid column is applied,
// and the shapes are checked as that column leaves them. The same line can thus be typed in one
// column and calculated in another.
TEST_F(RegrasLinhas, RegrasDaColuna) {
    auto especial = [](RegDeclaracao& d) { d.In_Situacao_Declaracao = "1"; };
    auto resposta1 = [](RegDeclaracao& d) { d.In_PJ_Sujeita_Aliquota_CSLL_15 = "1"; };
    // The string holds one character per month, January first: five zeros and seven ones make a
    // period from June to December.
    auto desdeJunho = [](RegDeclaracao& d) {
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "1";
        d.In_Meses_Periodo = "000001111111";
    };
    auto rural = [](RegDeclaracao& d) { d.In_AtivRural = "1"; };
    auto qualificacao2 = [](RegDeclaracao& d) { d.In_Qualificacao_PJ = "2"; };
    const struct {
        const char* descricao;
        Ajuste ajuste;
        const char* ficha;
        // Grid column, where column 2 is the first period. In a quarterly sheet quarter 3 is
        // therefore column 4; in a monthly one May is column 6.
        int coluna;
        // The cases use "0" for gross revenue and "1" for a balance sheet. It is left empty for
        // the sheets that are not monthly.
        const char* base; // basis of the month of 11 and 16
        QList<Forma> formas;
    } casos[] = {
        // Sheets 11 and 16: column 2 is January, column 4 March, column 6 May.
        {"11 receita bruta", nullptr, "11", 4, "0", {{6, 1, 6}, {11, 1, 6}}},
        {"11 balanço", nullptr, "11", 4, "1", {{6, 1, 3, "#F11   I06"}, {11, 1, 1}}},
        {"11 balanço no primeiro mês", nullptr, "11", 2, "1", {{6, 1, 6}, {11, 1, 1}}},
        {"11 balanço em situação especial", especial, "11", 4, "1", {{6, 1, 1, ""}}},
        {"16 receita bruta", nullptr, "16", 4, "0", {{2, 1, 3, "#F16   I02"}, {5, 1, 6}}},
        {"16 balanço, resposta 1, maio", resposta1, "16", 6, "1", {{2, 1, 1}, {5, 1, 3, "#F16   I05"}}},
        {"16 balanço, resposta 1, março", resposta1, "16", 4, "1", {{2, 1, 3, "#F16   I02"}}},
        {"16 balanço, resposta 2, maio", nullptr, "16", 6, "1", {{2, 1, 3, "#F16   I02"}}},
        {"17 qualificação 1", nullptr, "17", 2, "", {{29, 1, 1}, {48, 1, 1}, {22, 1, 4, "#F17"}}},
        {"17 qualificação 2", qualificacao2, "17", 2, "", {{22, 1, 1}, {23, 1, 1}, {35, 1, 1}, {44, 1, 1},
                                                           {29, 1, 4, "#F17"}}},
        {"17/62 resposta 2", nullptr, "17", 2, "", {{62, 1, 3, "#F17   I62"}}},
        {"17/62 resposta 2 em situação especial", especial, "17", 2, "", {{62, 1, 1}}},
        {"17/62 resposta 1, anual desde janeiro", resposta1, "17", 2, "", {{62, 1, 1}}},
        {"17/62 resposta 1, anual desde junho", desdeJunho, "17", 2, "", {{62, 1, 3, "#F17   I62"}}},
        {"17/62 resposta 1, trimestre 2", E(resposta1, Trimestral), "17", 3, "", {{62, 1, 1}}},
        {"17/62 resposta 1, trimestre 3", E(resposta1, Trimestral), "17", 4, "", {{62, 1, 3, "#F17   I62"}}},
        {"17R/62 na segunda coluna", rural, "17R", 3, "", {{62, 2, 3, "#F17R  I62"}, {62, 1, 3, "#F17R  I62"}}},
        {"18B resposta 1, anual desde janeiro", resposta1, "18B", 2, "", {{2, 1, 1}}},
        {"18B resposta 1, trimestre 1", E(resposta1, Trimestral), "18B", 2, "", {{2, 1, 3, "#F18B  I02"}}},
        {"18B resposta 1, trimestre 2", E(resposta1, Trimestral), "18B", 3, "", {{2, 1, 1}}},
        {"18B resposta 2", nullptr, "18B", 2, "", {{2, 1, 3, "#F18B  I02"}}},
        {"18B resposta 2 em situação especial", especial, "18B", 2, "", {{2, 1, 1}}},
    };
    for (const auto& c : casos) {
        CarregaLinhas(c.ajuste, QString::fromLatin1(c.ficha));
        // The twelve months get the same basis, from index 1 on. It is written after the load and
        // before the rule, so the rule meets the basis of the case whatever the load left there.
        for (int m = 1; m <= 12; ++m)
            Forma_Calc_Mes[m] = QString::fromLatin1(c.base);
        // Fatal on failure, because without the rule the check below would be looking at the
        // shapes of the load.
        ASSERT_TRUE(Aplica_Regra_Coluna(QString::fromLatin1(c.ficha), c.coluna, true)) << c.descricao;
        Confere(c.formas, c.descricao);
    }
}

TEST_F(RegrasLinhas, LinhasQueSoOTrimestreDeApuracaoAbre) {
    // 17, quarterly, regimes 2, 1, 1, 1: lines 74 and 75 do not apply in quarter 1 and
    // are typed in quarters 2, 3 and 4, odd grid column or even: each column takes
    // their type from its own quarter, whatever the column before left.
    CarregaLinhas(E(Trimestral, [](RegDeclaracao& d) { d.In_Trimestres_Apuracao_IR_CSLL = "2111"; }),
                  QStringLiteral("17"));
    const QString f = QStringLiteral("17");
    // A number that none of the calls below uses as a column. The rule skips a column equal to the
    // current one, so a leftover 2 would make the first call do nothing.
    Regra_Coluna_Atual = 99;
    // Quarter and grid column are separate arguments, which lets the test pair quarter 1 with
    // column 4 further down and show that the quarter decides the type, not the column.
    Regras_Linhas_17(f, 1, 2, true);
    Confere({{74, 1, 6}, {75, 1, 6}}, "trimestre 1");
    Regras_Linhas_17(f, 2, 3, true);
    Confere({{74, 1, 1}, {75, 1, 1}}, "trimestre 2");
    Regras_Linhas_17(f, 1, 4, true);
    Confere({{74, 1, 6}, {75, 1, 6}}, "trimestre 1 numa coluna par");
    // Quarter 3 reads the third character of "2111", a "1", so the lines that the call before had
    // closed are opened again.
    Regras_Linhas_17(f, 3, 5, true);
    Confere({{74, 1, 1}, {75, 1, 1}}, "trimestre 3 numa coluna ímpar");
    // The same column twice: the second call does nothing.
    Desabilita_Linha(74, 5, 1);
    Regras_Linhas_17(f, 3, 5, true);
    Confere({{74, 1, 6}}, "mesma coluna");
}

TEST_F(RegrasLinhas, RegimeDoTrimestreDaFicha62A) {
    // Form 9 with regimes presumed, arbitrated, estimate, real: lines 9 and 10 of 62A
    // are typed (value kind 3) in the months of quarters 3 and 4 only.
    const QString f = QStringLiteral("62A");
    CarregaLinhas(
        [](RegDeclaracao& d) {
            d.In_Forma_Tributacao = "9";
            // One code per quarter, so quarters 1 and 2 have "3" and "4", and quarters 3 and 4
            // have "1" and "2".
            d.In_Trimestres_Apuracao_IR_CSLL = "3412";
        },
        f);
    const struct {
        // The columns chosen are the first months of the four quarters: 2 is January, 5 April, 8
        // July and 11 October.
        int coluna; // January is column 2
        int tipo;
    } meses[] = {{2, 6}, {5, 6}, {8, 1}, {11, 1}};
    for (const auto& m : meses) {
        ASSERT_TRUE(Aplica_Regra_Coluna(f, m.coluna, true));
        Confere({{9, 1, m.tipo}, {10, 1, m.tipo}}, "coluna " + std::to_string(m.coluna));
        // The value kind is checked just where the line is typed; nothing is required of it where
        // the line does not apply.
        if (m.tipo == CapEntrada) {
            EXPECT_EQ(Tab_Linhas[Ind_Linhas[9]].slot[0].valor, 3);
        }
    }
    // Under another form of taxation the rule leaves the lines as they are.
    ASSERT_TRUE(Aplica_Regra_Coluna(f, 2, true));
    // Column 2 has just set both lines to 6. Column 8 would open them under form "9", so finding 6
    // after the change to form "1" shows that the rule did not touch them.
    Declaracao_Atual.In_Forma_Tributacao = "1";
    ASSERT_TRUE(Aplica_Regra_Coluna(f, 8, true));
    Confere({{9, 1, 6}, {10, 1, 6}}, "forma 1");
}

// Goes through the 5 x 5 x 5 x 5 = 625 codes that four quarters can form with the symbols 0 to 4,
// and tests the four quarters of each, 2500 comparisons in all.
TEST_F(RegrasLinhas, Linha43Da04ASegueOTesteDoTrimestreAdjacente)
{
    // Under form "9" line 43 is typed exactly in the quarters that border on one
    // assessed under code "4", by the same test the import's rules of sheet 04 use.
    CarregaLinhas(Tributacao("9"), QStringLiteral("04A"));
    const QString f = QStringLiteral("04A");
    const QString simbolos = QStringLiteral("01234");
    for (int n = 0; n < 5 * 5 * 5 * 5; ++n) {
        QString codigo;
        // Writes n in base 5, lowest digit first, so that each n gives a different code: 7 gives
        // 2, then 1, then two zeros, "2100".
        for (int k = n, i = 0; i < 4; ++i, k /= 5)
            codigo += simbolos[k % 5];
        // The sheet is loaded once, before the loops; from here on just the quarter codes of the
        // current declaration change.
        Declaracao_Atual.In_Trimestres_Apuracao_IR_CSLL = codigo;
        for (int t = 1; t <= 4; ++t) {
            // The column passed is always 2, so without this reset the rule would take the call
            // for a repeated column and leave the result of the quarter before.
            Regra_Coluna_Atual = 99;
            Regras_Linhas_04A(f, t, 2, true);
            // The expected type comes from the shared test and not from a table written here, so
            // the two sides must agree for codes that a hand-made list would leave out.
            const int esperado = Testa_Trimestre_Adjacente(t) ? CapEntrada : CapNaoSeAplica;
            // Stops at the first code that disagrees, and the message names the code and the
            // quarter needed to repeat it.
            ASSERT_EQ(Tab_Linhas[Ind_Linhas[43]].slot[0].captacao, esperado)
                << codigo.toStdString() << ", trimestre " << t;
        }
    }
}

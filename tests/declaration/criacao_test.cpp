// Creating a declaration: its row, its representative and group rows, and the blank
// rows of every sheet that applies to it.

#include "declaracao_teste.h"

#include "data/banco_dados.h"
#include "declaration/criacao.h"
#include "shell/registros.h"

#include <set>

namespace {

// One parameter of the suite below: the text that names the test and the choices the declaration
// is created from.
struct CasoCriacao {
    const char* caso;
    // A function instead of a ready value, so the choices are built when the test body calls it,
    // after the fixture has been set up.
    RegNovaDeclaracao (*escolhas)();
};

RegNovaDeclaracao RealAnual() { return Escolhas(CNPJ_A, "1", "1", "1"); }
RegNovaDeclaracao RealTrimestral() { return Escolhas(CNPJ_A, "1", "2", "1"); }
RegNovaDeclaracao Presumido() { return Escolhas(CNPJ_A, "2", "0", "1"); }
RegNovaDeclaracao Arbitrado() { return Escolhas(CNPJ_A, "3", "0", "2"); }
// The last argument holds one flag per quarter: "0110" marks quarters 2 and 3 as arbitrated,
// leaving 1 and 4 on real profit.
RegNovaDeclaracao RealArbitrado() { return Escolhas(CNPJ_A, "4", "2", "1", "0", "0", "0101", "3112", "0000", "0110"); }
RegNovaDeclaracao PresumidoArbitrado() { return Escolhas(CNPJ_A, "5", "0", "4", "0", "0", "0101", "3112", "0000", "1000"); }
RegNovaDeclaracao Imune() { return Escolhas(CNPJ_A, "6", "1", "01"); }
RegNovaDeclaracao Isenta() { return Escolhas(CNPJ_A, "7", "2", "06"); }
RegNovaDeclaracao PresumidoReal() { return Escolhas(CNPJ_A, "8", "0", "1", "0", "0", "0101", "3112", "3322"); }
RegNovaDeclaracao Tres() { return Escolhas(CNPJ_A, "9", "0", "1", "0", "0", "0101", "3112", "3242"); }
// The period ends on 15 May, in the middle of a month and of the second quarter, so this case
// covers periods that are only partly filled.
RegNovaDeclaracao Especial() { return Escolhas(CNPJ_A, "1", "2", "1", "1", "0", "0101", "1505"); }
// Starts from quarterly real profit and turns on the optional flags as well, so that sheets
// depending on them join the list under test. Both flag helpers count from 1 and return a
// reference, so the assignments change d itself.
RegNovaDeclaracao Completa() {
    RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "2", "1");
    for (int i = 1; i <= 8; ++i)
        Flag_Ficha_Opcional(d, i) = "1";
    for (int i = 1; i <= 9; ++i)
        Flag_Informacao_Economica(d, i) = "1";
    d.In_IPI = "1";
    d.In_Refis = "1";
    d.In_Paes = "1";
    d.In_Participacao_Coligadas = "1";
    d.In_Pj_Com_Exportadora = "1";
    d.In_Efetuou_Vendas_Exportadora = "1";
    d.In_AtivRural = "1";
    return d;
}

// The first field goes unchanged into the test name, so it must be unique and use only letters,
// digits and underscores.
const CasoCriacao Casos[] = {
    {"real_anual", RealAnual},         {"real_trimestral", RealTrimestral},
    {"presumido", Presumido},          {"arbitrado", Arbitrado},
    {"real_arbitrado", RealArbitrado}, {"presumido_arbitrado", PresumidoArbitrado},
    {"imune", Imune},                  {"isenta", Isenta},
    {"presumido_real", PresumidoReal}, {"presumido_real_arbitrado", Tres},
    {"especial_ate_maio", Especial},   {"todas_as_opcoes", Completa},
};

class Criacao : public DeclaracaoTeste, public ::testing::WithParamInterface<CasoCriacao> {};

// Every generic sheet of the list has exactly one blank row per applicable period and
// value column (annual sheets at the fourth quarter), with its full code; no value
// table holds a row of the declaration that no sheet of the list asked for.
TEST_P(Criacao, LinhasEmBrancoDasFichasDaDeclaracao) {
    // The sheet and period helpers below take no id, and the annual rule reads Declaracao_Atual,
    // so the created declaration must also be the current one before anything is compared.
    const qint32 id = Cria(GetParam().escolhas());
    ASSERT_NE(id, 0);
    EXPECT_EQ(Declaracao_Atual.In_Declaracao, id);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select In_Operacao + In_Decla_Excluida from DECLARACAO "
                                               "Where In_Declaracao = ?"), {id}).toInt(), 0);
    EXPECT_EQ(Linhas(QStringLiteral("REPRESENTANTE_RESPONSAVEL"), id), 1);
    for (const char* g : {"GRUPO_INFO", "GRUPO_INFO_2", "GRUPO_INFO_PREV", "GRUPO_IRPJ"})
        EXPECT_EQ(Linhas(QLatin1String(g), id), 1) << g;

    // Several sheets can share one table, told apart by In_Ficha, so the expected rows are added
    // up per table for the sweep at the end.
    QMap<QString, int> esperadasPorTabela;
    for (const FichaDeclaracao& f : Fichas_Da_Declaracao()) {
        // Sheets with a period other than M, T, A or TA are skipped and add nothing to the
        // expected counts.
        const bool mensal = f.periodo == QLatin1String("M");
        if (!mensal && f.periodo != QLatin1String("T") && f.periodo != QLatin1String("A") &&
            f.periodo != QLatin1String("TA"))
            continue;
        // One character per month or quarter, '1' where the sheet applies; position p - 1 stands
        // for period p.
        const QString flags = mensal ? Meses_Ficha(f.ficha) : Trimestres_Ficha(f.ficha);
        // A is annual in every declaration, while TA is annual only when In_Forma_Apuracao is "1"
        // and quarterly otherwise.
        const bool anual = !mensal && (f.periodo == QLatin1String("A") ||
                                       (f.periodo == QLatin1String("TA") && Declaracao_Atual.In_Forma_Apuracao == "1"));
        // Being a set, it folds the repeated quarters of an annual sheet into one. With flags
        // "1111" and two columns, a quarterly sheet expects 8 pairs, (1,1) to (4,2), and an annual
        // one just (4,1) and (4,2).
        std::set<std::pair<int, int>> esperadas;
        const int colunas = Colunas_Por_Periodo(f.maxColunas);
        for (int p = 1; p <= flags.size(); ++p)
            if (flags[p - 1] == QLatin1Char('1'))
                for (int c = 1; c <= colunas; ++c)
                    esperadas.insert({anual ? 4 : p, c});

        // Where In_Ficha is a key the table serves more than one sheet, and without the filter the
        // rows of the others would count as this sheet's.
        const QStringList chaves = Chaves_Tabela(f.tabela);
        const QString periodo = mensal ? QStringLiteral("In_Mes") : QStringLiteral("In_Trimestre");
        QString sql = QStringLiteral("Select %1, In_Coluna from %2 Where In_Declaracao = ?").arg(periodo, f.tabela);
        QVariantList p{id};
        if (chaves.contains(QStringLiteral("In_Ficha"))) {
            sql += QStringLiteral(" And In_Ficha = ?");
            p << f.ficha;
        }
        // A multiset keeps duplicates, so a blank row written twice makes the comparison fail
        // instead of vanishing.
        std::multiset<std::pair<int, int>> achadas;
        db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, p);
        for (; !rs.Eof(); rs.MoveNext())
            achadas.insert({rs.Valor(0).toInt(), rs.Valor(1).toInt()});
        EXPECT_EQ(achadas, (std::multiset<std::pair<int, int>>(esperadas.begin(), esperadas.end())))
            << f.ficha.toStdString() << " " << flags.toStdString();
        esperadasPorTabela[f.tabela] += int(esperadas.size());
    }
    // Sweeps the tables that start with In_Declaracao and have a Linha_01. The Linha_01 test comes
    // first, so first() is never called on an empty field list.
    for (const QString& t : Banco_Dados.Tabelas()) {
        if (!Nomes_Campos(t).contains(QStringLiteral("Linha_01")) || Nomes_Campos(t).first() != QLatin1String("In_Declaracao"))
            continue;
        // value() gives 0 for a table that no sheet counted, so stray rows there fail too.
        EXPECT_EQ(Linhas(t, id), esperadasPorTabela.value(t)) << t.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Tipos, Criacao, ::testing::ValuesIn(Casos),
                         [](const auto& caso) { return std::string(caso.param.caso); });

// Sheets that the rules name by their periods: an annual sheet of a quarterly table
// in an annual declaration sits at quarter 4 only; the monthly estimate of a
// real/arbitrated declaration follows its real months; variants keep their letters.
TEST_F(DeclaracaoTeste, PeriodosDasFichasConhecidas) {
    // group_concat would join further rows with commas, so "4/1" proves a single row, at quarter 4
    // and column 1.
    const qint32 anual = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select group_concat(In_Trimestre || '/' || In_Coluna) from "
                                               "PJ_LUCRO_REAL Where In_Declaracao = ? And In_Ficha = '09A'"),
                                {anual}).toString(),
              "4/1");
    // Quarters 2 and 3 are arbitrated, which removes months 4 to 9 and leaves 1 to 3 and 10 to 12.
    // The inner select sorts the months because group_concat promises no order of its own.
    const qint32 arbitrado = Cria(Escolhas(CNPJ_B, "4", "1", "1", "0", "0", "0101", "3112", "0000", "0110"));
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select group_concat(In_Mes) from (Select In_Mes from "
                                               "PJ_IR_MENSAL_ESTIMATIVA Where In_Declaracao = ? Order By In_Mes)"),
                                {arbitrado}).toString(),
              "1,2,3,10,11,12");
    // The same declaration is annual, so sheet 09A still has only its quarter 4 row.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select group_concat(In_Trimestre) from (Select In_Trimestre from "
                                               "PJ_LUCRO_REAL Where In_Declaracao = ? And In_Ficha = '09A' "
                                               "Order By In_Trimestre)"),
                                {arbitrado}).toString(),
              "4");
}

// Company columns copied from another declaration by their position, the
// representative with them; the markers are never copied.
TEST_F(DeclaracaoTeste, CopiaCadastroEPosicao) {
    const qint32 origem = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    // 55 is a marker value a new row would not have, so it would show up if the copy carried it
    // over.
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'EMPRESA A', Co_UF_Logradouro = 'DF', "
                                       "In_Importacao = '1', In_Decla_Excluida = 55 Where In_Declaracao = ?"),
                        {origem});
    Banco_Dados.Execute(QStringLiteral("Update REPRESENTANTE_RESPONSAVEL Set No_Responsavel = 'BELTRANO' Where In_Declaracao = ?"),
                        {origem});
    // Cria_Declaracao is called directly, without the questions of Grava_NovaDeclaracao, so the
    // choices must be in DadosNovaDeclaracao beforehand.
    DadosNovaDeclaracao = Escolhas(CNPJ_A, "1", "1", "1", "1", "0", "0101", "3006");
    ASSERT_TRUE(Cria_Declaracao(origem, QString(), false).ok());
    // Read only after the creation, which makes the new declaration the current one; before it
    // this would be another id.
    const qint32 nova = Declaracao_Atual.In_Declaracao;
    EXPECT_EQ(Declaracao_Atual.No_Nome_Empresarial.trimmed(), "EMPRESA A");
    EXPECT_EQ(Declaracao_Atual.Co_UF_Logradouro.texto(), "DF");
    // In_Importacao arrives as 1 from the origin, while the exclusion marker is 0 and not 55.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select In_Importacao || '/' || In_Decla_Excluida || '/' || In_Operacao "
                                               "from DECLARACAO Where In_Declaracao = ?"), {nova}).toString(),
              "1/0/0");
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select No_Responsavel from REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?"),
                                {nova}).toString(),
              "BELTRANO");
    // Identity and period come from the new choices, not from the origin: situation "1", end
    // "3006" and quarters "1100" joined into one text.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select In_Situacao_Declaracao || Da_Periodo_Final || In_Trimestres_Periodo "
                                               "from DECLARACAO Where In_Declaracao = ?"), {nova}).toString(),
              "130061100");
}

// The month fields outside the period are zeroed, those inside kept.
TEST_F(DeclaracaoTeste, ZeraMesesForaDoPeriodo) {
    // The period runs from 1 March to 31 October, so months 1, 2, 11 and 12 fall outside it.
    const qint32 id = Cria(Escolhas(CNPJ_A, "1", "2", "1", "1", "0", "0103", "3110"));
    // Each line holds its own month number, so the result shows which line a value came from.
    Banco_Dados.Execute(QStringLiteral("Insert into PJ_INFORMACOES_PAES (In_Declaracao, In_Trimestre, In_Coluna, %1) "
                                       "Values (?, 4, 1, %2)")
                            .arg(QStringLiteral("Linha_01,Linha_02,Linha_03,Linha_10,Linha_11,Linha_12"),
                                 QStringLiteral("1,2,3,10,11,12")),
                        {id});
    Zera_Meses_Fora_Periodo(QStringLiteral("PJ_INFORMACOES_PAES"), id);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Linha_01 || Linha_02 || '/' || Linha_03 || '/' || Linha_10 || "
                                               "'/' || Linha_11 || Linha_12 from PJ_INFORMACOES_PAES Where In_Declaracao = ?"),
                                {id}).toString(),
              "0.00.0/3.0/10.0/0.00.0");
}

} // namespace

// Altering the choices of a filled declaration, or copying it into the other kind:
// which sheets keep their values and which start over.

#include "declaracao_teste.h"

#include "data/banco_dados.h"
#include "declaration/criacao.h"
#include "shell/registros.h"

#include <set>

namespace {

// Every option ticked, so that nearly every sheet exists and is filled.
RegNovaDeclaracao Cheia(const QString& forma, const QString& apuracao, const QString& retificadora = "0",
                        const QString& inicio = "0101", const QString& situacao = "0",
                        const QString& qualificacao = "1") {
    // Situation 1 ends the period on 30 September, the others on 31 December. The start is 1
    // January unless a case passes another, such as 0107 for 1 July.
    RegNovaDeclaracao d = Escolhas(CNPJ_A, forma, apuracao, qualificacao, situacao, retificadora, inicio,
                                   situacao == QLatin1String("1") ? QStringLiteral("3009") : QStringLiteral("3112"));
    if (situacao == QLatin1String("1"))
        d.In_Evento = "3"; // an incorporation: the successor companies apply
    for (int i = 1; i <= 8; ++i)
        Flag_Ficha_Opcional(d, i) = "1";
    for (int i = 1; i <= 9; ++i)
        Flag_Informacao_Economica(d, i) = "1";
    d.In_IPI = "1";
    d.In_Paes = "1";
    d.In_Participacao_Coligadas = "1";
    d.In_Pj_Com_Exportadora = "1";
    d.In_Efetuou_Vendas_Exportadora = "1";
    // Calcula_Periodos takes only the dates and works on the global, so the choices go there
    // first. The global is returned rather than d, because only it holds the calculated period
    // flags. Each call therefore also overwrites DadosNovaDeclaracao.
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    return DadosNovaDeclaracao;
}

// The three lists group value tables that start over together: the cases expect IRPJ to go blank
// when the way of computing the tax changes, and add Balancos or Gerais when the new kind no
// longer shares those sheets.
const QStringList IRPJ = {"PJ_DESPESAS_CUSTOS", "PJ_DESPESAS_OPERACIONAIS", "PJ_DEMONSTRACAO_RESULTADO",
                          "PJ_LUCRO_EXPLORACAO", "PJ_LUCRO_REAL", "PJ_CALCULO_ISENCAO_REDUCAO",
                          "PJ_IR_MENSAL_ESTIMATIVA", "PJ_IR_LUCRO_REAL", "PJ_RECEITAS_INCENTIVADAS",
                          "PJ_IR_LUCRO_PRESUMIDO", "PJ_IR_LUCRO_ARBITRADO", "PJ_APLICACOES_INCENTIVOS_FISCAIS",
                          "PJ_CSLL_MENSAL_ESTIMATIVA", "PJ_CSLL_LUCRO_REAL", "PJ_CSLL_PRESUMIDO_ARBITRADO"};
const QStringList Balancos = {"PJ_BALANCO_PATRIMONIAL_ATIVO", "PJ_BALANCO_PATRIMONIAL_PASSIVO",
                              "PJ_LUCROS_PREJUIZOS_ACUMULADOS"};
const QStringList Gerais = {"PJ_INFORMACOES_GERAIS_LUCRO_REAL", "PJ_INFORMACOES_GERAIS_PRESUMIDO"};

// Both declarations are given as functions, so that Cheia runs inside the test and not while the
// table is being built at program start.
struct CasoMigracao {
    const char* caso;
    RegNovaDeclaracao (*origem)();
    RegNovaDeclaracao (*nova)();
    // The value that Verifica_DeclaracaoExistente must give for the new choices; it is then handed
    // to Copia_Declaracao.
    int operacao;
    QStringList reiniciadas;       // value tables filled in the source that start blank
    // For example, {"28", 0} says that sheet 28 ends up without rows, while a sheet missing from
    // the map must have as many as in the source.
    QMap<QString, int> listas;     // record-list rows by sheet where they differ from the source's
    // When true, the copied row of PJ_COLIGADAS_CONTROLADAS has Va_Result_Patrimonial at zero but
    // still keeps its Va_Total.
    bool resultadoPatrimonialZerado;
};

// The rows copy and join the table lists above, so those must stay defined before this array:
// objects at namespace level are initialised from top to bottom within a file.
const CasoMigracao Casos[] = {
    {"apuracao anual para trimestral", [] { return Cheia("1", "1"); }, [] { return Cheia("1", "2"); }, 9,
     IRPJ, {{"28", 0}}, false},
    {"real para presumido", [] { return Cheia("1", "2"); }, [] { return Cheia("2", "0"); }, 9,
     IRPJ + Balancos + Gerais, {{"28", 0}}, true},
    {"so comercio eletronico", [] { return Cheia("1", "2"); },
     [] {
         // One flag changes after Cheia has done its calculation, so the period flags equal the
         // source's, and the empty lists demand that everything is kept.
         RegNovaDeclaracao d = Cheia("1", "2");
         d.In_Comercio_Eletronico = "0";
         return d;
     },
     9, {}, {}, false},
    // Sheet 63 is copied, then its months before July (Linha_01 among them) are zeroed.
    {"periodo a partir de julho", [] { return Cheia("1", "2"); }, [] { return Cheia("1", "2", "0", "0107"); }, 9,
     IRPJ + QStringList{"PJ_INFORMACOES_PAES"}, {{"28", 0}, {"19", 1}}, false},
    {"situacao especial, real para presumido", [] { return Cheia("1", "2", "0", "0101", "1"); },
     [] { return Cheia("2", "0", "0", "0101", "1"); }, 9, IRPJ + Balancos + Gerais, {{"28", 0}}, true},
    // A cooperative has the general company's balance sheet; a financial company another.
    {"geral para cooperativa", [] { return Cheia("1", "2"); }, [] { return Cheia("1", "2", "0", "0101", "0", "4"); },
     9, IRPJ, {{"28", 0}}, false},
    {"cooperativa para financeira", [] { return Cheia("1", "2", "0", "0101", "0", "4"); },
     [] { return Cheia("1", "2", "0", "0101", "0", "2"); }, 9, IRPJ + Balancos, {{"28", 0}}, false},
    {"retificadora igual", [] { return Cheia("1", "2"); }, [] { return Cheia("1", "2", "1"); }, 4, {}, {}, false},
    {"retificadora presumido", [] { return Cheia("1", "2"); }, [] { return Cheia("2", "0", "1"); }, 5,
     IRPJ + Balancos + Gerais, {}, true},
};

class Migracao : public DeclaracaoTeste, public ::testing::WithParamInterface<CasoMigracao> {};

// Creates and fills the source, notes which tables and lists hold data, makes the new declaration
// from it, and then compares the two table by table.
TEST_P(Migracao, FichasMantidasEReiniciadas) {
    const CasoMigracao& c = GetParam();
    const qint32 origem = Cria(c.origem());
    Preenche(origem);
    Limpa_Declaracao_Atual();

    // The source's filled value tables, and its items per record-list sheet.
    std::set<QString> preenchidas;
    // Value tables are recognised by their columns, In_Declaracao first and a Linha_01, so a new
    // one is covered without being named here. The empty check has to come before first(), which
    // needs a non-empty list.
    for (const QString& t : Banco_Dados.Tabelas()) {
        const QStringList campos = Nomes_Campos(t);
        if (!campos.isEmpty() && campos.first() == QLatin1String("In_Declaracao") &&
            campos.contains(QStringLiteral("Linha_01")) && Guardou(t, origem))
            preenchidas.insert(t);
    }
    // A table with In_Ficha in its key is shared by several sheets, so only the rows of the given
    // sheet are counted; otherwise all rows of the declaration count.
    const auto itens = [&](const FichaDeclaracao& f, qint32 id) {
        return Chaves_Tabela(f.tabela).contains(QStringLiteral("In_Ficha")) ? Linhas(f.tabela, id, f.ficha)
                                                                            : Linhas(f.tabela, id);
    };
    // Keeps the sheets of period G whose table belongs directly to a declaration, leaving out the
    // value tables, checked separately, and DECLARACAO itself. Sheets without a table are dropped
    // before their columns are asked for.
    const auto listas = [](const QList<FichaDeclaracao>& fichas) {
        QList<FichaDeclaracao> l;
        for (const FichaDeclaracao& f : fichas)
            if (f.periodo == QLatin1String("G") && !f.tabela.isEmpty() &&
                Nomes_Campos(f.tabela).first() == QLatin1String("In_Declaracao") &&
                !Nomes_Campos(f.tabela).contains(QStringLiteral("Linha_01")) && f.tabela != QLatin1String("DECLARACAO"))
                l << f;
        return l;
    };
    // Fichas_Da_Declaracao takes no id and answers for the open declaration, so the source has to
    // be open while its lists are counted.
    Abre_Declaracao_Id(origem);
    QMap<QString, int> itensOrigem;
    for (const FichaDeclaracao& f : listas(Fichas_Da_Declaracao()))
        itensOrigem[f.ficha] = itens(f, origem);
    Limpa_Declaracao_Atual();
    // Taken before the copy, for the comparison at the end in the cases that keep the source.
    const QString origemAntes = Retrato();

    // The choices reach Verifica_DeclaracaoExistente only through this global, so it must be set
    // before the call.
    DadosNovaDeclaracao = c.nova();
    const Classificacao cl = Verifica_DeclaracaoExistente();
    // Stops here on a mismatch, since the expectations below hold only for the operation the case
    // names.
    ASSERT_EQ(cl.valor, c.operacao);
    const Resultado r = Copia_Declaracao(cl.valor, cl);
    ASSERT_TRUE(r.ok()) << r.descricao.toStdString();
    // The copy leaves the new declaration as the current one, and its id is read from there. It
    // must differ from the source's even when the source is replaced.
    const qint32 nova = Declaracao_Atual.In_Declaracao;
    ASSERT_NE(nova, origem);

    for (const QString& t : preenchidas) {
        if (Linhas(t, nova) == 0)
            continue; // the sheet does not apply to the new declaration
        // A table must hold values exactly when the case does not list it. From real to presumed,
        // PJ_LUCRO_REAL would have to be blank if it had rows at all, while a filled table outside
        // the three lists must still be filled.
        EXPECT_EQ(Guardou(t, nova), !c.reiniciadas.contains(t)) << t.toStdString();
    }
    // The expected count is the case's own, else the source's, else 0 for a sheet the source did
    // not have. With a July start, sheet 28 must have 0 rows and sheet 19 one, whatever the source
    // had.
    for (const FichaDeclaracao& f : listas(Fichas_Da_Declaracao()))
        EXPECT_EQ(itens(f, nova), c.listas.value(f.ficha, itensOrigem.value(f.ficha))) << f.ficha.toStdString();
    if (itensOrigem.contains(QStringLiteral("53"))) {
        EXPECT_EQ(Linhas(QStringLiteral("PJ_DADOS_SUCESSORAS"), nova), 2) << "the successor companies go along";
    }
    // SQLite keeps the decimal point when it joins a REAL to text, so 99 and 5 read as 99.0/5.0,
    // and one comparison covers both the field that may be cleared and the one that must stay.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Va_Result_Patrimonial || '/' || Va_Total from "
                                               "PJ_COLIGADAS_CONTROLADAS Where In_Declaracao = ?"), {nova}).toString(),
              c.resultadoPatrimonialZerado ? "0.0/5.0" : "99.0/5.0");
    // Parties and results hang from the new parent rows; the source keeps its own.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from TC_REMETENTES_DESTINATARIO_DIVISAS r Join "
                                               "TC_ENTRADAS_SAIDAS_EXTERIOR o On o.In_Seq_Ent_Sai = r.In_Seq_Ent_Sai "
                                               "Where o.In_Declaracao = ? And r.In_Ficha = "
                                               "Case o.In_Ficha When '30' Then '31' Else '33' End"), {nova}).toInt(),
              4);
    // The join goes through the parent's In_Declaracao, so a result row still tied to the source's
    // In_Seq_Empresa would not be counted and the answer would be 0.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r Join "
                                               "LE_LUCROS_EXTERIOR e On e.In_Seq_Empresa = r.In_Seq_Empresa "
                                               "Where e.In_Declaracao = ? And r.Linha_01 = 7"), {nova}).toInt(),
              1);

    // Operations 7 and 9 replace the source, which must then be gone; with the others, such as 4
    // and 5 for a rectifying declaration, both remain.
    const bool substitui = c.operacao == 7 || c.operacao == 9;
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where In_Declaracao = ?"), {origem}).toInt(),
              substitui ? 0 : 1);
    if (!substitui) {
        // The source is as it was: only the new declaration's rows were added.
        Exclui_Declaracao_Id(nova);
        // Deleting rows does not turn back SQLite's AUTOINCREMENT counters, so they are cleared
        // separately. Only the text before the first "seq " of each snapshot is compared.
        Banco_Dados.Execute(QStringLiteral("Delete from sqlite_sequence"));
        EXPECT_EQ(Retrato().section(QStringLiteral("seq "), 0, 0), origemAntes.section(QStringLiteral("seq "), 0, 0));
    }
    // Holds for every operation: neither the source nor the new declaration may be left marked
    // with a pending operation or as deleted.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where In_Operacao <> 0 "
                                               "Or In_Decla_Excluida <> 0")).toInt(),
              0);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique:
// "real para presumido" becomes real_para_presumido.
INSTANTIATE_TEST_SUITE_P(Casos, Migracao, ::testing::ValuesIn(Casos), [](const auto& caso) {
    std::string n = caso.param.caso;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// A later period start clips the IPI establishments: the head office takes the new
// period, a branch that ended before it is left out, and the balances of months
// outside it are not carried. An establishment without rows of sheet 22 gets its three
// blank rows.
TEST_F(DeclaracaoTeste, EstabelecimentosRecortadosPeloPeriodo) {
    const qint32 origem = Cria(Cheia("1", "2"));
    Preenche(origem);
    // The source covers the whole year and the new choices start on 1 July, so the months 01 to 06
    // fall outside the new period.
    DadosNovaDeclaracao = Cheia("1", "2", "0", "0107");
    const Classificacao cl = Verifica_DeclaracaoExistente();
    ASSERT_TRUE(Copia_Declaracao(cl.valor, cl).ok());
    const qint32 nova = Declaracao_Atual.In_Declaracao;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = ?"), db::dbOpenSnapshot, {nova});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Valor(QStringLiteral("Nu_CNPJ_Estabelecimento")).toString(), "000181");
    EXPECT_EQ(rs.Valor(QStringLiteral("Da_Periodo_Inicial")).toString(), "0107");
    EXPECT_EQ(rs.Valor(QStringLiteral("Da_Periodo_Final")).toString(), "3112");
    // One character per month, January first: six zeros for the months cut off, then six ones for
    // July to December.
    EXPECT_EQ(rs.Valor(QStringLiteral("In_Cria_IPI_Meses")).toString(), "000000111111");
    const qint64 e = rs.Valor(QStringLiteral("In_Seq_Estabelecimento")).toLongLong();
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof()) << "the branch of March and April is not copied";
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select group_concat(In_Mes) from IPI_APURACAO_SALDO Where "
                                               "In_Seq_Estabelecimento = ?"), {e}).toString(),
              "07,08,09,10,11,12");
    // Each item reads sheet, column, then Linha_01: 211:7.0 is column 1 of sheet 21 with its value
    // carried over, and 221 to 223 are the three columns of sheet 22 at zero.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select group_concat(In_Ficha || In_Coluna || ':' || Linha_01) from "
                                               "IPI_CREDITOS_DEBITOS Where In_Seq_Estabelecimento = ?"), {e}).toString(),
              "211:7.0,221:0.0,222:0.0,223:0.0");
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from IPI_ENTRADAS_SAIDAS_MERC_INS Where "
                                               "In_Seq_Estabelecimento = ?"), {e}).toInt(), 1);
    // Generic sheets: only the quarters of the new period.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select group_concat(In_Trimestre) from (Select Distinct In_Trimestre "
                                               "from PJ_DEMONSTRACAO_RESULTADO Where In_Declaracao = ? Order By 1)"),
                                {nova}).toString(),
              "3,4");
}

} // namespace

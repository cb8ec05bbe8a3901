// The domain of the fields: a table per kind of predicate, values with quotes and SQL
// text among them, and a check that every rule of the domain table is about the field
// its sheet's layout puts at that order.

#include "criticas_teste.h"
#include "delivery/leiaute_zol.h"

#include <set>
#include <vector>

namespace {

using importacao::Critica_Dominio;

// Ties a sheet and layout order to the table column expected there. The rows are kept apart from
// the rule table, so that a rule placed on the wrong order shows up as a different column name.
struct CampoEsperado {
    const char* ficha;
    int ordem;
    const char* coluna;
};

// Written from the layout of each sheet: the column each ruled field fills.
// clang-format off
const std::vector<CampoEsperado> Colunas = {
    {"02", 7, "No_Nome_Empresarial"}, {"02", 8, "Co_Natureza_Juridica"}, {"02", 9, "Co_Atividade_Economica"},
    {"02", 10, "Co_Tipo_Logradouro"}, {"02", 11, "No_Logradouro"}, {"02", 15, "Co_UF_Logradouro"},
    {"02", 16, "Co_Municipio"}, {"02", 17, "Nu_CEP_UF_Logradouro"}, {"02", 18, "Nu_DDD_Logradouro"},
    {"02", 19, "Nu_Telefone"}, {"02", 20, "Nu_DDD_Fax"}, {"02", 21, "Nu_Fax"},
    {"02", 22, "Nu_Caixa_Postal"}, {"02", 23, "Co_UF_Caixa_Postal"}, {"02", 24, "Nu_CEP_Caixa_Postal"},
    {"03", 7, "No_Representante"}, {"03", 8, "Nu_CPF_Representante"}, {"03", 9, "Nu_DDD_Telefone_Representante"},
    {"03", 10, "Nu_Telefone_Representante"}, {"03", 11, "Nu_Ramal_Representante"}, {"03", 12, "Nu_DDD_Fax_Representante"},
    {"03", 13, "Nu_Fax_Representante"}, {"03", 15, "No_Responsavel"}, {"03", 16, "Nu_CPF_Responsavel"},
    {"03", 18, "Co_UF_CRC_Responsavel"}, {"11", 8, "In_Forma_Calc"}, {"16", 8, "In_Forma_Calc"},
    {"19", 7, "Nu_CNPJ_Estabelecimento"}, {"19", 9, "Co_Atividade_Economica"}, {"19", 10, "In_Substituto"},
    {"19", 11, "In_Escrit_Eletronico"}, {"19", 12, "Da_Periodo_Inicial"}, {"19", 13, "Da_Periodo_Final"},
    {"20", 9, "In_Movimento"}, {"20", 14, "In_Credor_Devedor"}, {"23", 8, "Nu_CNPJ_CPF"},
    {"23", 10, "IN_SUBSTITUICAO_TRIBUTARIA"}, {"24", 8, "CO_CLASSIFICACAO_FISCAL"}, {"24", 10, "NO_MERCADORIA_INSUMO"},
    {"24", 12, "IN_SUBSTITUICAO_TRIBUTARIA"}, {"25", 8, "Nu_CNPJ_CPF"}, {"25", 10, "IN_SUBSTITUICAO_TRIBUTARIA"},
    {"26", 8, "CO_CLASSIFICACAO_FISCAL"}, {"26", 10, "NO_MERCADORIA_INSUMO"}, {"26", 12, "IN_SUBSTITUICAO_TRIBUTARIA"},
    {"28", 7, "Co_Beneficio_Fiscal"}, {"28", 8, "Co_Projeto"}, {"28", 10, "Da_Inicio_Vigencia"},
    {"28", 11, "Da_Fim_Vigencia"}, {"29A", 8, "In_PJ_Enquadrada"}, {"30", 7, "Co_Tipo_Operacao"},
    {"30", 10, "Co_Produto_NCM"}, {"30", 12, "Co_Unidade_Medida"}, {"30", 13, "In_Op_Sujeita_Ajuste"},
    {"30", 14, "In_Metodo_Ajuste"}, {"30", 21, "Co_Natureza_CNC"}, {"30", 22, "Co_Moeda"},
    {"31", 8, "Co_Pais"}, {"31", 10, "In_Condicao_Pessoa"}, {"32", 7, "Co_Tipo_Operacao"},
    {"32", 10, "Co_Produto_NCM"}, {"32", 12, "Co_Unidade_Medida"}, {"32", 14, "In_Metodo_Ajuste"},
    {"32", 21, "Co_Natureza_CNC"}, {"32", 22, "Co_Moeda"}, {"33", 8, "Co_Pais"},
    {"33", 10, "In_Condicao_Pessoa"}, {"34", 7, "No_Empresa"}, {"34", 8, "In_Tipo_Empresa"},
    {"34", 9, "In_Empresa_Lider"}, {"34", 10, "Co_Pais"}, {"34", 11, "Va_Participacao"},
    {"41", 7, "Co_Pais"}, {"41", 8, "In_Homepage"}, {"41", 9, "In_Servidor_Disposicao"},
    {"42", 7, "Co_Pais"}, {"43", 7, "Co_Pais"}, {"44", 7, "Co_Pais"},
    {"45", 7, "Co_Pais"}, {"50", 8, "In_PF_PJ"}, {"50", 9, "Nu_CPF_CNPJ"},
    {"50", 11, "In_Qualificacao_Socio"}, {"50", 12, "Va_Percentual_Total"}, {"50", 13, "Va_Percentual_Votante"},
    {"50", 15, "In_Qualificacao_Repre"}, {"51A", 7, "Co_Pais"}, {"51A", 8, "In_PF_PJ"},
    {"51A", 11, "In_Qualificacao_Socio"}, {"51B", 9, "In_Qualificacao_Socio"}, {"52", 7, "Nu_CNPJ"},
    {"52", 9, "Va_Total"}, {"52", 10, "Va_Percentual_Total"}, {"52", 11, "Va_Percentual_Votante"},
    {"52", 13, "Co_Pais"}, {"53", 7, "In_Evento"}, {"53", 8, "Da_Evento"},
    {"53", 11, "Va_Percentual_Patrimonio_Liquido"}, {"54", 7, "Nu_CNPJ"}, {"54", 8, "No_Fonte_Pagadora"},
    {"54", 9, "In_Orgao_Publico"}, {"54", 10, "Co_Receita_IRRF"}, {"54", 11, "Va_Rendimento_Bruto"},
    {"55", 7, "Co_Tipo_Bem"}, {"55", 8, "Co_Pais"}, {"56", 7, "Nu_CNPJ_Fundo"},
    {"56", 8, "Nu_Quotista"}, {"56", 9, "Nu_Quotas"}, {"56", 10, "Va_Patrimonio"},
    {"56", 11, "Da_Abertura"}, {"56", 12, "Data_Encerramento"}, {"57", 8, "Co_Tipo_Beneficiario"},
    {"57", 9, "Co_Forma_Doacao"}, {"58", 7, "Nu_CNPJ_Prod_Vendedor"}, {"58", 8, "Co_NCM"},
    {"59", 7, "Nu_CNPJ_CE"}, {"59", 8, "Co_NCM"}, {"59", 9, "Va_Venda"},
    {"60", 7, "Nu_CNPJ_Estabelecimento"}, {"60", 9, "Co_CNAE"}, {"61A", 18, "Linha_11"},
    {"61A", 19, "Linha_12"}, {"61A", 20, "Linha_13"}, {"61A", 21, "Linha_14"},
    {"61B", 18, "Linha_11"}, {"61B", 19, "Linha_12"}, {"61B", 20, "Linha_13"},
    {"64", 8, "In_Entidade_Imune_Isenta"}, {"64", 42, "Linha_34"}, {"64", 43, "Linha_35"},
};
// clang-format on

// The column a layout order fills, walking the dictionary as the import maps it.
QString ColunaDoCampo(const QString& ficha, int ordem)
{
    // The layout fields and the table columns are walked side by side until the wanted order is
    // met. The answers in brackets are no column names, so a missing dictionary, an order outside
    // the mapping or an absent order makes the caller's comparison fail with a readable reason.
    const std::optional<entrega::DicionarioFicha> dic = entrega::Carrega_Dicionario_Ficha(ficha);
    if (!dic)
        return QStringLiteral("(sem dicionário)");
    const QList<db::InfoCampo> campos = Banco_Dados.Campos(dic->tabela);
    // Index of the table column that the current field fills. It moves only for fields inside the
    // mapping.
    int p = dic->priCpoTabela;
    bool mapeando = false;
    for (const entrega::CampoLeiaute& c : dic->campos) {
        // Stays true once the first mapped order is met. Fields before it fill no column and must
        // not advance p, or every later name would be shifted.
        mapeando = mapeando || c.ordem == dic->priCpoLayout;
        if (!mapeando)
            continue;
        // Answered before p moves, while p still belongs to this field. The upper end is checked
        // by the last mapped order and by the number of columns, which keeps campos[p] in range.
        if (c.ordem == ordem)
            return ordem <= dic->ultCpoLayout && p < campos.size() ? campos[p].nome : QStringLiteral("(fora)");
        // Some columns are passed over by the layout. In sheet 19 the field after index 5 goes to
        // 7. Sheets 51A and 51B go from 7 to 12, and 51B goes on from 12 to 15. The branches
        // exclude one another, so a field causes one jump at most; other fields move one column
        // on.
        if (ficha == QLatin1String("19") && p == 5)
            p = 7;
        else if (ficha.startsWith(QLatin1String("51")) && p == 7)
            p = 12;
        else if (ficha == QLatin1String("51B") && p == 12)
            p = 15;
        else
            ++p;
    }
    return QStringLiteral("(ausente)");
}

// Gives each check an establishment row that is still being added. The row is there because a
// field may be judged against another of the same record, as the end date of sheet 19 is against
// its start date.
class Dominio : public CriticasTeste {
  protected:
    void SetUp() override
    {
        CriticasTeste::SetUp();
        Cria(Escolhas(CNPJ_A, "1", "1", "1"));
        // The row stays in AddNew for the whole test and is never updated, so its values can be
        // read but no establishment is stored.
        linha = Banco_Dados.OpenRecordset(QStringLiteral("IPI_ESTABELECIMENTOS"), db::dbOpenTable);
        linha.AddNew();
        // A start on 1 April: field 13 then accepts 0104, the same day, and refuses 3103, the day
        // before.
        linha.Fields(QStringLiteral("Da_Periodo_Inicial")) = QStringLiteral("0104");
    }
    void TearDown() override
    {
        // The pending row is dropped and the recordset closed before the base fixture goes, while
        // the database they belong to is still in use.
        linha.CancelUpdate();
        linha.Close();
        CriticasTeste::TearDown();
    }
    bool Critica(const char* ficha, int ordem, const QString& valor)
    {
        return Critica_Dominio(*exec, QLatin1String(ficha), valor, ordem, linha);
    }
    db::Recordset linha;
};

// Checks both directions. The loop shows that each written order leads to the column named for it;
// the comparison of the sets shows that no rule lacks a row in Colunas and no row lacks a rule. A
// new rule therefore needs its row there, and a layout change that shifts columns fails here.
TEST_F(Dominio, CadaRegraFalaDoCampoDaSuaOrdem)
{
    // Sets, because only the pairs matter: the order of the rules, or a pair listed twice, makes
    // no difference.
    std::set<std::pair<QString, int>> daTabela;
    for (const importacao::DominioCampo& c : importacao::Campos_Com_Dominio())
        daTabela.insert({c.ficha, c.ordem});
    std::set<std::pair<QString, int>> escritos;
    for (const CampoEsperado& c : Colunas) {
        escritos.insert({QLatin1String(c.ficha), c.ordem});
        // Case is ignored because the names are written in mixed styles, such as Co_Pais and
        // IN_SUBSTITUICAO_TRIBUTARIA.
        EXPECT_EQ(ColunaDoCampo(QLatin1String(c.ficha), c.ordem).toLower(), QString::fromLatin1(c.coluna).toLower())
            << c.ficha << "/" << c.ordem;
    }
    EXPECT_EQ(daTabela, escritos);
}

// The value is held as it would stand in its field, blanks included, since padding can decide the
// answer. It is read as UTF-8, which the accented names need.
struct Caso {
    const char* ficha;
    int ordem;
    const char* valor;
    bool aceito;
};

// Many rows stand on either side of a limit. In hundredths, 10000 is 100.00 and passes, while
// 10001 is refused. Dates are day and month: 2902 passes because the declaration's year has that
// day, 3002 exists in no year. The same value can differ by field: blanks pass in 02/23 and fail
// in 02/15, and a zero percentage passes in 50/13 and fails in 34/11. Check both fields' rows
// before giving them one predicate.
TEST_F(Dominio, TabelaPorPredicado)
{
    // clang-format off
    const std::vector<Caso> casos = {
        // Empty, zeros and look-ups, with quotes and SQL text as values.
        {"02", 8, "    ", false}, {"02", 8, "0000", false}, {"02", 8, "2062", true}, {"02", 8, "20'2", false},
        {"02", 15, "SP", true}, {"02", 15, "' OR '1'='1", false}, {"02", 15, "  ", false},
        {"02", 23, "  ", true}, {"02", 23, "XX", false},
        {"02", 16, "0001", true}, {"02", 16, "001 ", false}, {"02", 16, "9999", false},
        {"02", 11, "D'Ávila", true}, {"02", 11, "   ", false},
        {"54", 10, "' OR '1'='1", false}, {"54", 10, "    ", true},
        {"30", 21, "00000", true}, {"30", 21, "'; --", false}, {"30", 21, "     ", false},
        {"30", 22, "000", true}, {"30", 22, "008", true}, {"30", 22, "9'9", false},
        {"60", 9, "0000000", false}, {"60", 9, "       ", false},
        // A code of fewer characters than its field, written left-aligned and padded,
        // is found as written; a code padded on the left is not.
        {"30", 12, "0 ", true}, {"32", 12, "10", true}, {"30", 12, "  ", true},
        {"32", 12, " 0", false}, {"30", 12, "1 ", false}, {"32", 12, "99", false},
        // Country: a look-up that refuses "000".
        {"31", 8, "105", true}, {"31", 8, "000", false}, {"31", 8, "   ", false}, {"31", 8, "9'9", false},
        {"41", 7, "   ", true}, {"51A", 7, "001", true}, {"51A", 7, "999", false},
        // Name-like.
        {"02", 7, "D'Ávila Ltda", true}, {"02", 7, "12345", false}, {"02", 7, "ABC", false}, {"02", 7, "ABCD", true},
        {"54", 8, "    ", false},
        // Lists: exact codes; a blank or a fragment is in none.
        {"19", 10, "2", true}, {"19", 10, "3", false}, {"19", 10, " ", false},
        {"19", 11, "0", false}, {"20", 9, " ", false}, {"30", 7, "5", true}, {"30", 7, "6", false},
        {"50", 8, "01", true}, {"50", 8, " 1", false}, {"50", 8, "1 ", false}, {"51A", 8, " 2", false},
        {"61A", 21, "3", true}, {"61B", 20, "0 1", false}, {"64", 8, "1 2", false},
        {"28", 7, "8", true}, {"28", 7, " ", false}, {"30", 13, " ", true},
        {"57", 8, "1", true}, {"57", 8, "03", true}, {"57", 8, "04", false}, {"57", 8, "  ", false},
        // The event of sheet 53: every event of the window's list, "7" among them.
        {"53", 7, "1", true}, {"53", 7, "7", true}, {"53", 7, " ", true}, {"53", 7, "0", false}, {"53", 7, "8", false},
        // Percentages in hundredths; a field that is no number is refused.
        {"34", 11, "10000", true}, {"34", 11, "10001", false}, {"34", 11, "00000", false},
        {"50", 13, "00000", true}, {"50", 12, "1O000", false}, {"52", 10, "00000", false}, {"52", 11, "     ", true},
        // Dates of the declaration's year.
        {"19", 12, "2902", true}, {"19", 12, "3002", false}, {"19", 12, "0000", false}, {"19", 12, "01'1", false},
        {"19", 13, "0104", true}, {"19", 13, "3103", false},
        {"56", 11, "00000000", false}, {"56", 12, "00000000", true}, {"56", 11, "29022008", true},
        {"28", 10, "00000000", true}, {"28", 10, "31022008", false},
        // Lengths and numbers.
        {"30", 10, "12345678", true}, {"30", 10, "1234567 ", false}, {"32", 10, "123456789", true},
        {"24", 8, "1234567 ", false}, {"24", 8, "        ", true},
        {"64", 42, "999999", true}, {"64", 42, "1000000", false}, {"64", 42, "9X", false},
        // CNPJ and CPF.
        {"23", 8, "00000000000000", true}, {"23", 8, "11222333000181", true}, {"23", 8, "11222333000182", false},
        {"23", 8, "123", false}, {"50", 9, "              ", true}, {"50", 9, "00000000000000", false},
        {"19", 7, "000181", true}, {"19", 7, "000182", false}, {"03", 8, "12345678909", true},
        // The establishment's activity code, as written: seven digits, zeros when absent.
        {"19", 9, "2511000", true}, {"19", 9, "0000000", true}, {"19", 9, "25110 0", false},
        {"19", 9, "       ", false},
        // No rule.
        {"04A", 9, "' OR '1'='1", true}, {"99", 1, "x", true},
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_EQ(Critica(c.ficha, c.ordem, QString::fromUtf8(c.valor)), c.aceito)
            << c.ficha << "/" << c.ordem << " '" << c.valor << "'";
}

// Sheet 30, field 21 takes any filled value in a special-situation declaration.
TEST_F(Dominio, NaturezaDeOperacaoEmSituacaoEspecial)
{
    // The check reads the situation from the open declaration when it is called, so setting the
    // member is enough and nothing is saved. ABCDE passes under 1 and is refused under 0; blanks
    // are refused even under 1.
    Declaracao_Atual.In_Situacao_Declaracao = "1";
    EXPECT_TRUE(Critica("30", 21, QStringLiteral("ABCDE")));
    EXPECT_FALSE(Critica("30", 21, QStringLiteral("     ")));
    Declaracao_Atual.In_Situacao_Declaracao = "0";
    EXPECT_FALSE(Critica("30", 21, QStringLiteral("ABCDE")));
}

// A failing look-up stops the run: the check throws, it never answers true.
TEST_F(Dominio, FalhaDoBancoNaoDeixaPassar)
{
    // SP passes while the table exists, so the exception can come only from the look-up that no
    // longer finds CB_UF. If the error were turned into an answer, a value nobody had checked
    // could be accepted.
    Banco_Dados.Execute(QStringLiteral("Drop Table CB_UF"));
    EXPECT_THROW(Critica("02", 15, QStringLiteral("SP")), db::Erro);
}

} // namespace

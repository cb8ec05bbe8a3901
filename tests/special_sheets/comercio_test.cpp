// The foreign-trade operations (sheets 30 and 32) and their header (31 and 33), the
// companies abroad (34) and their result (35), participations (52) and electronic
// commerce (41): the families' rules over the built database.

#include "lista_teste.h"

#include "sheets/engine/motor.h"
#include "sheets/grade/lista_vinculada.h"
#include "shell/navegacao.h"
#include "special_sheets/comercio_registro.h"
#include "special_sheets/le_rotinas.h"
#include "special_sheets/pp_ce_rotinas.h"
#include "special_sheets/tc_rotinas.h"

namespace {

// Fixture for the rule tests. The sheet, the entry modes and the tax form live in globals, so a
// test for another sheet sets Ficha_Corrente before it builds its family and loads the list. Then
// it goes through Inclui_Registro or Altera_Registro, Confirma_Registro with a map of column
// values, and Cancela_Registro when the entry was refused.
class Comercio : public ListaTeste {
  protected:
    // The base runs first. Ficha_Corrente is then put back to sheet 30, because several tests
    // leave it on another sheet and the operations tests rely on finding 30.
    void SetUp() override {
        ListaTeste::SetUp();
        Ficha_Corrente = QStringLiteral("30");
        tipoAnterior.clear();
    }
    // A test can end with an entry still open, as the type-5 one does after its refused
    // alteration. The modes are globals, so they are emptied here or the next test would start in
    // the middle of that entry.
    void TearDown() override {
        Modo_TC.clear();
        Modo_LE.clear();
        Modo_PP.clear();
        Modo_CE.clear();
        ListaTeste::TearDown();
    }
    // A valid export of goods.
    static QVariantMap Bens() {
        // Valid as it stands for sheet 30: method "0" and zero prices are accepted because
        // In_Op_Sujeita_Ajuste is false. Sheet 32 asks for the adjustment without looking at that
        // box, so goods there need a method and prices as well.
        return {{"Co_Tipo_Operacao", "1"},     {"No_Descricao", "Soja em grão"},
                {"Va_Total", 1000.0},          {"Co_Produto_NCM", "12019000"},
                {"Qt_produto_NCM", 10.0},      {"Co_Unidade_Medida", "10"},
                {"In_Op_Sujeita_Ajuste", false}, {"In_Metodo_Ajuste", "0"},
                {"Va_Preco_Medio_Praticado", 0.0}, {"Va_Preco_Medio_Apurado", 0.0},
                {"Va_Ajuste", 0.0},            {"Va_Juros", 0.0},
                {"Va_Taxa_Juros_Minimo", 0.0}, {"Va_Taxa_Juros_Maximo", 0.0},
                {"Co_Natureza_CNC", ""},       {"Co_Moeda", "000"}};
    }
    // The base arrives by value and insert replaces a key already present, so the last set of
    // changes wins and the shared constants stay as they were. Calls can be nested: Com(Bens(),
    // Com(ajuste, {method "0"})) gives goods with the box ticked, both prices filled and no
    // method.
    static QVariantMap Com(QVariantMap base, const QVariantMap& mudancas) {
        for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
            base.insert(it.key(), it.value());
        return base;
    }
    // Writes the row straight into the table, past the family's checks and without the columns a
    // save fills in, such as Nu_Ordem. Tests use it to have an operation in place before the list
    // is loaded.
    void Operacao(const QString& ficha, const QString& tipo, double total, double juros = 0) {
        Banco_Dados.Execute(QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, "
                                           "Co_Tipo_Operacao, Va_Total, Va_Juros, No_Descricao) Values (?, ?, ?, ?, ?, 'x')"),
                            {id, ficha, tipo, total, juros});
    }
    // The type an operation had before it was altered. Familia_TC receives its address, so a value
    // assigned after the list was built still reaches the type-5 check; it has to live as long as
    // the list does.
    QString tipoAnterior;
};

// ---- sheets 30 and 32: the field states by type and box

TEST_F(Comercio, EstadosDosCamposPorTipoFichaECaixa) {
    // One-letter names keep each row of the table below readable as a line of eight states, in the
    // group order given above the array.
    constexpr EstadoCampo A = Aberto, F = Fechado, L = Limpo;
    // Type 0 leaves just the type open. For goods on sheet 30 the box decides the method and
    // adjustment groups: {"30", 1, false} expects both at Limpo, {"30", 1, true} both at Aberto.
    // Sheet 32 has the box group at Limpo throughout and opens those two groups for types 1 to 3
    // with caixa false.
    struct Caso {
        const char* ficha;
        int tipo;
        bool caixa;
        // tipo, descrição, total, mercadoria, caixa, método e preços, ajuste, financeiro
        EstadoCampo e[GruposOperacao];
    } casos[] = {
        {"30", 0, false, {A, L, L, L, L, L, F, L}},
        {"30", 0, true, {A, L, L, L, L, L, F, L}},
        {"30", 1, false, {A, A, A, A, A, L, L, L}},
        {"30", 1, true, {A, A, A, A, A, A, A, L}},
        {"30", 2, false, {A, A, A, L, A, L, L, L}},
        {"30", 3, true, {A, A, A, L, A, A, A, L}},
        {"30", 4, true, {A, L, L, L, L, L, A, A}},
        {"30", 5, true, {A, L, A, L, L, L, A, L}},
        {"32", 1, false, {A, A, A, A, L, A, A, L}},
        {"32", 2, false, {A, A, A, L, L, A, A, L}},
        {"32", 3, false, {A, A, A, L, L, A, A, L}},
        {"32", 4, false, {A, L, L, L, L, L, A, A}},
        {"32", 5, false, {A, L, A, L, L, L, A, L}},
    };
    for (const Caso& c : casos) {
        const EstadosOperacao e = Estados_Operacao(QLatin1String(c.ficha), c.tipo, c.caixa);
        // Compared group by group, so that a failure names the sheet, the type, the box and the
        // group that differ.
        for (int g = 0; g < GruposOperacao; ++g)
            EXPECT_EQ(e.grupo[g], c.e[g]) << "ficha " << c.ficha << " tipo " << c.tipo << " caixa " << c.caixa
                                          << " grupo " << g;
    }
}

// ---- the sixteen checks, on both sheets

TEST_F(Comercio, CriticasDasOperacoesNasDuasFichas) {
    // Puts two known codes in the CNC table. The cases use both as valid ones, while "99999", well
    // formed but not in the table, must be refused with 0190.
    Banco_Dados.Execute(QStringLiteral("Insert Into CB_CNC (Co_Natureza_CNC, No_Natureza_CNC) Values ('12345', 'x')"));
    Banco_Dados.Execute(QStringLiteral("Insert Into CB_CNC (Co_Natureza_CNC, No_Natureza_CNC) Values ('54321', 'y')"));
    // A financial operation carries interest, a CNC code and a currency in place of the total, the
    // description and the goods. Its zero total and empty description are part of what must pass.
    const QVariantMap fin{{"Co_Tipo_Operacao", "4"},  {"Va_Total", 0.0},         {"No_Descricao", ""},
                          {"Co_Produto_NCM", ""},     {"Qt_produto_NCM", 0.0},   {"Co_Unidade_Medida", "0"},
                          {"Va_Juros", 50.0},         {"Co_Natureza_CNC", "12345"}, {"Co_Moeda", "840"}};
    // Blanks just the goods columns, so the description and the total of 1000.0 still come from
    // Bens().
    const QVariantMap servico{{"Co_Tipo_Operacao", "2"}, {"Co_Produto_NCM", ""}, {"Qt_produto_NCM", 0.0},
                              {"Co_Unidade_Medida", "0"}};
    // The whole adjustment filled in. Each of its cases then empties one of the three fields, so
    // that one check alone has a reason to refuse the record.
    const QVariantMap ajuste{{"In_Op_Sujeita_Ajuste", true}, {"In_Metodo_Ajuste", "1"},
                             {"Va_Preco_Medio_Praticado", 5.0}, {"Va_Preco_Medio_Apurado", 4.0}};
    // One case changes a valid record in one respect. The expected message is the sheet followed
    // by codigo, so "30" with "0040" gives 300040, and campo is the column the refusal must point
    // to.
    struct Caso {
        const char* ficha;
        QVariantMap mudancas;
        const char* codigo; // "" passes
        const char* campo;
    };
    // The values sit on the edges of the rules: the apurado price of 1000.01 is one cent above the
    // total of 1000.0, and "1234567" is one digit short of an NCM. That NCM case runs on sheet 32
    // without a method, so it also shows that the format of the code is reported ahead of the
    // missing adjustment.
    const QList<Caso> casos = {
        {"30", {{"Co_Tipo_Operacao", ""}}, "0030", "Co_Tipo_Operacao"},
        {"32", {{"Co_Tipo_Operacao", "0"}}, "0030", "Co_Tipo_Operacao"},
        {"30", {{"Va_Total", 0.0}}, "0040", "Va_Total"},
        {"30", Com(servico, {{"No_Descricao", "  "}}), "0050", "No_Descricao"},
        {"30", {{"Co_Produto_NCM", ""}}, "0070", "Co_Produto_NCM"},
        {"32", {{"Co_Produto_NCM", "1234567"}}, "0180", "Co_Produto_NCM"},
        {"30", {{"Qt_produto_NCM", 0.0}}, "0080", "Qt_produto_NCM"},
        {"30", {{"Co_Unidade_Medida", "0"}}, "0090", "Co_Unidade_Medida"},
        {"30", Com(servico, {{"Va_Preco_Medio_Apurado", 1000.01}}), "0150", "Va_Preco_Medio_Apurado"},
        {"30", Com(ajuste, {{"In_Metodo_Ajuste", "0"}}), "0120", "In_Metodo_Ajuste"},
        {"30", Com(ajuste, {{"Va_Preco_Medio_Praticado", 0.0}}), "0130", "Va_Preco_Medio_Praticado"},
        {"30", Com(ajuste, {{"Va_Preco_Medio_Apurado", 0.0}}), "0140", "Va_Preco_Medio_Apurado"},
        // On sheet 32 the adjustment is required for goods, services and rights without a box.
        {"32", Com(servico, {{"No_Descricao", "Consultoria"}}), "0120", "In_Metodo_Ajuste"},
        {"32", Com(servico, ajuste), "", ""},
        {"30", Com(ajuste, {{"In_Op_Sujeita_Ajuste", false}, {"In_Metodo_Ajuste", "0"}}), "", ""},
        {"30", Com(fin, {{"Va_Juros", 0.0}}), "0060", "Va_Juros"},
        {"32", Com(fin, {{"Co_Natureza_CNC", ""}}), "0100", "Co_Natureza_CNC"},
        {"30", Com(fin, {{"Co_Moeda", "000"}}), "0110", "Co_Moeda"},
        {"32", Com(fin, {{"Co_Natureza_CNC", "99999"}}), "0190", "Co_Natureza_CNC"},
        {"30", Com(fin, {{"Co_Natureza_CNC", "1234"}}), "0190", "Co_Natureza_CNC"},
        {"30", Com(fin, {{"Co_Natureza_CNC", "54321"}}), "", ""}, // a code of the table
        {"32", fin, "", ""},                                      // total 0 for a financial operation
        {"30", {{"Co_Tipo_Operacao", "5"}}, "0010", "Co_Tipo_Operacao"},
        {"32", {{"Co_Tipo_Operacao", "5"}}, "", ""}, // the sheets count apart
        {"30", {}, "", ""},
    };
    // The stored type-5 operation is on sheet 30. It makes a second one there fail with 0010,
    // while the same type on sheet 32 passes. It has to survive the clean-up after each case.
    Operacao(QStringLiteral("30"), QStringLiteral("5"), 10);
    for (const Caso& c : casos) {
        Ficha_Corrente = QLatin1String(c.ficha);
        // Empties sheet 32 before each case, so that no type-5 operation saved there can disturb a
        // later one; sheet 30 keeps its own.
        Banco_Dados.Execute(QStringLiteral("Delete From TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Ficha = '32'"));
        // Built anew for each case, after Ficha_Corrente was set, so that the family and the
        // loaded rows belong to the sheet of this case.
        ListaRegistros l(Familia_TC(&tipoAnterior));
        l.Carrega_Ficha();
        const int antes = l.Linhas();
        l.Inclui_Registro();
        const ListaRegistros::Resultado r = l.Confirma_Registro(Com(Bens(), c.mudancas));
        // An empty codigo gives an empty string, which marks the case as one that must be saved;
        // otherwise the sheet number is put in front of it.
        const QString esperado = *c.codigo ? QLatin1String(c.ficha) + QLatin1String(c.codigo) : QString();
        if (esperado.isEmpty()) {
            EXPECT_TRUE(r.gravado) << c.ficha << " " << tela.caixas.last().texto.toStdString();
            EXPECT_TRUE(Mostrou(QLatin1String(c.ficha) + QStringLiteral("0170"))); // told before every save
            EXPECT_EQ(tela.caixas.last().estilo, vbOKOnly + vbInformation);
            // Removes what the case saved. The condition spares one kind of row, type 5 on sheet
            // 30, which the duplicate cases need.
            if (r.gravado)
                Banco_Dados.Execute(QStringLiteral("Delete From TC_ENTRADAS_SAIDAS_EXTERIOR Where Co_Tipo_Operacao <> '5' "
                                                   "Or In_Ficha = '32'"));
        } else {
            EXPECT_FALSE(r.gravado) << c.ficha << c.codigo;
            EXPECT_TRUE(Mostrou(esperado)) << esperado.toStdString();
            EXPECT_EQ(r.campo, QLatin1String(c.campo)) << esperado.toStdString();
            // Among these refusals, the repeated type 5 is the one that also asks for the field to
            // be emptied; the others leave what was typed.
            EXPECT_EQ(r.limpaCampo, esperado.endsWith(QLatin1String("0010")));
            // A refusal adds no row and leaves the entry open in its mode, so the user can correct
            // the field and confirm again. The cancel below then closes it before the next case.
            EXPECT_EQ(l.Linhas(), antes);
            EXPECT_EQ(Modo_TC, QStringLiteral("INCLUIR"));
            l.Cancela_Registro();
        }
    }
}

// The validators are called directly first, then the type-5 rule is tried on alterations, where
// the stored operation must not count against itself.
TEST_F(Comercio, CNCSoNaSituacaoNormalEUmSoTipo5AlteradoPassa) {
    // With situation "1" even the two-digit "99" passes. Back at "0" the code has to be in the
    // table, and "99999" is not.
    Declaracao_Atual.In_Situacao_Declaracao = QStringLiteral("1");
    EXPECT_TRUE(CNC_Valido(QStringLiteral("99")));
    Declaracao_Atual.In_Situacao_Declaracao = QStringLiteral("0");
    EXPECT_FALSE(CNC_Valido(QStringLiteral("99999")));
    // An empty code is valid here; that a financial operation must have one is a separate check,
    // 0100.
    EXPECT_TRUE(CNC_Valido(QString()));
    // One, seven and nine digits: an NCM needs exactly eight. The accepted case below has spaces
    // around it, which are ignored.
    for (const char* ncm : {"1", "1234567", "123456789"})
        EXPECT_FALSE(NCM_Valido(QLatin1String(ncm))) << ncm;
    EXPECT_TRUE(NCM_Valido(QStringLiteral(" 12019000 ")));

    // Altering the only type-5 operation passes; changing another one to type 5 does not.
    Operacao(QStringLiteral("30"), QStringLiteral("5"), 10);
    // Inserted after the type-5 row but listed before it, because the list sorts by type. That is
    // why the alteration below works on row 1, and the assertion confirms it before going on.
    Operacao(QStringLiteral("30"), QStringLiteral("2"), 20);
    ListaRegistros l(Familia_TC(&tipoAnterior));
    l.Carrega_Ficha();
    ASSERT_EQ(l.Valor(1, QStringLiteral("Co_Tipo_Operacao")).toString(), QStringLiteral("5"));
    ASSERT_TRUE(l.Altera_Registro(1));
    // Set by hand to the type the row had when it was opened. With "5" the check takes the type-5
    // operation found as this one and lets it pass; with "2", further down, the same type is a
    // second one and gives 300010.
    tipoAnterior = QStringLiteral("5");
    EXPECT_TRUE(l.Confirma_Registro(Com(Bens(), {{"Co_Tipo_Operacao", "5"}, {"Va_Total", 15.0}})).gravado);
    ASSERT_TRUE(l.Altera_Registro(0));
    tipoAnterior = QStringLiteral("2");
    EXPECT_FALSE(l.Confirma_Registro(Com(Bens(), {{"Co_Tipo_Operacao", "5"}})).gravado);
    EXPECT_TRUE(Mostrou(QStringLiteral("300010")));
}

// ---- saving: the key of a new operation, the names and the quantity

TEST_F(Comercio, NovaOperacaoEAAtualComSuaChaveENomesEQuantidadeArredondada) {
    // An older operation of type 2, there so that the new one has to be sorted in front of it and
    // the saved row is not simply the last.
    Operacao(QStringLiteral("30"), QStringLiteral("2"), 500);
    ListaRegistros l(Familia_TC(&tipoAnterior));
    l.Carrega_Ficha();
    l.Inclui_Registro();
    // The quantity of 2.5 and the currency "840" are there to be changed or completed by the save:
    // the first is rounded, the second gets its name.
    const ListaRegistros::Resultado r =
        l.Confirma_Registro(Com(Bens(), {{"Qt_produto_NCM", 2.5}, {"Co_Moeda", "840"}}));
    ASSERT_TRUE(r.gravado);
    // The goods sort first (type 1 before type 2): the saved row is the first, with the
    // key the insert gave.
    const qint64 nova = Banco_Dados.Valor(QStringLiteral("Select Max(In_Seq_Ent_Sai) from TC_ENTRADAS_SAIDAS_EXTERIOR")).toLongLong();
    // The row returned is the position after sorting, not the place where the record was added.
    // Comparing its key with the highest in the table proves that it is the new operation.
    EXPECT_EQ(r.linha, 0);
    EXPECT_EQ(l.Valor(r.linha, QStringLiteral("In_Seq_Ent_Sai")).toLongLong(), nova);
    // The numbers follow the sorted position: the new operation takes 1 and the older one,
    // inserted without any number, becomes 2.
    EXPECT_EQ(l.Valor(0, QStringLiteral("Nu_Ordem")).toInt(), 1);
    EXPECT_EQ(l.Valor(1, QStringLiteral("Nu_Ordem")).toInt(), 2);
    // The names of type, unit and currency were not in the confirmed map; the save derives them
    // from the codes "1", "10" and "840".
    EXPECT_EQ(l.Valor(0, QStringLiteral("No_Tipo_Operacao")).toString(), QStringLiteral("Bens"));
    EXPECT_EQ(l.Valor(0, QStringLiteral("No_Unidade_Medida")).toString(), QStringLiteral("QUILOGRAMA LIQUIDO"));
    EXPECT_EQ(l.Valor(0, QStringLiteral("No_Moeda")).toString(), QStringLiteral("Dólar americano"));
    EXPECT_EQ(l.Valor(0, QStringLiteral("Qt_produto_NCM")).toDouble(), 3.0);
    EXPECT_EQ(l.Valor(0, QStringLiteral("In_Ficha")).toString(), QStringLiteral("30"));
    // Rounded on alteration too, halves away from zero.
    ASSERT_TRUE(l.Altera_Registro(0));
    // 4.5 tells the rounding rules apart: halves to the even neighbour would give 4, halves away
    // from zero give 5.
    ASSERT_TRUE(l.Confirma_Registro(Com(Bens(), {{"Qt_produto_NCM", 4.5}})).gravado);
    EXPECT_EQ(l.Valor(0, QStringLiteral("Qt_produto_NCM")).toDouble(), 5.0);
}

// The header is built in a global array of five lines: the code, direction with type, the total or
// the interest, the description and the order number. A line that does not apply to the type comes
// out empty.
TEST_F(Comercio, CabecalhoDaOperacaoPorTipo) {
    // Installs the routines in globals, among them the pointer Monta_Cabecalho_Operacao called
    // below, so the end of the test has to undo it.
    Registra_Rotinas_Comercio();
    // The cases refer to these rows as 1, 2 and 3, which relies on the table being empty so that
    // the keys are given out from 1 in this order. The all-zero codes must show as no code at all.
    Banco_Dados.Execute(QStringLiteral(
        "Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Co_Tipo_Operacao, Va_Total, Va_Juros, "
        "No_Descricao, Co_Produto_NCM, Co_Natureza_CNC, Nu_Ordem) Values "
        "(?, '30', '1', 1234567.5, 0, 'Soja', '12019000', '00000', 1), "
        "(?, '32', '4', 0, 98.7, 'x', '00000000', '12345', 2), "
        "(?, '30', '3', 10, 0, 'Marca', '00000000', '00000', 3)"),
        {id, id, id});
    struct Caso {
        const char* ficha;
        int seq;
        std::array<const char*, 5> linhas;
    } casos[] = {
        {"31", 1, {"Código NCM: 1201.90.00", "Exportações: Bens", "Total da Operação: 1.234.567,50", "Descrição: Soja",
                   "Número de Ordem: 1"}},
        {"33", 2, {"Código CNC: 12345", "Importações: Operações Financeiras", "Juros: 98,70", "", "Número de Ordem: 2"}},
        {"31", 3, {"", "Exportações: Direitos", "Total da Operação: 10,00", "Descrição: Marca", "Número de Ordem: 3"}},
        // An operation of the other direction is not this sheet's.
        {"33", 1, {"", "", "", "", ""}},
    };
    for (const Caso& c : casos) {
        // The header sheet selects the direction: 31 accepts operations of sheet 30, and 33 those
        // of sheet 32. Asking for operation 1 on sheet 33 therefore gives five empty lines.
        Ficha_Corrente = QLatin1String(c.ficha);
        // Old text in all five lines, so that an expected empty line proves that the routine
        // cleared it and did not just skip it.
        Cabecalho_Operacao.fill(QStringLiteral("velho"));
        Monta_Cabecalho_Operacao(c.seq);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Cabecalho_Operacao[size_t(i)], QString::fromUtf8(c.linhas[size_t(i)])) << c.ficha << " " << c.seq;
    }
    // Both globals go back to their unregistered state, or later tests would run with the
    // special-sheet routines in place.
    Monta_Cabecalho_Operacao = nullptr;
    Operacoes_Fichas_Especiais = OperacoesFichasEspeciais();
}

TEST_F(Comercio, ExcluirOperacaoOuEmpresaLevaSuasLinhasDependentes) {
    Operacao(QStringLiteral("30"), QStringLiteral("2"), 500);
    const qint64 op = Banco_Dados.Valor(QStringLiteral("Select Max(In_Seq_Ent_Sai) from TC_ENTRADAS_SAIDAS_EXTERIOR")).toLongLong();
    // Two parties of sheet 31 tied to the operation by its key; deleting the operation through the
    // list must take both.
    Banco_Dados.Execute(QStringLiteral("Insert Into TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, "
                                       "No_Empresa) Values (?, '31', 'Parte A'), (?, '31', 'Parte B')"),
                        {op, op});
    ListaRegistros tc(Familia_TC(&tipoAnterior));
    tc.Carrega_Ficha();
    ASSERT_TRUE(tc.Exclui_Registro(0));
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from TC_REMETENTES_DESTINATARIO_DIVISAS")).toInt(), 0);

    // The sheet changes before the second family is built, since the list that follows works on
    // the companies of sheet 34.
    Ficha_Corrente = QStringLiteral("34");
    ListaRegistros le(Familia_LE());
    le.Carrega_Ficha();
    le.Inclui_Registro();
    ASSERT_TRUE(le.Confirma_Registro({{"No_Empresa", "Empresa X"}, {"In_Tipo_Empresa", "3"}, {"Co_Pais", "249"},
                                      {"Va_Participacao", 30.0}})
                    .gravado);
    // The confirmation itself wrote the row of sheet 35. Checking for it first gives meaning to
    // the zero expected after the deletion.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO")).toInt(), 1);
    ASSERT_TRUE(le.Exclui_Registro(0));
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO")).toInt(), 0);
}

// ---- sheet 34

class Empresas : public Comercio {
  protected:
    // The operations fixture sets sheet 30, so sheet 34 has to be set after it.
    void SetUp() override {
        Comercio::SetUp();
        Ficha_Corrente = QStringLiteral("34");
    }
    // A valid branch: full participation and a negative net worth, which is allowed. The lider
    // answer is "1" for the leader of its country and "2" for a company that is not; "0" or empty
    // counts as unanswered.
    static QVariantMap Filial(const QString& nome, const QString& lider, const QString& pais = QStringLiteral("249")) {
        return {{"No_Empresa", nome},     {"In_Tipo_Empresa", "1"},   {"Co_Pais", pais},
                {"In_Empresa_Lider", lider}, {"Va_Participacao", 100.0}, {"Va_Ativo_Total", 0.0},
                {"Va_Patrimonio_Liquido", -5.0}, {"Va_Lucros_Disponibilizados", 0.0}, {"Va_IR_Fonte", 0.0}};
    }
};

// Each case changes one or more fields of a valid branch. The name is checked for being blank
// before its length, so three spaces give 340020 and "Abc" gives 340025.
TEST_F(Empresas, CriticasDaEmpresa) {
    struct Caso {
        QVariantMap mudancas;
        const char* codigo;
        const char* campo;
    };
    const QList<Caso> casos = {
        {{{"No_Empresa", "   "}}, "340020", "No_Empresa"},
        {{{"No_Empresa", "Abc"}}, "340025", "No_Empresa"},
        {{{"In_Tipo_Empresa", ""}}, "340030", "In_Tipo_Empresa"},
        {{{"In_Tipo_Empresa", "0"}}, "340030", "In_Tipo_Empresa"},
        {{{"Co_Pais", ""}}, "340040", "Co_Pais"},
        {{{"In_Empresa_Lider", "0"}}, "340045", "In_Empresa_Lider"},
        {{{"In_Tipo_Empresa", "2"}, {"In_Empresa_Lider", ""}}, "340045", "In_Empresa_Lider"},
        {{{"Va_Participacao", 0.0}}, "340050", "Va_Participacao"},
        {{{"Va_Participacao", 100.01}}, "340070", "Va_Participacao"},
        // A controlled company takes no leader answer; four characters pass.
        {{{"In_Tipo_Empresa", "3"}, {"In_Empresa_Lider", ""}, {"No_Empresa", "Abcd"}}, "", ""},
    };
    for (const Caso& c : casos) {
        ListaRegistros l(Familia_LE());
        l.Carrega_Ficha();
        l.Inclui_Registro();
        // The base is not a leader, so the rule of one leader per country cannot interfere with
        // the check under test.
        QVariantMap v = Filial(QStringLiteral("Filial Norte"), QStringLiteral("2"));
        for (auto it = c.mudancas.begin(); it != c.mudancas.end(); ++it)
            v.insert(it.key(), it.value());
        const ListaRegistros::Resultado r = l.Confirma_Registro(v);
        if (!*c.codigo) {
            EXPECT_TRUE(r.gravado);
            EXPECT_TRUE(Mostrou(QStringLiteral("340060")));
            continue;
        }
        EXPECT_FALSE(r.gravado) << c.codigo;
        EXPECT_TRUE(Mostrou(QLatin1String(c.codigo))) << c.codigo;
        EXPECT_EQ(r.campo, QLatin1String(c.campo)) << c.codigo;
        l.Cancela_Registro();
    }
    // The limit itself is included: 100.0 is valid and one hundredth more is not.
    EXPECT_FALSE(Participacao_Valida(100.01));
    EXPECT_TRUE(Participacao_Valida(100.0));
}

TEST_F(Empresas, UmaLiderPorPaisENomesGravadosEmToda) {
    ListaRegistros l(Familia_LE());
    l.Carrega_Ficha();
    // Adds one company and closes the entry if it was refused, so that the next call starts from a
    // closed entry whatever happened before.
    const auto inclui = [&l](const QVariantMap& v) {
        l.Inclui_Registro();
        const ListaRegistros::Resultado r = l.Confirma_Registro(v);
        if (!r.gravado)
            l.Cancela_Registro();
        return r;
    };
    EXPECT_TRUE(inclui(Filial(QStringLiteral("Lider Zimbabue"), QStringLiteral("1"))).gravado);
    EXPECT_TRUE(inclui(Filial(QStringLiteral("Outra Zimbabue"), QStringLiteral("2"))).gravado);
    // The country already has its leader. The refusal points to Co_Pais, not to the leader answer.
    const ListaRegistros::Resultado r = inclui(Filial(QStringLiteral("Segunda Lider"), QStringLiteral("1")));
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(Mostrou(QStringLiteral("340047")));
    EXPECT_EQ(r.campo, QStringLiteral("Co_Pais"));
    // A leader in another country passes.
    EXPECT_TRUE(inclui(Filial(QStringLiteral("Lider Belize"), QStringLiteral("1"), QStringLiteral("023"))).gravado);
    // Altering the leader itself passes.
    const int lider = 1; // Lider Belize, Lider Zimbabue, Outra Zimbabue
    // The list is in order of name, so the leader entered first has moved to row 1 behind "Lider
    // Belize". The assertion guards the alteration below from touching another company.
    ASSERT_EQ(l.Valor(lider, QStringLiteral("No_Empresa")).toString(), QStringLiteral("Lider Zimbabue"));
    ASSERT_TRUE(l.Altera_Registro(lider));
    EXPECT_TRUE(l.Confirma_Registro(Filial(QStringLiteral("Lider Zimbabue"), QStringLiteral("1"))).gravado);
    // Every company, new or altered, has the names of its codes and its sheet-35 row.
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select E.No_Tipo_Empresa, E.No_Pais, R.In_Seq_Empresa From LE_LUCROS_EXTERIOR E Left Join "
                       "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO R On R.In_Seq_Empresa = E.In_Seq_Empresa"),
        db::dbOpenSnapshot);
    // The left join keeps a company that lacks a sheet-35 row and shows a null key for it, which
    // the loop would catch. The count of 3 also shows that the refused second leader left nothing
    // behind.
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        EXPECT_EQ(rs.Valor(0).toString(), QStringLiteral("Filial"));
        EXPECT_FALSE(rs.Valor(1).toString().isEmpty());
        EXPECT_FALSE(rs.Valor(2).isNull());
    }
    EXPECT_EQ(n, 3);
}

TEST_F(Empresas, FalhaNaLinhaDaFicha35NaoDeixaEmpresa) {
    // Makes the insert of the sheet-35 row fail. Abort backs out just the failing statement, so a
    // company row written earlier in the same save disappears only if the save rolls it back.
    Banco_Dados.Execute(QStringLiteral("Create Trigger falha_35 Before Insert On LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO "
                                       "Begin Select Raise(Abort, 'disco cheio'); End"));
    ListaRegistros l(Familia_LE());
    l.Carrega_Ficha();
    l.Inclui_Registro();
    const ListaRegistros::Resultado r = l.Confirma_Registro(Filial(QStringLiteral("Filial Sul"), QStringLiteral("2")));
    EXPECT_FALSE(r.gravado);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from LE_LUCROS_EXTERIOR")).toInt(), 0);
    EXPECT_EQ(Modo_LE, QStringLiteral("INCLUIR")); // the entry stays open
    Banco_Dados.Execute(QStringLiteral("Drop Trigger falha_35"));
    // The same open entry is confirmed again, without a new Inclui_Registro: after a failed save
    // the list must still be able to finish it.
    EXPECT_TRUE(l.Confirma_Registro(Filial(QStringLiteral("Filial Sul"), QStringLiteral("2"))).gravado);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO")).toInt(), 1);
}

// ---- sheets 52 and 41

TEST_F(Comercio, CriticasDasParticipacoes) {
    Ficha_Corrente = QStringLiteral("52");
    // A valid participation at the edges: exactly 100 percent of the total, no voting share and a
    // negative result. Country "105" makes the CNPJ required; with "249" it may be empty.
    const QVariantMap base{{"Co_Pais", "105"},          {"Nu_CNPJ", "11444777000161"},
                           {"No_Empresarial", "Coligada Ltda"}, {"Va_Total", 10.0},
                           {"Va_Percentual_Total", 100.0}, {"Va_Percentual_Votante", 0.0},
                           {"Va_Result_Patrimonial", -3.0}};
    // The participation whose root, the first eight digits of the CNPJ, the case of the repeated
    // root meets. It stays through the whole loop and is the row altered at the end.
    Banco_Dados.Execute(QStringLiteral("Insert Into PJ_COLIGADAS_CONTROLADAS (In_Declaracao, Nu_CNPJ, No_Empresarial, "
                                       "Va_Total, Va_Percentual_Total) Values (?, '33000167000101', 'Existente', 1, 1)"),
                        {id});
    struct Caso {
        QVariantMap mudancas;
        const char* codigo;
        const char* campo;
    };
    const QList<Caso> casos = {
        {{{"Nu_CNPJ", ""}}, "520010", "Nu_CNPJ"},
        {{{"Nu_CNPJ", ""}, {"Co_Pais", "249"}}, "", ""}, // abroad, without a CNPJ
        {{{"Nu_CNPJ", "11444777000162"}}, "520020", "Nu_CNPJ"},
        {{{"Nu_CNPJ", "11222333000262"}}, "520030", "Nu_CNPJ"}, // the declarant's root, another branch
        {{{"Nu_CNPJ", "33000167000292"}}, "520040", "Nu_CNPJ"}, // a root already listed
        {{{"No_Empresarial", " "}}, "520050", "No_Empresarial"},
        {{{"No_Empresarial", "Abc"}}, "520060", "No_Empresarial"},
        {{{"No_Empresarial", "1234"}}, "520070", "No_Empresarial"},
        {{{"Va_Total", 0.0}}, "520080", "Va_Total"},
        {{{"Va_Percentual_Total", 0.0}}, "520090", "Va_Percentual_Total"},
        {{{"Va_Percentual_Total", 100.01}}, "520100", "Va_Percentual_Total"},
        {{{"Va_Percentual_Votante", 100.01}}, "520110", "Va_Percentual_Votante"},
        {{}, "", ""},
    };
    for (const Caso& c : casos) {
        ListaRegistros l(Familia_PP());
        l.Carrega_Ficha();
        l.Inclui_Registro();
        QVariantMap v = base;
        for (auto it = c.mudancas.begin(); it != c.mudancas.end(); ++it)
            v.insert(it.key(), it.value());
        const ListaRegistros::Resultado r = l.Confirma_Registro(v);
        if (!*c.codigo) {
            EXPECT_TRUE(r.gravado) << (tela.caixas.isEmpty() ? std::string() : tela.caixas.last().texto.toStdString());
            // Removes the participation just saved but keeps 'Existente'; otherwise the next valid
            // case would find its own CNPJ already listed.
            Banco_Dados.Execute(QStringLiteral("Delete From PJ_COLIGADAS_CONTROLADAS Where No_Empresarial <> 'Existente'"));
            continue;
        }
        EXPECT_FALSE(r.gravado) << c.codigo;
        EXPECT_TRUE(Mostrou(QLatin1String(c.codigo))) << c.codigo;
        EXPECT_EQ(r.campo, QLatin1String(c.campo)) << c.codigo;
        l.Cancela_Registro();
    }
    // Altering a participation without changing its CNPJ passes.
    ListaRegistros l(Familia_PP());
    // With the saved cases deleted, row 0 is 'Existente'. Its own CNPJ is confirmed again, so the
    // search for a repeated root must leave out the record being altered.
    l.Carrega_Ficha();
    ASSERT_TRUE(l.Altera_Registro(0));
    EXPECT_TRUE(l.Confirma_Registro(Com(base, {{"Nu_CNPJ", "33000167000101"}})).gravado);
}

TEST_F(Comercio, PerguntaDoResultadoPatrimonialSoNasFormasQueOTem) {
    Ficha_Corrente = QStringLiteral("52");
    // A zero result is what raises the question. Everything else is valid, so a refusal can come
    // from the answer alone.
    const QVariantMap v{{"Co_Pais", "249"}, {"Nu_CNPJ", ""}, {"No_Empresarial", "Coligada Ltda"},
                        {"Va_Total", 10.0}, {"Va_Percentual_Total", 50.0}, {"Va_Percentual_Votante", 0.0},
                        {"Va_Result_Patrimonial", 0.0}};
    // Forms "1" and "9" have the result and ask about the zero: No refuses the save, Yes lets it
    // through. Form "2" saves without asking, so the No prepared for it has no effect.
    struct Caso {
        const char* forma;
        int resposta;
        bool pergunta;
        bool gravado;
    } casos[] = {{"1", vbNo, true, false}, {"9", vbYes, true, true}, {"2", vbNo, false, true}};
    for (const Caso& c : casos) {
        Declaracao_Atual.In_Forma_Tributacao = QLatin1String(c.forma);
        EXPECT_EQ(Resultado_Patrimonial_Aberto(), c.pergunta);
        // The answer is set before the confirmation, which asks while it runs. The boxes are
        // emptied too, so that the first one found belongs to this case.
        tela.respostas = {c.resposta};
        tela.caixas.clear();
        ListaRegistros l(Familia_PP());
        l.Carrega_Ficha();
        l.Inclui_Registro();
        const ListaRegistros::Resultado r = l.Confirma_Registro(v);
        EXPECT_EQ(r.gravado, c.gravado) << c.forma;
        EXPECT_EQ(!tela.caixas.isEmpty() && tela.caixas.first().texto == Compoe_Mensagem(QStringLiteral("520120")),
                  c.pergunta)
            << c.forma;
        if (!r.gravado) {
            EXPECT_EQ(r.campo, QStringLiteral("Va_Result_Patrimonial"));
            EXPECT_EQ(tela.caixas.size(), 1); // the question only, no second box
            l.Cancela_Registro();
        }
        // Each form starts from an empty table, whether the one before it saved or not.
        Banco_Dados.Execute(QStringLiteral("Delete From PJ_COLIGADAS_CONTROLADAS"));
    }
}

// Each answer must be given, "0" counting as none, and the two may not both be "2". A country may
// appear once, which the row stored before the loop puts to the test.
TEST_F(Comercio, CriticasDoComercioEletronico) {
    Ficha_Corrente = QStringLiteral("41");
    struct Caso {
        QVariantMap v;
        const char* codigo;
        const char* campo;
    };
    const QList<Caso> casos = {
        {{{"Co_Pais", ""}, {"In_Homepage", "1"}, {"In_Servidor_Disposicao", "1"}}, "410010", "Co_Pais"},
        {{{"Co_Pais", "023"}, {"In_Homepage", ""}, {"In_Servidor_Disposicao", "1"}}, "410020", "In_Homepage"},
        {{{"Co_Pais", "023"}, {"In_Homepage", "1"}, {"In_Servidor_Disposicao", "0"}}, "410030", "In_Servidor_Disposicao"},
        {{{"Co_Pais", "023"}, {"In_Homepage", "2"}, {"In_Servidor_Disposicao", "2"}}, "410040", "In_Homepage"},
        {{{"Co_Pais", "249"}, {"In_Homepage", "2"}, {"In_Servidor_Disposicao", "1"}}, "410045", "Co_Pais"},
        {{{"Co_Pais", "023"}, {"In_Homepage", "2"}, {"In_Servidor_Disposicao", "1"}}, "", ""},
    };
    // Takes country "249", so the case that repeats it gives 410045 although its answers are
    // valid.
    Banco_Dados.Execute(QStringLiteral("Insert Into PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais, In_Homepage, "
                                       "In_Servidor_Disposicao, No_Pais) Values (?, '249', '1', '1', 'Zimbábue')"),
                        {id});
    for (const Caso& c : casos) {
        ListaRegistros l(Familia_CE());
        l.Carrega_Ficha();
        l.Inclui_Registro();
        const ListaRegistros::Resultado r = l.Confirma_Registro(c.v);
        if (!*c.codigo) {
            // Fatal if it fails, because the alteration after the loop needs this row. The map had
            // no No_Pais: the save found the name from code "023", and the new row sorts ahead of
            // the stored one.
            ASSERT_TRUE(r.gravado);
            EXPECT_EQ(l.Valor(0, QStringLiteral("No_Pais")).toString(), QStringLiteral("Belize")); // by name
            continue;
        }
        EXPECT_FALSE(r.gravado) << c.codigo;
        EXPECT_TRUE(Mostrou(QLatin1String(c.codigo))) << c.codigo;
        EXPECT_EQ(r.campo, QLatin1String(c.campo)) << c.codigo;
        l.Cancela_Registro();
    }
    // Altering a row without changing its country passes.
    ListaRegistros l(Familia_CE());
    l.Carrega_Ficha();
    // Row 1 is the stored country, pushed down by the one saved in the last case. It keeps its
    // country and changes an answer, so the check for a repeated country must not count the row
    // itself.
    ASSERT_TRUE(l.Altera_Registro(1));
    EXPECT_TRUE(l.Confirma_Registro({{"Co_Pais", "249"}, {"In_Homepage", "2"}, {"In_Servidor_Disposicao", "1"}}).gravado);
}

} // namespace

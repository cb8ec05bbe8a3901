// Sheet 55, assets abroad: its checks in their order, the names stored with a row,
// the label's cut, the headings of the period and the order of the list.

#include "criticas_teste.h"
#include "shell/mensagens.h"

#include "special_sheets/be_rotinas.h"

namespace {

class BensExterior : public CriticaTeste {
  protected:
    // The two amounts are passed as QVariant and the rest as text, keyed by the column names that
    // the list reads.
    static QVariantMap Bem(const QString& tipo, const QString& pais, const QString& descricao, const QVariant& anterior,
                           const QVariant& atual) {
        return {{"Co_Tipo_Bem", tipo},
                {"Co_Pais", pais},
                {"No_Descricao", descricao},
                {"Va_AnoAnterior", anterior},
                {"Va_AnoCalendario", atual}};
    }
    // "Nu_Ordem:type:country name:type name" of the declaration's rows by Nu_Ordem.
    QStringList Bens() {
        // Reading by Nu_Ordem lets one comparison check the order of the list, its numbering and
        // the names stored beside the codes.
        return Linhas_Texto(QStringLiteral("Select Nu_Ordem, Co_Tipo_Bem, No_Pais, No_Tipo_Bem from "
                                           "PJ_BENS_EXTERIOR Where In_Declaracao = ? Order By Nu_Ordem"));
    }
};

TEST_F(BensExterior, CriticasEmSuaOrdem) {
    struct Caso {
        const char* nome;
        QVariantMap campos;
        const char* codigo;
        const char* campo;
    };
    // This row passes every check, so a case that changes one field gets its code from that change
    // alone.
    const QVariantMap bom = Bem("0101", "004", "Ações da filial", 10.0, 20.0);
    // Each call works on a copy, and insert replaces the value already under that key, so bom
    // stays unchanged from case to case.
    const auto Com = [&bom](std::initializer_list<std::pair<const char*, QVariant>> mudancas) {
        QVariantMap m = bom;
        for (const auto& [c, v] : mudancas)
            m.insert(QLatin1String(c), v);
        return m;
    };
    // The description is measured without its outer blanks: "  ab  " counts as two characters and
    // is refused. The case with zero values and type 9999 expects 550050, which shows that the
    // values are checked before the type is looked up (550015). The limit case has thirteen digits
    // before the comma, one more than fits.
    const Caso casos[] = {
        {"sem tipo", Com({{"Co_Tipo_Bem", ""}}), "550010", "Co_Tipo_Bem"},
        {"sem país", Com({{"Co_Pais", ""}}), "550020", "Co_Pais"},
        {"sem discriminação", Com({{"No_Descricao", ""}}), "550030", "No_Descricao"},
        {"dois caracteres", Com({{"No_Descricao", "  ab  "}}), "550040", "No_Descricao"},
        {"valores zero e tipo inválido", Com({{"Va_AnoAnterior", 0.0}, {"Va_AnoCalendario", 0.0}, {"Co_Tipo_Bem", "9999"}}),
         "550050", "Va_AnoAnterior"},
        {"cabeçalho de classe", Com({{"Co_Tipo_Bem", "0000"}}), "550015", "Co_Tipo_Bem"},
        {"tipo inexistente", Com({{"Co_Tipo_Bem", "0105"}}), "550015", "Co_Tipo_Bem"},
        {"acima do limite", Com({{"Va_AnoCalendario", 1000000000000.0}}), "001450", "Va_AnoCalendario"},
    };
    ListaRegistros l(Familia_BE());
    l.Carrega_Ficha();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Inclui(l, c.campos, c.codigo, c.campo);
    }
    EXPECT_TRUE(Bens().isEmpty());
    // Three characters pass, and one value suffices.
    Inclui(l, Com({{"No_Descricao", "abc"}, {"Va_AnoAnterior", 0.0}}));
    // The row gets number 1, so the refused attempts before it used up none.
    EXPECT_EQ(Bens(), QStringList{"1:0101:Alemanha:Ações"});
}

// A type name of 40 characters is stored whole; the label alone cuts it.
TEST_F(BensExterior, NomeLongoGuardadoInteiro) {
    const QString longo = QStringLiteral("Participações em consórcios no exterior"); // 39
    const QString nome = longo + QLatin1Char('s');
    ASSERT_EQ(nome.size(), 40);
    // The type must be in the table before the row is confirmed, since a type that is not found
    // there is refused with 550015.
    Banco_Dados.Execute(QStringLiteral("Insert Into CB_TIPO_BEM (Co_Tipo_Classe, Co_Tipo_Bem, No_Tipo_Bem) "
                                       "Values ('01', '0150', ?)"),
                        {nome});
    ListaRegistros l(Familia_BE());
    l.Carrega_Ficha();
    l.Inclui_Registro();
    ASSERT_TRUE(l.Confirma_Registro(Bem("0150", "066", "Cotas do consórcio", 0.0, 5.0)).gravado);
    EXPECT_EQ(Bens(), QStringList{"1:0150:Estados Unidos:" + nome});
    // A change of country rewrites the country's name, the type's stays whole.
    ASSERT_TRUE(l.Altera_Registro(0));
    ASSERT_TRUE(l.Confirma_Registro(Bem("0150", "012", "Cotas do consórcio", 0.0, 5.0)).gravado);
    EXPECT_EQ(Bens(), QStringList{"1:0150:Argentina:" + nome});

    struct Caso {
        int tamanho;
        bool cortado;
    };
    // The cut starts at 35 characters, not after them: 34 stay as they are, while 35 keep all
    // their text and still gain the dots. With 40, the first 35 are kept and the dots follow.
    for (const Caso c : {Caso{34, false}, Caso{35, true}, Caso{40, true}}) {
        const QString n = nome.left(c.tamanho);
        EXPECT_EQ(Rotulo_Tipo_Ativo(n), c.cortado ? n.left(35) + QStringLiteral("...") : n) << c.tamanho;
    }
    // The lookup returns the stored name without the label's cut. A class heading ("0000") and a
    // code with a quote give no value at all.
    EXPECT_EQ(Localiza_Tipo_Ativo(QStringLiteral("0150")), std::optional<QString>(nome));
    EXPECT_FALSE(Localiza_Tipo_Ativo(QStringLiteral("0000")));
    EXPECT_FALSE(Localiza_Tipo_Ativo(QStringLiteral("0'01")));
}

// Listed by the end value (highest first), then the country's name and the type; the
// order numbers and the two footers follow.
TEST_F(BensExterior, OrdemENumeracaoETotais) {
    ListaRegistros l(Familia_BE());
    l.Carrega_Ficha();
    // The rows are entered out of order, with three of them tied at 100, so that the second and
    // third sort keys have to decide.
    const QVariantMap bens[] = {Bem("0301", "066", "Terreno", 1.0, 100.0), Bem("0102", "012", "Quotas", 2.5, 100.0),
                                Bem("0201", "004", "Conta", 3.0, 500.0), Bem("0101", "012", "Ações", 0.0, 100.0)};
    for (const QVariantMap& b : bens) {
        l.Inclui_Registro();
        ASSERT_TRUE(l.Confirma_Registro(b).gravado);
    }
    // The row of 500 comes first. Among those of 100, Argentina precedes Estados Unidos, and
    // within Argentina type 0101 precedes 0102.
    EXPECT_EQ(Bens(), (QStringList{"1:0201:Alemanha:Depósitos em Conta Corrente", "2:0101:Argentina:Ações",
                                   "3:0102:Argentina:Quotas", "4:0301:Estados Unidos:Terrenos"}));
    // 1 + 2,5 + 3 + 0 makes 6,50, and the end values add up to 800.
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Va_AnoAnterior")), QStringLiteral("6,50"));
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Va_AnoCalendario")), QStringLiteral("800,00"));
    // Row 0 is the one of 500: without it the others are renumbered from 1 and the total falls to
    // 300.
    EXPECT_EQ(l.Exclui_Registro(0), std::optional<int>(0));
    EXPECT_EQ(Bens().first(), QStringLiteral("1:0101:Argentina:Ações"));
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Va_AnoCalendario")), QStringLiteral("300,00"));
}

// The numbers are written in one statement: when it fails, the Ok leaves nothing.
TEST_F(BensExterior, FalhaNaRenumeracao) {
    ListaRegistros l(Familia_BE());
    l.Carrega_Ficha();
    l.Inclui_Registro();
    ASSERT_TRUE(l.Confirma_Registro(Bem("0101", "004", "Ações", 0.0, 10.0)).gravado);
    // The trigger is created only after the first row has its number, so it hits the second Ok
    // alone. That row, worth 50, would sort ahead of the one worth 10 and force new numbers.
    Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Update Of Nu_Ordem On PJ_BENS_EXTERIOR "
                                       "Begin Select Raise(Abort, 'disco cheio'); End"));
    l.Inclui_Registro();
    EXPECT_FALSE(l.Confirma_Registro(Bem("0102", "004", "Quotas", 0.0, 50.0)).gravado);
    EXPECT_TRUE(tela.caixas.last().texto.contains(Compoe_Mensagem(QStringLiteral("009000"))));
    // Neither the new row nor a changed number remains, and the level of zero below shows that no
    // transaction was left open.
    EXPECT_EQ(Bens(), QStringList{"1:0101:Alemanha:Ações"});
    EXPECT_EQ(Banco_Dados.NivelTransacao(), 0);
    // Ends the inclusion that the failed Ok did not complete.
    l.Cancela_Registro();
}

TEST_F(BensExterior, TitulosDoPeriodo) {
    // The argument is day and month. 0101 yields the eve of the period, 31/12 of the year before,
    // while 3112 and 1503 keep their own date within 2008.
    EXPECT_EQ(Titulo_Valor_Periodo(QStringLiteral("0101")), QStringLiteral("Valor em 31/12/2007 (R$)"));
    EXPECT_EQ(Titulo_Valor_Periodo(QStringLiteral("3112")), QStringLiteral("Valor em 31/12/2008 (R$)"));
    EXPECT_EQ(Titulo_Valor_Periodo(QStringLiteral("1503")), QStringLiteral("Valor em 15/03/2008 (R$)"));
}

} // namespace

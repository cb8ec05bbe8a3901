// The amounts by country: sheets 43 and 45 in their own tables, sheets 42 and 44 in one
// table apart by sheet; one row per country and sheet, at least one amount, the
// country's name stored with each save.

#include "criticas_teste.h"

#include "special_sheets/valores_pais_rotinas.h"

namespace {

class ValoresPais : public CriticaTeste {
  protected:
    // "sheet:N:country name:total of the amounts" of the table's rows, by sheet and N.
    QStringList Linhas_Da(const QString& tabela, const QString& soma) {
        const bool porFicha = tabela == QLatin1String("PJ_ROYALTIES_RECEBIDOS_PAGOS");
        QStringList r;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select ") + (porFicha ? QStringLiteral("In_Ficha") : QStringLiteral("''")) +
                QStringLiteral(", N, No_Pais, ") + soma + QStringLiteral(" from ") + tabela +
                QStringLiteral(" Where In_Declaracao = ? Order By 1, N"),
            db::dbOpenSnapshot, {id});
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringList{rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString(),
                             QString::number(rs.Valor(3).toDouble(), 'g', 15)}
                     .join(QLatin1Char(':'));
        return r;
    }
    static QVariantMap Pais(const QString& pais, std::initializer_list<std::pair<const char*, double>> valores) {
        QVariantMap m{{"Co_Pais", pais}};
        for (const auto& [c, v] : valores)
            m.insert(QLatin1String(c), v);
        return m;
    }
};

TEST_F(ValoresPais, CriticasDasQuatroFichas) {
    struct Caso {
        const char* ficha;
        QVariantMap campos;
        const char* codigo; // empty: accepted
        const char* campo;
    };
    const Caso casos[] = {
        {"43", Pais("", {{"Va_Juros", 1}}), "430010", "Co_Pais"},
        {"43", Pais("004", {}), "430020", "Va_Servicos_Com_Transferencia"},
        {"43", Pais("105", {{"Va_Dividendos", 1}}), "", ""}, // Brazil is a country here
        {"43", Pais("105", {}), "430020", "Va_Servicos_Com_Transferencia"}, // before the repetition
        {"43", Pais("105", {{"Va_Juros", 2}}), "430025", "Co_Pais"},
        {"43", Pais("004", {{"Va_Juros", 1e12}}), "001450", "Va_Juros"},
        {"45", Pais("004", {{"Va_Dividendos_Juridica", 3}}), "", ""},
        {"45", Pais("004", {{"Va_Juros_Pagos_Fisica", 3}}), "450025", "Co_Pais"},
        {"45", Pais("012", {{"Va_Juros", 3}}), "450020", "Va_Servicos_Com_Transferencia"}, // not a sheet-45 amount
        {"42", Pais("", {}), "420010", "Co_Pais"},
        {"42", Pais("004", {{"Va_Direitos_Cultivares", 0}}), "420020", "Va_Direitos_Rel_Software"},
        {"42", Pais("004", {{"Va_Direitos_Cultivares", 7}}), "", ""},
        {"42", Pais("004", {{"Va_Know_How", 7}}), "420025", "Co_Pais"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + " " + c.codigo);
        Ficha_Corrente = QLatin1String(c.ficha);
        ListaRegistros l(Ficha_Corrente == QLatin1String("42") ? Familia_RO(Ficha_Corrente) : Familia_PR(Ficha_Corrente));
        l.Carrega_Ficha();
        Inclui(l, c.campos, c.codigo, c.campo);
    }
    EXPECT_EQ(Linhas_Da("PJ_RENDIMENTOS_RECEBIDOS_SERVICOS", "Va_Dividendos"), QStringList{":1:Brasil:1"});
    EXPECT_EQ(Linhas_Da("PJ_PAGAMENTOS_SERVICOS", "Va_Dividendos_Juridica"), QStringList{":1:Alemanha:3"});
    EXPECT_EQ(Linhas_Da("PJ_ROYALTIES_RECEBIDOS_PAGOS", "Va_Direitos_Cultivares"), QStringList{"42:1:Alemanha:7"});

    // A change that keeps its country passes; one into another's country does not.
    Ficha_Corrente = QStringLiteral("43");
    ListaRegistros l(Familia_PR(Ficha_Corrente));
    l.Carrega_Ficha();
    l.Inclui_Registro();
    ASSERT_TRUE(l.Confirma_Registro(Pais("012", {{"Va_Juros", 1}})).gravado);
    ASSERT_TRUE(l.Altera_Registro(1)); // Brasil, after Argentina
    EXPECT_TRUE(l.Confirma_Registro(Pais("105", {{"Va_Juros", 4}})).gravado);
    ASSERT_TRUE(l.Altera_Registro(1));
    EXPECT_FALSE(l.Confirma_Registro(Pais("012", {{"Va_Juros", 4}})).gravado);
    EXPECT_TRUE(Mostrou(QStringLiteral("430025")));
    l.Cancela_Registro();
}

// The same country on sheets 42 and 44: each sheet's order numbers, totals and cap
// count its own rows only.
TEST_F(ValoresPais, RoyaltiesRecebidosEPagosApartados) {
    Ficha_Corrente = QStringLiteral("42");
    {
        ListaRegistros l(Familia_RO(Ficha_Corrente));
        l.Carrega_Ficha();
        Inclui(l, Pais("066", {{"Va_Franquias", 999999999999.0}}));
        Inclui(l, Pais("004", {{"Va_Franquias", 0.5}}));
    }
    Ficha_Corrente = QStringLiteral("44");
    ListaRegistros l(Familia_RO(Ficha_Corrente));
    l.Carrega_Ficha();
    EXPECT_EQ(l.Linhas(), 0);
    Inclui(l, Pais("066", {{"Va_Franquias", 999999999999.0}}));
    Inclui(l, Pais("012", {{"Va_Franquias", 0.99}}));
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Va_Franquias")), QStringLiteral("999.999.999.999,99"));
    Inclui(l, Pais("004", {{"Va_Franquias", 0.01}}), "001450", "Va_Franquias");
    EXPECT_EQ(Linhas_Da("PJ_ROYALTIES_RECEBIDOS_PAGOS", "Va_Franquias"),
              (QStringList{"42:1:Alemanha:0.5", "42:2:Estados Unidos:999999999999", "44:1:Argentina:0.99",
                           "44:2:Estados Unidos:999999999999"}));
    // Deleting on sheet 44 renumbers sheet 44 only.
    EXPECT_EQ(l.Exclui_Registro(0), std::optional<int>(0));
    EXPECT_EQ(Linhas_Da("PJ_ROYALTIES_RECEBIDOS_PAGOS", "Va_Franquias"),
              (QStringList{"42:1:Alemanha:0.5", "42:2:Estados Unidos:999999999999", "44:1:Estados Unidos:999999999999"}));
}

} // namespace

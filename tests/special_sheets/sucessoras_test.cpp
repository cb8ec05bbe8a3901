// Sheet 53: the checks of a successor in their order, the rule of the events "2" and
// "3" (one successor, no percentage), the event labels and the list layout.

#include "lista_teste.h"

#include "shell/principal.h"
#include "special_sheets/ds_rotinas.h"

namespace {

// Shares the root 11444777 with CNPJ_B, which the tests store, so it is a different number of the
// same company.
const QString CNPJ_FILIAL_B = QStringLiteral("11444777000242");

// Fixture for the successors' sheet. The checks depend on the rows in the list, on whether an item
// is being added or changed, and on the event in Declaracao_Atual, so each test sets the event
// before it builds a list.
class Sucessoras : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        // Set after the base SetUp, so that nothing done there can replace the sheet.
        Ficha_Corrente = QStringLiteral("53");
    }
    // A successor that passes under event "5": its root is neither the declarant's nor that of
    // CNPJ_B, and 40.0 lies between the refused ends 0 and 100.
    static QVariantMap Valida() {
        return {{"Nu_CNPJ_Sucessora", "33000167000101"},
                {"No_Empresarial", "SUCESSORA D'OESTE LTDA"},
                {"Va_Percentual_Patrimonio_Liquido", 40.0}};
    }
    void Insere(const QString& cnpj, double percentual) {
        Banco_Dados.Execute(QStringLiteral("Insert Into PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora, "
                                           "No_Empresarial, Va_Percentual_Patrimonio_Liquido) Values (?, ?, 'JÁ LÁ', ?)"),
                            {id, cnpj, percentual});
    }
};

TEST_F(Sucessoras, CriticaDoRegistro) {
    // Under this event the percentage is required, unlike under "2" and "3", so the cases of
    // 530080 and 530090 need it.
    Declaracao_Atual.In_Evento = "5";
    struct Caso {
        const char* campo;
        QVariant valor;
        const char* codigo;
        const char* foco;
    };
    // Each case spoils one field of a valid record. The percentage must lie strictly between 0 and
    // 100: 0.0 and 100.0 are refused and 99.99 passes.
    const Caso casos[] = {
        {"Nu_CNPJ_Sucessora", "", "530010", "Nu_CNPJ_Sucessora"},
        {"Nu_CNPJ_Sucessora", "11444777000162", "530020", "Nu_CNPJ_Sucessora"},
        {"Nu_CNPJ_Sucessora", "11222333000262", "530030", "Nu_CNPJ_Sucessora"}, // the declarant's root
        {"Nu_CNPJ_Sucessora", CNPJ_FILIAL_B, "530040", "Nu_CNPJ_Sucessora"},  // the root of a stored one
        {"No_Empresarial", " ", "530050", "No_Empresarial"},
        {"No_Empresarial", "ABC", "530060", "No_Empresarial"},
        {"No_Empresarial", "12345", "530070", "No_Empresarial"},
        {"Va_Percentual_Patrimonio_Liquido", 0.0, "530080", "Va_Percentual_Patrimonio_Liquido"},
        {"Va_Percentual_Patrimonio_Liquido", 100.0, "530090", "Va_Percentual_Patrimonio_Liquido"},
        {"Va_Percentual_Patrimonio_Liquido", 99.99, "", ""},
    };
    Insere(CNPJ_B, 10);
    for (const Caso& c : casos) {
        ListaRegistros lista(Familia_DS());
        lista.Carrega_Ficha();
        // The item is opened as a new one, so the stored CNPJ_B row counts as another and its
        // branch is refused with 530040.
        lista.Inclui_Registro();
        QVariantMap m = Valida();
        m.insert(QLatin1String(c.campo), c.valor);
        const std::optional<FalhaCritica> f = Critica_Sucessora(lista, m);
        EXPECT_EQ(f ? f->codigo : QString(), QLatin1String(c.codigo)) << c.campo << " " << c.valor.toString().toStdString();
        EXPECT_EQ(f ? f->campo : QString(), QLatin1String(c.foco)) << c.codigo;
        if (f) {
            EXPECT_FALSE(Obtem_Mensagem(f->codigo).contains(QStringLiteral("não disponível"))) << c.codigo;
        }
        // The mode, Modo_DS, is kept outside the list, so an edit left open could carry over into
        // the next case.
        lista.Cancela_Registro();
    }
    // The field check on leaving the CNPJ: empty passes, then the same rules.
    ListaRegistros lista(Familia_DS());
    lista.Carrega_Ficha();
    lista.Inclui_Registro();
    EXPECT_FALSE(Critica_CNPJ_Sucessora(lista, QString()).has_value());
    EXPECT_EQ(Critica_CNPJ_Sucessora(lista, QStringLiteral("123"))->codigo, QStringLiteral("530020"));
    EXPECT_EQ(Critica_CNPJ_Sucessora(lista, CNPJ_FILIAL_B)->codigo, QStringLiteral("530040"));
    lista.Cancela_Registro();
    // The stored row itself, being changed, is not "another" with its root.
    ASSERT_TRUE(lista.Altera_Registro(0));
    // This number was refused a moment ago for a new item. With row 0 open for change, the only
    // row with that root is the item itself, so both numbers pass.
    EXPECT_FALSE(Critica_CNPJ_Sucessora(lista, CNPJ_FILIAL_B).has_value());
    EXPECT_FALSE(Critica_CNPJ_Sucessora(lista, CNPJ_B).has_value());
    lista.Cancela_Registro();
}

TEST_F(Sucessoras, EventosDeSucessoraUnica) {
    Declaracao_Atual.In_Evento = "2";
    // The date is text in day, month, year order without separators: 15052009 is shown as
    // 15/05/2009.
    Declaracao_Atual.Da_Evento = "15052009";
    EXPECT_EQ(Titulo_Evento(), QStringLiteral("Evento: Fusão"));
    EXPECT_EQ(Titulo_Data_Evento(), QStringLiteral("Data do Evento: 15/05/2009"));
    ListaRegistros lista(Familia_DS());
    lista.Carrega_Ficha();
    EXPECT_TRUE(lista.Incluir_Habilitado());
    lista.Inclui_Registro();
    EXPECT_EQ(Modo_DS, QStringLiteral("INCLUIR"));
    EXPECT_TRUE(Lista_Em_Edicao());
    QVariantMap m = Valida();
    // Under event "2" the missing percentage must not bring up 530080, and the row is stored with
    // 0.0.
    m.remove(QStringLiteral("Va_Percentual_Patrimonio_Liquido")); // the window does not ask it
    ASSERT_TRUE(lista.Confirma_Registro(m).gravado) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Modo_DS, QStringLiteral("GRID"));
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from PJ_DADOS_SUCESSORAS"), db::dbOpenSnapshot);
    // The event and its date are not in the map that was confirmed; they have to come from
    // Declaracao_Atual.
    EXPECT_EQ(rs.Valor(QStringLiteral("In_Evento")).toString(), QStringLiteral("2"));
    EXPECT_EQ(rs.Valor(QStringLiteral("Da_Evento")).toString(), QStringLiteral("15052009"));
    EXPECT_EQ(rs.Valor(QStringLiteral("Va_Percentual_Patrimonio_Liquido")).toDouble(), 0.0);
    EXPECT_EQ(rs.Valor(QStringLiteral("N")).toInt(), 1);
    // One successor: Incluir disabled; a second is refused all the same.
    EXPECT_TRUE(Existe_Sucessora(lista));
    EXPECT_FALSE(lista.Incluir_Habilitado());
    EXPECT_FALSE(lista.Inclui_Registro());
    EXPECT_EQ(Modo_DS, QStringLiteral("GRID"));
    // The family's own check refuses a second one all the same.
    Modo_DS = QStringLiteral("INCLUIR");
    // CNPJ_B has a different root from the stored successor, so 530040 comes here from the rule of
    // one successor and not from a repeated number.
    m.insert(QStringLiteral("Nu_CNPJ_Sucessora"), CNPJ_B);
    EXPECT_EQ(Critica_Sucessora(lista, m)->codigo, QStringLiteral("530040"));
    // The mode was set by hand above, so it is ended here before a row is opened for change.
    lista.Cancela_Registro();
    // Changing the one successor passes; deleting it enables Incluir again.
    ASSERT_TRUE(lista.Altera_Registro(0));
    EXPECT_FALSE(Critica_Sucessora(lista, Valida()).has_value());
    lista.Cancela_Registro();
    // The -1 goes with a list that has no row left; it is a value inside the optional, not an
    // empty one.
    EXPECT_EQ(lista.Exclui_Registro(0), std::optional<int>(-1));
    EXPECT_TRUE(lista.Incluir_Habilitado());
}

TEST_F(Sucessoras, OrdemPorPercentualELeiauteDaLista) {
    Declaracao_Atual.In_Evento = "5";
    // The smaller percentage is stored first, so finding 60 in row 0 shows a descending order, and
    // N is numbered along it.
    Insere(CNPJ_B, 10);
    Insere(QStringLiteral("33000167000101"), 60);
    ListaRegistros lista(Familia_DS());
    lista.Carrega_Ficha();
    EXPECT_EQ(lista.Valor(0, QStringLiteral("Va_Percentual_Patrimonio_Liquido")).toDouble(), 60.0);
    EXPECT_EQ(lista.Valor(0, QStringLiteral("N")).toInt(), 1);
    EXPECT_EQ(lista.Valor(1, QStringLiteral("N")).toInt(), 2);
    // The layout changes at 20 rows: up to 19 the name column keeps the width it has in an empty
    // list and there is no scrolling; from 20 the width is 5000 and scrolling is on.
    EXPECT_EQ(Largura_Nome_Sucessora(19), Largura_Nome_Sucessora(0));
    EXPECT_EQ(Largura_Nome_Sucessora(20), 5000);
    EXPECT_FALSE(Rolagem_Sucessoras(19));
    EXPECT_TRUE(Rolagem_Sucessoras(20));
}

} // namespace

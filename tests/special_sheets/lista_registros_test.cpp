// The record-list pattern over a small family of its own: a table with a name, an
// amount and the order number, listed by the amount, highest first.

#include "lista_teste.h"
#include "shell/mensagens.h"

#include "shell/principal.h"
#include "special_sheets/lista_registros.h"
#include "support/comando_falha.h"

#include <sqlite3.h>

namespace {

QString ModoTeste;

Familia Familia_Teste() {
    Familia f;
    f.tag = QStringLiteral("XX01");
    f.modo = &ModoTeste;
    f.tabela = QStringLiteral("LISTA_TESTE");
    f.ordem = QStringLiteral("Va_Valor Desc, No_Item");
    f.limite = 999;
    f.colunas = {{"N", "Ordem"}, {"No_Item", "Item"}, {"Va_Valor", "Valor", 1500, ColunaGrade::Standard}};
    f.colunasValor = {QStringLiteral("Va_Valor")};
    f.colunasRodape = {QStringLiteral("Va_Valor")};
    f.padroes = [](QVariantMap& l) { l.insert(QStringLiteral("No_Oculto"), QStringLiteral("padrão")); };
    f.critica = [](ListaRegistros&, const QVariantMap& c) -> std::optional<FalhaCritica> {
        if (c.value(QStringLiteral("No_Item")).toString().trimmed().isEmpty())
            return FalhaCritica{QStringLiteral("500090"), QStringLiteral("No_Item"), {}};
        return std::nullopt;
    };
    return f;
}

class Lista : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        Banco_Dados.Execute(QStringLiteral(
            "Create Table LISTA_TESTE (In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) "
            "ON DELETE CASCADE, In_Seq_Teste INTEGER PRIMARY KEY AUTOINCREMENT, No_Item TEXT(40), "
            "Va_Valor DOUBLE DEFAULT 0, No_Oculto TEXT(10), N INTEGER NOT NULL DEFAULT 0)"));
        ModoTeste.clear();
    }
    void Insere(const QString& item, double valor, qint32 declaracao = -1) {
        Banco_Dados.Execute(QStringLiteral("Insert Into LISTA_TESTE (In_Declaracao, No_Item, Va_Valor) Values (?, ?, ?)"),
                            {declaracao < 0 ? id : declaracao, item, valor});
    }
    // "N:item" of the declaration's rows in the order of N.
    QStringList Itens() {
        QStringList r;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select N, No_Item from LISTA_TESTE Where In_Declaracao = ? Order By N"), db::dbOpenSnapshot,
            {id});
        for (; !rs.Eof(); rs.MoveNext())
            r << rs.Valor(0).toString() + QLatin1Char(':') + rs.Valor(1).toString();
        return r;
    }
    static QVariantMap Item(const QString& nome, const QVariant& valor) {
        return {{QStringLiteral("No_Item"), nome}, {QStringLiteral("Va_Valor"), valor}};
    }
};

TEST_F(Lista, ModosBotoesETravaDaNavegacao) {
    ListaRegistros l(Familia_Teste());
    l.Carrega_Ficha();
    EXPECT_EQ(ModoTeste, QStringLiteral("GRID"));
    EXPECT_EQ(l.Linhas(), 0);
    EXPECT_TRUE(l.Incluir_Habilitado());

    l.Inclui_Registro();
    EXPECT_EQ(ModoTeste, QStringLiteral("INCLUIR"));
    EXPECT_EQ(travas, QList<bool>{false});
    // A refused check: its code with the critical icon and the mode, nothing written.
    const ListaRegistros::Resultado recusa = l.Confirma_Registro(Item(QStringLiteral("  "), 5.0));
    EXPECT_FALSE(recusa.gravado);
    EXPECT_EQ(recusa.campo, QStringLiteral("No_Item"));
    EXPECT_TRUE(Mostrou(QStringLiteral("500090")));
    EXPECT_EQ(tela.caixas.last().estilo, vbOKOnly + vbCritical);
    EXPECT_EQ(ModoTeste, QStringLiteral("INCLUIR"));
    EXPECT_TRUE(Itens().isEmpty());

    const ListaRegistros::Resultado r = l.Confirma_Registro(Item(QStringLiteral("D'Ávila & Cia"), 5.0));
    EXPECT_TRUE(r.gravado) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(r.linha, 0);
    EXPECT_EQ(ModoTeste, QStringLiteral("GRID"));
    // The check's box keeps the navigation locked (mode "INCLUIR"); the Ok unlocks it.
    EXPECT_EQ(travas, (QList<bool>{false, false, true}));
    EXPECT_EQ(Itens(), QStringList{"1:D'Ávila & Cia"}); // the apostrophe stored as typed
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select No_Oculto from LISTA_TESTE")).toString(), QStringLiteral("padrão"));

    ASSERT_TRUE(l.Altera_Registro(0));
    EXPECT_EQ(ModoTeste, QStringLiteral("ALTERAR"));
    EXPECT_TRUE(l.Editando());
    // While the mode is not "GRID" the main window refuses to close.
    Modo_SO = ModoTeste;
    EXPECT_TRUE(Lista_Em_Edicao());
    Modo_SO.clear();
    // Cancelling a change restores the stored values; the list is as it was.
    l.Cancela_Registro();
    EXPECT_EQ(ModoTeste, QStringLiteral("GRID"));
    EXPECT_EQ(l.Valor(0, QStringLiteral("Va_Valor")).toDouble(), 5.0);
    // Cancelling a new item leaves the list unchanged.
    l.Inclui_Registro();
    l.Cancela_Registro();
    EXPECT_EQ(l.Linhas(), 1);
    EXPECT_EQ(Itens(), QStringList{"1:D'Ávila & Cia"});
    EXPECT_EQ(travas, (QList<bool>{false, false, true, false, true, false, true}));
    // Alterar without a row does nothing.
    EXPECT_FALSE(l.Altera_Registro(3));
    EXPECT_EQ(ModoTeste, QStringLiteral("GRID"));
}

TEST_F(Lista, RenumeraAposInclusaoNoMeioEExclusaoDaPrimeira) {
    const qint32 esta = id;
    Insere(QStringLiteral("x"), 99, Cria(Escolhas(CNPJ_B, "1", "1", "1"))); // another declaration's row
    Carrega(esta);
    Insere(QStringLiteral("a"), 30);
    Insere(QStringLiteral("c"), 10);
    ListaRegistros l(Familia_Teste());
    l.Carrega_Ficha(); // the load numbers the rows
    EXPECT_EQ(Itens(), (QStringList{"1:a", "2:c"}));

    l.Inclui_Registro();
    const ListaRegistros::Resultado r = l.Confirma_Registro(Item(QStringLiteral("b"), 20.0));
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(r.linha, 1); // the list stands on the saved item
    EXPECT_EQ(l.Valor(r.linha, QStringLiteral("No_Item")).toString(), QStringLiteral("b"));
    EXPECT_EQ(Itens(), (QStringList{"1:a", "2:b", "3:c"}));

    // A change that moves the item: it keeps its key, the numbers follow the order.
    ASSERT_TRUE(l.Altera_Registro(2));
    const ListaRegistros::Resultado m = l.Confirma_Registro(Item(QStringLiteral("c"), 50.0));
    ASSERT_TRUE(m.gravado);
    EXPECT_EQ(m.linha, 0);
    EXPECT_EQ(Itens(), (QStringList{"1:c", "2:a", "3:b"}));

    tela.respostas = {vbNo};
    EXPECT_FALSE(l.Exclui_Registro(0).has_value());
    EXPECT_TRUE(Mostrou(QStringLiteral("001460")));
    EXPECT_EQ(tela.caixas.last().estilo, vbYesNo + vbQuestion);
    EXPECT_EQ(ModoTeste, QStringLiteral("GRID"));
    EXPECT_EQ(Itens().size(), 3);

    EXPECT_EQ(l.Exclui_Registro(0), std::optional<int>(0));
    EXPECT_EQ(Itens(), (QStringList{"1:a", "2:b"}));
    EXPECT_EQ(l.Exclui_Registro(1), std::optional<int>(0));
    EXPECT_EQ(l.Exclui_Registro(0), std::optional<int>(-1));
    EXPECT_TRUE(Itens().isEmpty());
    // The other declaration's row was never touched.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select N from LISTA_TESTE Where No_Item = 'x'")).toInt(), 0);
}

TEST_F(Lista, LimiteDeRegistros) {
    for (int i = 0; i < 998; ++i)
        Insere(QStringLiteral("item %1").arg(i), i);
    ListaRegistros l(Familia_Teste());
    l.Carrega_Ficha();
    EXPECT_EQ(l.Linhas(), 998);
    EXPECT_TRUE(l.Incluir_Habilitado());
    l.Inclui_Registro();
    ASSERT_TRUE(l.Confirma_Registro(Item(QStringLiteral("último"), 0.5)).gravado);
    EXPECT_EQ(l.Linhas(), 999);
    EXPECT_FALSE(l.Incluir_Habilitado());
    EXPECT_EQ(l.Valor(998, QStringLiteral("N")).toInt(), 999);
    EXPECT_EQ(l.Exclui_Registro(998), std::optional<int>(997));
    EXPECT_TRUE(l.Incluir_Habilitado());
}

// A list one row below its limit; Ok stores the row and the reading of the list after
// it fails once (the box says stored): the list holds no rows, so Incluir reads it again
// before it begins and finds it full, and no row is ever stored past the limit.
TEST_F(Lista, LimiteContadoNasLinhasRelidasDepoisDeUmaLeituraQueFalhou) {
    Familia f = Familia_Teste();
    f.limite = 3;
    f.ordem += QStringLiteral(", In_Seq_Teste");
    f.renumeraEmConjunto = true; // the only reading of the rows after the commit is the list's
    Insere(QStringLiteral("a"), 30);
    Insere(QStringLiteral("b"), 20);
    ListaRegistros l(f);
    l.Carrega_Ficha();
    ASSERT_TRUE(l.Incluir_Habilitado());
    ASSERT_TRUE(l.Inclui_Registro());
    tela.caixas.clear();
    {
        teste::ComandoFalha falha;
        falha.Arma(teste::ComandoFalha::Passo, "Select * from LISTA_TESTE", 1, SQLITE_IOERR_READ);
        ASSERT_TRUE(l.Confirma_Registro(Item(QStringLiteral("c"), 10.0)).gravado);
        ASSERT_TRUE(falha.Falhou());
    }
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_TRUE(tela.caixas[0].texto.startsWith(QStringLiteral("O registro foi gravado"))) << tela.caixas[0].texto.toStdString();
    EXPECT_EQ(Itens(), (QStringList{"1:a", "2:b", "3:c"}));
    // Nothing is taken from the rows read before the Ok.
    EXPECT_EQ(l.Linhas(), 0);
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Va_Valor")), QString());
    // Incluir reads the rows and finds no room.
    EXPECT_FALSE(l.Inclui_Registro());
    EXPECT_EQ(l.Linhas(), 3);
    EXPECT_FALSE(l.Incluir_Habilitado());
    EXPECT_EQ(ModoTeste, QStringLiteral("GRID"));
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Va_Valor")), QStringLiteral("60,00"));
    // Deleting one makes room for one.
    ASSERT_TRUE(l.Exclui_Registro(2).has_value());
    ASSERT_TRUE(l.Inclui_Registro());
    EXPECT_TRUE(l.Confirma_Registro(Item(QStringLiteral("d"), 5.0)).gravado);
    EXPECT_EQ(Itens(), (QStringList{"1:a", "2:b", "3:d"}));
    EXPECT_FALSE(l.Incluir_Habilitado());
}

TEST_F(Lista, TotalDaColunaNoLimite) {
    Insere(QStringLiteral("grande"), 999999999999.0);
    ListaRegistros l(Familia_Teste());
    l.Carrega_Ficha();
    l.Inclui_Registro();
    // 999.999.999.999,99 in all: one cent more breaks the cap.
    ListaRegistros::Resultado r = l.Confirma_Registro(Item(QStringLiteral("centavos"), 1.0));
    EXPECT_FALSE(r.gravado);
    EXPECT_EQ(r.campo, QStringLiteral("Va_Valor"));
    EXPECT_TRUE(Mostrou(QStringLiteral("001450")));
    EXPECT_EQ(l.Linhas(), 1);
    r = l.Confirma_Registro(Item(QStringLiteral("centavos"), 0.99));
    EXPECT_TRUE(r.gravado);
    EXPECT_EQ(l.Total_Rodape(QStringLiteral("Va_Valor")), QStringLiteral("999.999.999.999,99"));
    // A change counts the item's new value in place of its stored one.
    ASSERT_TRUE(l.Altera_Registro(1));
    EXPECT_FALSE(l.Excede_Limite_Coluna(QStringLiteral("Va_Valor"), 0.99));
    EXPECT_TRUE(l.Excede_Limite_Coluna(QStringLiteral("Va_Valor"), 1.0));
    l.Cancela_Registro();
}

// The write succeeds and the renumbering after it fails: nothing of the Ok stays, the
// entry stays open and a second Ok stores the item once.
TEST_F(Lista, FalhaEntreAGravacaoEARenumeracao) {
    Insere(QStringLiteral("a"), 30);
    Insere(QStringLiteral("c"), 10);
    ListaRegistros l(Familia_Teste());
    l.Carrega_Ficha();
    Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Update Of N On LISTA_TESTE "
                                       "Begin Select Raise(Abort, 'disco cheio'); End"));
    l.Inclui_Registro();
    EXPECT_FALSE(l.Confirma_Registro(Item(QStringLiteral("b"), 20.0)).gravado);
    ASSERT_FALSE(tela.caixas.isEmpty());
    EXPECT_TRUE(tela.caixas.last().texto.contains(Compoe_Mensagem(QStringLiteral("009000"))));
    EXPECT_EQ(Itens(), (QStringList{"1:a", "2:c"}));
    EXPECT_EQ(l.Linhas(), 2);
    EXPECT_EQ(ModoTeste, QStringLiteral("INCLUIR"));
    EXPECT_EQ(Banco_Dados.NivelTransacao(), 0);

    // Excluir whose renumbering fails: the row is back.
    Banco_Dados.Execute(QStringLiteral("Drop Trigger falha"));
    ASSERT_TRUE(l.Confirma_Registro(Item(QStringLiteral("b"), 20.0)).gravado);
    EXPECT_EQ(Itens(), (QStringList{"1:a", "2:b", "3:c"}));
    Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Update Of N On LISTA_TESTE "
                                       "Begin Select Raise(Abort, 'disco cheio'); End"));
    EXPECT_FALSE(l.Exclui_Registro(0).has_value());
    EXPECT_EQ(Itens(), (QStringList{"1:a", "2:b", "3:c"}));
    EXPECT_EQ(l.Linhas(), 3);
}

} // namespace

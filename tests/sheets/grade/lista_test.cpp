// The bound list sheets over their own tables: columns from the field properties,
// the record source, the key filter, the cell and row checks, the total and its cap,
// the order numbers, deletion, and the count kept in the parent operation.

#include "../engine/motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "sheets/grade/lista_vinculada.h"
#include "shell/mensagens.h"
#include "shell/registros.h"

#include <limits>

namespace {

TEST(PropriedadesBound, CaptionFormatDescription) {
    struct Caption {
        const char* texto;
        const char* titulo;
        int largura;
    };
    const Caption captions[] = {{"Valor[14]", "Valor", 14}, {"Nome", "Nome", 0}, {"Ex[4]", "Ex", 4}};
    for (const Caption& c : captions) {
        QString t;
        int l = -1;
        Le_Caption_Bound(QString::fromUtf8(c.texto), t, l);
        EXPECT_EQ(t, QString::fromUtf8(c.titulo));
        EXPECT_EQ(l, c.largura);
    }
    struct Formato {
        std::optional<QString> texto;
        int tipo;
    };
    const Formato formatos[] = {{QStringLiteral("\"25\""), 25}, {QStringLiteral("150"), 0}, {QStringLiteral("-2"), -2},
                                {std::nullopt, 0}, {QStringLiteral("x"), 0}};
    for (const Formato& f : formatos)
        EXPECT_EQ(Le_Format_Bound(f.texto), f.tipo) << f.texto.value_or(QStringLiteral("(none)")).toStdString();
    QString t1, t2;
    int titulo = 0;
    Le_Description_Bound(QStringLiteral("texto livre [T1=Classificação Fiscal][Titulo=T1]"), t1, t2, titulo);
    EXPECT_EQ(t1, QStringLiteral("Classificação Fiscal"));
    EXPECT_EQ(titulo, 1);
    Le_Description_Bound(QStringLiteral("sem grupos [Titulo=T2]"), t1, t2, titulo); // read from "[T"
    EXPECT_EQ(titulo, 2);
    Le_Description_Bound(QStringLiteral("nada"), t1, t2, titulo);
    EXPECT_EQ(titulo, 0);
}

TEST(PropriedadesBound, Mascaras) {
    EXPECT_EQ(Casas_Inteiras_Mascara(QStringLiteral("#,###,###,###,##0.00")), 13);
    EXPECT_EQ(Casas_Decimais_Mascara(QStringLiteral("#,###,###,###,##0.00")), 2);
    EXPECT_EQ(Esqueleto_Mascara(QStringLiteral("@@.@@@.@@@/@@@@-@@")), QStringLiteral("@@@@@@@@@@@@@@"));
    EXPECT_EQ(Aplica_Mascara_Bound(QStringLiteral("11222333000181"), QStringLiteral("@@.@@@.@@@/@@@@-@@")),
              QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(Aplica_Mascara_Bound(QStringLiteral("1234,5"), QStringLiteral("#,###,###,###,##0.00")),
              QStringLiteral("1.234,50"));
}

TEST(PropriedadesBound, FiltroDeTeclas) {
    const QString valor = QStringLiteral("#,###,###,###,##0.00"); // 13 integer places
    struct Caso {
        const char* mascara;
        const char* e;
        int caret;
        char tecla;
        int resultado;
        bool virgula;
    };
    const Caso casos[] = {
        {"#,###,###,###,##0.00", "", 0, ',', '0', true},
        {"#,###,###,###,##0.00", "", 0, '.', '0', true},
        {"#,###,###,###,##0.00", "0,", 2, ',', 0, false},
        {"#,###,###,###,##0.00", "12", 2, '.', ',', false},
        {"#,###,###,###,##0.00", "1234567890123", 13, '4', 0, false},
        {"#,###,###,###,##0.00", "123,45", 6, '6', 0, false},
        {"#,###,###,###,##0.00", "123,4", 5, '6', '6', false},
        {"#,###,###,###,##0.00", "12", 2, '-', 0, false},
        {"#,###,###,###,##0.00", "12", 2, 'a', 0, false},
        {"SN", "", 0, 's', 'S', false},
        {"SN", "", 0, 'N', 'N', false},
        {"SN", "", 0, 'x', 0, false},
        {"SN", "", 0, '1', 0, false},
        {"@@@@.@@.@@", "", 0, '1', '1', false},
        {"@@@@.@@.@@", "", 0, 'a', 0, false},
        {"", "", 0, 'a', 'a', false},
        {"", "", 0, '-', '-', false},
        {"", "", 0, ',', ',', false},
    };
    for (const Caso& c : casos) {
        const TeclaBound r = Filtra_Tecla_Bound(c.tecla, QString::fromLatin1(c.mascara), QString::fromLatin1(c.e), c.caret);
        EXPECT_EQ(r.tecla, c.resultado) << c.mascara << " [" << c.e << "] " << c.tecla;
        EXPECT_EQ(r.injetaVirgula, c.virgula) << c.mascara << " [" << c.e << "] " << c.tecla;
    }
    EXPECT_EQ(Filtra_Tecla_Bound(22, valor, QString(), 0).tecla, 0); // Ctrl+V
}

class Lista : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        Carrega_Tab_Fichas(); // the descriptors of the list sheets
        DefineTela(&telaSN);
        Abre(PerfilTeste{});
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ESTABELECIMENTOS (In_Declaracao) Values (?)"),
                            {Declaracao_Atual.In_Declaracao});
        Estabelecimento_Atual.In_Seq_Estabelecimento =
            Banco_Dados.Valor(QStringLiteral("Select max(In_Seq_Estabelecimento) from IPI_ESTABELECIMENTOS")).toInt();
    }
    void TearDown() override {
        DefineTela(nullptr);
        MotorTeste::TearDown();
    }
    // Types the values into a row's columns (the cell check, then into the row) and
    // leaves the row. False when a cell or the row was refused.
    bool Linha(ListaVinculada& l, int linha, const QList<QPair<int, QString>>& celulas) {
        for (const auto& [coluna, texto] : celulas) {
            const CriticaBound c = l.Critica_Celula(linha, coluna, texto);
            if (c.cancela)
                return false;
            l.Define_Celula(linha, coluna, c.texto);
        }
        return l.Grava_Linha();
    }
    QList<QVariantList> Linhas(const QString& sql) {
        QList<QVariantList> r;
        db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantList v;
            for (int i = 0; i < rs.FieldCount(); ++i)
                v << rs.Valor(i);
            r << v;
        }
        return r;
    }
    TelaRegistro telaSN; // answers questions with simNao
};

TEST_F(Lista, ColunasEFonteDaFicha24) {
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("24")));
    EXPECT_EQ(l.SQL(), QStringLiteral("Select * from IPI_ENTRADAS_SAIDAS_MERC_INS Where In_Seq_Estabelecimento = ? "
                                      "And In_Ficha = ? Order By Va_Mercadoria_Insumo Desc"));
    EXPECT_EQ(l.Parametros(), (QVariantList{Estabelecimento_Atual.In_Seq_Estabelecimento, QStringLiteral("24")}));
    struct Coluna {
        ColunaBound::Papel papel;
        const char* campo;
        const char* titulo;
        int tipo, largura, alinhamento, cabecalho;
    };
    const Coluna esperadas[] = {
        {ColunaBound::Oculta, "In_Seq_Estabelecimento", "", 0, 0, 1, 0},
        {ColunaBound::Oculta, "In_Ficha", "", 0, 0, 1, 0},
        {ColunaBound::Oculta, "In_Seq_Mercadoria", "", 0, 0, 1, 0},
        {ColunaBound::Ordem, "N", "Ordem", 0, 0, 1, 0},
        {ColunaBound::Dados, "CO_CLASSIFICACAO_FISCAL", "NCM", 25, 10, 1, 1},
        {ColunaBound::Dados, "Co_Ex", "Ex", 31, 4, 1, 1},
        {ColunaBound::Dados, "NO_MERCADORIA_INSUMO", "Insumos/Mercadorias", 0, 40, 0, 0},
        {ColunaBound::Dados, "Va_Mercadoria_Insumo", "Valor", 1, 20, 1, 0},
        {ColunaBound::Dados, "IN_SUBSTITUICAO_TRIBUTARIA", "Subst. Tribut.", 32, 8, 2, 0},
    };
    ASSERT_EQ(l.Colunas().size(), std::size(esperadas));
    for (size_t i = 0; i < std::size(esperadas); ++i) {
        const ColunaBound& c = l.Colunas()[int(i)];
        const Coluna& e = esperadas[i];
        EXPECT_EQ(c.papel, e.papel) << i;
        EXPECT_EQ(c.campo, QString::fromUtf8(e.campo)) << i;
        if (c.papel == ColunaBound::Oculta)
            continue;
        EXPECT_EQ(c.titulo, QString::fromUtf8(e.titulo)) << i;
        EXPECT_EQ(c.tipo, e.tipo) << i;
        EXPECT_EQ(c.largura, e.largura) << i;
        EXPECT_EQ(c.alinhamento, e.alinhamento) << i;
        EXPECT_EQ(c.cabecalho, e.cabecalho) << i;
    }
    EXPECT_EQ(l.Cabecalhos()[0].texto, QStringLiteral("Classificação Fiscal"));
    EXPECT_EQ(l.Cabecalhos()[0].primeiraColuna, 4);
    EXPECT_EQ(l.Cabecalhos()[0].ultimaColuna, 5);
    EXPECT_EQ(l.ColunaValor(), 7);
    EXPECT_EQ(l.ColunaTotalRotulo(), 6);
    EXPECT_TRUE(l.TemRodape());
    EXPECT_EQ(l.Limite(), Dados_Ficha.Nu_Max_Linhas == 0 ? -1 : Dados_Ficha.Nu_Max_Linhas);
}

TEST_F(Lista, LinhaIncluidaAlteradaRecusadaEExcluida) {
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("23")));
    // 3 order, 4 CNPJ/CPF (-1), 5 amount (1), 6 yes/no (32)
    EXPECT_TRUE(Linha(l, 0, {{4, "11222333000181"}, {5, "100,5"}, {6, "s"}}));
    EXPECT_TRUE(Linha(l, 1, {{4, "00000000000"}, {5, ",25"}, {6, "N"}}));
    EXPECT_TRUE(Linha(l, 2, {{5, "300"}}));
    EXPECT_EQ(l.Linhas(), 3);
    EXPECT_EQ(l.Total_Rodape(), QStringLiteral("400,75"));
    const QString sql = QStringLiteral("Select N, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, IN_SUBSTITUICAO_TRIBUTARIA, "
                                       "In_Ficha, In_Seq_Estabelecimento from IPI_REMETENTE_DESTINATARIO_MERC_INS Order By N");
    auto rows = Linhas(sql);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QVariantList{1, "11222333000181", 100.5, "S", "23", Estabelecimento_Atual.In_Seq_Estabelecimento}));
    EXPECT_EQ(rows[1][2].toDouble(), 0.25);
    EXPECT_EQ(rows[2][0].toInt(), 3);

    // changed in place
    EXPECT_TRUE(Linha(l, 0, {{5, "50"}}));
    EXPECT_EQ(l.Total_Rodape(), QStringLiteral("350,25"));
    // refused: a bad CNPJ with its message, a yes/no answer outside S/N without one
    telaSN.textos.clear();
    EXPECT_FALSE(Linha(l, 0, {{4, "11222333000182"}}));
    ASSERT_EQ(telaSN.textos.size(), 1);
    EXPECT_EQ(telaSN.textos[0], Compoe_Mensagem(QStringLiteral("230020")));
    EXPECT_TRUE(l.Rejeitada());
    EXPECT_FALSE(l.Grava_Linha()); // the row cannot be written while the cell is refused
    EXPECT_FALSE(Linha(l, 0, {{6, "x"}}));
    EXPECT_EQ(telaSN.textos.size(), 1);
    l.Descarta_Linha();
    EXPECT_EQ(Linhas(sql)[0][1], QVariant("11222333000181"));

    // deleted: No keeps it, Yes deletes and renumbers
    telaSN.simNao = vbNo;
    l.Exclui_Registro(0);
    EXPECT_EQ(Linhas(sql).size(), 3);
    telaSN.simNao = vbYes;
    l.Exclui_Registro(0);
    rows = Linhas(sql);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[1][0].toInt(), 2);
    EXPECT_EQ(l.Total_Rodape(), QStringLiteral("300,25"));
}

TEST_F(Lista, LinhaNovaEmBrancoNaoEGravada) {
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("25")));
    EXPECT_TRUE(Linha(l, 0, {{4, "   "}}));
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from IPI_REMETENTE_DESTINATARIO_MERC_INS")).toInt(), 0);
    EXPECT_TRUE(telaSN.textos.isEmpty());
    // on sheet 25 a bad CPF/CNPJ has a message of its own
    EXPECT_FALSE(Linha(l, 0, {{4, "123"}}));
    ASSERT_EQ(telaSN.textos.size(), 1);
    EXPECT_EQ(telaSN.textos[0], Compoe_Mensagem(QStringLiteral("250020")));
}

TEST_F(Lista, TotalAcimaDoLimiteERecusado) {
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("23")));
    EXPECT_TRUE(Linha(l, 0, {{5, "999999999998"}}));
    EXPECT_TRUE(Linha(l, 1, {{5, "1"}}));
    EXPECT_TRUE(Linha(l, 2, {{5, "0,99"}})); // exactly at the cap
    EXPECT_EQ(l.Total_Rodape(), QStringLiteral("999.999.999.999,99"));
    // one cent more on the third row: refused by the cell check, naming the row
    EXPECT_FALSE(Linha(l, 2, {{5, "1"}}));
    ASSERT_EQ(telaSN.textos.size(), 1);
    EXPECT_EQ(telaSN.textos[0], QStringLiteral("Valor excede a capacidade de cálculo na L3."));
    // thirteen integer digits do not fit the amount's mask either
    l.Descarta_Linha();
    EXPECT_FALSE(Linha(l, 1, {{5, "1000000000000"}}));
    l.Descarta_Linha();
    EXPECT_EQ(l.Total_Rodape(), QStringLiteral("999.999.999.999,99"));
}

// A stored amount beyond the range of the calculations (a damaged or imported row)
// still shows in its cell and in the total, as a number or as the failure's name.
TEST_F(Lista, ValorForaDaFaixaAindaSeExibe) {
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("23")));
    EXPECT_TRUE(Linha(l, 0, {{5, "100"}}));
    const QString altera =
        QStringLiteral("Update IPI_REMETENTE_DESTINATARIO_MERC_INS Set Va_Remet_Desti_Mercad_Insumos = ? Where N = 1");
    const struct {
        double gravado;
        const char* celula;
    } casos[] = {
        {1e20, "100.000.000.000.000.000.000,00"},
        {-9.3e14, "-930.000.000.000.000,00"},
        {std::numeric_limits<double>::infinity(), "Estouro de capacidade"},
    };
    for (const auto& c : casos) {
        Banco_Dados.Execute(altera, {c.gravado});
        l.Atualiza();
        EXPECT_EQ(l.Exibe(0, 5, false), QString::fromUtf8(c.celula)) << c.gravado;
        EXPECT_EQ(l.Total_Rodape(), QString::fromUtf8(c.celula)) << c.gravado;
    }
    EXPECT_EQ(telaSN.textos, QStringList());
}

TEST_F(Lista, SomaForaDaFaixaPassaDoLimite) {
    // A stored amount beyond the range of the calculations puts the column's sum
    // beyond it too: any other amount is over the cap, and the row that holds it can
    // still be set right.
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("23")));
    EXPECT_TRUE(Linha(l, 0, {{5, "100"}}));
    Banco_Dados.Execute(QStringLiteral("Update IPI_REMETENTE_DESTINATARIO_MERC_INS Set "
                                       "Va_Remet_Desti_Mercad_Insumos = 1e20"));
    l.Atualiza();
    EXPECT_FALSE(Linha(l, 1, {{5, "1"}}));
    ASSERT_EQ(telaSN.textos.size(), 1);
    EXPECT_TRUE(telaSN.textos[0].startsWith(QStringLiteral("Valor excede a capacidade de cálculo")))
        << telaSN.textos[0].toStdString();
    l.Descarta_Linha();
    telaSN.textos.clear();
    EXPECT_TRUE(Linha(l, 0, {{5, "5"}})) << telaSN.textos.join('|').toStdString();
    EXPECT_EQ(l.Total_Rodape(), QStringLiteral("5,00"));
}

// The cap of the column's total cannot be checked when the total cannot be read (here
// the column is gone): the cell is refused with the reason, never taken unchecked.
TEST_F(Lista, TotalQueNaoSeLeRecusaACelula) {
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("23")));
    ASSERT_TRUE(Linha(l, 0, {{5, "999999999999"}}));
    Banco_Dados.Execute(QStringLiteral("Alter Table IPI_REMETENTE_DESTINATARIO_MERC_INS Rename Column "
                                       "Va_Remet_Desti_Mercad_Insumos To Va_Outro"));
    telaSN.textos.clear();
    EXPECT_TRUE(l.Critica_Celula(1, 5, QStringLiteral("1")).cancela);
    EXPECT_EQ(telaSN.textos.size(), 1);
}

TEST_F(Lista, GravacaoQueFalhaEAvisadaENaoPerdeALinha) {
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("23")));
    Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Insert On IPI_REMETENTE_DESTINATARIO_MERC_INS "
                                       "Begin Select Raise(Abort, 'disco cheio'); End"));
    EXPECT_FALSE(Linha(l, 0, {{5, "10"}}));
    ASSERT_EQ(telaSN.textos.size(), 1);
    EXPECT_TRUE(telaSN.textos[0].contains(Compoe_Mensagem(QStringLiteral("009000"))));
    EXPECT_TRUE(l.Pendente());
    EXPECT_EQ(l.Texto(0, 5), QStringLiteral("10"));
    EXPECT_EQ(Banco_Dados.NivelTransacao(), 0);
    Banco_Dados.Execute(QStringLiteral("Drop Trigger falha"));
    EXPECT_TRUE(l.Grava_Linha());
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Va_Remet_Desti_Mercad_Insumos from "
                                               "IPI_REMETENTE_DESTINATARIO_MERC_INS")).toDouble(), 10);
}

// The delete and the renumbering after it are one transaction: a renumbering that
// fails brings the deleted row back.
TEST_F(Lista, ExclusaoCujaRenumeracaoFalhaNaoExcluiNada) {
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("23")));
    ASSERT_TRUE(Linha(l, 0, {{5, "300"}}));
    ASSERT_TRUE(Linha(l, 1, {{5, "100"}}));
    const QString sql = QStringLiteral("Select N, Va_Remet_Desti_Mercad_Insumos from IPI_REMETENTE_DESTINATARIO_MERC_INS "
                                       "Order By N");
    const auto antes = Linhas(sql);
    ASSERT_EQ(antes.size(), 2);
    Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Update Of N On IPI_REMETENTE_DESTINATARIO_MERC_INS "
                                       "Begin Select Raise(Abort, 'disco cheio'); End"));
    telaSN.textos.clear();
    l.Exclui_Registro(0);
    EXPECT_EQ(Linhas(sql), antes);
    EXPECT_EQ(l.Linhas(), 2);
    EXPECT_EQ(Banco_Dados.NivelTransacao(), 0);
    ASSERT_FALSE(telaSN.textos.isEmpty());
    EXPECT_TRUE(telaSN.textos.last().contains(Compoe_Mensagem(QStringLiteral("009000"))));
}

TEST_F(Lista, ContratantesDeUmaOperacaoDaFicha31) {
    Banco_Dados.Execute(QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Co_Tipo_Operacao, "
                                       "Va_Total, Nu_Ordem) Values (?, '30', '1', 5000, 1)"),
                        {Declaracao_Atual.In_Declaracao});
    Seq_Exportacao_Atual = Banco_Dados.Valor(QStringLiteral("Select max(In_Seq_Ent_Sai) from TC_ENTRADAS_SAIDAS_EXTERIOR")).toInt();
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("31")));
    EXPECT_FALSE(l.TemRodape());
    const ColunaBound& pais = l.Colunas()[5];
    EXPECT_EQ(pais.campo, QStringLiteral("Co_Pais"));
    EXPECT_EQ(pais.tipo, -2);
    for (const auto& v : pais.valores)
        EXPECT_NE(v.first, QStringLiteral("105"));
    // 4 name, 5 country, 6 amount, 7 condition
    EXPECT_TRUE(Linha(l, 0, {{4, "Acme Ltd"}, {5, "001"}, {6, "1500"}, {7, "1"}}));
    // a name with a quote is stored as typed
    EXPECT_TRUE(Linha(l, 1, {{4, "O'Brien"}, {5, "002"}, {6, "20"}, {7, "2"}}));
    const auto rows = Linhas(QStringLiteral("Select No_Empresa, Co_Pais_N, In_Seq_Ent_Sai, N from "
                                            "TC_REMETENTES_DESTINATARIO_DIVISAS Order By N"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantList{"Acme Ltd", 1, Seq_Exportacao_Atual, 1}));
    EXPECT_EQ(rows[1], (QVariantList{"O'Brien", 2, Seq_Exportacao_Atual, 2}));
    l.Atualiza_Operacao();
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Qt_Remetentes_Destinatarios from TC_ENTRADAS_SAIDAS_EXTERIOR")).toInt(), 2);
}

TEST_F(Lista, PaisECondicaoSoAceitamEntradasDaLista) {
    Seq_Exportacao_Atual = 1;
    ListaVinculada l;
    ASSERT_TRUE(l.Monta(QStringLiteral("31")));
    // 5 country (-2), 7 condition of the person (-3)
    struct Caso {
        int coluna;
        const char* valor;
        bool aceito;
    };
    const Caso casos[] = {
        {5, "001", true},  {5, "0'1", false}, {5, "XYZ", false}, {5, "105", false}, // Brazil is not listed
        {5, "", false},    {5, "Afeganistão", false},                              // the name is not the code
        {7, "2", true},    {7, "", true},     {7, "9", false},   {7, "x", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.coluna << " [" << c.valor << "]");
        const CriticaBound r = l.Critica_Celula(0, c.coluna, QString::fromUtf8(c.valor));
        EXPECT_EQ(r.cancela, !c.aceito);
        EXPECT_EQ(l.Rejeitada(), !c.aceito);
        // a refusal says which column and why, so that the window can tell it
        EXPECT_EQ(l.Motivo().isEmpty(), c.aceito) << l.Motivo().toStdString();
        if (!c.aceito) {
            EXPECT_TRUE(l.Motivo().contains(l.Colunas()[c.coluna].titulo)) << l.Motivo().toStdString();
        }
    }
    EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString(); // refused without a box
    // a refused country keeps the row from being written
    ASSERT_TRUE(l.Critica_Celula(0, 4, QStringLiteral("Acme")).cancela == false);
    l.Define_Celula(0, 4, QStringLiteral("Acme"));
    EXPECT_TRUE(l.Critica_Celula(0, 5, QStringLiteral("0'1")).cancela);
    EXPECT_FALSE(l.Grava_Linha());
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from TC_REMETENTES_DESTINATARIO_DIVISAS")).toInt(), 0);
}

TEST(TeclasBound, TrataTeclaBound) {
    // key codes: 13 Enter, 37/39 Left/Right, 45 Insert, 113..123 F2..F12; shift 1 Shift, 2 Ctrl, 4 Alt
    struct Caso {
        int tecla, shift, tipo;
        bool temLinha, editando;
        int caret, tamanho;
        AcaoTeclaBound acao;
    };
    const Caso casos[] = {
        {45, 1, 0, true, true, 0, 0, TeclaDescartada},     // Shift+Insert
        {45, 0, 0, true, false, 0, 0, TeclaPassa},         // Insert alone
        {39, 2, 0, true, false, 0, 0, TeclaDescartada},    // Ctrl+Right
        {115, 4, 0, true, false, 0, 0, TeclaPassa},        // Alt+F4
        {113, 0, 0, true, false, 0, 0, TeclaDescartada},   // F2
        {116, 0, 0, true, false, 0, 0, TeclaDescartada},   // F5
        {123, 0, 0, true, false, 0, 0, TeclaDescartada},   // F12
        {112, 0, 0, true, false, 0, 0, TeclaPassa},        // F1
        {65, 0, 0, false, false, 0, 0, TeclaUltimaLinha},  // no current row
        {13, 0, -2, true, false, 0, 0, TeclaAbreLista},    // Enter on the country opens its list
        {13, 0, -3, true, false, 0, 0, TeclaAbreLista},    // and on the condition of the person
        {13, 0, -2, true, true, 0, 0, TeclaPassa},         // Enter in the open list accepts it
        {13, 0, 32, true, false, 0, 0, TeclaConfirmaCelula}, // yes/no: typed again, then Tab
        {13, 0, 32, true, true, 1, 1, TeclaPassa},
        {13, 0, 1, true, false, 0, 0, TeclaPassa},
        {37, 0, 0, true, true, 0, 3, TeclaDescartada},     // Left at the start of the edit
        {37, 0, 0, true, true, 2, 3, TeclaPassa},
        {37, 0, 0, true, false, 0, 3, TeclaPassa},
        {39, 0, 0, true, true, 3, 3, TeclaDescartada},     // Right at its end
        {39, 0, 0, true, true, 1, 3, TeclaPassa},
        {39, 0, 0, true, false, 3, 3, TeclaPassa},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Trata_Tecla_Bound(c.tecla, c.shift, c.tipo, c.temLinha, c.editando, c.caret, c.tamanho), c.acao)
            << c.tecla << " shift " << c.shift << " kind " << c.tipo << " editing " << c.editando;
}

} // namespace

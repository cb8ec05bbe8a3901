// The company's gross revenue total over a declaration whose source sheets hold a
// different amount in each quarter (quarter 0: 10000, 1: 1, 2: 10, 3: 100, 4: 1000),
// so that a sum over the wrong quarters gives another number. Every line of a sheet
// holds the same amount times the sheet's factor: sheet 04 x5, 06 x1, 14 x2, 15 x3,
// 39 x7. Sheet 06 then gives 8v - v = 7v for lines 01-08 less line 09, and v for
// line 33; sheet 14 8v (lines 01-04); sheet 15 18v (lines 01-05 and 20); sheet 04 5v
// (line 33); sheet 39 7v (line 02). All quarters sum to 11111, quarters 1-4 to 1111,
// quarters 3-4 to 1100.

#include "lista_teste.h"
#include "trimestres_teste.h"

#include "data/caches.h"
#include "sheets/engine/motor.h"
#include "special_sheets/recb_rotinas.h"
#include "shell/registros.h"

namespace {

const int Fator[] = {0, 0, 0, 0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
const double PorTrimestre[] = {10000, 1, 10, 100, 1000};

class ReceitaBruta : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        for (const int ficha : {4, 6, 14, 15, 39})
            Preenche_Ficha(ficha);
    }
    void TearDown() override {
        Operacoes_Fichas_Especiais = OperacoesFichasEspeciais();
        ListaTeste::TearDown();
    }
    void Preenche_Ficha(int ficha) {
        Preenche_Trimestres(id, ficha, [ficha](int k) { return PorTrimestre[k] * Fator[ficha]; });
    }
    void Escolhe(const char* q, const char* t, const char* a, const char* trimestres, const char* refis = "0",
                 const char* exploracao = "0", const char* entidade = "00") {
        RegDeclaracao& d = Declaracao_Atual;
        d.In_Qualificacao_PJ = q;
        d.In_Forma_Tributacao = t;
        d.In_Forma_Apuracao = a;
        d.In_Trimestres_Periodo = trimestres;
        d.In_Refis = refis;
        d.In_Lucro_Exploracao = exploracao;
        d.In_Tipo_Entidade_Imunes_Isentas = entidade;
    }
    // A single row of sheet 39 with line 02 at the amount (the immune entities' total).
    void Linha_39(double valor) {
        Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_02 = 0 Where In_Declaracao = ?").arg(TabelasPorFicha[39]),
                            {id});
        Banco_Dados.Execute(
            QStringLiteral("Update %1 Set Linha_02 = ? Where In_Declaracao = ? And In_Trimestre = 0").arg(TabelasPorFicha[39]),
            {valor, id});
        Escolhe("1", "6", "1", "1111");
    }
    double Va_RBT_Gravado() {
        return Banco_Dados.Valor(QStringLiteral("Select Va_RBT from DECLARACAO Where In_Declaracao = ?"), {id}).toDouble();
    }
};

struct Caso {
    const char *q, *t, *a, *trimestres, *refis, *exploracao, *entidade;
    double total;
};

TEST_F(ReceitaBruta, CadaCombinacaoSomaSuasFichasNosTrimestresDoPeriodo) {
    const Caso casos[] = {
        // Q    T    A    period  Refis LE   entity  total
        {"1", "1", "1", "1111", "0", "0", "00", 77777},   // 06 (01-08 less 09), every row
        {"1", "1", "2", "1111", "0", "0", "00", 7777},    // the same from the first quarter
        {"1", "1", "2", "0011", "0", "0", "00", 7700},    // a period from the third quarter
        {"1", "1", "2", "0000", "0", "0", "00", 77777},   // no quarter flagged: quarters 0 to 4
        {"1", "1", "3", "1111", "0", "0", "00", 0},       // an assessment that is neither
        {"1", "2", "1", "1111", "0", "0", "00", 8888},    // 14 by quarter, annual or not
        {"1", "2", "2", "0011", "0", "0", "00", 8800},
        {"1", "3", "1", "1111", "0", "0", "00", 19998},   // 15 by quarter
        {"1", "4", "1", "1111", "0", "0", "00", 97775},   // 06 every row + 15 by quarter
        {"1", "4", "2", "1111", "0", "0", "00", 27775},   // both by quarter
        {"1", "5", "2", "1111", "0", "0", "00", 28886},   // 14 + 15
        {"1", "8", "2", "1111", "1", "0", "00", 86665},   // 14 + 06 every row
        {"1", "8", "2", "1111", "0", "1", "00", 86665},
        {"1", "8", "2", "1111", "1", "1", "00", 16665},   // Refis and LE: 06 by quarter
        {"1", "9", "1", "1111", "0", "0", "00", 36663},   // 14 + 15 + 06, all by quarter
        {"2", "1", "1", "1111", "0", "0", "00", 11111},   // 06 line 33
        {"2", "1", "2", "1111", "0", "0", "00", 1111},
        {"2", "3", "2", "1111", "0", "0", "00", 19998},
        {"2", "4", "1", "1111", "0", "0", "00", 31109},
        {"2", "4", "2", "1111", "0", "0", "00", 21109},
        {"2", "2", "1", "1111", "0", "0", "00", 0},       // no rule for the form
        {"3", "1", "1", "0011", "0", "0", "00", 55555},   // 04 line 33, every row
        {"3", "1", "2", "0011", "0", "0", "00", 55555},   // quarters 0 to 4 whatever the period
        {"3", "3", "2", "0011", "0", "0", "00", 199998},
        {"3", "4", "1", "0011", "0", "0", "00", 255553},
        {"3", "4", "2", "0011", "0", "0", "00", 255553},
        {"1", "6", "1", "1111", "0", "0", "00", 77777},   // immune: 39 line 02 over every rule
        {"0", "6", "2", "0011", "0", "0", "00", 77777},
        {"1", "7", "1", "1111", "0", "0", "01", 77777},   // exempt of another kind: the same
        {"1", "7", "1", "1111", "0", "0", "06", 0},       // exempt of kind 06: no rule
        {"1", "0", "1", "1111", "0", "0", "00", 0},       // no form
        {"4", "1", "1", "1111", "0", "0", "00", 77777},   // a cooperative: the general company's sheets
        {"4", "2", "2", "0011", "0", "0", "00", 8800},
        {"0", "1", "1", "1111", "0", "0", "00", 0},       // no qualification
        {"0", "9", "2", "1111", "0", "0", "00", 0},
    };
    for (const Caso& c : casos) {
        Escolhe(c.q, c.t, c.a, c.trimestres, c.refis, c.exploracao, c.entidade);
        bool estouro = false;
        EXPECT_EQ(Calcula_Receita_Bruta_Total(estouro), motor::Valor::DeDouble(c.total))
            << c.q << c.t << c.a << ' ' << c.trimestres << ' ' << c.refis << c.exploracao << ' ' << c.entidade;
        EXPECT_FALSE(estouro);
    }
}

TEST_F(ReceitaBruta, UmaLinhaSemValorContaComoZero) {
    // Line 05 of sheet 06 in quarter 1 holds nothing: its row still adds its other lines.
    Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_05 = Null Where In_Declaracao = ? And In_Trimestre = 1")
                            .arg(TabelasPorFicha[6]),
                        {id});
    Escolhe("1", "1", "1", "1111");
    bool estouro = false;
    EXPECT_EQ(Calcula_Receita_Bruta_Total(estouro), motor::Valor::DeInteiro(77776));
    Escolhe("1", "1", "2", "1111");
    EXPECT_EQ(Calcula_Receita_Bruta_Total(estouro), motor::Valor::DeInteiro(7776));
}

TEST_F(ReceitaBruta, OsLimitesDoTotalEOQueSeGuarda) {
    Registra_Operacoes_Receita_Bruta();
    struct Limite {
        double linha;
        bool estouro;
        const char* texto; // Declaracao_Atual.Va_RBT
        double gravado;
    };
    const Limite casos[] = {
        {999999999999.99, false, "999999999999,99", 999999999999.99},
        {1000000000000.00, true, "0", 0},
        {-99999999999.99, false, "-99999999999,99", -99999999999.99},
        {-100000000000.00, true, "0", 0},
        {12345.6789, false, "12345,6789", 12345.6789},
    };
    for (const Limite& c : casos) {
        Linha_39(c.linha);
        bool estouro = false;
        const motor::Valor total = Calcula_Receita_Bruta_Total(estouro);
        EXPECT_EQ(estouro, c.estouro) << c.linha;
        EXPECT_EQ(total, c.estouro ? motor::Valor() : motor::Valor::DeDouble(c.linha)) << c.linha;
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Va_RBT = 5 Where In_Declaracao = ?"), {id});
        // The engine's hook stores it and tells the overflow.
        EXPECT_EQ(Operacoes_Fichas_Especiais.Atualiza_Va_RBT(), c.estouro) << c.linha;
        EXPECT_EQ(Declaracao_Atual.Va_RBT.trimmed(), QLatin1String(c.texto)) << c.linha;
        EXPECT_DOUBLE_EQ(Va_RBT_Gravado(), c.gravado) << c.linha;
        // Read back, the declaration holds the whole amount.
        Carrega(id);
        EXPECT_EQ(Declaracao_Atual.Va_RBT.trimmed(), QLatin1String(c.texto)) << c.linha;
        Linha_39(c.linha);
    }
}

TEST_F(ReceitaBruta, SemDeclaracaoAbertaOTotalEZero) {
    Escolhe("1", "1", "1", "1111");
    Declaracao_Atual.In_Declaracao = 0;
    bool estouro = false;
    EXPECT_EQ(Calcula_Receita_Bruta_Total(estouro), motor::Valor());
    EXPECT_FALSE(estouro);
}

} // namespace

namespace {

class Receitas : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        Ficha_Corrente = QStringLiteral("60");
        Banco_Dados.Execute(QStringLiteral("Insert into PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, "
                                           "Nu_CNPJ_Estabelecimento, Va_Receita_Bruta, Co_CNAE) "
                                           "Values (?, '000343', 999999999999.98, '6622300')"),
                            {id});
    }
    void TearDown() override {
        Modo_RECB.clear();
        ListaTeste::TearDown();
    }
    static QVariantMap Entrada(const QString& cnpj, const QVariant& receita, const QString& cnae = "6622300") {
        return {{"Nu_CNPJ_Estabelecimento", cnpj}, {"Va_Receita_Bruta", receita}, {"Co_CNAE", cnae}};
    }
    int Linhas() {
        return Banco_Dados.Valor(QStringLiteral("Select count(*) from PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA")).toInt();
    }
};

TEST_F(Receitas, CriticasDoOk) {
    const struct {
        QVariantMap entrada;
        const char* codigo;
        const char* campo;
    } casos[] = {
        {Entrada("", 1), "600010", "Nu_CNPJ_Estabelecimento"},
        {Entrada("000299", 1), "600020", "Nu_CNPJ_Estabelecimento"},
        {Entrada("000262", 1, ""), "600030", "Co_CNAE"},
        {Entrada("000343", 0), "600050", "Nu_CNPJ_Estabelecimento"},   // after the notice of a revenue of 0
        {Entrada("000262", 0.02), "001450", "Va_Receita_Bruta"},        // one cent beyond the column's cap
    };
    const QString titulo = Obtem_Dado_Ficha(QStringLiteral("60"), 2).toString();
    for (const auto& c : casos) {
        ListaRegistros lista(Familia_Receita_Bruta());
        lista.Carrega_Ficha();
        lista.Inclui_Registro();
        tela.caixas.clear();
        const ListaRegistros::Resultado r = lista.Confirma_Registro(c.entrada);
        EXPECT_FALSE(r.gravado) << c.codigo;
        EXPECT_EQ(r.campo, QLatin1String(c.campo)) << c.codigo;
        ASSERT_FALSE(tela.caixas.isEmpty()) << c.codigo;
        const bool comTitulo = QLatin1String(c.codigo) != QLatin1String("001450");
        EXPECT_EQ(tela.caixas.last().texto,
                  comTitulo ? Compoe_Mensagem(QLatin1String(c.codigo), titulo) : Compoe_Mensagem(QLatin1String(c.codigo)))
            << c.codigo;
        EXPECT_EQ(Linhas(), 1) << c.codigo;
        lista.Cancela_Registro();
    }
}

TEST_F(Receitas, ReceitaZeroAvisaEGrava) {
    ListaRegistros lista(Familia_Receita_Bruta());
    lista.Carrega_Ficha();
    lista.Inclui_Registro();
    tela.caixas.clear();
    const ListaRegistros::Resultado r = lista.Confirma_Registro(Entrada("000262", 0));
    ASSERT_TRUE(r.gravado);
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_EQ(tela.caixas.first().texto,
              Compoe_Mensagem(QStringLiteral("600040"), Obtem_Dado_Ficha(QStringLiteral("60"), 2).toString()));
    EXPECT_EQ(Linhas(), 2);
    // Listed by the establishment's number: the new one first.
    EXPECT_EQ(lista.Valor(0, "Nu_CNPJ_Estabelecimento").toString(), QStringLiteral("000262"));
    EXPECT_EQ(lista.Valor(0, "N").toInt(), 1);
    EXPECT_EQ(lista.Valor(1, "N").toInt(), 2);
}

TEST_F(Receitas, AtividadeSoQuandoEhAtividadeDaTabela) {
    EXPECT_TRUE(Busca_Atividade("6622300").has_value());
    for (const char* codigo : {"", "0000000", "1234567"})
        EXPECT_FALSE(Busca_Atividade(codigo).has_value()) << codigo;
    EXPECT_EQ(Rotulo_Atividade(QString(120, QLatin1Char('x'))).size(), 110);
}

} // namespace

// Sheet set-up, storage, transports, the transport cache and dependent sheets, on a
// copy of the built database with small sheets of our own.

#include "fichas_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/mensagens.h"
#include "shell/registros.h"

namespace {

class Fichas : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        Define(FichasLucroReal());
        Abre(PerfilTeste{}); // real profit, annual
    }
    int Registros(const QString& tabela) {
        return Banco_Dados.Valor(QStringLiteral("Select count(*) from %1").arg(tabela)).toInt();
    }
};

} // namespace

TEST_F(Fichas, GravaELeDeVolta) {
    Poe("04A", 4, 1, 1, 1000.5);
    Poe("04A", 4, 1, 2, 100);
    Poe("04A", 4, 2, 1, 7);
    ASSERT_TRUE(Calcula_Ficha("04A", 1));
    EXPECT_EQ(Le("04A", 4, 1, 3).toDouble(), 900.5);
    EXPECT_EQ(Le("04A", 4, 2, 3).toDouble(), 7);
    EXPECT_EQ(Registros("PJ_T04"), 2);
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    // Set up again for a window: the stored values come back formatted.
    Ficha_Corrente = QStringLiteral("04A");
    Monta_Ficha(true);
    EXPECT_EQ(Dados_Ficha.Nu_Max_Colunas, 3);
    EXPECT_EQ(Celula(1, 2), QStringLiteral("1.000,50"));
    EXPECT_EQ(Celula(3, 2), QStringLiteral("900,50"));
    EXPECT_EQ(Matriz_Ficha(0, 2), QString()); // the heading
    // A value typed in the grid reaches the table at the next save.
    Matriz_Ficha(Ind_Linhas[2], 2) = QStringLiteral("1.000,50");
    Calcula_Coluna(QStringLiteral("04A"));
    ASSERT_TRUE(Grava_Ficha(QStringLiteral("04A")));
    EXPECT_EQ(Le("04A", 4, 1, 3).toDouble(), 0);
}

TEST_F(Fichas, ValorGuardadoForaDaFaixaSeExibeNaMontagem) {
    // A stored amount beyond the range of the calculations (a damaged or imported
    // record) shows its own digits; the set-up does not fail on it.
    Poe("04A", 4, 1, 2, 1e20);
    Ficha_Corrente = QStringLiteral("04A");
    Monta_Ficha(true);
    EXPECT_EQ(Celula(2, 2), QStringLiteral("100.000.000.000.000.000.000,00"));
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
}

TEST_F(Fichas, FichaSemRegistrosAvisaEOsCriaNaGravacao) {
    ASSERT_TRUE(Calcula_Ficha("06A", 1));
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_EQ(tela.textos[0], QStringLiteral("Erro na rotina de criação de registros da ficha 06A"));
    EXPECT_EQ(Registros("PJ_T06"), 1);
    EXPECT_EQ(Le("06A", 4, 1, 2).toDouble(), 0);
}

TEST_F(Fichas, GravacaoQueFalhaDesfazTudoEAvisa) {
    Poe("04A", 4, 1, 1, 50);
    Poe("04A", 4, 2, 1, 60);
    Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Insert On PJ_T04 When New.In_Coluna = 2 "
                                       "Begin Select Raise(Abort, 'disco cheio'); End"));
    Ficha_Corrente = QStringLiteral("04A");
    Monta_Ficha(true);
    Matriz_Ficha(Ind_Linhas[1], 2) = QStringLiteral("999");
    EXPECT_FALSE(Grava_Ficha(QStringLiteral("04A")));
    EXPECT_EQ(Banco_Dados.NivelTransacao(), 0);
    EXPECT_EQ(Le("04A", 4, 1, 1).toDouble(), 50);
    EXPECT_EQ(Le("04A", 4, 2, 1).toDouble(), 60);
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_TRUE(tela.textos[0].contains(Compoe_Mensagem(QStringLiteral("009000"))));
    EXPECT_EQ(Fichas_Pendentes[4], 0); // nothing saved, nothing marked
}

TEST_F(Fichas, CargaQueFalhaNaoEGravadaPorCima) {
    Poe("04A", 4, 1, 1, 50);
    Banco_Dados.Execute(QStringLiteral("Update PJ_T04 Set Linha_02 = 'x12'"));
    EXPECT_FALSE(Calcula_Ficha("04A", 1));
    EXPECT_EQ(Le("04A", 4, 1, 1).toDouble(), 50);
    EXPECT_EQ(Le("04A", 4, 1, 2).toString(), QStringLiteral("x12"));
    // The failed load is told once: its save is not tried, to be refused in a second box.
    ASSERT_EQ(tela.textos.size(), 1) << tela.textos.join(" | ").toStdString();
    EXPECT_FALSE(tela.textos[0].contains(QStringLiteral("não foi gravada")));
    // Nor does a later save write it: with nothing typed, nothing is lost and nothing more
    // is said; with a value typed, it says the sheet was not saved.
    tela.textos.clear();
    EXPECT_FALSE(Grava_Ficha("04A"));
    EXPECT_EQ(Le("04A", 4, 1, 1).toDouble(), 50);
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join(" | ").toStdString();
    Ficha_Corrente = QStringLiteral("04A");
    Marca_Ficha_Digitada();
    EXPECT_FALSE(Grava_Ficha("04A"));
    EXPECT_EQ(Le("04A", 4, 1, 1).toDouble(), 50);
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_TRUE(tela.textos[0].contains(QStringLiteral("não foi gravada")));
}

TEST_F(Fichas, TransporteEditavelGuardaOValorDigitadoAteAOrigemMudar) {
    Poe("06A", 4, 1, 2, 80);
    ASSERT_TRUE(Calcula_Ficha("09A", 1));
    EXPECT_EQ(Le("09A", 4, 1, 2).toDouble(), 80);
    Poe("09A", 4, 1, 2, 100); // typed over the transported value
    ASSERT_TRUE(Calcula_Ficha("09A", 1));
    EXPECT_EQ(Le("09A", 4, 1, 2).toDouble(), 100);
    Poe("06A", 4, 1, 2, 90);
    ASSERT_TRUE(Calcula_Ficha("09A", 1));
    EXPECT_EQ(Le("09A", 4, 1, 2).toDouble(), 90);
    // The cache row of line 2, period 4, column 1 holds the transported value.
    EXPECT_EQ(Banco_Dados
                  .Valor(QStringLiteral("Select count(*) from TRANSPORTE Where In_Ficha = '09A' And In_Periodo = 0 "
                                        "And Va_Transporte = 2"))
                  .toInt(),
              1);
    // A transport whose source has no value gives 0; a locked transported line takes it.
    EXPECT_EQ(Le("09A", 4, 1, 1).toDouble(), 0);
}

TEST_F(Fichas, CacheDeTransporteGuardaTodasAsLinhas) {
    // 70 lines that the user may type over: every one keeps its typed value.
    QList<LinhaTeste> linhas{{1, {"E"}}};
    for (int n = 2; n <= 71; ++n)
        linhas.append({n, {"CE 01"}});
    Define({{"13", "PJ_T13", ChavesPeriodo(), linhas}});
    Poe("13", 4, 1, 1, 5);
    ASSERT_TRUE(Calcula_Ficha("13", 1));
    EXPECT_EQ(Linhas_Cache_Transporte().size(), 70);
    EXPECT_EQ(Banco_Dados.Valor("Select count(*) from TRANSPORTE Where In_Ficha = '13' And In_Periodo = 0").toInt(),
              70);
    Poe("13", 4, 1, 71, 123);
    ASSERT_TRUE(Calcula_Ficha("13", 1));
    EXPECT_EQ(Le("13", 4, 1, 71).toDouble(), 123);
    EXPECT_EQ(Le("13", 4, 1, 70).toDouble(), 5);
    // Saving again adds no rows: the values are updated in place.
    EXPECT_EQ(Banco_Dados.Valor("Select count(*) from TRANSPORTE Where In_Ficha = '13'").toInt(), 140);
}

TEST_F(Fichas, GravarMarcaAsDependentes) {
    const struct {
        const char* ficha;
        QList<int> marcadas;
    } casos[] = {
        {"04A", {4, 5, 6, 8, 9, 10, 12, 17, 38}},
        {"09A", {9, 10, 12, 17, 38}},
        {"12A", {12, 17}},
        {"17", {17, 38}},
    };
    for (const auto& c : casos) {
        Fichas_Pendentes.fill(0);
        ASSERT_TRUE(Calcula_Ficha(QString::fromUtf8(c.ficha), 1));
        QList<int> marcadas;
        for (int n = 0; n < 100; ++n)
            if (Fichas_Pendentes[n])
                marcadas << n;
        EXPECT_EQ(marcadas, c.marcadas) << c.ficha;
    }
}

TEST_F(Fichas, AbrirUmaFichaAtualizaAsFichasPendentes) {
    PoeFichasDeclaracao(QStringList{"04A", "06A", "09A", "12A", "17"});
    Poe("04A", 4, 1, 1, 1000);
    ASSERT_TRUE(Calcula_Ficha("04A", 1));
    ASSERT_TRUE(Calcula_Ficha("06A", 1));
    // 04A changes behind the engine's back; its flag says it is stale.
    Poe("04A", 4, 1, 1, 3000);
    Fichas_Pendentes.fill(0);
    Fichas_Pendentes[4] = 1;
    Ficha_Corrente = QStringLiteral("09A");
    Monta_Ficha();
    EXPECT_EQ(Le("04A", 4, 1, 3).toDouble(), 3000);
    EXPECT_EQ(Fichas_Pendentes[4], 0);
    // Saving 04A marked 06A, which comes next in the refresh order and is refreshed too.
    EXPECT_EQ(Le("06A", 4, 1, 1).toDouble(), 3000);
    EXPECT_EQ(Fichas_Pendentes[6], 0);
    EXPECT_EQ(Dados_Ficha.Nu_Ficha, QStringLiteral("09A"));
    EXPECT_EQ(Celula(1, 2), QStringLiteral("3.000,00"));
    // 08 is refreshed only when it is one of the declaration's sheets.
    EXPECT_EQ(Fichas_Pendentes[8], 1);
}

TEST_F(Fichas, CodigoForaDoDicionarioNaoMontaNada) {
    Banco_Dados.Execute(QStringLiteral("Delete from DIC_FICHAS Where Nu_Ficha = '05A'"));
    Carrega_Tab_Fichas();
    EXPECT_FALSE(Calcula_Ficha("05A", 1));
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_TRUE(Calcula_Ficha("50", 1)); // a list sheet: not set up here
    EXPECT_EQ(tela.textos.size(), 1);
}

TEST_F(Fichas, RegrasDeLinhaPorPerfil) {
    // 04A of a form-9 quarterly declaration with regimes 1, 4, 1, 1: line 43 applies
    // in quarters 1, 3 and 4 and not in quarter 2, where it is not stored.
    PerfilTeste p;
    p.formaTributacao = QStringLiteral("9");
    p.formaApuracao = QStringLiteral("2");
    p.trimestresApuracao = QStringLiteral("1411");
    p.trimestresReal = QStringLiteral("1011");
    p.trimestresPresumido = QStringLiteral("0100");
    Abre(p);
    // Form 9: the quarters of 04A are those of real profit and of the estimates.
    Declaracao_Atual.In_Periodos_Estimativa = "0100";
    ASSERT_TRUE(Calcula_Ficha("04A", 1));
    EXPECT_EQ(Dados_Ficha.Nu_Max_Colunas, 9);
    for (int q = 1; q <= 4; ++q) {
        const QVariant v = Le("04A", q, 1, 43);
        EXPECT_EQ(v.isNull(), q == 2) << q;
    }
    // 12A: quarters assessed by "2" make lines 18 and 19 not applicable.
    Declaracao_Atual.In_Trimestres_Apuracao_IR_CSLL = "1211";
    Declaracao_Atual.In_Forma_Tributacao = "1";
    Declaracao_Atual.In_Trimestres_Real = "1111";
    ASSERT_TRUE(Calcula_Ficha("12A", 1));
    EXPECT_FALSE(Le("12A", 1, 1, 18).isNull()); // regime 1: input
    EXPECT_TRUE(Le("12A", 2, 1, 18).isNull());  // regime 2: not applicable
    EXPECT_TRUE(Le("12A", 2, 1, 19).isNull());
}

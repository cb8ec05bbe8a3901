// What a save keeps and where it writes: typed values of every period survive the
// set-ups, a save goes only into the table of the sheet the engine holds, values out
// of range are reported with their sheet and line, and a save asked for while a box
// is up is done once it closes.

#include "fichas_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/mensagens.h"
#include "shell/registros.h"

namespace {

class Gravacao : public MotorTeste {
protected:
    int Registros(const QString& sql) { return Banco_Dados.Valor(sql).toInt(); }
    // Sheet 13, whose line 02 squares line 01, with 10.000.000 in line 01 and 7 in
    // line 02: the square passes 999.999.999.999,99.
    void Ficha13ForaDoIntervalo() {
        QList<FichaTeste> fichas = FichasLucroReal();
        fichas.append({"13", "PJ_T13", ChavesPeriodo(), {{1, {"E"}}, {2, {"C 01*01"}}}});
        Define(fichas);
        Abre(PerfilTeste{});
        Poe("13", 4, 1, 1, 10000000);
        Poe("13", 4, 1, 2, 7);
    }
    static inline const QString ForaDoIntervalo13 =
        QStringLiteral("Ficha 13, linha 02: o valor calculado excede a capacidade de cálculo e não foi aceito.");
};

} // namespace

TEST_F(Gravacao, Ficha17TrimestralGuardaOQueFoiDigitadoEmCadaTrimestre) {
    // Shipped sheet 17, one column per quarter, regimes 2, 1, 1, 1: lines 74 and 75 do
    // not apply in quarter 1 and are typed in quarters 2 to 4, whatever the parity of
    // their grid column; line 05 is typed in every quarter.
    Carrega_Tab_Fichas();
    Carrega_Tabelas_Fichas();
    PerfilTeste p;
    p.formaApuracao = QStringLiteral("2");
    p.trimestresApuracao = QStringLiteral("2111");
    Abre(p);
    const QString f = QStringLiteral("17");
    ASSERT_TRUE(Calcula_Ficha(f, 1)); // makes the records
    for (int q = 1; q <= 4; ++q) {
        Poe(f, q, 1, 5, 1000 + q);
        if (q > 1) {
            Poe(f, q, 1, 74, 100 * q);
            Poe(f, q, 1, 75, 10 * q);
        }
    }
    auto confere = [&](const char* passo) {
        for (int q = 1; q <= 4; ++q) {
            EXPECT_EQ(Le(f, q, 1, 5).toDouble(), 1000 + q) << passo << ", trimestre " << q;
            if (q > 1) {
                EXPECT_EQ(Le(f, q, 1, 74).toDouble(), 100 * q) << passo << ", trimestre " << q;
                EXPECT_EQ(Le(f, q, 1, 75).toDouble(), 10 * q) << passo << ", trimestre " << q;
            }
        }
    };
    tela.textos.clear();
    ASSERT_TRUE(Calcula_Ficha(f, 1));
    confere("recálculo");
    // Opened in its window (grid columns 2 to 5 are quarters 1 to 4), closed, reopened.
    Ficha_Corrente = f;
    for (const char* passo : {"aberta", "reaberta"}) {
        Monta_Ficha(true);
        EXPECT_EQ(Celula(74, 2), QString()) << passo;
        EXPECT_EQ(Celula(74, 3), QStringLiteral("200,00")) << passo;
        EXPECT_EQ(Celula(75, 3), QStringLiteral("20,00")) << passo;
        EXPECT_EQ(Celula(74, 4), QStringLiteral("300,00")) << passo;
        EXPECT_EQ(Celula(74, 5), QStringLiteral("400,00")) << passo;
        ASSERT_TRUE(Grava_Ficha(f));
        confere(passo);
    }
    EXPECT_EQ(tela.textos.join(" | ").toStdString(), "");
}

TEST_F(Gravacao, SoGravaNaTabelaDaFichaQueOMotorDescreve) {
    Define(FichasLucroReal());
    Abre(PerfilTeste{});
    Poe("04A", 4, 1, 1, 50);
    Ficha_Corrente = QStringLiteral("04A");
    Monta_Ficha(true);
    const int em04 = Registros(QStringLiteral("Select count(*) from PJ_T04"));

    // The refusal window of sheet 35 is shown (no sheet set up for it) and a menu
    // command asks for the active sheet's save.
    Ficha_Corrente = QStringLiteral("35");
    tela.textos.clear();
    EXPECT_FALSE(Grava_Ficha_Ativa());
    EXPECT_EQ(Registros(QStringLiteral("Select count(*) from PJ_T04 Where In_Ficha = '35'")), 0);
    EXPECT_EQ(Registros(QStringLiteral("Select count(*) from PJ_T04")), em04);
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_EQ(tela.textos[0], QStringLiteral("A ficha 35 não foi gravada: os valores em memória são os da "
                                             "ficha 04A."));

    // The window of 04A saves after a background set-up of 06A replaced the engine's
    // state: nothing goes into 06A's table, 04A's values stay as stored.
    Ficha_Corrente = QStringLiteral("04A");
    Monta_Ficha(true);
    Matriz_Ficha(Ind_Linhas[1], 2) = QStringLiteral("999");
    ASSERT_TRUE(Calcula_Ficha("06A", 1));
    tela.textos.clear();
    EXPECT_FALSE(Grava_Ficha(QStringLiteral("04A")));
    EXPECT_EQ(Registros(QStringLiteral("Select count(*) from PJ_T06 Where In_Ficha = '04A'")), 0);
    EXPECT_EQ(Le("04A", 4, 1, 1).toDouble(), 50);
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_TRUE(tela.textos[0].startsWith(QStringLiteral("A ficha 04A não foi gravada")));
    // Set up again, as the window is restored, it saves.
    Monta_Ficha(true);
    Matriz_Ficha(Ind_Linhas[1], 2) = QStringLiteral("999");
    EXPECT_TRUE(Grava_Ficha(QStringLiteral("04A")));
    EXPECT_EQ(Le("04A", 4, 1, 1).toDouble(), 999);

    // Nothing set up for this declaration: a save of another declaration's sheet
    // state is refused as well.
    Abre(PerfilTeste{});
    tela.textos.clear();
    EXPECT_FALSE(Grava_Ficha(QStringLiteral("04A")));
    EXPECT_EQ(Le("04A", 4, 1, 1), QVariant());
    EXPECT_EQ(tela.textos.size(), 1);
}

TEST_F(Gravacao, ValorForaDoIntervaloNomeiaFichaELinha) {
    // Line 02 of sheet 13 keeps its value. Sheet 06A carries line 03 of 04A, stored
    // out of range.
    Ficha13ForaDoIntervalo();
    ASSERT_TRUE(Calcula_Ficha("13", 1));
    ASSERT_EQ(tela.textos.size(), 1) << tela.textos.join(" | ").toStdString();
    EXPECT_EQ(tela.textos[0], ForaDoIntervalo13);
    EXPECT_EQ(Le("13", 4, 1, 2).toDouble(), 7);

    Poe("04A", 4, 1, 3, 2e12);
    Poe("06A", 4, 1, 1, 5);
    tela.textos.clear();
    ASSERT_TRUE(Calcula_Ficha("06A", 1));
    ASSERT_EQ(tela.textos.size(), 1) << tela.textos.join(" | ").toStdString();
    EXPECT_EQ(tela.textos[0], QStringLiteral("Ficha 06A, linha 01: o valor transportado excede a capacidade de cálculo "
                                             "e não foi aceito."));
}

TEST_F(Gravacao, ValorForaDoIntervaloNaoEMostradoQuandoAMontagemEDesfeita) {
    // Sheet 13 set up inside an operation's transaction, its line 02 out of range, and
    // the save refused so that the transaction is gone: the set-up is undone and says
    // nothing of its lines while the failure goes to the operation's boundary.
    Ficha13ForaDoIntervalo();
    // A stored value finer than the sheet shows: the save has something to write.
    Banco_Dados.Execute(QStringLiteral("Update PJ_T13 Set Linha_01 = 10000000.004"));
    Banco_Dados.Execute(QStringLiteral("Create Trigger Recusa Before Insert On PJ_T13 Begin "
                                       "Select Raise(Rollback, 'gravação recusada'); End"));
    Banco_Dados.BeginTrans();
    tela.textos.clear();
    EXPECT_THROW(Calcula_Ficha(QStringLiteral("13"), 1), db::TransacaoDesfeita);
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join(" | ").toStdString();
    EXPECT_EQ(Banco_Dados.NivelTransacao(), 0);

    // The next set-up names its own lines only.
    Banco_Dados.Execute(QStringLiteral("Drop Trigger Recusa"));
    ASSERT_TRUE(Calcula_Ficha(QStringLiteral("13"), 1));
    EXPECT_EQ(tela.textos, QStringList{ForaDoIntervalo13});
}

TEST_F(Gravacao, GravacaoPedidaDuranteUmaMensagemEFeitaDepoisDela) {
    Define(FichasLucroReal());
    Abre(PerfilTeste{});
    Poe("04A", 4, 1, 1, 50);
    Ficha_Corrente = QStringLiteral("04A");
    Monta_Ficha(true);
    Matriz_Ficha(Ind_Linhas[1], 2) = QStringLiteral("700");
    bool gravouDurante = true;
    QVariant duranteACaixa;
    tela.aoMostrar = [&] {
        // The window loses the focus to the box and asks for its save.
        gravouDurante = Grava_Ficha(QStringLiteral("04A"));
        duranteACaixa = Le("04A", 4, 1, 1);
    };
    Mensagem(QStringLiteral("001450"), vbOKOnly);
    tela.aoMostrar = nullptr;
    EXPECT_FALSE(gravouDurante);
    EXPECT_EQ(duranteACaixa.toDouble(), 50);
    EXPECT_EQ(Le("04A", 4, 1, 1).toDouble(), 700);
    EXPECT_EQ(Le("04A", 4, 1, 3).toDouble(), 700);
}

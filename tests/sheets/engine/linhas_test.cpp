// Line lists, re-typing of lines, masks and the period and column functions.

#include "motor_teste.h"

#include "data/caches.h"
#include "shell/registros.h"

// The second argument is the list to insert into, the third the list to remove from; a null
// pointer leaves that half out. An empty list is {-1}, so the mark has to go when a row comes in
// and return when the last one leaves.
TEST(Linhas, MoveLinhaListaMantemAOrdem) {
    const struct {
        QList<int> antes;
        int linha;
        bool inserir;
        QList<int> depois;
    } casos[] = {
        {{2, 7, 9}, 5, true, {2, 5, 7, 9}},
        {{2, 7, 9}, 12, true, {2, 7, 9, 12}},
        {{2, 7, 9}, 1, true, {1, 2, 7, 9}},
        {{2, 7, 9}, 7, true, {2, 7, 9}},
        {{2, 7, 9}, 9, true, {2, 7, 9}}, // the last row is not added again
        {{-1}, 4, true, {4}}, // an empty list takes the row in place of its end mark
        {{2, 7, 9}, 7, false, {2, 9}},
        {{7}, 7, false, {-1}},
        {{2, 9}, 5, false, {2, 9}},
    };
    for (const auto& c : casos) {
        QList<int> l = c.antes;
        if (c.inserir)
            Move_Linha_Lista(c.linha, &l, nullptr);
        else
            Move_Linha_Lista(c.linha, nullptr, &l);
        EXPECT_EQ(l, c.depois) << c.linha;
    }
}

// The number is padded to two digits but not cut to them: 5 gives "05." and 123 stays "123.".
TEST(Linhas, TextoDaLinha) {
    const struct {
        int item;
        const char* texto;
    } casos[] = {
        {0, "Título"}, // a heading: the description alone
        {5, "05.Título"},
        {12, "12.Título"},
        {123, "123.Título"},
    };
    for (const auto& c : casos) {
        LinhaFicha l;
        l.Nu_item = c.item;
        l.descricao = QStringLiteral("Título");
        EXPECT_EQ(Texto_Linha(l), QString::fromUtf8(c.texto)) << c.item;
    }
}

// The reduced mask loses its separators, and the width is the length of what remains, decimal
// point included: twelve digits, the point and two decimals make 15. The dot of "@@.@@@" is a
// separator, so that mask has no decimals.
TEST(Linhas, DecompoeMascara) {
    const struct {
        const char* mascara;
        const char* reduzida;
        int largura, decimais;
    } casos[] = {
        {"@@/@@/@@@@", "@@@@@@@@", 8, 0},
        {"@@.@@@", "@@@@@", 5, 0},
        {"###,###,###,##0.00", "###########0.00", 15, 2},
        {"##0.00 %", "##0.00", 6, 2},
        {"0", "0", 1, 0},
    };
    for (const auto& c : casos) {
        QString r;
        // No case expects -1, so an output the function leaves unset fails the test.
        int l = -1, d = -1;
        Decompoe_Mascara(QString::fromUtf8(c.mascara), r, l, d);
        EXPECT_EQ(r, QString::fromUtf8(c.reduzida)) << c.mascara;
        EXPECT_EQ(l, c.largura) << c.mascara;
        EXPECT_EQ(d, c.decimais) << c.mascara;
    }
}

// These functions read the period globals, so the globals are set again before each group of
// checks. Period columns start at grid column 2: for a start in month 10, column 2 is month 10,
// column 4 month 12, and column 5 stays at 12.
TEST(Linhas, PeriodosEColunas) {
    Declaracao_Atual = RegDeclaracao();
    Declaracao_Atual.Da_Periodo_Inicial = "0110";
    Colunas_Periodo = 1;
    // A monthly sheet of a period starting in October.
    EXPECT_EQ(Obtem_Mes_Coluna(2, QStringLiteral("62A")), 10);
    EXPECT_EQ(Obtem_Mes_Coluna(4, QStringLiteral("62A")), 12);
    EXPECT_EQ(Obtem_Mes_Coluna(5, QStringLiteral("62A")), 12);
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(Obtem_Trimestre_Mes(m), (m + 2) / 3) << m;
    // A 1 marks a quarter that has a column. With "0110" the first column is quarter 2 and the
    // second quarter 3; a third has no quarter and gives 0.
    Trimestres_Ficha_Corrente = QStringLiteral("0110");
    EXPECT_EQ(Obtem_Trimestre_Coluna(2), 2);
    EXPECT_EQ(Obtem_Trimestre_Coluna(3), 3);
    EXPECT_EQ(Obtem_Trimestre_Coluna(4), 0);
    // Two grid columns now belong to each period: 2 and 3 to quarter 2, 4 and 5 to quarter 3.
    // Column 5 is therefore the second of its period, and an unknown period letter gives 0.
    Colunas_Periodo = 2;
    EXPECT_EQ(Obtem_Trimestre_Coluna(3), 2);
    EXPECT_EQ(Obtem_Trimestre_Coluna(4), 3);
    EXPECT_EQ(Obtem_Trimestre_Coluna(5), 3);
    EXPECT_EQ(Obtem_Coluna_Periodo(5, QStringLiteral("T")), 2);
    EXPECT_EQ(Obtem_Coluna_Periodo(4, QStringLiteral("A")), 1);
    EXPECT_EQ(Obtem_Coluna_Periodo(4, QStringLiteral("X")), 0);
    // Columns 5, 6 and 7 are the three slots of the second period.
    Colunas_Periodo = 3;
    EXPECT_EQ(Slot_Da_Coluna(7), 3);
    EXPECT_EQ(Slot_Da_Coluna(6), 2);
    EXPECT_EQ(Slot_Da_Coluna(5), 1);
    EXPECT_EQ(Obtem_Decendio_Coluna(2), 1);
    // Column 36 is the 35th ten-day column, the second of its month: (36 - 2) mod 3 + 1 = 2.
    // Column 38 would be the 37th, past the 36 of a year.
    EXPECT_EQ(Obtem_Decendio_Coluna(36), 2);
    EXPECT_EQ(Obtem_Decendio_Coluna(38), 0);
}

TEST(Linhas, HabilitaEDesabilitaMovemALinhaEntreAsListas) {
    TelaRegistro tela;
    DefineTela(&tela);
    Tab_Simbolos = QStringList{" ", "=", "T", "C"};
    Tab_Mascaras = QStringList{"0", "###,###,###,##0.00"};
    MontaFichaEmMemoria({{1, {"5"}}, {2, {"7"}}, {3, {""}}});
    // MontaFichaEmMemoria leaves the lists empty, so the rows are entered as input by hand to
    // agree with the type it gives them.
    Listas_Linhas[0][Lista_Entrada] = {0, 1, 2};
    // Input -> calculated editable.
    Habilita_Tipo(CapCalculadaEditavel, 2, 2, QStringLiteral("01"), QString(), 1, 1, 1);
    // A calculated editable row stands in two lists at once, the editable and the formula one.
    EXPECT_EQ(Listas_Linhas[0][Lista_Entrada], (QList<int>{0, 2}));
    EXPECT_EQ(Listas_Linhas[0][Lista_Editavel], (QList<int>{1}));
    EXPECT_EQ(Listas_Linhas[0][Lista_Formula], (QList<int>{1}));
    EXPECT_EQ(Matriz_Ficha(1, 1), QStringLiteral("C"));
    // The same type again changes the formula but no list.
    Habilita_Tipo(CapCalculadaEditavel, 2, 2, QStringLiteral("01+01"), QString(), 1, 1, 1);
    EXPECT_EQ(Tab_Linhas[1].slot[0].formula, QStringLiteral("01+01"));
    EXPECT_EQ(Listas_Linhas[0][Lista_Editavel], (QList<int>{1}));
    // Not applicable: out of the formula list, into the locked one, cell emptied.
    Desabilita_Linha(2, 2, 1);
    EXPECT_EQ(Listas_Linhas[0][Lista_Formula], (QList<int>{-1}));
    EXPECT_EQ(Listas_Linhas[0][Lista_Editavel], (QList<int>{-1}));
    EXPECT_EQ(Listas_Linhas[0][Lista_Bloqueada], (QList<int>{1}));
    EXPECT_EQ(Matriz_Ficha(1, 2), QString());
    EXPECT_EQ(Tab_Linhas[1].slot[0].captacao, CapNaoSeAplica);
    // Again: nothing changes, the cell included.
    Matriz_Ficha(1, 2) = QStringLiteral("x");
    Desabilita_Linha(2, 2, 1);
    EXPECT_EQ(Matriz_Ficha(1, 2), QStringLiteral("x"));
    // Back to input: the empty cell becomes "0" only when it is empty.
    Matriz_Ficha(2, 2).clear();
    // Row 2 is made a locked row by hand; lists and type have to agree for the call to have a
    // change to carry out.
    Listas_Linhas[0][Lista_Entrada] = {0};
    Listas_Linhas[0][Lista_Bloqueada] = {1, 2};
    Tab_Linhas[2].slot[0].captacao = CapNaoSeAplica;
    Habilita_Tipo(CapEntrada, 3, 2, QString(), QString(), 1, 1, 1);
    EXPECT_EQ(Matriz_Ficha(2, 2), QStringLiteral("0"));
    EXPECT_EQ(Listas_Linhas[0][Lista_Entrada], (QList<int>{0, 2}));
    EXPECT_EQ(Listas_Linhas[0][Lista_Bloqueada], (QList<int>{1}));
    // Types 5 and 7 are refused with the box.
    Habilita_Tipo(CapTransportada, 1, 2, QString(), QString(), 1, 1, 1);
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_EQ(tela.textos[0], QStringLiteral("Habilita Tipo  7"));
    EXPECT_EQ(Listas_Linhas[0][Lista_Entrada], (QList<int>{0, 2}));
    // The screen is a local of this test, so it is unregistered before it goes out of scope.
    DefineTela(nullptr);
}

// The grid routines of the value sheets: the key filter by mask and value kind, the
// display of a cell, the row colour, the check of an edited cell, and the movement of
// the cursor over the input lines.

#include "grade_falsa.h"

#include "../engine/fichas_teste.h"

#include "data/banco_dados.h"
#include "sheets/engine/motor.h"
#include "sheets/grade/entrada_grade.h"
#include "sheets/grade/navegacao_grade.h"
#include "shell/mensagens.h"
#include "shell/registros.h"

#include <gtest/gtest.h>

namespace {

const QString Valor = QStringLiteral("###,###,###,##0.00");

// One line of the in-memory sheet per case: its mask, capture type and value kind.
void UmaLinha(const QString& mascara, int captacao, int tipoValor, const QString& valor = QString()) {
    MontaFichaEmMemoria({{1, {valor}}}, 1, mascara);
    SlotLinha& s = Tab_Linhas[0].slot[0];
    s.captacao = captacao;
    s.valor = tipoValor;
    Dados_Ficha.Nu_Ult_Lin_Util_col2 = Dados_Ficha.Nu_Ult_Lin_Util_col3 = 0;
    Dados_Ficha.Nu_Ult_Col_Captacaocol1 = 2;
}

// The message catalogue is read from a copy of the built database.
class Entrada : public MotorTeste {};

TEST_F(Entrada, TeclasPorMascaraETipo) {
    struct Caso {
        const char* mascara;
        int captacao, tipoValor;
        const char* antes; // stored value of the cell
        const char* teclas;
        const char* texto; // editor text afterwards ("" when no edit began)
    };
    const Caso casos[] = {
        // amount, twelve integer places: the thirteenth digit and the third decimal go
        {"###,###,###,##0.00", 1, 0, "", "1234567890123", "123456789012"},
        {"###,###,###,##0.00", 1, 0, "", "12,345", "12,34"},
        {"###,###,###,##0.00", 1, 0, "", ",5", "0,5"},
        {"###,###,###,##0.00", 1, 0, "", ".5", "0,5"},
        {"###,###,###,##0.00", 1, 0, "", "1.5", "1,5"},
        {"###,###,###,##0.00", 1, 0, "", "1,,2", "1,2"},
        {"###,###,###,##0.00", 1, 0, "", "abc(/", ""},
        {"###,###,###,##0.00", 1, 0, "", "-3", "3"},  // kind below 2 takes no sign
        {"###,###,###,##0.00", 1, 4, "", "-3", "-3"}, // kind 4 takes it freely
        {"###,###,###,##0.00", 1, 4, "", "-,", "-0,"},
        {"###,###,###,##0.00", 1, 4, "", "-.", "-"},
        {"###,###,###,##0.00", 1, 4, "", "5-", "5"},
        {"###,###,###,##0.00", 1, 4, "", "--", "-"},
        // lines that take nothing
        {"###,###,###,##0.00", 2, 0, "7", "5", ""},
        {"###,###,###,##0.00", 5, 0, "", "5", ""},
        {"###,###,###,##0.00", 6, 0, "", "5", ""},
        // text of ten characters: letters and signs, no accents, at most ten
        {"@@@@@@@@@@", 1, 0, "", "Ab (c)/:;x", "Ab (c)/:;x"},
        {"@@@@@@@@@@", 1, 0, "", "abcdefghijkl", "abcdefghij"},
        {"@@@@@@@@@@", 1, 0, "", "a{b\xe9", "ab"},
        // whole number mask: digits up to its width, no comma
        {"###,###,###,##0", 1, 0, "", "12,3", "123"},
    };
    for (const Caso& c : casos) {
        UmaLinha(QString::fromLatin1(c.mascara), c.captacao, c.tipoValor, QString::fromLatin1(c.antes));
        GradeFalsa g;
        g.Digita(QString::fromLatin1(c.teclas));
        EXPECT_EQ(g.editando ? g.editor : QString(), QString::fromLatin1(c.texto))
            << c.mascara << " " << c.teclas;
    }
}

TEST_F(Entrada, EdicaoSemPontosMantemOCursorNoDigito) {
    UmaLinha(Valor, 1, 0);
    GradeFalsa g;
    g.editando = true;
    g.editor = QStringLiteral("1.234,56");
    g.caret = 3; // between "2" and "3"
    EXPECT_EQ(Grid_KeyPress('9', g), '9');
    EXPECT_EQ(g.editor, QStringLiteral("1234,56"));
    EXPECT_EQ(g.caret, 2);
    // with text selected the thirteenth digit replaces it
    g.editor = QStringLiteral("123456789012");
    g.caret = 0, g.selecao = 12;
    EXPECT_EQ(Grid_KeyPress('1', g), '1');
    g.selecao = 0, g.caret = 12;
    EXPECT_EQ(Grid_KeyPress('1', g), 0);
}

TEST_F(Entrada, SinalNegativoPerguntaPorTipo) {
    struct Caso {
        int tipoValor;
        int resposta;
        const char* codigo;
        const char* texto;
    };
    const Caso casos[] = {
        {2, vbYes, "001410", "-5"},
        {2, vbNo, "001410", "5"},
        {3, vbYes, "001390", "-5"},
        {3, vbNo, "001390", "5"},
    };
    struct TelaResposta : TelaRegistro {
        int resposta = vbYes;
        int Caixa(const QString& t, int e, const QString& c) override {
            TelaRegistro::Caixa(t, e, c);
            return resposta;
        }
    };
    for (const Caso& c : casos) {
        TelaResposta t;
        t.resposta = c.resposta;
        DefineTela(&t);
        UmaLinha(Valor, 1, c.tipoValor);
        GradeFalsa g;
        g.Digita(QStringLiteral("-5"));
        ASSERT_EQ(t.textos.size(), 1);
        EXPECT_EQ(t.textos[0], Compoe_Mensagem(QString::fromLatin1(c.codigo)));
        EXPECT_EQ(t.estilos[0], vbYesNo + vbQuestion + vbDefaultButton2);
        EXPECT_EQ(g.editor, QString::fromLatin1(c.texto)) << c.tipoValor << " " << c.resposta;
    }
    DefineTela(&tela);
}

TEST_F(Entrada, ExibicaoDeCelulasVaziasEValores) {
    struct Caso {
        const char* mascara;
        int captacao;
        const char* valor;
        const char* exibido;
        const char* guardado;
    };
    const Caso casos[] = {
        {"###,###,###,##0.00", 1, "", "0,00", "0"},
        {"###,###,###,##0.00", 1, "-", "0,00", "0"},
        {"###,###,###,##0.00", 1, "1200000,05", "1.200.000,05", "1200000,05"},
        {"@@/@@/@@@@", 1, "", "", " "},
        {"###,###,###,##0.00", 6, "", "", ""},
        {"###,###,###,##0.00", 6, "12", "", "12"},
        {"###,###,###,##0.00", 5, "", "", ""},
        // the edges of the amount range show as numbers, never as a failure
        {"###,###,###,##0", 1, "922337203685477,5807", "922.337.203.685.478", "922337203685477,5807"},
        {"###,###,###,##0.00", 1, "-99999999999999999999", "-99.999.999.999.999.999.999,00", "-99999999999999999999"},
    };
    for (const Caso& c : casos) {
        UmaLinha(QString::fromLatin1(c.mascara), c.captacao, 0, QString::fromUtf8(c.valor));
        const QString exibido = Grid_FormatText(1, 2, Matriz_Ficha(0, 2), 0);
        EXPECT_EQ(exibido.trimmed(), QString::fromUtf8(c.exibido)) << c.mascara << " [" << c.valor << "]";
        EXPECT_EQ(Matriz_Ficha(0, 2), QString::fromUtf8(c.guardado)) << c.mascara << " [" << c.valor << "]";
    }
    EXPECT_EQ(tela.textos, QStringList());
}

TEST_F(Entrada, LinhasDeTotalEmAzul) {
    MontaFichaEmMemoria({{1, {"1"}}, {2, {"2"}}, {3, {"3"}}});
    Tab_Linhas[1].simbolo = QStringLiteral("=");
    Tab_Linhas[2].slot[0].captacao = CapTransportada;
    EXPECT_EQ(MudaCor_Total(0).corBGR, 0u);
    EXPECT_EQ(MudaCor_Total(1).corBGR, 0xFF0000u);
    EXPECT_EQ(MudaCor_Total(2).corBGR, 0xFF0000u);
}

// --- Navigation over the line lists -----------------------------------------------

TEST(Listas, FuncoesDeLista) {
    const QList<int> l{2, 5, 9};
    const QList<int> vazia{-1};
    struct Caso {
        int linha, pertence, proxima, anterior, maisProxima, abaixo, acima;
    };
    const Caso casos[] = {
        //  l  in  next prev near  down  up
        {0, 0, 2, -1, 2, 2, 2},
        {2, -1, 5, -1, 2, -1, 5},
        {4, 0, 5, 2, 5, 5, 2},
        {9, -1, -1, 5, 9, 5, -1},
        {12, 0, -1, 9, 9, 9, 9},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Pertence_Lista(l, c.linha), c.pertence) << c.linha;
        EXPECT_EQ(Proxima_Linha_Lista(l, c.linha), c.proxima) << c.linha;
        EXPECT_EQ(Linha_Anterior_Lista(l, c.linha), c.anterior) << c.linha;
        EXPECT_EQ(Linha_Mais_Proxima(l, c.linha), c.maisProxima) << c.linha;
        EXPECT_EQ(Linha_Destino_Abaixo(l, c.linha), c.abaixo) << c.linha;
        EXPECT_EQ(Linha_Destino_Acima(l, c.linha), c.acima) << c.linha;
    }
    EXPECT_EQ(Linha_Mais_Proxima(vazia, 3), -1);
    EXPECT_EQ(Proxima_Linha_Lista(vazia, 3), -1);
}

// A one-column monthly-like sheet in memory: rows 0 heading, 1 and 2 input, 3
// What the movement reads of an in-memory sheet besides its lines.
void Navegavel(const QString& ficha) {
    Dados_Ficha.Nu_Max_Linhas = qint16(Tab_Linhas.size());
    Dados_Ficha.Nu_Pri_Col_Captacaocol1 = 2;
    Ficha_Corrente = ficha;
    Tipo_Periodo = QStringLiteral("A");
    Grade_Configurada = true;
}

// calculated, 4 input; three value columns (grid columns 2 to 4).
void FichaNavegacao() {
    MontaFichaEmMemoria({{0, {"", "", ""}}, {1, {"", "", ""}}, {2, {"", "", ""}}, {3, {"", "", ""}}, {4, {"", "", ""}}});
    Tab_Linhas[0].slot[0].captacao = CapTitulo;
    Tab_Linhas[3].slot[0].captacao = CapCalculada;
    Listas_Linhas[0][Lista_Entrada] = {1, 2, 4};
    Listas_Linhas[0][Lista_Editavel] = {-1};
    Navegavel(QStringLiteral("13"));
}

TEST_F(Entrada, NavegacaoSoPorLinhasDeEntrada) {
    FichaNavegacao();
    GradeFalsa g;
    g.linha = 1;
    struct Passo {
        int tecla, shift;
        int linha, coluna;
    };
    const Passo passos[] = {
        {40, 0, 2, 2}, // Down
        {40, 0, 4, 2}, // Down skips the calculated line 3
        {40, 0, 4, 2}, // no input line below: stays
        {9, 0, 1, 3},  // Tab from the last input line: next column, first input line
        {35, 0, 4, 3}, // End
        {36, 0, 1, 3}, // Home
        {38, 0, 1, 3}, // Up on the first input line: stays
        {9, 1, 4, 2},  // Shift+Tab from the first line: previous column, its last line
        {38, 0, 2, 2}, // Up skips line 3
        {13, 0, 4, 2}, // Enter runs down
        {13, 0, 1, 3},
        {13, 0, 2, 3},
        {13, 0, 4, 3},
        {13, 0, 1, 4},
        {13, 0, 2, 4},
        {13, 0, 4, 4},
        {13, 0, 4, 4}, // last line of the last column: stays
        {116, 0, 4, 4}, // F5 does nothing
    };
    for (const Passo& p : passos) {
        const int r = Grid_KeyDown(p.tecla, p.shift, g);
        EXPECT_EQ(r, 0) << p.tecla;
        EXPECT_EQ(g.linha, p.linha) << "key " << p.tecla << " shift " << p.shift;
        EXPECT_EQ(g.coluna, p.coluna) << "key " << p.tecla << " shift " << p.shift;
    }
    EXPECT_EQ(g.saida, 0); // Enter on the last cell keeps the focus in the grid
    EXPECT_EQ(Grid_KeyDown(115, 4, g), 115); // Alt+F4 reaches the main window
    EXPECT_EQ(Grid_KeyDown(65, 0, g), 65);
}

// Tab past the last input cell and Shift+Tab before the first hand the focus on to the
// window's next or previous field; elsewhere the cursor moves and the focus stays.
TEST_F(Entrada, TabNasPontasDaGradePassaOFoco) {
    FichaNavegacao();
    struct Caso {
        int linha, coluna, shift;
        int saida;
    };
    const Caso casos[] = {
        {4, 4, 0, 1},  // last input line of the last column
        {1, 2, 1, -1}, // first input line of the first value column
        {2, 4, 0, 0},  // an input line below: moves down
        {1, 3, 1, 0},  // a column before: moves there
    };
    for (const Caso& c : casos) {
        GradeFalsa g;
        g.linha = c.linha, g.coluna = c.coluna;
        EXPECT_EQ(Grid_KeyDown(9, c.shift, g), 0);
        EXPECT_EQ(g.saida, c.saida) << c.linha << "," << c.coluna << " shift " << c.shift;
        if (c.saida != 0) {
            EXPECT_TRUE(g.linha == c.linha && g.coluna == c.coluna) << "the cursor stays";
        }
    }
}

// Down, Tab or Enter past the last input cell of sheet 61A hands the focus to the
// question that continues the grid, asking for its first answer when it has none. The
// answer is the window's to set, when its question takes the focus: without a window,
// or with one whose question is hidden or disabled, no key answers it and the cursor
// stays where it is.
TEST_F(Entrada, SoAJanelaRespondeAPerguntaQueContinuaAGrade) {
    FichaNavegacao();
    Ficha_Corrente = QStringLiteral("61A");
    enum Janela { Nenhuma, Recusa, Aceita };
    struct Caso {
        Janela janela;
        const char* resposta; // the answer afterwards
        int marquee;          // the cell highlight: 5 off once the focus is handed over
    };
    const Caso casos[] = {{Nenhuma, "0", 2}, {Recusa, "0", 2}, {Aceita, "1", 5}};
    QStringList pedidos;
    for (const Caso& c : casos)
        for (const int tecla : {40, 9, 13}) {
            SCOPED_TRACE(testing::Message() << "window " << c.janela << " key " << tecla);
            Opcao_61A_Linha_11 = QStringLiteral("0");
            pedidos.clear();
            Foca_Opcao_Grade = nullptr;
            if (c.janela != Nenhuma)
                Foca_Opcao_Grade = [&pedidos, aceita = c.janela == Aceita](const QString& opcao, int indice) {
                    pedidos << opcao + QLatin1Char('/') + QString::number(indice);
                    if (aceita)
                        Opcao_61A_Linha_11 = QString::number(indice);
                    return aceita;
                };
            GradeFalsa g;
            g.linha = 4, g.coluna = 4;
            EXPECT_EQ(Grid_KeyDown(tecla, 0, g), 0);
            EXPECT_EQ(Opcao_61A_Linha_11, QLatin1String(c.resposta));
            EXPECT_EQ(pedidos, c.janela == Nenhuma ? QStringList() : QStringList{QStringLiteral("optEscrituracao/1")});
            EXPECT_EQ(g.marquee, c.marquee);
            EXPECT_TRUE(g.linha == 4 && g.coluna == 4 && g.saida == 0);
        }
    Foca_Opcao_Grade = nullptr;
}

TEST_F(Entrada, CliqueForaDaListaVoltaAUmaLinhaDeEntrada) {
    FichaNavegacao();
    GradeFalsa g;
    const int casos[][2] = {{3, 4}, {0, 1}, {2, 2}};
    for (const auto& c : casos) {
        g.linha = c[0];
        Grid_RowColChange(g);
        EXPECT_EQ(g.linha, c[1]) << c[0];
    }
}

TEST_F(Entrada, EnterNumMenosSozinhoGuardaZero) {
    FichaNavegacao();
    Tab_Linhas[1].slot[0].valor = 4;
    GradeFalsa g;
    g.linha = 1;
    g.Digita(QStringLiteral("-"));
    ASSERT_EQ(g.editor, QStringLiteral("-"));
    Grid_KeyDown(13, 0, g);
    EXPECT_EQ(Matriz_Ficha(1, 2), QStringLiteral("0"));
    EXPECT_EQ(g.linha, 2);
}

// Sheet 27 in memory, as the dictionary lays it out: two value columns per period, the
// second (the amount, odd grid columns) taken on line 0 only and entered first, the
// first (the percentage, even grid columns) on lines 3, 4 and 6; three periods (grid
// columns 2 to 7).
void Ficha27() {
    const QStringList vazias(6, QString());
    MontaFichaEmMemoria({{1, vazias}, {0, vazias}, {0, vazias}, {2, vazias}, {3, vazias}, {4, vazias}, {5, vazias},
                         {6, vazias}},
                        2);
    for (int r : {1, 2})
        Tab_Linhas[r].slot[0].captacao = Tab_Linhas[r].slot[1].captacao = CapTitulo;
    Tab_Linhas[0].slot[0].captacao = CapNaoSeAplica;
    for (int r : {3, 4, 5, 6, 7})
        Tab_Linhas[r].slot[1].captacao = CapCalculada;
    Tab_Linhas[5].slot[0].captacao = Tab_Linhas[7].slot[0].captacao = CapCalculada;
    Listas_Linhas[0][Lista_Entrada] = {3, 4, 6};
    Listas_Linhas[1][Lista_Entrada] = {0};
    Navegavel(QStringLiteral("27"));
}

TEST_F(Entrada, Ficha27SegundaColunaPrimeiro) {
    Ficha27();
    ASSERT_EQ(Dados_Ficha.Nu_Max_Colunas, 7);
    GradeFalsa g;
    g.linha = 0, g.coluna = 3;
    struct Passo {
        int tecla, shift;
        int linha, coluna, esquerda;
    };
    const Passo passos[] = {
        {9, 0, 3, 2, 2},  // Tab from the amount: the period's percentages, first line
        {9, 0, 4, 2, 2},
        {13, 0, 6, 2, 2}, // Enter runs like Tab
        {9, 0, 0, 5, 4},  // last percentage: the next period's amount
        {40, 0, 3, 4, 4}, // Down from the amount: the first percentage line
        {40, 0, 4, 4, 4},
        {40, 0, 6, 4, 4},
        {40, 0, 6, 4, 4}, // no line below: stays
        {38, 0, 4, 4, 4}, // Up
        {38, 0, 3, 4, 4},
        {38, 0, 0, 5, 4}, // Up from the first percentage: the period's amount
        {38, 0, 0, 5, 4}, // Up on the amount: the view only
        {9, 1, 6, 2, 2},  // Shift+Tab on the amount: the previous period's last percentage
        {9, 1, 4, 2, 2},
        {38, 0, 3, 2, 2},
        {9, 1, 0, 3, 2},  // Shift+Tab from the first percentage: the amount
        {9, 1, 0, 3, 2},  // Shift+Tab on the first period's amount: stays
        {9, 0, 3, 2, 2},  // through to the last period
        {9, 0, 4, 2, 2},
        {9, 0, 6, 2, 2},
        {9, 0, 0, 5, 4},
        {9, 0, 3, 4, 4},
        {9, 0, 4, 4, 4},
        {9, 0, 6, 4, 4},
        {9, 0, 0, 7, 6},
        {9, 0, 3, 6, 6},
        {9, 0, 4, 6, 6},
        {9, 0, 6, 6, 6},
        {9, 0, 6, 6, 6},  // last percentage of the last period: stays
        {37, 0, 0, 5, 4}, // Left into the previous period: its amount
        {37, 0, 3, 4, 4}, // Left to the period's percentages: onto their input lines
        {39, 0, 0, 5, 4}, // Right from the percentages to the amount: its line
    };
    int n = 0;
    for (const Passo& p : passos) {
        EXPECT_EQ(Grid_KeyDown(p.tecla, p.shift, g), 0) << n;
        Grid_RowColChange(g); // as the grid does after every move
        EXPECT_EQ(g.linha, p.linha) << "step " << n << " key " << p.tecla << " shift " << p.shift;
        EXPECT_EQ(g.coluna, p.coluna) << "step " << n << " key " << p.tecla << " shift " << p.shift;
        EXPECT_EQ(g.esquerda, p.esquerda) << "step " << n;
        ++n;
    }
}

TEST_F(Entrada, Ficha27PercentualAcimaDe100NaoSai) {
    Ficha27();
    GradeFalsa g;
    g.linha = 4, g.coluna = 2;
    g.Digita(QStringLiteral("150"));
    EXPECT_EQ(Grid_KeyDown(9, 0, g), 0);
    EXPECT_EQ(g.linha, 4);
    EXPECT_EQ(g.coluna, 2);
    EXPECT_EQ(Matriz_Ficha(4, 2), QStringLiteral("0,00"));
    ASSERT_FALSE(tela.textos.isEmpty());
    EXPECT_EQ(tela.textos.last(), Compoe_Mensagem(QStringLiteral("270020")));
}

} // namespace

#include "sheets/grade/navegacao_grade.h"

#include "sheets/engine/motor.h"
#include "sheets/grade/entrada_grade.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <algorithm>
#include <exception>

bool Grade_Configurada = false;
int Ultima_Tecla_Grade = 0;
int Ultima_Linha_Entrada = -1;
int Ultima_Linha_Grade = -1;
int Coluna_Esquerda_Grade = 0;
std::function<bool(const QString&, int)> Foca_Opcao_Grade;

namespace {

enum Tecla : int {
    Tab = 9, Enter = 13, PgUp = 33, PgDn = 34, End = 35, Home = 36,
    Esquerda = 37, Acima = 38, Direita = 39, Abaixo = 40, Insert = 45,
    MenosTeclado = 109, F1 = 112, F2 = 113, F4 = 115, F12 = 123,
};

bool Vazia(const QList<int>& l) { return l.isEmpty() || l.first() < 0; }

int SlotDe(int coluna) {
    const int s = Slot_Coluna_Layout(Colunas_Periodo, coluna);
    return s < 1 ? 1 : s;
}

const QList<int>& Lista(int coluna, int qual) { return Listas_Linhas[SlotDe(coluna) - 1][qual]; }
const QList<int>& Entrada(int coluna) { return Lista(coluna, Lista_Entrada); }
const QList<int>& Editavel(int coluna) { return Lista(coluna, Lista_Editavel); }

int Ultima(const QList<int>& l) { return Vazia(l) ? -1 : l.last(); }
int Primeira(const QList<int>& l) { return Vazia(l) ? -1 : l.first(); }

void Vai(GradeValores& g, int linha, int coluna) {
    if (linha >= 0)
        g.SetCurrentCell(linha, coluna);
}

void Vai_Primeira_Linha(GradeValores& g, const QList<int>& lista) {
    const int l = Primeira(lista);
    if (l < 0)
        return;
    Vai(g, l, g.Col());
    if (Ficha_Corrente != QLatin1String("10"))
        g.ScrollRows(-g.FirstRow());
}

void Vai_Ultima_Linha(GradeValores& g, const QList<int>& lista) { Vai(g, Ultima(lista), g.Col()); }

void Pagina_Abaixo(GradeValores& g, const QList<int>& lista) {
    const int r = g.Bookmark();
    const int pagina = qMax(1, g.VisibleRows());
    if (r + pagina <= Ultima_Linha_Grade) {
        const int d = Linha_Destino_Abaixo(lista, r + pagina);
        if (d >= 0)
            Vai(g, d, g.Col());
    } else {
        Vai_Ultima_Linha(g, lista);
    }
}

void Pagina_Acima(GradeValores& g, const QList<int>& lista) {
    const int r = g.Bookmark();
    const int pagina = qMax(1, g.VisibleRows());
    if (r >= pagina) {
        const int d = Linha_Destino_Acima(lista, r - pagina);
        if (d >= 0)
            Vai(g, d, g.Col());
    } else {
        Vai_Primeira_Linha(g, lista);
    }
}

// Scrolls down when the cursor is near the bottom of the view.
void RolaSeNoFim(GradeValores& g, int r) {
    if (Verificando_Pendencias)
        return;
    const int vis = g.VisibleRows();
    if (vis > 1 && r - g.FirstRow() >= vis - 2)
        g.ScrollRows(qMin(vis - 1, Dados_Ficha.Nu_Max_Linhas - r - 1));
}

// Commits a pending edit; false when the cell check refused it.
bool Confirma(GradeValores& g) { return !g.EditActive() || g.EncerraEdicao(); }

// Hands the focus to the option group that continues the grid, at the button of its
// answer, an unanswered group at its first button. The window sets the answer only when
// the group takes the focus: a group it hides or disables (or no window to show it)
// keeps its answer, and the cursor stays in the grid.
void EntregaOpcao(GradeValores& g, const QString& opcao, const QString& resposta) {
    const int indice = resposta.trimmed().isEmpty() || resposta == QLatin1String("0") ? 1 : resposta.toInt();
    if (Foca_Opcao_Grade && Foca_Opcao_Grade(opcao, indice))
        g.SetMarqueeStyle(5);
}

// Tab, Enter or Down past the last input cell of a sheet that an option group continues:
// sheet 61A from any column, sheet 61B from its third grid column at the last useful line
// of its second value column. Form of taxation "3" answers none of 61B's questions, so
// there the cursor stays. False where no group continues the grid from the cursor.
bool Entrega_Ao_Fim(GradeValores& g, int r, int c) {
    if (Ficha_Corrente == QLatin1String("61A")) {
        EntregaOpcao(g, QStringLiteral("optEscrituracao"), Opcao_61A_Linha_11);
        return true;
    }
    if (Ficha_Corrente == QLatin1String("61B") && c == 3 && r == Dados_Ficha.Nu_Ult_Lin_Util_col2 &&
        Declaracao_Atual.In_Forma_Tributacao.texto() != QLatin1String("3")) {
        EntregaOpcao(g, QStringLiteral("optLivroContabil"), Opcao_61B_Linha_11);
        return true;
    }
    return false;
}

// False when the cursor is on the last input cell and nothing follows it in the grid.
bool Tecla_Tab(GradeValores& g) {
    const int r = g.Bookmark();
    const int c = g.Col();
    const int b = Ultima(Entrada(c));
    if (r < b) {
        RolaSeNoFim(g, r);
        Vai(g, Proxima_Linha_Lista(Entrada(c), r), c);
        return true;
    }
    if (c < Dados_Ficha.Nu_Max_Colunas) {
        int nova = c + 1;
        if (Colunas_Periodo == 2 && c % 2 == 1)
            g.ScrollCols(2);
        else if (Colunas_Periodo == 3 && c % 3 == 1)
            nova = c;
        const int slot = (Colunas_Periodo == 2 && nova % 2 == 1) ? 2 : 1;
        const int destino = Primeira(Listas_Linhas[slot - 1][Lista_Entrada]);
        g.ScrollRows(-g.FirstRow());
        Vai(g, destino >= 0 ? destino : 0, nova);
        if (Colunas_Periodo == 2 && nova % 2 == 0)
            Atualiza_Titulo_Periodo(g);
        return true;
    }
    // Last column: hand-off to the option pair that continues some sheets.
    return Entrega_Ao_Fim(g, r, c);
}

// False when Shift+Tab finds no input cell before the cursor nor an option to hand to.
bool Tecla_Acima(GradeValores& g, bool shiftTab) {
    if (Executando_Tarefa)
        return true;
    bool move = true;
    const int r = g.Bookmark();
    const int c = g.Col();
    const int destino = std::max(Linha_Anterior_Lista(Entrada(c), r), Linha_Anterior_Lista(Editavel(c), r));
    if (destino >= 0) {
        Vai(g, destino, c);
    } else if (!shiftTab || c <= 2) {
        g.ScrollRows(-g.FirstRow());
        // Shift+Tab before the first input cell: handed to an option, or out of the grid.
        move = !shiftTab;
        if (shiftTab && c == 2) {
            const QString& f = Ficha_Corrente;
            bool entregue = false;
            if (f == QLatin1String("11") || f == QLatin1String("16")) {
                const int mes = Obtem_Mes_Coluna(c, f);
                entregue = Foca_Opcao_Grade &&
                           Foca_Opcao_Grade(QStringLiteral("Optbaserecbruta"),
                                            mes >= 1 && mes <= 12 ? Forma_Calc_Mes[mes].toInt() : 0);
            } else if (f == QLatin1String("29A")) {
                entregue = Foca_Opcao_Grade &&
                           Foca_Opcao_Grade(QStringLiteral("optSimNao"), Opcao_29A_PJ_Enquadrada.toInt());
            } else if (f == QLatin1String("64")) {
                entregue = Foca_Opcao_Grade &&
                           Foca_Opcao_Grade(QStringLiteral("optSimNao"), Opcao_64_Imune_Isenta.toInt());
            }
            if (entregue)
                g.SetMarqueeStyle(5);
            move = entregue;
        }
    } else {
        const int nova = c - 1;
        if (Colunas_Periodo == 2 && c % 2 == 0)
            g.ScrollCols(-2);
        Vai(g, std::max(Ultima(Entrada(nova)), Ultima(Editavel(nova))), nova);
    }
    if (Colunas_Periodo == 2)
        Atualiza_Titulo_Periodo(g);
    return move;
}

void Tecla_Abaixo(GradeValores& g) {
    if (Executando_Tarefa)
        return;
    const int r = g.Bookmark();
    const int c = g.Col();
    RolaSeNoFim(g, r);
    const int proxima = Proxima_Linha_Lista(Entrada(c), r);
    if (proxima >= 0) {
        Vai(g, proxima, c);
        return;
    }
    // As Tab from there: sheet 61B of form "3", whose questions are all disabled, keeps
    // the cursor and every answer.
    Entrega_Ao_Fim(g, r, c);
}

bool Ficha27() { return Ficha_Corrente == QLatin1String("27"); }

// Sheet 27: two value columns per period, the second (the amount, odd grid columns)
// entered before the first (the percentages, even grid columns).

// A line put onto the nearest input line of the column, as the row-change rule does.
void VaiEntrada(GradeValores& g, int linha, int coluna) {
    const QList<int>& l = Entrada(coluna);
    if (Vazia(l))
        return;
    Vai(g, linha < l.first() ? l.first() : linha > l.last() ? l.last() : Linha_Mais_Proxima(l, linha), coluna);
}

bool Tab_Ficha_27(GradeValores& g) {
    const int r = g.Bookmark();
    const int c = g.Col();
    const int proxima = Proxima_Linha_Lista(Entrada(c), r);
    if (proxima >= 0) {
        RolaSeNoFim(g, r);
        Vai(g, proxima, c);
        return true;
    }
    int nova = c - 1; // from the amount to the period's percentages
    if (c % 2 == 0) {
        if (c + 2 > Dados_Ficha.Nu_Max_Colunas)
            return false; // the last period's last percentage: the cursor stays
        g.ScrollCols(2);
        nova = c + 3; // the next period's amount
    }
    g.ScrollRows(-g.FirstRow());
    VaiEntrada(g, 0, nova);
    Atualiza_Titulo_Periodo(g);
    return true;
}

// False when Shift+Tab is on the first period's amount, before every other input cell.
bool Acima_Ficha_27(GradeValores& g, bool shiftTab) {
    const int r = g.Bookmark();
    const int c = g.Col();
    if (c % 2 == 1) {
        if (r != 0) {
            Vai(g, 0, c);
        } else if (shiftTab && c != 3) {
            // Back to the previous period's percentages, on their last line.
            g.ScrollCols(-2);
            Vai(g, Ultima(Entrada(c - 1)), c - 3);
        } else {
            g.ScrollRows(-1);
            return !shiftTab;
        }
        return true;
    }
    const int anterior = Linha_Anterior_Lista(Entrada(c), r);
    if (anterior >= 0) {
        Vai(g, anterior, c);
        return true;
    }
    // Above the first percentage: the period's amount, with the headings in view.
    g.ScrollRows(-g.FirstRow());
    VaiEntrada(g, 0, c + 1);
    return true;
}

void Abaixo_Ficha_27(GradeValores& g) {
    const int r = g.Bookmark();
    const int c = g.Col();
    const int proxima = Proxima_Linha_Lista(Entrada(c), r);
    if (c % 2 == 0) {
        if (proxima >= 0)
            Vai(g, proxima, c);
        return;
    }
    // From the amount to the percentages: the view's fourth row, moved by the
    // amount's next input line, onto the percentages' input lines.
    if (r == 0)
        VaiEntrada(g, g.FirstRow() + 3 + proxima, c - 1);
    else
        VaiEntrada(g, 1, c);
}

// Left and right: the caret inside an edit, else the neighbouring value column.
int Tecla_Lado(GradeValores& g, int tecla) {
    if (g.EditActive()) {
        const int caret = g.SelStart();
        if (tecla == Direita && caret < g.Text().size())
            return tecla;
        if (tecla == Esquerda && caret > 0)
            return tecla;
        return 0;
    }
    Coluna_Esquerda_Grade = g.LeftCol();
    const int c = g.Col();
    const bool existe = tecla == Direita ? c < Dados_Ficha.Nu_Max_Colunas : c > Dados_Ficha.Nu_Pri_Col_Captacaocol1;
    if (!existe)
        return 0;
    const int passo = tecla == Direita ? 1 : -1;
    if (Colunas_Periodo == 1)
        g.ScrollCols(passo);
    else if (Colunas_Periodo == 2 && ((passo > 0 && c % 2 == 1) || (passo < 0 && c % 2 == 0)))
        g.ScrollCols(2 * passo);
    // Sheet 27: into a period's amount the cursor goes to its first row.
    if (Ficha27() && ((passo > 0 && c % 2 == 0) || (passo < 0 && c == Coluna_Esquerda_Grade)))
        VaiEntrada(g, 0, c + passo);
    else
        g.SetCurrentCell(g.Bookmark(), c + passo);
    if (Colunas_Periodo == 2)
        Atualiza_Titulo_Periodo(g);
    return 0;
}

bool NumeroMalFormado(const QString& t) {
    return t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1String("-.")) ||
           t.startsWith(QLatin1String("-,")) || t.startsWith(QLatin1String("..")) ||
           t == QLatin1String("-") || t == QLatin1String(",");
}

int Trata(int tecla, int shift, GradeValores& g) {
    Ultima_Tecla_Grade = tecla;
    Ultima_Linha_Grade = Matriz_Ficha.Linhas() - 1;
    Ultima_Linha_Entrada = Ultima(Entrada(g.Col()));
    const bool semShift = (shift & 7) == 0;
    switch (tecla) {
    case Tab:
        if (shift & 6)
            return tecla;
        if (!Confirma(g) || (Ficha27() && !Critica_Ficha_27(g)))
            return 0;
        {
            bool move;
            if (Ficha27() && (shift & 1)) {
                move = Acima_Ficha_27(g, true);
                Atualiza_Titulo_Periodo(g);
            } else if (Ficha27()) {
                move = Tab_Ficha_27(g);
            } else {
                move = shift & 1 ? Tecla_Acima(g, true) : Tecla_Tab(g);
            }
            // Past the last input cell, or before the first, Tab goes on to the
            // window's next field.
            if (!move)
                g.PassaFoco(!(shift & 1));
        }
        return 0;
    case Enter: {
        QString t = g.Text().trimmed();
        if (NumeroMalFormado(t))
            t = QStringLiteral("0");
        if (g.EditActive())
            g.SetText(t);
        if (!Confirma(g) || (Ficha27() && !Critica_Ficha_27(g)))
            return 0;
        Ficha27() ? Tab_Ficha_27(g) : Tecla_Tab(g);
        return 0;
    }
    case PgUp:
    case PgDn:
        if (!Confirma(g))
            return 0;
        tecla == PgUp ? Pagina_Acima(g, Entrada(g.Col())) : Pagina_Abaixo(g, Entrada(g.Col()));
        return 0;
    case Home:
    case End:
        if (!Confirma(g))
            return 0;
        tecla == Home ? Vai_Primeira_Linha(g, Entrada(g.Col())) : Vai_Ultima_Linha(g, Entrada(g.Col()));
        return 0;
    case Esquerda:
    case Direita:
        if (!g.EditActive())
            return Tecla_Lado(g, tecla);
        {
            const int r = Tecla_Lado(g, tecla);
            return r;
        }
    case Acima:
        if (!Confirma(g) || (Ficha27() && !Critica_Ficha_27(g)))
            return 0;
        Ficha27() ? Acima_Ficha_27(g, false) : Tecla_Acima(g, false);
        return 0;
    case Abaixo:
        if (!Confirma(g) || (Ficha27() && !Critica_Ficha_27(g)))
            return 0;
        Ficha27() ? Abaixo_Ficha_27(g) : Tecla_Abaixo(g);
        return 0;
    default:
        (void)semShift;
        return tecla;
    }
}

} // namespace

int Pertence_Lista(const QList<int>& lista, int linha) {
    return (!Vazia(lista) && std::binary_search(lista.begin(), lista.end(), linha)) ? -1 : 0;
}

int Proxima_Linha_Lista(const QList<int>& lista, int linha) {
    if (Vazia(lista))
        return -1;
    auto i = std::upper_bound(lista.begin(), lista.end(), linha);
    return i == lista.end() ? -1 : *i;
}

int Linha_Anterior_Lista(const QList<int>& lista, int linha) {
    if (Vazia(lista))
        return -1;
    auto i = std::lower_bound(lista.begin(), lista.end(), linha);
    return i == lista.begin() ? -1 : *(i - 1);
}

int Linha_Mais_Proxima(const QList<int>& lista, int linha) {
    if (Pertence_Lista(lista, linha))
        return linha;
    const int p = Proxima_Linha_Lista(lista, linha);
    return p >= 0 ? p : Linha_Anterior_Lista(lista, linha);
}

int Linha_Destino_Abaixo(const QList<int>& lista, int linha) {
    if (Pertence_Lista(lista, linha))
        return Linha_Anterior_Lista(lista, linha);
    const int p = Proxima_Linha_Lista(lista, linha);
    return p >= 0 ? p : Linha_Anterior_Lista(lista, linha);
}

int Linha_Destino_Acima(const QList<int>& lista, int linha) {
    if (Pertence_Lista(lista, linha))
        return Proxima_Linha_Lista(lista, linha);
    const int p = Linha_Anterior_Lista(lista, linha);
    return p >= 0 ? p : Proxima_Linha_Lista(lista, linha);
}

int Grid_KeyDown(int tecla, int shift, GradeValores& grade) {
    Grade_Configurada = true;
    if (tecla == MenosTeclado || tecla == F1)
        return tecla;
    if (tecla == Direita && (shift & 2))
        return 0;
    if (tecla == F4 && (shift & 4))
        return tecla;
    if (tecla == Insert && (shift & 1))
        return 0;
    if (tecla >= F2 && tecla <= F12)
        return 0;
    if (grade.Bookmark() < 0)
        return tecla;
    try {
        return Trata(tecla, shift, grade);
    } catch (const std::exception& e) {
        TelaAtual().Caixa(Texto_Da_Excecao(e), vbCritical, Titulo_Aplicativo);
    } catch (const motor::FalhaCalculo& f) {
        TelaAtual().Caixa(f.descricao, vbCritical, Titulo_Aplicativo);
    }
    grade.SetFocus();
    return 0;
}

void Grid_RowColChange(GradeValores& g) {
    if (Executando_Tarefa || !Grade_Configurada)
        return;
    const int r = g.Bookmark();
    const int c = g.Col();
    if (r < 0 || r >= Tab_Linhas.size())
        return;
    Ultima_Linha_Grade = Matriz_Ficha.Linhas() - 1;
    const int captacao = Tab_Linhas[r].slot[SlotDe(c) - 1].captacao;
    const bool editavel = captacao == CapCalculadaEditavel || captacao == CapTransportadaEditavel;
    if (!editavel) {
        const QList<int>& l = Entrada(c);
        if (!Vazia(l)) {
            if (r < l.first())
                Vai_Primeira_Linha(g, l);
            else if (r > l.last())
                Vai_Ultima_Linha(g, l);
            else if (const int d = Linha_Mais_Proxima(l, r); d != r)
                Vai(g, d, c);
        }
    } else if (Colunas_Periodo == 3) {
        const QList<int>& l = Listas_Linhas[0][Lista_Editavel];
        if (!Vazia(l)) {
            if (r < l.first())
                Vai_Primeira_Linha(g, l);
            else if (r > l.last())
                Vai_Ultima_Linha(g, l);
            else if (!Pertence_Lista(l, r))
                Vai(g, Proxima_Linha_Lista(l, r), c);
        }
    }
    if (Colunas_Periodo == 2 && (Ultima_Tecla_Grade == Esquerda || Ultima_Tecla_Grade == Direita))
        Atualiza_Titulo_Periodo(g);
}

void Atualiza_Titulo_Periodo(GradeValores& g) {
    const int esquerda = g.LeftCol();
    if (Tipo_Periodo == QLatin1String("T")) {
        const int t = Obtem_Trimestre_Coluna(esquerda);
        if (t >= 1 && t <= 4)
            g.SetCaption(Titulo_Periodo_Estimativa(t));
    } else if (Tipo_Periodo == QLatin1String("M") && Colunas_Periodo > 1) {
        const int mes = Obtem_Mes_Coluna(esquerda, Ficha_Corrente);
        if (mes >= 1 && mes <= 12)
            g.SetCaption(Meses[mes].trimmed());
    }
}

bool Critica_Ficha_27(GradeValores& g) {
    const int r = g.Bookmark();
    if (r != 3 && r != 4 && r != 6)
        return true;
    const motor::Valor v = motor::Converte_Moeda(g.Text());
    const motor::Valor cem = motor::Valor::DeInteiro(100);
    const motor::Valor doze = motor::Valor::DeInteiro(12);
    Mensagem_Habilitada = true;
    if (v > cem) {
        Mensagem(QStringLiteral("270020"), vbCritical);
        if (r < Matriz_Ficha.Linhas() && g.Col() < Matriz_Ficha.Colunas())
            Matriz_Ficha(r, g.Col()) = QStringLiteral("0,00");
        g.SetText(QStringLiteral("0,00"));
        g.Refresh();
        return false;
    }
    if (r == 3 && v > doze)
        Mensagem(QStringLiteral("270030"), vbExclamation);
    else if (r == 4 && v > doze)
        Mensagem(QStringLiteral("270040"), vbExclamation);
    else if (r == 6 && v > motor::Valor() && Declaracao_Atual.Co_UF_Logradouro.texto() != QLatin1String("ES"))
        Mensagem(QStringLiteral("270050"), vbExclamation);
    else if (r == 6 && v > motor::Valor::DeInteiro(17))
        Mensagem(QStringLiteral("270060"), vbExclamation);
    return true;
}

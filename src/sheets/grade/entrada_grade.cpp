/*
 * Decides which typed characters reach a value cell and how stored values are shown. A key goes
 * from Grid_KeyPress to DecideTecla, which finds the slot of the current line and column in
 * Tab_Linhas and judges the key by its mask, decimals and value kind. Display goes from
 * Grid_FormatText, which also fills blanks in Matriz_Ficha, to Texto_Exibido, which applies the
 * mask. Tab_Linhas, Dados_Ficha and Matriz_Ficha must therefore describe the same open sheet.
 */
#include "sheets/grade/entrada_grade.h"

#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/inicio.h"
#include "shell/tela.h"
#include "sheets/engine/motor.h"
#include "shell/mensagens_banco.h"

#include <exception>

namespace {

// Catches a separator or sign with no digit ahead of it, such as ".5" or "-,5", and a lone "-" or
// ",".
bool NumeroMalFormado(const QString& t) {
    return t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1String("-.")) ||
           t.startsWith(QLatin1String("-,")) || t.startsWith(QLatin1String("..")) ||
           t == QLatin1String("-") || t == QLatin1String(",");
}

bool Mascara_Data(const QString& m) {
    return m == QLatin1String("@@/@@/@@@@") || m.startsWith(QLatin1String("@@/@@/"));
}

// The full-cell rule: a cell that already holds n characters takes no more unless
// text is selected or the key replaces the whole cell (caret at 0, not editing).
int RegraCelulaCheia(int tecla, const QString& texto, int n, const GradeValores& g) {
    // With the cell not yet in edit and the caret at 0, the key replaces the old content, so its
    // length does not count.
    if (texto.size() >= n && g.SelLength() == 0 && (g.SelStart() != 0 || g.EditActive()))
        return 0;
    return tecla;
}

// Opens the editor with the text and the caret at the position; the key is consumed.
int IniciaEdicao(GradeValores& g, const QString& texto, int caret) {
    // The editor opens first, because text and caret apply to it once the cell is being edited.
    // Zero is returned since the text already includes the typed character.
    if (!g.EditActive())
        g.SetEditActive(true);
    g.SetText(texto);
    g.SetSel(caret, 0);
    return 0;
}

void AtualizaTituloAntesPergunta(GradeValores& g) {
    if (Declaracao_Atual.In_Forma_Apuracao.texto() != QLatin1String("2") || Colunas_Periodo <= 1)
        return;
    const int esquerda = g.LeftCol();
    if (g.Col() < esquerda)
        g.SetCaption(Titulo_Periodo_Estimativa(Obtem_Trimestre_Coluna(g.Col())));
    else if (Tipo_Periodo == QLatin1String("M")) {
        // The month is checked before it indexes Meses; outside 1 to 12 the caption stays as it
        // is.
        const int mes = Obtem_Mes_Coluna(esquerda, Ficha_Corrente);
        if (mes >= 1 && mes <= 12)
            g.SetCaption(Meses[mes].trimmed());
    }
}

int DecideTecla(int tecla, GradeValores& g) {
    const int linha = g.Bookmark();
    const int coluna = g.Col();
    // Outside the value cells the key passes unfiltered.
    if (linha < 0 || linha >= Tab_Linhas.size() || coluna < 2)
        return tecla;
    const int slot = Slot_Coluna_Layout(Colunas_Dados_Ficha(), coluna);
    if (slot < 1)
        return tecla;
    const SlotLinha& s = Tab_Linhas[linha].slot[slot - 1];
    // Headings, calculated cells and cells that do not apply take no typing: edit mode is left
    // without storing and the key is dropped.
    if (s.captacao == 0 || s.captacao == CapCalculada || s.captacao == CapTitulo ||
        s.captacao == CapNaoSeAplica) {
        g.SetEditActive(false);
        return 0;
    }
    // A text mask counts as having no decimals, so digits typed there fall under the plain
    // full-cell rule.
    const bool mascaraTexto = Mascara_Texto(s.mascara);
    const int d = mascaraTexto ? 0 : s.decimais;
    const int n = Limite_Inteiros(s.mascara, s.largura, s.decimais);

    QString texto = g.Text();
    // Grouping points of a formatted amount go before the key is judged; the caret
    // stays on the same digit. Text cells keep the points the user typed.
    if (!mascaraTexto && g.EditActive() && texto.contains(QLatin1Char('.'))) {
        const int caret = g.SelStart();
        // Points are counted before they are removed: in "1.234.567" with the caret at 5, one
        // point lies to its left, so the caret goes to 4 in "1234567".
        const int antes = int(texto.left(caret).count(QLatin1Char('.')));
        texto.remove(QLatin1Char('.'));
        texto = texto.trimmed();
        g.SetText(texto);
        g.SetSel(qMax(0, caret - antes), 0);
    }
    const QString aparado = texto.trimmed();
    const int caret = g.SelStart();
    const int selecao = g.SelLength();
    const bool editando = g.EditActive();
    const QChar k = QChar(char16_t(tecla));

    if (k.isLetter() || tecla == ' ' || tecla == '(' || tecla == ')' || tecla == '/' || tecla == ':' ||
        tecla == ';')
        return mascaraTexto ? RegraCelulaCheia(tecla, texto, n, g) : 0;

    if (k.isDigit()) {
        // Without this a digit could land ahead of the minus sign.
        if (s.valor >= 2 && texto.startsWith(QLatin1Char('-')) && caret == 0 && selecao == 0 && editando)
            return 0;
        if (d == 0)
            return RegraCelulaCheia(tecla, aparado, n, g);
        // Position of the comma counted from 1, or 0 when there is none: 3 in "12,34".
        const int p = int(texto.indexOf(QLatin1Char(','))) + 1;
        if (p == 0)
            return (aparado.size() >= n && selecao == 0 && editando) ? 0 : tecla;
        // All decimals are filled: "12,34" with 2 decimals has 5 - 2 = 3 = p, so a digit at caret
        // 3 or later is refused unless it replaces a selection.
        if (aparado.size() - d == p && caret >= p)
            return (selecao == 0 && editando) ? 0 : tecla;
        // The part before the comma is full. A minus sign counts as one of its p - 1 characters.
        if (caret < p && p - 1 == n)
            return (selecao == 0 && editando) ? 0 : tecla;
        return tecla;
    }

    if (tecla == ',') {
        if (d == 0)
            return 0;
        // Tested before the search for a comma, so the key can start a new amount over a cell that
        // already shows "12,34".
        if (caret == 0)
            return IniciaEdicao(g, QStringLiteral("0,"), 2);
        if (texto.contains(QLatin1Char(',')))
            return 0;
        if (texto == QLatin1String("-"))
            return IniciaEdicao(g, QStringLiteral("-0,"), 3);
        return tecla;
    }

    if (tecla == '.') {
        if (mascaraTexto)
            return RegraCelulaCheia(tecla, texto, n, g);
        if (d == 0)
            return 0;
        if (caret == 0)
            return IniciaEdicao(g, QStringLiteral("0,"), 2);
        if (texto.contains(QLatin1Char(',')) || texto == QLatin1String("-"))
            return 0;
        // The point key serves as the decimal comma in amounts, so a different code from the one
        // typed goes back to the grid.
        return ',';
    }

    if (tecla == '-') {
        if (mascaraTexto)
            return RegraCelulaCheia(tecla, texto, n, g);
        if (s.valor < 2)
            return 0;
        // While editing, a minus is taken only at the start of a text that has none, or when the
        // whole text is selected and will be replaced.
        if (editando && selecao < aparado.size() && (texto.contains(QLatin1Char('-')) || caret != 0))
            return 0;
        // Only kinds 2 and 3 ask for confirmation; higher kinds take the sign at once.
        if (s.valor != 2 && s.valor != 3)
            return tecla;
        // The question of a negative value.
        AtualizaTituloAntesPergunta(g);
        Mensagem_Habilitada = true;
        const int resposta = Mensagem(s.valor == 2 ? QStringLiteral("001410") : QStringLiteral("001390"),
                                      vbYesNo + vbQuestion + vbDefaultButton2);
        TelaAtual().Cede();
        // After the question, focus and current cell are put back from the line and column read on
        // entry, so that the sign goes into the cell where it was typed.
        g.SetFocus();
        g.SetCurrentCell(linha, coluna);
        // The second button, No, is the default, so Enter on the question refuses the sign.
        if (resposta == vbNo)
            return 0;
        return IniciaEdicao(g, QStringLiteral("-"), 1);
    }
    return 0;
}

} // namespace

// Values start at grid column 2. With two per period, columns 2 and 4 give slot 1 and column 3
// slot 2; with three, columns 2, 3 and 4 give slots 1, 2 and 3, and 5 starts again at 1.
int Slot_Coluna_Layout(int colunasPorPeriodo, int coluna) {
    switch (colunasPorPeriodo) {
    case 1:
        return 1;
    case 2:
        return coluna % 2 == 0 ? 1 : 2;
    case 3:
        return coluna % 3 == 2 ? 1 : coluna % 3 == 0 ? 2 : 3;
    default:
        return 0;
    }
}

int Colunas_Dados_Ficha() {
    if (Dados_Ficha.Nu_Ult_Lin_Util_col3 != 0)
        return 3;
    if (Dados_Ficha.Nu_Ult_Lin_Util_col2 != 0)
        return 2;
    return 1;
}

bool Mascara_Texto(const QString& m) {
    // A date mask "@@/@@/@@@@" also has 10 characters but only 8 "@", so it is not a text mask.
    return (m.size() == 10 || m.size() == 30) && m.count(QLatin1Char('@')) == m.size();
}

int Limite_Inteiros(const QString& mascara, int largura, int decimais) {
    if (Mascara_Texto(mascara))
        return int(mascara.size());
    // The 1 taken off is the comma's place: width 14 with 2 decimals leaves 11 integer digits.
    return decimais > 0 ? largura - decimais - 1 : largura;
}

int Grid_KeyPress(int tecla, GradeValores& grade) {
    if (grade.Bookmark() < 0)
        return tecla;
    // Enter, Backspace and Escape skip the filter, which would otherwise refuse them as codes
    // below 32.
    if (tecla == 13 || tecla == 8 || tecla == 27)
        return tecla;
    // Codes above "z" are refused too, so accented letters are not taken even in text cells.
    if (tecla < 32 || tecla > 122)
        return 0;
    try {
        return DecideTecla(tecla, grade);
    } catch (const std::exception& e) {
        // A failure is shown and the key then passes unfiltered through the last return.
        TelaAtual().Caixa(QStringLiteral("Grid_KeyPress ") + Texto_Da_Excecao(e), vbOKOnly,
                          Titulo_Aplicativo);
    } catch (const motor::FalhaCalculo& f) {
        TelaAtual().Caixa(QStringLiteral("Grid_KeyPress ") + f.descricao, vbOKOnly, Titulo_Aplicativo);
    }
    return tecla;
}

QString Grid_FormatText(int colunasPorPeriodo, int coluna, const QString& valor, int linha,
                        const QList<LinhaFicha>& linhas) {
    if (Executando_Tarefa || linha < 0 || linha >= linhas.size() || coluna < 2)
        return valor;
    const int ultima = colunasPorPeriodo == 3   ? Dados_Ficha.Nu_Ult_Col_Captacaocol3
                       : colunasPorPeriodo == 2 ? Dados_Ficha.Nu_Ult_Col_Captacaocol2
                                                : Dados_Ficha.Nu_Ult_Col_Captacaocol1;
    // Columns past the last capture column of the layout are shown as they come, with no mask and
    // no filling.
    if (coluna > ultima)
        return valor;
    const int slot = Slot_Coluna_Layout(colunasPorPeriodo, coluna);
    if (slot < 1)
        return valor;
    const SlotLinha& s = linhas[linha].slot[slot - 1];
    QString v = valor;
    const QString aparado = v.trimmed();
    // A lone "-" left in a cell counts as empty. Headings are left out so that nothing is stored
    // for them.
    if ((aparado.isEmpty() || aparado == QLatin1String("-")) && s.captacao != CapTitulo) {
        if (Mascara_Data(s.mascara))
            v = QStringLiteral(" ");
        else if (s.captacao == CapNaoSeAplica)
            v = QString();
        else if (s.mascara.startsWith(QLatin1Char('@')))
            v = QStringLiteral(" ");
        else
            v = QStringLiteral("0");
        // Drawing a cell thus changes the matrix; the bounds are checked because the line table
        // passed in may be longer than the matrix.
        if (linha < Matriz_Ficha.Linhas() && coluna < Matriz_Ficha.Colunas())
            Matriz_Ficha(linha, coluna) = v;
    }
    try {
        return Texto_Exibido(s, v);
    } catch (const motor::FalhaCalculo& f) {
        TelaAtual().Caixa(QStringLiteral("Grid_FormatText ") + f.descricao, vbOKOnly, Titulo_Aplicativo);
    }
    return v;
}

QString Texto_Exibido(const SlotLinha& s, const QString& valor) {
    if (s.captacao == CapTitulo || s.captacao == CapNaoSeAplica)
        return QString();
    QString r = motor::Formata_Texto(valor, s.mascara).trimmed();
    if (NumeroMalFormado(r) || r.startsWith(QLatin1String(".."))) {
        // A malformed result is replaced by the mask applied to nothing for the "@@.@@@.@@@"
        // masks, or to a zero value for the others, with one blank after it.
        r = s.mascara.startsWith(QLatin1String("@@.@@@.@@@")) ? motor::Formata_Texto(QString(), s.mascara)
                                                             : motor::Formata_Valor(motor::Valor(), s.mascara);
        return r.trimmed() + QLatin1Char(' ');
    }
    return r;
}

EstiloLinha MudaCor_Total(int linha) {
    EstiloLinha e;
    if (Executando_Tarefa || linha < 0 || linha >= Tab_Linhas.size())
        return e;
    const LinhaFicha& l = Tab_Linhas[linha];
    if (l.simbolo.trimmed() == QLatin1String("=") || l.slot[0].captacao == CapTransportada)
        e.corBGR = 0xFF0000;
    // Line indexes start at 0, so these are the 20th to 22nd lines; the emphasis is independent of
    // the blue of totals.
    if (Ficha_Corrente == QLatin1String("38") && linha >= 19 && linha <= 21)
        e.destaque = true;
    return e;
}

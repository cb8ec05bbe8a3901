/*
 * Turns the masks of the sheet's lines into pixel widths for the grid's columns, and its rows into
 * a total height. Each mask becomes a sample text that is measured in the value view's own font,
 * and the widest sample of each slot decides the columns of that slot. The lines come from the
 * shared table Tab_Linhas and the columns from the grid's model, so the sheet has to be set up,
 * and the font given to the grid, before the widths are worked out.
 */
#include "leiaute_ficha.h"

#include "sheets/engine/motor.h"
#include "sheets/grade/dimensiona_grid.h"
#include "sheets/grade/entrada_grade.h"
#include "shell/cabecalho_grade.h"
#include "shell/grade.h"

#include <QHeaderView>
#include <QTableView>

#include <array>

QFont Fonte_Grade() {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSizeF(8);
    return f;
}

// Translated place by place: "#,##0.00" gives "9.999,99". A backslash passes the next character
// through as it is, and a mask that starts with "@" keeps its dots, so "@@.@@@" gives "99.999".
QString Exemplo_Mascara(const QString& mascara) {
    QString exemplo;
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == QLatin1Char('\\') && i + 1 < mascara.size())
            exemplo += mascara.at(++i);
        else if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('@'))
            exemplo += QLatin1Char('9');
        else if (c == QLatin1Char(','))
            exemplo += QLatin1Char('.'); // shown with the regional separators
        else if (c == QLatin1Char('.'))
            exemplo += mascara.startsWith(QLatin1Char('@')) ? QLatin1Char('.') : QLatin1Char(',');
        else
            exemplo += c;
    }
    return exemplo;
}

namespace {

// A free text: a mask of text places alone ("@@@@@@@@@@"), with no separators.
bool Texto_Livre(const QString& mascara) {
    // An empty mask has as many "@" as characters, none, and would pass for free text without the
    // first test.
    return !mascara.isEmpty() && mascara.count(QLatin1Char('@')) == mascara.size();
}

} // namespace

QList<int> Dimensiona_Colunas(GradeFicha& grade, int colunasPorPeriodo, int larguraDescricao) {
    ModeloMatriz& m = grade.Matriz();
    QTableView* valores = grade.Divisao(1);
    const QFontMetrics fm(valores->font());
    // The cast is unchecked: the value view must carry a CabecalhoGrade as its horizontal header.
    auto* cabecalho = static_cast<CabecalhoGrade*>(valores->horizontalHeader());
    grade.SetColumnWidth(0, larguraDescricao);
    grade.SetColumnWidth(1, qMax(Twips_Em_Pixels(300), fm.horizontalAdvance(QStringLiteral("==")) + 8));
    // The widest value of each slot, and the widest that is no free text.
    std::array<int, 3> porSlot{0, 0, 0};
    std::array<int, 3> semTexto{0, 0, 0};
    for (const LinhaFicha& l : Tab_Linhas)
        for (size_t s = 0; s < 3; ++s) {
            const QString& mascara = l.slot[s].mascara;
            // A slot with no mask, or with the mask "0", takes no part in the widths.
            if (mascara.isEmpty() || mascara == QLatin1String("0"))
                continue;
            const int largura = fm.horizontalAdvance(Exemplo_Mascara(mascara));
            porSlot[s] = qMax(porSlot[s], largura);
            if (!Texto_Livre(mascara))
                semTexto[s] = qMax(semTexto[s], largura);
        }
    QList<int> larguras(m.columnCount(), 0);
    QList<int> minimas(m.columnCount(), 0);
    for (int c = 2; c < m.columnCount(); ++c) {
        // The slot is held within 1 to 3 before it becomes an index, so it cannot run past the
        // three-entry arrays.
        const size_t slot = size_t(qBound(1, Slot_Coluna_Layout(colunasPorPeriodo, c), 3) - 1);
        const int titulo = cabecalho->LarguraMinima(c);
        // With a widest text of 200, a widest non-text value of 80 and a title of 60, the column
        // gets 210 and its least width is 90.
        larguras[c] = qMax(porSlot[slot] + 10, titulo);
        // A column of free texts alone keeps its width.
        minimas[c] = semTexto[slot] > 0 ? qMax(semTexto[slot] + 10, titulo) : larguras[c];
    }
    // A period's title: its longest word fits over the period's columns.
    for (int c = 2; c < m.columnCount(); ++c) {
        const QString titulo = CabecalhoGrade::Texto(m.headerData(c, Qt::Horizontal, PapelTituloGrupo).toString());
        const int grupo = m.headerData(c, Qt::Horizontal, PapelGrupo).toInt();
        // Each group is treated once, at its last column, because the sum below walks back from
        // there; this relies on a group's columns standing side by side.
        if (titulo.isEmpty() || grupo < 0 || (c + 1 < m.columnCount() &&
                                              m.headerData(c + 1, Qt::Horizontal, PapelGrupo).toInt() == grupo))
            continue;
        int palavra = 0;
        for (const QString& p : titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            palavra = qMax(palavra, fm.horizontalAdvance(p) + 12);
        // The two lists are widened apart, since the least widths may fall short of the word where
        // the full widths do not.
        for (QList<int>* l : {&larguras, &minimas}) {
            int total = 0;
            for (int d = c; d >= 2 && m.headerData(d, Qt::Horizontal, PapelGrupo).toInt() == grupo; --d)
                total += l->at(d);
            // The last column takes the whole shortfall: a word needing 90 over columns of 40 and
            // 40 makes the last one 50.
            if (palavra > total)
                (*l)[c] += palavra - total;
        }
    }
    for (int c = 2; c < m.columnCount(); ++c)
        grade.SetColumnWidth(c, larguras[c]);
    return minimas;
}

int Altura_Conteudo(GradeFicha& grade, int barraHorizontal) {
    QTableView* v = grade.Divisao(1);
    int altura = grade.HeadHeight() + 2 * v->frameWidth() + barraHorizontal;
    // Heights are read from the view row by row, so a hidden row adds 0.
    for (int l = 0; l < grade.Matriz().rowCount(); ++l)
        altura += v->rowHeight(l);
    return altura;
}

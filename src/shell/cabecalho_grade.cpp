/*
 * Measures and paints a horizontal header in which adjacent columns may share one title band above
 * their own headings. Nothing is cached: group, title and heading are read from the model on each
 * call, and heights follow from the section widths of that moment, so a height has to be asked for
 * again after a column is resized, hidden or moved. Measuring and painting share the same extent,
 * band height and margin, which is what makes the painted text fit the height computed for it.
 */
#include "cabecalho_grade.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionHeader>

namespace {

constexpr int Margem = 4; // around a text, inside its box

} // namespace

CabecalhoGrade::CabecalhoGrade(QWidget* pai) : QHeaderView(Qt::Horizontal, pai) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
}

QString CabecalhoGrade::Texto(const QString& bruto) { return bruto.simplified(); }

// No model and no value both give -1. A value that does not convert to a number gives 0, and 0
// counts as a real group.
int CabecalhoGrade::grupo(int secao) const {
    if (!model())
        return -1;
    const QVariant v = model()->headerData(secao, Qt::Horizontal, PapelGrupo);
    return v.isValid() ? v.toInt() : -1;
}

// A title given without a group number is dropped here, so callers only have to test the title for
// being empty.
QString CabecalhoGrade::titulo(int secao) const {
    if (!model() || grupo(secao) < 0)
        return QString();
    return Texto(model()->headerData(secao, Qt::Horizontal, PapelTituloGrupo).toString());
}

QString CabecalhoGrade::rotulo(int secao) const {
    return model() ? Texto(model()->headerData(secao, Qt::Horizontal, Qt::DisplayRole).toString()) : QString();
}

// Walks in visual order, since columns may have been moved, and steps over hidden ones. Visible
// columns of groups 1, 1, 2 give the first two for either of them; a section without a group gives
// itself twice.
QPair<int, int> CabecalhoGrade::extensao(int secao) const {
    const int g = grupo(secao);
    // The last visible section of the group, walking from the section one way.
    const auto ponta = [&](int passo) {
        int ultima = secao;
        for (int v = visualIndex(secao) + passo; g >= 0 && v >= 0 && v < count(); v += passo) {
            const int s = logicalIndex(v);
            if (isSectionHidden(s))
                continue;
            if (grupo(s) != g)
                break;
            ultima = s;
        }
        return ultima;
    };
    return {ponta(-1), ponta(1)};
}

// The heading of a hidden column does not count: it could not be seen below the band.
bool CabecalhoGrade::soTitulo(int secao) const {
    if (titulo(secao).isEmpty())
        return false;
    const auto [primeira, ultima] = extensao(secao);
    for (int v = visualIndex(primeira); v <= visualIndex(ultima); ++v)
        if (!isSectionHidden(logicalIndex(v)) && !rotulo(logicalIndex(v)).isEmpty())
            return false;
    return true;
}

int CabecalhoGrade::alturaTexto(const QString& texto, int largura) const {
    if (texto.isEmpty())
        return 0;
    // The 10000 only leaves room for wrapped lines to grow downwards. A width of 100 leaves 92 for
    // the text, the same inset used when drawing.
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, qMax(1, largura - 2 * Margem), 10000),
                                               Qt::AlignCenter | Qt::TextWordWrap, texto);
    return r.height() + 2 * Margem;
}

// One height serves all bands, so they line up across the grid. Title-only groups are left out
// because they use the full height and would stretch the others.
int CabecalhoGrade::alturaFaixa() const {
    int altura = 0;
    for (int s = 0; s < count(); ++s) {
        if (isSectionHidden(s) || titulo(s).isEmpty() || soTitulo(s))
            continue;
        const auto [primeira, ultima] = extensao(s);
        // Taking the difference of two viewport positions cancels the scroll offset: from -30 to
        // 50 with a last width of 40 gives 120.
        const int largura = sectionViewportPosition(ultima) + sectionSize(ultima) - sectionViewportPosition(primeira);
        altura = qMax(altura, alturaTexto(titulo(s), largura));
    }
    return altura;
}

int CabecalhoGrade::AlturaNecessaria() const {
    const int faixa = alturaFaixa();
    // One line of text is the least height, even when all the texts are empty.
    int altura = fontMetrics().height() + 2 * Margem;
    for (int s = 0; s < count(); ++s) {
        if (isSectionHidden(s))
            continue;
        if (soTitulo(s)) {
            const auto [primeira, ultima] = extensao(s);
            const int largura =
                sectionViewportPosition(ultima) + sectionSize(ultima) - sectionViewportPosition(primeira);
            altura = qMax(altura, alturaTexto(titulo(s), largura));
        } else {
            // With a band of 20, a heading of 30 below it needs 50, while a column without a title
            // needs only its own heading's height.
            altura = qMax(altura, (titulo(s).isEmpty() ? 0 : faixa) + alturaTexto(rotulo(s), sectionSize(s)));
        }
    }
    return altura;
}

int CabecalhoGrade::LarguraMinima(int secao) const {
    int largura = 0;
    // Wrapping breaks at blanks, so the widest word decides: 40 pixels wide gives 40 + 8 + 2 = 50.
    // The group title has no part in it.
    for (const QString& palavra : rotulo(secao).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        largura = qMax(largura, fontMetrics().horizontalAdvance(palavra));
    return largura + 2 * Margem + 2;
}

QSize CabecalhoGrade::sectionSizeFromContents(int secao) const {
    return QSize(LarguraMinima(secao), AlturaNecessaria());
}

void CabecalhoGrade::paintSection(QPainter* pintor, const QRect& area, int secao) const {
    if (!area.isValid())
        return;
    const auto desenha = [&](const QRect& caixa, const QRect& texto, const QString& conteudo) {
        QStyleOptionHeader opcao;
        initStyleOption(&opcao);
        opcao.rect = caixa;
        opcao.section = secao;
        opcao.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_HeaderSection, &opcao, pintor, this);
        pintor->save();
        // Intersecting keeps the caller's clip in force; replacing it would let the band spill
        // over neighbouring columns.
        pintor->setClipRect(caixa, Qt::IntersectClip);
        pintor->setPen(palette().color(QPalette::ButtonText));
        pintor->drawText(texto.adjusted(Margem, Margem, -Margem, -Margem), Qt::AlignCenter | Qt::TextWordWrap,
                         conteudo);
        pintor->restore();
    };
    const QString grupoTexto = titulo(secao);
    if (grupoTexto.isEmpty()) {
        desenha(area, area, rotulo(secao));
        return;
    }
    const auto [primeira, ultima] = extensao(secao);
    const int esquerda = sectionViewportPosition(primeira);
    const int direita = sectionViewportPosition(ultima) + sectionSize(ultima);
    const int faixa = soTitulo(secao) ? area.height() : alturaFaixa();
    // The band is drawn as one box over the group: each column paints its piece of it.
    const QRect banda(esquerda, area.top(), direita - esquerda, faixa);
    pintor->save();
    // The whole band is drawn for each column but clipped to that column's strip, so the title
    // stays centred over the group.
    pintor->setClipRect(QRect(area.left(), area.top(), area.width(), faixa), Qt::IntersectClip);
    desenha(banda, banda, grupoTexto);
    pintor->restore();
    // A title-only group fills the area and gets no second box.
    if (faixa < area.height())
        desenha(QRect(area.left(), area.top() + faixa, area.width(), area.height() - faixa),
                QRect(area.left(), area.top() + faixa, area.width(), area.height() - faixa), rotulo(secao));
}

/*
 * Draws the headings of a bound list in two layers: the base class paints the captions, pushed
 * down where a group heading covers the column, and then the group bands are painted over the room
 * left above them. Grupo and Faixa both read the list's headings at each call, and AlturaFaixa
 * gives the one band height that the size hint, the captions and the bands must share to line up.
 */
#include "titulos_bound.h"

#include <QPainter>
#include <QStyleOptionHeader>

// The list is held by reference and has to outlive the header.
TitulosBound::TitulosBound(const ListaVinculada& lista, QWidget* pai)
    : QHeaderView(Qt::Horizontal, pai), lista_(lista) {
    setObjectName(QStringLiteral("Titulos_Bound"));
    setSectionsClickable(false);
    if (lista_.TituloDuasLinhas()) {
        // A caption wider than its column wraps onto a second line.
        setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
        setTextElideMode(Qt::ElideNone);
    }
}

// A heading counts only with a text that is not blank and a first column that is not negative.
bool TitulosBound::TemGrupos() const {
    for (const CabecalhoBound& h : lista_.Cabecalhos())
        if (!h.texto.trimmed().isEmpty() && h.primeiraColuna >= 0)
            return true;
    return false;
}

// One line of heading text with the section's margins.
int TitulosBound::AlturaFaixa() const { return fontMetrics().height() + 8; }

// Both ends of the span belong to it, and the first heading that covers the column wins.
QString TitulosBound::Grupo(int secao) const {
    for (const CabecalhoBound& h : lista_.Cabecalhos())
        if (!h.texto.trimmed().isEmpty() && secao >= h.primeiraColuna && secao <= h.ultimaColuna)
            return h.texto;
    return QString();
}

// The index is checked before it reaches the headings, and a span that ends beyond the last
// section gives an empty band.
QRect TitulosBound::Faixa(int grupo) const {
    if (grupo < 0 || grupo > 1)
        return {};
    const CabecalhoBound& h = lista_.Cabecalhos()[size_t(grupo)];
    if (h.texto.trimmed().isEmpty() || h.primeiraColuna < 0 || h.ultimaColuna >= count())
        return {};
    // Hidden columns inside the span take no room.
    int esquerda = -1, direita = -1;
    for (int s = h.primeiraColuna; s <= h.ultimaColuna; ++s) {
        if (isSectionHidden(s))
            continue;
        const int x = sectionViewportPosition(s);
        if (esquerda < 0)
            esquerda = x;
        direita = x + sectionSize(s);
    }
    if (esquerda < 0)
        return {};
    return QRect(esquerda, 0, direita - esquerda, AlturaFaixa());
}

QSize TitulosBound::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    const int linhas = lista_.TituloDuasLinhas() ? 2 : 1;
    // With a font 13 pixels high, two caption lines take 34, and a group band adds 21, for 55 in
    // all; the base class's height stands if it is greater.
    int altura = linhas * fontMetrics().height() + 8;
    if (TemGrupos())
        altura += AlturaFaixa();
    s.setHeight(qMax(s.height(), altura));
    return s;
}

void TitulosBound::paintSection(QPainter* pintor, const QRect& area, int secao) const {
    // A column under a group heading keeps its caption below the heading's band.
    if (!Grupo(secao).isEmpty())
        QHeaderView::paintSection(pintor, area.adjusted(0, AlturaFaixa(), 0, 0), secao);
    else
        QHeaderView::paintSection(pintor, area, secao);
}

void TitulosBound::paintEvent(QPaintEvent* evento) {
    // The base class paints first: its sections would otherwise cover the bands, and its painter
    // must be done before another opens on the viewport.
    QHeaderView::paintEvent(evento);
    QPainter pintor(viewport());
    QFont negrito = font();
    negrito.setBold(true);
    for (int g = 0; g < 2; ++g) {
        const QRect faixa = Faixa(g);
        if (faixa.isEmpty())
            continue;
        QStyleOptionHeader opcao;
        // The header's own state fills the option first; the rectangle and position set after it
        // make the band look like one inner section.
        initStyleOption(&opcao);
        opcao.rect = faixa;
        opcao.section = 0;
        opcao.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_HeaderSection, &opcao, &pintor, this);
        pintor.setFont(negrito);
        pintor.drawText(faixa, Qt::AlignCenter, lista_.Cabecalhos()[size_t(g)].texto);
    }
}

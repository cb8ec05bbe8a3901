#pragma once
// The column headings of a bound list grid: each column's caption (on two lines when
// the table asks for it) and, above the captions of the columns gathered under a
// group heading, one band with the heading's text across those columns.

#include "sheets/grade/lista_vinculada.h"

#include <QHeaderView>

class TitulosBound : public QHeaderView {
    Q_OBJECT
public:
    explicit TitulosBound(const ListaVinculada& lista, QWidget* pai = nullptr);

    // The text of the group heading a column stands under; empty when none.
    QString Grupo(int secao) const;
    // The band of group heading 0 or 1 in the header's coordinates; empty when the
    // table gives no such heading.
    QRect Faixa(int grupo) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* pintor, const QRect& area, int secao) const override;
    void paintEvent(QPaintEvent* evento) override;

private:
    bool TemGrupos() const;
    int AlturaFaixa() const;

    const ListaVinculada& lista_;
};

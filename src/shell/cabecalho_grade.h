#pragma once
// A grid heading of two levels: a group title (a period) stands once over the adjacent
// columns that share its group, each column's own heading below it. Both are wrapped
// inside their width, never elided; a group whose columns have no heading of their
// own takes the whole height. The model gives the group through headerData.

#include <QHeaderView>

// headerData roles of a horizontal section: the group's title (text) and the group's
// number (int; adjacent columns of one number form one group, -1 or none: no group).
inline constexpr int PapelTituloGrupo = Qt::UserRole + 40;
inline constexpr int PapelGrupo = Qt::UserRole + 41;

class CabecalhoGrade : public QHeaderView {
    Q_OBJECT
public:
    explicit CabecalhoGrade(QWidget* pai = nullptr);

    // The height that shows every title and heading whole at the columns' widths.
    int AlturaNecessaria() const;
    // The width a column needs so that no word of its heading is cut.
    int LarguraMinima(int secao) const;
    // The text of a heading as drawn (runs of blanks made one).
    static QString Texto(const QString& bruto);

protected:
    void paintSection(QPainter* pintor, const QRect& area, int secao) const override;
    QSize sectionSizeFromContents(int secao) const override;

private:
    int grupo(int secao) const;
    QString titulo(int secao) const;
    QString rotulo(int secao) const;
    // The first and last visible sections of the group the section stands in.
    QPair<int, int> extensao(int secao) const;
    int alturaTexto(const QString& texto, int largura) const;
    // The height of the group band (0 with no group title in the grid).
    int alturaFaixa() const;
    bool soTitulo(int secao) const;
};

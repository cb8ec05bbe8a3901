#include "shell/visibilidade.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>

namespace {

// How far a bar moves so that the piece [inicio, inicio + tamanho) of its axis lies in
// the view [0, vista): the least that shows it whole; a piece larger than the view that
// already fills it stays, else its nearer edge comes to the view's edge.
int Deslocamento(int inicio, int tamanho, int vista) {
    const int fim = inicio + tamanho;
    if (tamanho <= vista)
        return inicio < 0 ? inicio : fim > vista ? fim - vista : 0;
    if (inicio <= 0 && fim >= vista)
        return 0;
    return inicio > 0 ? inicio : fim - vista;
}

void Rola(QScrollBar* barra, int deslocamento) {
    if (deslocamento != 0)
        barra->setValue(barra->value() + deslocamento);
}

// The part of the control the user works: a view's current item, else the control.
QRect Alvo(QWidget* controle) {
    if (auto* vista = qobject_cast<QAbstractItemView*>(controle); vista && vista->currentIndex().isValid()) {
        const QRect item = vista->visualRect(vista->currentIndex()) & vista->viewport()->rect();
        if (!item.isEmpty())
            return QRect(vista->viewport()->mapToGlobal(item.topLeft()), item.size());
    }
    return QRect(controle->mapToGlobal(QPoint(0, 0)), controle->size());
}

} // namespace

void Mostra_Controle(QWidget* controle) {
    if (!controle || !controle->isVisible())
        return;
    QRect alvo = Alvo(controle);
    for (QWidget* p = controle->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        // A view scrolls to its own items; its editors and bars are not scrolled widgets.
        if (!area || qobject_cast<QAbstractItemView*>(area) || !area->viewport()->isAncestorOf(controle))
            continue;
        QWidget* vista = area->viewport();
        const QPoint origem = vista->mapToGlobal(QPoint(0, 0));
        Rola(area->horizontalScrollBar(), Deslocamento(alvo.x() - origem.x(), alvo.width(), vista->width()));
        Rola(area->verticalScrollBar(), Deslocamento(alvo.y() - origem.y(), alvo.height(), vista->height()));
        // What an area further out has to show: the target where it now lies, as far as
        // this area shows it.
        alvo = Alvo(controle) & QRect(origem, vista->size());
        if (alvo.isEmpty())
            return;
    }
}

bool Dica_Texto_Cortado(QObject* alvo, QEvent* evento) {
    if (evento->type() != QEvent::ToolTip || !alvo->isWidgetType())
        return false;
    auto* viewport = static_cast<QWidget*>(alvo);
    auto* vista = qobject_cast<QAbstractItemView*>(viewport->parentWidget());
    if (!vista || vista->viewport() != viewport || !vista->model())
        return false;
    const auto* ajuda = static_cast<QHelpEvent*>(evento);
    const QModelIndex i = vista->indexAt(ajuda->pos());
    if (!i.isValid() || !i.data(Qt::ToolTipRole).toString().isEmpty())
        return false;
    const QVariant valor = i.data(Qt::DisplayRole);
    QString texto = valor.toString();
    if (auto* delegado = qobject_cast<QStyledItemDelegate*>(vista->itemDelegateForIndex(i)))
        texto = delegado->displayText(valor, vista->locale());
    if (texto.trimmed().isEmpty())
        return false;

    // The room the view gives the text: the item less the margins, the icon and the
    // check box it draws beside the text. (What the view's edge hides is reached by
    // scrolling.)
    const QRect item = vista->visualRect(i);
    QStyle* estilo = vista->style();
    const int margem = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
    int largura = item.width() - 2 * margem;
    if (!i.data(Qt::DecorationRole).isNull())
        largura -= (vista->iconSize().isValid() ? vista->iconSize().width()
                                                : estilo->pixelMetric(QStyle::PM_SmallIconSize, nullptr, vista)) +
                   2 * margem;
    if (i.data(Qt::CheckStateRole).isValid())
        largura -= estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, vista) + 2 * margem;
    QFont fonte = vista->font();
    if (const QVariant f = i.data(Qt::FontRole); f.canConvert<QFont>())
        fonte = f.value<QFont>();
    const QFontMetrics fm(fonte);
    bool cortado = false;
    auto* tabela = qobject_cast<QTableView*>(vista);
    if (tabela && tabela->wordWrap()) {
        int palavra = 0;
        for (const QString& p : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            palavra = qMax(palavra, fm.horizontalAdvance(p));
        cortado = palavra > largura ||
                  fm.boundingRect(QRect(0, 0, qMax(largura, 1), 100000), Qt::TextWordWrap, texto).height() > item.height();
    } else {
        cortado = fm.horizontalAdvance(texto) > largura;
    }
    if (!cortado)
        return false;
    QToolTip::showText(ajuda->globalPos(), texto, viewport, vista->visualRect(i));
    return true;
}

#include "shell/visibilidade.h"

#include <QAbstractItemView>
#include <QScrollBar>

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

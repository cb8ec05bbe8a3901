#include "shell/tabulacao.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

bool Toma_Tab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy(); }

// A control whose children are its own parts (a grid's editors and headers, a list's
// field).
bool Com_Partes(const QWidget* w) {
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w);
}

// A child of a block with the controls it is or holds, where it lies in the scope.
struct Trecho {
    QRect area;
    QList<QWidget*> controles;
};

void Le_Bloco(QWidget* bloco, QWidget* escopo, QList<QWidget*>& ordem) {
    QList<Trecho> trechos;
    for (QWidget* filho : bloco->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (filho->isWindow() || filho->windowType() == Qt::SubWindow || !filho->isVisibleTo(escopo))
            continue;
        Trecho t{QRect(filho->mapTo(escopo, QPoint(0, 0)), filho->size()), {}};
        if (Toma_Tab(filho))
            t.controles << filho;
        if (!Com_Partes(filho))
            Le_Bloco(filho, escopo, t.controles);
        if (!t.controles.isEmpty())
            trechos << t;
    }
    std::stable_sort(trechos.begin(), trechos.end(), [](const Trecho& a, const Trecho& b) {
        return a.area.top() != b.area.top() ? a.area.top() < b.area.top() : a.area.left() < b.area.left();
    });
    for (auto linha = trechos.begin(); linha != trechos.end();) {
        auto fim = linha;
        for (int meio = INT_MAX; fim != trechos.end() && fim->area.top() < meio; ++fim)
            meio = qMin(meio, fim->area.top() + fim->area.height() / 2);
        std::stable_sort(linha, fim, [](const Trecho& a, const Trecho& b) { return a.area.left() < b.area.left(); });
        for (; linha != fim; ++linha)
            ordem += linha->controles;
    }
}

} // namespace

QWidget* Escopo_Tabulacao(QWidget* controle) {
    QWidget* w = controle;
    while (w && !w->isWindow() && w->windowType() != Qt::SubWindow)
        w = w->parentWidget();
    return w;
}

void Ordena_Tabulacao(QWidget* escopo) {
    if (!escopo)
        return;
    // A list the user reads and chooses rows from gives Tab back to the window: its
    // rows are walked with the arrows.
    for (QAbstractItemView* vista : escopo->findChildren<QAbstractItemView*>())
        if (vista->tabKeyNavigation() && (vista->editTriggers() == QAbstractItemView::NoEditTriggers ||
                                          vista->selectionBehavior() == QAbstractItemView::SelectRows))
            vista->setTabKeyNavigation(false);
    QList<QWidget*> ordem;
    Le_Bloco(escopo, escopo, ordem);
    // A panel that hands its focus to one of its fields (a row made of a field and its
    // helpers) is not a stop, and the chain cannot move it: its field is laid in the
    // chain with the proxy set aside, and setting it back puts the panel just before its
    // first child, where a Tab that meets it goes on into the field.
    QList<std::pair<QWidget*, QWidget*>> compostos;
    for (QWidget* w : escopo->findChildren<QWidget*>())
        if (QWidget* campo = w->focusProxy(); campo && w->isAncestorOf(campo) && ordem.contains(campo)) {
            compostos.emplace_back(w, campo);
            w->setFocusProxy(nullptr);
        }
    for (qsizetype i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
    for (const auto& [painel, campo] : compostos)
        painel->setFocusProxy(campo);
}

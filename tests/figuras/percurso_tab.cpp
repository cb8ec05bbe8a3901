#include "percurso_tab.h"

#include "support/espera.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QButtonGroup>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>

#include <algorithm>
#include <climits>

namespace {

QString Nome(const QWidget* w) {
    QString nome = w->objectName();
    // A field of a form without a name of its own: its caption.
    if (nome.isEmpty() && w->parentWidget())
        for (const QLabel* l : w->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->buddy() == w)
                nome = QLatin1Char('"') + l->text() + QLatin1Char('"');
    if (nome.isEmpty())
        nome = QString::fromLatin1(w->metaObject()->className());
    const QWidget* pai = w->parentWidget();
    return pai && !pai->objectName().isEmpty() ? pai->objectName() + QLatin1Char('/') + nome : nome;
}

// A button of a group of which one is chosen at most: Tab stops at the group once, on
// its chosen button, or on its first while none is chosen.
bool Fora_Do_Grupo(const QWidget* w) {
    const auto* opcao = qobject_cast<const QRadioButton*>(w);
    if (!opcao || opcao->isChecked())
        return false;
    QList<QAbstractButton*> grupo;
    if (opcao->group() && opcao->group()->exclusive())
        grupo = opcao->group()->buttons();
    else if (opcao->autoExclusive() && opcao->parentWidget())
        for (QRadioButton* r : opcao->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (r->autoExclusive() && !r->group() && r->isVisible() && r->isEnabled())
                grupo << r;
    if (std::any_of(grupo.cbegin(), grupo.cend(), [](const QAbstractButton* b) { return b->isChecked(); }))
        return true;
    const auto antes = [w](const QAbstractButton* b) {
        const QPoint p = b->mapTo(w->window(), QPoint(0, 0)), q = w->mapTo(w->window(), QPoint(0, 0));
        return p.y() < q.y() || (p.y() == q.y() && p.x() < q.x());
    };
    return std::any_of(grupo.cbegin(), grupo.cend(), antes);
}

bool Parada(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled() &&
           w->isVisible() && !Fora_Do_Grupo(w);
}

// What only holds or shows others: a panel, a frame, a scrolled area, a caption.
bool Conteiner(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return !g->isCheckable();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QScrollArea*>(w) || qobject_cast<const QSplitter*>(w) ||
           qobject_cast<const QMdiSubWindow*>(w);
}

// A field whose children are its own parts.
bool Composto(const QWidget* w) {
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

struct Peca {
    QRect area;
    QList<QWidget*> paradas;
};

// The stops of the block, in reading order.
QList<QWidget*> Leitura(QWidget* bloco, QWidget* janela) {
    QList<Peca> pecas;
    for (QWidget* filho : bloco->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (filho->isWindow() || filho->windowType() == Qt::SubWindow || !filho->isVisible())
            continue;
        Peca p{QRect(filho->mapTo(janela, QPoint(0, 0)), filho->size()), {}};
        if (Parada(filho))
            p.paradas << filho;
        if (!Composto(filho))
            p.paradas += Leitura(filho, janela);
        if (!p.paradas.isEmpty())
            pecas << p;
    }
    std::stable_sort(pecas.begin(), pecas.end(), [](const Peca& a, const Peca& b) {
        return a.area.top() != b.area.top() ? a.area.top() < b.area.top() : a.area.left() < b.area.left();
    });
    QList<QWidget*> ordem;
    for (qsizetype i = 0; i < pecas.size();) {
        qsizetype fim = i;
        int meio = INT_MAX;
        while (fim < pecas.size() && pecas[fim].area.top() < meio) {
            meio = qMin(meio, pecas[fim].area.top() + pecas[fim].area.height() / 2);
            ++fim;
        }
        std::stable_sort(pecas.begin() + i, pecas.begin() + fim,
                         [](const Peca& a, const Peca& b) { return a.area.left() < b.area.left(); });
        for (; i < fim; ++i)
            ordem += pecas[i].paradas;
    }
    return ordem;
}

// The stop that holds the focus: the grid whose cell editor has it, else the widget.
QWidget* Foco() {
    QWidget* foco = QApplication::focusWidget();
    for (QWidget* w = foco; w; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w))
            return w;
    return foco;
}

// The control with a margin around it, where a style draws a focus frame, as its
// parent draws it (a scroll that the focus brings leaves it as it is).
QImage Retrato(QWidget* w) {
    QWidget* pai = w->parentWidget();
    return pai->grab(w->geometry().adjusted(-3, -3, 3, 3) & pai->rect()).toImage();
}

// The pixels that differ between the pictures, and those that differ to the eye.
std::pair<int, int> Diferenca(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return {INT_MAX, INT_MAX};
    int todas = 0, fortes = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (p == q)
                continue;
            ++todas;
            if (qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) >= 96)
                ++fortes;
        }
    return {todas, fortes};
}

void Tab(QWidget* foco) {
    if (!foco)
        return;
    QTest::keyClick(foco, Qt::Key_Tab);
    QApplication::processEvents();
}

} // namespace

QStringList Confere_Tabulacao(QWidget* janela, bool volta, const QList<QWidget*>& adiante) {
    QList<QWidget*> ordem = Leitura(janela, janela);
    ordem.removeIf([&adiante](QWidget* w) { return adiante.contains(w); });
    if (ordem.isEmpty())
        return {};
    // The user's keys show the focus frames the style draws for the keyboard.
    janela->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    janela->activateWindow();
    if (!teste::Espera([janela] { return QApplication::activeWindow() == janela->window(); }))
        return {QStringLiteral("a janela não se tornou ativa")};
    // A walk round the window starts where its focus stands, as the user's does: a
    // picker opened by its button holds the focus, and closes once the focus leaves it.
    // Otherwise it starts at the first stop.
    if (const qsizetype atual = ordem.indexOf(Foco()); volta && atual > 0)
        std::rotate(ordem.begin(), ordem.begin() + atual, ordem.end());
    else
        ordem.first()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QStringList nomes;
    for (QWidget* w : ordem)
        nomes << Nome(w);
    QStringList faltas, percurso;
    const qsizetype passos = volta ? ordem.size() + 1 : ordem.size();
    for (qsizetype i = 0; i < passos; ++i) {
        QWidget* foco = Foco();
        percurso << (foco ? Nome(foco) : QStringLiteral("(nenhum)"));
        // Back round at the start: a stop that closed when the focus left it is not
        // there to come back to; Tab comes to the stop after it.
        QWidget* esperado = ordem[i % ordem.size()];
        if (i == ordem.size() && !esperado->isVisible() && ordem.size() > 1)
            esperado = ordem[1];
        if (foco != esperado) {
            faltas << QStringLiteral("o Tab não segue a ordem de leitura:\n    leitura: %1\n    Tab:     %2")
                          .arg(nomes.join(QStringLiteral(", ")), percurso.join(QStringLiteral(", ")));
            break;
        }
        if (i + 1 == passos)
            break;
        const QImage com = Retrato(foco);
        if (ordem.size() == 1) {
            // The one stop, against the window with no focus.
            foco->clearFocus();
            QApplication::processEvents();
        } else {
            Tab(QApplication::focusWidget());
        }
        // A grid that moves among its cells with Tab: on past its last cell. One that
        // keeps Tab to its cells ends the walk: a fault where stops are left after it.
        bool guarda = false;
        if (auto* grade = qobject_cast<QAbstractItemView*>(foco); grade && ordem.size() > 1 && Foco() == foco) {
            const int celulas = grade->model() ? grade->model()->rowCount() * grade->model()->columnCount() : 0;
            for (int c = 0; c <= celulas && Foco() == foco; ++c)
                Tab(QApplication::focusWidget());
            guarda = Foco() == foco;
            if (guarda && i + 1 < ordem.size())
                faltas << QStringLiteral("%1 guarda o Tab nas suas células: não se alcança %2")
                              .arg(Nome(foco), nomes.mid(i + 1).join(QStringLiteral(", ")));
        }
        if (Conteiner(foco))
            faltas << QStringLiteral("%1 toma o foco sem ser um campo").arg(Nome(foco));
        else if (!guarda && Diferenca(com, Retrato(foco)).second < 40)
            faltas << QStringLiteral("%1 não mostra que tem o foco").arg(Nome(foco));
        if (guarda || ordem.size() == 1)
            break;
    }
    return faltas;
}

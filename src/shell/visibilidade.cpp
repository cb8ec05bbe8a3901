#include "shell/visibilidade.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>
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

// Shows the piece [inicio, inicio + tamanho) of the bar's axis (where the view begins
// at 0) by as little scrolling as shows it; or, where the focus was moved to the
// control (desdeOInicio), from the start of the contents where the piece fits in the
// view with all that comes before it, so that a sheet's title and a field's caption
// read whole as the focus comes back to its first fields.
void Mostra_Na_Barra(QScrollBar* barra, int inicio, int tamanho, int vista, bool desdeOInicio) {
    if (desdeOInicio && inicio + barra->value() - barra->minimum() + tamanho <= vista)
        barra->setValue(barra->minimum());
    else
        Rola(barra, Deslocamento(inicio, tamanho, vista));
}

// Whether the focus came by a move from control to control (Tab, Shift+Tab, a
// shortcut, the program's own), not to a control the user saw where it was (a click,
// the window or a popup giving it back) nor by no move at all (its caret moved).
bool Foco_Movido(Qt::FocusReason razao) {
    if (Foco_Por_Tabulacao(razao))
        return true;
    switch (razao) {
    case Qt::ShortcutFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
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

// The text field the control types into: the control, or the field of a spin box or
// an editable combo; null when it has none.
QLineEdit* Campo_De_Texto(QWidget* controle) {
    if (auto* campo = qobject_cast<QLineEdit*>(controle))
        return campo;
    if (auto* combo = qobject_cast<QComboBox*>(controle))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(controle))
        return controle->findChild<QLineEdit*>();
    return nullptr;
}

// Whether the control is the editor a grid, list or tree opened in one of its cells.
bool Editor_De_Celula(const QWidget* controle) {
    const QWidget* pai = controle->parentWidget();
    const auto* vista = pai ? qobject_cast<const QAbstractItemView*>(pai->parentWidget()) : nullptr;
    return vista && vista->viewport() == pai;
}

// On one axis, the piece of a target larger than the view that the view shows: from
// the target's start to the caret where that fits (a field being filled shows its
// start), else the caret with the view's width before it.
void Parte_Do_Cursor(int& inicio, int& tamanho, int cursor, int largura, int vista) {
    if (cursor < inicio || cursor >= inicio + tamanho)
        return;
    if (cursor + largura - inicio <= vista) {
        tamanho = cursor + largura - inicio;
        return;
    }
    inicio = cursor + largura - vista;
    tamanho = vista;
}

// What the area must show of the control: the target, or, where the target is larger
// than the view on an axis and the control types text, the part with its caret.
QRect Alvo_Na_Vista(QWidget* controle, const QRect& alvo, const QSize& vista) {
    QLineEdit* campo = Campo_De_Texto(controle);
    if (!campo || (alvo.width() <= vista.width() && alvo.height() <= vista.height()))
        return alvo;
    const QRect local = campo->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!local.isValid())
        return alvo;
    // The caret as the field draws it, a few pixels either side of the insertion point,
    // inside the target.
    const QRect cursor = QRect(campo->mapToGlobal(local.topLeft()), local.size()) & alvo;
    if (cursor.isEmpty())
        return alvo;
    int x = alvo.x(), largura = alvo.width(), y = alvo.y(), altura = alvo.height();
    if (largura > vista.width())
        Parte_Do_Cursor(x, largura, cursor.x(), cursor.width(), vista.width());
    if (altura > vista.height())
        Parte_Do_Cursor(y, altura, cursor.y(), cursor.height(), vista.height());
    return QRect(x, y, largura, altura);
}

// The text a tool tip shows on the screen of the widget: a word wider than the screen
// can break anywhere (a zero-width space between its letters), so that the tip, which
// wraps at words, keeps it within the screen.
QString Quebravel_Na_Tela(const QString& texto, const QWidget* widget) {
    const QScreen* tela = widget->screen();
    if (!tela)
        return texto;
    const QFontMetrics fm(QToolTip::font());
    // The tip's frame and margins take a few pixels of the screen's width.
    const int largura = tela->availableGeometry().width() - 4 * fm.averageCharWidth();
    QString resultado;
    for (const QString& parte : texto.split(QRegularExpression(QStringLiteral("(?=\\s)|(?<=\\s)")))) {
        if (parte.size() < 2 || fm.horizontalAdvance(parte) <= largura) {
            resultado += parte;
            continue;
        }
        for (qsizetype i = 0; i < parte.size(); ++i) {
            if (i > 0 && !parte.at(i).isLowSurrogate() && !parte.at(i).isMark())
                resultado += QChar(0x200B);
            resultado += parte.at(i);
        }
    }
    return resultado;
}

// Shows a tip whose text needs breaking to stay within the screen, broken, and is
// true; a tip that fits as it is is left to the toolkit (false).
bool Dica_Quebrada(const QPoint& ponto, const QString& texto, QWidget* widget, const QRect& area, int duracao) {
    if (Qt::mightBeRichText(texto))
        return false;
    const QString quebravel = Quebravel_Na_Tela(texto, widget);
    if (quebravel == texto)
        return false;
    QToolTip::showText(ponto, quebravel, widget, area, duracao);
    return true;
}

} // namespace

void Mostra_Dica(QWidget* widget, const QPoint& ponto, const QString& texto) {
    QToolTip::showText(ponto, Quebravel_Na_Tela(texto, widget), widget);
}

bool Foco_Por_Tabulacao(Qt::FocusReason razao) {
    return razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason;
}

void Mostra_Controle(QWidget* controle, Qt::FocusReason razao, const QWidget* ate) {
    if (!controle || !controle->isVisible() || controle == ate)
        return;
    const bool desdeOInicio = Foco_Movido(razao);
    // The program put the focus in a text field (a window it opens, a field it sends the
    // user back to): the view shows where the field begins, from the start of the
    // contents where that lies in the view there, not the caret at the end of a long
    // text. A cell's editor stands for the cell the user types into: it shows whole.
    const bool comeco = razao == Qt::OtherFocusReason && Campo_De_Texto(controle) && !Editor_De_Celula(controle);
    QRect alvo = Alvo(controle);
    for (QWidget* p = controle->parentWidget(); p && p != ate && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        // A view scrolls to its own items; its editors and bars are not scrolled widgets.
        if (!area || qobject_cast<QAbstractItemView*>(area) || !area->viewport()->isAncestorOf(controle))
            continue;
        QWidget* vista = area->viewport();
        const QPoint origem = vista->mapToGlobal(QPoint(0, 0));
        const QRect parte =
            comeco ? QRect(alvo.topLeft(), QSize(qMin(alvo.width(), alvo.height()), qMin(alvo.height(), vista->height())))
                   : Alvo_Na_Vista(controle, alvo, vista->size());
        Mostra_Na_Barra(area->horizontalScrollBar(), parte.x() - origem.x(), parte.width(), vista->width(),
                        desdeOInicio);
        Mostra_Na_Barra(area->verticalScrollBar(), parte.y() - origem.y(), parte.height(), vista->height(),
                        desdeOInicio);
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
    if (!i.isValid())
        return false;
    if (const QString propria = i.data(Qt::ToolTipRole).toString(); !propria.isEmpty())
        return Dica_Quebrada(ajuda->globalPos(), propria, viewport, vista->visualRect(i), -1);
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
    QToolTip::showText(ajuda->globalPos(), Quebravel_Na_Tela(texto, viewport), viewport, vista->visualRect(i));
    return true;
}

bool Dica_Propria_Na_Tela(QObject* alvo, QEvent* evento) {
    if (evento->type() != QEvent::ToolTip || !alvo->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(alvo);
    const QString dica = widget->toolTip();
    return !dica.isEmpty() &&
           Dica_Quebrada(static_cast<QHelpEvent*>(evento)->globalPos(), dica, widget, QRect(), widget->toolTipDuration());
}

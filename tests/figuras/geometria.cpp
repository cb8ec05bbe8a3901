#include "geometria.h"

#include "shell/cabecalho_grade.h"
#include "shell/formularios.h"
#include "support/janelas_teste.h"
#include "support/pasta_em_vista.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QApplication>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// The name a fault gives a widget.
QString Nome(const QWidget* w) {
    QString n = w->objectName();
    if (n.isEmpty())
        n = QString::fromLatin1(w->metaObject()->className());
    if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
        n += QStringLiteral(" \"%1\"").arg(l->text().left(40));
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        n += QStringLiteral(" \"%1\"").arg(b->text().left(40));
    return n;
}

QRect Global(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString Texto(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control the user reads or works: what must be whole and reachable.
bool Controle(const QWidget* w) {
    if (qobject_cast<const QLabel*>(w))
        return !static_cast<const QLabel*>(w)->text().isEmpty() || static_cast<const QLabel*>(w)->pixmap().isNull() == false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w);
}

// Whether the widget sits inside a control that draws its own parts (a grid's editor
// and scroll bars, a combo's popup).
bool Dentro_De_Controle(const QWidget* w, const QWidget* janela) {
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

// The area whose scroll bars bring what lies in the widget into view, when the widget
// is the viewport of one that scrolls widgets (a scrolled form, the main window's
// document area), not a grid's or a list's.
QAbstractScrollArea* Area_Rolada(QWidget* p) {
    auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
    if (!area || area->viewport() != p || qobject_cast<QAbstractItemView*>(area))
        return nullptr;
    return area;
}

// Whether the area's scroll bars can bring the whole rectangle (global) into its view:
// on each axis the rectangle lies within what the bar's range reaches (where the bar
// never shows, what is in view now).
bool Alcancavel(QAbstractScrollArea* area, const QRect& r) {
    const QRect vista = Global(area->viewport());
    const auto eixo = [](int inicio, int tamanho, int vistaInicio, int vistaTamanho, const QScrollBar* barra,
                         Qt::ScrollBarPolicy politica) {
        const bool rola = politica != Qt::ScrollBarAlwaysOff;
        const int minimo = rola ? barra->minimum() : barra->value();
        const int maximo = rola ? barra->maximum() : barra->value();
        // Where the rectangle lies in the area's contents, whose part shown begins at
        // the bar's value.
        const int conteudo = inicio - vistaInicio + barra->value();
        return conteudo >= minimo && conteudo + tamanho <= maximo + vistaTamanho;
    };
    return eixo(r.x(), r.width(), vista.x(), vista.width(), area->horizontalScrollBar(),
                area->horizontalScrollBarPolicy()) &&
           eixo(r.y(), r.height(), vista.y(), vista.height(), area->verticalScrollBar(),
                area->verticalScrollBarPolicy());
}

// Whether a window that sizes itself (a dialog, not a sheet in the document area)
// has room on the screen to show the whole of the area's contents: grown by what its
// view does not show, on each axis, its frame still fits the screen. Such a window
// scrolls nothing: each of its rows shows whole.
bool Cabe_Inteira_Na_Tela(QWidget* janela, QAbstractScrollArea* area, const QRect& tela) {
    if (!janela->isWindow() || janela->window() != area->window())
        return false;
    const QRect conteudo = area->viewport()->childrenRect();
    const QSize vista = area->viewport()->size();
    const QSize moldura = Geometria_Externa(janela).size();
    return moldura.width() + qMax(0, conteudo.width() - vista.width()) <= tela.width() &&
           moldura.height() + qMax(0, conteudo.height() - vista.height()) <= tela.height();
}

// The part of the screen where the window's controls can be seen: the screen, the
// window itself and, for a child window, the main window's document area, where the
// child window must be whole or reachable by the area's scroll bars.
QRect Area_Visivel(QWidget* janela, const QRect& tela, QStringList& faltas) {
    QRect visivel = tela;
    QWidget* topo = janela->window();
    const QRect moldura = Geometria_Externa(topo);
    if (!tela.contains(moldura))
        faltas << QStringLiteral("a janela %1 (%2) sai da tela %3").arg(Nome(topo), Texto(moldura), Texto(tela));
    visivel &= Global(topo);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            const QRect documentos = Global(area->viewport());
            if (!documentos.contains(Global(sub)) && !Alcancavel(area, Global(sub)))
                faltas << QStringLiteral("a janela filha %1 (%2) sai da área de documentos (%3) e não se alcança rolando")
                              .arg(Nome(janela), Texto(Global(sub)), Texto(documentos));
            visivel &= documentos;
        }
    }
    return visivel;
}

// Width a button's caption needs, with its indicator for check and option boxes.
int Largura_Botao(const QAbstractButton* b) {
    QString texto = b->text();
    texto.remove(QLatin1Char('&'));
    int largura = b->fontMetrics().boundingRect(QRect(), 0, texto).width();
    if (qobject_cast<const QCheckBox*>(b))
        largura += b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                   b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    else if (qobject_cast<const QRadioButton*>(b))
        largura += b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                   b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
    else if (!b->icon().isNull() && !texto.isEmpty())
        largura += b->iconSize().width() + 4;
    else
        largura += 4; // the button's frame
    if (!b->icon().isNull() && texto.isEmpty())
        largura = qMin(b->iconSize().width(), b->width());
    return largura;
}

// Whether the label breaks a word wider than itself where its line ends: the program's
// label for typed texts, or a label whose text document wraps anywhere (a message box's
// text wider than the screen).
bool Quebra_Palavras(const QLabel* l) {
    if (l->inherits("RotuloQuebrado"))
        return true;
    const auto* documento = l->findChild<QTextDocument*>();
    if (!documento)
        return false;
    const QTextOption::WrapMode modo = documento->defaultTextOption().wrapMode();
    return modo == QTextOption::WrapAnywhere || modo == QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void Confere_Texto(QWidget* w, QStringList& faltas) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().trimmed().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
            return;
        const QSize cabe = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->sizeHint();
        if (cabe.width() > l->width() + 1 || cabe.height() > l->height() + 1)
            faltas << QStringLiteral("o rótulo %1 precisa de %2x%3 e tem %4x%5")
                          .arg(Nome(l))
                          .arg(l->wordWrap() ? l->width() : cabe.width())
                          .arg(cabe.height())
                          .arg(l->width())
                          .arg(l->height());
        // A label that wraps at words still cuts a word longer than its width.
        if (l->wordWrap() && !Quebra_Palavras(l)) {
            const int recuo = l->indent() >= 0         ? l->indent()
                              : l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                                    : 0;
            const int largura = l->contentsRect().width() - 2 * l->margin() - recuo;
            for (const QString& p : l->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (l->fontMetrics().horizontalAdvance(p) > largura + 1) {
                    faltas << QStringLiteral("o rótulo %1 corta a palavra \"%2\" em %3 pixels").arg(Nome(l), p).arg(largura);
                    break;
                }
        }
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->text().isEmpty())
            return;
        const int largura = Largura_Botao(b);
        const int altura = b->fontMetrics().boundingRect(QRect(), 0, b->text()).height();
        if (largura > b->width() || altura > b->height())
            faltas << QStringLiteral("o botão %1 precisa de %2x%3 e tem %4x%5")
                          .arg(Nome(b))
                          .arg(largura)
                          .arg(altura)
                          .arg(b->width())
                          .arg(b->height());
        return;
    }
    // A choice among a few short answers reads whole in its field whichever is chosen.
    const auto curtas = [](const QComboBox* c) {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).trimmed().size() > 20)
                return false;
        return c->count() > 0 && c->count() <= 5;
    };
    if (auto* c = qobject_cast<QComboBox*>(w); c && curtas(c)) {
        QStyleOptionComboBox opcao;
        opcao.initFrom(c);
        opcao.editable = c->isEditable();
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c);
        // An editable field lays its text out inside its own frame and margins.
        const int margens = c->isEditable() ? 4 : 0;
        for (int i = 0; i < c->count(); ++i)
            if (const QString item = c->itemText(i).trimmed();
                c->fontMetrics().horizontalAdvance(item) + margens > campo.width()) {
                faltas << QStringLiteral("a escolha %1 corta \"%2\" em %3 pixels").arg(Nome(c), item).arg(campo.width());
                break;
            }
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString texto = e->displayText();
        if (texto.trimmed().isEmpty())
            return;
        // The frame and the text margins of a line edit.
        const int largura = e->fontMetrics().horizontalAdvance(texto.trimmed()) + 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) + 4;
        const int altura = e->fontMetrics().height();
        if (largura > e->width() || altura > e->height())
            faltas << QStringLiteral("o campo %1 mostra \"%2\" em %3x%4 e precisa de %5x%6")
                          .arg(Nome(e), texto.left(40))
                          .arg(e->width())
                          .arg(e->height())
                          .arg(largura)
                          .arg(altura);
    }
}

// The headings of a grid: every visible section shows its whole text.
void Confere_Cabecalhos(QAbstractItemView* vista, QStringList& faltas) {
    auto* tabela = qobject_cast<QTableView*>(vista);
    if (!tabela || !vista->model())
        return;
    QHeaderView* cab = tabela->horizontalHeader();
    if (!cab->isVisible())
        return;
    const int margem = cab->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cab);
    const bool quebra = cab->defaultAlignment() & Qt::TextWordWrap;
    for (int s = 0; s < cab->count(); ++s) {
        if (cab->isSectionHidden(s) || cab->sectionSize(s) == 0)
            continue;
        QString texto = vista->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
        // The sheet grids' heading draws its text with runs of blanks made one.
        if (qobject_cast<CabecalhoGrade*>(cab))
            texto = CabecalhoGrade::Texto(texto);
        if (texto.trimmed().isEmpty())
            continue;
        QFont fonte = cab->font();
        const QVariant f = vista->model()->headerData(s, Qt::Horizontal, Qt::FontRole);
        if (f.canConvert<QFont>())
            fonte = f.value<QFont>();
        const QFontMetrics fm(fonte);
        const int largura = cab->sectionSize(s) - 2 * margem;
        const int flags = quebra ? int(Qt::TextWordWrap) : 0;
        const QRect preciso = fm.boundingRect(QRect(0, 0, largura, 10000), flags, texto);
        // A word longer than the column is cut even where the text wraps.
        int palavra = 0;
        for (const QString& p : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            palavra = qMax(palavra, fm.horizontalAdvance(p));
        if (preciso.width() > largura + 1 || palavra > largura + 1 || preciso.height() > cab->height())
            faltas << QStringLiteral("o cabeçalho %1 da coluna %2 (\"%3\") precisa de %4x%5 e tem %6x%7")
                          .arg(Nome(vista))
                          .arg(s)
                          .arg(texto.simplified().left(40))
                          .arg(qMax(preciso.width(), palavra) + 2 * margem)
                          .arg(preciso.height())
                          .arg(cab->sectionSize(s))
                          .arg(cab->height());
    }
}

// The items of a list: every text whole in the list's width.
void Confere_Itens(QListView* lista, QStringList& faltas) {
    const int largura = lista->viewport()->width();
    for (int r = 0; r < lista->model()->rowCount(lista->rootIndex()); ++r) {
        const QModelIndex i = lista->model()->index(r, lista->modelColumn(), lista->rootIndex());
        const QRect item = lista->visualRect(i);
        if (item.x() + item.width() > largura)
            faltas << QStringLiteral("o item \"%1\" da lista %2 precisa de %3 pixels e a lista mostra %4")
                          .arg(i.data().toString(), Nome(lista))
                          .arg(item.width())
                          .arg(largura);
    }
}

// The items of a list, tree or grid in view whose text the view cuts: what the item
// asks of its delegate against the part of it the view shows.
QList<QModelIndex> Itens_Cortados(QAbstractItemView* vista) {
    QList<QModelIndex> cortados;
    QAbstractItemModel* modelo = vista->model();
    QAbstractItemDelegate* delegado = vista->itemDelegate();
    const QRect area = vista->viewport()->rect();
    const auto confere = [&](const QModelIndex& i) {
        const QRect item = vista->visualRect(i);
        if (!i.isValid() || item.isEmpty() || !item.intersects(area) || i.data().toString().trimmed().isEmpty())
            return;
        QStyleOptionViewItem opcao;
        opcao.initFrom(vista->viewport());
        opcao.font = vista->font();
        opcao.fontMetrics = vista->fontMetrics();
        opcao.decorationSize = vista->iconSize().isValid()
                                   ? vista->iconSize()
                                   : QSize(vista->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, vista),
                                           vista->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, vista));
        opcao.rect = item;
        auto* tabela = qobject_cast<QTableView*>(vista);
        if (tabela && tabela->wordWrap())
            opcao.features |= QStyleOptionViewItem::WrapText;
        const QSize pede = (vista->itemDelegateForIndex(i) ? vista->itemDelegateForIndex(i) : delegado)->sizeHint(opcao, i);
        // The item's own rectangle: a part that the view's edge hides is reached by
        // scrolling.
        if (pede.width() > item.width() + 1 || pede.height() > item.height() + 1)
            cortados << i;
    };
    if (auto* arvore = qobject_cast<QTreeView*>(vista)) {
        for (QModelIndex i = arvore->indexAt(QPoint(0, 0)); i.isValid(); i = arvore->indexBelow(i)) {
            if (arvore->visualRect(i).top() >= area.bottom())
                break;
            for (int c = 0; c < modelo->columnCount(i.parent()); ++c)
                if (!arvore->isColumnHidden(c))
                    confere(i.siblingAtColumn(c));
        }
        return cortados;
    }
    for (int r = 0; r < modelo->rowCount(vista->rootIndex()); ++r)
        for (int c = 0; c < modelo->columnCount(vista->rootIndex()); ++c)
            confere(modelo->index(r, c, vista->rootIndex()));
    return cortados;
}

// Whether the rows of the grid take the height their text asks: some row is taller or
// shorter than the others.
bool Linhas_Pela_Altura_Do_Texto(QAbstractItemView* vista) {
    auto* tabela = qobject_cast<QTableView*>(vista);
    if (!tabela || !tabela->wordWrap())
        return false;
    QHeaderView* linhas = tabela->verticalHeader();
    for (int r = 0; r < linhas->count(); ++r)
        if (!linhas->isSectionHidden(r) && linhas->sectionSize(r) != linhas->defaultSectionSize())
            return true;
    return false;
}

// Every text a view cuts reads whole somewhere: in a grid whose rows grow with their
// text, in the row itself; elsewhere in the tool tip the item shows where the pointer
// rests on it.
void Confere_Textos_Itens(QAbstractItemView* vista, QStringList& faltas) {
    if (!vista->model())
        return;
    const bool cresce = Linhas_Pela_Altura_Do_Texto(vista);
    for (const QModelIndex& i : Itens_Cortados(vista)) {
        QString texto = i.data().toString();
        if (auto* d = qobject_cast<QStyledItemDelegate*>(vista->itemDelegateForIndex(i)))
            texto = d->displayText(i.data(), vista->locale());
        if (cresce) {
            faltas << QStringLiteral("a linha %1 de %2 corta \"%3\" em %4 pixels de altura")
                          .arg(i.row())
                          .arg(Nome(vista), texto.left(60))
                          .arg(vista->visualRect(i).height());
            continue;
        }
        const QRect mostra = vista->visualRect(i) & vista->viewport()->rect();
        const QPoint ponto = mostra.center();
        QHelpEvent evento(QEvent::ToolTip, ponto, vista->viewport()->mapToGlobal(ponto));
        QApplication::sendEvent(vista->viewport(), &evento);
        // A word wider than the screen may break anywhere in the tip.
        const bool dica = QToolTip::isVisible() && QString(QToolTip::text()).remove(QChar(0x200B)) == texto;
        // The tool tip goes at once, as it does when a window closes.
        QObject nada;
        QEvent fecha(QEvent::Close);
        QApplication::sendEvent(&nada, &fecha);
        if (!dica)
            faltas << QStringLiteral("o item \"%1\" de %2 está cortado (%3 pixels) e não mostra o texto inteiro")
                          .arg(texto.left(60), Nome(vista))
                          .arg(vista->visualRect(i).width());
    }
}

// A folder tree: the name of the folder it stands on shows in its view.
void Confere_Pasta(QTreeView* arvore, QStringList& faltas) {
    const QModelIndex atual = arvore->currentIndex();
    if (!atual.isValid() || !qobject_cast<QFileSystemModel*>(arvore->model()))
        return;
    if (!teste::Nome_Em_Vista(arvore, atual))
        faltas << QStringLiteral("a pasta escolhida %1 não está à vista em %2 (%3)")
                      .arg(atual.data().toString(), Nome(arvore), Texto(arvore->visualRect(atual)));
}

// Controls placed outside the visible area on purpose: the main window's focus target
// of the folder trees.
// A field that takes no typing drawn white, as the fields that take it are: the user
// clicks it and types into nothing.
void Confere_Desabilitado(QWidget* w, QStringList& faltas) {
    const auto* combo = qobject_cast<const QComboBox*>(w);
    const bool campo = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                       (combo && combo->isEditable());
    if (!campo || w->isEnabled() || w->height() < 8)
        return;
    if (teste::Fundo_Desenhado(w) == QColor(Qt::white))
        faltas << QStringLiteral("%1 não se edita e é desenhado branco como um campo aberto").arg(Nome(w));
}

bool Fora_De_Proposito(const QWidget* w) {
    return w->objectName() == QLatin1String("cmdTreeView");
}

// The part of the screen a control covers and shows: a caption only where its text
// lies, and nothing beyond what its parents show (a scrolled form's viewport).
QRect Ocupado(const QWidget* w, const QWidget* janela) {
    QRect r = Global(w);
    if (const auto* l = qobject_cast<const QLabel*>(w); l && l->pixmap().isNull()) {
        const QRect dentro = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int quebra = l->wordWrap() ? int(Qt::TextWordWrap) : 0;
        const QSize texto = l->fontMetrics().boundingRect(dentro, quebra, l->text()).size().boundedTo(dentro.size());
        const QRect local = QStyle::alignedRect(l->layoutDirection(), l->alignment(), texto, dentro);
        r = QRect(l->mapToGlobal(local.topLeft()), local.size());
    }
    for (const QWidget* p = w->parentWidget(); p && p != janela->window(); p = p->parentWidget())
        r &= Global(p);
    return r;
}

// Two controls that lie one over the other, neither holding the other: one hides
// part of the other, and a click on the part they share lands on one of them only.
void Confere_Sobreposicao(const QList<QWidget*>& controles, QWidget* janela, QStringList& faltas) {
    for (qsizetype i = 0; i < controles.size(); ++i)
        for (qsizetype j = i + 1; j < controles.size(); ++j) {
            QWidget* a = controles[i];
            QWidget* b = controles[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect comum = Ocupado(a, janela) & Ocupado(b, janela);
            if (comum.width() > 2 && comum.height() > 2)
                faltas << QStringLiteral("%1 (%2) e %3 (%4) sobrepõem-se")
                              .arg(Nome(a), Texto(Global(a)), Nome(b), Texto(Global(b)));
        }
}

// A check box or an option says what it answers: by its own text, or by a label that
// names it (its buddy) or stands right beside it on its line, no farther from it than
// the width of its square. A bare one shows the user an empty square, and Tab stops on
// a frame around nothing.
void Confere_Legenda(QAbstractButton* b, QWidget* janela, QStringList& faltas) {
    if (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b))
        return;
    QString texto = b->text();
    texto.remove(QLatin1Char('&'));
    if (!texto.trimmed().isEmpty())
        return;
    const QRect caixa = Global(b);
    const int perto = b->style()->pixelMetric(
        qobject_cast<QCheckBox*>(b) ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, b);
    for (const QLabel* l : janela->window()->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().trimmed().isEmpty())
            continue;
        if (l->buddy() == b)
            return;
        const QRect r = Ocupado(l, janela);
        const int comum = qMin(caixa.bottom(), r.bottom()) - qMax(caixa.top(), r.top()) + 1;
        const bool mesmaLinha = !r.isEmpty() && 2 * comum >= qMin(caixa.height(), r.height());
        const int distancia = r.left() > caixa.right() ? r.left() - caixa.right() - 1 : caixa.left() - r.right() - 1;
        if (mesmaLinha && distancia >= -2 && distancia <= perto)
            return;
    }
    faltas << QStringLiteral("%1 (%2) não tem legenda nem rótulo ao lado").arg(Nome(b), Texto(caixa));
}

} // namespace

QStringList Confere_Geometria(QWidget* janela, const QRect& tela) {
    QStringList faltas;
    const QRect visivel = Area_Visivel(janela, tela, faltas);
    QList<QWidget*> controles = janela->findChildren<QWidget*>();
    controles.prepend(janela);
    QList<QWidget*> vistos;
    for (QWidget* w : controles) {
        if (!w->isVisible() || !Controle(w) || Dentro_De_Controle(w, janela) || Fora_De_Proposito(w))
            continue;
        if (w->width() <= 0 || w->height() <= 0)
            continue;
        if (!w->isWindow())
            vistos << w;
        // Each parent up to the window must show the whole control; a scroll area on
        // the way must be able to bring it into view, and then shows it in its viewport.
        QRect r = Global(w);
        QString falta;
        for (QWidget* p = w->parentWidget(); p && p != janela->window() && falta.isEmpty(); p = p->parentWidget()) {
            if (QAbstractScrollArea* area = Area_Rolada(p)) {
                if (!Alcancavel(area, r))
                    falta = QStringLiteral("%1 (%2) não se alcança rolando %3 (%4)")
                                .arg(Nome(w), Texto(Global(w)), Nome(area), Texto(Global(p)));
                else if (!Global(p).contains(r) && Cabe_Inteira_Na_Tela(janela, area, tela))
                    falta = QStringLiteral("%1 (%2) é cortado pela borda da própria janela em %3 (%4), "
                                           "e a tela tem lugar para mostrá-lo inteiro")
                                .arg(Nome(w), Texto(Global(w)), Nome(area), Texto(Global(p)));
                r = Global(p);
            } else if (!Global(p).contains(r)) {
                falta = QStringLiteral("%1 (%2) é cortado por %3 (%4)").arg(Nome(w), Texto(Global(w)), Nome(p), Texto(Global(p)));
            }
        }
        if (falta.isEmpty() && !visivel.contains(r))
            falta = QStringLiteral("%1 (%2) sai da área visível (%3)").arg(Nome(w), Texto(Global(w)), Texto(visivel));
        if (!falta.isEmpty())
            faltas << falta;
        Confere_Texto(w, faltas);
        Confere_Desabilitado(w, faltas);
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            Confere_Legenda(b, janela, faltas);
        if (auto* vista = qobject_cast<QAbstractItemView*>(w))
            Confere_Cabecalhos(vista, faltas);
        if (auto* lista = qobject_cast<QListView*>(w); lista && lista->model())
            Confere_Itens(lista, faltas);
        if (auto* vista = qobject_cast<QAbstractItemView*>(w))
            Confere_Textos_Itens(vista, faltas);
        if (auto* arvore = qobject_cast<QTreeView*>(w))
            Confere_Pasta(arvore, faltas);
    }
    Confere_Sobreposicao(vistos, janela, faltas);
    return faltas;
}

QStringList Confere_Descricao(QWidget* janela, double larguraTwips) {
    if (larguraTwips <= 0)
        return {};
    auto* split0 = janela->findChild<QTableView*>(QStringLiteral("split0"));
    if (!split0)
        return {QStringLiteral("a janela não tem a grade de uma ficha")};
    // The values' half carries the vertical scroll bar of both.
    int barra = 0;
    if (auto* split1 = janela->findChild<QTableView*>(QStringLiteral("split1")); split1 && split1->verticalScrollBar()->isVisible())
        barra = split1->verticalScrollBar()->width();
    const int minimo = Pixels(larguraTwips) - barra;
    const int largura = split0->columnWidth(0);
    if (largura + 1 < minimo)
        return {QStringLiteral("a coluna de descrição tem %1 pixels; a ficha pede %2").arg(largura).arg(minimo)};
    auto* split1 = janela->findChild<QTableView*>(QStringLiteral("split1"));
    if (!split1)
        return {};
    // Where the grid does not show every line, it takes the window's height: no grey is
    // left below it.
    if (split1->verticalScrollBar()->isVisible()) {
        const int baixo = split1->mapTo(janela, QPoint(0, split1->height())).y();
        if (janela->height() - baixo > 8)
            return {QStringLiteral("a grade deixa %1 pixels vazios abaixo; tem %2 de altura")
                        .arg(janela->height() - baixo)
                        .arg(split1->height())};
    }
    // Where every value column fits beside it, the description takes the rest of the
    // window's width: no grey is left to the right of the grid.
    if (split1->horizontalScrollBar()->isVisible())
        return {};
    int usada = split0->width() + 2 * split1->frameWidth() + (split1->verticalScrollBar()->isVisible() ? barra : 0);
    for (int c = 0; c < split1->model()->columnCount(); ++c)
        usada += split1->isColumnHidden(c) ? 0 : split1->columnWidth(c);
    const int esquerda = split0->mapTo(janela, QPoint(0, 0)).x();
    const int sobra = janela->width() - 2 * esquerda - usada;
    if (sobra > 8)
        return {QStringLiteral("a grade deixa %1 pixels vazios à direita; a descrição tem %2").arg(sobra).arg(largura)};
    return {};
}

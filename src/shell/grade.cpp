#include "grade.h"

#include "shell/cabecalho_grade.h"
#include "shell/filtros_qt.h"
#include "shell/protecao.h"
#include "shell/tabulacao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Stores an edited value through the model. When the model refuses it on Enter or
// Tab the key is consumed and the cell stays in edit mode; when it refuses it as the
// focus leaves, the cell opens again for editing with the text the user typed.
class Delegado : public QStyledItemDelegate {
  public:
    Delegado(GradeFicha* grade, QObject* filtro) : QStyledItemDelegate(grade), grade_(grade), filtro_(filtro) {}

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override {
        QWidget* e = QStyledItemDelegate::createEditor(pai, opcao, i);
        e->installEventFilter(filtro_);
        editado_ = i;
        return e;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const override {
        auto* linha = qobject_cast<QLineEdit*>(editor);
        if (!linha)
            return;
        const QString texto = linha->text();
        if (gravado_ == QPersistentModelIndex(i) && textoGravado_ == texto) {
            gravado_ = QPersistentModelIndex();
            return;
        }
        if (!modelo->setData(i, texto, Qt::EditRole)) {
            QPointer<QAbstractItemView> vista = qobject_cast<QAbstractItemView*>(editor->parentWidget()->parentWidget());
            // The check may have put the old value back into the editor.
            QTimer::singleShot(0, grade_, [vista, i, texto = linha->text()] {
                if (!vista)
                    return;
                vista->setCurrentIndex(i);
                vista->edit(i);
                for (QLineEdit* e : vista->viewport()->findChildren<QLineEdit*>())
                    if (e->isVisible())
                        e->setText(texto);
            });
        }
    }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            auto* linha = qobject_cast<QLineEdit*>(objeto);
            if (linha && editado_.isValid() &&
                (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab ||
                 tecla == Qt::Key_Backtab)) {
                if (!grade_->Matriz().setData(editado_, linha->text(), Qt::EditRole))
                    return true;
                gravado_ = editado_;
                textoGravado_ = linha->text();
            }
        }
        return QStyledItemDelegate::eventFilter(objeto, evento);
    }

  private:
    GradeFicha* grade_;
    QObject* filtro_;
    mutable QPersistentModelIndex editado_;
    mutable QPersistentModelIndex gravado_;
    mutable QString textoGravado_;
};

} // namespace

GradeFicha::GradeFicha(QWidget* pai, int colunasFixas)
    : QWidget(pai), fixas_(colunasFixas), fixa_(new QTableView(this)), valores_(new QTableView(this)),
      titulo_(new QLabel(this)) {
    fixa_->setObjectName(QStringLiteral("split0"));
    valores_->setObjectName(QStringLiteral("split1"));
    titulo_->setObjectName(QStringLiteral("lblTituloValores"));
    titulo_->setAlignment(Qt::AlignCenter);
    titulo_->hide();

    auto* direita = new QVBoxLayout;
    direita->setContentsMargins(0, 0, 0, 0);
    direita->setSpacing(0);
    direita->addWidget(titulo_);
    direita->addWidget(valores_);
    esquerda_ = new QVBoxLayout;
    esquerda_->setContentsMargins(0, 0, 0, 0);
    esquerda_->setSpacing(0);
    esquerda_->addWidget(fixa_);
    auto* leiaute = new QHBoxLayout(this);
    leiaute->setContentsMargins(0, 0, 0, 0);
    leiaute->setSpacing(0);
    leiaute->addLayout(esquerda_);
    leiaute->addLayout(direita, 1);

    configura(fixa_);
    configura(valores_);
    valores_->setSelectionModel(fixa_->selectionModel());
    // The grid is one stop of the Tab chain, its value half: the fixed half takes the
    // focus when the current cell moves into it, or from a click.
    fixa_->setFocusPolicy(Qt::ClickFocus);
    fixa_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixa_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixa_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    // The frozen half stands as high as the values' view above their horizontal bar,
    // so that both scroll to the same lines: a taller half would stop a line short at
    // the end and show each name beside the value of the line below it.
    valores_->horizontalScrollBar()->installEventFilter(this);
    // A click on a line's name takes the cursor to that line in the value half.
    fixa_->viewport()->installEventFilter(this);
    // A current cell in view stays in view as the grid is laid out again: the user
    // types where the cursor shows.
    valores_->viewport()->installEventFilter(this);
    connect(valores_->verticalScrollBar(), &QScrollBar::valueChanged, fixa_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(fixa_->verticalScrollBar(), &QScrollBar::valueChanged, valores_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(valores_->horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int) { emit AvisoRolagem(); });
    connect(valores_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        const int c = LeftCol(1);
        if (c != leftCol_) {
            leftCol_ = c;
            emit LeftColChange(1);
        }
    });
    connect(&modelo_, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < modelo_.columnCount(); ++c) {
            fixa_->setColumnHidden(c, c >= fixas_);
            valores_->setColumnHidden(c, c < fixas_);
        }
        int largura = fixa_->verticalHeader()->isVisible() ? fixa_->verticalHeader()->width() : 0;
        for (int c = 0; c < fixas_ && c < modelo_.columnCount(); ++c)
            largura += fixa_->columnWidth(c);
        fixa_->setFixedWidth(largura + 2 * fixa_->frameWidth());
        ajustaCabecalho();
        ajustaLinhas();
    });
    connect(&modelo_, &QAbstractItemModel::headerDataChanged, this, [this] { ajustaCabecalho(); });
    for (QTableView* v : {fixa_, valores_})
        connect(v->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int coluna) {
            ajustaCabecalho();
            if (coluna == 0)
                ajustaLinhas();
        });
    // The highlight is the current cell's: a click on a cell the cursor does not stop on
    // moves the cursor on (the sheet's rule), and the view would select the cell clicked
    // after it; the highlight follows the cursor, where the user's value goes.
    connect(fixa_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QItemSelectionModel* selecao = fixa_->selectionModel();
        const QModelIndex atual = selecao->currentIndex();
        const QTableView* metade = atual.column() < fixas_ ? fixa_ : valores_;
        if (atual.isValid() && !selecao->isSelected(atual) &&
            metade->selectionMode() != QAbstractItemView::NoSelection)
            selecao->select(atual, QItemSelectionModel::ClearAndSelect);
    });
    connect(fixa_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual, const QModelIndex& anterior) {
                // The half that holds the current cell takes the focus.
                QTableView* alvo = atual.column() < fixas_ ? fixa_ : valores_;
                if (hasFocus() || fixa_->hasFocus() || valores_->hasFocus())
                    alvo->setFocus();
                if (atual.column() >= fixas_)
                    valores_->scrollTo(atual);
                emit RowColChange(anterior.row(), anterior.column());
            });
}

void GradeFicha::configura(QTableView* v) {
    v->setHorizontalHeader(new CabecalhoGrade(v));
    v->setModel(&modelo_);
    v->setWordWrap(true);
    v->verticalHeader()->hide();
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectItems);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    v->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::EditKeyPressed);
    v->setItemDelegate(new Delegado(this, this));
    v->installEventFilter(this);
}

bool GradeFicha::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        if (objeto == valores_->horizontalScrollBar()) {
            if (evento->type() == QEvent::Show || evento->type() == QEvent::Hide)
                alinhaMetades();
            return false;
        }
        if (objeto == fixa_->viewport()) {
            if (evento->type() != QEvent::MouseButtonPress && evento->type() != QEvent::MouseButtonDblClick)
                return false;
            const auto* clique = static_cast<QMouseEvent*>(evento);
            const int linha = fixa_->rowAt(clique->position().toPoint().y());
            if (clique->button() != Qt::LeftButton || linha < 0)
                return false;
            // The names take no typing: the line clicked becomes the cursor's line in the
            // value column it stands in where the view shows that column whole, else in
            // the first one it shows whole (the user scrolled to another period: at the
            // end of the bar the last column shows whole, the one before it cut), where
            // the keys typed next go and the view stays; the sheet's rule then puts it
            // on a line that takes a value.
            const auto inteira = [this](int coluna) {
                const int x = valores_->columnViewportPosition(coluna);
                return coluna >= fixas_ && x >= 0 && x + valores_->columnWidth(coluna) <= valores_->viewport()->width();
            };
            int coluna = Col();
            if (!inteira(coluna)) {
                coluna = LeftCol(1);
                const int seguinte =
                    valores_->columnAt(valores_->columnViewportPosition(coluna) + valores_->columnWidth(coluna));
                if (!inteira(coluna) && inteira(seguinte))
                    coluna = seguinte;
            }
            valores_->setFocus(Qt::MouseFocusReason);
            SetCurrentCell(linha, coluna);
            return true;
        }
        if (objeto == valores_->viewport()) {
            // The view takes its new size after this event: the cell is scrolled to then.
            if (evento->type() == QEvent::Resize && atualAVista(static_cast<QResizeEvent*>(evento)->oldSize()))
                QMetaObject::invokeMethod(this, [this] { mostraAtual(); }, Qt::QueuedConnection);
            return false;
        }
        if (reenviando_)
            return QWidget::eventFilter(objeto, evento);
        // Tab into the grid reaches its value half: the half of the current cell takes it.
        if (objeto == valores_ && evento->type() == QEvent::FocusIn && Col() >= 0 && Col() < fixas_)
            fixa_->setFocus(static_cast<QFocusEvent*>(evento)->reason());
        // Pasting into a cell is judged as the character of Ctrl+V (22).
        if (aoTeclar && Evento_De_Colagem(objeto, evento) && aoTeclar(22) == 0)
            return true;
        if (aoPressionar && evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            const int codigo = CodigoTecla(*tecla);
            if (codigo != 0 && aoPressionar(codigo, EstadoShiftDe(*tecla)) == 0)
                return true;
        }
        if (Filtra_Evento_Texto(objeto, evento, aoTeclar, reenviando_))
            return true;
        if (evento->type() != QEvent::KeyPress)
            return QWidget::eventFilter(objeto, evento);
        if (objeto == fixa_ || objeto == valores_) {
            // A key that opens the editor reaches the new editor as the same event: the
            // handlers above have judged it once already.
            reenviando_ = true;
            QApplication::sendEvent(objeto, evento);
            reenviando_ = false;
            return true;
        }
        return QWidget::eventFilter(objeto, evento);
    });
}

int GradeFicha::Bookmark() const { return fixa_->selectionModel()->currentIndex().row(); }
int GradeFicha::Col() const { return fixa_->selectionModel()->currentIndex().column(); }

void GradeFicha::PassaFoco(bool adiante) {
    QWidget* escopo = Escopo_Tabulacao(this);
    if (!escopo)
        return;
    // From the value half, the grid's stop, over the grid's own parts.
    QWidget* inicio = valores_;
    QWidget* w = inicio;
    do {
        w = adiante ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == this || isAncestorOf(w) || !escopo->isAncestorOf(w) || w->focusProxy() ||
            (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled() || !w->isVisibleTo(escopo))
            continue;
        w->setFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    } while (w && w != inicio);
}

void GradeFicha::SetCurrentCell(int linha, int coluna) {
    fixa_->selectionModel()->setCurrentIndex(modelo_.index(linha, coluna),
                                             QItemSelectionModel::ClearAndSelect);
}

QLineEdit* GradeFicha::editor() const {
    for (QTableView* v : {fixa_, valores_})
        if (auto* e = v->viewport()->findChild<QLineEdit*>())
            if (e->isVisible())
                return e;
    return nullptr;
}

QString GradeFicha::Text() const {
    if (QLineEdit* e = editor())
        return e->text();
    return modelo_.Valor(Bookmark(), Col());
}

void GradeFicha::SetText(const QString& texto) {
    if (QLineEdit* e = editor())
        e->setText(texto);
    else
        modelo_.DefineValor(Bookmark(), Col(), texto);
}

int GradeFicha::FirstRow() const { return qMax(0, valores_->rowAt(0)); }

int GradeFicha::VisibleRows() const {
    const int altura = valores_->verticalHeader()->defaultSectionSize();
    return altura > 0 ? valores_->viewport()->height() / altura : 0;
}

int GradeFicha::LeftCol(int split) const {
    if (split == 0)
        return 0;
    const int c = valores_->columnAt(0);
    return c < 0 ? fixas_ : c;
}

void GradeFicha::SetLeftCol(int coluna) {
    QScrollBar* b = valores_->horizontalScrollBar();
    // With per-item scrolling the bar counts the visible columns from the first.
    b->setValue(qMax(0, coluna - fixas_));
}

bool GradeFicha::EditActive() const { return editor() != nullptr; }

void GradeFicha::SetEditActive(bool ativo) {
    QTableView* v = Col() < fixas_ ? fixa_ : valores_;
    const QModelIndex i = v->currentIndex();
    if (ativo) {
        v->edit(i);
    } else if (QLineEdit* e = editor()) {
        v->itemDelegate()->setModelData(e, &modelo_, i);
        QMetaObject::invokeMethod(v, "closeEditor", Q_ARG(QWidget*, e),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

int GradeFicha::SelStart() const {
    QLineEdit* e = editor();
    if (!e)
        return 0;
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int GradeFicha::SelLength() const {
    QLineEdit* e = editor();
    return e ? int(e->selectedText().size()) : 0;
}

void GradeFicha::SetSel(int inicio, int tamanho) {
    if (QLineEdit* e = editor())
        e->setSelection(inicio, tamanho);
}

void GradeFicha::SetHeadLines(int linhas) {
    linhasCabecalho_ = linhas;
    for (QTableView* v : {fixa_, valores_})
        v->horizontalHeader()->setVisible(linhas > 0);
    ajustaCabecalho();
}

int GradeFicha::HeadHeight() const { return alturaCabecalho_; }

void GradeFicha::ajustaCabecalho() {
    // Both halves' headings are one height, so that their rows stand in line.
    int altura = fontMetrics().lineSpacing() * qMax(1, linhasCabecalho_) + 6;
    bool grupos = false;
    for (QTableView* v : {fixa_, valores_}) {
        altura = qMax(altura, static_cast<CabecalhoGrade*>(v->horizontalHeader())->AlturaNecessaria());
        for (int c = 0; c < modelo_.columnCount() && !grupos; ++c)
            grupos = !v->isColumnHidden(c) && modelo_.headerData(c, Qt::Horizontal, PapelGrupo).toInt() >= 0 &&
                     !modelo_.headerData(c, Qt::Horizontal, PapelTituloGrupo).toString().isEmpty();
    }
    alturaCabecalho_ = linhasCabecalho_ > 0 ? altura : 0;
    for (QTableView* v : {fixa_, valores_})
        v->horizontalHeader()->setFixedHeight(altura);
    // Periods titled over their own columns need no caption over the whole value area.
    const QString titulo = titulo_->text();
    const bool legenda = !titulo.isEmpty() && !grupos;
    titulo_->setVisible(legenda);
    legenda_ = legenda ? titulo_->sizeHint().height() : 0;
    alinhaMetades();
}

void GradeFicha::alinhaMetades() {
    // The frozen half keeps its rows in line with the values below the caption and
    // above the values' horizontal bar.
    const QScrollBar* barra = valores_->horizontalScrollBar();
    esquerda_->setContentsMargins(0, legenda_, 0, barra->isVisibleTo(valores_) ? barra->sizeHint().height() : 0);
}

void GradeFicha::SetRowHeight(int altura) {
    alturaLinha_ = altura;
    ajustaLinhas();
}

bool GradeFicha::atualAVista(const QSize& vista) const {
    const QModelIndex atual = fixa_->selectionModel()->currentIndex();
    if (!atual.isValid())
        return false;
    const QTableView* metade = atual.column() < fixas_ ? fixa_ : valores_;
    return metade->visualRect(atual).intersects(QRect(QPoint(0, 0), vista));
}

void GradeFicha::mostraAtual() {
    const QModelIndex atual = fixa_->selectionModel()->currentIndex();
    if (atual.isValid())
        (atual.column() < fixas_ ? fixa_ : valores_)->scrollTo(atual);
}

void GradeFicha::ajustaLinhas() {
    if (alturaLinha_ <= 0 || modelo_.columnCount() == 0)
        return;
    // Rows that grow or shrink move the current cell: where it was in view, it stays.
    const bool aVista = atualAVista(valores_->viewport()->size());
    // The room the cell gives the description: the column less its grid line and the
    // text's margin on each side.
    const int margem = fixa_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, fixa_) + 1;
    const int largura = fixa_->columnWidth(0) - (fixa_->showGrid() ? 1 : 0) - 2 * margem;
    for (QTableView* v : {fixa_, valores_})
        v->verticalHeader()->setDefaultSectionSize(alturaLinha_);
    for (int l = 0; l < modelo_.rowCount(); ++l) {
        const QModelIndex descricao = modelo_.index(l, 0);
        const QString texto = descricao.data(Qt::DisplayRole).toString();
        // A row in bold is measured in bold.
        QFont fonte = fixa_->font();
        if (const QVariant f = descricao.data(Qt::FontRole); f.canConvert<QFont>())
            fonte = f.value<QFont>().resolve(fonte);
        const QFontMetrics fm(fonte);
        int altura = alturaLinha_;
        // Laid out as the cell lays it out: where it takes more than a line, the row
        // grows to every line.
        if (!texto.isEmpty() && largura > 0) {
            const int precisa = fm.boundingRect(QRect(0, 0, largura, 10000), Qt::TextWordWrap, texto).height();
            if (precisa > fm.height())
                altura = qMax(altura, precisa + 4);
        }
        for (QTableView* v : {fixa_, valores_})
            if (v->verticalHeader()->sectionSize(l) != altura)
                v->verticalHeader()->resizeSection(l, altura);
    }
    if (aVista)
        mostraAtual();
}

void GradeFicha::SetCaption(const QString& titulo) {
    titulo_->setText(titulo);
    ajustaCabecalho();
}

QString GradeFicha::Caption() const { return titulo_->text(); }

void GradeFicha::SetMarqueeStyle(int split, int estilo) {
    QTableView* v = split == 0 ? fixa_ : valores_;
    v->setSelectionMode(estilo == 5 ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
}

void GradeFicha::SetColumnVisible(int coluna, bool visivel) {
    (coluna < fixas_ ? fixa_ : valores_)->setColumnHidden(coluna, !visivel);
}

void GradeFicha::SetColumnWidth(int coluna, int largura) {
    (coluna < fixas_ ? fixa_ : valores_)->setColumnWidth(coluna, largura);
    if (coluna < fixas_) {
        int total = 0;
        for (int c = 0; c < fixas_; ++c)
            total += fixa_->isColumnHidden(c) ? 0 : fixa_->columnWidth(c);
        fixa_->setFixedWidth(total + 2 * fixa_->frameWidth());
    }
}

void GradeFicha::MoveRelative(int linhas) {
    const int destino = qBound(0, Bookmark() + linhas, modelo_.rowCount() - 1);
    SetCurrentCell(destino, qMax(0, Col()));
}

void GradeFicha::MoveFirst() { SetCurrentCell(0, qMax(0, Col())); }

void GradeFicha::Scroll(int colunas, int linhas) {
    if (colunas != 0) {
        emit AvisoRolagem();
        valores_->horizontalScrollBar()->setValue(valores_->horizontalScrollBar()->value() + colunas);
    }
    if (linhas != 0)
        valores_->verticalScrollBar()->setValue(valores_->verticalScrollBar()->value() + linhas);
}

void GradeFicha::Refresh() {
    fixa_->viewport()->update();
    valores_->viewport()->update();
}

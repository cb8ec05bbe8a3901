#include "delivery/janelas/seletor_pasta.h"

#include "shell/controles.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The folder tree. Its names column is as wide as its rows, so a folder deep down its
// file system lies to the right of the tree's width. The view's own scrolling to a row
// (after a key, a click or the program's choice) would put the column's start, where
// nothing of such a name is, at the tree's left edge: sideways the tree scrolls instead
// only as far as shows the row's name whole, or from its start where the name is wider
// than the tree. Left and Right close, open and move between folders wherever the tree
// stands sideways (the view's own Left and Right scroll sideways once it is scrolled,
// taking the name out of view).
class ArvoreDePastas : public QTreeView {
  public:
    void scrollTo(const QModelIndex& indice, ScrollHint dica) override {
        QScrollBar* lado = horizontalScrollBar();
        const int antes = lado->value();
        QTreeView::scrollTo(indice, dica);
        if (!indice.isValid())
            return;
        const int largura = viewport()->width();
        const int inicio = visualRect(indice).left() + lado->value();
        const int fim = inicio + sizeHintForIndex(indice).width();
        int valor = antes;
        // From its left: its start, with its own branch where the whole name still shows.
        if (inicio < valor)
            valor = qMin(inicio, qMax(inicio - indentation(), fim - largura));
        // From its right: its end at the right edge, or its start at the left one.
        else if (fim > valor + largura)
            valor = qMin(inicio, fim - largura);
        lado->setValue(qMax(0, valor));
    }

  protected:
    void keyPressEvent(QKeyEvent* evento) override {
        const QModelIndex atual = currentIndex();
        const int tecla = evento->key();
        if ((tecla != Qt::Key_Left && tecla != Qt::Key_Right) || !atual.isValid() ||
            (evento->modifiers() & ~Qt::KeypadModifier)) {
            QTreeView::keyPressEvent(evento);
            return;
        }
        QModelIndex vai = atual;
        if (tecla == Qt::Key_Left) {
            if (isExpanded(atual))
                collapse(atual);
            else if (atual.parent().isValid() && atual.parent() != rootIndex())
                vai = atual.parent();
        } else if (!isExpanded(atual)) {
            if (model()->hasChildren(atual))
                expand(atual);
        } else if (model()->rowCount(atual) > 0) {
            vai = model()->index(0, 0, atual);
        }
        if (vai != atual)
            setCurrentIndex(vai);
        evento->accept();
    }
};

} // namespace

QString Raiz_Unidade(const QString& caminho) {
    const QStorageInfo s(caminho);
    return s.isValid() ? s.rootPath() : QDir::rootPath();
}

SeletorPasta::SeletorPasta(const QString& rotuloUnidade, const QString& rotuloPasta, QWidget* parent)
    : QWidget(parent) {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* lblUnidade = new QLabel(rotuloUnidade);
    lblUnidade->setObjectName(QStringLiteral("LblUnidade"));
    // The mount points of the machine do not widen the dialog.
    drvDrive_ = new ListaCaminhos;
    drvDrive_->setObjectName(QStringLiteral("DrvDrive"));
    lblUnidade->setBuddy(drvDrive_);
    auto* lblDiretorio = new QLabel(rotuloPasta);
    lblDiretorio->setObjectName(QStringLiteral("LblDiretorio"));
    modelo_ = new QFileSystemModel(this);
    modelo_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    modelo_->setReadOnly(true);
    dir1_ = new ArvoreDePastas;
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setModel(modelo_);
    dir1_->setHeaderHidden(true);
    for (int c = 1; c < modelo_->columnCount(); ++c)
        dir1_->hideColumn(c);
    // The names column is as wide as the rows shown, their indentation included, and
    // at least as wide as the tree (eventFilter), so that a row is marked across it: a
    // folder deep down its file system scrolls into view sideways, where a column held
    // to the tree's width would leave no room for its name.
    dir1_->header()->setStretchLastSection(false);
    dir1_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    dir1_->setMouseTracking(true);
    lblDiretorio->setBuddy(dir1_);
    raiz->addWidget(lblUnidade);
    raiz->addWidget(drvDrive_);
    raiz->addWidget(lblDiretorio);
    raiz->addWidget(dir1_, 1);

    // The name of the folder under the pointer as the list's tool tip.
    connect(dir1_, &QTreeView::entered, this, [this](const QModelIndex& i) { dir1_->setToolTip(modelo_->fileName(i)); });
    // Enter opens the highlighted folder.
    connect(dir1_, &QTreeView::activated, this, [this](const QModelIndex& i) { dir1_->expand(i); });
    connect(dir1_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        segue_ = true;
        const QString p = i.isValid() ? modelo_->filePath(i) : Unidade();
        if (p == pasta_)
            return;
        pasta_ = p;
        emit pastaMudou(pasta_);
    });
    // The tree's folders are read in the background and sorted as they come, and come
    // and go as other programs make and remove them, moving the rows after a key or a
    // click has been taken: the folder the tree stands on is brought into view again
    // (the folder chosen for the user opened too) after each change of the rows, once
    // the tree is shown and has laid them out.
    mostra_.setSingleShot(true);
    mostra_.setInterval(0);
    connect(&mostra_, &QTimer::timeout, this, &SeletorPasta::mostraPasta);
    const auto agenda = [this] {
        if (segue_ || !aMostrar_.isEmpty())
            mostra_.start();
    };
    connect(modelo_, &QFileSystemModel::directoryLoaded, this, agenda);
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, agenda);
    connect(modelo_, &QAbstractItemModel::rowsRemoved, this, agenda);
    connect(modelo_, &QAbstractItemModel::layoutChanged, this, agenda);
    // The column takes its width, and the tree its sideways range, after the rows.
    connect(dir1_->header(), &QHeaderView::sectionResized, this, agenda);
    connect(dir1_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, agenda);
    dir1_->installEventFilter(this);
    dir1_->viewport()->installEventFilter(this);
    // The user scrolling with a bar takes the tree over.
    for (QScrollBar* barra : {dir1_->verticalScrollBar(), dir1_->horizontalScrollBar()})
        connect(barra, &QScrollBar::actionTriggered, this, &SeletorPasta::usuarioRola);
    carregaUnidades();
    connect(drvDrive_, &QComboBox::currentIndexChanged, this, &SeletorPasta::mudaUnidade);
}

void SeletorPasta::carregaUnidades() {
    const QSignalBlocker bloqueio(drvDrive_);
    const QString atual = drvDrive_->currentData().toString();
    drvDrive_->clear();
    QStringList raizes;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && !raizes.contains(s.rootPath()))
            raizes << s.rootPath();
    if (!raizes.contains(QDir::rootPath()))
        raizes.prepend(QDir::rootPath());
    raizes.sort();
    for (const QString& r : std::as_const(raizes)) {
        const QString nome = QStorageInfo(r).displayName();
        drvDrive_->addItem(nome.isEmpty() || nome == r ? r : QStringLiteral("%1  [%2]").arg(r, nome), r);
    }
    const int i = drvDrive_->findData(atual);
    drvDrive_->setCurrentIndex(i >= 0 ? i : 0);
}

QString SeletorPasta::Unidade() const {
    return drvDrive_->currentData().toString();
}

QString SeletorPasta::Pasta() const {
    return pasta_.isEmpty() ? Unidade() : pasta_;
}

void SeletorPasta::mudaUnidade(int) {
    const QString raiz = Unidade();
    modelo_->setRootPath(raiz);
    dir1_->setRootIndex(modelo_->index(raiz));
    dir1_->setCurrentIndex(QModelIndex());
    aMostrar_.clear();
    pasta_ = raiz;
    emit unidadeMudou(raiz);
    emit pastaMudou(pasta_);
}

void SeletorPasta::DefinePasta(const QString& pasta) {
    const QString raiz = Raiz_Unidade(pasta);
    int i = drvDrive_->findData(raiz);
    if (i < 0) {
        drvDrive_->addItem(raiz, raiz);
        i = drvDrive_->count() - 1;
    }
    if (i != drvDrive_->currentIndex())
        drvDrive_->setCurrentIndex(i); // runs mudaUnidade
    else if (modelo_->rootPath() != raiz)
        mudaUnidade(i);
    const QModelIndex indice = modelo_->index(pasta);
    if (indice.isValid() && QDir(pasta) != QDir(raiz)) {
        dir1_->setCurrentIndex(indice);
        aMostrar_ = modelo_->filePath(indice);
        mostra_.start();
    } else if (pasta_ != raiz) {
        pasta_ = raiz;
        emit pastaMudou(pasta_);
    }
}

void SeletorPasta::Atualiza() {
    const QString pasta = Pasta();
    carregaUnidades();
    DefinePasta(QDir(pasta).exists() ? pasta : Unidade());
}

void SeletorPasta::mostraPasta() {
    if (!dir1_->isVisible())
        return;
    // The folder chosen for the user: its subfolders open below it, its parents above;
    // its name in view sideways (the tool tip holds the rest of a name wider than the
    // tree).
    const QModelIndex escolhida = aMostrar_.isEmpty() ? QModelIndex() : modelo_->index(aMostrar_);
    if (escolhida.isValid()) {
        dir1_->expand(escolhida);
        dir1_->scrollTo(escolhida, QAbstractItemView::PositionAtCenter);
    } else if (segue_ && dir1_->currentIndex().isValid()) {
        // The folder the user moved to: only as far as shows its name.
        dir1_->scrollTo(dir1_->currentIndex());
    }
}

void SeletorPasta::usuarioRola() {
    aMostrar_.clear();
    segue_ = false;
}

bool SeletorPasta::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::Show:
    case QEvent::Resize:
        if (objeto == dir1_->viewport())
            dir1_->header()->setMinimumSectionSize(dir1_->viewport()->width());
        // Shown or given its size, the tree can place the folder.
        if (objeto == dir1_ && (segue_ || !aMostrar_.isEmpty()))
            mostra_.start();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        // The user takes the tree over: the folders open and close as the user makes them.
        aMostrar_.clear();
        break;
    case QEvent::Wheel:
        // The rows stay where the user scrolls them.
        usuarioRola();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

#include "shell/frmAjuda.h"

#include "data/banco_dados.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/protecao.h"
#include "shell/tela.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

// A neutral placeholder: the program names no real authority's address.
const char* const Endereco_Pagina = "https://www.example.org/";

namespace {

const QString EsquemaAjuda = QStringLiteral("ajuda");

QUrl Url_Topico(const QString& caminho) {
    QUrl url;
    url.setScheme(EsquemaAjuda);
    url.setPath(caminho);
    return url;
}

// F1, wherever the focus is: the help of that widget's context, above its window.
class TeclaAjuda : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
            return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() != Qt::Key_F1 ||
            (tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Held down, it opens the topic once: the application object drops its repeats.
        auto* widget = static_cast<QWidget*>(objeto);
        Executa_Operacao([widget] { Ajuda_Contexto(widget, Contexto_Ajuda_De(widget)); });
        return true;
    }
};

} // namespace

NavegadorAjuda::NavegadorAjuda(const ArquivoAjuda& arquivo, QWidget* parent)
    : QTextBrowser(parent), arquivo_(arquivo) {
    setObjectName(QStringLiteral("txtTopico"));
    setTabChangesFocus(true);
    // Links between topics stay in the window; any other address goes to the desktop.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, Protegido([this](const QUrl& link) {
        const QUrl destino = source().resolved(link);
        if (destino.scheme() == EsquemaAjuda)
            setSource(destino, QTextDocument::HtmlResource);
        else
            Abre_Documento(destino.toString());
    }));
}

bool NavegadorAjuda::focusNextPrevChild(bool proximo) { return QTextEdit::focusNextPrevChild(proximo); }

QVariant NavegadorAjuda::loadResource(int tipo, const QUrl& nome) {
    if (nome.scheme() != EsquemaAjuda)
        return QTextBrowser::loadResource(tipo, nome);
    const auto dados = arquivo_.Le(nome.path());
    if (!dados)
        return QVariant();
    // The topics are written in UTF-8.
    if (tipo == QTextDocument::HtmlResource || tipo == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(*dados);
    return *dados;
}

frmAjuda::frmAjuda() : navegador_(new NavegadorAjuda(arquivo_, this)) {
    setObjectName(QStringLiteral("frmAjuda"));
    // A window of the dialog kind, so that the window manager keeps it above the window
    // it belongs to; it can still be maximised to read a long topic.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Ajuda"));
    // Back and forward through the topics read, and the contents from any topic.
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(4, 4, 4, 0);
    const auto botao = [this, barra](const char* nome, const QString& texto, QKeySequence atalho) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        if (!atalho.isEmpty())
            b->setShortcut(atalho);
        barra->addWidget(b);
        return b;
    };
    QPushButton* voltar = botao("cmdVoltar", QStringLiteral("< &Voltar"), QKeySequence(Qt::ALT | Qt::Key_Left));
    QPushButton* avancar =
        botao("cmdAvancar", QStringLiteral("&Avançar >"), QKeySequence(Qt::ALT | Qt::Key_Right));
    QPushButton* conteudo = botao("cmdConteudo", QStringLiteral("&Conteúdo"), QKeySequence());
    barra->addStretch();
    voltar->setEnabled(false);
    avancar->setEnabled(false);
    connect(voltar, &QPushButton::clicked, navegador_, &QTextBrowser::backward);
    connect(avancar, &QPushButton::clicked, navegador_, &QTextBrowser::forward);
    connect(navegador_, &QTextBrowser::backwardAvailable, voltar, &QWidget::setEnabled);
    connect(navegador_, &QTextBrowser::forwardAvailable, avancar, &QWidget::setEnabled);
    connect(conteudo, &QPushButton::clicked, this, [this] {
        navegador_->setSource(Url_Topico(arquivo_.Topico_Inicial()), QTextDocument::HtmlResource);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(barra);
    layout->addWidget(navegador_);
    resize(640, 480);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    // The title follows the topic shown, also after a link.
    connect(navegador_, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(navegador_->documentTitle().isEmpty() ? QStringLiteral("Ajuda")
                                                             : navegador_->documentTitle());
    });
}

frmAjuda* frmAjuda::Instancia() {
    static QPointer<frmAjuda> janela;
    if (!janela) {
        janela = new frmAjuda;
        janela->setAttribute(Qt::WA_DeleteOnClose);
    }
    return janela;
}

void frmAjuda::Pertence_A(QWidget* chamador) {
    QWidget* dono = chamador ? chamador->window() : nullptr;
    // F1 inside the help leaves it where it is.
    if (dono == this)
        return;
    QWindow* alvo = dono ? dono->windowHandle() : nullptr;
    if (!windowHandle())
        create();
    QWindow* janela = windowHandle();
    if (janela->transientParent() == alvo)
        return;
    // The window manager reads the owner when the window is mapped: shown again, the
    // help goes above its new owner. A modal dialog blocks every window but those that
    // belong to it, so the help of a modal dialog belongs to that dialog.
    if (isVisible())
        hide();
    janela->setTransientParent(alvo);
}

bool frmAjuda::Mostra(const QString& arquivo, int contexto, QWidget* chamador) {
    if (!arquivo_.Aberto() || arquivo_.Arquivo() != arquivo) {
        if (!arquivo_.Abre(arquivo))
            return false;
    }
    QString topico = arquivo_.Topico(contexto);
    if (topico.isEmpty())
        topico = arquivo_.Topico_Inicial();
    if (topico.isEmpty())
        return false;
    topico_ = topico;
    Pertence_A(chamador);
    navegador_->setSource(Url_Topico(topico), QTextDocument::HtmlResource);
    show();
    raise();
    activateWindow();
    return true;
}

void Ajuda_Contexto(QWidget* janela, int contexto) {
    if (frmAjuda::Instancia()->Mostra(Arquivo_Ajuda, contexto, janela))
        return;
    // A help command that showed nothing would look as if it had worked.
    Mensagem_Habilitada = true;
    Mensagem(QStringLiteral("000270"), vbOKOnly + vbExclamation, QString(), QDir::toNativeSeparators(Arquivo_Ajuda));
}

int Contexto_Ajuda_De(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const QVariant contexto = widget->property("ContextoAjuda");
        if (contexto.isValid())
            return contexto.toInt();
    }
    return 0;
}

void Instala_Tecla_Ajuda() {
    static QPointer<TeclaAjuda> filtro;
    if (filtro || !qApp)
        return;
    filtro = new TeclaAjuda(qApp);
    qApp->installEventFilter(filtro);
}

void Liga_Ajuda(QWidget* janela, QAbstractButton* botao, int contexto) {
    Instala_Tecla_Ajuda();
    janela->setProperty("ContextoAjuda", contexto);
    QObject::connect(botao, &QAbstractButton::clicked, janela, Protegido([janela] {
        Ajuda_Contexto(janela, janela->property("ContextoAjuda").toInt());
    }));
}

std::function<bool(const QUrl&)> Abre_No_Sistema = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

bool Abre_Documento(const QString& documento) {
    QUrl url(documento);
    if (url.scheme().isEmpty() || url.scheme().size() == 1) {
        const QString caminho = QDir(PastaPrograma).absoluteFilePath(documento);
        url = QUrl::fromLocalFile(caminho);
    }
    if (Abre_No_Sistema(url))
        return true;
    // A command that did nothing would look as if it had worked: the user reads why and
    // gets the address to open it himself. The box shows in edit mode too.
    Mensagem_Habilitada = true;
    Mensagem(QStringLiteral("000260"), vbOKOnly + vbExclamation, QString(),
             url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString());
    return false;
}

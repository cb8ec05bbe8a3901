// The main window's layout, the enable states of its menus, toolbar and navigation,
// the identification panels, the child windows and the closing rule. The commands are
// in MDIVorn_comandos.cpp, the help menu in MDIVorn_ajuda.cpp.

#include "shell/MDIVorn.h"

#include "data/banco_dados.h"
#include "shell/arvores.h"
#include "shell/frmAjuda.h"
#include "shell/inicio.h"
#include "shell/formularios.h"
#include "shell/mensagens.h"
#include "shell/preferencias.h"
#include "shell/principal.h"
#include "shell/protecao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

QColor Cor(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Delivers a key to the control that has the focus in the window, as if it had been
// typed there: the control and the filters on it see a press and a release.
void Envia_Tecla(QWidget* janela, int tecla) {
    QWidget* alvo = janela->focusWidget() ? janela->focusWidget() : janela;
    QKeyEvent pressao(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(alvo, &pressao);
    if (QWidget* agora = janela->focusWidget())
        alvo = agora;
    QKeyEvent soltura(QEvent::KeyRelease, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(alvo, &soltura);
}

// Whether the control is a grid, a view of one or the cell editor of one.
bool Na_Grade(QWidget* controle, QWidget* janela) {
    for (QWidget* w = controle; w && w != janela; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w))
            return true;
    return false;
}

// The main window that is hooked to the shell's logic.
MDIVorn* Principal_ = nullptr;

// The window a property of type WINDOW names, or none.
xcb_window_t Janela_Nomeada(xcb_connection_t* conexao, xcb_window_t janela, xcb_atom_t propriedade) {
    xcb_get_property_reply_t* resposta =
        xcb_get_property_reply(conexao, xcb_get_property(conexao, 0, janela, propriedade, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t nomeada = XCB_WINDOW_NONE;
    if (resposta && resposta->format == 32 && xcb_get_property_value_length(resposta) == 4)
        nomeada = *static_cast<const xcb_window_t*>(xcb_get_property_value(resposta));
    std::free(resposta);
    return nomeada;
}

// The connection to the X server where the windows are on one, else none.
xcb_connection_t* Conexao_X() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
}

// Whether something other than the program sizes the window when it is maximised and
// restored. On X that is a window manager, which, while it runs, names a window of its
// own on the root window and on that window itself; the toolkit's other platforms size
// a maximised window themselves.
bool Sistema_Maximiza(QWidget* janela) {
    xcb_connection_t* conexao = Conexao_X();
    if (!conexao)
        return true;
    static constexpr char nome[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atomo =
        xcb_intern_atom_reply(conexao, xcb_intern_atom(conexao, 1, sizeof nome - 1, nome), nullptr);
    const xcb_atom_t verificacao = atomo ? atomo->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atomo);
    xcb_query_tree_reply_t* arvore =
        xcb_query_tree_reply(conexao, xcb_query_tree(conexao, xcb_window_t(janela->winId())), nullptr);
    const xcb_window_t raiz = arvore ? arvore->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(arvore);
    if (verificacao == XCB_ATOM_NONE || raiz == XCB_WINDOW_NONE)
        return false;
    const xcb_window_t gerenciador = Janela_Nomeada(conexao, raiz, verificacao);
    return gerenciador != XCB_WINDOW_NONE && Janela_Nomeada(conexao, gerenciador, verificacao) == gerenciador;
}

// Keeps a sheet window at least as tall as its layout needs at the window's width, the
// height of its wrapped texts included. A layout's least size leaves those out, and
// the document area would give the window less: its rows would then lie one over the
// other instead of the area scrolling to them.
class AlturaPelaLargura : public QObject {
  public:
    explicit AlturaPelaLargura(QWidget* janela) : QObject(janela), janela_(janela) {
        janela->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == janela_ && (evento->type() == QEvent::Resize || evento->type() == QEvent::LayoutRequest))
            Ajusta();
        return false;
    }

  private:
    void Ajusta() {
        QLayout* leiaute = janela_->layout();
        if (!leiaute || !leiaute->hasHeightForWidth())
            return;
        const int altura = qMax(leiaute->totalMinimumSize().height(), leiaute->totalHeightForWidth(janela_->width()));
        if (altura == janela_->minimumHeight())
            return;
        janela_->setMinimumHeight(altura);
        // The area sizes a maximized window to its view and its least size only as the
        // area itself is resized: once the frame has taken the new least size, it is
        // sized again, and the area's scroll bars follow.
        QMetaObject::invokeMethod(
            this,
            [this] {
                auto* moldura = qobject_cast<QMdiSubWindow*>(janela_->parentWidget());
                if (!moldura || !moldura->isMaximized() || !moldura->mdiArea())
                    return;
                const QSize tamanho = moldura->mdiArea()->viewport()->size().expandedTo(moldura->minimumSizeHint());
                if (tamanho != moldura->size())
                    moldura->resize(tamanho);
            },
            Qt::QueuedConnection);
    }
    QWidget* janela_;
};

} // namespace

MDIVorn::MDIVorn(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea) {
    setObjectName(QStringLiteral("MDIVorn"));
    setWindowTitle(Titulo_Aplicativo);
    area_->setObjectName(QStringLiteral("areaMDI"));
    area_->setBackground(Cor(0x00C0FFFF));
    // A sheet window keeps the least size its controls need: where the document area is
    // narrower or shorter (a wide navigator, a small screen), the area scrolls to them.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    Monta_Menus();
    Monta_Toolbar();
    Monta_Paineis();
    Monta_Pastas();

    // The navigator and the documents share the width; the splitter between them
    // lets the user widen the navigator, whose width stays as the window grows.
    divisor_ = new QSplitter(Qt::Horizontal);
    divisor_->setObjectName(QStringLiteral("divisorNavegador"));
    divisor_->setChildrenCollapsible(false);
    // A narrow handle: on an 800-pixel screen the documents keep the width the sheet
    // windows were laid out for.
    divisor_->setHandleWidth(2);
    divisor_->addWidget(picTreeView_);
    divisor_->addWidget(area_);
    divisor_->setStretchFactor(0, 0);
    divisor_->setStretchFactor(1, 1);
    setCentralWidget(divisor_);
    larguraNavegador_ = Largura_Navegador(Le_Preferencia(PreferenciaLarguraNavegador), picTreeView_->minimumWidth(),
                                          picTreeView_->maximumWidth(), int(Largura_Tela()));
    picTreeView_->installEventFilter(this);
    guardaLargura_.setSingleShot(true);
    guardaLargura_.setInterval(500);
    connect(&guardaLargura_, &QTimer::timeout, this,
            [this] { Grava_Preferencia(PreferenciaLarguraNavegador, larguraNavegador_); });
    connect(divisor_, &QSplitter::splitterMoved, this, [this] {
        larguraNavegador_ = picTreeView_->width();
        guardaLargura_.start();
    });
    // The window opens maximised (showEvent). A caller that gives it a size before it
    // shows has a plain window of that size.
    resize(800, 600);
    setWindowState(Qt::WindowMaximized);

    // F1 opens the help of the window in front, in every window and dialog: a dialog's
    // own context, or the sheet window's (the main window's context) as "Conteúdo" does.
    Instala_Tecla_Ajuda();

    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, &MDIVorn::Timer1_Timer);

    // Mensagem locks and unlocks the navigation through these.
    Navegacao.habilitaNavegacao = [this](bool ativo) { Habilita_Navegacao(ativo); };
    Principal_ = this;
}

MDIVorn::~MDIVorn() {
    // The navigator filters the events of the folder buttons and trees: it goes
    // before them.
    qDeleteAll(findChildren<ArvoresPastas*>(Qt::FindDirectChildrenOnly));
    // The end of the program's main window unhooks it and closes the database; a main
    // window that another has replaced leaves both to the new one.
    if (Principal_ != this)
        return;
    Principal_ = nullptr;
    Navegacao.habilitaNavegacao = nullptr;
    Banco_Dados.Close();
}

int MDIVorn::Carrega() {
    if (int saida = Carga_Principal(&declaracoes_))
        return saida;
    Instala_Arvores(this);
    setWindowTitle(Titulo_Aplicativo);
    Estado_Menus_Sem_Declaracao(declaracoes_);
    Estado_Toolbar_Sem_Declaracao(declaracoes_);
    Modo_Edicao = QStringLiteral("Edicao");
    Timer1.setInterval(200);
    Timer1.start();
    TelaAtual().Ampulheta(false);
    return 0;
}

void MDIVorn::Timer1_Timer() {
    Timer1.stop();
    TelaAtual().Ampulheta(true);
    TelaAtual().Ampulheta(false);
}

QAction* MDIVorn::NovoItem(QMenu* menu, const char* nome, const QString& texto,
                           void (MDIVorn::*comando)(), const QKeySequence& atalho) {
    auto* item = menu->addAction(texto);
    item->setObjectName(QLatin1String(nome));
    item->setShortcut(atalho);
    // A locked top menu locks its items' shortcuts too.
    QMenu* topo = menu;
    while (auto* acima = qobject_cast<QMenu*>(topo->parentWidget()))
        topo = acima;
    // The command as the user names it: an item of a submenu by the submenu's title too
    // ("Imprimir Declaração").
    const QString chamado = menu != topo ? menu->title() + QLatin1Char(' ') + texto : texto;
    connect(item, &QAction::triggered, this, [this, topo, comando, chamado] {
        if (topo->menuAction()->isEnabled())
            Executa_Comando(chamado, [this, comando] { (this->*comando)(); });
    });
    return item;
}

void MDIVorn::Monta_Menus() {
    QMenuBar* barra = menuBar();
    QMenu* declaracao = barra->addMenu(QStringLiteral("&Declaração"));
    declaracao->setObjectName(QStringLiteral("mnuDeclaracao"));
    declaracao->menuAction()->setObjectName(QStringLiteral("mnuDeclaracao"));
    const auto Ctrl = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };
    NovoItem(declaracao, "mnuNova_Decla", QStringLiteral("&Nova..."), &MDIVorn::mnuNova_Decla_Click, Ctrl(Qt::Key_N));
    NovoItem(declaracao, "mnuAbrir_Decla", QStringLiteral("&Abrir..."), &MDIVorn::mnuAbrir_Decla_Click, Ctrl(Qt::Key_A));
    NovoItem(declaracao, "mnuImportar_Decla", QStringLiteral("I&mportar..."), &MDIVorn::mnuImportar_Decla_Click, Ctrl(Qt::Key_M));
    declaracao->addSeparator();
    NovoItem(declaracao, "mnuFechar_Decla", QStringLiteral("&Fechar"), &MDIVorn::mnuFechar_Decla_Click, Ctrl(Qt::Key_F));
    declaracao->addSeparator();
    NovoItem(declaracao, "mnuExcluir_Decla", QStringLiteral("&Excluir..."), &MDIVorn::mnuExcluir_Decla_Click, Ctrl(Qt::Key_E));
    declaracao->addSeparator();
    NovoItem(declaracao, "mnuVerif_Pend", QStringLiteral("Verificar &Pendências"), &MDIVorn::mnuVerif_Pend_Click, Ctrl(Qt::Key_P));
    NovoItem(declaracao, "mnuGravar_Disq", QStringLiteral("&Gravar Declaração para Entrega à ZOL..."),
             &MDIVorn::mnuGravar_Disq_Click, Ctrl(Qt::Key_G));
    declaracao->addSeparator();
    NovoItem(declaracao, "mnuTrans_Internet", QStringLiteral("&Transmitir via Internet..."),
             &MDIVorn::mnuTrans_Internet_Click, Ctrl(Qt::Key_T));
    declaracao->addSeparator();
    QMenu* imprimir = declaracao->addMenu(QStringLiteral("&Imprimir"));
    imprimir->setObjectName(QStringLiteral("mnuImprimir"));
    imprimir->menuAction()->setObjectName(QStringLiteral("mnuImprimir"));
    NovoItem(imprimir, "mnuImpr_Decla", QStringLiteral("&Declaração..."), &MDIVorn::mnuImpr_Decla_Click, Ctrl(Qt::Key_D));
    NovoItem(imprimir, "mnuImpr_FichaCorrente", QStringLiteral("F&icha Corrente"),
             &MDIVorn::mnuImpr_FichaCorrente_Click, Ctrl(Qt::Key_I));
    NovoItem(imprimir, "mnuImpr_Recibo", QStringLiteral("&Recibo..."), &MDIVorn::mnuImpr_Recibo_Click, Ctrl(Qt::Key_R));
    NovoItem(declaracao, "mnuConfig_Impr", QStringLiteral("&Configurar Impressão..."), &MDIVorn::mnuConfig_Impr_Click, {});
    declaracao->addSeparator();
    NovoItem(declaracao, "mnuSair", QStringLiteral("&Sair"), &MDIVorn::mnuSair_Click, Ctrl(Qt::Key_S));

    QMenu* ferramentas = barra->addMenu(QStringLiteral("&Ferramentas"));
    ferramentas->setObjectName(QStringLiteral("mnuFerramentas"));
    ferramentas->menuAction()->setObjectName(QStringLiteral("mnuFerramentas"));
    NovoItem(ferramentas, "mnuCopia_Seguranca", QStringLiteral("Gravar Cópia de &Segurança..."),
             &MDIVorn::mnuCopia_Seguranca_Click, {});
    NovoItem(ferramentas, "mnuRecup_Seguranca", QStringLiteral("&Recuperar Cópia de Segurança..."),
             &MDIVorn::mnuRecup_Seguranca_Click, {});

    QMenu* ajuda = barra->addMenu(QStringLiteral("&Ajuda"));
    ajuda->setObjectName(QStringLiteral("mnuAjuda"));
    ajuda->menuAction()->setObjectName(QStringLiteral("mnuAjuda"));
    Monta_Menu_Ajuda(ajuda);
}

void MDIVorn::Monta_Toolbar() {
    Toolbar1_ = addToolBar(QStringLiteral("Barra de ferramentas"));
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setMovable(false);
    Toolbar1_->setFixedHeight(Twips_Em_Pixels(420));
    Toolbar1_->setIconSize(QSize(16, 16));

    struct Botao {
        int posicao;
        const char* dica;
        QStyle::StandardPixmap imagem;
    };
    const Botao botoes[] = {
        {2, "Nova", QStyle::SP_FileIcon},
        {3, "Abrir", QStyle::SP_DialogOpenButton},
        {4, "Fechar", QStyle::SP_DialogCloseButton},
        {5, "Verificar pendências da declaração corrente", QStyle::SP_FileDialogContentsView},
        {6, "Gravar declaração corrente para entrega à ZOL", QStyle::SP_DialogSaveButton},
        {8, "Imprimir ficha corrente", QStyle::SP_FileDialogDetailedView},
        {10, "Transmitir declaração via Internet", QStyle::SP_DriveNetIcon},
        {12, "Ajuda do programa", QStyle::SP_DialogHelpButton},
        {14, "Sair do programa", QStyle::SP_TitleBarCloseButton},
    };
    int proximo = 1;
    for (const Botao& b : botoes) {
        // The positions without a command are separators.
        for (; proximo < b.posicao; ++proximo)
            botoes_[proximo] = Toolbar1_->addSeparator();
        auto* acao = new QAction(style()->standardIcon(b.imagem), QString(), this);
        acao->setToolTip(QString::fromUtf8(b.dica));
        acao->setObjectName(QStringLiteral("Botao%1").arg(b.posicao));
        const int posicao = b.posicao;
        connect(acao, &QAction::triggered, this, [this, posicao, dica = acao->toolTip()] {
            Executa_Comando(dica, [this, posicao] { Toolbar1_ButtonClick(posicao); });
        });
        botoes_[posicao] = acao;
        proximo = posicao + 1;
        if (posicao != 8) {
            Toolbar1_->addAction(acao);
            continue;
        }
        // Button 8 prints the current sheet, and its drop-down menu offers both prints.
        acao->setData(QStringLiteral("ImpDec"));
        auto* menu = new QMenu(this);
        itensBotao8_[1] = menu->addAction(QStringLiteral("Imprimir Ficha Corrente"));
        itensBotao8_[1]->setData(QStringLiteral("ImpFicCorr"));
        itensBotao8_[2] = menu->addAction(QStringLiteral("Imprimir Declaração Corrente"));
        itensBotao8_[2]->setData(QStringLiteral("ImpDecCorr"));
        for (int item : {1, 2})
            connect(itensBotao8_[item], &QAction::triggered, this, [this, item, texto = itensBotao8_[item]->text()] {
                Executa_Comando(texto, [this, item] { Toolbar1_ButtonMenuClick(item); });
            });
        connect(menu, &QMenu::aboutToShow, this, &MDIVorn::Toolbar1_ButtonDropDown);
        acao->setMenu(menu);
        Toolbar1_->addAction(acao);
        if (auto* botao = qobject_cast<QToolButton*>(Toolbar1_->widgetForAction(acao)))
            botao->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void MDIVorn::Monta_Paineis() {
    struct Painel {
        const char* painel;
        const char* rotulo;
        int largura;
        Qt::Alignment alinhamento;
    };
    const Painel paineis[] = {
        {"panCnpj", "lblCnpj", 1950, Qt::AlignLeft | Qt::AlignVCenter},
        {"panSituacao", "lblSituacao", 1065, Qt::AlignCenter},
        {"panRazao", "lblRazao", 4575, Qt::AlignLeft | Qt::AlignVCenter},
    };
    QLabel** rotulos[] = {&lblCnpj_, &lblSituacao_, &lblRazao_};
    Toolbar1_->addSeparator();
    for (int i = 0; i < 3; ++i) {
        auto* painel = new QFrame;
        painel->setObjectName(QLatin1String(paineis[i].painel));
        painel->setFrameShape(QFrame::Panel);
        painel->setFrameShadow(QFrame::Sunken);
        painel->setFixedSize(Twips_Em_Pixels(paineis[i].largura), Twips_Em_Pixels(295));
        auto* rotulo = new QLabel(painel);
        rotulo->setObjectName(QLatin1String(paineis[i].rotulo));
        rotulo->setAlignment(paineis[i].alinhamento);
        rotulo->setAutoFillBackground(true);
        QPalette p = rotulo->palette();
        p.setColor(QPalette::Window, Cor(0x00C0C0C0));
        rotulo->setPalette(p);
        QFont fonte(QStringLiteral("MS Sans Serif"), 8);
        fonte.setBold(true);
        rotulo->setFont(fonte);
        auto* dentro = new QHBoxLayout(painel);
        dentro->setContentsMargins(1, 1, 1, 1);
        dentro->addWidget(rotulo);
        *rotulos[i] = rotulo;
        paineis_[i] = Toolbar1_->addWidget(painel);
        paineis_[i]->setVisible(false);
    }
}

void MDIVorn::Monta_Pastas() {
    picTreeView_ = new QWidget;
    picTreeView_->setObjectName(QStringLiteral("picTreeView"));
    // The design's 1700 twips are the least; the user may widen it up to half the
    // screen.
    picTreeView_->setMinimumWidth(Twips_Em_Pixels(1700));
    picTreeView_->setMaximumWidth(qMax(Twips_Em_Pixels(1700), int(Largura_Tela()) / 2));
    picTreeView_->setAutoFillBackground(true);
    QPalette p = picTreeView_->palette();
    p.setColor(QPalette::Window, Qt::white);
    picTreeView_->setPalette(p);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    for (int i = 0; i < 7; ++i) {
        auto* botao = new QPushButton(picTreeView_);
        botao->setObjectName(QStringLiteral("cmdForms%1").arg(i));
        botao->setProperty("Indice", i);
        botao->setFont(arial);
        botao->setGeometry(0, Twips_Em_Pixels(480.0 * i), Twips_Em_Pixels(1635), Twips_Em_Pixels(450));
        cmdForms_[i] = botao;
        auto* arvore = new QTreeWidget(picTreeView_);
        arvore->setObjectName(QStringLiteral("trvForms%1").arg(i));
        arvore->setProperty("Indice", i);
        arvore->setHeaderHidden(true);
        arvore->hide();
        trvForms_[i] = arvore;
    }
    cmdForms_[6]->hide();
    cmdForms_[6]->setEnabled(false);
    // A focus target outside the visible area.
    cmdTreeView_ = new QPushButton(picTreeView_);
    cmdTreeView_->setObjectName(QStringLiteral("cmdTreeView"));
    cmdTreeView_->setGeometry(Twips_Em_Pixels(-700), 0, 10, 10);
    // Only given the focus by the code: Tab does not stop on it.
    cmdTreeView_->setFocusPolicy(Qt::ClickFocus);
    picTreeView_->setEnabled(false);
    picTreeView_->hide();
}

QAction* MDIVorn::Item(const QString& nome) const {
    for (QAction* a : findChildren<QAction*>(nome))
        return a;
    for (QMenu* m : findChildren<QMenu*>(nome))
        return m->menuAction();
    return nullptr;
}

QAction* MDIVorn::Botao(int posicao) const {
    return posicao >= 1 && posicao <= 14 ? botoes_[posicao] : nullptr;
}

QAction* MDIVorn::BotaoMenu(int item) const {
    return item == 1 || item == 2 ? itensBotao8_[item] : nullptr;
}

bool MDIVorn::PainelVisivel(int painel) const {
    return paineis_[painel]->isVisible();
}

// ---- enable states

void MDIVorn::Habilita_Menus(bool ativo) {
    for (const char* menu : {"mnuDeclaracao", "mnuFerramentas", "mnuAjuda"})
        Item(QLatin1String(menu))->setEnabled(ativo);
}

void MDIVorn::Habilita_Toolbar(bool ativo) {
    for (int posicao : {2, 3, 4, 5, 6, 8, 10, 12, 14})
        botoes_[posicao]->setEnabled(ativo);
}

void MDIVorn::Habilita_Navegacao(bool ativo) {
    for (int i = 0; i <= Qtd_Pastas && i < int(cmdForms_.size()); ++i)
        cmdForms_[i]->setEnabled(ativo);
    picTreeView_->setEnabled(ativo);
    // The help button stays as it is.
    for (int posicao : {2, 3, 4, 5, 6, 8, 10, 14})
        botoes_[posicao]->setEnabled(ativo);
    Habilita_Menus(ativo);
}

void MDIVorn::Estado_Menus_Sem_Declaracao(int n) {
    for (const char* item : {"mnuAbrir_Decla", "mnuExcluir_Decla", "mnuGravar_Disq", "mnuImpr_Decla",
                             "mnuCopia_Seguranca"})
        Item(QLatin1String(item))->setEnabled(n != 0);
    for (const char* item : {"mnuFechar_Decla", "mnuVerif_Pend", "mnuImpr_FichaCorrente"})
        Item(QLatin1String(item))->setEnabled(false);
}

void MDIVorn::Estado_Menus_Com_Declaracao() {
    for (const char* item : {"mnuAbrir_Decla", "mnuFechar_Decla", "mnuExcluir_Decla", "mnuVerif_Pend",
                             "mnuGravar_Disq", "mnuImpr_Decla", "mnuImpr_FichaCorrente",
                             "mnuCopia_Seguranca"})
        Item(QLatin1String(item))->setEnabled(true);
}

void MDIVorn::Estado_Toolbar_Sem_Declaracao(int n) {
    botoes_[2]->setEnabled(true);
    botoes_[3]->setEnabled(n != 0);
    for (int posicao : {4, 5, 6, 8})
        botoes_[posicao]->setEnabled(false);
    for (int posicao : {10, 12, 14})
        botoes_[posicao]->setEnabled(true);
}

void MDIVorn::Estado_Toolbar_Com_Declaracao() {
    for (int posicao : {3, 4, 5, 6, 8})
        botoes_[posicao]->setEnabled(true);
}

// ---- identification panels

void MDIVorn::Exibe_Identificacao() {
    const QString cnpj = Formata_CNPJ(Declaracao_Atual.Nu_CNPJ);
    lblCnpj_->setText(cnpj);
    lblCnpj_->setToolTip(cnpj);
    const QString ano = Ano_Identificacao(Declaracao_Atual.In_Situacao_Declaracao, AnoCalendarioAtual,
                                          AnoExercicioAtual);
    lblSituacao_->setText(ano);
    lblSituacao_->setToolTip(ano);
    // The name as long as the panel holds it, the rest elided with "…"; the tool tip
    // holds it whole. A name of blanks shows as it is.
    const TextoPainel razao = Texto_Razao(Declaracao_Atual.No_Nome_Empresarial);
    const QWidget* painel = lblRazao_->parentWidget();
    const QMargins margens = painel->layout()->contentsMargins();
    const int largura = painel->contentsRect().width() - margens.left() - margens.right() - 2 * lblRazao_->margin();
    lblRazao_->setText(razao.dica.isEmpty() ? razao.legenda
                                            : lblRazao_->fontMetrics().elidedText(razao.legenda, Qt::ElideRight, largura));
    lblRazao_->setToolTip(razao.dica);
}

void MDIVorn::Mostra_Paineis() {
    for (QAction* painel : paineis_)
        painel->setVisible(true);
}

void MDIVorn::Limpa_Identificacao() {
    for (QLabel* rotulo : {lblCnpj_, lblSituacao_, lblRazao_}) {
        rotulo->clear();
        rotulo->setToolTip(QString());
    }
    for (QAction* painel : paineis_)
        painel->setVisible(false);
}

// ---- child windows

QList<QWidget*> MDIVorn::Janelas_Filhas() const {
    QList<QWidget*> filhas;
    for (QMdiSubWindow* s : area_->subWindowList(QMdiArea::CreationOrder))
        if (s->widget())
            filhas << s->widget();
    return filhas;
}

QWidget* MDIVorn::Janela_Filha() const {
    const QList<QWidget*> filhas = Janelas_Filhas();
    return filhas.isEmpty() ? nullptr : filhas.first();
}

void MDIVorn::Mostra_Filha(QWidget* janela) {
    janela->setAttribute(Qt::WA_DeleteOnClose);
    new AlturaPelaLargura(janela);
    QMdiSubWindow* moldura = area_->addSubWindow(janela);
    moldura->setAttribute(Qt::WA_DeleteOnClose);
    // A sheet window fills the area beside the folders, without a control box: one
    // sheet is open at a time and the trees choose it.
    moldura->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint);
    // The frame is no field: a click that no control of the sheet takes (a caption, a
    // closed field, a panel's background, a scroll bar) leaves the focus where it was,
    // instead of the frame taking it and handing it back, which runs the field's check
    // on leaving and moves its caret. Tab still passes through the frame.
    moldura->setFocusPolicy(Qt::TabFocus);
    moldura->showMaximized();
}

void MDIVorn::Abre_Declaracao_Tela(int modo) {
    Etapa(QStringLiteral("abrir a declaração na janela principal"), [this, modo] {
        RegistroJanelas& r = Registro();
        Exibe_Identificacao();
        if (r.Monta_Fichas_Declaracao)
            r.Monta_Fichas_Declaracao();
        Mostra_Paineis();
        Grupo_Expandido.clear();
        Habilita_Menus(true);
        Habilita_Toolbar(true);
        Estado_Menus_Com_Declaracao();
        Estado_Toolbar_Com_Declaracao();
        declaracaoEmTela_ = true;
        if (r.Reabre_No_Lembrado)
            r.Reabre_No_Lembrado(modo);
    });
}

bool MDIVorn::Fecha_Declaracao_Tela() {
    RegistroJanelas& r = Registro();
    if (Janela_Filha() && r.Lembra_No_Corrente)
        r.Lembra_No_Corrente();
    // From here the navigator opens nothing: the windows going away hand the focus on.
    const bool emTela = std::exchange(declaracaoEmTela_, false);
    if (!Descarrega_Janelas()) {
        declaracaoEmTela_ = emTela;
        return false;
    }
    // The windows are gone, each saved as it closed.
    Etapa(QStringLiteral("fechar a declaração na janela principal"), [this, &r] {
        Limpa_Identificacao();
        if (r.Limpa_Arvores)
            r.Limpa_Arvores();
        if (r.Oculta_Arvores)
            r.Oculta_Arvores();
        const int n = Conta_Declaracoes();
        Estado_Menus_Sem_Declaracao(n);
        Estado_Toolbar_Sem_Declaracao(n);
        Grupo_Expandido.clear();
    });
    return true;
}

bool MDIVorn::Descarrega_Janelas() {
    QList<QMdiSubWindow*> janelas = area_->subWindowList(QMdiArea::CreationOrder);
    if (janelas.isEmpty())
        return true;
    if (janelas.size() > 1)
        TelaAtual().Caixa(QStringLiteral("Problemas, mais de duas telas abertas"), vbOKOnly,
                          Titulo_Aplicativo);
    // Last loaded first; each window saves itself as it closes, and is gone at once.
    // A window that refuses to close stays as it was, and so do those loaded before it.
    for (auto it = janelas.rbegin(); it != janelas.rend(); ++it) {
        QMdiSubWindow* moldura = *it;
        moldura->setAttribute(Qt::WA_DeleteOnClose, false);
        if (QWidget* janela = moldura->widget()) {
            janela->setAttribute(Qt::WA_DeleteOnClose, false);
            if (!janela->close()) {
                janela->setAttribute(Qt::WA_DeleteOnClose);
                moldura->setAttribute(Qt::WA_DeleteOnClose);
                return false;
            }
        }
        area_->removeSubWindow(moldura);
        delete moldura;
    }
    return true;
}

bool MDIVorn::Conclui_Edicao() {
    QWidget* janela = Janela_Filha();
    if (!janela)
        return true;
    const QString nome = janela->objectName();
    if (nome == QLatin1String("frmGenericoBound") || nome == QLatin1String("frmImprimirRecibo"))
        return true;
    RegistroJanelas& r = Registro();
    const auto Grava = [&r] {
        if (r.Grava_Ficha_Ativa)
            r.Grava_Ficha_Ativa();
    };
    // A failure of the keys or of the save is the failure of the commit: it is shown
    // once, and the caller does not go on as if the edit had been kept.
    return Executa_Sem_Falha([&] {
        QWidget* controle = janela->focusWidget();
        if (Na_Grade(controle, janela)) {
            if (!Ficha_Corrente.startsWith(QLatin1String("61"))) {
                Envia_Tecla(janela, Qt::Key_Return);
                Envia_Tecla(janela, Qt::Key_Up);
            } else {
                Envia_Tecla(janela, Qt::Key_Up);
                Envia_Tecla(janela, Qt::Key_Return);
            }
            TelaAtual().Cede();
            // The focus stands on a view or the cell editor inside the sheet's grid,
            // never on the grid itself: the sheet is saved whichever of them has it.
            Grava();
            return;
        }
        if (qobject_cast<QComboBox*>(controle) || qobject_cast<QLineEdit*>(controle) ||
            qobject_cast<QAbstractSpinBox*>(controle))
            Envia_Tecla(janela, Qt::Key_Tab);
        else
            Grava();
        TelaAtual().Cede();
    });
}

// The Enter that commits the edit of the focused control before a command; a button,
// a plain panel or a window without a focused control takes no Enter. False when the
// commit failed (shown by then): the command does not go on.
bool MDIVorn::Confirma_Enter() {
    QWidget* janela = Janela_Filha();
    if (!janela)
        return true;
    QWidget* controle = janela->focusWidget();
    if (!controle)
        return true;
    const bool painel = controle->metaObject() == &QWidget::staticMetaObject ||
                        controle->metaObject() == &QFrame::staticMetaObject || qobject_cast<QLabel*>(controle);
    if (qobject_cast<QAbstractButton*>(controle) || painel)
        return true;
    return Executa_Sem_Falha([janela] {
        Envia_Tecla(janela, Qt::Key_Return);
        TelaAtual().Cede();
    });
}

// ---- closing

bool MDIVorn::eventFilter(QObject* objeto, QEvent* evento) {
    if (inicio_ == Inicio::Mostrando && objeto == windowHandle() && evento->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &MDIVorn::Maximiza_No_Inicio, Qt::QueuedConnection);
    }
    // The navigator shows again (a declaration opened) at the width chosen.
    if (objeto == picTreeView_ && evento->type() == QEvent::Show) {
        const int total = divisor_->width();
        divisor_->setSizes({larguraNavegador_, qMax(0, total - larguraNavegador_ - divisor_->handleWidth())});
    }
    return QMainWindow::eventFilter(objeto, evento);
}

// The window is maximised at its first showing. On X the window system restores it to
// the size and place it had before, and a window shown maximised has had none: it is
// first shown in its normal state, then, framed and placed by the window manager, given
// its normal size and place, and only then maximised. From there on the window system,
// or the user, sizes and places it; with no window manager, the program maximises and
// restores it (changeEvent).
void MDIVorn::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    if (inicio_ != Inicio::Aguarda || evento->spontaneous())
        return;
    if (!isMaximized() || !Conexao_X()) {
        inicio_ = Inicio::Feito;
        return;
    }
    inicio_ = Inicio::Mostrando;
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // Shown until then smaller than its normal size, whatever frame it gets: a window
    // as large as the screen is maximised by some managers on their own, and restored
    // to another size.
    if (const QScreen* tela = screen()) {
        const QRect livre = tela->availableGeometry();
        const QSize menor = QSize(Twips_Em_Pixels(12000), Twips_Em_Pixels(9000)).boundedTo(livre.size()) * 3 / 4;
        setGeometry(QRect(livre.center() - QPoint(menor.width() / 2, menor.height() / 2), menor));
    }
    windowHandle()->installEventFilter(this);
}

// Once the window system shows the window, the manager has framed and placed it.
void MDIVorn::Maximiza_No_Inicio() {
    inicio_ = Inicio::Feito;
    if (!isVisible() || windowState() != Qt::WindowNoState)
        return;
    // The size of an 800 x 600 screen, frame included, in the middle of the screen's
    // free area.
    Dimensiona_Externo(this, 12000, 9000);
    if (const QScreen* tela = screen()) {
        const QRect livre = tela->availableGeometry();
        const QRect externa = Geometria_Externa(this);
        const QPoint canto(livre.x() + (livre.width() - externa.width()) / 2,
                           livre.y() + (livre.height() - externa.height()) / 2);
        move(pos() + canto - externa.topLeft());
    }
    setWindowState(Qt::WindowMaximized);
}

void MDIVorn::changeEvent(QEvent* evento) {
    QMainWindow::changeEvent(evento);
    if (evento->type() != QEvent::WindowStateChange || inicio_ != Inicio::Feito || !isVisible() ||
        Sistema_Maximiza(this))
        return;
    // No window manager: nothing else sizes the window. Maximised, it takes the screen's
    // free area, through the window system's window (the widget's own geometry would
    // take the maximised state away); restored, it takes back the geometry it had.
    const Qt::WindowStates antes = static_cast<QWindowStateChangeEvent*>(evento)->oldState();
    const auto Cheia = [](Qt::WindowStates estado) {
        return bool(estado & (Qt::WindowMaximized | Qt::WindowFullScreen));
    };
    if (Cheia(windowState()) && !Cheia(antes)) {
        normalSemGerenciador_ = geometry();
        if (const QScreen* tela = screen())
            windowHandle()->setGeometry(windowState() & Qt::WindowFullScreen ? tela->geometry()
                                                                             : tela->availableGeometry());
    } else if (windowState() == Qt::WindowNoState && Cheia(antes) && normalSemGerenciador_.isValid()) {
        setGeometry(normalSemGerenciador_);
    }
}

void MDIVorn::closeEvent(QCloseEvent* evento) {
    if (Fechamento_Recusado()) {
        evento->ignore();
        return;
    }
    // A failure while the open declaration is put away is rolled back and shown; the
    // program still ends, as the user asked, so that a broken disk cannot hold it open.
    bool mantida = false;
    Executa_Operacao([&] {
        // The save that concludes the edit is the sheet's save of this closing: its
        // window, closing below, does not save again, so that a box saying a value was
        // not kept is not followed by a save that keeps it, nor by the same box again.
        const Fechamento fechamento;
        // An edit that could not be kept has been shown; the closing goes on.
        Conclui_Edicao();
        mantida = !Fecha_Declaracao_Tela();
    });
    if (mantida) {
        // A sheet window kept itself open: the program stays, as it was.
        Modo_Edicao = QStringLiteral("Edicao");
        evento->ignore();
        return;
    }
    TelaAtual().Ampulheta(false);
    evento->accept();
    // A width chosen just now is kept all the same, here where a failure to keep it
    // can still be shown.
    if (guardaLargura_.isActive()) {
        guardaLargura_.stop();
        Grava_Preferencia(PreferenciaLarguraNavegador, larguraNavegador_);
    }
    // The program ends with its main window: the windows that stand on their own (the
    // help) close with it, so that none keeps the program running unseen.
    if (Principal_ == this) {
        for (QWidget* janela : QApplication::topLevelWidgets())
            if (janela != this && janela->isVisible())
                janela->close();
    }
}

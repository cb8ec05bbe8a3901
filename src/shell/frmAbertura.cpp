#include "shell/frmAbertura.h"

#include "shell/protecao.h"

#include "shell/MDIVorn.h"
#include "shell/dono_teclado.h"
#include "shell/inicio.h"
#include "shell/tela.h"
#include "shell/twips.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The emblem of the declaration that the animation shrinks.
QPixmap Emblema() {
    QPixmap p(168, 148);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0, 85, 45));
    g.setPen(Qt::NoPen);
    g.drawEllipse(QRectF(4, 4, 160, 140));
    g.setBrush(QColor(250, 210, 0));
    g.drawPolygon(
        QPolygonF({QPointF(84, 14), QPointF(156, 74), QPointF(84, 134), QPointF(12, 74)}));
    g.setBrush(QColor(20, 50, 140));
    g.drawEllipse(QRectF(54, 44, 60, 60));
    return p;
}

} // namespace

frmAbertura::frmAbertura(Ambiente& ambiente, const QString& pastaAplicativo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ambiente_(ambiente), pasta_(pastaAplicativo) {
    setObjectName(QStringLiteral("frmAbertura"));
    setWindowTitle(QStringLiteral("VORN 2009"));
    // The emblem is the program's icon on every window, set once for all of them.
    QApplication::setWindowIcon(QIcon(Emblema()));
    setFixedSize(Twips_Em_Pixels(8040), Twips_Em_Pixels(5220));
    // The user launched the program: the splash and every window the start shows come in
    // front with the keyboard, wherever it was, until the main window has it.
    Partida_Do_Teclado();

    auto* ministerio = new QLabel(QStringLiteral("Ministério da Pelvora"), this);
    auto* secretaria = new QLabel(QStringLiteral("Secretaria da Orvala do Brasil"), this);
    auto* nome = new QLabel(QStringLiteral("Queltara"), this);
    lblVersao = new QLabel(QStringLiteral("VORN "), this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    QFont grande = nome->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    nome->setFont(grande);
    lblVersao->setFont(grande);
    for (QLabel* l : {ministerio, secretaria, nome, lblVersao})
        l->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ministerio);
    layout->addWidget(secretaria);
    layout->addStretch();
    layout->addWidget(nome);
    layout->addWidget(lblVersao);
    layout->addStretch();

    // The emblem lies above the layout and shrinks about its centre.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(Emblema());
    Image1->setGeometry(Twips_Em_Pixels(360), Twips_Em_Pixels(2040), Twips_Em_Pixels(1260), Twips_Em_Pixels(1110));

    // Load: centred on the screen, the program starts one second later.
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect r = tela->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    Timer1.setSingleShot(true);
    Timer1.setInterval(1000);
    // A failure the start-up let through is shown and ends the program, as a start-up
    // that fails does: the folder let go before the box.
    connect(&Timer1, &QTimer::timeout, this, [this] {
        const bool feita = Executa_Operacao([this] {
            try {
                Timer1_Timer();
            } catch (...) {
                Encerra_Partida();
                throw;
            }
        });
        if (!feita)
            Encerra(1);
    });
    Timer1.start();
    lblVersao->setText(lblVersao->text() + QStringLiteral("2009"));
}

MDIVorn* frmAbertura::Principal() const { return principal_.data(); }

void frmAbertura::Timer1_Timer() {
    Timer1.stop();
    if (int saida = Inicia_Programa(ambiente_, pasta_))
        return Encerra(saida);

    TelaAtual().Cede();
    Anima_Abertura();

    auto* principal = new MDIVorn;
    principal->setAttribute(Qt::WA_DeleteOnClose);
    if (int saida = principal->Carrega()) {
        delete principal;
        return Encerra(saida);
    }
    principal_ = principal;
    principal->show();
    // The splash goes once the main window is on the screen, so that the program does
    // not end for lack of a window in between, and the main window takes the keyboard
    // from it then: a window not yet on the screen cannot take it, and a window manager
    // hands the keyboard of a window gone to the one the user was in before. Only the X
    // window system puts a window on the screen later; elsewhere the splash goes at once.
    QWindow* nativa = principal->windowHandle();
    if (!nativa || nativa->isExposed() || !QGuiApplication::platformName().startsWith(QLatin1String("xcb")))
        return Passa_A_Principal();
    nativa->installEventFilter(this);
    // A window manager that never puts it on the screen does not keep the splash up.
    QTimer::singleShot(LimiteTelaPrincipal, this, &frmAbertura::Passa_A_Principal);
}

bool frmAbertura::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Expose && principal_ && objeto == principal_->windowHandle() &&
        principal_->windowHandle()->isExposed())
        Passa_A_Principal();
    return QDialog::eventFilter(objeto, evento);
}

void frmAbertura::Passa_A_Principal() {
    if (!principal_ || !isVisible())
        return;
    if (QWindow* nativa = principal_->windowHandle())
        nativa->removeEventFilter(this);
    hide();
    // With no window manager, nothing else gives the main window the keyboard.
    principal_->activateWindow();
    TelaAtual().Ampulheta(false);
    emit PrincipalPronta(principal_);
}

void frmAbertura::Anima_Abertura() {
    // Geometry in twips; the height is held at zero once it runs out (the picture is
    // less high than wide).
    double largura = 1260, altura = 1110;
    double esquerda = 360, topo = 2040;
    while (largura > 10) {
        TelaAtual().Cede();
        largura -= 10;
        altura = std::max(0.0, altura - 10);
        esquerda += 5;
        topo += 5;
        Image1->setGeometry(Twips_Em_Pixels(esquerda), Twips_Em_Pixels(topo), Twips_Em_Pixels(largura), Twips_Em_Pixels(altura));
    }
}

void frmAbertura::Encerra(int saida) {
    Fim_Da_Partida();
    TelaAtual().Ampulheta(false);
    hide();
    QCoreApplication::exit(saida);
}

/*
 * Shows a small modal window while the declaration print run works, and drives that run. The
 * constructor resets the cancel flag and page number and starts a timer, which can fire only once
 * exec() is processing events. The run then executes inside the timer's handler, on the window's
 * own event loop. Cancelling just signals the run; the window closes when the handler reaches
 * accept(), after the run has returned.
 */
#include "printing/janelas/frmMsgImpressao.h"

#include "printing/execucao.h"
#include "shell/formularios.h"
#include "shell/principal.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// At 15 twips to the pixel this is an outer size of 253 by 115 pixels.
constexpr double LarguraTwips = 3795;
constexpr double AlturaTwips = 1725;

} // namespace

frmMsgImpressao::frmMsgImpressao(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1_(new QLabel(QStringLiteral("Imprimindo..."), this)),
      cmdCancela_(new QPushButton(QStringLiteral("&Cancelar"), this)),
      tmrImpressao_(new QTimer(this)) {
    setObjectName(QStringLiteral("frmMsgImpressao"));
    Label1_->setObjectName(QStringLiteral("Label1"));
    cmdCancela_->setObjectName(QStringLiteral("cmdCancela"));
    tmrImpressao_->setObjectName(QStringLiteral("tmrImpressao"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(fundo);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    fonte.setBold(true);
    setFont(fonte);
    QFont titulo(QStringLiteral("Arial"));
    titulo.setPointSizeF(11.25);
    titulo.setBold(true);
    Label1_->setFont(titulo);
    QPalette azul = Label1_->palette();
    azul.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    Label1_->setPalette(azul);
    QFont botao(QStringLiteral("Arial"));
    botao.setPointSizeF(9);
    botao.setBold(true);
    cmdCancela_->setFont(botao);
    // Places of the design, 15 twips to the pixel.
    Label1_->move(80, 24);
    // Comes after setFont, because the label's size depends on the larger title font.
    Label1_->adjustSize();
    cmdCancela_->setGeometry(80, 72, 89, 37);
    cmdCancela_->setDefault(true);
    cmdCancela_->setAutoDefault(true);
    setWindowTitle(Titulo_Impressao());
    // The hourglass over the window, the arrow over Cancel.
    setCursor(Qt::WaitCursor);
    cmdCancela_->setCursor(Qt::ArrowCursor);
    Dimensiona_Externo(this, LarguraTwips, AlturaTwips);
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, LarguraTwips, AlturaTwips); });
    Centraliza_Form(this);

    CancelaImpressaoDeclaracao = false;
    NumPagina = 0;
    connect(cmdCancela_, &QPushButton::clicked, this, Protegido(this, &frmMsgImpressao::cancela));
    tmrImpressao_->setSingleShot(true);
    tmrImpressao_->setInterval(100);
    // Connected without Protegido, unlike the button: executa wraps the run in Executa_Operacao
    // itself.
    connect(tmrImpressao_, &QTimer::timeout, this, &frmMsgImpressao::executa);
    tmrImpressao_->start();
}

void frmMsgImpressao::executa() {
    tmrImpressao_->stop();
    // Lets the window paint and handles clicks already waiting, so that clearing the flag next
    // discards them.
    QApplication::processEvents();
    // A click before the run starts has nothing to stop.
    CancelaImpressaoDeclaracao = false;
    // A failure that cuts the run short is shown; the window closes all the same.
    Executa_Operacao([] { Impressao_Declaracao(); });
    // Cleanup for a finished, cancelled or failed run alike. Both print flags end false, so
    // whoever starts another run has to set them again first.
    TelaAtual().Ampulheta(false);
    ImprimeFichaCorrente = false;
    ImprimeDeclaracaoCompleta = false;
    accept();
}

// Leaves the window open: the run still has to notice the request and return before executa closes
// it. The button and Esc both lead here.
void frmMsgImpressao::cancela() {
    Cancela_Impressao_Declaracao();
}

void frmMsgImpressao::keyPressEvent(QKeyEvent* evento) {
    // Alt+Tab is swallowed.
    if (evento->key() == Qt::Key_Tab && (evento->modifiers() & Qt::AltModifier))
        return;
    QDialog::keyPressEvent(evento);
}

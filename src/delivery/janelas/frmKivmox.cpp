/*
 * Shows fixed instructions for obtaining the transmission program, with a link that opens its
 * page, and offers Ok and help. The constructor builds the whole window, and after that the only
 * logic is in the link's handler and in keyPressEvent, which lets single keys press the two
 * buttons. Nothing is returned to the caller beyond the dialog's ordinary result.
 */
#include "delivery/janelas/frmKivmox.h"

#include "shell/formularios.h"
#include "shell/frmAjuda.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int ContextoAjudaTransmitir = 6007;
}

const QString frmKivmox::Endereco = QStringLiteral("https://vorn2009.example.org/kivmoxara");

frmKivmox::frmKivmox(QWidget* pai) : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmKivmox"));
    setWindowTitle(QStringLiteral("Transmitir via Internet"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* icone = new QLabel;
    icone->setObjectName(QStringLiteral("Image1"));
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    topo->addWidget(icone, 0, Qt::AlignTop);
    auto* texto = new QVBoxLayout;
    const QString azul = QStringLiteral("color: #000080;");
    auto* lblTexto1 = new QLabel(QStringLiteral(
        "A transmissão da declaração via <b>Internet</b> deve ser feita com a utilização da versão atualizada do "
        "programa <b>Kivmoxara</b>. Para ter acesso à página da ZOL na <b>Internet</b> e buscar a cópia do programa "
        "<b>Kivmoxara</b> <b><i>(download)</i></b> clicar aqui:"));
    lblTexto1->setObjectName(QStringLiteral("lblTexto1"));
    // The address serves as both target and visible text, so the user can read it and type it
    // elsewhere if the link does not open.
    auto* Label1 = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>.").arg(Endereco));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    // Limits the label to mouse clicks on the link: its text cannot be selected, nor the link
    // reached by keyboard.
    Label1->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QLabel does not open links by itself unless told to; it emits linkActivated, and the handler
    // passes the address on.
    connect(Label1, &QLabel::linkActivated, this, Protegido([](const QString& a) { Abre_Documento(a); }));
    auto* lblTexto2 = new QLabel(QStringLiteral(
        "Utilizar a função <b>Transmitir via Internet</b> do menu <b>Declaração</b> para enviar a declaração e obter "
        "o recibo de entrega que será gravado no disquete utilizado na transmissão ou na pasta da declaração contida "
        "em <b>Declaracoes Gravadas</b> localizada no diretório onde foi instalado o programa."));
    lblTexto2->setObjectName(QStringLiteral("lblTexto2"));
    for (QLabel* l : {lblTexto1, lblTexto2}) {
        // Without wrapping, each paragraph would ask for its full length on one line and fight the
        // fixed size set below.
        l->setWordWrap(true);
        l->setStyleSheet(azul);
    }
    texto->addWidget(lblTexto1);
    texto->addWidget(Label1);
    texto->addWidget(lblTexto2);
    topo->addLayout(texto, 1);
    raiz->addLayout(topo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    cmdOk_ = new QPushButton(QStringLiteral("&Ok"));
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdAjuda_ = new QPushButton(QStringLiteral("&Ajuda"));
    cmdAjuda_->setObjectName(QStringLiteral("cmdAjuda"));
    botoes->addWidget(cmdOk_);
    botoes->addWidget(cmdAjuda_);
    raiz->addLayout(botoes);
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);
    Liga_Ajuda(this, cmdAjuda_, ContextoAjudaTransmitir);
    Dimensiona_Externo(this, 6600, 4200);
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, 6600, 4200); });
    Centraliza_Form(this);
}

// Plain letters work here without Alt, since the window has no field to type in. Modifiers are not
// examined.
void frmKivmox::keyPressEvent(QKeyEvent* evento) {
    const int k = evento->key();
    // Escape is taken before QDialog sees it, so it ends the window through Ok with an accepted
    // result, where the base class would have rejected it.
    if ((k == Qt::Key_Escape || k == Qt::Key_O) && cmdOk_->isEnabled()) {
        cmdOk_->setFocus();
        cmdOk_->click();
        return;
    }
    if (k == Qt::Key_D && cmdAjuda_->isEnabled()) {
        cmdAjuda_->setFocus();
        cmdAjuda_->click();
        return;
    }
    // What is not handled above must reach the base class, which among other things makes Enter
    // press the default button.
    QDialog::keyPressEvent(evento);
}

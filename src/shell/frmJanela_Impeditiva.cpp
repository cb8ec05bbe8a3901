#include "shell/frmJanela_Impeditiva.h"

#include "shell/navegacao.h"
#include "shell/registros.h"
#include "shell/twips.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace {

QColor Cor(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace

frmJanela_Impeditiva::frmJanela_Impeditiva(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("frmJanela_Impeditiva"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Cor(0x00C0C0C0));
    setPalette(p);

    auto* caixa = new QFrame(this);
    caixa->setObjectName(QStringLiteral("fraMensagem"));
    caixa->setFrameShape(QFrame::Box);
    caixa->setGeometry(Twips_Em_Pixels(1890), Twips_Em_Pixels(3210), Twips_Em_Pixels(6735), Twips_Em_Pixels(1095));
    auto* icone = new QLabel(caixa);
    icone->setObjectName(QStringLiteral("imgIcone"));
    icone->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblMensagem_ = new QLabel(caixa);
    lblMensagem_->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem_->setAlignment(Qt::AlignCenter);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    fonte.setBold(true);
    lblMensagem_->setFont(fonte);
    QPalette pl = lblMensagem_->palette();
    pl.setColor(QPalette::WindowText, Cor(0x00800000));
    lblMensagem_->setPalette(pl);
    auto* layout = new QHBoxLayout(caixa);
    layout->addWidget(icone);
    layout->addWidget(lblMensagem_, 1);

    lblMensagem_->setVisible(true);
    lblMensagem_->setText(Texto_Impeditivo);
    setProperty("ContextoAjuda", Contexto_Janela_Impeditiva(Ficha_Corrente));
}

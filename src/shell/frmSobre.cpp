#include "shell/frmSobre.h"

#include "data/banco_dados.h"
#include "shell/formularios.h"
#include "shell/frmAjuda.h"
#include "shell/inicio.h"
#include "shell/principal.h"
#include "shell/protecao.h"
#include "shell/twips.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The picture at the left: a flag-like emblem.
QPixmap Bandeira() {
    QPixmap p(72, 52);
    p.fill(QColor(0, 120, 60));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(250, 210, 0));
    g.drawPolygon(QPolygonF({QPointF(36, 5), QPointF(67, 26), QPointF(36, 47), QPointF(5, 26)}));
    g.setBrush(QColor(20, 50, 140));
    g.drawEllipse(QRectF(24, 14, 24, 24));
    return p;
}

} // namespace

frmSobre::frmSobre(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmSobre"));
    setFixedSize(Twips_Em_Pixels(7740), Twips_Em_Pixels(5160));
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(paleta);
    QFont fonte(QStringLiteral("MS Sans Serif"), 8);
    fonte.setBold(true);
    setFont(fonte);

    lbltr2000_ = new QLabel(this);
    lbltr2000_->setObjectName(QStringLiteral("lbltr2000"));
    QFont grande(QStringLiteral("Arial"), 18);
    grande.setBold(true);
    lbltr2000_->setFont(grande);
    lblItr_ = new QLabel(QStringLiteral("Queltara"), this);
    lblItr_->setObjectName(QStringLiteral("lblItr"));
    picFlags_ = new QLabel(this);
    picFlags_->setObjectName(QStringLiteral("picFlags"));
    picFlags_->setPixmap(Bandeira());

    const char* const textos[7] = {
        Endereco_Pagina,
        "Uso e distribuição gratuitos - Exercício ",
        "",
        "Programa elaborado para uso dos contribuintes.",
        "Programa para preenchimento da Queltara.",
        "SECRETARIA DA ORVALA DO BRASIL",
        "MINISTÉRIO DA PELVORA",
    };
    for (int i = 0; i < 7; ++i) {
        lblFrame_[i] = new QLabel(QString::fromUtf8(textos[i]), this);
        lblFrame_[i]->setObjectName(QStringLiteral("lblFrame%1").arg(i));
    }
    // The web address is a link.
    QLabel* link = lblFrame_[0];
    QPalette azul = link->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 0xFF));
    link->setPalette(azul);
    QFont sublinhada = link->font();
    sublinhada.setUnderline(true);
    link->setFont(sublinhada);
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);

    cmdOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    QFont arial(QStringLiteral("Arial"), 9);
    arial.setBold(true);
    cmdOk_->setFont(arial);
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);

    auto* grade = new QGridLayout(this);
    grade->addWidget(lbltr2000_, 0, 0, 1, 2);
    grade->addWidget(lblItr_, 1, 0, 1, 2);
    grade->addWidget(picFlags_, 2, 0, 5, 1, Qt::AlignTop);
    for (int linha = 2, i = 6; i >= 0; --i)
        if (i != 2 && i != 0)
            grade->addWidget(lblFrame_[i], linha++, 1);
    grade->addWidget(lblFrame_[0], 7, 1);
    grade->addWidget(lblFrame_[2], 8, 1);
    grade->addWidget(cmdOk_, 9, 1, Qt::AlignRight);

    // Load: centred below the middle of the screen; captions with the year
    // and the version.
    Centraliza_Form(this);
    setWindowTitle(QStringLiteral("Sobre a VORN ") + AnoExercicioAtual);
    lblFrame_[1]->setText(lblFrame_[1]->text() + AnoExercicioAtual);
    lblFrame_[2]->setText(Texto_Versao(Versao_Programa, Data_Versao));
    lbltr2000_->setText(QStringLiteral("VORN ") + AnoExercicioAtual);
}

void frmSobre::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        accept();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

bool frmSobre::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lblFrame_[0] && evento->type() == QEvent::MouseButtonRelease) {
        Executa_Operacao([this] { Abre_Documento(lblFrame_[0]->text()); });
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

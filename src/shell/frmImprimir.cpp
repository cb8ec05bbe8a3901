#include "frmImprimir.h"

#include "platform/print/escolha.h"
#include "platform/print/impressora_qt.h"
#include "shell/formularios.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/preferencias.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmImprimir::frmImprimir(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblImprimindo_(new QLabel(QStringLiteral("Imprimindo..."), this)),
      cmdCancelar_(new QPushButton(QStringLiteral("&Cancelar"), this)), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("frmImprimir"));
    lblImprimindo_->setObjectName(QStringLiteral("lblImprimindo"));
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    setModal(true);
    auto* leiaute = new QVBoxLayout(this);
    leiaute->addWidget(lblImprimindo_, 0, Qt::AlignCenter);
    leiaute->addWidget(cmdCancelar_, 0, Qt::AlignCenter);
    leiaute->setSizeConstraint(QLayout::SetFixedSize);
    cmdCancelar_->setDefault(true);
    cmdCancelar_->setAutoDefault(true);
    // The hourglass over the window, the arrow over Cancel.
    setCursor(Qt::WaitCursor);
    cmdCancelar_->setCursor(Qt::ArrowCursor);

    setWindowTitle(QStringLiteral("Impressão"));
    if (TipoImpressao == ImpressaoPendencias || TipoImpressao == ImpressaoImportacao)
        setWindowTitle(QStringLiteral("Impressão de Pendências"));
    else if (TipoImpressao == ImpressaoRecibo)
        setWindowTitle(QStringLiteral("Impressão do Recibo"));
    // The window alone would be as narrow as its button.
    Largura_Do_Titulo(this);
    CancelaImpressao = false;

    connect(cmdCancelar_, &QPushButton::clicked, this, Protegido(this, &frmImprimir::cancela));
    timer_->setSingleShot(true);
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &frmImprimir::executa);
    timer_->start();
    adjustSize();
    Centraliza_Form(this);
}

void frmImprimir::executa() {
    timer_->stop();
    // A failure that cuts the job short is shown; the window closes all the same.
    Executa_Operacao([] { Executa_Trabalho_Impressao(TipoImpressao); });
    TelaAtual().Ampulheta(false);
    accept();
}

void frmImprimir::cancela() {
    CancelaImpressao = true;
    try {
        Printer().KillDoc();
    } catch (const impressao::Erro&) {
    }
    try {
        Printer().EndDoc();
    } catch (const impressao::Erro&) {
    }
}

void InstalaImpressoraSistema() {
    static impressao::ImpressoraQt sistema;
    Restaura_Impressora_Guardada();
    Avisa_Impressoes_Em_Arquivo();
    DefineImpressora(&sistema);
}

void Avisa_Impressoes_Em_Arquivo() {
    impressao::Documento_Em_Arquivo = [](const QString& arquivo) {
        TelaAtual().Caixa(Texto_Impresso_Em_Arquivo(arquivo), vbInformation, Titulo_Aplicativo);
    };
}

void Restaura_Impressora_Guardada() { impressao::Restaura_Escolha(Le_Preferencias(PreferenciaImpressora)); }

bool Guarda_Impressora_Escolhida() {
    return Grava_Preferencias(PreferenciaImpressora, impressao::Escolha_Guardavel());
}

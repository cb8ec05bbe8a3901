/*
 * Asks for the unit that holds a written declaration and carries out the command named by
 * ModoRecibo on it. The constructor fills the unit list, each entry carrying its path and a flag
 * for removable media, and Unidade_Mudou fits the certificate box to the entry chosen. Ok leaves
 * the work to Executa, which opens the list of written declarations for the program's own place,
 * or else looks for a delivery file at the medium's root to transmit it or read its receipt.
 * Executa's answer decides whether the window closes.
 */
#include "delivery/janelas/frmImprimirRecibo.h"

#include "delivery/cadeia_zol.h"
#include "delivery/recibo_leitura.h"
#include "delivery/transmissao.h"
#include "delivery/unidades.h"
#include "shell/controles.h"
#include "shell/formularios.h"
#include "shell/frmAjuda.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registro_janelas.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int ContextoTransmitir = 6007;
constexpr int ContextoRecibo = 6010;
} // namespace

// The name is looked up in the shared registry of windows, and an unregistered name does nothing,
// without a notice. The pointer owns the dialog the factory returns, so the dialog is destroyed
// once exec ends and keeps no state for the next call.
void Mostra_Janela_Entrega(const QString& nome, QWidget* pai) {
    const auto& janelas = Registro().janelas;
    if (auto it = janelas.find(nome); it != janelas.end()) {
        std::unique_ptr<QDialog> j(it->second(pai));
        j->setWindowModality(Qt::ApplicationModal);
        j->exec();
    }
}

frmImprimirRecibo::frmImprimirRecibo(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmImprimirRecibo"));
    setWindowTitle(QStringLiteral("Imprimir Recibo"));
    // A closed check box is drawn in the dark grey of a closed answer.
    setStyleSheet(QStringLiteral("QLabel, QGroupBox, QCheckBox { font-weight: bold; }"
                                 "QLabel, QGroupBox, QCheckBox:enabled { color: #000080; }"
                                 "QCheckBox:disabled { color: #808080; }"
                                 "QPushButton { font-family: Arial; font-size: 9pt; font-weight: bold; }"));
    auto* raiz = new QVBoxLayout(this);
    auto* Label1 = new QLabel(QStringLiteral("Selecionar a unidade que contém a declaração gravada para entrega à ZOL."));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    raiz->addWidget(Label1);
    auto* fraUnidade = new QGroupBox(QStringLiteral(" Unidade "));
    fraUnidade->setObjectName(QStringLiteral("fraUnidade"));
    auto* fra = new QVBoxLayout(fraUnidade);
    cboUnidade_ = new ListaCaminhos;
    cboUnidade_->setObjectName(QStringLiteral("cboUnidade"));
    fra->addWidget(cboUnidade_);
    chkTransmitirDigital_ = new QCheckBox(QStringLiteral("Transmitir Utilizando Certificação Digital"));
    chkTransmitirDigital_->setObjectName(QStringLiteral("chkTransmitirDigital"));
    fra->addWidget(chkTransmitirDigital_);
    raiz->addWidget(fraUnidade);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    cmdOk_ = new QPushButton(QStringLiteral("&Ok"));
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    auto* cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* cmdAjuda = new QPushButton(QStringLiteral("&Ajuda"));
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    for (QPushButton* b : {cmdOk_, cmdCancelar, cmdAjuda})
        botoes->addWidget(b);
    cmdOk_->setDefault(true);
    raiz->addLayout(botoes);

    const QList<entrega::Unidade> unidades = entrega::Unidades_Entrega();
    // The path and the media flag travel together as a list of two; Unidade_Mudou and Executa test
    // for that size before reading either.
    for (const entrega::Unidade& u : unidades)
        cboUnidade_->addItem(u.texto, QVariantList{u.caminho, u.midia});
    const bool transmissao = ModoRecibo == QLatin1String("Kivmox");
    if (transmissao)
        setWindowTitle(QStringLiteral("Transmitir via Internet"));
    Liga_Ajuda(this, cmdAjuda, transmissao ? ContextoTransmitir : ContextoRecibo);
    connect(cboUnidade_, &QComboBox::currentIndexChanged, this, &frmImprimirRecibo::Unidade_Mudou);
    cboUnidade_->setCurrentIndex(entrega::Unidade_Proposta(unidades));
    // Called directly because setCurrentIndex emits nothing when the proposed unit is already
    // current: the first addItem makes index 0 current, so a proposal of 0 would leave the check
    // box as it was built.
    Unidade_Mudou();
    connect(cmdOk_, &QPushButton::clicked, this, Protegido(this, &frmImprimirRecibo::Ok));
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Dimensiona_Externo(this, 5400, 2900);
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, 5400, 2900); });
    Centraliza_Form(this);
}

// The certificate choice applies to transmission from a removable medium; for the program's own
// place the list window has its own box. The tick is removed at each change of unit, so a choice
// made for one unit does not pass to the next.
void frmImprimirRecibo::Unidade_Mudou() {
    const QVariantList u = cboUnidade_->currentData().toList();
    const bool midia = u.size() == 2 && u[1].toBool();
    const bool mostra = ModoRecibo == QLatin1String("Kivmox") && midia;
    chkTransmitirDigital_->setVisible(mostra);
    chkTransmitirDigital_->setEnabled(mostra);
    chkTransmitirDigital_->setChecked(false);
}

void frmImprimirRecibo::Ok() {
    // Disabled while Executa runs, so a second click cannot start the same work again. It comes
    // back only when the window stays open.
    cmdOk_->setEnabled(false);
    if (Executa())
        accept();
    else
        cmdOk_->setEnabled(true);
}

// Returns true to close the window, which includes the cases where a message told the user that
// nothing could be done. False comes from an unreadable unit that the user chose not to try again.
bool frmImprimirRecibo::Executa() {
    const QVariantList u = cboUnidade_->currentData().toList();
    if (u.size() != 2)
        return true;
    const QString caminho = u[0].toString();
    if (!u[1].toBool()) {
        Mostra_Janela_Entrega(QStringLiteral("frmMostraDclaGerada"), this);
        return true;
    }
    QDir raiz(caminho);
    if (!raiz.exists()) {
        // On a retry the method starts over from the list's current entry, so the folder is tested
        // afresh and the question returns for as long as the unit cannot be read and the user
        // keeps retrying.
        const int r = Trata_Erro_Arquivo(71, QStringLiteral("Disk not ready"));
        return r == vbRetry || r == vbYes ? Executa() : false;
    }
    QString dec;
    // The first match in name order is taken and the rest are ignored: with "a.dec" and "b.DEC" at
    // the root, "a.dec" is used. Subfolders are not searched.
    for (const QString& a : raiz.entryList(QDir::Files, QDir::Name))
        if (a.endsWith(QLatin1String(".dec"), Qt::CaseInsensitive)) {
            dec = a;
            break;
        }
    if (ModoRecibo == QLatin1String("Kivmox")) {
        entrega::JanelaTransmissao j;
        j.identificador = qintptr(winId());
        j.certificado = chkTransmitirDigital_->isChecked();
        j.mostraKivmox = [this] { Mostra_Janela_Entrega(QStringLiteral("frmKivmox"), this); };
        setEnabled(false);
        // With no delivery file found, the root itself, ending in a slash, is passed in place of a
        // file name. The window is disabled around the call so that it takes no input meanwhile.
        entrega::TransmiteDeclaracao(dec.isEmpty() ? raiz.path() + QLatin1Char('/') : raiz.filePath(dec), j, QString());
        setEnabled(true);
        return true;
    }
    if (ModoRecibo != QLatin1String("Recibo"))
        return true;
    if (dec.isEmpty()) {
        Mensagem(QStringLiteral("991200"), vbCritical, entrega::TituloRecibo);
        return true;
    }
    // The file is checked before its receipt is looked for, so a delivery file that does not pass
    // gets its own message and not the one about a declaration still to be transmitted.
    if (!entrega::Verifica_Arquivo_DEC(raiz.filePath(dec))) {
        Mensagem(QStringLiteral("991206"), vbCritical, entrega::TituloRecibo);
        return true;
    }
    // A ".bin" receipt counts as one here too: the reader accepts it.
    if (!entrega::Arquivo_Recibo(raiz.path(), dec).isEmpty())
        entrega::LerRecibo(raiz.path(), true);
    else
        TelaAtual().Caixa(QStringLiteral("O Recibo será impresso somente após a transmissão da declaração."),
                          vbExclamation, entrega::TituloRecibo);
    return true;
}

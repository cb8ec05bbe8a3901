/*
 * Lets the user pick declarations from a list and hands their identifiers to the modal
 * frmConfirmaGerar, where the verifying and writing take place. The constructor loads the list
 * into a model and makes the buttons follow the grid's selection. Control then goes one of two
 * ways in exec: the list is shown and Ok collects the selected rows, or the open declaration goes
 * straight on. Both ways meet in Confirma, so the list itself writes nothing.
 */
#include "delivery/janelas/frmGerar_Decla.h"

#include "declaration/frmAbrir_Decla.h"
#include "delivery/janelas/frmConfirmaGerar.h"
#include "platform/db/banco.h"
#include "shell/formularios.h"
#include "shell/mensagens.h"
#include "shell/frmAjuda.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int ContextoAjudaGravar = 6006;
}

frmGerar_Decla::frmGerar_Decla(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmGerar_Decla"));
    setWindowTitle(QStringLiteral("Gravar Declaração para Entrega à ZOL"));
    auto* raiz = new QVBoxLayout(this);
    auto* Label1 = new QLabel(QStringLiteral("Selecionar as declarações a serem gravadas:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    raiz->addWidget(Label1);
    grdMEK_ = Nova_Grade_Selecao(QStringLiteral("grdMEK"));
    // A view does not take ownership of its model, so the dialog is made the parent and deletes
    // it.
    declaracoes_ = new QStandardItemModel(this);
    raiz->addWidget(grdMEK_, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    cmdOK_ = new QPushButton(QStringLiteral("&Ok"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdTodas_ = new QPushButton(QStringLiteral("&Todas"));
    cmdTodas_->setObjectName(QStringLiteral("cmdTodas"));
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"));
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    auto* cmdAjuda = new QPushButton(QStringLiteral("&Ajuda"));
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    for (QPushButton* b : {cmdOK_, cmdTodas_, cmdCancelar_, cmdAjuda}) {
        // Push buttons in a dialog are auto-default unless told otherwise; the focused one would
        // then take Enter from the button that Selecao_Mudou chose as default.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    try {
        Carrega_Grade_Declaracoes(declaracoes_);
    } catch (const db::Erro& e) {
        // What failed, not that the command did not happen: from the tool bar the window
        // goes on to write the open declaration without its list.
        Avisa_Falha(Ha_Feito() ? Diz_O_Feito(Texto_Erro_Banco(e))
                               : QStringLiteral("Erro em Gravar a Declaração\rErro numero: %1\r%2")
                                     .arg(e.Number())
                                     .arg(Motivo_Da_Falha(e)),
                    Titulo_Aplicativo);
    }
    // The model goes in even after a failed load, and before the connection below: setModel gives
    // the view a new selection model, so a connection made earlier would not follow this list.
    grdMEK_->setModel(declaracoes_);
    Configura_Grade_Declaracoes(grdMEK_);
    Liga_Ajuda(this, cmdAjuda, ContextoAjudaGravar);
    connect(grdMEK_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Protegido(this, &frmGerar_Decla::Selecao_Mudou));
    connect(grdMEK_, &QTableView::activated, this, Protegido([this] {
        if (cmdOK_->isEnabled())
            Ok();
    }));
    connect(cmdOK_, &QPushButton::clicked, this, Protegido(this, &frmGerar_Decla::Ok));
    connect(cmdTodas_, &QPushButton::clicked, this, Protegido(this, &frmGerar_Decla::Todas));
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    Selecao_Mudou();
    Dimensiona_Externo(this, 10515, 3420);
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, 10515, 3420); });
    Centraliza_Form(this);
}

// Accepted is returned on the toolbar's path whatever the confirmation did, so the result does not
// tell whether a file was written.
int frmGerar_Decla::exec() {
    if (!Gravando_Declaracao_Aberta)
        return QDialog::exec();
    // The toolbar's path: the open declaration goes to the confirmation at once and
    // the list is never shown.
    const qint32 id = Declaracao_Atual.In_Declaracao;
    // This selection does not decide what is written: the identifier comes from Declaracao_Atual,
    // so the confirmation runs even when the list failed to load or lacks the declaration.
    for (int r = 0; r < declaracoes_->rowCount(); ++r)
        if (Id_Da_Linha(declaracoes_, r) == id)
            grdMEK_->selectRow(r);
    TelaAtual().Ampulheta(true);
    Confirma({id});
    TelaAtual().Ampulheta(false);
    return QDialog::Accepted;
}

void frmGerar_Decla::Selecao_Mudou() {
    const bool alguma = grdMEK_->selectionModel()->hasSelection();
    cmdOK_->setEnabled(alguma);
    cmdOK_->setDefault(alguma);
    cmdCancelar_->setDefault(!alguma);
}

// Works as a toggle with its limit at two rows. In a list of five, two selected rows are cleared,
// while none or one leads to all five selected.
void frmGerar_Decla::Todas() {
    if (grdMEK_->selectionModel()->selectedRows().size() >= 2)
        grdMEK_->clearSelection();
    else
        grdMEK_->selectAll();
}

void frmGerar_Decla::Ok() {
    QList<qint32> ids;
    for (const QModelIndex& i : grdMEK_->selectionModel()->selectedRows())
        ids << Id_Da_Linha(declaracoes_, i.row());
    Confirma(ids);
    // The dialog stays open after the confirmation; with the selection dropped, Ok is disabled
    // until the user chooses again.
    grdMEK_->clearSelection();
    Selecao_Mudou();
}

void frmGerar_Decla::Confirma(const QList<qint32>& declaracoes) {
    if (declaracoes.isEmpty())
        return;
    frmConfirmaGerar confirmacao(declaracoes, this);
    confirmacao.exec();
}

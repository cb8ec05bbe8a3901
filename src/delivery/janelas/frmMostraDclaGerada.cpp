/*
 * Lists the declarations already written under the program's folder and, for the rows chosen,
 * transmits them or reads their receipts, as ModoRecibo tells. Preenche loads the records into
 * linhas_ and a readable copy into modelo_, and the two must keep the same row order because a
 * grid row is used as the index into both. Ok runs Percorre_Selecionadas over the choice and
 * afterwards sets the buttons again. An empty list is announced once the window is on screen, and
 * the window then closes itself.
 */
#include "delivery/janelas/frmMostraDclaGerada.h"

#include "data/banco_dados.h"
#include "delivery/janelas/frmImprimirRecibo.h"
#include "delivery/recibo_leitura.h"
#include "delivery/transmissao.h"
#include "shell/controles.h"
#include "shell/formularios.h"
#include "shell/frmAjuda.h"
#include "shell/janela_ocupada.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"
#include "shell/protecao.h"
#include "shell/twips.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace entrega;

frmMostraDclaGerada::frmMostraDclaGerada(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmMostraDclaGerada"));
    const bool transmissao = ModoRecibo == QLatin1String("Kivmox");
    setWindowTitle(transmissao ? QStringLiteral("Transmitir via Internet - Declarações gravadas para entrega à ZOL")
                               : QStringLiteral("Imprimir Recibo - Declarações gravadas para entrega à ZOL"));
    auto* raiz = new QVBoxLayout(this);
    auto* LblInformativo = new QLabel(transmissao
                                          ? QStringLiteral("Selecionar as declarações a serem transmitidas.")
                                          : QStringLiteral("Selecionar as declarações para impressão do recibo."));
    LblInformativo->setObjectName(QStringLiteral("LblInformativo"));
    raiz->addWidget(LblInformativo);
    Grid_ = Nova_Grade_Selecao(QStringLiteral("Grid"));
    Grid_->verticalHeader()->hide();
    // One line to a declaration: a text longer than its column ends in "...".
    Grid_->setWordWrap(false);
    modelo_ = new QStandardItemModel(0, CG_Colunas, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("CNPJ"), QStringLiteral("Nome Empresarial"), QStringLiteral("Tipo"),
                                        QStringLiteral("Ano-calendário"), QStringLiteral("Situação"),
                                        QStringLiteral("Data"), QStringLiteral("Arquivo Texto"),
                                        QStringLiteral("In_Retificadora"), QStringLiteral("Versao_Banco"),
                                        QStringLiteral("Transmitida")});
    Grid_->setModel(modelo_);
    // Needed for the path column, which is elided in the middle; the other columns keep the view's
    // normal drawing.
    Grid_->setItemDelegateForColumn(CG_Caminho, new DelegadoCaminho(Grid_));
    // Columns can be hidden only once the model is set, as the view has no columns before that.
    // The two hidden ones stay in the model so that its column numbers match those of the records.
    Grid_->setColumnHidden(CG_Retificadora, true);
    Grid_->setColumnHidden(CG_Versao, true);
    raiz->addWidget(Grid_, 1);
    auto* baixo = new QHBoxLayout;
    chkTransmitirDigital_ = new QCheckBox(QStringLiteral("Transmitir Utilizando Certificação Digital"));
    chkTransmitirDigital_->setObjectName(QStringLiteral("chkTransmitirDigital"));
    // In receipt mode the box is neither shown nor enabled, and Percorre_Selecionadas reads it
    // only when transmitting.
    chkTransmitirDigital_->setVisible(transmissao);
    chkTransmitirDigital_->setEnabled(transmissao);
    baixo->addWidget(chkTransmitirDigital_);
    baixo->addStretch(1);
    cmdOk_ = new QPushButton(QStringLiteral("&Ok"));
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdTodas_ = new QPushButton(QStringLiteral("&Todas"));
    cmdTodas_->setObjectName(QStringLiteral("cmdTodas"));
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"));
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAjuda_ = new QPushButton(QStringLiteral("&Ajuda"));
    cmdAjuda_->setObjectName(QStringLiteral("cmdAjuda"));
    for (QPushButton* b : {cmdOk_, cmdTodas_, cmdCancelar_, cmdAjuda_}) {
        // Keeps focus from changing the default button, which Selecao_Mudou moves between Ok and
        // Cancelar.
        b->setAutoDefault(false);
        baixo->addWidget(b);
    }
    raiz->addLayout(baixo);
    Liga_Ajuda(this, cmdAjuda_, transmissao ? 6007 : 6010);
    // Must follow setModel, which replaces the selection model. Preenche runs after the
    // connections, and its own call to Selecao_Mudou sets the first state of the buttons.
    connect(Grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmMostraDclaGerada::Selecao_Mudou);
    connect(Grid_, &QTableView::doubleClicked, this, Protegido([this] {
        if (cmdOk_->isEnabled())
            Ok();
    }));
    connect(cmdOk_, &QPushButton::clicked, this, Protegido(this, &frmMostraDclaGerada::Ok));
    connect(cmdTodas_, &QPushButton::clicked, this, Protegido(this, &frmMostraDclaGerada::Todas));
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    Preenche();
    Dimensiona_Externo(this, 10515, 4200);
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, 10515, 4200); });
    Centraliza_Form(this);
}

// Ok and Todas are closed first and opened again according to what was loaded. Existing rows are
// removed before the new ones go in, so running it again does not double the list.
void frmMostraDclaGerada::Preenche() {
    cmdOk_->setEnabled(false);
    cmdTodas_->setEnabled(false);
    linhas_ = CarregaDeclaracoesGravadas(PastaPrograma);
    modelo_->removeRows(0, modelo_->rowCount());
    for (const DeclaracaoGravada& l : linhas_) {
        QList<QStandardItem*> itens;
        for (int c = 0; c < CG_Colunas; ++c) {
            QString t = l[size_t(c)];
            // The type is stored as a code: "0" reads as Original and anything else, an empty
            // value included, as Retificadora. Other columns are formatted only when they hold
            // something. The changed text goes to the grid alone; linhas_ keeps the stored values,
            // which is why later code still compares with "0".
            if (c == CG_Tipo)
                t = t == QLatin1String("0") ? QStringLiteral("Original") : QStringLiteral("Retificadora");
            else if (!t.isEmpty())
                t = Formata_Coluna_Lista(c, t);
            itens << new QStandardItem(t);
        }
        // The model takes ownership of the items, so nothing here deletes them.
        modelo_->appendRow(itens);
    }
    cmdTodas_->setEnabled(!linhas_.isEmpty());
    // Widths are fitted to the contents first because the step after it only narrows: if the limit
    // came to 300 pixels, a column of 420 would shrink to 300 and one of 180 would stay at 180.
    Grid_->resizeColumnsToContents();
    // The company's name as every list of declarations shows it: in a column of the same
    // width, a longer name cut with "..." and read whole in its tool tip.
    // The file's path, under a long program folder, the same: its column as wide as the
    // name's, the path elided in the middle.
    for (const int coluna : {CG_Nome, CG_Caminho})
        Grid_->setColumnWidth(coluna, qMin(Grid_->columnWidth(coluna), Twips_Em_Pixels(LarguraNomeListas)));
    Selecao_Mudou();
}

void frmMostraDclaGerada::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A window can receive more than one show event; the flag keeps the notice from being
    // repeated.
    if (linhas_.isEmpty() && !vazia_avisada_) {
        vazia_avisada_ = true;
        // The list closes whether or not the message could be read.
        QTimer::singleShot(0, this, [this] {
            Executa_Operacao([this] { Mensagem(QStringLiteral("001205"), vbCritical, windowTitle()); });
            reject();
        });
    }
}

// With a selection Enter means Ok; without one Ok is disabled and Enter falls to Cancelar.
void frmMostraDclaGerada::Selecao_Mudou() {
    const bool alguma = Grid_->selectionModel()->hasSelection();
    cmdOk_->setEnabled(alguma);
    cmdOk_->setDefault(alguma);
    cmdCancelar_->setDefault(!alguma);
}

// Clears only when the whole list is selected. With five rows, five selected are cleared, while
// four become five.
void frmMostraDclaGerada::Todas() {
    if (Grid_->selectionModel()->selectedRows().size() == modelo_->rowCount())
        Grid_->clearSelection();
    else
        Grid_->selectAll();
}

void frmMostraDclaGerada::Ok() {
    Percorre_Selecionadas();
    // The busy guard in Percorre_Selecionadas has gone out of scope by now, so the states set here
    // are the ones that last, and they follow the list and the selection as they stand after the
    // work.
    cmdTodas_->setEnabled(!linhas_.isEmpty());
    Selecao_Mudou();
}

// Each row chosen transmitted or its receipt printed, the window's buttons held until
// the last is done.
void frmMostraDclaGerada::Percorre_Selecionadas() {
    // Kept in a named variable so that it lives to the end of the method; an unnamed temporary
    // would be destroyed at once, before the first row.
    const JanelaOcupada ocupada(this, {cmdOk_, cmdTodas_, cmdCancelar_, cmdAjuda_});
    // Row numbers are copied out before the work starts, so the loop does not depend on the
    // selection staying the same while other windows are open.
    QList<int> selecionadas;
    for (const QModelIndex& i : Grid_->selectionModel()->selectedRows())
        selecionadas << i.row();
    // With no row selected, the row that holds the cursor is taken; with neither, the loop has
    // nothing to do.
    if (selecionadas.isEmpty() && Grid_->currentIndex().isValid())
        selecionadas << Grid_->currentIndex().row();
    const bool transmissao = ModoRecibo == QLatin1String("Kivmox");
    for (int r : selecionadas) {
        // A reference and not a copy: the mark set after a transmission has to reach linhas_,
        // where a later pass reads it.
        DeclaracaoGravada& l = linhas_[r];
        const QString pasta = QFileInfo(l[CG_Caminho]).absolutePath();
        if (transmissao) {
            JanelaTransmissao j;
            j.identificador = qintptr(winId());
            j.certificado = chkTransmitirDigital_->isChecked();
            j.mostraKivmox = [this] { Mostra_Janela_Entrega(QStringLiteral("frmKivmox"), this); };
            // The window takes no input during the transmission and is enabled again before the
            // next row, so rows are handled strictly one after another.
            setEnabled(false);
            const bool ok = TransmiteDeclaracao(l[CG_Caminho], j, Texto_Declaracao_Transmissao(l));
            setEnabled(true);
            if (ok) {
                // The record and the grid are both updated, because the list is not loaded again.
                // A row that was not transmitted keeps its old value, and the loop goes on to the
                // next.
                l[CG_Transmitida] = QStringLiteral("Sim");
                modelo_->item(r, CG_Transmitida)->setText(l[CG_Transmitida]);
            }
        } else if (l[CG_Transmitida].toUpper() != QStringLiteral("NÃO")) {
            // Reached by any value other than "NÃO" after upper-casing, so both "Sim" and an empty
            // value lead here. The reader gets the folder of the declaration's file, not the file
            // itself.
            LerRecibo(pasta);
        } else {
            // Not yet transmitted, so there is no receipt to print. The notice names the
            // declaration because several rows may be chosen; for an original the middle line
            // stays empty. The remaining rows are still handled.
            TelaAtual().Caixa(QStringLiteral("CNPJ: ") + Formata_Arroba(l[CG_CNPJ], QLatin1String(MascaraCNPJ)) +
                                  QStringLiteral("\r\n\r\n") +
                                  (l[CG_Tipo] != QLatin1String("0") ? QStringLiteral("Retificadora") : QString()) +
                                  QStringLiteral("\r\n\r\nO Recibo será impresso somente após a transmissão da declaração."),
                              vbCritical, windowTitle());
        }
    }
}

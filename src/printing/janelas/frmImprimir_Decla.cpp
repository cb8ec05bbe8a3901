/*
 * Lets the user choose declarations, or folders of a single one, and starts the print run on that
 * choice. Selection signals from the two grids and the check box keep the Ok button and the folder
 * list in step with what is selected. The choice reaches the run through shared variables:
 * DeclaracoesImpressao, PastasImpressao and ImprimeDeclaracaoCompleta. Ok fills all three before
 * it opens the progress window, which must happen for every run because that window clears the
 * last of them when it ends. Database failures are caught and shown within the window.
 */
#include "printing/janelas/frmImprimir_Decla.h"

#include "data/banco_dados.h"
#include "declaration/frmAbrir_Decla.h"
#include "printing/execucao.h"
#include "printing/janelas/frmMsgImpressao.h"
#include "printing/selecao.h"
#include "shell/fichas_declaracao.h"
#include "shell/formularios.h"
#include "shell/frmAjuda.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Outer sizes of the window. At 15 twips to the pixel, 10515 is 701 pixels wide and 3420 is 228
// high. The first height is for opening, the second for when "Declaração completa" is ticked
// again, and the third makes room for the folder list.
constexpr double LarguraTwips = 10515;
constexpr double AlturaTwips = 3420;
constexpr double AlturaCompletaTwips = 3810;
constexpr double AlturaPastasTwips = 6550;
// The help topic of the window ("Imprimir Declaração").
constexpr int ContextoAjudaImprimir = 9413;

// After work the file holds (a declaration printed, a sheet saved as the command began),
// the box says what was done and names the step that failed.
void Mostra_Erro(int numero, const QString& descricao) {
    Avisa_Falha(Ha_Feito() ? Diz_O_Feito(descricao)
                           : QStringLiteral("Erro em frmImprimir_Decla\nErro numero: %1\n%2").arg(numero).arg(descricao),
                Titulo_Aplicativo);
}

} // namespace

frmImprimir_Decla::frmImprimir_Decla(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmImprimir_Decla"));
    setWindowTitle(QStringLiteral("Imprimir Declaração"));
    auto* raiz = new QVBoxLayout(this);
    auto* Label1 = new QLabel(QStringLiteral("Selecionar as declarações a serem impressas:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    raiz->addWidget(Label1);
    grdImpressao_ = Nova_Grade_Selecao(QStringLiteral("grdImpressao"));
    declaracoes_ = new QStandardItemModel(this);
    raiz->addWidget(grdImpressao_, 1);

    auto* baixo = new QHBoxLayout;
    auto* aviso = new QVBoxLayout;
    auto* lblAviso = new QLabel(
        QStringLiteral("Para imprimir partes da declaração selecionada, desmarcar o item  "
                       "\"Declaração Completa\"     e, a seguir, selecionar as pastas "
                       "desejadas."));
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);
    aviso->addWidget(lblAviso);
    chkdeclaracaoCompleta_ = new QCheckBox(QStringLiteral("Declaração completa"));
    chkdeclaracaoCompleta_->setObjectName(QStringLiteral("chkdeclaracaoCompleta"));
    aviso->addWidget(chkdeclaracaoCompleta_);
    baixo->addLayout(aviso, 1);
    cmdOk_ = new QPushButton(QStringLiteral("&Ok"));
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdTodas_ = new QPushButton(QStringLiteral("&Todas"));
    cmdTodas_->setObjectName(QStringLiteral("cmdTodas"));
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"));
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    auto* cmdAjuda = new QPushButton(QStringLiteral("&Ajuda"));
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    for (QPushButton* b : {cmdOk_, cmdTodas_, cmdCancelar_, cmdAjuda}) {
        // Qt makes push buttons in a dialog auto-default, so the focused one would take over
        // Enter. With that off, Ok_Ligado alone decides which button is the default.
        b->setAutoDefault(false);
        baixo->addWidget(b, 0, Qt::AlignBottom);
    }
    raiz->addLayout(baixo);

    grdPastas_ = Nova_Grade_Selecao(QStringLiteral("grdPastas"));
    grdPastas_->horizontalHeader()->setStretchLastSection(true);
    grdPastas_->verticalHeader()->hide();
    pastas_ = new QStandardItemModel(0, 1, this);
    pastas_->setHorizontalHeaderLabels({QStringLiteral("Pastas")});
    // The model is set here, well before the connections below, because a view gets its selection
    // model along with its model.
    grdPastas_->setModel(pastas_);
    raiz->addWidget(grdPastas_, 1);

    // Rows left by a run that never reached "Cancelar" describe nothing of this one.
    try {
        Limpa_TabImpress();
        Carrega_Grade_Declaracoes(declaracoes_);
    } catch (const db::Erro& e) {
        Mostra_Erro(e.Number(), Texto_Erro_Banco(e));
    }
    // The model is attached even after a failed load, so the window still opens, with whatever
    // rows were read. It must also come before the connects on selectionModel().
    grdImpressao_->setModel(declaracoes_);
    Configura_Grade_Declaracoes(grdImpressao_);
    grdPastas_->setFont(grdImpressao_->font());
    grdPastas_->verticalHeader()->setDefaultSectionSize(
        grdImpressao_->verticalHeader()->defaultSectionSize());
    ImprimeDeclaracaoCompleta = true;
    PastasImpressao.clear();

    // Ticked before the toggled signal is connected, so Completa_Mudou does not run during
    // construction; it would switch Ok on with nothing chosen.
    chkdeclaracaoCompleta_->setChecked(true);
    chkdeclaracaoCompleta_->setEnabled(false);
    grdPastas_->setEnabled(false);
    grdPastas_->hide();
    Ok_Ligado(false);

    Liga_Ajuda(this, cmdAjuda, ContextoAjudaImprimir);
    connect(grdImpressao_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Protegido(this, &frmImprimir_Decla::Linha_Mudou));
    connect(grdImpressao_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Protegido(this, &frmImprimir_Decla::Selecao_Mudou));
    connect(grdPastas_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Protegido(this, &frmImprimir_Decla::Habilita_Ok_Pastas));
    connect(grdPastas_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Protegido(this, &frmImprimir_Decla::Habilita_Ok_Pastas));
    connect(chkdeclaracaoCompleta_, &QCheckBox::toggled, this, Protegido(this, &frmImprimir_Decla::Completa_Mudou));
    connect(cmdOk_, &QPushButton::clicked, this, Protegido(this, &frmImprimir_Decla::Ok));
    connect(cmdTodas_, &QPushButton::clicked, this, Protegido(this, &frmImprimir_Decla::Todas));
    connect(cmdCancelar_, &QPushButton::clicked, this, Protegido(this, &frmImprimir_Decla::Cancelar));

    Dimensiona_Externo(this, LarguraTwips, AlturaTwips);
    // The outer size includes the frame, so it is applied again when the frame changes, with the
    // height that suits the folder list being shown or not.
    Ao_Mudar_Moldura(this, [this] {
        Dimensiona_Externo(this, LarguraTwips,
                           grdPastas_->isVisibleTo(this) ? AlturaPastasTwips : AlturaTwips);
    });
    Centraliza_Form(this);
    grdImpressao_->setFocus();
}

// Qt's selectedRows() counts a row only when all its columns are selected, so the grid has to
// select whole rows.
int frmImprimir_Decla::Selecionadas() const {
    return int(grdImpressao_->selectionModel()->selectedRows().size());
}

QList<int> frmImprimir_Decla::Linhas_Selecionadas(const QTableView* grade) const {
    QList<int> linhas;
    for (const QModelIndex& i : grade->selectionModel()->selectedRows())
        linhas << i.row();
    // Qt promises no order for selected rows. Sorting makes declarations print in grid order,
    // whatever the order of the clicks.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Moves the default mark along with the enabled state, so that a disabled Ok is not left as the
// default button.
void frmImprimir_Decla::Ok_Ligado(bool ligado) {
    cmdOk_->setEnabled(ligado);
    cmdOk_->setDefault(ligado);
    cmdCancelar_->setDefault(!ligado);
}

void frmImprimir_Decla::Linha_Mudou() {
    const int n = Selecionadas();
    if (n == 0) {
        Ok_Ligado(false);
    } else if (n == 1) {
        PastasImpressao.clear();
        Ok_Ligado(true);
        // Ticks the box again. If it was clear, this raises Completa_Mudou, which also hides the
        // folders of the previous declaration.
        Habilita_Declaracao_Completa();
    } else {
        Ok_Ligado(true);
    }
}

void frmImprimir_Decla::Selecao_Mudou() {
    const int n = Selecionadas();
    if (n == 1)
        return Linha_Mudou();
    Habilita_Declaracao_Completa();
    // Must stay after Habilita_Declaracao_Completa: ticking the box can switch Ok on through
    // Completa_Mudou, and with no rows selected this line switches it off again.
    Ok_Ligado(n >= 2);
}

void frmImprimir_Decla::Habilita_Declaracao_Completa() {
    PastasImpressao.clear();
    // Folders can be picked for a single declaration only; with none or several selected, the box
    // stays ticked and locked.
    chkdeclaracaoCompleta_->setEnabled(Selecionadas() == 1);
    // Any change of the declarations chosen goes back to the whole declaration.
    chkdeclaracaoCompleta_->setChecked(true);
}

// Switches between whole declaration and chosen folders. Ticking drops the folder choice and hides
// the list; clearing loads the folders of the selected declaration and keeps Ok off until one is
// picked.
void frmImprimir_Decla::Completa_Mudou(bool marcada) {
    if (marcada) {
        ImprimeDeclaracaoCompleta = true;
        grdPastas_->setEnabled(false);
        PastasImpressao.clear();
        grdPastas_->clearSelection();
        grdPastas_->hide();
        Dimensiona_Externo(this, LarguraTwips, AlturaCompletaTwips);
        // Ok goes on without counting the declarations. The user can reach the box only with one
        // selected, and the code that ticks it with none selected sets Ok again afterwards.
        Ok_Ligado(true);
        return;
    }
    Ok_Ligado(false);
    ImprimeDeclaracaoCompleta = false;
    // The folders follow the declaration selected, which is the one "Ok" prints.
    const QList<int> linhas = Linhas_Selecionadas(grdImpressao_);
    if (linhas.isEmpty())
        return;
    try {
        Carrega_Pastas_Impressao(Id_Da_Linha(declaracoes_, linhas.first()));
    } catch (const db::Erro& e) {
        Mostra_Erro(e.Number(), Texto_Erro_Banco(e));
        // After a failed load the box stays clear, the folder list stays hidden and Ok stays off.
        return;
    }
    grdPastas_->setEnabled(true);
    grdPastas_->show();
    Dimensiona_Externo(this, LarguraTwips, AlturaPastasTwips);
}

// Makes the declaration current, builds its sheets and prepares the work table before reading the
// folders back from it; that order has to be kept. Throws db::Erro, which Completa_Mudou catches.
void frmImprimir_Decla::Carrega_Pastas_Impressao(qint32 id) {
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), db::dbOpenSnapshot,
        {id});
    Carrega_Declaracao_Atual(rs);
    Monta_Fichas_Declaracao();
    Prepara_TabImpress(id);
    // Remembered so that Ok resolves the folder rows against the declaration they were listed for.
    declaracaoPastas_ = id;
    // Keeps the selection model silent until the method returns, so emptying and refilling the
    // list does not run Habilita_Ok_Pastas on a half-built list.
    const QSignalBlocker bloqueio(grdPastas_->selectionModel());
    pastas_->removeRows(0, pastas_->rowCount());
    // Ok hands over row numbers, not names, so the rows must keep the order Pastas_TabImpress
    // gives them.
    for (const PastaTabImpress& p : Pastas_TabImpress(id)) {
        auto* item = new QStandardItem(p.nome);
        item->setEditable(false);
        pastas_->appendRow(item);
    }
    grdPastas_->clearSelection();
}

// With the box clear, Ok follows the folder selection. With a folder picked or the box ticked, Ok
// is switched on if a declaration is selected and is otherwise left as it was.
void frmImprimir_Decla::Habilita_Ok_Pastas() {
    const int f = int(grdPastas_->selectionModel()->selectedRows().size());
    if (f > 0 || chkdeclaracaoCompleta_->isChecked()) {
        if (Selecionadas() != 0)
            Ok_Ligado(true);
    } else {
        Ok_Ligado(false);
    }
}

void frmImprimir_Decla::Ok() {
    if (!cmdOk_->isEnabled())
        return;
    const bool completa = chkdeclaracaoCompleta_->isChecked();
    try {
        DeclaracoesImpressao.clear();
        for (const int linha : Linhas_Selecionadas(grdImpressao_))
            DeclaracoesImpressao << Id_Da_Linha(declaracoes_, linha);
        // The flag is set on both paths because the previous run's progress window left it false.
        if (completa) {
            ImprimeDeclaracaoCompleta = true;
            PastasImpressao.clear();
        } else {
            ImprimeDeclaracaoCompleta = false;
            PastasImpressao =
                Monta_Pastas_Impressao(declaracaoPastas_, Linhas_Selecionadas(grdPastas_));
        }
        {
            // exec() returns only once the run has ended, finished or cancelled. The braces
            // destroy the progress window before the folder marks are dealt with.
            frmMsgImpressao progresso(this);
            progresso.exec();
        }
        if (!completa)
            Desmarca_Pastas_Impressao(declaracaoPastas_);
    } catch (const db::Erro& e) {
        Mostra_Erro(e.Number(), Texto_Erro_Banco(e));
    }
}

// Works as a toggle: it selects all the declarations, or clears the selection when all are already
// selected. The box is ticked first because that can switch Ok on, and each branch then sets Ok
// for itself. In a list of one row, selecting all counts as a single choice, so Selecao_Mudou
// enables the box again.
void frmImprimir_Decla::Todas() {
    cmdTodas_->setEnabled(false);
    const QModelIndex atual = grdImpressao_->currentIndex();
    chkdeclaracaoCompleta_->setChecked(true);
    chkdeclaracaoCompleta_->setEnabled(false);
    const int linhas = declaracoes_->rowCount();
    if (Selecionadas() != linhas) {
        PastasImpressao.clear();
        grdImpressao_->selectAll();
        Ok_Ligado(true);
    } else {
        grdImpressao_->clearSelection();
        Ok_Ligado(false);
    }
    // Puts the current row back where the user had it; NoUpdate leaves the selection just made
    // untouched.
    if (atual.isValid())
        grdImpressao_->selectionModel()->setCurrentIndex(atual, QItemSelectionModel::NoUpdate);
    grdImpressao_->setFocus();
    cmdTodas_->setEnabled(true);
}

void frmImprimir_Decla::Cancelar() {
    // The window closes all the same, and the work table is emptied again as it next
    // opens: what failed is told by its first line, with no advice to repeat a closing
    // that is done (nor a print an earlier Ok did).
    try {
        Etapa(QStringLiteral("fechar a janela de impressão"), [] { Limpa_TabImpress(); });
    } catch (const db::Erro& e) {
        Mostra_Erro(e.Number(), Motivo_Da_Falha(e));
    }
    // Calls the base class directly: this class's own reject() leads back to Cancelar and would
    // recurse.
    QDialog::reject();
}

// Esc arrives here. The override is not a slot connected through Protegido, so it is wrapped in
// Executa_Operacao itself.
void frmImprimir_Decla::reject() {
    Executa_Operacao([&] {
        if (cmdCancelar_->isEnabled())
            Cancelar();
    });
}

// Enter is consumed here, even with Ok disabled. Passed on to QDialog, it would press the default
// button, which is Cancel while Ok is off.
void frmImprimir_Decla::keyPressEvent(QKeyEvent* evento) {
    Executa_Operacao([&] {
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
            if (cmdOk_->isEnabled()) {
                cmdOk_->setFocus();
                Ok();
            }
            return;
        }
        QDialog::keyPressEvent(evento);
    });
}

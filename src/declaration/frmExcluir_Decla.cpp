/*
 * Lets the user pick declarations in a grid and deletes them after confirmation, one by one or all
 * at once. The grid window keeps the chosen rows in order of selection, and its ok() hands their
 * ids and names to the confirmation window, runs it modally and reads the list again. The
 * confirmation window walks both lists with contador_, which points at the declaration on show.
 * Each chosen name is registered through A_Fazer before the window opens and released through
 * Dispensa when the user declines it, so a failure can tell which ones remain.
 */
#include "declaration/frmExcluir_Decla.h"

#include "data/banco_dados.h"
#include "declaration/exclusao.h"
#include "declaration/frmAbrir_Decla.h"
#include "shell/controles.h"
#include "shell/formularios.h"
#include "shell/frmAjuda.h"
#include "shell/janela_ocupada.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The help topic of the window ("Excluir Declaração").
constexpr int ContextoAjudaExcluir = 9412;

// The button is created without a parent; the layout it is added to gives it one.
QPushButton* Botao(const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    return b;
}

} // namespace

// Without names, nomes_.value() gives an empty string for every position, and todas() then uses a
// wording that names no one.
frmConfirma_Exclusao::frmConfirma_Exclusao(const QList<qint32>& selecionadas, QWidget* parent)
    : frmConfirma_Exclusao(selecionadas, QStringList(), parent) {}

frmConfirma_Exclusao::frmConfirma_Exclusao(const QList<qint32>& selecionadas, const QStringList& nomes,
                                           QWidget* parent)
    : QDialog(parent), ids_(selecionadas), nomes_(nomes) {
    setObjectName(QStringLiteral("frmConfirma_Exclusao"));
    setWindowTitle(QStringLiteral("Excluir Declaração"));
    auto* raiz = new QVBoxLayout(this);
    auto* quadro = new QGroupBox(QStringLiteral("Excluir declaração"));
    quadro->setObjectName(QStringLiteral("fraExcluir"));
    auto* lq = new QVBoxLayout(quadro);
    // The value labels are kept in no member; their object names are the way to find them again.
    for (const auto& [nome, rotulo] : {std::pair{"lblNome", "Nome Empresarial"}, std::pair{"lblCGC", "CNPJ"},
                                       std::pair{"lblAnoCalendario", "Ano-calendário"}, std::pair{"lblTipo", "Tipo"}}) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QString::fromUtf8(rotulo)));
        // The name as typed, on the lines it needs.
        QLabel* valor = QLatin1String(nome) == QLatin1String("lblNome") ? new RotuloQuebrado : new QLabel;
        valor->setObjectName(QLatin1String(nome));
        linha->addWidget(valor);
        lq->addLayout(linha);
    }
    progresso_ = new QProgressBar;
    progresso_->setVisible(false);
    lq->addWidget(progresso_);
    lblEliminar_ = new QLabel(QStringLiteral("Confirma exclusão?"));
    lblEliminar_->setObjectName(QStringLiteral("lblEliminar"));
    lq->addWidget(lblEliminar_);
    raiz->addWidget(quadro);
    // Pane 0 offers yes and no for a single declaration; pane 1 adds all and cancel for several.
    // Both are built, and the number of ids decides which one is visible.
    for (int p = 0; p < 2; ++p) {
        painel_[p] = new QWidget;
        painel_[p]->setObjectName(QStringLiteral("picBotoes%1").arg(p));
        auto* l = new QHBoxLayout(painel_[p]);
        QPushButton* s = Botao(QStringLiteral("cmdSim%1").arg(p), QStringLiteral("&Sim"));
        sim_[p] = s;
        QPushButton* n = Botao(QStringLiteral("cmdNao%1").arg(p), QStringLiteral("&Não"));
        l->addWidget(s);
        l->addWidget(n);
        connect(s, &QPushButton::clicked, this, Protegido(this, &frmConfirma_Exclusao::sim));
        connect(n, &QPushButton::clicked, this, Protegido(this, &frmConfirma_Exclusao::nao));
        if (p == 1) {
            QPushButton* t = Botao(QStringLiteral("cmdTodas"), QStringLiteral("&Todas"));
            QPushButton* c = Botao(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
            l->addWidget(t);
            l->addWidget(c);
            connect(t, &QPushButton::clicked, this, Protegido(this, &frmConfirma_Exclusao::todas));
            // The signal reaches the override below, as closing with Esc does, so the declarations
            // left over are released in both cases.
            connect(c, &QPushButton::clicked, this, &frmConfirma_Exclusao::reject);
        }
        raiz->addWidget(painel_[p]);
    }
    // Decided once for the life of the window: with three ids pane 1 stays, even when the last
    // declaration is on show.
    const bool varias = ids_.size() > 1;
    painel_[0]->setVisible(!varias);
    painel_[1]->setVisible(varias);
    Pergunta_Pronta(sim_[varias ? 1 : 0]);
    Largura_Do_Titulo(this);
    mostra();
}

// The declaration's texts, then the window placed by the size they give it: centred as
// it first shows, and again where the next declaration's texts make it larger.
void frmConfirma_Exclusao::mostra() {
    // Covers an empty list, for which there is no id to read.
    if (contador_ >= ids_.size())
        return;
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {ids_[contador_]});
    if (!rs.Eof())
        Exibe_Dados_Declaracao(this, rs);
    Centraliza_Pelos_Textos(this);
}

// Deletes one declaration and tells the user itself when that fails, so callers only decide how to
// go on. The name is taken from contador_, so id must be ids_[contador_]. The bar measures
// nothing: it stands at 50 before the deletion and at 100 after it.
bool frmConfirma_Exclusao::exclui(qint32 id) {
    progresso_->setVisible(true);
    progresso_->setValue(50);
    TelaAtual().Cede();
    const Resultado r = Exclui_Declaracao(id, nomes_.value(contador_));
    progresso_->setValue(100);
    progresso_->setVisible(false);
    if (!r.ok()) {
        // After another declaration deleted in the same press (Todas), the box says so,
        // and names those not deleted.
        Avisa_Falha(Diz_O_Feito(r.descricao), windowTitle());
        return false;
    }
    return true;
}

// What follows a deletion in the same press: the next declaration shown, or deleted. A
// failure there closes the window (the list behind it is read again); its box names the
// declarations not deleted.
void frmConfirma_Exclusao::seguinte(const std::function<void()>& passo) {
    try {
        passo();
    } catch (...) {
        // The base class's reject is called, not the override, which would release the remaining
        // names before the box could list them. The exception goes on to the caller, which must
        // not continue as if the step had worked.
        QDialog::reject();
        throw;
    }
}

// Advances first and then tests the end: with two ids, contador_ goes from 0 to 1 and shows the
// second, then to 2 and closes the window as accepted.
void frmConfirma_Exclusao::proxima() {
    ++contador_;
    if (contador_ >= ids_.size()) {
        accept();
        return;
    }
    // Replaces the waiting text that sim() put in the label with the question for the next
    // declaration.
    lblEliminar_->setText(QStringLiteral("Confirma exclusão ?"));
    Etapa(QStringLiteral("mostrar a declaração seguinte"), [this] { mostra(); });
    // Several declarations: pane 1's question.
    Pergunta_Pronta(sim_[1]);
}

void frmConfirma_Exclusao::sim() {
    bool ok = false;
    {
        // The inner block ends the busy state before the window moves on, so the panes can be used
        // again when the next question appears.
        const JanelaOcupada ocupada(this, {painel_[0], painel_[1]});
        lblEliminar_->setText(QStringLiteral("Aguarde..."));
        ok = exclui(ids_[contador_]);
    }
    if (!ok) {
        // As in seguinte, the base reject leaves the names not deleted registered as pending.
        QDialog::reject();
        return;
    }
    seguinte([this] { proxima(); });
}

// The name must be released before proxima() moves contador_ to the next declaration.
void frmConfirma_Exclusao::nao() {
    Dispensa(nomes_.value(contador_));
    proxima();
}

// Starts at the declaration on show, which was not decided either; those before it were already
// deleted or declined.
void frmConfirma_Exclusao::reject() {
    // Those the user did not get to are let go with the window.
    for (int k = contador_; k < ids_.size(); ++k)
        Dispensa(nomes_.value(k));
    QDialog::reject();
}

// Every declaration from the one shown on, the panes held until the window closes at the
// end.
void frmConfirma_Exclusao::todas() {
    const JanelaOcupada ocupada(this, {painel_[0], painel_[1]});
    lblEliminar_->setText(QStringLiteral("Aguarde..."));
    seguinte([this] {
        // contador_ moves on only after a deletion that worked, so after a failure it still points
        // at the declaration that was not deleted.
        for (; contador_ < ids_.size(); ++contador_) {
            const QString nome = nomes_.value(contador_);
            // The step's text carries the declaration's name when there is one, and covers both
            // reading its data and deleting it.
            const bool ok = Etapa(nome.isEmpty() ? QStringLiteral("excluir a declaração seguinte")
                                                 : QStringLiteral("excluir a declaração de %1").arg(nome),
                                  [&] {
                                      mostra();
                                      return exclui(ids_[contador_]);
                                  });
            if (!ok)
                break;
        }
    });
    // Reached at the end of the list and also after a refused deletion, which exclui() has already
    // told. An exception does not get here, because seguinte has closed the window and passed it
    // on.
    accept();
}

frmExcluir_Decla::frmExcluir_Decla(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmExcluir_Decla"));
    setWindowTitle(QStringLiteral("Excluir Declaração"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Selecionar as declarações a serem excluídas:")));
    // Owned by the window from the start: a list that cannot be read leaves nothing behind.
    grdExcluir_ = new QTableView(this);
    grdExcluir_->setObjectName(QStringLiteral("grdExcluir"));
    grdExcluir_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdExcluir_->setSelectionMode(QAbstractItemView::MultiSelection);
    modelo_ = new QStandardItemModel(this);
    Carrega_Grade_Declaracoes(modelo_);
    // setModel gives the view a new selection model, so it must come before the connection to
    // selectionModel() further down.
    grdExcluir_->setModel(modelo_);
    Configura_Grade_Declaracoes(grdExcluir_);
    raiz->addWidget(grdExcluir_);
    auto* botoes = new QHBoxLayout;
    cmdOk_ = Botao(QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    cmdOk_->setEnabled(false);
    cmdCancelar_ = Botao(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    auto* cmdAjuda = Botao(QStringLiteral("cmdAjuda"), QStringLiteral("&Ajuda"));
    auto* cmdTodas = Botao(QStringLiteral("cmdTodas"), QStringLiteral("&Todas"));
    for (QPushButton* b : {cmdOk_, cmdCancelar_, cmdAjuda, cmdTodas}) {
        // With autoDefault on, the button that has the focus would answer Enter. Turned off, the
        // default is the one set explicitly: Cancel at first, Ok once a row is selected.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    cmdCancelar_->setDefault(true);
    raiz->addLayout(botoes);
    connect(grdExcluir_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Protegido(this, &frmExcluir_Decla::selecaoMudou));
    Liga_Ajuda(this, cmdAjuda, ContextoAjudaExcluir);
    connect(cmdTodas, &QPushButton::clicked, this, Protegido(this, &frmExcluir_Decla::todas));
    connect(cmdOk_, &QPushButton::clicked, this, Protegido(this, &frmExcluir_Decla::ok));
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    Centraliza_Form(this);
}

// Merges the present selection into ordem_: rows still selected keep their place, deselected ones
// drop out and new ones go to the end. With ordem_ 4, 1 and rows 1, 4 and 7 selected the result is
// 4, 1, 7, the order in which the confirmations appear.
void frmExcluir_Decla::selecaoMudou() {
    QList<int> linhas;
    for (const QModelIndex& i : grdExcluir_->selectionModel()->selectedRows())
        linhas << i.row();
    // Keep the order in which the rows were selected.
    QList<int> ordem;
    for (int r : ordem_)
        if (linhas.contains(r))
            ordem << r;
    for (int r : linhas)
        if (!ordem.contains(r))
            ordem << r;
    ordem_ = ordem;
    const bool alguma = !ordem_.isEmpty();
    cmdOk_->setEnabled(alguma);
    cmdOk_->setDefault(alguma);
    cmdCancelar_->setDefault(!alguma);
}

// Works as a switch: with every row selected it clears the selection, otherwise it selects the
// missing ones. Rows already chosen stay first in ordem_: of five rows with row 3 chosen, the
// order becomes 3, 0, 1, 2, 4. An empty list takes the clearing branch.
void frmExcluir_Decla::todas() {
    if (grdExcluir_->selectionModel()->selectedRows().size() == modelo_->rowCount()) {
        grdExcluir_->clearSelection();
        if (modelo_->rowCount() > 0)
            grdExcluir_->setCurrentIndex(modelo_->index(0, 0));
        // In this selection mode setCurrentIndex also selects the row, so the selection is cleared
        // again and just the current position remains.
        grdExcluir_->clearSelection();
    } else {
        // The current cell is noted and set again with NoUpdate, which moves the position without
        // touching the selection just made.
        const QModelIndex atual = grdExcluir_->currentIndex();
        for (int r = 0; r < modelo_->rowCount(); ++r)
            grdExcluir_->selectionModel()->select(modelo_->index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (atual.isValid())
            grdExcluir_->selectionModel()->setCurrentIndex(atual, QItemSelectionModel::NoUpdate);
    }
    grdExcluir_->setFocus();
}

// Ids and names are read from the model now, as parallel lists, because the row numbers in ordem_
// lose their meaning when the grid is loaded again.
void frmExcluir_Decla::ok() {
    QList<qint32> ids;
    QStringList nomes;
    for (int r : ordem_) {
        ids << Id_Da_Linha(modelo_, r);
        nomes << Nome_Da_Linha(modelo_, r);
        // Chosen and not deleted yet: what remains of the command until it is deleted or
        // the user lets it go.
        A_Fazer(nomes.last(), {QStringLiteral("a declaração de %1 não foi excluída"),
                               QStringLiteral("as declarações de %1 não foram excluídas")});
    }
    frmConfirma_Exclusao confirma(ids, nomes, this);
    // The result is not examined: even a cancelled window may have deleted some declarations, so
    // the list is read again in every case.
    confirma.exec();
    // Emptied before the reading, so that old row numbers do not remain if it fails.
    ordem_.clear();
    Etapa(QStringLiteral("ler novamente a lista de declarações"), [this] {
        Carrega_Grade_Declaracoes(modelo_);
        Configura_Grade_Declaracoes(grdExcluir_);
    });
    grdExcluir_->clearSelection();
    // With no declarations left there is nothing to choose, and the window closes.
    if (modelo_->rowCount() == 0) {
        accept();
        return;
    }
    grdExcluir_->setCurrentIndex(modelo_->index(0, 0));
    grdExcluir_->clearSelection();
    // The same button state that selecaoMudou gives an empty selection, set here directly so that
    // it does not depend on a selection signal.
    cmdOk_->setEnabled(false);
    cmdCancelar_->setDefault(true);
    grdExcluir_->setFocus();
}

/*
 * Shows the stored declarations in a grid and loads the chosen one into Declaracao_Atual. Each row
 * carries its declaration's id and name in hidden data of its first cell, so the choice never
 * depends on the formatted text. The Ok button and a double click both end in ok(), and
 * DeclaracaoEscolhida tells the rest of the program whether a declaration was opened.
 */
#include "declaration/frmAbrir_Decla.h"

#include "data/banco_dados.h"
#include "declaration/criacao.h"
#include "declaration/exclusao.h"
#include "shell/formularios.h"
#include "shell/frmAjuda.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"
#include "shell/protecao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The help topic of the window ("Abrir Declaração").
constexpr int ContextoAjudaAbrir = 9411;
// Where a list row keeps its declaration's name.
constexpr int PapelNome = Qt::UserRole + 1;

} // namespace

void Carrega_Grade_Declaracoes(QStandardItemModel* modelo) {
    // Clearing the model drops its headings along with the rows, so the labels have to be set
    // again after it.
    modelo->clear();
    modelo->setHorizontalHeaderLabels({QStringLiteral("CNPJ"), QStringLiteral("Nome Empresarial"),
                                       QStringLiteral("Tipo"), QStringLiteral("Ano-calendário"),
                                       QStringLiteral("Situação"), QStringLiteral("Data")});
    db::Recordset rs = Banco_Dados.OpenRecordset(Fonte_Lista_Declaracoes(), db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto texto = [&](const char* c) { return rs.Valor(QLatin1String(c)).toString(); };
        // The numbers given to Formata_Coluna_Lista are the positions of these cells in the row
        // (0, 4 and 5), so moving a column means changing its number too.
        QList<QStandardItem*> linha{
            new QStandardItem(Formata_Coluna_Lista(0, texto("Nu_CNPJ"))),
            new QStandardItem(texto("No_Nome_Empresarial")),
            new QStandardItem(texto("In_Retificadora").trimmed() == QLatin1String("0") ? QStringLiteral("Original")
                                                                                         : QStringLiteral("Retificadora")),
            new QStandardItem(Texto_Ano_Lista(texto("In_Situacao_Declaracao"))),
            new QStandardItem(Formata_Coluna_Lista(4, texto("In_Evento"))),
            new QStandardItem(Formata_Coluna_Lista(5, texto("Da_Evento")))};
        // Id_Da_Linha and Nome_Da_Linha read these two roles from column 0; storing them on
        // another cell would break both.
        linha.first()->setData(rs.Valor(QStringLiteral("In_Declaracao")), Qt::UserRole);
        linha.first()->setData(Nome_Da_Declaracao(texto("Nu_CNPJ"), texto("In_Situacao_Declaracao"),
                                                  texto("In_Retificadora")),
                               PapelNome);
        for (QStandardItem* i : linha)
            i->setEditable(false);
        modelo->appendRow(linha);
    }
}

// The row must exist: item() gives a null pointer for a position outside the model, and it is used
// here without a test.
qint32 Id_Da_Linha(const QStandardItemModel* modelo, int linha) {
    return modelo->item(linha, 0)->data(Qt::UserRole).toInt();
}

QString Nome_Da_Linha(const QStandardItemModel* modelo, int linha) {
    return modelo->item(linha, 0)->data(PapelNome).toString();
}

frmAbrir_Decla::frmAbrir_Decla(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbrir_Decla"));
    setWindowTitle(QStringLiteral("Abrir Declaração"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Selecionar a declaração a ser aberta:")));
    // Owned by the window from the start: a list that cannot be read leaves nothing behind.
    grdAbrir_ = new QTableView(this);
    grdAbrir_->setObjectName(QStringLiteral("grdAbrir"));
    grdAbrir_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAbrir_->setSelectionMode(QAbstractItemView::SingleSelection);
    modelo_ = new QStandardItemModel(this);
    Carrega_Grade_Declaracoes(modelo_);
    grdAbrir_->setModel(modelo_);
    Configura_Grade_Declaracoes(grdAbrir_);
    // Selecting the row also makes it the current one, which is what ok() reads, so Ok works at
    // once without a click in the grid.
    if (modelo_->rowCount() > 0)
        grdAbrir_->selectRow(0);
    raiz->addWidget(grdAbrir_);
    auto* botoes = new QHBoxLayout;
    cmdOk_ = new QPushButton(QStringLiteral("&Ok"));
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setDefault(true);
    // With an empty list the button stays disabled, and the double-click handler relies on this
    // same state.
    cmdOk_->setEnabled(modelo_->rowCount() > 0);
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"));
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    auto* cmdAjuda = new QPushButton(QStringLiteral("&Ajuda"));
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    // The buttons were created without a parent; the dialog takes ownership of them once this
    // layout is added to raiz.
    for (QPushButton* b : {cmdOk_, cmdCancelar_, cmdAjuda})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    Liga_Ajuda(this, cmdAjuda, ContextoAjudaAbrir);
    connect(cmdOk_, &QPushButton::clicked, this, Protegido(this, &frmAbrir_Decla::ok));
    connect(cmdCancelar_, &QPushButton::clicked, this, Protegido([this] {
        DeclaracaoEscolhida = false;
        reject();
    }));
    // A double click on a row (never on a heading) opens it.
    connect(grdAbrir_, &QTableView::doubleClicked, this, Protegido([this] {
        if (cmdOk_->isEnabled())
            ok();
    }));
    Centraliza_Form(this);
}

// Opens the current row and closes the dialog only if the load succeeds.
void frmAbrir_Decla::ok() {
    const QModelIndex atual = grdAbrir_->currentIndex();
    if (!atual.isValid())
        return;
    try {
        Abre_Declaracao_Id(Id_Da_Linha(modelo_, atual.row()));
    } catch (const db::Erro& e) {
        // The dialog stays open after a failure, with DeclaracaoEscolhida untouched, so another
        // row can be tried.
        Avisa_Falha(Diz_O_Feito(Texto_Erro_Banco(e)), windowTitle());
        return;
    }
    // Set only once the declaration is loaded and before accept() ends the dialog, so that the
    // flag is ready when the caller resumes.
    DeclaracaoEscolhida = true;
    accept();
}

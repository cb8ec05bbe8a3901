/*
 * Builds the window that its derived dialogs share and keeps the buttons in step with the grid's
 * selection. Each selection change passes through selecaoMudou, which updates the selection order
 * and then moves the default button between Ok and Cancelar. Ok, a double click and, where
 * enabled, Enter in the grid all end in the derived class's ok(). A derived class that replaces
 * the rows calls gradeRecarregada afterwards, and execucaoTerminada once its run is over.
 */
#include "delivery/janelas/dialogo_copia.h"

#include "data/banco_dados.h"
#include "delivery/janelas/seletor_pasta.h"
#include "shell/formularios.h"
#include "shell/frmAjuda.h"
#include "shell/preferencias.h"
#include "shell/protecao.h"

#include <QDir>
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

QPushButton* Botao(const char* nome, const QString& texto) {
    // With auto-default left on, a button inside a QDialog becomes the default as it takes the
    // focus, which would override the choice made by selecaoMudou.
    auto* b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

DialogoCopia::DialogoCopia(const Textos& t, QWidget* parent) : QDialog(parent), preferencia_(t.preferencia) {
    setObjectName(QLatin1String(t.nome));
    setWindowTitle(QString::fromUtf8(t.titulo));
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* informativo = new QLabel(QString::fromUtf8(t.informativo).simplified());
    informativo->setObjectName(QStringLiteral("LblInformativo"));
    informativo->setWordWrap(true);
    informativo->setMinimumWidth(220);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(informativo);
    seletor_ = new SeletorPasta(QString::fromUtf8(t.unidade), QString::fromUtf8(t.pasta));
    esquerda->addWidget(seletor_, 1);
    topo->addLayout(esquerda);
    auto* botoes = new QVBoxLayout;
    cmdOk_ = Botao("cmdOk", QStringLiteral("&Ok"));
    cmdTodas_ = Botao("cmdTodas", QStringLiteral("&Todas"));
    cmdCancelar_ = Botao("cmdCancelar", QStringLiteral("&Cancelar"));
    auto* cmdAjuda = Botao("cmdAjuda", QStringLiteral("&Ajuda"));
    for (QPushButton* b : {cmdOk_, cmdTodas_, cmdCancelar_, cmdAjuda})
        botoes->addWidget(b);
    botoes->addStretch();
    topo->addLayout(botoes);
    raiz->addLayout(topo, 1);

    grade_ = new QTableView;
    grade_->setObjectName(QLatin1String(t.grade));
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::MultiSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modelo_ = new QStandardItemModel(this);
    // The model goes in before the selectionChanged connection below: setModel gives the view a
    // new selection model, and a connection to the earlier one would hear nothing.
    grade_->setModel(modelo_);
    grade_->installEventFilter(this);
    raiz->addWidget(grade_, 1);

    cmdOk_->setEnabled(false);
    cmdCancelar_->setDefault(true);
    connect(grade_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Protegido(this, &DialogoCopia::selecaoMudou));
    connect(grade_, &QTableView::doubleClicked, this, Protegido([this] {
        // In MultiSelection a click also unselects, so a double click can leave no row selected;
        // Ok's state tells.
        if (cmdOk_->isEnabled())
            ok();
    }));
    connect(cmdOk_, &QPushButton::clicked, this, Protegido([this] { ok(); }));
    connect(cmdTodas_, &QPushButton::clicked, this, Protegido(this, &DialogoCopia::todas));
    connect(cmdCancelar_, &QPushButton::clicked, this, Protegido(this, &DialogoCopia::cancelar));
    Liga_Ajuda(this, cmdAjuda, t.contextoAjuda);
    // 700 x 520 pixels, the frame included, or what the content needs.
    Dimensiona_Externo(this, 10500, 7800);
    // The size includes the frame, so it is set again when the frame changes. At 15 twips to a
    // pixel, 10500 / 15 = 700.
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, 10500, 7800); });
    Centraliza_Form(this);
}

bool DialogoCopia::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        if (objeto == grade_ && evento->type() == QEvent::KeyPress && enterNaGrade_) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            // Returning true keeps the key from the grid and the default button, so ok() runs
            // once.
            if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && cmdOk_->isEnabled()) {
                ok();
                return true;
            }
        }
        return QDialog::eventFilter(objeto, evento);
    });
}

void DialogoCopia::keyPressEvent(QKeyEvent* evento) {
    Executa_Operacao([&] {
        // QDialog would answer Esc with reject() directly, skipping the folder change in
        // cancelar(). While Cancelar is disabled, Esc does nothing.
        if (evento->key() == Qt::Key_Escape) {
            if (cmdCancelar_->isEnabled())
                cancelar();
            return;
        }
        QDialog::keyPressEvent(evento);
    });
}

void DialogoCopia::selecaoMudou() {
    ordem_.Atualiza(grade_);
    const bool alguma = !ordem_.Linhas().isEmpty();
    cmdOk_->setEnabled(alguma);
    cmdOk_->setDefault(alguma);
    cmdCancelar_->setDefault(!alguma);
}

void DialogoCopia::todas() {
    // With 5 rows, 3 selected leads to all 5, and 5 selected leads to none. The rowCount test
    // keeps an empty grid, where 0 equals 0, out of the clearing branch.
    if (modelo_->rowCount() > 0 && grade_->selectionModel()->selectedRows().size() == modelo_->rowCount()) {
        grade_->clearSelection();
    } else {
        for (int r = 0; r < modelo_->rowCount(); ++r)
            grade_->selectionModel()->select(modelo_->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    grade_->setFocus();
}

void DialogoCopia::cancelar() {
    QDir::setCurrent(PastaPrograma);
    reject();
}

void DialogoCopia::gradeRecarregada() {
    // The buttons are set here directly because clearSelection emits no signal when nothing is
    // selected, and selecaoMudou would then not run.
    ordem_.Limpa();
    grade_->clearSelection();
    cmdOk_->setEnabled(false);
    cmdOk_->setDefault(false);
    cmdCancelar_->setDefault(true);
    cmdTodas_->setEnabled(modelo_->rowCount() > 0);
}

void DialogoCopia::execucaoTerminada() {
    Grava_Preferencia(preferencia_, seletor_->Pasta());
    cmdCancelar_->setText(QStringLiteral("&Fechar"));
}

/*
 * Edits the list of assets abroad, whose type is either typed as a code or picked in a tree. Both
 * ways lead to the same state: the code in the masked field, its name in the label, and the pair
 * codigoValido_ and nomeValido_ as the type to fall back on. The tree is filled only when first
 * opened in an entry, and the event filter gives it its keys and hides it when the focus goes
 * elsewhere. While rows are browsed, the name is looked up again from the code of each row.
 */
#include "special_sheets/janelas/frmBE_RelBensExterior.h"

#include "data/banco_dados.h"
#include "shell/cabecalho_grade.h"
#include "shell/consultas.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/twips.h"
#include "special_sheets/be_rotinas.h"
#include "special_sheets/janelas/campos_lista.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>

namespace {
const QString CampoTipo = QStringLiteral("Co_Tipo_Bem");
} // namespace

frmBE_RelBensExterior::frmBE_RelBensExterior(QWidget* pai)
    : frmListaRegistros(Familia_BE(), QStringLiteral("frmBE_RelBensExterior"), QStringLiteral("TDBGBE_RelBensExterior"),
                        pai) {
    Carrega_Tabela_Codigos(daPais_, QStringLiteral("CB_PAIS")); // every country but Brazil
    cmdTipoAtivo = new QPushButton(QStringLiteral("..."), Picture3);
    cmdTipoAtivo->setObjectName(QStringLiteral("cmdTipoAtivo"));
    cmdTipoAtivo->setToolTip(QStringLiteral("Seleção do Tipo de Ativo"));
    cmdTipoAtivo->setAutoDefault(false);
    cmdTipoAtivo->setFixedWidth(28);
    TDBMTipoAtivo = Campo_Mascara("TDBMTipoAtivo", QStringLiteral("9999"), Picture3);
    TDBMTipoAtivo->setFixedWidth(60);
    lblTipoAtivo = new QLabel(Picture3);
    lblTipoAtivo->setObjectName(QStringLiteral("lblTipoAtivo"));
    // The type's name is a value of the current item: while the list is browsed, the
    // panel closed, it reads black on the grey as the fields' values do.
    lblTipoAtivo->setStyleSheet(QStringLiteral("QLabel:disabled { color: black; }"));
    trvTipoAtivo = new QTreeWidget(Picture3);
    trvTipoAtivo->setObjectName(QStringLiteral("trvTipoAtivo"));
    trvTipoAtivo->setHeaderHidden(true);
    trvTipoAtivo->hide();
    cmbPais = Campo_Combo("cmbPais", daPais_, QStringLiteral("No_Pais"), QStringLiteral("Co_Pais"), Picture3);
    TDBTDescricao = Campo_Texto("TDBTDescricao", 250, Picture3);
    TDBNVa_AnoAnterior = Campo_Valor("TDBNVa_AnoAnterior", Picture3);
    TDBNVa_AnoCalendario = Campo_Valor("TDBNVa_AnoCalendario", Picture3);

    // The button, the label and the tree take an empty column name: they are placed among the
    // fields but hold no column. The type reaches the row through TDBMTipoAtivo alone, so whatever
    // picks a type must write its code there.
    Vincula(cmdTipoAtivo, QString(), QStringLiteral("Tipo de Ativo"), 0, 0);
    Vincula(TDBMTipoAtivo, CampoTipo, QString(), 0, 1);
    Vincula(lblTipoAtivo, QString(), QString(), 0, 2, 2);
    Vincula(trvTipoAtivo, QString(), QString(), 1, 0, 4);
    Vincula(cmbPais, QStringLiteral("Co_Pais"), QStringLiteral("País"), 2, 0, 4);
    Vincula(TDBTDescricao, QStringLiteral("No_Descricao"), QStringLiteral("Discriminação"), 3, 0, 4);
    Vincula(TDBNVa_AnoAnterior, QStringLiteral("Va_AnoAnterior"),
            Titulo_Valor_Periodo(Declaracao_Atual.Da_Periodo_Inicial), 4, 0, 2);
    Vincula(TDBNVa_AnoCalendario, QStringLiteral("Va_AnoCalendario"),
            Titulo_Valor_Periodo(Declaracao_Atual.Da_Periodo_Final), 4, 2, 2);
    connect(cmdTipoAtivo, &QPushButton::clicked, this, Protegido(this, &frmBE_RelBensExterior::Abre_Arvore));
    connect(trvTipoAtivo, &QTreeWidget::itemClicked, this, Protegido([this](QTreeWidgetItem* no) { escolhe(no); }));
    // A double click on a type picks it and closes the tree. A class that has types is left alone,
    // so the double click just expands or collapses it.
    connect(trvTipoAtivo, &QTreeWidget::itemDoubleClicked, this, Protegido([this](QTreeWidgetItem* no) {
        if (no->childCount() == 0) {
            escolhe(no);
            fecha_arvore();
        }
    }));
    // textEdited comes from the user's typing, not from text set by the code. Emptying the field
    // clears the name at once; the remembered type is left as it is until Critica_Saida accepts
    // the empty code.
    connect(TDBMTipoAtivo, &QLineEdit::textEdited, this, Protegido([this](const QString&) {
        if (Lista().Editando() && TDBMTipoAtivo->Value().isEmpty())
            mostra_tipo(QString(), QString());
    }));
    Inicia();
}

void frmBE_RelBensExterior::mostra_tipo(const QString& codigo, const QString& nome) {
    Q_UNUSED(codigo);
    // An empty name is the way to clear the label; the tooltip carries the name as it stands in
    // the table, without the treatment given to the label.
    lblTipoAtivo->setText(Rotulo_Tipo_Ativo(nome));
    lblTipoAtivo->setToolTip(nome);
}

// Builds both levels in a single pass, which works because the query sorts by class and then by
// code: the 0000 row of a class comes ahead of its types, so the parent exists when they arrive.
// Changing that order would drop types from the tree.
void frmBE_RelBensExterior::monta_arvore() {
    trvTipoAtivo->clear();
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select Co_Tipo_Classe, Co_Tipo_Bem, No_Tipo_Bem from CB_TIPO_BEM Order By Co_Tipo_Classe, "
                       "Co_Tipo_Bem"),
        db::dbOpenSnapshot);
    QHash<QString, QTreeWidgetItem*> classes;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString classe = rs.Valor(0).toString().trimmed();
        const QString codigo = rs.Valor(1).toString().trimmed();
        const QString nome = rs.Valor(2).toString().trimmed();
        // Code 0000 stands for the class itself. Rows (1, 0000) and (1, 0101), for instance, give
        // a top node and one child under it; a type whose class has no 0000 row is skipped.
        if (codigo == QLatin1String("0000")) {
            auto* no = new QTreeWidgetItem(trvTipoAtivo, {nome});
            classes.insert(classe, no);
        } else if (QTreeWidgetItem* pai = classes.value(classe)) {
            auto* no = new QTreeWidgetItem(pai, {codigo + QStringLiteral(" - ") + nome});
            // Code and bare name are kept beside the joined text, so that escolhe need not take
            // the text apart.
            no->setData(0, Qt::UserRole, codigo);
            no->setData(0, Qt::UserRole + 1, nome);
        }
    }
    // Later openings in the same entry reuse the nodes, until Apos_Incluir or Apos_Alterar marks
    // the tree again.
    remontar_ = false;
}

void frmBE_RelBensExterior::Abre_Arvore() {
    if (!Lista().Editando())
        return;
    if (remontar_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        monta_arvore();
        QApplication::restoreOverrideCursor();
    }
    trvTipoAtivo->setMinimumHeight(Twips_Em_Pixels(1300));
    trvTipoAtivo->show();
    trvTipoAtivo->setFocus(Qt::OtherFocusReason);
    // A newly filled tree has no current node, and the arrow and Enter keys need one to start
    // from. With an empty table there is nothing to select.
    if (!trvTipoAtivo->currentItem() && trvTipoAtivo->topLevelItemCount() > 0)
        trvTipoAtivo->setCurrentItem(trvTipoAtivo->topLevelItem(0));
}

// Only a node with a parent and no children counts as a type. The parent test also turns away a
// class without types, which has no children either.
void frmBE_RelBensExterior::escolhe(QTreeWidgetItem* no) {
    if (!no || no->childCount() > 0 || !no->parent())
        return;
    const QString codigo = no->data(0, Qt::UserRole).toString();
    const QString nome = no->data(0, Qt::UserRole + 1).toString();
    TDBMTipoAtivo->SetValue(codigo);
    // The code comes from the table itself, so it is remembered without a lookup; a wrong code
    // typed later returns to this one.
    codigoValido_ = codigo;
    nomeValido_ = nome;
    mostra_tipo(codigo, nome);
    Mensagem_Habilitada = true;
}

void frmBE_RelBensExterior::fecha_arvore() {
    trvTipoAtivo->hide();
    // The focus is placed explicitly, because hiding the focused tree would let Qt move it to the
    // next widget in the tab order.
    TDBMTipoAtivo->setFocus(Qt::OtherFocusReason);
}

void frmBE_RelBensExterior::Apos_Incluir() {
    codigoValido_.clear();
    nomeValido_.clear();
    mostra_tipo(QString(), QString());
    trvTipoAtivo->clear();
    trvTipoAtivo->hide();
    // The nodes were dropped above, so the mark must go with them: without it Abre_Arvore would
    // show an empty tree.
    remontar_ = true;
    TDBNVa_AnoAnterior->SetValue(0);
    TDBNVa_AnoCalendario->SetValue(0);
}

void frmBE_RelBensExterior::Apos_Alterar() {
    // The entry starts from the row's own type.
    codigoValido_ = TDBMTipoAtivo->Value();
    // A code that is not in the table keeps its place in the field, with an empty name beside it.
    nomeValido_ = Localiza_Tipo_Ativo(codigoValido_).value_or(QString());
    mostra_tipo(codigoValido_, nomeValido_);
    trvTipoAtivo->clear();
    trvTipoAtivo->hide();
    remontar_ = true;
}

void frmBE_RelBensExterior::Apos_Cancelar() {
    trvTipoAtivo->hide();
    // The label is not tied to a column and may still show a type picked in the abandoned entry,
    // so its name is looked up again from the code in the field.
    Linha_Mudou();
}

// An empty code clears the label without a lookup; a code missing from the table clears the name
// too, and no message is given while browsing.
void frmBE_RelBensExterior::Linha_Mudou() {
    const QString codigo = TDBMTipoAtivo->Value();
    if (codigo.isEmpty()) {
        mostra_tipo(QString(), QString());
        return;
    }
    mostra_tipo(codigo, Localiza_Tipo_Ativo(codigo).value_or(QString()));
}

// Checks the type code alone. An empty code is accepted and becomes the remembered type, and so
// does one found in the table. Any other is refused: if the entry began with 0101 and 9999 is
// typed but not in the table, message 550015 appears, field and label go back to 0101, and false
// is returned.
bool frmBE_RelBensExterior::Critica_Saida(QWidget* controle) {
    if (controle != TDBMTipoAtivo)
        return true;
    const QString codigo = TDBMTipoAtivo->Value();
    if (codigo.isEmpty()) {
        codigoValido_.clear();
        nomeValido_.clear();
        mostra_tipo(QString(), QString());
        return true;
    }
    if (const std::optional<QString> nome = Localiza_Tipo_Ativo(codigo)) {
        codigoValido_ = codigo;
        nomeValido_ = *nome;
        mostra_tipo(codigo, *nome);
        return true;
    }
    Mostra_Critica(QStringLiteral("550015"), Lista().Descricao().tag, Modo_BE);
    TDBMTipoAtivo->SetValue(codigoValido_);
    mostra_tipo(codigoValido_, nomeValido_);
    return false;
}

void frmBE_RelBensExterior::Ajusta_Grade() { Reparte_Colunas(Grade(), 0, 4, Lista().Linhas()); }

bool frmBE_RelBensExterior::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        if (objeto == trvTipoAtivo && evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            // Enter picks a type and closes the tree, or opens and shuts a class. The key is
            // consumed even with no current node, so it does not go on to the form.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                QTreeWidgetItem* no = trvTipoAtivo->currentItem();
                if (no && no->childCount() == 0 && no->parent()) {
                    escolhe(no);
                    fecha_arvore();
                } else if (no) {
                    no->setExpanded(!no->isExpanded());
                }
                return true;
            }
            // Closes the tree without picking, leaving the type as it was; consumed so that Escape
            // does not also act on the form.
            if (k->key() == Qt::Key_Escape) {
                fecha_arvore();
                return true;
            }
        }
        // Qt has already set the new focus widget when this event arrives. Focus moving to a child
        // of the tree keeps it open; focus moving elsewhere, or to no widget of the application,
        // hides it. The event still goes on to the base class.
        if (objeto == trvTipoAtivo && evento->type() == QEvent::FocusOut) {
            QWidget* destino = QApplication::focusWidget();
            if (!destino || !trvTipoAtivo->isAncestorOf(destino))
                trvTipoAtivo->hide();
        }
        // The columns share the width of the viewport, so they are laid out again whenever it
        // changes.
        if (objeto == Grade()->viewport() && evento->type() == QEvent::Resize)
            Ajusta_Grade();
        // F4 would open the list of a QComboBox; consuming it here keeps the country list shut.
        if (objeto == cmbPais && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F4)
            return true;
        return frmListaRegistros::eventFilter(objeto, evento);
    });
}

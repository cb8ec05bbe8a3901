/*
 * Edits the cells of a bound list grid and holds the cursor in a cell whose value is refused. A
 * column's kind decides between a combo box and the standard editor, and both write through the
 * model's setData, whose result is kept in recusada_. On Tab or Enter the event filter runs
 * Confirma, which reads that result to decide whether the editor closes.
 */
#include "delegado_bound.h"
#include "grade_bound.h"
#include "shell/controles.h"
#include "shell/protecao.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMetaProperty>

DelegadoBound::DelegadoBound(ListaVinculada& lista, QObject* pai) : QStyledItemDelegate(pai), lista_(lista) {}

bool DelegadoBound::ColunaDeLista(const QModelIndex& i) const {
    // A column index past the configured columns counts as a plain one, which also keeps the
    // lookup below within range.
    if (!i.isValid() || i.column() >= lista_.Colunas().size())
        return false;
    const ColunaBound& c = lista_.Colunas()[i.column()];
    return c.papel == ColunaBound::Dados && (c.tipo == -2 || c.tipo == -3);
}

QWidget* DelegadoBound::createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& i) const {
    if (!ColunaDeLista(i))
        return QStyledItemDelegate::createEditor(pai, opcao, i);
    auto* lista = new QComboBox(pai);
    lista->setObjectName(QStringLiteral("ListaValores"));
    lista->setEditable(false);
    for (const auto& [valor, nome] : lista_.Colunas()[i.column()].valores)
        lista->addItem(nome, valor);
    Busca_Nome_Digitado(lista);
    return lista;
}

void DelegadoBound::setEditorData(QWidget* editor, const QModelIndex& i) const {
    // The stored code is trimmed before the match. With no match findData gives -1, which clears
    // the first entry that a filled combo box selects by itself.
    if (auto* lista = qobject_cast<QComboBox*>(editor))
        lista->setCurrentIndex(lista->findData(i.data(ModeloBound::PapelValor).toString().trimmed()));
    else
        QStyledItemDelegate::setEditorData(editor, i);
}

void DelegadoBound::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const {
    // The drop-down stores its entry's code (nothing when no entry is chosen).
    QVariant valor;
    if (auto* lista = qobject_cast<QComboBox*>(editor))
        valor = lista->currentIndex() < 0 ? QString() : lista->currentData().toString();
    else
        valor = editor->property(editor->metaObject()->userProperty().name());
    // This method is const, so recusada_ is mutable.
    recusada_ = !modelo->setData(i, valor, Qt::EditRole);
}

// The view answers commitData by calling setModelData before emit returns, so the flag is already
// current when read. A queued connection would break this. The reset stops an earlier refusal from
// counting again.
bool DelegadoBound::Confirma(QWidget* editor) {
    recusada_ = false;
    emit commitData(editor);
    return !recusada_;
}

bool DelegadoBound::eventFilter(QObject* objeto, QEvent* evento) {
    // These keys are taken before the base filter, which would close the editor even after a
    // refusal.
    return Executa_Operacao(false, [&]() -> bool {
        auto* editor = qobject_cast<QWidget*>(objeto);
        if (editor && evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(evento)->key();
            EndEditHint dica = NoHint;
            if (k == Qt::Key_Tab)
                dica = EditNextItem;
            else if (k == Qt::Key_Backtab)
                dica = EditPreviousItem;
            else if (k == Qt::Key_Return || k == Qt::Key_Enter)
                dica = SubmitModelCache;
            else
                return QStyledItemDelegate::eventFilter(objeto, evento);
            // A refused value keeps the cell in edit, and the user is told why where the
            // check said nothing (a name that is no entry of the list); an accepted one
            // leaves it at once.
            if (Confirma(editor))
                emit closeEditor(editor, dica);
            else if (lista_.Recusa_Sem_Aviso())
                lista_.Avisa_Recusa();
            // The key is consumed on refusal too, so neither the editor nor the view acts on it
            // again.
            return true;
        }
        return QStyledItemDelegate::eventFilter(objeto, evento);
    });
}

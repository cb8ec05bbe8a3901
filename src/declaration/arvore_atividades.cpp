/*
 * Builds the activity tree in one pass over the sorted rows. A heading row makes a group or class
 * node, and an activity row hangs under the class node made last, so the order of the query
 * decides the shape of the tree.
 */
#include "declaration/arvore_atividades.h"

#include "data/banco_dados.h"

#include <QHash>
#include <QTreeWidget>

void Monta_Arvore_CNAE(QTreeWidget* arvore, int papelChave) {
    arvore->clear();
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from CB_ATIVIDADE_ECONOMICA Order By Co_Grupo, Co_Classe, Co_Atividade"),
        db::dbOpenSnapshot);
    QHash<QString, QTreeWidgetItem*> grupos;
    QTreeWidgetItem* classe = nullptr;
    int classes = 0;
    int atividades = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString grupo = rs.Valor(QStringLiteral("Co_Grupo")).toString().trimmed();
        const QString codClasse = rs.Valor(QStringLiteral("Co_Classe")).toString().trimmed();
        const QString atividade = rs.Valor(QStringLiteral("Co_Atividade")).toString().trimmed();
        const QString nome = rs.Valor(QStringLiteral("No_Atividade")).toString().trimmed();
        // Activity "0000000" marks a heading: with class "00" it heads the group, with another
        // class it heads that class. The zeros sort first, so a heading comes before the rows it
        // heads.
        const bool cabecalho = atividade == QLatin1String("0000000");
        const bool semClasse = codClasse == QLatin1String("00");
        if (cabecalho && semClasse) {
            auto* no = new QTreeWidgetItem(arvore, {nome});
            no->setData(0, papelChave, QStringLiteral("AEGR") + grupo);
            grupos.insert(grupo, no);
        } else if (cabecalho) {
            // A class whose group has no heading goes to the top level.
            QTreeWidgetItem* pai = grupos.value(grupo);
            classe = pai ? new QTreeWidgetItem(pai, {nome}) : new QTreeWidgetItem(arvore, {nome});
            // The count runs over the whole tree: class "15" met third gets "AECL153".
            classe->setData(0, papelChave, QStringLiteral("AECL") + codClasse + QString::number(++classes));
        } else if (!semClasse && classe) {
            auto* no = new QTreeWidgetItem(classe, {atividade + QStringLiteral(" - ") + nome});
            no->setData(0, papelChave, QStringLiteral("AECO") + codClasse + QString::number(++atividades));
        }
    }
}

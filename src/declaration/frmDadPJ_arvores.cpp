// The two pickers of sheet 02: the legal natures under their groups and the economic
// activities under their groups and classes, built from the code tables on first use.

#include "declaration/frmDadPJ.h"

#include "declaration/arvore_atividades.h"

#include "data/banco_dados.h"
#include "shell/controles.h"
#include "shell/registros.h"

#include <QHash>
#include <QLabel>
#include <QTreeWidget>

namespace {

// A null node gives an empty key, which neither picker takes for a code, so a choice made before
// any node was clicked does nothing.
QString Chave(const QTreeWidgetItem* no) { return no ? no->data(0, frmDadPJ::PapelChave).toString() : QString(); }

} // namespace

// Relies on the query's order: within a group the 0000 row sorts first, so its heading is in the
// map before the codes that hang from it. A code whose group has no heading goes to the top level
// instead of being dropped.
void frmDadPJ::Monta_Arvore_NaturezaJuridica() {
    // Rows left by a read that failed halfway are removed before the tree is filled again.
    trvNatJur->clear();
    try {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from CB_NATUREZA_JURIDICA Order By Id_Grupo_Natureza_Juridica, "
                           "Co_Natureza_Juridica"),
            db::dbOpenSnapshot);
        QHash<QString, QTreeWidgetItem*> grupos;
        int contador = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString grupo = rs.Valor(QStringLiteral("Id_Grupo_Natureza_Juridica")).toString().trimmed();
            const QString codigo = rs.Valor(QStringLiteral("Co_Natureza_Juridica")).toString().trimmed();
            const QString nome = rs.Valor(QStringLiteral("No_Natureza_Juridica")).toString().trimmed();
            QTreeWidgetItem* no = nullptr;
            if (codigo == QLatin1String("0000")) {
                no = new QTreeWidgetItem(trvNatJur, {nome});
                // Clica_No and Escolhe_No tell headings from codes by key length alone. Group 2
                // gives the heading NJ2, three characters, and a code under it NJGR21, six. A
                // heading counts as one while its group id has at most two characters.
                no->setData(0, PapelChave, QStringLiteral("NJ") + grupo);
                grupos.insert(grupo, no);
            } else {
                QTreeWidgetItem* pai = grupos.value(grupo);
                no = pai ? new QTreeWidgetItem(pai, {codigo + QStringLiteral(" - ") + nome})
                         : new QTreeWidgetItem(trvNatJur, {codigo + QStringLiteral(" - ") + nome});
                no->setData(0, PapelChave, QStringLiteral("NJGR") + grupo + QString::number(++contador));
            }
        }
        // The label keeps the height of the longest nature while the user picks one.
        lblNatJur->Define_Nomes(trvNatJur, [](const QTreeWidgetItem* no) {
            return Chave(no).size() > 4 ? no->text(0).mid(7) : QString();
        });
        // Reached only after the whole table was read, so a failed read leaves the tree marked as
        // still to be built.
        montarNatJur_ = false;
    } catch (const db::Erro& e) {
        Informa_Erro(e);
    }
}

// The nodes come from Monta_Arvore_CNAE. Here a key starting with AECO marks an activity, whose
// text is a seven-character code, a three-character separator and the name, hence mid(10).
void frmDadPJ::Monta_Arvore_AtividadeEconomica() {
    try {
        Monta_Arvore_CNAE(trvAtEcon, PapelChave);
        lblAtEcon->Define_Nomes(trvAtEcon, [](const QTreeWidgetItem* no) {
            return Chave(no).startsWith(QLatin1String("AECO")) ? no->text(0).mid(10).left(TamanhoNomeAtividade)
                                                               : QString();
        });
        montarAtEcon_ = false;
    } catch (const db::Erro& e) {
        Informa_Erro(e);
    }
}

void frmDadPJ::Mostra_Arvore(QTreeWidget* arvore) {
    arvore->show();
    arvore->setFocus();
}

void frmDadPJ::Oculta_Arvore(QTreeWidget* arvore) { arvore->hide(); }

// Remembers the node even when it is a heading, because Escolhe_No works on the remembered node
// and not on the tree's current item. For a code it fills the field, Declaracao_Atual and the
// label, then stores; the picker stays open.
void frmDadPJ::Clica_No(QTreeWidget* arvore, QTreeWidgetItem* no) {
    const QString chave = Chave(no);
    if (arvore == trvNatJur) {
        noNatJur_ = no;
        tamanhoChaveNatJur_ = int(chave.size());
        if (tamanhoChaveNatJur_ <= 4)
            return;
        // The node's text is taken apart by position: in "2062 - Nome", left(4) is the code 2062
        // and mid(7) skips the " - " and gives Nome.
        const QString texto = no->text(0);
        tdbmNatJur->SetValue(texto.left(4));
        Declaracao_Atual.Co_Natureza_Juridica = texto.left(4);
        Declaracao_Atual.No_Natureza_Juridica = texto.mid(7);
        lblNatJur->setText(texto.mid(7));
    } else {
        noAtEcon_ = no;
        chaveAtEcon_ = chave.left(4);
        if (chaveAtEcon_ != QLatin1String("AECO"))
            return;
        const QString texto = no->text(0);
        TDBMAtEcon->SetValue(texto.left(7));
        Declaracao_Atual.Co_Atividade_Economica = texto.left(7);
        // Declaracao_Atual keeps the whole name; the label shows its first TamanhoNomeAtividade
        // characters.
        Declaracao_Atual.No_Atividade = texto.mid(10);
        lblAtEcon->setText(texto.mid(10).left(TamanhoNomeAtividade));
    }
    Grava();
}

// Repeats the assignments of Clica_No for the remembered node, then closes the picker. It does not
// call Grava itself, since the click on a code node already did.
void frmDadPJ::Escolhe_No(QTreeWidget* arvore) {
    const bool natureza = arvore == trvNatJur;
    QTreeWidgetItem* no = natureza ? noNatJur_ : noAtEcon_;
    const QString chave = Chave(no);
    const bool codigo = natureza ? chave.size() > 4 : chave.startsWith(QLatin1String("AECO"));
    if (!codigo)
        return; // a heading opens or closes
    const QString texto = no->text(0);
    if (natureza) {
        tdbmNatJur->SetValue(texto.left(4));
        Declaracao_Atual.Co_Natureza_Juridica = texto.left(4);
        Declaracao_Atual.No_Natureza_Juridica = texto.mid(7);
        lblNatJur->setText(texto.mid(7));
    } else {
        TDBMAtEcon->SetValue(texto.left(7));
        Declaracao_Atual.Co_Atividade_Economica = texto.left(7);
        Declaracao_Atual.No_Atividade = texto.mid(10);
        lblAtEcon->setText(texto.mid(10).left(TamanhoNomeAtividade));
    }
    // The tree is hidden first and the focus set afterwards, so that it ends in the code field and
    // not wherever Qt moves it when the focused tree disappears.
    Oculta_Arvore(arvore);
    (natureza ? static_cast<QWidget*>(tdbmNatJur) : TDBMAtEcon)->setFocus();
}


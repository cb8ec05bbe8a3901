// The two pickers of sheet 02: the legal natures under their groups and the economic
// activities under their groups and classes, built from the code tables on first use.

#include "declaration/frmDadPJ.h"

#include "data/banco_dados.h"
#include "shell/controles.h"
#include "shell/registros.h"

#include <QHash>
#include <QLabel>
#include <QTreeWidget>

namespace {

QString Chave(const QTreeWidgetItem* no) { return no ? no->data(0, frmDadPJ::PapelChave).toString() : QString(); }

} // namespace

void frmDadPJ::Monta_Arvore_NaturezaJuridica() {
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
                no->setData(0, PapelChave, QStringLiteral("NJ") + grupo);
                grupos.insert(grupo, no);
            } else {
                QTreeWidgetItem* pai = grupos.value(grupo);
                no = pai ? new QTreeWidgetItem(pai, {codigo + QStringLiteral(" - ") + nome})
                         : new QTreeWidgetItem(trvNatJur, {codigo + QStringLiteral(" - ") + nome});
                no->setData(0, PapelChave, QStringLiteral("NJGR") + grupo + QString::number(++contador));
            }
        }
        montarNatJur_ = false;
    } catch (const db::Erro& e) {
        Informa_Erro(e);
    }
}

void frmDadPJ::Monta_Arvore_AtividadeEconomica() {
    trvAtEcon->clear();
    try {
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
            const bool cabecalho = atividade == QLatin1String("0000000");
            const bool semClasse = codClasse == QLatin1String("00");
            if (cabecalho && semClasse) {
                auto* no = new QTreeWidgetItem(trvAtEcon, {nome});
                no->setData(0, PapelChave, QStringLiteral("AEGR") + grupo);
                grupos.insert(grupo, no);
            } else if (cabecalho) {
                QTreeWidgetItem* pai = grupos.value(grupo);
                classe = pai ? new QTreeWidgetItem(pai, {nome}) : new QTreeWidgetItem(trvAtEcon, {nome});
                classe->setData(0, PapelChave, QStringLiteral("AECL") + codClasse + QString::number(++classes));
            } else if (!semClasse && classe) {
                auto* no = new QTreeWidgetItem(classe, {atividade + QStringLiteral(" - ") + nome});
                no->setData(0, PapelChave, QStringLiteral("AECO") + codClasse + QString::number(++atividades));
            }
        }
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

void frmDadPJ::Clica_No(QTreeWidget* arvore, QTreeWidgetItem* no) {
    const QString chave = Chave(no);
    if (arvore == trvNatJur) {
        noNatJur_ = no;
        tamanhoChaveNatJur_ = int(chave.size());
        if (tamanhoChaveNatJur_ <= 4)
            return;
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
        Declaracao_Atual.No_Atividade = texto.mid(10);
        lblAtEcon->setText(texto.mid(10).left(TamanhoNomeAtividade));
    }
    Grava();
}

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
    Oculta_Arvore(arvore);
    (natureza ? static_cast<QWidget*>(tdbmNatJur) : TDBMAtEcon)->setFocus();
}


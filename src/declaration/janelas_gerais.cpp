/*
 * Registers the identification windows by name and gives them a guarded way to store their fields.
 * GravacaoLinha remembers both the values last read or written and the row as the database then
 * held it. Lida() sets that memory, Grava() compares against it before writing, and each store
 * reads the row again to renew it.
 */
#include "declaration/janelas_gerais.h"

#include "declaration/frmDadContr.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmDadRepre.h"
#include "declaration/frmOpcoes_Fichas.h"
#include "declaration/transporte_anterior.h"
#include "data/banco_dados.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"

void Registra_Janelas_Gerais() {
    Registra_Transporte_Anterior();
    Registra_Ficha(QStringLiteral("frmDadContr"), []() -> QWidget* { return new frmDadContr; });
    Registra_Ficha(QStringLiteral("frmDadPJ"), []() -> QWidget* { return new frmDadPJ; });
    Registra_Ficha(QStringLiteral("frmDadRepre"), []() -> QWidget* { return new frmDadRepre; });
    Registra_Janelas_Opcoes();
}

// Returns the values in the order of colunas, which lets two results be compared as whole lists.
// The names are joined into the SQL text because only values can be bound.
QVariantList Linha_Guardada(const QString& tabela, const QStringList& colunas) {
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select ") + colunas.join(QStringLiteral(", ")) +
                                                     QStringLiteral(" From ") + tabela +
                                                     QStringLiteral(" Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao});
    QVariantList linha;
    if (!rs.Eof())
        for (int i = 0; i < colunas.size(); ++i)
            linha << rs.Valor(i);
    rs.Close();
    return linha;
}

void GravacaoLinha::Lida(const QStringList& colunas, const QVariantList& valores) {
    colunas_ = colunas;
    gravados_ = valores;
    linha_ = Linha_Guardada(tabela_, colunas_);
}

bool GravacaoLinha::Grava(const QStringList& colunas, const QVariantList& valores) {
    // Skipping the Update needs all three to match: the same columns, the same values and a row
    // that still reads as remembered. If another writer changed the row meanwhile, unchanged
    // fields are written again.
    if (colunas == colunas_ && valores == gravados_ && Linha_Guardada(tabela_, colunas_) == linha_)
        return false;
    QStringList atribuicoes;
    for (const QString& coluna : colunas)
        atribuicoes << coluna + QStringLiteral(" = ?");
    // The placeholders follow the order of valores: two columns give "a = ?, b = ?" and the third
    // value, the declaration, falls to the Where.
    Banco_Dados.Execute(QStringLiteral("Update ") + tabela_ + QStringLiteral(" Set ") +
                            atribuicoes.join(QStringLiteral(", ")) + QStringLiteral(" Where In_Declaracao = ?"),
                        valores);
    // Reached only after the Update succeeded. Had it thrown, the old memory would remain and the
    // next Grava would still see a difference.
    colunas_ = colunas;
    gravados_ = valores;
    le_depois_da_gravacao();
    return true;
}

// Keeps the memory in step with a store made outside Grava, so the next Grava doesn't take it for
// a foreign change. An index out of range alters no value, but the row is still read again.
void GravacaoLinha::Coluna_Gravada(int indice, const QVariant& valor) {
    if (indice >= 0 && indice < gravados_.size())
        gravados_[indice] = valor;
    le_depois_da_gravacao();
}

// The row as a store just left it; empty when it cannot be read now. The store is done
// and is not told as failed for it: the next store then writes whatever the row holds,
// since an empty memory never equals a row.
void GravacaoLinha::le_depois_da_gravacao() {
    try {
        linha_ = Linha_Guardada(tabela_, colunas_);
    } catch (const db::Erro&) {
        linha_.clear();
    }
}

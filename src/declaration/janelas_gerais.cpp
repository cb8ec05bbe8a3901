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

QVariantList Linha_Depois_Da_Gravacao(const std::function<QVariantList()>& le) {
    try {
        return le();
    } catch (const db::Erro&) {
        return {};
    }
}

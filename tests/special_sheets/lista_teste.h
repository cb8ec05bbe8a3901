#pragma once
// A declaration open over the built database, for the record-list tests: boxes are
// recorded (questions answered Yes unless a test scripts otherwise) and every lock
// and unlock of the main window's navigation is noted.

#include "declaration/declaracao_teste.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/registros.h"

#include <QList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class ListaTeste : public DeclaracaoTeste {
  protected:
    void SetUp() override {
        DeclaracaoTeste::SetUp();
        PastaPrograma = pasta->caminho();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        Modo_Edicao = QStringLiteral("Edicao");
        Abre(Escolhas(CNPJ_A, "1", "1", "1"));
        travas.clear();
        Navegacao.habilitaNavegacao = [this](bool habilita) { travas << habilita; };
    }
    void TearDown() override {
        Navegacao = GanchosNavegacao();
        Modo_SO.clear();
        Modo_DS.clear();
        DeclaracaoTeste::TearDown();
    }
    // Creates the declaration and makes it the open one.
    void Abre(const RegNovaDeclaracao& escolhas) { Carrega(Cria(escolhas)); }
    void Carrega(qint32 declaracao) {
        id = declaracao;
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                     db::dbOpenSnapshot, {id});
        Carrega_Declaracao_Atual(rs);
    }
    // The code shown in the last box (the catalogue text of the code is compared).
    bool Mostrou(const QString& codigo) const {
        return !tela.caixas.isEmpty() && tela.caixas.last().texto == Compoe_Mensagem(codigo);
    }

    qint32 id = 0;
    QList<bool> travas;
};

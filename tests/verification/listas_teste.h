#pragma once
// Test support of the record-list checks: a correct declaration with the sheets given,
// rows written through the database layer, and the issues of a run as
// "sheet code line" in report order.

#include "verificacao_teste.h"

#include "shell/registros.h"

#include <QVariantMap>

#include <functional>

// A row of a list table; In_Declaracao is the open declaration's.
struct LinhaFixa {
    const char* tabela;
    QVariantMap campos;
};

// The fields of a row with changes laid over them.
inline QVariantMap Junta(QVariantMap a, const QVariantMap& b) {
    for (auto it = b.begin(); it != b.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

// One situation: the rows, what the declaration answers, and the issues expected.
struct CasoLista {
    const char* nome;
    QList<LinhaFixa> linhas;
    QStringList esperadas;
    std::function<void(RegDeclaracao&)> declaracao = {};
};

class ListasTeste : public VerificacaoTeste {
  protected:
    void SetUp() override;
    // Runs each case over the declaration with the sheets given, undone afterwards.
    void Verifica(const QStringList& fichas, const QList<CasoLista>& casos);
    static void Insere(const LinhaFixa& l);
    // "41 410010 3": sheet, code, line of each module-1 issue in report order.
    QStringList Pendencias();
};

#pragma once
// A program folder with the built database, declarations made by the program's own
// creation code, an import run over them, and its issues as (code, order) pairs.

#include "entrega_teste.h"
#include "import/criticas.h"

#include <QList>
#include <QPair>

#include <memory>
#include <ostream>

// Issues as the tables write them: (code, layout order).
using Achados = QList<QPair<QString, int>>;


class CriticasTeste : public DeclaracaoTeste {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh run over the database; the open declaration stays as it is.
    importacao::Execucao& NovaExecucao();
    // The run's issues, in the order they were recorded.
    Achados Issues() const;

    // The R01 line the delivery writer builds for a declaration (122 characters).
    QString LinhaR01(qint32 id);

    std::unique_ptr<importacao::Execucao> exec;
};

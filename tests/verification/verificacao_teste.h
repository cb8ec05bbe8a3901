#pragma once
// Test support of the verification: the engine's fixture database with the
// dictionary caches loaded, and an open declaration whose identification sheets are
// complete and right, so that a run over it records only what a test puts wrong.

#include "sheets/engine/motor_teste.h"
#include "verification/verificacao.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// A window of the run that records what it was told.
class ProgressoGravado : public ProgressoVerificacao {
  public:
    QList<int> valores;
    QStringList legendas;
    bool confirmacao = false;
    void Progresso(int v) override { valores << v; }
    void Legenda(const QString& t) override { legendas << t; }
    void Cede() override {}
    bool AnunciaCalculos() const override { return confirmacao; }
};

class VerificacaoTeste : public MotorTeste {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A real-profit annual declaration, open, with sheets 01 to 03 right and the
    // sheet list given (01, 02 and 03 are put first).
    void AbreDeclaracaoCorreta(const QStringList& outrasFichas = {});
    // Sets a field of the declaration's DECLARACAO or REPRESENTANTE_RESPONSAVEL row.
    void Muda(const QString& tabela, const QString& campo, const QVariant& valor);

    // The module-1 issue codes of the open declaration, in report order.
    QStringList Codigos();
    // Every row of the tables a run writes, and the value tables, as text.
    QString Retrato();

    ProgressoGravado janela;
};

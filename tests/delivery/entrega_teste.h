#pragma once
// A program folder with the built database open, a declaration maker (from the
// declaration tests) and the pieces every delivery test needs: the verdict of a clean
// verification, the fiscal-parameter row, and the file written.

#include "declaracao_teste.h"

#include "delivery/gravacao.h"

#include <QByteArray>
#include <QStringList>

#include <ostream>
#include <QString>

class EntregaTeste : public DeclaracaoTeste {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A declaration of the choices with its representative, ready to be written.
    qint32 Nova(const RegNovaDeclaracao& escolhas, bool preenche = true);
    // The flag rows the verification stores.
    void Parametros(qint32 id, const QString& fiscal, const QString& valor);
    // Writes the declaration to the program's own place (or the unit).
    entrega::Gravacao Grava(qint32 id, const QString& unidade = QString());

    static QByteArray Le(const QString& caminho);

    // A finished run of the declaration that found no error.
    static entrega::VereditoVerificacao Limpa(qint32 id) { return {id, true, 0, 0}; }
};

// Fills in the identification the verification asks of every declaration (sheets 01 to
// 03: the social contribution's rate, the transition regime, nature, activity, address,
// the person responsible), so that its checks of those sheets find nothing.
void Completa_Identificacao(qint32 id);

// The identification record R01 that the delivery writer builds for the declaration
// (122 characters), written through a file at the path.
QString Linha_R01_Gravada(qint32 id, const QString& caminho);

// Texts in the failure messages of the tests.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" | ")).toStdString(); }

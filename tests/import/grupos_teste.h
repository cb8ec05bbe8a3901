#pragma once
// The fixture of the tests of the readers of record groups (a parent record and its
// children): a declaration with every sheet of the foreign operations, the companies
// abroad and the IPI, a run over a few records, and the readers called as the driver
// calls them.

#include "importacao_teste.h"

#include "import/leitores.h"

#include <QStringList>
#include <QVariantList>

class GruposTeste : public ImportacaoTeste {
  protected:
    void SetUp() override;

    // A run over the lines (each closed by CR LF), reading from the first.
    importacao::Execucao& Linhas(const QStringList& linhas);
    // Reads the record at the reading position with the reader, its type and sheet
    // found first as the driver finds them.
    void Le(void (*leitor)(importacao::Execucao&, int&));
    // The values of the query's rows, a row's columns joined by "|".
    QStringList Consulta(const QString& sql, const QVariantList& parametros = {});

    qint32 id = 0;
};

// The key part of a record of the declaration (CNPJ_A, normal, original): the type
// with its letter, the period and column or the order number (4 characters), and
// for the IPI sheets 20 to 26 the establishment's identifier at columns 25-30.
QString Chave(const QString& tipo, const QString& ordem,
              const QString& estabelecimento = QString());

// An amount as the delivery file writes it: 14 characters of cents, a leading minus
// when negative.
QString Centavos(qint64 centavos);

#pragma once
// Support of the tests of the sheet printers: a declaration without rows in its
// lists, opened as the print run opens it, the printers registered, rows inserted
// through the database layer, and the calls of one printer on the recording printer.

#include "impressao_teste.h"

#include <QVariantMap>

class ListaTeste : public ImpressaoTeste {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new declaration of the choices, open and being printed.
    void Nova(const RegNovaDeclaracao& escolhas);
    // A row of the table; In_Declaracao is added when the table has it and the map
    // does not; returns the new row's id.
    qint64 Insere(const QString& tabela, const QVariantMap& campos);
    // A new IPI establishment (the root's last six digits), open as the current one;
    // its id.
    qint64 Estabelecimento(const QString& seis);
    // The sheet's rows opened as the dispatch opens them and handed to its printer
    // (folder printing, or the sheet on the screen when corrente).
    void Imprime(const QString& ficha, const QString& tabela, const QString& tipo = QString(),
                 bool corrente = false, int ordem = 0);
    // Runs the printer of the code on the record set.
    void Chama(const QString& ficha, db::Recordset* rs, bool corrente = false, int ordem = 0);

    // The page headers printed.
    int Paginas() const;
    // The index of the first printed text that starts with `inicio` (-1 when none).
    int Indice(const QString& inicio) const;
    // The index of the n-th page header (1-based), -1 when there are fewer.
    int Cabecalho(int n) const;

    qint32 id = 0;
};

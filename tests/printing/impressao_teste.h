#pragma once
// Test support of declaration printing: a program folder with declarations created as
// the new-declaration window creates them and filled with values, the recording
// printer installed, and printers of their own that mark where they were called.

#include "declaration/declaracao_teste.h"
#include "support/impressora_gravada.h"
#include "support/todas_opcoes.h"

#include <QString>
#include <QStringList>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Whether every text of `esperados` occurs in `textos`, in that order (others may
// stand between). On failure the message says which was not found.
::testing::AssertionResult Em_Ordem(const QStringList& textos, const QStringList& esperados);

class ImpressaoTeste : public DeclaracaoTeste {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A declaration with every optional sheet, filled; Declaracao_Atual holds it.
    qint32 Cria_Preenchida(const QString& forma = QStringLiteral("1"),
                           const QString& apuracao = QStringLiteral("1"),
                           const QString& qualificacao = QStringLiteral("1"));
    // The values of DeclaracaoTeste::Preenche, with the rows that a new IPI
    // establishment gets for sheets 21 and 22 (quarter 4, columns 1 to 3).
    void Preenche(qint32 id);
    // Makes the declaration the open one, with its sheet list.
    void Abre(qint32 id);
    // Registers, for every code that has a printer of its own, one that prints
    // "<<code modo ficha ordem>>" (modo "P" folder, "C" current) and records its calls.
    void Impressoras_Marcadoras();
    // The texts printed, in order, without the mark of bold.
    QStringList Textos() const;
    // The title of a sheet as its page header prints it.
    static QString Titulo(const QString& ficha);
    // What a reader of the recorded pages would find wrong: a text past the printable
    // area, a text over another on its page (their inked characters, blanks at either
    // end not counted, sharing a line's height), or a value printed right after a
    // label's colon or over the blank that ends a label. Empty when nothing is.
    QStringList Defeitos_Das_Paginas() const;
    // Every text printed, in order, joined by blanks with runs of blanks as one: a
    // description wrapped over several lines reads whole in it.
    QString Texto_Corrido() const;

    ImpressoraGravada impressora;
    QStringList chamadas; // of the marking printers
};

#pragma once
// Test support of the legal limits: declarations written from a few lines of text
// (a scenario), the pass run over them, and what it recorded read back.
//
// A scenario file holds cases separated by lines "caso <name>". Inside a case:
//   perfil <field>=<value> ...     declaration answers (In_Forma_Apuracao=2, In_AtivRural=1, ...)
//   fichas 04A 05A ...             the declaration's sheet list
//   valor <sheet> <period> <column> <line> <amount>   a value-table cell ("-" for Null)
//   campo <sheet> <period> <column> <field> [<text>]   a field of a value-table row (Null without text)
//   transporte <sheet> <line> <period> <column> <amount>   a transport slot and its value
//   lista <sheet> <field>=<value> ...   a row of a record-list table ("_" stands for a blank;
//                                  "@30:3" for the key of operation 3 of sheet 30)
//   espera <code> | <sheet> | <sequence> | <line> | <column>   one issue, in recording order
//   fiscal <positions>, valor-flag <positions>   the flags expected set (all others "0")
// Every case is also written, with other amounts, into a second declaration made
// first, which the pass must never read.

#include "verificacao_teste.h"
#include "verification/pendencias.h"

#include <QStringList>

#include <functional>

struct CasoLimites {
    QString nome;
    QStringList perfil, fichas, valores, campos, transportes, listas, esperadas;
    QList<int> fiscal, valorFlag;
};

QList<CasoLimites> LeCenario(const QString& arquivo);
QString PastaCenarios();

class LimitesTeste : public VerificacaoTeste {
  protected:
    void SetUp() override;
    // Makes a declaration of the case (answers, sheet list and rows) and opens it.
    void Prepara(const CasoLimites& caso, double fator = 1, double soma = 0);
    // A declaration with these answers and sheets, open, nothing written.
    void NovaDeclaracao(const QStringList& perfil, const QStringList& fichas);
    // Runs the pass inside a recording of issues; the issues as "code | sheet |
    // sequence | line | column", in recording order.
    QStringList Executa();
    // The same around another pass of checks; with the establishment text as a sixth
    // part when estabelecimento is true.
    QStringList Executa(const std::function<void()>& passo, bool estabelecimento = false);
    static QString Flags(const QList<int>& posicoes);
    // Sets a field of the sheet's row of the period and column.
    void PoeCampo(const QString& ficha, int periodo, int coluna, const QString& campo, const QVariant& valor);
    // Writes a transport slot of the sheet: its header row and one value row.
    void PoeTransporte(const QString& ficha, int linha, int periodo, int coluna, double valor);
};

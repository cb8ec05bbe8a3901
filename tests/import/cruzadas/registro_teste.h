#pragma once
// A declaration in the built database whose choices each case sets, and one record
// of a sheet put through the cross-field rules as a pending row of the sheet's real
// value table: the issues it gets, as "code/field" in order.
//
// Choices are written as the Part tables write them: "F=9 A=1 Q=1 T='1414' RTT=1".
// Fields as "Linha_43=1.5 In_Trimestre=2 Co_Pais='105'": a value in single or double
// quotes is text, any other a number.

#include "declaracao_teste.h"

#include "sheets/engine/valor.h"

#include <QString>

#include <initializer_list>
#include <ostream>

// Texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A case of a rule table: the sheet, the declaration's choices, the record's fields
// and the issues expected.
struct CasoRegra {
    const char* nome;
    const char* ficha;
    const char* escolhas;
    const char* campos;
    const char* esperado;
};

class RegrasTeste : public DeclaracaoTeste {
  protected:
    void SetUp() override;

    // Sets the open declaration's choices on top of the created declaration's.
    void Escolhe(const QString& escolhas);
    // Runs the rules of the sheet on a pending row with the fields; the row is never
    // stored. Issues as "900570/50 900570/65"; registroValido tells whether the
    // record was still acceptable after the rules.
    QString Confere(const QString& ficha, const QString& campos);
    // Walks a rule table, each case on a fresh pending row.
    void Confere(std::initializer_list<CasoRegra> casos);
    // Stores a row of the sheet's table with the fields (the declaration's own).
    void Grava(const QString& ficha, const QString& campos);

    // The IPI reader's state that sheet 20 reads.
    bool multiplosR20 = false;
    motor::Valor saldoR20Anterior;

    bool registroValido = true;
    qint32 id = 0;
    RegDeclaracao criada; // the declaration as created, before the case's choices
};

#pragma once
// The rule tables of sheets 02 to 37, written as the Parts write them: the
// declaration's choices as "F=9 A=1 Q=1 T=1414 RTT=1" and a record's fields as
// "Linha_43=1.5 In_Trimestre=2 Co_Pais='105'" (a value in single or double quotes is
// text, any other a number), checked through CruzadasTeste::Importa.

#include "cruzadas_teste.h"

#include <initializer_list>
#include <ostream>

// Texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A case of a rule table: the sheet, the declaration's choices, the record's fields
// and the issues expected, "code/field" in order.
struct CasoRegra {
    const char* nome;
    const char* ficha;
    const char* escolhas;
    const char* campos;
    const char* esperado;
};

class RegrasTeste : public CruzadasTeste {
  protected:
    // Sets the open declaration's choices on top of the created declaration's.
    void Escolhe(const QString& escolhas);
    // The issues of a pending row with the fields; the row is never stored.
    QString Confere(const QString& ficha, const QString& campos);
    // Walks a rule table, each case on a fresh pending row.
    void Confere(std::initializer_list<CasoRegra> casos);
    // Stores a row of the sheet's table with the fields, after its rules passed.
    void Grava(const QString& ficha, const QString& campos);
};

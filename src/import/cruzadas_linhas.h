#pragma once
// Helpers of the rule sets of the line sheets: lines whose amount must stay 0, named
// by number, each with the issue it raises and the layout field the issue names.

#include "import/cruzadas_primitivas.h"

#include <initializer_list>

namespace importacao {

// "Linha_" and the line number in at least two digits.
QString NomeLinha(int linha);

struct LinhaZerada {
    int linha;
    const char* codigo;
    int campo; // layout order of the line's field
};

// Each line of the list, in order, whose amount is not 0 records its issue.
void Exige_Zero(RegistroCruzado& r, std::initializer_list<LinhaZerada> linhas);

// Each line from primeira to ultima, in order, whose amount is not 0 records the
// issue with the field line + deslocamento.
void Exige_Zero_Faixa(RegistroCruzado& r, int primeira, int ultima, const char* codigo, int deslocamento);

// The record's value column (In_Coluna).
int Coluna(RegistroCruzado& r);

} // namespace importacao

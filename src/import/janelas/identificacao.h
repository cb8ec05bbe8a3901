#pragma once
// The identification of Declaracao_Atual as the import's windows show it.

#include <QString>

struct Identificacao {
    QString nome;
    QString cnpj; // through "@@.@@@.@@@/@@@@-@@"
    QString ano;  // the calendar year in situation "0", the exercise year in "1", else empty
    QString tipo; // "Original" for "0", "Retificadora" for "1", else empty
};
Identificacao Identificacao_Atual();

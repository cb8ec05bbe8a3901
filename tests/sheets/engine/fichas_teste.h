#pragma once
// Small sheets that follow the shapes of the real ones closely enough for the
// coded rules and transports that read them.

#include "motor_teste.h"

inline QStringList ChavesPeriodo() {
    return {"In_Declaracao", "In_Ficha", "In_Trimestre", "In_Coluna"};
}

inline QList<FichaTeste> FichasLucroReal() {
    return {
        {"04A", "PJ_T04", ChavesPeriodo(),
         {{0, {}}, {1, {"E", "E"}}, {2, {"E", "E"}}, {3, {"C 01-02", "C 01-02"}}, {43, {"E", "E"}}}},
        {"06A", "PJ_T06", ChavesPeriodo(),
         {{1, {"T F04A  I03C1"}}, {2, {"E"}}, {62, {"C 01-02"}}, {63, {"C 62"}}, {64, {"CE 62"}}}},
        {"09A", "PJ_T09", ChavesPeriodo(),
         {{1, {"T F06A  I62C1"}}, {2, {"TE F06A  I02C1"}}, {7, {"TE #F09A"}}, {78, {"C 01"}}}},
        {"12A", "PJ_T12", ChavesPeriodo(),
         {{1, {"T #F12A"}}, {2, {"T #F12A"}}, {3, {"C 01+02"}}, {18, {"E"}}, {19, {"E"}}}},
        {"17", "PJ_T17", ChavesPeriodo(), {{1, {"TE #F17"}}, {61, {"C 01"}}, {62, {"CE #F17   I62"}}}},
    };
}

inline QList<FichaTeste> FichasLucroPresumido() {
    return {
        {"14A", "PJ_T14", ChavesPeriodo(),
         {{1, {"E"}},
          {2, {"E"}},
          {3, {"E"}},
          {4, {"E"}},
          {5, {"C #F14A  I05"}},
          {6, {"C 05"}},
          {24, {"C 05"}},
          {25, {"C #F14A  I25"}},
          {26, {"C #F14A  I26"}}}},
        {"18A", "PJ_T18", ChavesPeriodo(), {{4, {"TE #F18A"}}, {21, {"C 04"}}, {24, {"E"}}, {25, {"CE #F18A  I25"}}}},
    };
}

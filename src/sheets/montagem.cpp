/*
 * Answers how a sheet code is set up from one fixed table held in memory. The table is built at
 * the first call and only read afterwards, and each answer is a copy.
 */
#include "montagem.h"

#include <QHash>

namespace sheets {

std::optional<Montagem> MontagemDaFicha(const QString& codigo) {
    static const QHash<QString, Montagem> tabela = [] {
        QHash<QString, Montagem> t;
        // Gives all the listed codes the same period and slot count; a code listed again would
        // replace its earlier entry.
        auto poe = [&t](std::initializer_list<const char*> codigos, Periodo p, int c) {
            for (const char* x : codigos)
                t.insert(QString::fromLatin1(x), Montagem{p, c});
        };
        const Periodo D = Periodo::PorDeclaracao;
        poe({"04A", "04AR"}, D, 2);
        poe({"04B", "04C"}, D, 1);
        poe({"05A", "05AR", "05B", "05C"}, D, 2);
        poe({"06A", "06B", "06C"}, D, 1);
        poe({"06AR"}, D, 2);
        poe({"08", "09A", "09B", "09C", "10"}, D, 1);
        poe({"09AR"}, D, 2);
        poe({"11", "16"}, Periodo::Mensal, 1);
        poe({"12A", "12B", "13"}, D, 1);
        poe({"14A", "14B", "15", "18A"}, Periodo::Trimestral, 1);
        poe({"17", "18B"}, D, 1);
        poe({"17R"}, D, 2);
        poe({"21", "22"}, Periodo::Anual, 3);
        poe({"27"}, D, 2);
        poe({"29A", "29B", "35", "38", "39", "40", "46", "47", "48", "49", "61A", "62B", "63",
             "64"},
            Periodo::Anual, 1);
        poe({"36A", "36B", "36C", "36D", "37A", "37B", "37C", "37D", "61B"}, Periodo::Anual, 2);
        poe({"62A"}, Periodo::Mensal, 1);
        poe({"23", "24", "25", "26", "31", "33"}, Periodo::Lista, 0);
        return t;
    }();
    // The code must match exactly, case and blanks included: "06AR" gives PorDeclaracao with 2
    // slots, while "06AR " gives none.
    auto it = tabela.constFind(codigo);
    if (it == tabela.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace sheets

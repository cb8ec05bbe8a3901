/*
 * Holds the lists of coded rules as two tables, one for formulas and one for transports, each
 * mapping a rule name to the set of lines that have a rule. The three public functions only look
 * pairs up; no rule is computed here. A rule added to or dropped from the program has to be
 * matched in these sets, or its pair is answered wrongly.
 */
#include "regras_codificadas.h"

#include <QHash>
#include <QSet>

namespace sheets {

namespace {

// Both ends are included: 34 to 42 gives nine lines. A start above the end gives an empty set.
QSet<int> Faixa(int de, int ate) {
    QSet<int> s;
    for (int i = de; i <= ate; ++i)
        s.insert(i);
    return s;
}

// Lets an entry mix single lines and ranges; a line found in two parts counts once.
QSet<int> Uniao(std::initializer_list<QSet<int>> partes) {
    QSet<int> s;
    for (const QSet<int>& p : partes)
        s.unite(p);
    return s;
}

// Rules of the coded formulas, by rule name and line.
const QHash<QString, QSet<int>>& RegrasFormula() {
    // Built at the first call and constant from then on, so every call returns the same table and
    // iterators from separate calls can be compared.
    static const QHash<QString, QSet<int>> regras{
        {QStringLiteral("F06AR"), {66}},
        {QStringLiteral("F08"), Uniao({{31}, Faixa(34, 42)})},
        {QStringLiteral("F09AR"), {71, 72, 73}},
        {QStringLiteral("F11"), {2, 3, 6, 12}},
        {QStringLiteral("F13"), {5, 13, 21, 29, 37, 45, 53, 61}},
        {QStringLiteral("F14A"), {5, 25, 26}},
        {QStringLiteral("F14B"), {5, 27, 28, 32, 33, 37, 38, 42, 43, 47, 48, 52, 53, 56, 57}},
        {QStringLiteral("F15"), {6, 23, 24}},
        {QStringLiteral("F16"), {2, 5, 11}},
        {QStringLiteral("F17"), {62}},
        {QStringLiteral("F17R"), {56, 57, 58, 62, 64}},
        {QStringLiteral("F18A"), {25}},
        {QStringLiteral("F18B"), {2}},
        {QStringLiteral("F27"), {2, 3, 5, 6}},
        {QStringLiteral("F36C"), {1, 2, 3}},
        {QStringLiteral("F37C"), Faixa(1, 5)},
    };
    return regras;
}

// Destination lines of the coded transports, by code.
const QHash<QString, QSet<int>>& RegrasTransporte() {
    static const QHash<QString, QSet<int>> regras{
        {QStringLiteral("F08"), {11, 15, 16, 17, 18, 21, 25, 26, 27, 28}},
        {QStringLiteral("F09A"), {7, 13}},
        {QStringLiteral("F09AR"), {7, 13}},
        {QStringLiteral("F09B"), {6, 12}},
        {QStringLiteral("F09C"), {6, 12}},
        {QStringLiteral("F10"), {1, 3, 6, 8, 11, 13, 16, 18, 21, 23, 26, 28, 31, 33}},
        {QStringLiteral("F12A"), {1, 2}},
        {QStringLiteral("F12B"), {1, 2}},
        {QStringLiteral("F14B"), {1, 2, 3, 4, 9, 25, 26, 30, 31, 35, 36, 40, 41, 45, 46, 50, 51}},
        {QStringLiteral("F17"), Uniao({{1, 2, 3}, Faixa(8, 29), Faixa(34, 48)})},
        {QStringLiteral("F17R"), Uniao({{1, 2, 3}, Faixa(8, 29), Faixa(34, 48)})},
        {QStringLiteral("F18A"), Uniao({{4, 5, 7}, Faixa(9, 19), {22, 23}})},
        {QStringLiteral("F38"), {5, 8}},
    };
    return regras;
}

} // namespace

// An unknown name and a known name without that line both give false.
bool ExisteRegraFormula(const QString& nome, int linha) {
    auto it = RegrasFormula().constFind(nome);
    return it != RegrasFormula().constEnd() && it->contains(linha);
}

// Tells only that the code has rules for some line; the line itself needs ExisteRegraTransporte.
bool ExisteCodigoTransporte(const QString& codigo) {
    return RegrasTransporte().contains(codigo);
}

bool ExisteRegraTransporte(const QString& codigo, int linha) {
    auto it = RegrasTransporte().constFind(codigo);
    return it != RegrasTransporte().constEnd() && it->contains(linha);
}

} // namespace sheets

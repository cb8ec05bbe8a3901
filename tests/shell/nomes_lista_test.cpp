// The names of a list as a typed name finds them: letters without accents or case, the
// name typed whole before a longer one, else the first in the list's order that begins
// with what was typed; and the names kept right as the list changes under them.

#include "shell/nomes_lista.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(NomesDaLista, DigitadoEscolheONome) {
    IndiceNomes nomes;
    nomes.Define({QStringLiteral("SAO BENTO DO SAPUCAI"), QStringLiteral("Japão"),
                  QStringLiteral("SAO PAULO  "), QStringLiteral("SAO PEDRO DO TURVO"),
                  QStringLiteral("SAO PEDRO"), QStringLiteral("Áustria"), QStringLiteral("Não"),
                  QStringLiteral("Guiné-Bissau"), QStringLiteral("Guiné"),
                  QStringLiteral("Comitê Financeiro"), QStringLiteral("Nº de Ordem")});
    const struct {
        const char* digitado;
        int busca; // the row typing chooses
        int igual; // the row named whole
    } casos[] = {
        {"SAO PAULO", 2, 2},
        {"São Paulo", 2, 2},
        {"sao paulo", 2, 2},
        {"japao", 1, 1},
        {"JAPÃO", 1, 1},
        {"JAPAO", 1, 1},
        {"nao", 6, 6},
        {"austria", 5, 5},
        {"comite financeiro", 9, 9},
        {"no de ordem", 10, 10},
        // The name typed whole wins over a longer one listed first.
        {"Guine", 8, 8},
        {"SAO PEDRO", 4, 4},
        // Else the first in the list's order, not in the alphabet's.
        {"guine-", 7, -1},
        {"SAO PED", 3, -1},
        {"sao ", 0, -1},
        {"S", 0, -1},
        // Blanks typed count; at the name's ends they do not when it is named whole.
        {" japão ", -1, 1},
        {"SAO PAULOO", -1, -1},
        {"X", -1, -1},
        {"", -1, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(nomes.Busca(QString::fromUtf8(c.digitado)), c.busca);
        EXPECT_EQ(nomes.Igual(QString::fromUtf8(c.digitado)), c.igual);
    }
}

// Rows in at the start and in the middle, out, and a name changed: each name is found
// at the row that holds it now, and what left is found no more.
TEST(NomesDaLista, AcompanhaALista) {
    IndiceNomes nomes;
    nomes.Define({QStringLiteral("BETA"), QStringLiteral("DELTA")});
    nomes.Insere(0, {QStringLiteral("ALFA")});
    nomes.Insere(2, {QStringLiteral("GAMA"), QStringLiteral("BETO")}); // ALFA BETA GAMA BETO DELTA
    EXPECT_EQ(nomes.Linhas(), 5);
    EXPECT_EQ(nomes.Busca(QStringLiteral("BET")), 1);
    EXPECT_EQ(nomes.Busca(QStringLiteral("BETO")), 3);
    EXPECT_EQ(nomes.Busca(QStringLiteral("DELTA")), 4);
    nomes.Remove(1, 2); // ALFA BETO DELTA
    EXPECT_EQ(nomes.Busca(QStringLiteral("BET")), 1);
    EXPECT_EQ(nomes.Busca(QStringLiteral("GAMA")), -1);
    EXPECT_EQ(nomes.Busca(QStringLiteral("DELTA")), 2);
    nomes.Troca(1, QStringLiteral("Épsilon")); // ALFA Épsilon DELTA
    EXPECT_EQ(nomes.Busca(QStringLiteral("eps")), 1);
    EXPECT_EQ(nomes.Busca(QStringLiteral("BET")), -1);
    // A name twice: the first row holding it, then the other once that one goes.
    nomes.Insere(3, {QStringLiteral("ALFA")});
    EXPECT_EQ(nomes.Igual(QStringLiteral("alfa")), 0);
    nomes.Remove(0, 1);
    EXPECT_EQ(nomes.Igual(QStringLiteral("alfa")), 2);
    nomes.Define({});
    EXPECT_EQ(nomes.Busca(QStringLiteral("A")), -1);
}

// The names as a list fills, grows and changes in any order, searched between any two
// changes or not at all: every search answers as a plain pass over the list's names in
// their rows does. Names that fold to one another and begin alike, so that rows tie on
// their keys and on what was typed.
TEST(NomesDaLista, QualquerSequenciaDeMudancasResponde) {
    const QStringList nomes = {QStringLiteral("SAO PAULO"), QStringLiteral("São Paulo"), QStringLiteral("SAO"),
                               QStringLiteral("SANTOS"),    QStringLiteral("Santa Luzia"), QStringLiteral("JAPAO"),
                               QStringLiteral("Japão"),     QStringLiteral("JAMAICA"),   QStringLiteral("Ja")};
    QStringList digitados = {QStringLiteral("S"), QStringLiteral("sa"), QStringLiteral("SANT"), QStringLiteral("j"),
                             QStringLiteral("JAP"), QStringLiteral("x")};
    digitados += nomes;
    // What the list's rows answer, their keys read one by one.
    const auto busca = [](const QStringList& chaves, const QString& digitado) {
        const qsizetype inteiro = chaves.indexOf(Chave_Nome(digitado));
        if (inteiro >= 0)
            return int(inteiro);
        for (int i = 0; i < chaves.size(); ++i)
            if (chaves.at(i).startsWith(Chave_Nome(digitado)))
                return i;
        return -1;
    };
    std::mt19937 sorte(106);
    const auto ate = [&sorte](int n) { return int(std::uniform_int_distribution<int>(0, n)(sorte)); };
    IndiceNomes indice;
    QStringList linhas;
    for (int passo = 0; passo < 1500; ++passo) {
        const int mudanca = ate(9);
        const QString nome = nomes.at(ate(int(nomes.size()) - 1));
        if (mudanca <= 4) { // rows at the end, as a list fills
            indice.Insere(int(linhas.size()), {nome});
            linhas << nome;
        } else if (mudanca == 5) { // rows before another
            const int linha = ate(int(linhas.size()));
            const QStringList novas = {nome, nomes.at(ate(int(nomes.size()) - 1))};
            indice.Insere(linha, novas);
            for (int i = 0; i < novas.size(); ++i)
                linhas.insert(linha + i, novas.at(i));
        } else if (mudanca == 6 && !linhas.isEmpty()) {
            const int primeira = ate(int(linhas.size()) - 1);
            const int quantas = ate(qMin(3, int(linhas.size()) - primeira));
            indice.Remove(primeira, quantas);
            linhas.remove(primeira, quantas);
        } else if (mudanca == 7 && !linhas.isEmpty()) {
            const int linha = ate(int(linhas.size()) - 1);
            indice.Troca(linha, nome);
            linhas[linha] = nome;
        } else if (mudanca == 8 && ate(20) == 0) { // the list emptied or read again whole
            linhas = linhas.mid(0, ate(int(linhas.size())));
            indice.Define(linhas);
        }
        if (ate(3) != 0)
            continue; // several changes before the next search
        ASSERT_EQ(indice.Linhas(), linhas.size()) << passo;
        QStringList chaves;
        for (const QString& l : std::as_const(linhas))
            chaves << Chave_Nome(l);
        for (const QString& d : std::as_const(digitados)) {
            ASSERT_EQ(indice.Busca(d), busca(chaves, d)) << passo << " " << d.toStdString();
            ASSERT_EQ(indice.Igual(d), int(chaves.indexOf(Chave_Nome(d)))) << passo << " " << d.toStdString();
        }
    }
}

} // namespace

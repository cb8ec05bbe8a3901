#pragma once
// The names of a list as a typed name is compared with them: letters without their
// accents and without case ("Japao", "JAPÃO" and "japão" are one name; "São Paulo" is
// "SAO PAULO"), each name prepared once as the list fills, so that a key typed costs a
// search among prepared names and not a pass that prepares every name again.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

// The name as it is compared: its blanks at both ends dropped, every letter without
// its accents (the compatibility decomposition without its combining marks: "ç" is
// "c", "º" is "o") and in one case.
QString Chave_Nome(const QString& nome);

// The names of a list by their rows, kept as the list changes, with what a typed text
// chooses among them. Rows added come into the order at the next search, all of them in
// one sort: a list filled row by row costs its rows' sort once, not a pass over the
// names already in for each row.
class IndiceNomes {
  public:
    void Define(const QStringList& nomes);
    // Names come in before the row `linha` (the rows from there move down), or go.
    void Insere(int linha, const QStringList& nomes);
    void Remove(int primeira, int quantas);
    // The name of a row changed.
    void Troca(int linha, const QString& nome);
    int Linhas() const { return int(chaves_.size()); }

    // The row of the name typed whole, else the first row whose name begins with what
    // was typed (its blanks as typed); -1 for none, or for nothing typed.
    int Busca(const QString& digitado) const;
    // The first row whose name is the text; -1 for none.
    int Igual(const QString& texto) const;

  private:
    struct Entrada {
        QString chave;
        int linha;
        bool operator<(const Entrada& outra) const {
            return chave < outra.chave || (chave == outra.chave && linha < outra.linha);
        }
    };
    // The first entry at or after the key in the order (key, row).
    std::vector<Entrada>::const_iterator primeira(const QString& chave) const;
    void entra(int linha, const QString& chave);
    void sai(int linha);
    // The entries added since the last search put in the order.
    void ordena() const;

    QStringList chaves_; // by row
    // By key, then row, up to `ordenadas_`: the names that begin alike stand together.
    // The entries after it came since and wait for the next search.
    mutable std::vector<Entrada> ordem_;
    mutable std::size_t ordenadas_ = 0;
};

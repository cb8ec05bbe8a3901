/*
 * Keeps two views of one list of names: the folded keys by row, and entries of key and row sorted
 * for binary search. Insertions only append entries past a sorted prefix, and the next search or
 * rename sorts that tail and merges it in. Removals and insertions renumber rows in place, which
 * keeps the sorted prefix in order. Both views must hold the same rows at the end of each change.
 */
#include "nomes_lista.h"

#include <algorithm>

namespace {

// The text without accents and in one case, its blanks as they are.
QString Dobra(const QString& texto) {
    const QString decomposto = texto.normalized(QString::NormalizationForm_KD);
    QString sem;
    sem.reserve(decomposto.size());
    for (const QChar c : decomposto) {
        const QChar::Category k = c.category();
        if (k != QChar::Mark_NonSpacing && k != QChar::Mark_SpacingCombining &&
            k != QChar::Mark_Enclosing)
            sem += c;
    }
    return sem.toCaseFolded();
}

} // namespace

QString Chave_Nome(const QString& nome) {
    return Dobra(nome.trimmed());
}

void IndiceNomes::Define(const QStringList& nomes) {
    chaves_.clear();
    ordem_.clear();
    ordenadas_ = 0;
    Insere(0, nomes);
}

void IndiceNomes::Insere(int linha, const QStringList& nomes) {
    linha = std::clamp(linha, 0, Linhas());
    const int n = int(nomes.size());
    if (n == 0)
        return;
    // Rows added at the end, as a list fills, move no row already in.
    if (linha < Linhas())
        for (Entrada& e : ordem_)
            if (e.linha >= linha)
                e.linha += n;
    // Shifting the later rows by one amount leaves equal keys in row order, so the prefix stays
    // sorted; these entries go past it, uncounted in `ordenadas_`.
    for (int i = 0; i < n; ++i) {
        const QString chave = Chave_Nome(nomes.at(i));
        chaves_.insert(linha + i, chave);
        ordem_.push_back({chave, linha + i});
    }
}

void IndiceNomes::Remove(int primeira, int quantas) {
    primeira = std::clamp(primeira, 0, Linhas());
    // With 5 rows, removing 10 from row 3 removes 2.
    quantas = std::clamp(quantas, 0, Linhas() - primeira);
    if (quantas == 0)
        return;
    const int fim = primeira + quantas;
    const auto fora = [&](const Entrada& e) { return e.linha >= primeira && e.linha < fim; };
    // The entries that stay keep their places: the ordered ones stay in order before the others.
    ordenadas_ -= std::size_t(std::count_if(ordem_.begin(), ordem_.begin() + std::ptrdiff_t(ordenadas_), fora));
    std::erase_if(ordem_, fora);
    for (Entrada& e : ordem_)
        if (e.linha >= fim)
            e.linha -= quantas;
    chaves_.remove(primeira, quantas);
}

void IndiceNomes::Troca(int linha, const QString& nome) {
    if (linha < 0 || linha >= Linhas())
        return;
    const QString chave = Chave_Nome(nome);
    if (chave == chaves_.at(linha))
        return;
    // `entra` searches the whole vector, so no unsorted tail may remain. `sai` finds the entry by
    // the old key and must run before `chaves_` changes.
    ordena();
    sai(linha);
    chaves_[linha] = chave;
    entra(linha, chave);
}

void IndiceNomes::ordena() const {
    if (ordenadas_ == ordem_.size())
        return;
    const auto meio = ordem_.begin() + std::ptrdiff_t(ordenadas_);
    // With 100 entries ordered and 3 new, only the 3 are sorted, then merged.
    std::sort(meio, ordem_.end());
    std::inplace_merge(ordem_.begin(), meio, ordem_.end());
    ordenadas_ = ordem_.size();
}

std::vector<IndiceNomes::Entrada>::const_iterator
IndiceNomes::primeira(const QString& chave) const {
    ordena();
    return std::lower_bound(ordem_.begin(), ordem_.end(), chave,
                            [](const Entrada& e, const QString& c) { return e.chave < c; });
}

void IndiceNomes::entra(int linha, const QString& chave) {
    const Entrada nova{chave, linha};
    ordem_.insert(std::lower_bound(ordem_.begin(), ordem_.end(), nova), nova);
    ++ordenadas_;
}

void IndiceNomes::sai(int linha) {
    const QString& chave = chaves_.at(linha);
    // Rows can share a key, so the walk goes on to the entry of this very row.
    for (auto i = primeira(chave); i != ordem_.end() && i->chave == chave; ++i)
        if (i->linha == linha) {
            ordem_.erase(i);
            --ordenadas_;
            return;
        }
}

int IndiceNomes::Busca(const QString& digitado) const {
    // Not trimmed: "são " finds "São Paulo" but not "Saomé".
    const QString chave = Dobra(digitado);
    if (chave.isEmpty())
        return -1;
    const auto inicio = primeira(chave);
    if (inicio == ordem_.end())
        return -1;
    // The name typed whole stands first among those that begin with it, its first row
    // first.
    if (inicio->chave == chave)
        return inicio->linha;
    const auto fim = std::partition_point(
        inicio, ordem_.cend(), [&chave](const Entrada& e) { return e.chave.startsWith(chave); });
    // The block is ordered by key, not row: with Peru, Panama, Palau in rows 0 to 2, "pa" meets
    // Palau first but returns row 1.
    int linha = -1;
    for (auto i = inicio; i != fim; ++i)
        if (linha < 0 || i->linha < linha)
            linha = i->linha;
    return linha;
}

int IndiceNomes::Igual(const QString& texto) const {
    const QString chave = Chave_Nome(texto);
    if (chave.isEmpty())
        return -1;
    // Among duplicates, the lowest row comes first.
    const auto i = primeira(chave);
    return i != ordem_.end() && i->chave == chave ? i->linha : -1;
}

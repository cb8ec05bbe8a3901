// The store of a record set's rows and the connection's reserve of memory blocks.

#include "recordset_impl.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace db {

namespace {

char* Aloca(size_t tamanho) {
    void* p = std::malloc(tamanho);
    if (!p)
        throw std::bad_alloc();
    return static_cast<char*>(p);
}

// The first block of cells holds this many to start with: most queries return a
// few rows, and a record set kept open should not hold a full block for them.
const size_t CelulasIniciais = 64;
// Text blocks grow from this size up to a full one.
const size_t TextoInicial = 1024;

} // namespace

char* ReservaBlocos::toma() {
    if (livres_.empty())
        return Aloca(Tamanho);
    char* b = livres_.back();
    livres_.pop_back();
    return b;
}

void ReservaBlocos::devolve(char* bloco) {
    if (livres_.size() < Maximo) {
        livres_.push_back(bloco);
        return;
    }
    std::free(bloco);
}

void ReservaBlocos::esvazia() {
    for (char* b : livres_)
        std::free(b);
    livres_.clear();
}

// Puts a new block in a list; when the list cannot take it, the block goes back.
template <typename Lista>
void Armazem::anota(Lista& lista, const Bloco& b) {
    try {
        if constexpr (std::is_same_v<typename Lista::value_type, Celula*>)
            lista.push_back(reinterpret_cast<Celula*>(b.p));
        else
            lista.push_back(b);
    } catch (...) {
        devolve(b);
        throw;
    }
}

void Armazem::devolve(const Bloco& b) {
    if (b.tamanho == ReservaBlocos::Tamanho)
        reserva_->devolve(b.p);
    else
        std::free(b.p);
}

void Armazem::limpa() {
    for (size_t k = 0; k < blocos_.size(); ++k)
        devolve({reinterpret_cast<char*>(blocos_[k]),
                 (k == 0 ? capacidadePrimeiro_ : CelulasPorBloco) * sizeof(Celula)});
    for (const Bloco& b : textos_)
        devolve(b);
    blocos_.clear();
    textos_.clear();
    capacidadePrimeiro_ = 0;
    livre_ = fim_ = nullptr;
    livreTexto_ = fimTexto_ = nullptr;
    total_ = 0;
}

void Armazem::cresce() {
    if (blocos_.empty()) {
        anota(blocos_, {Aloca(CelulasIniciais * sizeof(Celula)), CelulasIniciais * sizeof(Celula)});
        capacidadePrimeiro_ = CelulasIniciais;
        livre_ = blocos_[0];
        fim_ = livre_ + capacidadePrimeiro_;
        return;
    }
    if (blocos_.size() == 1 && capacidadePrimeiro_ < CelulasPorBloco) {
        // The first block doubles until it is a full one; its cells move with it
        // (they point at texts, which stay where they are).
        const size_t nova = std::min(capacidadePrimeiro_ * 2, CelulasPorBloco);
        char* p = nova == CelulasPorBloco ? reserva_->toma() : Aloca(nova * sizeof(Celula));
        std::memcpy(p, blocos_[0], total_ * sizeof(Celula));
        std::free(blocos_[0]);
        blocos_[0] = reinterpret_cast<Celula*>(p);
        capacidadePrimeiro_ = nova;
        livre_ = blocos_[0] + total_;
        fim_ = blocos_[0] + nova;
        return;
    }
    anota(blocos_, {reserva_->toma(), ReservaBlocos::Tamanho});
    livre_ = blocos_.back();
    fim_ = livre_ + CelulasPorBloco;
}

void Armazem::novoBlocoTexto(size_t n) {
    size_t tamanho = textos_.empty() ? TextoInicial : std::min(textos_.back().tamanho * 2, ReservaBlocos::Tamanho);
    if (n > tamanho)
        tamanho = n; // a text longer than a block has one of its own
    char* p = tamanho == ReservaBlocos::Tamanho ? reserva_->toma() : Aloca(tamanho);
    anota(textos_, {p, tamanho});
    livreTexto_ = p;
    fimTexto_ = p + tamanho;
}

} // namespace db

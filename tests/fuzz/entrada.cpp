// The libFuzzer entry of one target program: the one target linked in.
#include "comum.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (fuzz::Alvos().size() != 1) {
        std::fprintf(stderr, "a fuzz program links exactly one target\n");
        std::abort();
    }
    fuzz::Alvos().first().inicia();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    fuzz::Alvos().first().executa(dados, tamanho);
    return 0;
}

/*
 * Hands the shell's logic its current window adapter, starting with a windowless fallback so that
 * the reference is valid from the first call.
 */
#include "shell/tela.h"

#include <cstdio>

namespace {

class TelaSemJanelas : public Tela {
  public:
    int Caixa(const QString& texto, int estilo, const QString& titulo) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(titulo), qUtf8Printable(texto));
        switch (estilo & 7) {
        case vbYesNoCancel:
        case vbYesNo:
            return vbYes;
        case vbRetryCancel:
            return vbRetry;
        default:
            return vbOK;
        }
    }
    void Ampulheta(bool) override {}
    void Cede() override {}
};

TelaSemJanelas semJanelas;
Tela* atual = &semJanelas;

} // namespace

Tela& TelaAtual() {
    return *atual;
}

void DefineTela(Tela* tela) {
    // Null brings the fallback back; the pointer is kept without ownership.
    atual = tela ? tela : &semJanelas;
}

#pragma once
// Test support: the system calls of the program's file writer (plataforma::ArquivoNovo)
// and of its folder maker (plataforma::Cria_Pasta) counted, and one of them failed on
// purpose: the k-th folder made, opening, write, sync, naming of the new file, close,
// rename, rename that replaces nothing, second name or removal of the new file, with the
// system error chosen (EIO a device error, ENOSPC a full disk). While the object lives
// the writer goes through it; the system's calls come back after.

#include "platform/arquivo/arquivo_novo.h"

namespace teste {

class SaidaFalha {
  public:
    enum Chamada {
        CriacaoPasta,
        Abertura,
        Escrita,
        Sincronia,
        Ligacao,
        Fechamento,
        Renomeacao,
        RenomeacaoNova,
        SegundoNome,
        Remocao, // of the writer's new file
        QtdChamadas
    };

    SaidaFalha();
    ~SaidaFalha();
    SaidaFalha(const SaidaFalha&) = delete;
    SaidaFalha& operator=(const SaidaFalha&) = delete;

    // Counts from zero, failing nothing.
    void Conta();
    // Counts from zero; the k-th call (from 1) of the kind fails with erro, once.
    void Arma(Chamada tipo, int k, int erro);
    // One more call to fail, of another kind, the counts and what is armed kept: a
    // medium gone fails the write and then the removal of the new file.
    void ArmaTambem(Chamada tipo, int k, int erro);
    int Contagem(Chamada tipo) const;
    // Whether the armed call was reached and failed.
    bool Falhou() const;
    // Makes the file system refuse files without a name, as some do: the writer names
    // its new file from the start.
    void RecusaSemNome(bool recusa);
    // Makes the file system have neither a rename that replaces nothing nor second names
    // (links), as some do: the writer makes an empty file at the free name and renames
    // its new file over it.
    void SemLigacoes(bool sem);
    static const char* Nome(Chamada tipo);
};

} // namespace teste

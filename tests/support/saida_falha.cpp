/*
 * Replaces the writer's table of calls (plataforma::Chamadas_Saida) with functions that count each
 * call by kind, then either fail it with the armed errno or pass it on to the system's function.
 * The counts, the armed calls and the two switches are variables of this file, not of the object,
 * so the functions can be plain pointers in the table. An armed failure is tested before a switch,
 * so a call that a switch refuses has still been counted.
 */
#include "support/saida_falha.h"

#include <cerrno>
#include <fcntl.h>

namespace teste {

namespace {

// The arrays are indexed by Chamada. Assigning a fresh Estado clears counts, armed calls and the
// flag together; the two switches stay outside it and so survive Conta and Arma.
struct Estado {
    int contagem[SaidaFalha::QtdChamadas] = {};
    int k[SaidaFalha::QtdChamadas] = {}; // the call of each kind that fails; 0: none
    int erro[SaidaFalha::QtdChamadas] = {};
    bool falhou = false;
};
Estado estado;
plataforma::ChamadasSaida sistema;
bool recusaSemNome = false;
bool semLigacoes = false;

// Whether this call of the kind is the one to fail (errno set then).
bool Falha(SaidaFalha::Chamada tipo) {
    // Counted before the test, so k starts at 1. With k = 3, calls 1 and 2 pass, the third fails,
    // and the fourth passes again because n has gone beyond k.
    const int n = ++estado.contagem[tipo];
    if (estado.k[tipo] == 0 || n != estado.k[tipo])
        return false;
    estado.falhou = true;
    errno = estado.erro[tipo];
    return true;
}

int CriaPasta(const char* caminho, mode_t permissoes) {
    return Falha(SaidaFalha::CriacaoPasta) ? -1 : sistema.criaPasta(caminho, permissoes);
}
int Abre(const char* caminho, int modo, mode_t permissoes) {
    if (Falha(SaidaFalha::Abertura))
        return -1;
    // O_TMPFILE includes the bit of O_DIRECTORY, so the whole mask is compared: testing for any
    // common bit would also refuse a plain opening of a folder.
    if (recusaSemNome && (modo & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return sistema.abre(caminho, modo, permissoes);
}
ssize_t Escreve(int fd, const void* dados, size_t tamanho, off_t posicao) {
    return Falha(SaidaFalha::Escrita) ? -1 : sistema.escreve(fd, dados, tamanho, posicao);
}
int Sincroniza(int fd) { return Falha(SaidaFalha::Sincronia) ? -1 : sistema.sincroniza(fd); }
int Liga(int fd, const char* nome) { return Falha(SaidaFalha::Ligacao) ? -1 : sistema.liga(fd, nome); }
int Fecha(int fd) {
    if (Falha(SaidaFalha::Fechamento)) {
        // A close that reports an error has released the descriptor all the same.
        const int erro = errno;
        sistema.fecha(fd);
        // The real close may change errno, so the armed error is put back after it.
        errno = erro;
        return -1;
    }
    return sistema.fecha(fd);
}
int Renomeia(const char* de, const char* para) {
    return Falha(SaidaFalha::Renomeacao) ? -1 : sistema.renomeia(de, para);
}
int RenomeiaNova(const char* de, const char* para) {
    if (Falha(SaidaFalha::RenomeacaoNova))
        return -1;
    if (semLigacoes) {
        errno = EINVAL;
        return -1;
    }
    return sistema.renomeiaNova(de, para);
}
int LigaNome(const char* de, const char* para) {
    if (Falha(SaidaFalha::SegundoNome))
        return -1;
    if (semLigacoes) {
        errno = EPERM;
        return -1;
    }
    return sistema.ligaNome(de, para);
}
int Apaga(const char* caminho) { return Falha(SaidaFalha::Remocao) ? -1 : sistema.apaga(caminho); }

} // namespace

SaidaFalha::SaidaFalha() {
    sistema = plataforma::Chamadas_Saida_Sistema();
    // Filled by position: the order must be that of the table's fields. Renomeia, RenomeiaNova and
    // LigaNome have the same signature, so a swap would still compile.
    plataforma::Chamadas_Saida = {Abre,     Escreve,      Sincroniza, Liga,      Fecha,
                                  Renomeia, RenomeiaNova, LigaNome,   CriaPasta, Apaga};
    Conta();
}

SaidaFalha::~SaidaFalha() {
    plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema();
    recusaSemNome = false;
    semLigacoes = false;
}

void SaidaFalha::RecusaSemNome(bool recusa) { recusaSemNome = recusa; }

void SaidaFalha::SemLigacoes(bool sem) { semLigacoes = sem; }

void SaidaFalha::Conta() { estado = Estado(); }

void SaidaFalha::Arma(Chamada tipo, int k, int erro) {
    estado = Estado();
    ArmaTambem(tipo, k, erro);
}

// k is compared with the count since the last Conta or Arma: after two writes, k = 3 fails the
// next one and k = 2 fails none. Arming the same kind again replaces its k.
void SaidaFalha::ArmaTambem(Chamada tipo, int k, int erro) {
    estado.k[tipo] = k;
    estado.erro[tipo] = erro;
}

int SaidaFalha::Contagem(Chamada tipo) const { return estado.contagem[tipo]; }

bool SaidaFalha::Falhou() const { return estado.falhou; }

const char* SaidaFalha::Nome(Chamada tipo) {
    switch (tipo) {
    case CriacaoPasta:
        return "criação de pasta";
    case Abertura:
        return "abertura";
    case Escrita:
        return "escrita";
    case Sincronia:
        return "sincronia";
    case Ligacao:
        return "ligação";
    case Fechamento:
        return "fechamento";
    case Renomeacao:
        return "renomeação";
    case RenomeacaoNova:
        return "renomeação sem substituir";
    case SegundoNome:
        return "segundo nome";
    case Remocao:
        return "remoção";
    default:
        return "?";
    }
}

} // namespace teste

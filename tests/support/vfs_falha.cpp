#include "vfs_falha.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>

namespace teste {

namespace {

struct Arquivo {
    sqlite3_file base;
    VfsFalha* dono;
    sqlite3_file* real;
};

// The system's read as SQLite's unix file system calls it, and the error number it is
// to fail with on this thread (0: it reads).
const char* const NomeLeituraSistema = "pread64";
sqlite3_syscall_ptr leituraSistema = nullptr;
thread_local int erroDaLeitura = 0;

using Pread = ssize_t (*)(int, void*, size_t, off_t);
ssize_t LeituraDoSistema(int fd, void* p, size_t n, off_t pos) {
    if (erroDaLeitura != 0) {
        errno = erroDaLeitura;
        return -1;
    }
    return reinterpret_cast<Pread>(leituraSistema)(fd, p, n, pos);
}

// The system's write, the same way.
const char* const NomeEscritaSistema = "pwrite64";
sqlite3_syscall_ptr escritaSistema = nullptr;
thread_local int erroDaEscrita = 0;

using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
ssize_t EscritaDoSistema(int fd, const void* p, size_t n, off_t pos) {
    if (erroDaEscrita != 0) {
        errno = erroDaEscrita;
        return -1;
    }
    return reinterpret_cast<Pwrite>(escritaSistema)(fd, p, n, pos);
}

// The file system that counts the system's own calls, while it lives.
std::atomic<VfsFalha*> ativo{nullptr};

// The system's open, the same way; each call counted, and failing when armed so.
const char* const NomeAberturaSistema = "open";
sqlite3_syscall_ptr aberturaSistema = nullptr;
thread_local int erroDaAbertura = 0;

// As SQLite calls it: the mode always given.
using Open = int (*)(const char*, int, int);
int AberturaDoSistema(const char* nome, int flags, int modo) {
    int erro = erroDaAbertura;
    if (VfsFalha* v = ativo.load(); erro == 0 && v)
        erro = v->NaChamada(VfsFalha::AberturaNoSistema);
    if (erro != 0) {
        errno = erro;
        return -1;
    }
    return reinterpret_cast<Open>(aberturaSistema)(nome, flags, modo);
}

// The system's lock (fcntl F_SETLK taking a lock), the same way; its other uses pass.
// While a lock is let go, every F_SETLK fails: lowering it to a shared one and
// releasing it. SQLite calls it as the system declares it, always with a third argument.
const char* const NomeTrancaSistema = "fcntl";
sqlite3_syscall_ptr trancaSistema = nullptr;
thread_local int erroDaTranca = 0;
thread_local int erroDaDestranca = 0;

using Fcntl = int (*)(int, int, ...);
int TrancaDoSistema(int fd, int operacao, ...) {
    va_list args;
    va_start(args, operacao);
    void* arg = va_arg(args, void*);
    va_end(args);
    if (operacao == F_SETLK) {
        const bool solta = static_cast<struct flock*>(arg)->l_type == F_UNLCK;
        if (const int erro = erroDaDestranca != 0 ? erroDaDestranca : solta ? 0 : erroDaTranca) {
            errno = erro;
            return -1;
        }
    }
    return reinterpret_cast<Fcntl>(trancaSistema)(fd, operacao, arg);
}

// The system's stat failing, by the end of the file's name: SQLite's (its stat call) and
// the rest of the process's (the C library's statx, which the process's own calls reach
// through this definition).
std::mutex mutexEstado;
QByteArray sufixoEstado;
int erroEstado = 0;

int ErroDoEstado(const char* nome) {
    const std::lock_guard<std::mutex> trava(mutexEstado);
    return erroEstado != 0 && nome && QByteArray(nome).endsWith(sufixoEstado) ? erroEstado : 0;
}

const char* const NomeEstadoSistema = "stat";
sqlite3_syscall_ptr estadoSistema = nullptr;

using Stat = int (*)(const char*, struct stat*);
int EstadoDoSistema(const char* nome, struct stat* buf) {
    if (const int erro = ErroDoEstado(nome)) {
        errno = erro;
        return -1;
    }
    return reinterpret_cast<Stat>(estadoSistema)(nome, buf);
}

// SQLite's own file system called while the system's call fails with the number on this
// thread: SQLite answers as it does to the system.
template <class Chamada> int ComErroDoSistema(int& erroDaThread, int erro, Chamada chamada) {
    erroDaThread = erro;
    const int rc = chamada();
    erroDaThread = 0;
    return rc;
}

Arquivo* A(sqlite3_file* f) { return reinterpret_cast<Arquivo*>(f); }
sqlite3_file* R(sqlite3_file* f) { return A(f)->real; }

int Fecha(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
int Le(sqlite3_file* f, void* p, int n, sqlite3_int64 pos) {
    if (int rc = A(f)->dono->Antes(VfsFalha::Leitura)) {
        // The system fails the read, and SQLite's file system says what it says of that.
        if (const int erro = A(f)->dono->ErroDoSistema())
            return ComErroDoSistema(erroDaLeitura, erro, [&] { return R(f)->pMethods->xRead(R(f), p, n, pos); });
        // A short read leaves the bytes it did not read as zeros, as a file system does.
        if (rc == SQLITE_IOERR_SHORT_READ)
            std::memset(p, 0, size_t(n));
        return rc;
    }
    return R(f)->pMethods->xRead(R(f), p, n, pos);
}
int Escreve(sqlite3_file* f, const void* p, int n, sqlite3_int64 pos) {
    if (const int rc = A(f)->dono->Antes(VfsFalha::Escrita)) {
        if (const int erro = A(f)->dono->ErroDoSistema())
            return ComErroDoSistema(erroDaEscrita, erro, [&] { return R(f)->pMethods->xWrite(R(f), p, n, pos); });
        return rc;
    }
    return R(f)->pMethods->xWrite(R(f), p, n, pos);
}
int Trunca(sqlite3_file* f, sqlite3_int64 tamanho) {
    if (int rc = A(f)->dono->Antes(VfsFalha::Truncagem))
        return rc;
    return R(f)->pMethods->xTruncate(R(f), tamanho);
}
int Sincroniza(sqlite3_file* f, int flags) {
    if (int rc = A(f)->dono->Antes(VfsFalha::Sincronia))
        return rc;
    return R(f)->pMethods->xSync(R(f), flags);
}
int Tamanho(sqlite3_file* f, sqlite3_int64* t) { return R(f)->pMethods->xFileSize(R(f), t); }
// A call on a file's lock that fails as armed: in the system (the number on this thread
// while SQLite's own call runs) or in SQLite's terms.
template <class Chamada> int Trava(sqlite3_file* f, VfsFalha::Operacao tipo, int& erroDaThread, Chamada chamada) {
    if (const int rc = A(f)->dono->Antes(tipo)) {
        if (const int erro = A(f)->dono->ErroDoSistema())
            return ComErroDoSistema(erroDaThread, erro, chamada);
        return rc;
    }
    return chamada();
}
int Tranca(sqlite3_file* f, int n) {
    return Trava(f, VfsFalha::Tranca, erroDaTranca, [&] { return R(f)->pMethods->xLock(R(f), n); });
}
// Counted only where a write ends: its lock lowered to a shared one. A lock let go whole
// may run what comes after a failure.
int Destranca(sqlite3_file* f, int n) {
    if (n == SQLITE_LOCK_NONE) {
        const int rc = R(f)->pMethods->xUnlock(R(f), n);
        A(f)->dono->Solto();
        return rc;
    }
    if (n != SQLITE_LOCK_SHARED)
        return R(f)->pMethods->xUnlock(R(f), n);
    return Trava(f, VfsFalha::Destranca, erroDaDestranca, [&] { return R(f)->pMethods->xUnlock(R(f), n); });
}
int Reservado(sqlite3_file* f, int* r) { return R(f)->pMethods->xCheckReservedLock(R(f), r); }
int Controle(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
int Setor(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int Caracteristicas(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int ShmMapa(sqlite3_file* f, int i, int n, int b, void volatile** p) {
    return R(f)->pMethods->xShmMap(R(f), i, n, b, p);
}
int ShmTranca(sqlite3_file* f, int d, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), d, n, flags); }
void ShmBarreira(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int ShmSolta(sqlite3_file* f, int apaga) { return R(f)->pMethods->xShmUnmap(R(f), apaga); }
int Busca(sqlite3_file* f, sqlite3_int64 pos, int n, void** p) {
    if (R(f)->pMethods->iVersion < 3) {
        *p = nullptr;
        return SQLITE_OK;
    }
    return R(f)->pMethods->xFetch(R(f), pos, n, p);
}
int Devolve(sqlite3_file* f, sqlite3_int64 pos, void* p) {
    if (R(f)->pMethods->iVersion < 3)
        return SQLITE_OK;
    return R(f)->pMethods->xUnfetch(R(f), pos, p);
}

const sqlite3_io_methods Metodos = {
    3,        Fecha,   Le,       Escreve,     Trunca,    Sincroniza,     Tamanho,
    Tranca,   Destranca, Reservado, Controle, Setor,     Caracteristicas, ShmMapa,
    ShmTranca, ShmBarreira, ShmSolta, Busca,  Devolve,
};

VfsFalha* Dono(sqlite3_vfs* v) { return static_cast<VfsFalha*>(v->pAppData); }
sqlite3_vfs* Base() { return sqlite3_vfs_find("unix"); }

int Abre(sqlite3_vfs* v, const char* nome, sqlite3_file* f, int flags, int* saida) {
    Arquivo* a = A(f);
    a->base.pMethods = nullptr;
    a->dono = Dono(v);
    a->real = reinterpret_cast<sqlite3_file*>(a + 1);
    int rc = SQLITE_OK;
    if (const int falha = a->dono->Antes(VfsFalha::Abertura)) {
        if (const int erro = a->dono->ErroDoSistema())
            rc = ComErroDoSistema(erroDaAbertura, erro, [&] { return Base()->xOpen(Base(), nome, a->real, flags, saida); });
        else
            rc = falha;
    } else {
        rc = Base()->xOpen(Base(), nome, a->real, flags, saida);
    }
    if (rc == SQLITE_OK)
        a->base.pMethods = a->real->pMethods ? &Metodos : nullptr;
    return rc;
}
int Apaga(sqlite3_vfs* v, const char* nome, int sync) {
    if (int rc = Dono(v)->Antes(VfsFalha::Apagamento))
        return rc;
    return Base()->xDelete(Base(), nome, sync);
}
int Acessa(sqlite3_vfs*, const char* nome, int flags, int* r) { return Base()->xAccess(Base(), nome, flags, r); }
int NomeCompleto(sqlite3_vfs*, const char* nome, int n, char* saida) {
    return Base()->xFullPathname(Base(), nome, n, saida);
}
void* AbreBiblioteca(sqlite3_vfs*, const char* nome) { return Base()->xDlOpen(Base(), nome); }
void ErroBiblioteca(sqlite3_vfs*, int n, char* saida) { Base()->xDlError(Base(), n, saida); }
void (*SimboloBiblioteca(sqlite3_vfs*, void* h, const char* s))(void) { return Base()->xDlSym(Base(), h, s); }
void FechaBiblioteca(sqlite3_vfs*, void* h) { Base()->xDlClose(Base(), h); }
int Aleatorio(sqlite3_vfs*, int n, char* saida) { return Base()->xRandomness(Base(), n, saida); }
int Dorme(sqlite3_vfs*, int micro) { return Base()->xSleep(Base(), micro); }
int Agora(sqlite3_vfs*, double* t) { return Base()->xCurrentTime(Base(), t); }
int UltimoErro(sqlite3_vfs*, int n, char* saida) { return Base()->xGetLastError(Base(), n, saida); }
int AgoraInteiro(sqlite3_vfs*, sqlite3_int64* t) { return Base()->xCurrentTimeInt64(Base(), t); }

} // namespace

} // namespace teste

extern "C" int statx(int pasta, const char* nome, int flags, unsigned int mascara, struct statx* buf) {
    if (const int erro = teste::ErroDoEstado(nome)) {
        errno = erro;
        return -1;
    }
    using Statx = int (*)(int, const char*, int, unsigned int, struct statx*);
    static const auto original = reinterpret_cast<Statx>(dlsym(RTLD_NEXT, "statx"));
    if (!original) {
        errno = ENOSYS;
        return -1;
    }
    return original(pasta, nome, flags, mascara, buf);
}

namespace teste {

VfsFalha::VfsFalha() {
    base_ = Base();
    if (!base_)
        throw std::runtime_error("no unix VFS");
    vfs_.iVersion = 2;
    vfs_.szOsFile = int(sizeof(Arquivo)) + base_->szOsFile;
    vfs_.mxPathname = base_->mxPathname;
    vfs_.zName = "vorn-falha";
    vfs_.pAppData = this;
    vfs_.xOpen = Abre;
    vfs_.xDelete = Apaga;
    vfs_.xAccess = Acessa;
    vfs_.xFullPathname = NomeCompleto;
    vfs_.xDlOpen = AbreBiblioteca;
    vfs_.xDlError = ErroBiblioteca;
    vfs_.xDlSym = SimboloBiblioteca;
    vfs_.xDlClose = FechaBiblioteca;
    vfs_.xRandomness = Aleatorio;
    vfs_.xSleep = Dorme;
    vfs_.xCurrentTime = Agora;
    vfs_.xGetLastError = UltimoErro;
    vfs_.xCurrentTimeInt64 = AgoraInteiro;
    // The system's calls of SQLite's file system go through ours, which call the system
    // unless a call is armed to fail in the system.
    const auto envolve = [this](const char* nome, auto nosso, const char* oque) {
        const sqlite3_syscall_ptr original = base_->xGetSystemCall(base_, nome);
        if (!original ||
            base_->xSetSystemCall(base_, nome, reinterpret_cast<sqlite3_syscall_ptr>(nosso)) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot wrap the system's ") + oque);
        return original;
    };
    leituraSistema = envolve(NomeLeituraSistema, LeituraDoSistema, "read");
    escritaSistema = envolve(NomeEscritaSistema, EscritaDoSistema, "write");
    aberturaSistema = envolve(NomeAberturaSistema, AberturaDoSistema, "open");
    trancaSistema = envolve(NomeTrancaSistema, TrancaDoSistema, "lock");
    estadoSistema = envolve(NomeEstadoSistema, EstadoDoSistema, "stat");
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK)
        throw std::runtime_error("cannot register the failing VFS");
    ativo = this;
}

VfsFalha::~VfsFalha() {
    VfsFalha* este = this;
    ativo.compare_exchange_strong(este, nullptr);
    sqlite3_vfs_unregister(&vfs_);
    Desarma();
    for (const char* nome :
         {NomeLeituraSistema, NomeEscritaSistema, NomeAberturaSistema, NomeTrancaSistema, NomeEstadoSistema})
        base_->xSetSystemCall(base_, nome, nullptr); // the system's own again
}

void VfsFalha::Arma(Operacao operacao, int k, int codigo, bool seguintes) {
    for (std::atomic<int>& c : contagem_)
        c = 0;
    armada_ = operacao;
    k_ = k;
    codigo_ = codigo;
    ultimo_ = seguintes ? std::numeric_limits<int>::max() : k;
    erroSistema_ = 0;
    falhou_ = false;
    const std::lock_guard<std::mutex> guarda(fins_);
    trancasAoFim_.clear();
}

void VfsFalha::ArmaDoSistema(Operacao operacao, int k, int numeroErro, bool seguintes) {
    Arma(operacao, k, CodigoDe(operacao), seguintes);
    erroSistema_ = numeroErro;
}

void VfsFalha::ArmaLeituraDoSistema(int k, int numeroErro, bool seguintes) { ArmaDoSistema(Leitura, k, numeroErro, seguintes); }
void VfsFalha::ArmaEscritaDoSistema(int k, int numeroErro, bool seguintes) { ArmaDoSistema(Escrita, k, numeroErro, seguintes); }
void VfsFalha::ArmaAberturaDoSistema(int k, int numeroErro, bool seguintes) { ArmaDoSistema(Abertura, k, numeroErro, seguintes); }
void VfsFalha::ArmaTrancaDoSistema(int k, int numeroErro, bool seguintes) { ArmaDoSistema(Tranca, k, numeroErro, seguintes); }
void VfsFalha::ArmaDestrancaDoSistema(int k, int numeroErro, bool seguintes) { ArmaDoSistema(Destranca, k, numeroErro, seguintes); }

void VfsFalha::ArmaAberturasNoSistema(int k, int vezes, int numeroErro) {
    ArmaDoSistema(AberturaNoSistema, k, numeroErro, false);
    ultimo_ = k + vezes - 1;
}

void VfsFalha::Desarma() {
    k_ = 0;
    const std::lock_guard<std::mutex> trava(mutexEstado);
    erroEstado = 0;
}

void VfsFalha::ArmaEstadoDoSistema(const QByteArray& sufixo, int numeroErro) {
    const std::lock_guard<std::mutex> trava(mutexEstado);
    sufixoEstado = sufixo;
    erroEstado = numeroErro;
}

void VfsFalha::DepoisDaFalha(std::function<void()> acao) { depoisDaFalha_ = std::move(acao); }

void VfsFalha::Solto() {
    if (!falhou_ || !depoisDaFalha_)
        return;
    // Taken first: what it runs lets go of locks of its own.
    const std::function<void()> acao = std::move(depoisDaFalha_);
    depoisDaFalha_ = nullptr;
    acao();
}

std::vector<int> VfsFalha::TrancasAoFimDasEscritas() const {
    const std::lock_guard<std::mutex> guarda(fins_);
    return trancasAoFim_;
}

int VfsFalha::Antes(Operacao operacao) {
    const int n = ++contagem_[operacao];
    if (operacao == Destranca) {
        const std::lock_guard<std::mutex> guarda(fins_);
        trancasAoFim_.push_back(contagem_[Tranca]);
    }
    if (k_ == 0 || operacao != armada_ || n < k_ || n > ultimo_)
        return SQLITE_OK;
    falhou_ = true;
    return codigo_;
}

int VfsFalha::CodigoDe(Operacao operacao) {
    switch (operacao) {
    case Sincronia:
        return SQLITE_IOERR_FSYNC;
    case Truncagem:
        return SQLITE_IOERR_TRUNCATE;
    case Apagamento:
        return SQLITE_IOERR_DELETE;
    case Leitura:
        return SQLITE_IOERR_READ;
    case Abertura:
        return SQLITE_CANTOPEN;
    case Tranca:
        return SQLITE_IOERR_LOCK;
    case Destranca:
        return SQLITE_IOERR_UNLOCK;
    case AberturaNoSistema:
        return SQLITE_CANTOPEN;
    default:
        return SQLITE_IOERR_WRITE;
    }
}

const char* VfsFalha::Nome(Operacao operacao) {
    static const char* const nomes[] = {"escrita",  "sincronia", "truncagem", "apagamento",          "leitura",
                                        "abertura", "tranca",    "destranca", "abertura no sistema"};
    return nomes[operacao];
}

} // namespace teste

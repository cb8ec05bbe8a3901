#include "arquivo_novo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

namespace {

// A buffer of this size is written whenever it fills; the lines of a file are small.
constexpr qsizetype TamanhoBuffer = 64 * 1024;

// A new file with a name is "." + the file's name + MarcaProvisorio + the number of the
// writing process + "-" + LetrasProvisorio of Letras: a hidden name no user makes. The
// file's name is cut (between characters) where the whole would pass NAME_MAX.
constexpr char MarcaProvisorio[] = ".vorn-novo-";
constexpr qsizetype LetrasProvisorio = 6;
constexpr char Letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The new file's name for the file alvo (a name without its folder, encoded).
QByteArray Nome_Provisorio(const QByteArray& alvo, qint64 processo, const QByteArray& letras) {
    const QByteArray fim = MarcaProvisorio + QByteArray::number(processo) + '-' + letras;
    qsizetype n = std::min(alvo.size(), qsizetype(NAME_MAX) - 1 - fim.size());
    while (n > 0 && n < alvo.size() && (uchar(alvo[n]) & 0xC0) == 0x80) // inside a UTF-8 character
        --n;
    return '.' + alvo.left(n) + fim;
}

// The number of the process that named nome as a new file for alvo (names without their
// folder, encoded); 0 when nome is no such name.
qint64 Processo_Do_Provisorio(const QByteArray& nome, const QByteArray& alvo) {
    const qsizetype traco = nome.size() - LetrasProvisorio - 1;
    if (traco < 2 || nome[traco] != '-')
        return 0;
    for (const char c : nome.right(LetrasProvisorio))
        if (c == 0 || !std::strchr(Letras, c))
            return 0;
    qsizetype inicio = traco;
    while (inicio > 0 && traco - inicio < 10 && nome[inicio - 1] >= '0' && nome[inicio - 1] <= '9')
        --inicio;
    bool ok = false;
    const qint64 processo = nome.mid(inicio, traco - inicio).toLongLong(&ok);
    if (!ok || processo <= 0 || Nome_Provisorio(alvo, processo, nome.right(LetrasProvisorio)) != nome)
        return 0;
    return processo;
}

// Whether a process of that number runs on this machine.
bool Processo_Vivo(qint64 processo) {
    return processo <= INT_MAX && (::kill(pid_t(processo), 0) == 0 || errno == EPERM);
}

// The names (without their folder) of the new files that this process's writes have
// named and not yet put in place or removed: a write that runs has its name here from
// before its making. A file of this process's number that none of them has is what a
// write of it that could not remove its new file left.
struct ProvisoriosEmCurso {
    std::mutex trava;
    std::set<QByteArray> nomes;
};
ProvisoriosEmCurso& Em_Curso() {
    static ProvisoriosEmCurso e;
    return e;
}
QByteArray Nome_Sem_Pasta(const QByteArray& caminho) { return caminho.mid(caminho.lastIndexOf('/') + 1); }
void Anota_Provisorio(const QByteArray& caminho) {
    ProvisoriosEmCurso& e = Em_Curso();
    const std::lock_guard<std::mutex> l(e.trava);
    e.nomes.insert(Nome_Sem_Pasta(caminho));
}
// The write no longer has its new file (in place, removed, or left): its name is
// forgotten, and caminho emptied.
void Esquece_Provisorio(QByteArray& caminho) {
    if (caminho.isEmpty())
        return;
    ProvisoriosEmCurso& e = Em_Curso();
    const std::lock_guard<std::mutex> l(e.trava);
    e.nomes.erase(Nome_Sem_Pasta(caminho));
    caminho.clear();
}
bool Provisorio_Em_Curso(const char* nome) {
    ProvisoriosEmCurso& e = Em_Curso();
    const std::lock_guard<std::mutex> l(e.trava);
    return e.nomes.count(QByteArray(nome)) != 0;
}

// Whether the writer of a new file of that process number may still be writing it: a
// process of this machine that runs; this process only while one of its writes has it.
bool Escritor_Em_Curso(qint64 processo, const char* nome) {
    return processo == ::getpid() ? Provisorio_Em_Curso(nome) : Processo_Vivo(processo);
}

// Opens the entry nome of the folder pasta and holds it when it is what a write to alvo
// (a name without its folder, encoded) left between naming its new file and putting it
// in place: a regular file with the writer's name for a new file of alvo, whose writer
// is no longer writing it (its process no longer runs here; for this process, none of
// its writes has it) and which no process holds (a write holds its new file from its
// making until it is in place or gone: one of another machine, or of other process
// numbers, has its file held all the same), still the file at that name once held. The
// descriptor that holds it, -1 for anything else, whatever its name.
int Segura_Sobra(int pasta, const char* nome, const QByteArray& alvo) {
    if (nome[0] != '.')
        return -1;
    const qint64 processo = Processo_Do_Provisorio(QByteArray::fromRawData(nome, qsizetype(std::strlen(nome))), alvo);
    struct stat antes {}, aberto {}, agora {};
    if (processo == 0 || Escritor_Em_Curso(processo, nome) || ::fstatat(pasta, nome, &antes, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(antes.st_mode))
        return -1;
    const int fd = ::openat(pasta, nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &aberto) == 0 && S_ISREG(aberto.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(pasta, nome, &agora, AT_SYMLINK_NOFOLLOW) == 0 && agora.st_dev == aberto.st_dev &&
        agora.st_ino == aberto.st_ino)
        return fd;
    ::close(fd);
    return -1;
}

// The numbered names a file that replaces nothing tries before it gives up.
constexpr int MaximoNomes = 100000;

ssize_t Escreve_Sistema(int fd, const void* dados, size_t tamanho, off_t posicao) {
    return ::pwrite(fd, dados, tamanho, posicao);
}
int Abre_Sistema(const char* caminho, int modo, mode_t permissoes) { return ::open(caminho, modo, permissoes); }

// The folder synced after the rename, so that the new name survives a crash. A file
// system that cannot sync a folder refuses it: the file is in place all the same, as
// for the compacted database.
void Sincroniza_Pasta(const QString& caminho) {
    const int fd = ::open(QFile::encodeName(QFileInfo(caminho).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Gives the unnamed file open at fd the name nome. Through /proc, which any user may
// do; where /proc is not mounted, through the descriptor itself, which the system
// allows only to some.
int Liga_Sistema(int fd, const char* nome) {
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, nome, AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int erro = errno;
    if (erro != ENOENT || ::access("/proc/self/fd", F_OK) == 0) {
        errno = erro;
        return -1;
    }
    return ::linkat(fd, "", AT_FDCWD, nome, AT_EMPTY_PATH);
}

int Renomeia_Nova_Sistema(const char* de, const char* para) {
    return ::renameat2(AT_FDCWD, de, AT_FDCWD, para, RENAME_NOREPLACE);
}

// Puts the named file de at para only where nothing stands at para (-1 with errno EEXIST
// otherwise). A file system without such a rename gives the file a second name and takes
// the first away (should that fail, the file stands under both, and the first goes as a
// leftover at the next write to the name). One without second names either gets para made
// empty first, which fails where anything stands there, and the file renamed over it.
int Poe_Sem_Substituir(const char* de, const char* para) {
    if (Chamadas_Saida.renomeiaNova(de, para) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (Chamadas_Saida.ligaNome(de, para) == 0) {
        ::unlink(de);
        return 0;
    }
    if (errno != EPERM)
        return -1;
    const int reserva = Chamadas_Saida.abre(para, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (reserva < 0)
        return -1;
    if (Chamadas_Saida.renomeia(de, para) == 0) {
        ::close(reserva);
        return 0;
    }
    // The empty file goes again, unless something else stands at the name by now.
    const int erro = errno;
    struct stat feita {}, agora {};
    if (::fstat(reserva, &feita) == 0 && ::lstat(para, &agora) == 0 && feita.st_dev == agora.st_dev &&
        feita.st_ino == agora.st_ino)
        ::unlink(para);
    ::close(reserva);
    errno = erro;
    return -1;
}

} // namespace

ChamadasSaida Chamadas_Saida_Sistema() {
    return {Abre_Sistema, Escreve_Sistema,       ::fsync, Liga_Sistema, ::close,
            ::rename,     Renomeia_Nova_Sistema, ::link,  ::mkdir,      ::unlink};
}
ChamadasSaida Chamadas_Saida = Chamadas_Saida_Sistema();

FalhaGravacao Falha_Do_Sistema(int erro, bool abrindo, const QString& caminho) {
    int numero;
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        numero = 61; // disk full
        break;
    case EIO:
        numero = 57; // device input/output error
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        numero = 70; // permission denied
        break;
    case ENAMETOOLONG:
        numero = 64; // bad file name
        break;
    case ENOENT:
    case ENOTDIR:
        numero = QFileInfo(caminho).absoluteDir().exists() ? 75 : 76;
        break;
    default:
        numero = abrindo ? 75 : 57;
    }
    return {numero, QString::fromLocal8Bit(std::strerror(erro))};
}

bool E_Sobra_Do_Escritor(const QString& caminho, const QString& alvo) {
    const QFileInfo entrada(caminho);
    const int pasta = ::open(QFile::encodeName(entrada.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta < 0)
        return false;
    const int fd = Segura_Sobra(pasta, QFile::encodeName(entrada.fileName()).constData(), QFile::encodeName(alvo));
    if (fd >= 0)
        ::close(fd);
    ::close(pasta);
    return fd >= 0;
}

ArquivoNovo::ArquivoNovo(const QString& caminho) : caminho_(caminho) {}

ArquivoNovo::ArquivoNovo(std::function<QString(int)> nome) : caminho_(nome(1)), nomes_(std::move(nome)) {}

ArquivoNovo::~ArquivoNovo() { Descarta(); }

bool ArquivoNovo::Falhou(int erro, bool abrindo) {
    falha_ = Falha_Do_Sistema(erro, abrindo, caminho_);
    Descarta();
    return false;
}

bool ArquivoNovo::Abre() {
    Descarta();
    falha_.reset();
    buffer_.clear();
    inicioBuffer_ = 0;
    if (nomes_)
        caminho_ = nomes_(1);
    aberto_ = true;
    return true;
}

// A free new-file name beside the place, made by faz (which gives -1 with errno EEXIST
// when the name is taken, EWOULDBLOCK when the file it made is not the writer's). Another
// name is tried then; after the last, the failure is the last one's. False with Falha()
// set.
bool ArquivoNovo::Nome_Livre(const std::function<int(const char*)>& faz) {
    const QFileInfo alvo(caminho_);
    const QByteArray pasta = QFile::encodeName(alvo.path()) + '/';
    const QByteArray base = QFile::encodeName(alvo.fileName());
    int erro = EEXIST;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        QByteArray letras;
        for (qsizetype i = 0; i < LetrasProvisorio; ++i)
            letras += Letras[QRandomGenerator::global()->bounded(int(sizeof Letras - 1))];
        QByteArray nome = pasta + Nome_Provisorio(base, ::getpid(), letras);
        Anota_Provisorio(nome);
        if (faz(nome.constData()) == 0) {
            temporario_ = nome;
            return true;
        }
        erro = errno;
        Esquece_Provisorio(nome);
        if (erro != EEXIST && erro != EWOULDBLOCK)
            return Falhou(erro, true);
    }
    return Falhou(erro, true);
}

// The new file is made without a name in the place's folder, so that a program killed
// while it writes leaves nothing there; it is named only once written and synced
// (Conclui). A file system that cannot make such a file gets a named one from the start.
// The leftovers of earlier writes to this name go first (Segura_Sobra), each removed
// while held; nothing else goes, whatever its name.
void ArquivoNovo::Remove_Sobras() const {
    const QFileInfo alvo(caminho_);
    DIR* d = ::opendir(QFile::encodeName(alvo.absolutePath()).constData());
    if (!d)
        return;
    const int pasta = ::dirfd(d);
    const QByteArray nome = QFile::encodeName(alvo.fileName());
    while (const dirent* e = ::readdir(d)) {
        const int fd = Segura_Sobra(pasta, e->d_name, nome);
        if (fd < 0)
            continue;
        ::unlinkat(pasta, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

// Holds the new file just made at fd_ (named nome; null for a file without a name) while
// it lives, through a descriptor of its own that outlives the checked close until the file
// is in place. The file is the writer's only once held and, for a named one, still the
// file at its name: a sweep holds what it removes, so another process may hold the file
// (or have held and removed it) in the instant between its making and this hold. Such a
// file is another's: false with errno EWOULDBLOCK, and the writer neither writes nor
// removes it. A file system that holds nothing for anyone refuses the hold in other words:
// the file goes on unheld, since every sweep is refused the same and removes only what it
// holds, and the process number in its name keeps it from this machine's. False with the
// system's error when the file cannot be held by a descriptor of its own (a named one is
// removed then: no sweep could have held it).
bool ArquivoNovo::Segura(const char* nome) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        struct stat aberto {}, agora {};
        if (nome && (::fstat(fd_, &aberto) != 0 || ::lstat(nome, &agora) != 0 || aberto.st_dev != agora.st_dev ||
                     aberto.st_ino != agora.st_ino)) {
            errno = EWOULDBLOCK;
            return false;
        }
    } else if (errno == EWOULDBLOCK) {
        return false;
    }
    trava_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (trava_ >= 0)
        return true;
    const int erro = errno;
    if (nome)
        ::unlink(nome);
    errno = erro;
    return false;
}

void ArquivoNovo::Solta() {
    if (trava_ >= 0)
        ::close(trava_);
    trava_ = -1;
}

bool ArquivoNovo::Cria() {
    Remove_Sobras();
    const QByteArray pasta = QFile::encodeName(QFileInfo(caminho_).absolutePath());
    fd_ = Chamadas_Saida.abre(pasta.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Only a refusal of the kind of file sends to a named one; a full disk, a device or
    // permission error is the write's failure.
    if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return Falhou(errno, true);
    // A file without a name is held before it gets one, so no sweep can meet it free.
    if (fd_ >= 0 && !Segura(nullptr))
        return Falhou(errno, true);
    // A file named from the start is held right after its making: in between, its
    // process's number keeps it from this machine's sweeps, and a file another held in
    // that instant is left to it for another name.
    if (fd_ < 0 && !Nome_Livre([this](const char* nome) {
            fd_ = Chamadas_Saida.abre(nome, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0)
                return -1;
            if (Segura(nome))
                return 0;
            const int erro = errno;
            ::close(fd_);
            fd_ = -1;
            errno = erro;
            return -1;
        }))
        return false;
    // A file replaced keeps its users, as the user left them.
    if (!nomes_)
        Herda_Permissoes(fd_, caminho_);
    return true;
}

// Writes bytes at a 0-based position of the new file, made first when it is not yet.
bool ArquivoNovo::Escreve(const char* dados, qsizetype tamanho, qint64 posicao) {
    if (fd_ < 0 && !Cria())
        return false;
    qsizetype feitos = 0;
    while (feitos < tamanho) {
        const ssize_t n =
            Chamadas_Saida.escreve(fd_, dados + feitos, size_t(tamanho - feitos), off_t(posicao + feitos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Falhou(errno);
        if (n == 0)
            return Falhou(ENOSPC);
        feitos += n;
    }
    return true;
}

bool ArquivoNovo::Descarrega() {
    if (!Escreve(buffer_.constData(), buffer_.size(), inicioBuffer_))
        return false;
    inicioBuffer_ += buffer_.size();
    // The buffer keeps its memory for the next bytes: given back and taken again at
    // every fill, it would move the top of the heap up and down each time, which the
    // system pays for in every thread of the process.
    buffer_.resize(0);
    return true;
}

bool ArquivoNovo::Poe(qint64 posicao, const QByteArray& bytes) {
    if (!aberto_) {
        if (!falha_)
            falha_ = FalhaGravacao{52, QStringLiteral("Bad file name or number")};
        return false;
    }
    if (posicao != inicioBuffer_ + buffer_.size()) {
        if (!buffer_.isEmpty() && !Descarrega())
            return false;
        inicioBuffer_ = posicao;
    }
    // Bytes that would fill the buffer by themselves go out as they are, not copied.
    if (buffer_.isEmpty() && bytes.size() >= TamanhoBuffer) {
        if (!Escreve(bytes.constData(), bytes.size(), inicioBuffer_))
            return false;
        inicioBuffer_ += bytes.size();
        return true;
    }
    // Room for a full buffer and the line that passes it (a longer one grows it).
    if (buffer_.capacity() < TamanhoBuffer + TamanhoBuffer / 4)
        buffer_.reserve(TamanhoBuffer + TamanhoBuffer / 4);
    buffer_ += bytes;
    return buffer_.size() < TamanhoBuffer || Descarrega();
}

bool ArquivoNovo::Conclui() {
    if (!aberto_) {
        if (!falha_)
            falha_ = FalhaGravacao{52, QStringLiteral("Bad file name or number")};
        return false;
    }
    if (!Descarrega())
        return false;
    if (Chamadas_Saida.sincroniza(fd_) != 0)
        return Falhou(errno);
    if (nomes_)
        return Poe_Em_Nome_Livre();
    if (temporario_.isEmpty() && !Nome_Livre([this](const char* nome) { return Chamadas_Saida.liga(fd_, nome); }))
        return false;
    const int fd = fd_;
    fd_ = -1;
    aberto_ = false;
    if (Chamadas_Saida.fecha(fd) != 0)
        return Falhou(errno);
    // What stands at the name may refuse it (a folder, a busy file): a path error.
    if (Chamadas_Saida.renomeia(temporario_.constData(), QFile::encodeName(caminho_).constData()) != 0)
        return Falhou(errno, true);
    Esquece_Provisorio(temporario_);
    Solta();
    Sincroniza_Pasta(caminho_);
    return true;
}

// The written file put at the first free one of its names, replacing nothing: linked
// there when it has no name yet, else renamed without replacing. A name taken, even
// in the instant before, sends it to the next.
bool ArquivoNovo::Poe_Em_Nome_Livre() {
    const bool semNome = temporario_.isEmpty();
    const int fd = fd_;
    if (!semNome) {
        fd_ = -1;
        if (Chamadas_Saida.fecha(fd) != 0)
            return Falhou(errno);
    }
    for (int n = 1;; ++n) {
        const QString nome = n > MaximoNomes ? QString() : nomes_(n);
        if (nome.isEmpty())
            return Falhou(EEXIST, true);
        const QByteArray para = QFile::encodeName(nome);
        const int r = semNome ? Chamadas_Saida.liga(fd, para.constData())
                              : Poe_Sem_Substituir(temporario_.constData(), para.constData());
        if (r == 0) {
            caminho_ = nome;
            break;
        }
        if (errno != EEXIST)
            return Falhou(errno, true);
    }
    aberto_ = false;
    Esquece_Provisorio(temporario_);
    if (semNome) {
        fd_ = -1;
        // The file has its name already: a close that fails takes it away again.
        if (Chamadas_Saida.fecha(fd) != 0) {
            const int erro = errno;
            ::unlink(QFile::encodeName(caminho_).constData());
            return Falhou(erro);
        }
    }
    Solta();
    Sincroniza_Pasta(caminho_);
    return true;
}

void ArquivoNovo::Descarta() {
    aberto_ = false;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // The new file's name goes while it is still held, so that no sweep meets it free.
    // Should it stay (a medium gone), it is this process's leftover from here on.
    if (!temporario_.isEmpty())
        Chamadas_Saida.apaga(temporario_.constData());
    Esquece_Provisorio(temporario_);
    Solta();
    buffer_.clear();
}

void Herda_Permissoes(int fd, const QString& antigo) {
    struct stat velho {}, novo {};
    if (::stat(QFile::encodeName(antigo).constData(), &velho) != 0 || !S_ISREG(velho.st_mode) || ::fstat(fd, &novo) != 0)
        return;
    // Owner and group at once where the system lets this user (root); else the group
    // alone. A change of either takes the set-id bits away: the permissions come last.
    if ((novo.st_uid != velho.st_uid || novo.st_gid != velho.st_gid) && ::fchown(fd, velho.st_uid, velho.st_gid) != 0 &&
        novo.st_gid != velho.st_gid)
        (void)::fchown(fd, uid_t(-1), velho.st_gid);
    (void)::fchmod(fd, velho.st_mode & 07777);
}

std::optional<FalhaGravacao> Grava_Arquivo_Novo(const QString& caminho, const QByteArray& bytes) {
    ArquivoNovo arquivo(caminho);
    if (!arquivo.Abre() || !arquivo.Poe(0, bytes) || !arquivo.Conclui())
        return arquivo.Falha();
    return std::nullopt;
}

std::optional<FalhaGravacao> Grava_Arquivo_Novo(const std::function<QString(int)>& nome, const QByteArray& bytes,
                                                QString& posto) {
    ArquivoNovo arquivo(nome);
    if (!arquivo.Abre() || !arquivo.Poe(0, bytes) || !arquivo.Conclui())
        return arquivo.Falha();
    posto = arquivo.Caminho();
    return std::nullopt;
}

std::optional<FalhaGravacao> Cria_Pasta(const QString& caminho, QStringList* feitas) {
    // The folders missing, from the innermost out; a link a user made to a folder counts
    // as that folder.
    QStringList faltam;
    for (QString p = QDir::cleanPath(QDir(caminho).absolutePath()); !QFileInfo::exists(p);) {
        faltam.prepend(p);
        const QString pai = QFileInfo(p).path();
        if (pai == p)
            break;
        p = pai;
    }
    if (faltam.isEmpty() && !QFileInfo(caminho).isDir())
        return Falha_Do_Sistema(EEXIST, true, caminho);
    QStringList feitasAqui;
    for (const QString& p : std::as_const(faltam)) {
        if (Chamadas_Saida.criaPasta(QFile::encodeName(p).constData(), 0777) == 0) {
            feitasAqui << p;
            continue;
        }
        const int erro = errno;
        if (erro == EEXIST && QFileInfo(p).isDir()) // made meanwhile by another
            continue;
        Remove_Pastas(feitasAqui);
        return Falha_Do_Sistema(erro, true, p);
    }
    if (feitas)
        *feitas += feitasAqui;
    return std::nullopt;
}

void Remove_Pastas(const QStringList& feitas) {
    for (auto f = feitas.crbegin(); f != feitas.crend(); ++f)
        ::rmdir(QFile::encodeName(*f).constData());
}

} // namespace plataforma

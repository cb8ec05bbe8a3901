#include "arquivo_novo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

namespace {

// A buffer of this size is written whenever it fills; the lines of a file are small.
constexpr qsizetype TamanhoBuffer = 64 * 1024;

// A new file with a name is "name" + MarcaProvisorio + LetrasProvisorio of Letras.
constexpr char MarcaProvisorio[] = ".novo-";
constexpr qsizetype LetrasProvisorio = 6;
constexpr char Letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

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

// Renames de to para only where nothing stands at para. A file system without such a
// rename gets a second name and loses the first; should the removal of the first fail,
// the file stands under both, and the next write to the name removes the first.
int Renomeia_Nova_Sistema(const char* de, const char* para) {
    if (::renameat2(AT_FDCWD, de, AT_FDCWD, para, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::link(de, para) != 0)
        return -1;
    ::unlink(de);
    return 0;
}

} // namespace

ChamadasSaida Chamadas_Saida_Sistema() {
    return {Abre_Sistema, Escreve_Sistema, ::fsync, Liga_Sistema, ::close, ::rename, Renomeia_Nova_Sistema, ::mkdir};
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

bool E_Provisorio(const QString& nome, const QString& alvo) {
    const qsizetype marca = qsizetype(sizeof MarcaProvisorio - 1);
    if (nome.size() != alvo.size() + marca + LetrasProvisorio || !nome.startsWith(alvo) ||
        QStringView(nome).mid(alvo.size(), marca) != QLatin1String(MarcaProvisorio))
        return false;
    for (const QChar c : QStringView(nome).right(LetrasProvisorio))
        if (c.unicode() > 127 || !std::strchr(Letras, char(c.unicode())))
            return false;
    return true;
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

// A free name "name.novo-XXXXXX" beside the place, made by faz (which gives -1 with errno
// EEXIST when the name is taken). False with Falha() set.
bool ArquivoNovo::Nome_Livre(const std::function<int(const char*)>& faz) {
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        QByteArray nome = QFile::encodeName(caminho_) + MarcaProvisorio;
        for (qsizetype i = 0; i < LetrasProvisorio; ++i)
            nome += Letras[QRandomGenerator::global()->bounded(int(sizeof Letras - 1))];
        if (faz(nome.constData()) == 0) {
            temporario_ = nome;
            return true;
        }
        if (errno != EEXIST)
            return Falhou(errno, true);
    }
    return Falhou(EEXIST, true);
}

// The new file is made without a name in the place's folder, so that a program killed
// while it writes leaves nothing there; it is named only once written and synced
// (Conclui). A file system that cannot make such a file gets a named one from the start.
// The regular files a write to this name left beside the place with the writer's name
// for its new file; nothing else, whatever its name.
void ArquivoNovo::Remove_Sobras() const {
    const QFileInfo alvo(caminho_);
    const QByteArray pasta = QFile::encodeName(alvo.absolutePath());
    DIR* d = ::opendir(pasta.constData());
    if (!d)
        return;
    const QString nome = alvo.fileName();
    while (const dirent* e = ::readdir(d)) {
        if (!E_Provisorio(QFile::decodeName(e->d_name), nome))
            continue;
        const QByteArray sobra = pasta + '/' + e->d_name;
        struct stat s {};
        if (::lstat(sobra.constData(), &s) == 0 && S_ISREG(s.st_mode))
            ::unlink(sobra.constData());
    }
    ::closedir(d);
}

bool ArquivoNovo::Cria() {
    Remove_Sobras();
    const QByteArray pasta = QFile::encodeName(QFileInfo(caminho_).absolutePath());
    fd_ = Chamadas_Saida.abre(pasta.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Only a refusal of the kind of file sends to a named one; a full disk, a device or
    // permission error is the write's failure.
    if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return Falhou(errno, true);
    if (fd_ < 0 && !Nome_Livre([this](const char* nome) {
            fd_ = Chamadas_Saida.abre(nome, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return fd_ >= 0 ? 0 : -1;
        }))
        return false;
    // A file replaced keeps its permissions, as the user left them.
    struct stat antigo {};
    if (!nomes_ && ::stat(QFile::encodeName(caminho_).constData(), &antigo) == 0 && S_ISREG(antigo.st_mode))
        ::fchmod(fd_, antigo.st_mode & 07777);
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
    temporario_.clear();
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
                              : Chamadas_Saida.renomeiaNova(temporario_.constData(), para.constData());
        if (r == 0) {
            caminho_ = nome;
            break;
        }
        if (errno != EEXIST)
            return Falhou(errno, true);
    }
    aberto_ = false;
    temporario_.clear();
    if (semNome) {
        fd_ = -1;
        // The file has its name already: a close that fails takes it away again.
        if (Chamadas_Saida.fecha(fd) != 0) {
            const int erro = errno;
            ::unlink(QFile::encodeName(caminho_).constData());
            return Falhou(erro);
        }
    }
    Sincroniza_Pasta(caminho_);
    return true;
}

void ArquivoNovo::Descarta() {
    aberto_ = false;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporario_.isEmpty())
        ::unlink(temporario_.constData());
    temporario_.clear();
    buffer_.clear();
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

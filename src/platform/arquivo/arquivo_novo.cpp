#include "arquivo_novo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

namespace {

// A buffer of this size is written whenever it fills; the lines of a file are small.
constexpr qsizetype TamanhoBuffer = 64 * 1024;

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

} // namespace

ChamadasSaida Chamadas_Saida_Sistema() { return {Abre_Sistema, Escreve_Sistema, ::fsync, ::close, ::rename}; }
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

ArquivoNovo::ArquivoNovo(const QString& caminho) : caminho_(caminho) {}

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
    aberto_ = true;
    return true;
}

bool ArquivoNovo::Cria() {
    static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        QByteArray nome = QFile::encodeName(caminho_) + '.';
        for (int i = 0; i < 6; ++i)
            nome += letras[QRandomGenerator::global()->bounded(int(sizeof letras - 1))];
        fd_ = Chamadas_Saida.abre(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporario_ = nome;
            // A file replaced keeps its permissions, as the user left them.
            struct stat antigo {};
            if (::stat(QFile::encodeName(caminho_).constData(), &antigo) == 0 && S_ISREG(antigo.st_mode))
                ::fchmod(fd_, antigo.st_mode & 07777);
            return true;
        }
        if (errno != EEXIST)
            return Falhou(errno, true);
    }
    return Falhou(EEXIST, true);
}

bool ArquivoNovo::Descarrega() {
    if (fd_ < 0 && !Cria())
        return false;
    qsizetype feitos = 0;
    while (feitos < buffer_.size()) {
        const ssize_t n = Chamadas_Saida.escreve(fd_, buffer_.constData() + feitos, size_t(buffer_.size() - feitos),
                                                 off_t(inicioBuffer_ + feitos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Falhou(errno);
        if (n == 0)
            return Falhou(ENOSPC);
        feitos += n;
    }
    inicioBuffer_ += buffer_.size();
    buffer_.clear();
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

} // namespace plataforma

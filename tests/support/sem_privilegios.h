#pragma once
// Test support: the calling thread bound by the permissions of files as any user is. A
// process that runs as root reads and writes wherever the modes say it may not; while
// the object lives, the capabilities that pass over them are out of the effective set
// of its calling thread. Threads started meanwhile inherit that set (the start-up's
// compaction thread); those already running keep theirs. And a file of another user
// that this one cannot read.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace teste {

// An empty file made at caminho as a user whose mask keeps files to their owner (077),
// given to another user where this one may (root); this user's own with no rights at
// all otherwise. Unreadable, either way, to a thread bound by the modes of files.
inline bool Arquivo_De_Outro_Usuario(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return ::chown(nome.constData(), 65534, 65534) == 0 || ::chmod(nome.constData(), 0) == 0;
}

class SemPrivilegiosDeArquivos {
  public:
    SemPrivilegiosDeArquivos() {
        __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &cabecalho, dados_) != 0 || (dados_[0].effective & Mascara) == 0)
            return;
        __user_cap_data_struct novos[2] = {dados_[0], dados_[1]};
        novos[0].effective &= ~Mascara;
        retiradas_ = ::syscall(SYS_capset, &cabecalho, novos) == 0;
    }
    ~SemPrivilegiosDeArquivos() {
        __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
        if (retiradas_)
            ::syscall(SYS_capset, &cabecalho, dados_);
    }
    SemPrivilegiosDeArquivos(const SemPrivilegiosDeArquivos&) = delete;
    SemPrivilegiosDeArquivos& operator=(const SemPrivilegiosDeArquivos&) = delete;

  private:
    static constexpr unsigned Mascara =
        (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    __user_cap_data_struct dados_[2] = {};
    bool retiradas_ = false;
};

} // namespace teste

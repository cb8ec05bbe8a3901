#pragma once
// Test support: the calling thread bound by the permissions of files as any user is. A
// process that runs as root reads and writes wherever the modes say it may not; while
// the object lives, the capabilities that pass over them are out of the effective set
// of its calling thread. Threads started meanwhile inherit that set (the start-up's
// compaction thread); those already running keep theirs. A file of another user that
// this one cannot read. And the calling thread as another user altogether.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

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

// The calling thread as another user while the object lives: its real, effective and
// file-system user and group, and its other groups, numbers of the test's own that no
// account needs to hold. Threads it starts meanwhile are that user too (the start-up's
// compaction thread); those already running are not. Only where the process runs as root
// (Ativo() false elsewhere, the thread unchanged): the saved user stays root, so that the
// thread is root again at the end.
class ComoOutroUsuario {
  public:
    ComoOutroUsuario(uid_t usuario, gid_t grupo, const std::vector<gid_t>& outros) {
        if (::geteuid() != 0 || ::getresuid(&ruid_, &euid_, &suid_) != 0 || ::getresgid(&rgid_, &egid_, &sgid_) != 0)
            return;
        grupos_.resize(size_t(std::max(0, ::getgroups(0, nullptr))));
        grupos_.resize(size_t(std::max(0, ::getgroups(int(grupos_.size()), grupos_.data()))));
        // The kernel's own calls, which change this thread alone (the C library's change
        // every thread of the process).
        if (::syscall(SYS_setgroups, outros.size(), outros.data()) != 0)
            return;
        if (::syscall(SYS_setresgid, grupo, grupo, gid_t(-1)) != 0 ||
            ::syscall(SYS_setresuid, usuario, usuario, uid_t(-1)) != 0) {
            Volta();
            return;
        }
        // A change of user makes the process's own files in /proc root's: they stay its own.
        ::prctl(PR_SET_DUMPABLE, 1);
        ativo_ = true;
    }
    ~ComoOutroUsuario() {
        if (ativo_)
            Volta();
    }
    ComoOutroUsuario(const ComoOutroUsuario&) = delete;
    ComoOutroUsuario& operator=(const ComoOutroUsuario&) = delete;
    bool Ativo() const { return ativo_; }

  private:
    void Volta() {
        ::syscall(SYS_setresuid, ruid_, euid_, suid_);
        ::syscall(SYS_setresgid, rgid_, egid_, sgid_);
        ::syscall(SYS_setgroups, grupos_.size(), grupos_.data());
        ::prctl(PR_SET_DUMPABLE, 1);
    }
    uid_t ruid_ = 0, euid_ = 0, suid_ = 0;
    gid_t rgid_ = 0, egid_ = 0, sgid_ = 0;
    std::vector<gid_t> grupos_;
    bool ativo_ = false;
};

} // namespace teste

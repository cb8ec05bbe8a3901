#pragma once
// Test support: a folder the process may not write in, as a share whose rights changed
// or a read-only medium leaves it. Its mode loses the write permission; a process that
// runs as root, which writes wherever the mode says it may not, also leaves out of the
// effective set of its calling thread the capabilities that override the permissions
// of files, until the object ends. Threads started meanwhile inherit that set (the
// start-up's compaction thread); those already running keep theirs.

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace teste {

class PastaSomenteLeitura {
  public:
    explicit PastaSomenteLeitura(const QString& pasta) : pasta_(QFile::encodeName(pasta)) {
        struct stat s {};
        ::stat(pasta_.constData(), &s);
        modo_ = s.st_mode & 07777;
        ::chmod(pasta_.constData(), modo_ & ~mode_t(0222));
        if (Capacidades(false, dados_))
            retiradas_ = true;
    }
    ~PastaSomenteLeitura() {
        if (retiradas_)
            Capacidades(true, dados_);
        ::chmod(pasta_.constData(), modo_);
    }
    PastaSomenteLeitura(const PastaSomenteLeitura&) = delete;
    PastaSomenteLeitura& operator=(const PastaSomenteLeitura&) = delete;

  private:
    // The effective set without (false) or with (true) the capabilities that pass over
    // the permissions of files; false when there was nothing to take out.
    static bool Capacidades(bool devolve, __user_cap_data_struct (&dados)[2]) {
        __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
        if (!devolve && ::syscall(SYS_capget, &cabecalho, dados) != 0)
            return false;
        const unsigned mascara = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER);
        if (!devolve && (dados[0].effective & mascara) == 0)
            return false;
        __user_cap_data_struct novos[2] = {dados[0], dados[1]};
        if (!devolve)
            novos[0].effective &= ~mascara;
        return ::syscall(SYS_capset, &cabecalho, novos) == 0;
    }

    QByteArray pasta_;
    mode_t modo_ = 0755;
    __user_cap_data_struct dados_[2] = {};
    bool retiradas_ = false;
};

} // namespace teste

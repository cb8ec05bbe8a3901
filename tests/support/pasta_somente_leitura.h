#pragma once
// Test support: a folder the process may not write in, as a share whose rights changed
// or a read-only medium leaves it. Its mode loses the write permission, and the calling
// thread is bound by it even as root (sem_privilegios.h), until the object ends.

#include "support/sem_privilegios.h"

#include <QFile>
#include <QString>

#include <memory>

#include <sys/stat.h>

namespace teste {

class PastaSomenteLeitura {
  public:
    explicit PastaSomenteLeitura(const QString& pasta) : pasta_(QFile::encodeName(pasta)) {
        struct stat s {};
        ::stat(pasta_.constData(), &s);
        modo_ = s.st_mode & 07777;
        ::chmod(pasta_.constData(), modo_ & ~mode_t(0222));
        sem_ = std::make_unique<SemPrivilegiosDeArquivos>();
    }
    ~PastaSomenteLeitura() {
        sem_.reset();
        ::chmod(pasta_.constData(), modo_);
    }
    PastaSomenteLeitura(const PastaSomenteLeitura&) = delete;
    PastaSomenteLeitura& operator=(const PastaSomenteLeitura&) = delete;

  private:
    QByteArray pasta_;
    mode_t modo_ = 0755;
    std::unique_ptr<SemPrivilegiosDeArquivos> sem_;
};

} // namespace teste

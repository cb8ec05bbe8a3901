#pragma once
// Test support: a medium with room for n bytes, for the writers of outside files. While
// the object lives, the process may not make a regular file longer than n bytes: the
// write that crosses the limit puts what fits and the next one fails (EFBIG, the signal
// ignored), as a disk fills in the middle of a write. Only files written from their
// start feel it: a file of the program that is only read, or a database that is not
// written, goes on as before.

#include <csignal>
#include <sys/resource.h>

namespace teste {

class DiscoCheio {
  public:
    explicit DiscoCheio(long long livres) {
        antigo_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &limite_);
        rlimit novo = limite_;
        novo.rlim_cur = rlim_t(livres);
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~DiscoCheio() {
        setrlimit(RLIMIT_FSIZE, &limite_);
        std::signal(SIGXFSZ, antigo_);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

  private:
    rlimit limite_{};
    void (*antigo_)(int) = nullptr;
};

} // namespace teste

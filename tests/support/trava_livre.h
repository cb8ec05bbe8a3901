#pragma once
// Test support: whether a start could take a program folder's lock now (the system's
// lock on its file), as another process would try it.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace teste {

// Nothing there that can be opened, or the lock taken at once on a file of its own
// opening (and let go): no open file of this process or another holds it.
inline bool TravaLivre(const QString& arquivo) {
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool livre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return livre;
}

} // namespace teste

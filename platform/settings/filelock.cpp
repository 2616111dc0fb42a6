#include "platform/settings/filelock.h"

#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileLock::FileLock(QString path) : m_path(std::move(path)) {}

FileLock::~FileLock()
{
    unlock();
}

FileLock::Result FileLock::lock(int waitMs)
{
    if (m_fd >= 0)
        return Result::Locked;
    // Not through a link, and a pipe put at the path must not block the open.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_error = fd < 0 ? QStringLiteral("cannot open the lock %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)))
                         : QStringLiteral("the lock %1 is not a plain file").arg(m_path);
        if (fd >= 0)
            ::close(fd);
        return Result::Failed;
    }
    const QDeadlineTimer deadline(waitMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            m_error.clear();
            return Result::Locked;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            m_error = QStringLiteral("cannot lock %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
            ::close(fd);
            return Result::Failed;
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("%1 is held by another process").arg(m_path);
            ::close(fd);
            return Result::Busy;
        }
        std::this_thread::sleep_for(std::min(pause, std::chrono::milliseconds(deadline.remainingTime())));
        pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Closing the last descriptor of the open file drops the lock.
    ::close(m_fd);
    m_fd = -1;
}

#include "platform/settings/filelock.h"

#include "core/foundation/atomicfile.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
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

int FileLock::openLockFile()
{
    // Not through a link, and a pipe put at the path must not block the open.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        return fd;
    m_error = fd < 0 ? QStringLiteral("cannot open the lock %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)))
                     : QStringLiteral("the lock %1 is not a plain file").arg(m_path);
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool FileLock::setAsideWhatIsNotAFile()
{
    const QByteArray path = QFile::encodeName(m_path);
    struct stat found {};
    if (::lstat(path.constData(), &found) != 0 || S_ISREG(found.st_mode))
        return false;
    const QString aside = AtomicFile::setAside(m_path);
    if (aside.isEmpty())
        return false;
    struct stat moved {};
    if (::lstat(QFile::encodeName(aside).constData(), &moved) == 0
        && (moved.st_dev != found.st_dev || moved.st_ino != found.st_ino)) {
        // Another process put a fresh lock file there in the meantime and set
        // the other thing aside itself: its lock file goes back.
        ::renameat2(AT_FDCWD, QFile::encodeName(aside).constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE);
        return true;
    }
    qWarning().noquote() << m_path << "was not a plain file; it was set aside as" << aside;
    return true;
}

FileLock::Result FileLock::lock(int waitMs)
{
    if (m_fd >= 0)
        return Result::Locked;
    int fd = openLockFile();
    // A link, folder or pipe at the path would make every lock fail: it goes
    // out of the way, as a store file that cannot be read does.
    if (fd < 0 && setAsideWhatIsNotAFile())
        fd = openLockFile();
    if (fd < 0)
        return Result::Failed;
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

#include "platform/ics/icscommitrecordfolder.h"

#include "platform/ics/icsfileio.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

IcsCommitRecordFolder::IcsCommitRecordFolder(const QString &path, bool make) : m_path(path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (make && ::mkdir(encoded.constData(), 0700) != 0 && errno == ENOENT) {
        // The parents first; the folder itself is made here, not followed.
        QDir().mkpath(QFileInfo(path).path());
        ::mkdir(encoded.constData(), 0700);
    }
    m_fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        const int failure = errno;
        if (failure == ENOENT) {
            m_state = State::Missing;
            return;
        }
        // ELOOP: a link; ENOTDIR: a file, or a link to one.
        struct stat info;
        if (::lstat(encoded.constData(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            m_state = State::Refused;
            static std::atomic_bool told{false};
            if (!told.exchange(true))
                qWarning("The folder of commit records %s is not a folder (a link, say); it is not used, and saves "
                         "that change several calendar files at once are refused",
                         qPrintable(path));
            return;
        }
        qWarning("Cannot open the folder of commit records %s: %s", qPrintable(path), qPrintable(systemError(failure)));
        return;
    }
    // User-only, set on the folder opened: never on where a link leads.
    struct stat info;
    if (::fstat(m_fd, &info) == 0 && (info.st_mode & 077) != 0)
        ::fchmod(m_fd, info.st_mode & 0700);
    m_state = State::Open;
}

IcsCommitRecordFolder::~IcsCommitRecordFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList IcsCommitRecordFolder::names(bool (*wanted)(const QString &name)) const
{
    QStringList found;
    if (m_fd < 0)
        return found;
    const int listed = ::dup(m_fd);
    DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return found;
    }
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!wanted(name))
            continue;
        bool plain = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info;
            plain = ::fstatat(m_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
        }
        if (plain)
            found.append(name);
    }
    ::closedir(dir);
    return found;
}

int IcsCommitRecordFolder::openFile(const QString &name) const
{
    if (m_fd < 0)
        return -1;
    return ::openat(m_fd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

quint64 IcsCommitRecordFolder::inodeOf(const QString &name) const
{
    struct stat info;
    if (m_fd < 0 || ::fstatat(m_fd, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    return info.st_ino;
}

qint64 IcsCommitRecordFolder::modifiedOf(const QString &name) const
{
    struct stat info;
    if (m_fd < 0 || ::fstatat(m_fd, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    return qint64(info.st_mtim.tv_sec);
}

int IcsCommitRecordFolder::writeLocked(const QString &name, const QByteArray &text, bool durable,
                                       QString *error) const
{
    if (m_fd < 0) {
        *error = QStringLiteral("cannot open the folder of commit records %1").arg(m_path);
        return -1;
    }
    // Written whole under a temporary name and locked before it takes its
    // own: whoever finds it finds it whole, and locked while we live.
    const QByteArray temporary =
        QFile::encodeName(QFileInfo(IcsFileIo::temporaryBeside(m_path + QStringLiteral("/record"))).fileName());
    const int fd = ::openat(m_fd, temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = systemError(errno);
        return -1;
    }
    const bool written = IcsFileIo::writeAll(fd, text) && (!durable || ::fsync(fd) == 0);
    const int failure = errno;
    const bool placed = written && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::linkat(m_fd, temporary.constData(), m_fd, QFile::encodeName(name).constData(), 0) == 0;
    if (!placed && error->isEmpty())
        *error = written ? systemError(errno) : systemError(failure);
    ::unlinkat(m_fd, temporary.constData(), 0);
    if (!placed) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void IcsCommitRecordFolder::remove(const QString &name) const
{
    if (m_fd >= 0)
        ::unlinkat(m_fd, QFile::encodeName(name).constData(), 0);
}

bool IcsCommitRecordFolder::sync() const
{
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

void IcsCommitRecordFolder::removeStaleTemporaries(std::chrono::seconds minAge) const
{
    const qint64 before = QDateTime::currentSecsSinceEpoch() - qint64(minAge.count());
    for (const QString &name : names(IcsFileIo::isTemporaryName)) {
        const qint64 modified = modifiedOf(name);
        if (modified >= 0 && modified < before)
            remove(name);
    }
}

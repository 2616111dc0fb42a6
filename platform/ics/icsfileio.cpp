#include "platform/ics/icsfileio.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Closes a descriptor when it goes out of scope.
struct Descriptor
{
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd;
};

bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

QString temporaryBeside(const QString &path)
{
    return QFileInfo(path).path() + QStringLiteral("/.plovik-") + QUuid::createUuid().toString(QUuid::Id128)
        + QStringLiteral(".tmp");
}

// A temporary beside path with the content, synced; its name on success.
bool writeTemporary(const QString &path, const QByteArray &content, mode_t mode, const struct stat *owner,
                    QByteArray *temporary, QString *error)
{
    *temporary = QFile::encodeName(temporaryBeside(path));
    Descriptor file(::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.fd < 0) {
        *error = systemError(errno);
        return false;
    }
    if (owner && ::fchown(file.fd, owner->st_uid, owner->st_gid) != 0) {
        // Only root may give a file away; anyone else keeps it as their own.
    }
    const bool ok = ::fchmod(file.fd, mode) == 0 && writeAll(file.fd, content) && ::fsync(file.fd) == 0;
    const int failure = errno;
    if (!ok) {
        ::unlink(temporary->constData());
        *error = systemError(failure);
    }
    return ok;
}

} // namespace

bool IcsFileIo::readRegular(const QString &path, qint64 maxSize, QByteArray *content, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    Descriptor file(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        *error = errno == ELOOP ? QStringLiteral("a link, not a plain file") : systemError(errno);
        return false;
    }
    struct stat info;
    if (::fstat(file.fd, &info) != 0) {
        *error = systemError(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = QStringLiteral("not a plain file");
        return false;
    }
    if (maxSize >= 0 && info.st_size > maxSize) {
        *error = QStringLiteral("larger than %1 bytes").arg(maxSize);
        return false;
    }
    // Bounded even when the file grows while it is read.
    QByteArray read;
    read.reserve(qsizetype(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            *error = systemError(errno);
            return false;
        }
        if (got == 0)
            break;
        read.append(chunk, got);
        if (maxSize >= 0 && read.size() > maxSize) {
            *error = QStringLiteral("larger than %1 bytes").arg(maxSize);
            return false;
        }
    }
    *content = std::move(read);
    return true;
}

bool IcsFileIo::replace(const QString &path, const QByteArray &content, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0) {
        *error = systemError(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = QStringLiteral("not a plain file");
        return false;
    }
    QByteArray temporary;
    if (!writeTemporary(path, content, info.st_mode & 07777, &info, &temporary, error))
        return false;
    if (::rename(temporary.constData(), name.constData()) != 0) {
        *error = systemError(errno);
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

bool IcsFileIo::create(const QString &path, const QByteArray &content, QString *error)
{
    QByteArray temporary;
    if (!writeTemporary(path, content, 0600, nullptr, &temporary, error))
        return false;
    // Linked under its name, which fails rather than replace a file that
    // appeared meanwhile.
    const QByteArray name = QFile::encodeName(path);
    const bool linked = ::link(temporary.constData(), name.constData()) == 0;
    const int failure = errno;
    ::unlink(temporary.constData());
    if (!linked)
        *error = systemError(failure);
    return linked;
}

bool IcsFileIo::remove(const QString &path, QString *error)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    *error = systemError(errno);
    return false;
}

bool IcsFileIo::syncFolder(const QString &path)
{
    Descriptor folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.fd >= 0 && ::fsync(folder.fd) == 0;
}

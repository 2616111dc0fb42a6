#include "core/foundation/atomicfile.h"

#include "core/foundation/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString systemError(const QString &path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Resources are compiled into the program: nothing can be swapped in there.
bool isResource(const QString &path)
{
    return path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"));
}

// Opens a plain file, never through a link and without blocking (reads of
// a plain file never block; a descriptor for other uses is made blocking by
// openRegularFile()). Checking the path first and opening it next would leave
// a moment in which a pipe put there blocks the open for ever: open first,
// then look at what was opened.
int openPlain(const QString &path, struct stat *info, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errno == ELOOP ? QStringLiteral("%1 is a symbolic link").arg(path) : systemError(path));
        return -1;
    }
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        setError(error, QStringLiteral("%1 is not a plain file").arg(path));
        ::close(fd);
        return -1;
    }
    return fd;
}

QString tooLargeText(const QString &path, qint64 maxSize)
{
    return QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxSize);
}

// Reads a plain file to its end with as few calls as it takes (calendar
// folders hold thousands of small files), bounded even when the file grows
// while it is read.
bool readDescriptor(int fd, const QString &path, qint64 size, QByteArray *content, qint64 maxSize, QString *error)
{
    if (maxSize >= 0 && size > maxSize) {
        setError(error, tooLargeText(path, maxSize));
        return false;
    }
    QByteArray read(qsizetype(size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == read.size()) {
            const qsizetype grown = std::max<qsizetype>(used * 2, used + 64 * 1024);
            read.resize(maxSize >= 0 ? std::min<qsizetype>(grown, qsizetype(maxSize) + 1) : grown);
        }
        const ssize_t got = ::read(fd, read.data() + used, size_t(read.size() - used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            setError(error, systemError(path));
            return false;
        }
        if (got == 0)
            break;
        used += got;
        if (maxSize >= 0 && used > maxSize) {
            setError(error, tooLargeText(path, maxSize));
            return false;
        }
    }
    read.truncate(used);
    *content = std::move(read);
    return true;
}

bool readBounded(QFile &file, const QString &path, QByteArray *content, qint64 maxSize, QString *error)
{
    const auto tooLarge = [&] {
        setError(error, tooLargeText(path, maxSize));
        return false;
    };
    if (maxSize < 0) {
        *content = file.readAll();
        return true;
    }
    if (file.size() > maxSize)
        return tooLarge();
    // Bounded even when the file grows while it is read.
    QByteArray read;
    read.reserve(file.size());
    for (;;) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        read += chunk;
        if (read.size() > maxSize)
            return tooLarge();
    }
    if (file.error() != QFileDevice::NoError) {
        setError(error, file.errorString());
        return false;
    }
    *content = std::move(read);
    return true;
}

} // namespace

bool AtomicFile::write(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(content) != content.size()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    // commit() flushes to disk before the rename.
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

int AtomicFile::openRegularFile(const QString &path, QString *error)
{
    struct stat info {};
    const int fd = openPlain(path, &info, error);
    if (fd < 0)
        return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        setError(error, systemError(path));
        ::close(fd);
        return -1;
    }
    return fd;
}

bool AtomicFile::read(const QString &path, QByteArray *content, qint64 maxSize, QString *error)
{
    if (isResource(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            setError(error, file.errorString());
            return false;
        }
        return readBounded(file, path, content, maxSize, error);
    }
    struct stat info {};
    const int fd = openPlain(path, &info, error);
    if (fd < 0)
        return false;
    const bool read = readDescriptor(fd, path, info.st_size, content, maxSize, error);
    ::close(fd);
    return read;
}

AtomicFile::Found AtomicFile::whatIsAt(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Found::Nothing : Found::SomethingElse;
    return S_ISREG(info.st_mode) ? Found::PlainFile : Found::SomethingElse;
}

QString AtomicFile::setAside(const QString &path)
{
    const QString stem = path + QStringLiteral(".unreadable-")
                         + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QByteArray from = QFile::encodeName(path);
    for (int attempt = 1; attempt < 100; ++attempt) {
        const QString aside = attempt == 1 ? stem : stem + QLatin1Char('-') + QString::number(attempt);
        // Never over an earlier copy set aside.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(aside).constData(),
                        RENAME_NOREPLACE)
            == 0)
            return aside;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

int AtomicFile::removeStaleTemporaries(const QString &path, std::chrono::seconds minAge)
{
    // QSaveFile's temporary: the target's name and a dot, then six random
    // letters or digits.
    const QFileInfo target(path);
    const QRegularExpression ours(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                      .arg(QRegularExpression::escape(target.fileName())));
    const QDir folder = target.absoluteDir();
    // File times are the system's: compare them with the system's time.
    const std::time_t newest = std::time(nullptr) - std::time_t(minAge.count());
    int removed = 0;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        struct stat info {};
        if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (minAge.count() > 0 && info.st_mtime > newest)
            continue;
        if (::unlink(native.constData()) == 0)
            ++removed;
    }
    return removed;
}

/*
 * Writes, places and removes calendar files so that a change lands only while the file on disk is
 * still the version that was read. A write goes first to a synced temporary in the target's folder
 * (writeBeside). place then swaps or links it under the target's name, comparing IcsFileStamp
 * values before and after and undoing the step where another program wrote in between.
 * removeIfUnchanged moves a file aside the same way before unlinking it. The listing functions
 * read a folder's plain files, count commit records, delete old temporaries and sort names by
 * their bytes; IcsFileNames keeps those raw names in one buffer for binary search.
 */
#include "platform/ics/icsfileio.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <strings.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name as listed: most are ASCII, which needs no conversion through the locale.
QString fileName(const char *name)
{
    // For bytes below 0x80, Latin-1 gives the same text as any ASCII-compatible locale decoding,
    // so only names with a byte of 0x80 or above go through QFile::decodeName.
    const size_t length = std::strlen(name);
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(name[i]) >= 0x80)
            return QFile::decodeName(name);
    }
    return QString::fromLatin1(name, qsizetype(length));
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The file system (or the kernel) knows no exchange of names.
bool exchangeUnsupported(int code)
{
    return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP;
}

// Closes a descriptor when it goes out of scope.
struct Descriptor
{
    // Takes ownership of fd; a negative value means nothing to close, so a failed open can be
    // wrapped directly.
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Copying is deleted so that one descriptor is never closed twice.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd;
};

const QString kTemporaryPrefix = QStringLiteral(".plovik-");
const QString kTemporarySuffix = QStringLiteral(".tmp");

// A temporary beside path with the content, synced; its name on success.
bool writeTemporary(const QString &path, const QByteArray &content, mode_t mode, const struct stat *owner,
                    QByteArray *temporary, quint64 *inode, QString *error)
{
    *temporary = QFile::encodeName(IcsFileIo::temporaryBeside(path));
    // O_EXCL fails if the name already exists and O_NOFOLLOW refuses a symbolic link, so only a
    // new file is written. It starts at 0600 and gets its final mode after the owner is set.
    Descriptor file(::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.fd < 0) {
        *error = systemError(errno);
        return false;
    }
    // A failed fchown is ignored on purpose; the write goes on with the caller's ownership.
    if (owner && ::fchown(file.fd, owner->st_uid, owner->st_gid) != 0) {
        // Only root may give a file away; anyone else keeps it as their own.
    }
    struct stat written;
    // The chain stops at the first failing call. fsync puts the content on disk before any rename
    // or link can make it visible, and fstat supplies the inode that place later checks.
    const bool ok = ::fchmod(file.fd, mode) == 0 && IcsFileIo::writeAll(file.fd, content) && ::fsync(file.fd) == 0
        && ::fstat(file.fd, &written) == 0;
    // errno is saved before unlink can overwrite it, so the reported error belongs to the call
    // that failed.
    const int failure = errno;
    if (!ok) {
        ::unlink(temporary->constData());
        *error = systemError(failure);
        return false;
    }
    *inode = written.st_ino;
    return true;
}

} // namespace

bool IcsFileIo::writeAll(int fd, const QByteArray &content)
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

bool IcsFileIo::writeBeside(const QString &path, const QByteArray &content, bool replacing, IcsTemporary *temporary,
                            QString *error)
{
    struct stat info;
    // Only a replacement looks at the target. lstat does not follow a link, so a symbolic link or
    // a directory at path is refused rather than written through. info is read only when replacing
    // is true.
    if (replacing) {
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            *error = systemError(errno);
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            *error = QStringLiteral("not a plain file");
            return false;
        }
    }
    QByteArray name;
    quint64 inode = 0;
    // A replacement keeps the target's permission bits (st_mode & 07777, e.g. 0644) and its owner;
    // a new file gets 0600 and no chown.
    if (!writeTemporary(path, content, replacing ? info.st_mode & 07777 : 0600, replacing ? &info : nullptr, &name,
                        &inode, error))
        return false;
    *temporary = IcsTemporary{QFile::decodeName(name), path, inode, replacing};
    return true;
}

IcsFileIo::Placed IcsFileIo::place(const IcsTemporary &temporary, const IcsFileStamp &expected, QString *error,
                                   const std::function<void()> &checked)
{
    const QByteArray from = QFile::encodeName(temporary.path);
    const QByteArray to = QFile::encodeName(temporary.target);
    // Replacing: the stamp is checked first (Stale on mismatch), then checked() runs, then the two
    // names are swapped atomically. After the swap, the temporary's name holds the file that was
    // just displaced, and that file is checked again against expected.
    if (temporary.replaces) {
        if (IcsFileStamp::of(temporary.target) != expected) {
            *error = QStringLiteral("changed by another program");
            return Placed::Stale;
        }
        if (checked)
            checked();
        // When the kernel or file system rejects RENAME_EXCHANGE, a plain rename replaces the
        // target, with no check after the first one.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0) {
            if (!exchangeUnsupported(errno)) {
                *error = systemError(errno);
                return Placed::Failed;
            }
            if (::rename(from.constData(), to.constData()) != 0) {
                *error = systemError(errno);
                return Placed::Failed;
            }
            return Placed::Done;
        }
        // The temporary's name now holds what the file was a moment ago.
        if (!IcsFileStamp::of(temporary.path).sameVersion(expected)) {
            // Another program's write came in after the check: it takes its
            // name back. Where a third write took the name meanwhile, that one
            // stays and the one between is what it replaced.
            if (IcsFileStamp::of(temporary.target).inode == temporary.inode)
                ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE);
            *error = QStringLiteral("changed by another program");
            return Placed::Stale;
        }
        ::unlink(from.constData());
        return Placed::Done;
    }
    // Linked under its name, which fails rather than replace a file that
    // appeared meanwhile.
    if (::link(from.constData(), to.constData()) != 0) {
        const int failure = errno;
        *error = systemError(failure);
        return failure == EEXIST ? Placed::Stale : Placed::Failed;
    }
    ::unlink(from.constData());
    return Placed::Done;
}

IcsFileIo::Placed IcsFileIo::removeIfUnchanged(const QString &path, const QString &aside, const IcsFileStamp &expected,
                                               QString *error)
{
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(aside);
    // RENAME_NOREPLACE moves the file to aside only if aside is free. ENOENT means the file is
    // already gone, which counts as removed.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno == ENOENT)
            return Placed::Done;
        if (!exchangeUnsupported(errno)) {
            *error = systemError(errno);
            return Placed::Failed;
        }
        // Without that rename flag, the check and the unlink are two separate steps.
        if (!IcsFileStamp::of(path).sameVersion(expected)) {
            *error = QStringLiteral("changed by another program");
            return Placed::Stale;
        }
        return remove(path, error) ? Placed::Done : Placed::Failed;
    }
    // The moved file is checked against expected only after the move, so a write that lands before
    // the move is still caught.
    if (!IcsFileStamp::of(aside).sameVersion(expected)) {
        // Where a new file took the name meanwhile, it is the later write.
        ::renameat2(AT_FDCWD, to.constData(), AT_FDCWD, from.constData(), RENAME_NOREPLACE);
        ::unlink(to.constData());
        *error = QStringLiteral("changed by another program");
        return Placed::Stale;
    }
    ::unlink(to.constData());
    return Placed::Done;
}

QString IcsFileIo::temporaryBeside(const QString &path)
{
    // The temporary sits in the same folder as path because rename and link do not work across
    // file systems. The name starts with kTemporaryPrefix, so isTemporaryName matches it and the
    // leading dot keeps isCalendarName from matching it.
    return QFileInfo(path).path() + QLatin1Char('/') + kTemporaryPrefix + QUuid::createUuid().toString(QUuid::Id128)
        + kTemporarySuffix;
}

void IcsFileIo::discard(const IcsTemporary &temporary)
{
    ::unlink(QFile::encodeName(temporary.path).constData());
}

bool IcsFileIo::replace(const QString &path, const QByteArray &content, QString *error)
{
    IcsTemporary temporary;
    if (!writeBeside(path, content, true, &temporary, error))
        return false;
    const QByteArray from = QFile::encodeName(temporary.path);
    // Unlike place, replace makes no stamp check and uses a plain rename, which replaces whatever
    // the name holds at that moment.
    if (::rename(from.constData(), QFile::encodeName(path).constData()) != 0) {
        *error = systemError(errno);
        ::unlink(from.constData());
        return false;
    }
    return true;
}

bool IcsFileIo::remove(const QString &path, QString *error)
{
    // A file that is already missing counts as removed.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    *error = systemError(errno);
    return false;
}

bool IcsFileIo::syncFolder(const QString &path)
{
    // Syncing the directory itself is what makes renames, links and unlinks inside it durable; the
    // result is false if the folder cannot be opened.
    Descriptor folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.fd >= 0 && ::fsync(folder.fd) == 0;
}

namespace {

// Calls found(raw name, name) for each plain file (no link) of a folder that
// wanted accepts, in the folder's order.
void forEachPlainFile(const QString &folder, const std::function<bool(const QString &name)> &wanted,
                      const std::function<void(const char *raw, const QString &name)> &found)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    // wanted is tested before the file type, so names that are not wanted cost no stat.
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = fileName(entry->d_name);
        if (!wanted(name))
            continue;
        bool plain = entry->d_type == DT_REG;
        // Some file systems report DT_UNKNOWN; fstatat without following links settles the type
        // then, and a symbolic link never counts as plain.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info;
            plain = ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
        }
        if (plain)
            found(entry->d_name, name);
    }
    ::closedir(dir);
}

void removeIfStale(const QString &folder, const QStringList &temporaries, std::chrono::seconds minAge)
{
    // before is a cutoff in milliseconds; with minAge of 60 s it is now minus 60000. Only files
    // modified before it are removed.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() - qint64(minAge.count()) * 1000;
    for (const QString &name : temporaries) {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
        struct stat info;
        // lstat and S_ISREG are tested again at deletion time, so a name that became a link or a
        // directory after listing is left alone.
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)
            && qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000 < before)
            ::unlink(path.constData());
    }
}

} // namespace

bool IcsFileIo::isTemporaryName(const QString &name)
{
    // The match ignores case, so a name that differs from the prefix and suffix only in case also
    // counts as a temporary.
    return name.startsWith(kTemporaryPrefix, Qt::CaseInsensitive) && name.endsWith(kTemporarySuffix, Qt::CaseInsensitive);
}

bool IcsFileIo::isCalendarName(const QString &name)
{
    return !name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive);
}

QStringList IcsFileIo::plainFiles(const QString &folder, const std::function<bool(const QString &name)> &wanted)
{
    QStringList names;
    forEachPlainFile(folder, wanted, [&](const char *, const QString &name) { names.append(name); });
    return names;
}

bool IcsFileIo::inNameOrder(QStringView a, QStringView b)
{
    const auto weight = [](char16_t unit) {
        // Surrogate units (0xD800–0xDFFF) map to 0xF800–0xFFFF, and units from 0xE000 up map down
        // to 0xD800–0xF7FF. For example, 0xD83D sorts after 0xFFFD, which gives code-point order,
        // the same order as UTF-8 bytes.
        return unit >= 0xE000 ? unit - 0x800 : unit >= 0xD800 ? unit + 0x2000 : int(unit);
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return weight(a[i].unicode()) < weight(b[i].unicode());
    }
    // When one name is a prefix of the other, the shorter name comes first.
    return a.size() < b.size();
}

QStringList IcsFileIo::calendarFiles(const QString &folder, std::optional<std::chrono::seconds> staleTemporaries,
                                     int *recordsSeen)
{
    // Sorted by the bytes of their names, which orders plain names as their
    // text does, without comparing texts.
    std::vector<std::pair<std::string, QString>> calendars;
    QStringList temporaries;
    forEachPlainFile(
        folder,
        [&](const QString &name) {
            // When stale temporaries are not being removed, temporaries fall through to
            // isCalendarName, which rejects them for their leading dot.
            if (staleTemporaries && isTemporaryName(name)) {
                temporaries.append(name);
                return false;
            }
            // Commit records are only counted here, with a case-sensitive match, and are never
            // returned as calendars.
            if (recordsSeen && name.startsWith(kTemporaryPrefix) && name.endsWith(QLatin1String(".commit")))
                ++*recordsSeen;
            return isCalendarName(name);
        },
        [&](const char *raw, const QString &name) { calendars.emplace_back(raw, name); });
    if (staleTemporaries)
        removeIfStale(folder, temporaries, *staleTemporaries);
    // The sort compares the raw bytes from readdir, not the decoded QStrings.
    std::sort(calendars.begin(), calendars.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList names;
    names.reserve(qsizetype(calendars.size()));
    for (auto &calendar : calendars)
        names.append(std::move(calendar.second));
    return names;
}

IcsFileNames IcsFileIo::calendarFileNames(const QString &folder, std::optional<std::chrono::seconds> staleTemporaries,
                                          int *recordsSeen)
{
    IcsFileNames names;
    QStringList temporaries;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    // The tests of isCalendarName() and isTemporaryName() on the bytes:
    // their marks are ASCII, which every encoding of a name keeps.
    const auto endsWith = [](const char *name, size_t length, const char *suffix) {
        const size_t n = std::strlen(suffix);
        return length >= n && ::strncasecmp(name + length - n, suffix, n) == 0;
    };
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        const size_t length = std::strlen(name);
        // Byte-level twin of isTemporaryName. The 8 is the length of the prefix literal, and the 7
        // below is the length of ".commit".
        if (staleTemporaries && ::strncasecmp(name, ".plovik-", 8) == 0 && endsWith(name, length, ".tmp")) {
            temporaries.append(fileName(name));
            continue;
        }
        if (recordsSeen && std::strncmp(name, ".plovik-", 8) == 0 && length >= 7
            && std::strcmp(name + length - 7, ".commit") == 0)
            ++*recordsSeen;
        // The same test as isCalendarName, done on the bytes: dot-names are skipped, and the .ics
        // suffix is matched without regard to case.
        if (name[0] == '.' || !endsWith(name, length, ".ics"))
            continue;
        bool plain = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info;
            plain = ::fstatat(::dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
        }
        if (plain)
            names.append(name);
    }
    ::closedir(dir);
    if (staleTemporaries)
        removeIfStale(folder, temporaries, *staleTemporaries);
    // Names are stored as raw bytes and sorted by byte value, which find depends on.
    names.sort();
    return names;
}

IcsFileNames IcsFileIo::calendarFileNamesAmong(const QString &folder, const QStringList &names)
{
    IcsFileNames found;
    // fstatat is relative to this descriptor, so each listed name is checked inside folder and a
    // link is never followed. Names that fail isCalendarName are never looked at.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return found;
    for (const QString &name : names) {
        if (!isCalendarName(name))
            continue;
        const QByteArray bytes = QFile::encodeName(name);
        struct stat info;
        if (::fstatat(dir, bytes.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            found.append(bytes.constData());
    }
    ::close(dir);
    found.sort();
    return found;
}

QString IcsFileNames::text(qsizetype i) const
{
    return fileName(at(i).data());
}

qsizetype IcsFileNames::find(QByteArrayView name) const
{
    // Binary search over (offset, length) pairs into m_bytes; it holds only after sort() has run
    // since the last append. It returns the index, or -1 when the name is absent.
    const auto found = std::lower_bound(m_at.cbegin(), m_at.cend(), name, [this](const auto &at, QByteArrayView key) {
        return QByteArrayView(m_bytes.constData() + at.first, at.second).compare(key) < 0;
    });
    if (found == m_at.cend() || QByteArrayView(m_bytes.constData() + found->first, found->second) != name)
        return -1;
    return qsizetype(found - m_at.cbegin());
}

bool IcsFileNames::contains(const QString &name) const
{
    // The fast path looks the name up by its encoded bytes. The linear scan below runs only when
    // that lookup misses.
    if (find(QFile::encodeName(name)) >= 0)
        return true;
    // A name that is no UTF-8 does not come back as its bytes.
    for (qsizetype i = 0; i < size(); ++i) {
        if (text(i) == name)
            return true;
    }
    return false;
}

void IcsFileNames::append(const char *name)
{
    const size_t length = std::strlen(name);
    // Offsets and lengths are stored as quint32 into the single buffer m_bytes.
    m_at.emplace_back(quint32(m_bytes.size()), quint32(length));
    m_bytes.append(name, qsizetype(length) + 1); // with its zero byte
}

void IcsFileNames::sort()
{
    // Only the index pairs are reordered; the bytes stay where they were appended.
    std::sort(m_at.begin(), m_at.end(), [this](const auto &a, const auto &b) {
        return QByteArrayView(m_bytes.constData() + a.first, a.second)
                   .compare(QByteArrayView(m_bytes.constData() + b.first, b.second))
            < 0;
    });
}

void IcsFileIo::removeStaleTemporaries(const QString &folder, std::chrono::seconds minAge)
{
    // Lists temporaries by name through isTemporaryName, then removes those older than minAge.
    removeIfStale(folder, plainFiles(folder, isTemporaryName), minAge);
}

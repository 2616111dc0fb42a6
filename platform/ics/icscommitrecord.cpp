#include "platform/ics/icscommitrecord.h"

#include "core/foundation/datapaths.h"
#include "platform/ics/icsfileio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QByteArray kHeader = "PLOVIK-COMMIT 2";
const QByteArray kEnd = "end";
const QString kRecordPrefix = QStringLiteral("commit-");
const QString kRecordSuffix = QStringLiteral(".record");

// A path as the system spells it, every byte that is not plain escaped: a
// name of any bytes stays one field.
QByteArray encodedPath(const QString &path)
{
    return QFile::encodeName(path).toPercentEncoding();
}

// A path of a record: absolute and clean, and no control character once
// decoded (a NUL would end the name the system sees early).
std::optional<QString> decodedPath(const QByteArray &field)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(field);
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return std::nullopt;
    }
    const QString path = QFile::decodeName(bytes);
    if (!path.startsWith(QLatin1Char('/')) || QDir::cleanPath(path) != path || QFile::encodeName(path) != bytes)
        return std::nullopt;
    return path;
}

QByteArray stampFields(const IcsFileStamp &stamp)
{
    return QByteArray::number(stamp.size) + ' ' + QByteArray::number(stamp.modified) + ' '
        + QByteArray::number(stamp.changed) + ' ' + QByteArray::number(stamp.inode);
}

std::optional<IcsFileStamp> stampOf(const QList<QByteArray> &fields, qsizetype first)
{
    if (fields.size() != first + 4)
        return std::nullopt;
    bool ok[4] = {};
    IcsFileStamp stamp;
    stamp.size = fields[first].toLongLong(&ok[0]);
    stamp.modified = fields[first + 1].toLongLong(&ok[1]);
    stamp.changed = fields[first + 2].toLongLong(&ok[2]);
    stamp.inode = fields[first + 3].toULongLong(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || stamp.size < 0)
        return std::nullopt;
    return stamp;
}

QByteArray newTextFields(const IcsCommitRecord::Entry &entry)
{
    return QByteArray::number(entry.temporaryInode) + ' ' + QByteArray::number(entry.newSize) + ' ' + entry.newHash;
}

QByteArray lineOf(const IcsCommitRecord::Entry &entry)
{
    const QByteArray names = encodedPath(entry.temporary) + ' ' + encodedPath(entry.target);
    switch (entry.kind) {
    case IcsCommitRecord::Entry::Create:
        return "create " + names + ' ' + newTextFields(entry);
    case IcsCommitRecord::Entry::Replace:
        return "replace " + names + ' ' + newTextFields(entry) + ' ' + stampFields(entry.base);
    case IcsCommitRecord::Entry::Remove:
        return "remove " + names + ' ' + stampFields(entry.base);
    }
    return {};
}

bool isHash(const QByteArray &field)
{
    if (field.size() != 64)
        return false;
    for (const char c : field) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::optional<IcsCommitRecord::Entry> entryOf(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    IcsCommitRecord::Entry entry;
    const QByteArray &kind = fields.first();
    if (kind == "create")
        entry.kind = IcsCommitRecord::Entry::Create;
    else if (kind == "replace")
        entry.kind = IcsCommitRecord::Entry::Replace;
    else if (kind == "remove")
        entry.kind = IcsCommitRecord::Entry::Remove;
    else
        return std::nullopt;
    if (fields.size() < 3)
        return std::nullopt;
    const std::optional<QString> temporary = decodedPath(fields[1]);
    const std::optional<QString> target = decodedPath(fields[2]);
    if (!temporary || !target)
        return std::nullopt;
    const QFileInfo temporaryInfo(*temporary);
    const QFileInfo targetInfo(*target);
    if (!IcsFileIo::isTemporaryName(temporaryInfo.fileName()) || !IcsFileIo::isCalendarName(targetInfo.fileName())
        || temporaryInfo.path() != targetInfo.path())
        return std::nullopt;
    entry.temporary = *temporary;
    entry.target = *target;
    qsizetype next = 3;
    if (entry.kind != IcsCommitRecord::Entry::Remove) {
        if (fields.size() < 6)
            return std::nullopt;
        bool inodeOk = false;
        bool sizeOk = false;
        entry.temporaryInode = fields[3].toULongLong(&inodeOk);
        entry.newSize = fields[4].toLongLong(&sizeOk);
        entry.newHash = fields[5];
        if (!inodeOk || !sizeOk || entry.newSize < 0 || !isHash(entry.newHash))
            return std::nullopt;
        next = 6;
    }
    if (entry.kind == IcsCommitRecord::Entry::Create) {
        if (fields.size() != next)
            return std::nullopt;
        return entry;
    }
    const std::optional<IcsFileStamp> base = stampOf(fields, next);
    if (!base)
        return std::nullopt;
    entry.base = *base;
    return entry;
}

} // namespace

IcsCommitRecord::~IcsCommitRecord()
{
    finish();
}

QString IcsCommitRecord::defaultFolder()
{
    return DataPaths::stateDir() + QStringLiteral("/commits");
}

QByteArray IcsCommitRecord::hashOf(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

bool IcsCommitRecord::isRecordName(const QString &name)
{
    return name.startsWith(kRecordPrefix) && name.endsWith(kRecordSuffix);
}

bool IcsCommitRecord::begin(const QString &folder, const QList<Entry> &entries, QString *error)
{
    finish();
    if (!DataPaths::ensureUserOnlyDir(folder)) {
        *error = QStringLiteral("cannot make the folder of commit records %1").arg(folder);
        return false;
    }
    QByteArray text = kHeader + '\n';
    for (const Entry &entry : entries)
        text += lineOf(entry) + '\n';
    text += kEnd + '\n';
    // Written whole under a temporary name and locked before it takes its
    // own: whoever finds it finds it whole, and locked while we live.
    const QString path = folder + QLatin1Char('/') + kRecordPrefix + QUuid::createUuid().toString(QUuid::Id128)
        + kRecordSuffix;
    IcsTemporary temporary;
    if (!IcsFileIo::writeBeside(path, text, false, &temporary, error))
        return false;
    const int fd = ::open(QFile::encodeName(temporary.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0
        || IcsFileIo::place(temporary, IcsFileStamp(), error) != IcsFileIo::Placed::Done) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot lock the record of a commit");
        if (fd >= 0)
            ::close(fd);
        IcsFileIo::discard(temporary);
        return false;
    }
    m_fd = fd;
    m_path = path;
    if (!IcsFileIo::syncFolder(folder)) {
        *error = QStringLiteral("cannot make the record of a commit durable");
        finish();
        return false;
    }
    return true;
}

void IcsCommitRecord::finish()
{
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

std::optional<QList<IcsCommitRecord::Entry>> IcsCommitRecord::parse(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines.first() != kHeader || !lines.last().isEmpty() || lines[lines.size() - 2] != kEnd)
        return std::nullopt;
    QList<Entry> entries;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const std::optional<Entry> entry = entryOf(lines[i]);
        if (!entry)
            return std::nullopt;
        entries.append(*entry);
    }
    return entries;
}

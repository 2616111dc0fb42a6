#include "platform/ics/icscommitrecord.h"

#include "core/foundation/atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kHeader = "PLOVIK-COMMIT 1";
const QByteArray kEnd = "end";
const QString kRecordPrefix = QStringLiteral(".plovik-");
const QString kRecordSuffix = QStringLiteral(".commit");
// Far beyond the record of any commit the application makes.
constexpr qint64 kMaxRecordSize = 4 * 1024 * 1024;

bool isRecordName(const QString &name)
{
    return name.startsWith(kRecordPrefix) && name.endsWith(kRecordSuffix);
}

QByteArray encodedName(const QString &path)
{
    return QFileInfo(path).fileName().toUtf8().toPercentEncoding();
}

QString decodedName(const QByteArray &field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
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
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    return stamp;
}

QByteArray lineOf(const IcsCommitRecord::Entry &entry)
{
    switch (entry.kind) {
    case IcsCommitRecord::Entry::Create:
        return "create " + encodedName(entry.temporary.path) + ' ' + encodedName(entry.target) + ' '
            + QByteArray::number(entry.temporary.inode);
    case IcsCommitRecord::Entry::Replace:
        return "replace " + encodedName(entry.temporary.path) + ' ' + encodedName(entry.target) + ' '
            + QByteArray::number(entry.temporary.inode) + ' ' + stampFields(entry.base);
    case IcsCommitRecord::Entry::Remove:
        return "remove " + encodedName(entry.target) + ' ' + stampFields(entry.base);
    }
    return {};
}

// A record is outside input like any file in the folder: it names only
// calendar files and our temporaries of that very folder.
bool inTheFolder(const QString &name)
{
    return !name.contains(QLatin1Char('/'));
}

std::optional<QList<IcsCommitRecord::Entry>> parse(const QString &folder, const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines.first() != kHeader || !lines.last().isEmpty() || lines[lines.size() - 2] != kEnd)
        return std::nullopt;
    QList<IcsCommitRecord::Entry> entries;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        IcsCommitRecord::Entry entry;
        const QByteArray &kind = fields.first();
        const bool written = kind == "create" || kind == "replace";
        if (!written && kind != "remove")
            return std::nullopt;
        const qsizetype targetField = written ? 2 : 1;
        if (fields.size() <= targetField)
            return std::nullopt;
        const QString target = decodedName(fields[targetField]);
        if (!inTheFolder(target) || !IcsFileIo::isCalendarName(target))
            return std::nullopt;
        entry.target = folder + QLatin1Char('/') + target;
        if (written) {
            const QString temporary = decodedName(fields[1]);
            bool ok = false;
            entry.temporary.inode = fields.value(3).toULongLong(&ok);
            if (!ok || !inTheFolder(temporary) || !IcsFileIo::isTemporaryName(temporary))
                return std::nullopt;
            entry.temporary.path = folder + QLatin1Char('/') + temporary;
            entry.temporary.target = entry.target;
        }
        if (kind == "create") {
            if (fields.size() != 4)
                return std::nullopt;
            entry.kind = IcsCommitRecord::Entry::Create;
        } else {
            const std::optional<IcsFileStamp> base = stampOf(fields, written ? 4 : 2);
            if (!base)
                return std::nullopt;
            entry.kind = written ? IcsCommitRecord::Entry::Replace : IcsCommitRecord::Entry::Remove;
            entry.temporary.replaces = written;
            entry.base = *base;
        }
        entries.append(entry);
    }
    return entries;
}

// The new text the entry wrote still lies beside its file.
bool temporaryThere(const IcsCommitRecord::Entry &entry)
{
    return entry.kind != IcsCommitRecord::Entry::Remove
        && IcsFileStamp::of(entry.temporary.path).inode == entry.temporary.inode;
}

enum class State { Applied, Pending, Conflict };

State stateOf(const IcsCommitRecord::Entry &entry)
{
    const IcsFileStamp now = IcsFileStamp::of(entry.target);
    switch (entry.kind) {
    case IcsCommitRecord::Entry::Create:
        if (now.exists() && now.inode == entry.temporary.inode)
            return State::Applied;
        return !now.exists() && temporaryThere(entry) ? State::Pending : State::Conflict;
    case IcsCommitRecord::Entry::Replace:
        if (now.exists() && now.inode == entry.temporary.inode)
            return State::Applied;
        return now == entry.base && temporaryThere(entry) ? State::Pending : State::Conflict;
    case IcsCommitRecord::Entry::Remove:
        if (!now.exists())
            return State::Applied;
        return now == entry.base ? State::Pending : State::Conflict;
    }
    return State::Conflict;
}

// Finishes the commit when every file is as it left it or as it wanted it;
// otherwise takes back the new files it made, so that another program's
// change wins and nothing shows twice.
void resolve(const QString &recordPath, const QList<IcsCommitRecord::Entry> &entries)
{
    QList<State> states;
    bool conflict = false;
    for (const IcsCommitRecord::Entry &entry : entries) {
        states.append(stateOf(entry));
        conflict = conflict || states.last() == State::Conflict;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const IcsCommitRecord::Entry &entry = entries[i];
        QString reason;
        if (!conflict && states[i] == State::Pending) {
            const bool done = entry.kind == IcsCommitRecord::Entry::Remove
                ? IcsFileIo::remove(entry.target, &reason)
                : IcsFileIo::place(entry.temporary, entry.base, &reason) == IcsFileIo::Placed::Done;
            if (!done)
                qWarning("Cannot finish the change of calendar file %s that a stopped process began: %s",
                         qPrintable(entry.target), qPrintable(reason));
        } else if (conflict && states[i] == State::Applied && entry.kind == IcsCommitRecord::Entry::Create) {
            IcsFileIo::remove(entry.target, &reason);
        }
        if (temporaryThere(entry))
            IcsFileIo::discard(entry.temporary);
    }
    if (conflict)
        qWarning("Calendar files changed by another program while a stopped process changed them (%s); "
                 "the files it made are taken back",
                 qPrintable(recordPath));
}

} // namespace

IcsCommitRecord::~IcsCommitRecord()
{
    finish();
}

bool IcsCommitRecord::begin(const QString &folder, const QList<Entry> &entries, QString *error)
{
    finish();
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

void IcsCommitRecord::recover(const QString &folder)
{
    for (const QString &name : IcsFileIo::plainFiles(folder, isRecordName)) {
        const QString path = folder + QLatin1Char('/') + name;
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        // Locked: its process is at work. Gone or replaced meanwhile: done.
        const bool ours = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
            && ::lstat(encoded.constData(), &named) == 0 && named.st_ino == held.st_ino;
        if (ours) {
            QByteArray text;
            std::optional<QList<Entry>> entries;
            if (held.st_size <= kMaxRecordSize && AtomicFile::read(path, &text, kMaxRecordSize))
                entries = parse(folder, text);
            if (entries)
                resolve(path, *entries);
            else
                qWarning("The record of a commit %s does not read; it is removed", qPrintable(path));
            IcsFileIo::syncFolder(folder);
            ::unlink(encoded.constData());
        }
        ::close(fd);
    }
}

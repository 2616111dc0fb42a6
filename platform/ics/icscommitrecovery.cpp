#include "platform/ics/icscommitrecovery.h"

#include "core/foundation/atomicfile.h"
#include "platform/ics/icscommitrecord.h"
#include "platform/ics/icscommitrecordfolder.h"
#include "platform/ics/icsfileio.h"

#include <QDateTime>

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Entry = IcsCommitRecord::Entry;

// Far beyond the record of any commit the application makes.
constexpr qint64 kMaxRecordSize = 4 * 1024 * 1024;

// What stands under one name of an entry.
struct Look
{
    IcsFileStamp stamp;
    bool isNew = false;  // the entry's new text, by its hash
    bool isOwn = false;  // that text in the very file the commit wrote (by its inode)
    bool isBase = false; // the version the commit read

    bool exists() const { return stamp.exists(); }
    bool isOther() const { return exists() && !isNew && !isBase; }
};

Look lookAt(const QString &path, const Entry &entry)
{
    Look look;
    look.stamp = IcsFileStamp::of(path);
    if (!look.exists())
        return look;
    if (entry.kind != Entry::Create)
        look.isBase = look.stamp.sameVersion(entry.base);
    QByteArray text;
    if (entry.kind != Entry::Remove && look.stamp.size == entry.newSize
        && AtomicFile::read(path, &text, entry.newSize))
        look.isNew = IcsCommitRecord::hashOf(text) == entry.newHash;
    // A link and a rename keep the inode; another program's copy of the
    // same text does not.
    look.isOwn = look.isNew && look.stamp.inode == entry.temporaryInode;
    return look;
}

enum class Action {
    None,
    Place,         // the new text takes the file's name (or the removal is made)
    DiscardAside,  // what lies under the temporary name goes
    RemoveTarget,  // the file the commit made goes
    PutBack,       // what lies under the temporary name takes the file's name back
};

// What finishing and taking back an entry would each do; none where it
// cannot be done on proof.
struct Plan
{
    std::optional<Action> finish;
    std::optional<Action> takeBack;
    Action leave = Action::None; // when the commit is neither
};

// A file that another program changed after the commit's new text took
// its name is that program's: finishing the commit leaves it so. Taking the
// commit back cannot put back what the file held before, nor remove a file
// that is not the one the commit made.
Plan planCreate(const Look &target, const Look &aside)
{
    if (target.isOwn)
        return {Action::None, Action::RemoveTarget, Action::None};
    // Another program's copy of the new text.
    if (target.isNew)
        return {Action::None, std::nullopt, Action::None};
    if (aside.isNew) {
        // The name is the commit's own, made new for it: a file under it is
        // the commit's, linked there before the kill came and changed by
        // another program since (a sync tool's edit from another device).
        if (target.exists())
            return {Action::DiscardAside, std::nullopt, Action::DiscardAside};
        return {Action::Place, Action::DiscardAside, Action::DiscardAside};
    }
    // Gone: another program removed it, which taking the commit back agrees with.
    if (!target.exists())
        return {std::nullopt, Action::None, Action::None};
    return {Action::None, std::nullopt, Action::None};
}

Plan planReplace(const Look &target, const Look &aside)
{
    if (aside.isNew) {
        if (target.isBase)
            return {Action::Place, Action::DiscardAside, Action::DiscardAside};
        // Another program changed or removed the file before the new text
        // took its name: its change wins.
        return {std::nullopt, Action::DiscardAside, Action::DiscardAside};
    }
    if (target.isOwn) {
        // The names were exchanged; the version taken out still lies aside.
        if (aside.isBase)
            return {Action::DiscardAside, Action::PutBack, Action::DiscardAside};
        // Another program's write was taken out, not the version read.
        if (aside.exists())
            return {std::nullopt, Action::PutBack, Action::PutBack};
        return {Action::None, std::nullopt, Action::None};
    }
    // Another program's copy of the new text: it stays.
    if (target.isNew) {
        if (aside.isBase)
            return {Action::DiscardAside, std::nullopt, Action::DiscardAside};
        return {aside.exists() ? std::nullopt : std::optional(Action::None), std::nullopt, Action::None};
    }
    if (target.isBase)
        return {std::nullopt, Action::None, Action::None};
    if (target.exists() && aside.isBase)
        return {Action::DiscardAside, Action::DiscardAside, Action::DiscardAside};
    if (target.exists() && !aside.exists())
        return {Action::None, std::nullopt, Action::None};
    return {std::nullopt, std::nullopt, Action::None};
}

Plan planRemove(const Look &target, const Look &aside)
{
    if (!target.exists()) {
        if (aside.isBase)
            return {Action::DiscardAside, Action::PutBack, Action::PutBack};
        if (aside.exists())
            return {std::nullopt, Action::PutBack, Action::PutBack};
        return {Action::None, std::nullopt, Action::None};
    }
    if (target.isBase)
        return {Action::Place, Action::None, Action::None};
    // Another program changed it before it went: its change wins.
    return {std::nullopt, Action::None, Action::None};
}

Plan planOf(const Entry &entry)
{
    const Look target = lookAt(entry.target, entry);
    const Look aside = lookAt(entry.temporary, entry);
    switch (entry.kind) {
    case Entry::Create:
        return planCreate(target, aside);
    case Entry::Replace:
        return planReplace(target, aside);
    case Entry::Remove:
        return planRemove(target, aside);
    }
    return {};
}

// Whether the calendar file changed.
bool act(const Entry &entry, Action action)
{
    QString reason;
    const QByteArray aside = QFile::encodeName(entry.temporary);
    const QByteArray target = QFile::encodeName(entry.target);
    bool done = true;
    switch (action) {
    case Action::None:
        return false;
    case Action::DiscardAside:
        ::unlink(aside.constData());
        return false;
    case Action::Place:
        if (entry.kind == Entry::Remove) {
            done = IcsFileIo::removeIfUnchanged(entry.target, entry.temporary, entry.base, &reason)
                == IcsFileIo::Placed::Done;
        } else {
            const IcsTemporary temporary{entry.temporary, entry.target, entry.temporaryInode,
                                         entry.kind == Entry::Replace};
            done = IcsFileIo::place(temporary, entry.base, &reason) == IcsFileIo::Placed::Done;
        }
        break;
    case Action::RemoveTarget:
        done = IcsFileIo::removeIfUnchanged(entry.target, IcsFileIo::temporaryBeside(entry.target),
                                            IcsFileStamp::of(entry.target), &reason)
            == IcsFileIo::Placed::Done;
        break;
    case Action::PutBack:
        // Over the commit's own new text; never over a file that came since.
        if (entry.kind == Entry::Replace) {
            done = ::renameat2(AT_FDCWD, aside.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0;
            if (done)
                ::unlink(aside.constData());
            else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
                done = ::rename(aside.constData(), target.constData()) == 0;
        } else {
            done = ::renameat2(AT_FDCWD, aside.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0;
        }
        if (!done)
            reason = QString::fromLocal8Bit(std::strerror(errno));
        break;
    }
    if (!done)
        qWarning("Cannot finish or take back the change of calendar file %s that a stopped run of Plovik began: %s",
                 qPrintable(entry.target), qPrintable(reason));
    return true;
}

// Finishes, takes back or leaves one record's commit; the calendar files it
// acted on.
QStringList resolve(const QString &recordPath, const QList<Entry> &entries)
{
    QList<Plan> plans;
    bool finishes = true;
    bool takesBack = true;
    for (const Entry &entry : entries) {
        plans.append(planOf(entry));
        finishes = finishes && plans.last().finish.has_value();
        takesBack = takesBack && plans.last().takeBack.has_value();
    }
    QStringList touched;
    const auto run = [&](qsizetype i, Action action) {
        if (act(entries[i], action))
            touched.append(entries[i].target);
        // The commit's own new text is never wanted under a temporary name.
        if (lookAt(entries[i].temporary, entries[i]).isNew)
            ::unlink(QFile::encodeName(entries[i].temporary).constData());
    };
    if (finishes) {
        for (qsizetype i = 0; i < entries.size(); ++i)
            run(i, *plans[i].finish);
        return touched;
    }
    // Taken back in the reverse order of the commit: what it removed comes
    // back before what it made goes.
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        run(i, takesBack ? *plans[i].takeBack : plans[i].leave);
    if (takesBack)
        qWarning("Calendar files changed by another program while a stopped run of Plovik changed them (%s): "
                 "its change is taken back",
                 qPrintable(recordPath));
    else
        qWarning("Calendar files changed by another program while a stopped run of Plovik changed them (%s): "
                 "they are left as they are, an event may show twice",
                 qPrintable(recordPath));
    return touched;
}

} // namespace

namespace {

// The whole text of an open record, when it is not larger than a record can be.
bool readRecord(int fd, qint64 size, QByteArray *text)
{
    if (size > kMaxRecordSize)
        return false;
    text->resize(qsizetype(size));
    qsizetype done = 0;
    while (done < text->size()) {
        const ssize_t got = ::pread(fd, text->data() + done, size_t(text->size() - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    char more;
    return ::pread(fd, &more, 1, off_t(done)) == 0;
}

// What is not this machine's to act on: a record another machine wrote (its
// home shared with this one, or the state folder synced), or one whose
// calendar files lay on another file system then.
enum class Foreign { No, Machine, FileSystem };

Foreign foreignness(const IcsCommitRecord::Read &record)
{
    if (record.machine != IcsCommitRecord::thisMachine())
        return Foreign::Machine;
    for (const Entry &entry : record.entries) {
        // A folder that is gone is no calendar of this store's either.
        const quint64 device = IcsCommitRecord::deviceOf(entry.target);
        if (device != 0 && device != entry.device)
            return Foreign::FileSystem;
    }
    return Foreign::No;
}

bool allFoldersGone(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        if (QFileInfo::exists(QFileInfo(entry.target).path()))
            return false;
    }
    return true;
}

} // namespace

IcsCommitRecovery::Outcome IcsCommitRecovery::recover(const QString &folder,
                                                      const std::function<bool(const QString &path)> &isCalendarFolder,
                                                      int maxRecords, std::chrono::seconds oldAge)
{
    Outcome outcome;
    const IcsCommitRecordFolder records(folder, false);
    if (!records.isOpen())
        return outcome;
    // Records whose writer was killed before they took their names.
    records.removeStaleTemporaries(AtomicFile::kStaleTemporaryAge);
    QSet<QString> written;
    // Records done or gone stale, each held locked until it is gone.
    QList<std::pair<QString, int>> done;
    bool elsewhere = false;
    bool otherMachine = false;
    bool otherFileSystem = false;
    QStringList old;
    // The newest first (their names begin with the time), and no more than
    // maxRecords opened, whatever becomes of them: records kept for
    // calendars this store does not have cost a start little.
    QStringList names = records.names(IcsCommitRecord::isRecordName);
    std::sort(names.begin(), names.end(), std::greater<>());
    const qint64 oldBefore = QDateTime::currentSecsSinceEpoch() - qint64(oldAge.count());
    for (const QString &name : std::as_const(names)) {
        if (outcome.opened >= maxRecords)
            break;
        const int fd = records.openFile(name);
        if (fd < 0)
            continue;
        ++outcome.opened;
        struct stat held;
        // Locked: its process is at work. Gone or replaced meanwhile: done.
        const bool dead = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
            && records.inodeOf(name) == held.st_ino;
        if (!dead) {
            ::close(fd);
            continue;
        }
        QByteArray text;
        std::optional<IcsCommitRecord::Read> record;
        if (readRecord(fd, held.st_size, &text))
            record = IcsCommitRecord::parse(text);
        if (!record) {
            qWarning("The record of a commit %s/%s does not read; it is removed", qPrintable(folder), qPrintable(name));
            done.append({name, fd});
            continue;
        }
        const Foreign foreign = foreignness(*record);
        bool ours = foreign == Foreign::No;
        for (qsizetype i = 0; ours && i < record->entries.size(); ++i)
            ours = isCalendarFolder(QFileInfo(record->entries.at(i).target).path());
        if (!ours) {
            // Of calendars long gone: it can no longer be acted on by anyone.
            if (foreign != Foreign::Machine && held.st_mtim.tv_sec < oldBefore && allFoldersGone(record->entries)) {
                old.append(name);
                done.append({name, fd});
                continue;
            }
            otherMachine = otherMachine || foreign == Foreign::Machine;
            otherFileSystem = otherFileSystem || foreign == Foreign::FileSystem;
            elsewhere = elsewhere || foreign == Foreign::No;
            ::close(fd);
            continue;
        }
        const QStringList touched = resolve(folder + QLatin1Char('/') + name, record->entries);
        for (const QString &file : touched)
            written.insert(QFileInfo(file).path());
        outcome.touched += touched;
        ++outcome.recovered;
        done.append({name, fd});
    }
    if (elsewhere)
        qWarning("Records of commits in %s name calendars this store does not have; they are kept", qPrintable(folder));
    if (otherMachine)
        qWarning("Records of commits in %s were written on another machine (a home shared with it); they are kept "
                 "and left alone",
                 qPrintable(folder));
    if (otherFileSystem)
        qWarning("Records of commits in %s name calendar files on another file system than the one they lay on; "
                 "they are kept and left alone",
                 qPrintable(folder));
    if (!old.isEmpty())
        qWarning("%lld records of commits in %s name only calendar folders gone for months; they are removed",
                 qlonglong(old.size()), qPrintable(folder));
    // What was finished or taken back is durable before its record goes.
    for (const QString &calendarFolder : std::as_const(written))
        IcsFileIo::syncFolder(calendarFolder);
    for (const auto &[name, fd] : std::as_const(done)) {
        records.remove(name);
        ::close(fd);
    }
    if (!done.isEmpty())
        records.sync();
    return outcome;
}

#include "platform/ics/icsstagedfiles.h"

#include "core/foundation/atomicfile.h"
#include "platform/ics/icscommitrecord.h"
#include "platform/ics/icsfileio.h"
#include "platform/ics/icsfolderwatcher.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

bool refuse(StoreError *error, StoreError::Code code, const QString &detail = {})
{
    if (error)
        *error = StoreError::make(code, detail);
    return false;
}

} // namespace

IcsStagedFiles::IcsStagedFiles(const IcsFolderStoreOptions &options, IcsCommittedFiles &store,
                               IcsFolderWatcher &watcher)
    : m_options(options), m_store(store), m_watcher(watcher)
{
}

bool IcsStagedFiles::contains(const QString &path) const
{
    return m_files.contains(path);
}

QSet<QString> IcsStagedFiles::paths() const
{
    const QList<QString> keys = m_files.keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

const IcsStagedFile *IcsStagedFiles::find(const QString &path) const
{
    const auto staged = m_files.constFind(path);
    return staged != m_files.constEnd() ? &*staged : nullptr;
}

void IcsStagedFiles::stage(const QString &path, const QString &calendarIdentifier, const QByteArray &text,
                           const std::optional<IcsFileStamp> &onDisk)
{
    if (!m_files.contains(path)) {
        IcsStagedFile staged;
        staged.existed = onDisk.has_value();
        staged.base = onDisk.value_or(IcsFileStamp());
        staged.calendarIdentifier = calendarIdentifier;
        m_files.insert(path, staged);
    }
    m_files[path].text = text;
}

QHash<QString, IcsStagedFile> IcsStagedFiles::takeAll()
{
    return std::exchange(m_files, {});
}

bool IcsStagedFiles::writeBeside(const QString &path, const IcsStagedFile &staged, IcsTemporary *temporary,
                                 QString *error)
{
    if (!m_store.isInsideRoot(path, staged.calendarIdentifier)) {
        *error = QStringLiteral("%1 is outside the calendar folders").arg(path);
        return false;
    }
    if (m_options.failWrite && m_options.failWrite(path)) {
        *error = QString::fromLocal8Bit(strerror(ENOSPC));
        return false;
    }
    return IcsFileIo::writeBeside(path, staged.text, staged.existed, temporary, error);
}

void IcsStagedFiles::undoWrites(const QList<WrittenFile> &written)
{
    for (auto it = written.crbegin(); it != written.crend(); ++it) {
        QString reason;
        const bool undone = it->previous ? IcsFileIo::replace(it->path, *it->previous, &reason)
                                         : IcsFileIo::remove(it->path, &reason);
        if (!undone) {
            // What stays is a whole file with the new text: nothing is lost.
            qWarning("Cannot undo the write of calendar file %s: %s", qPrintable(it->path), qPrintable(reason));
            continue;
        }
        IcsFileIo::syncFolder(QFileInfo(it->path).path());
        // A later commit compares against what is on disk now.
        if (it->previous)
            m_files[it->path].base = IcsFileStamp::of(it->path);
    }
}

bool IcsStagedFiles::recordTogether(const QList<Pending> &pending, const QList<std::pair<QString, QString>> &removed,
                                    IcsCommitRecord *record, QString *error)
{
    // A new file alone takes its name in one step, and until then only its
    // temporary holds its text: it needs no record. A file changed or
    // removed alone is exchanged with its new text (or put aside) and
    // checked after: a kill in between must not leave another program's
    // write under a temporary name, so it is recorded too, for a kill (what
    // a power failure leaves of it is found by the files alone, and the
    // save stays as quick as it was).
    const bool alone = pending.size() + removed.size() == 1;
    if (alone && !pending.isEmpty() && !pending.constFirst().temporary.replaces)
        return true;
    QList<IcsCommitRecord::Entry> entries;
    QSet<QString> folders;
    for (const Pending &p : pending) {
        const IcsStagedFile &staged = m_files[p.path];
        IcsCommitRecord::Entry entry;
        entry.kind = p.temporary.replaces ? IcsCommitRecord::Entry::Replace : IcsCommitRecord::Entry::Create;
        entry.target = p.path;
        entry.temporary = p.temporary.path;
        entry.temporaryInode = p.temporary.inode;
        entry.newSize = staged.text.size();
        entry.newHash = IcsCommitRecord::hashOf(staged.text);
        entry.base = staged.base;
        entries.append(entry);
        folders.insert(QFileInfo(p.path).path());
    }
    for (const auto &[path, aside] : removed) {
        IcsCommitRecord::Entry entry;
        entry.kind = IcsCommitRecord::Entry::Remove;
        entry.target = path;
        entry.temporary = aside;
        entry.base = m_files[path].base;
        entries.append(entry);
    }
    // The new texts' names are durable before the record that names them.
    for (const QString &folder : alone ? QSet<QString>() : folders) {
        if (!IcsFileIo::syncFolder(folder)) {
            *error = QStringLiteral("cannot make the new calendar files durable in %1").arg(folder);
            return false;
        }
    }
    const QString folder = m_options.commitRecords.isEmpty() ? IcsCommitRecord::defaultFolder() : m_options.commitRecords;
    IcsCommitRecord::Failure failure = IcsCommitRecord::Failure::None;
    if (record->begin(folder, entries, !alone, error, &failure))
        return true;
    // Without a record, a kill may leave a commit of several files half
    // done: it goes on only where that leaves each event whole, as one file
    // alone always was, or as new files alone are.
    const bool onlyNew = removed.isEmpty()
        && std::none_of(pending.cbegin(), pending.cend(), [](const Pending &p) { return p.temporary.replaces; });
    if (alone || onlyNew) {
        static std::atomic_bool told{false};
        if (failure != IcsCommitRecord::Failure::FolderRefused && !told.exchange(true))
            qWarning("Calendar files are changed without a record of the commit: %s", qPrintable(*error));
        error->clear();
        return true;
    }
    *error = QStringLiteral("%1: a change of several calendar files at once cannot be made safe against a crash "
                            "without its record, and is refused")
                 .arg(*error);
    return false;
}

bool IcsStagedFiles::commit(StoreError *error)
{
    if (m_files.isEmpty())
        return true;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
        const IcsFileStamp now = IcsFileStamp::of(it.key());
        const bool changedOnDisk = it->existed ? !(now == it->base) : now.size >= 0;
        if (changedOnDisk)
            return refuse(error, StoreError::StaleData);
    }
    QStringList created;
    QStringList changed;
    QStringList toRemove;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        (it->text.isEmpty() ? toRemove : it->existed ? changed : created).append(it.key());
    created.sort();
    changed.sort();
    toRemove.sort();
    // Each file to remove first goes under a name of its own beside it.
    QList<std::pair<QString, QString>> removed;
    for (const QString &path : std::as_const(toRemove))
        removed.append({path, IcsFileIo::temporaryBeside(path)});

    // Every new text first lies synced beside its file, nothing in place yet.
    QList<Pending> pending;
    auto discardPending = [&](qsizetype from) {
        for (qsizetype i = from; i < pending.size(); ++i)
            IcsFileIo::discard(pending[i].temporary);
    };
    for (const QString &path : created + changed) {
        const IcsStagedFile &staged = m_files[path];
        Pending p{path, {}, std::nullopt};
        QString reason;
        bool ok = true;
        if (staged.existed) {
            QByteArray previous;
            ok = AtomicFile::read(path, &previous, -1, &reason);
            p.previous = std::move(previous);
        }
        if (!ok || !writeBeside(path, staged, &p.temporary, &reason)) {
            qWarning("Cannot write calendar file %s: %s", qPrintable(path), qPrintable(reason));
            discardPending(0);
            return refuse(error, StoreError::IoFailure, reason);
        }
        pending.append(std::move(p));
    }
    // The files of a commit change together or not at all, even through a
    // kill (IcsCommitRecord).
    IcsCommitRecord record;
    QString recordFailure;
    if (!recordTogether(pending, removed, &record, &recordFailure)) {
        qWarning("Cannot record a commit of calendar files: %s", qPrintable(recordFailure));
        discardPending(0);
        return refuse(error, StoreError::IoFailure, recordFailure);
    }

    // An event that moves lives in two files: new files take their names
    // first, changed ones next and removals come last, so that a failure or
    // a crash leaves it in one place or, for a moment, in both, never in
    // none. Each file is checked once more as its new text takes its name:
    // another program's write meanwhile is never lost.
    QList<WrittenFile> written;
    QSet<QString> folders;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const Pending &p = pending[i];
        if (m_options.beforePlacing)
            m_options.beforePlacing(p.path);
        QString reason;
        const IcsFileIo::Placed placed =
            IcsFileIo::place(p.temporary, m_files[p.path].base, &reason, [&] {
                if (m_options.afterLastCheck)
                    m_options.afterLastCheck(p.path);
            });
        if (placed != IcsFileIo::Placed::Done) {
            qWarning("Cannot write calendar file %s: %s", qPrintable(p.path), qPrintable(reason));
            discardPending(i);
            undoWrites(written);
            return refuse(error, placed == IcsFileIo::Placed::Stale ? StoreError::StaleData : StoreError::IoFailure,
                          reason);
        }
        written.append({p.path, p.previous});
        folders.insert(QFileInfo(p.path).path());
    }
    for (const QString &folder : std::as_const(folders))
        IcsFileIo::syncFolder(folder);
    for (const WrittenFile &done : std::as_const(written)) {
        m_files.remove(done.path);
        m_store.fileWritten(done.path);
    }

    folders.clear();
    StoreError::Code removalFailure = StoreError::None;
    QString removalReason;
    for (const auto &[path, aside] : std::as_const(removed)) {
        QString reason;
        IcsFileIo::Placed outcome = IcsFileIo::Placed::Failed;
        if (!m_store.isInsideRoot(path, m_files[path].calendarIdentifier)) {
            reason = QStringLiteral("%1 is outside the calendar folders").arg(path);
        } else {
            if (m_options.afterLastCheck)
                m_options.afterLastCheck(path);
            outcome = IcsFileIo::removeIfUnchanged(path, aside, m_files[path].base, &reason);
        }
        folders.insert(QFileInfo(path).path());
        if (outcome == IcsFileIo::Placed::Done) {
            m_files.remove(path);
            m_store.fileRemoved(path);
            continue;
        }
        // The file stays, with the event in it: nothing is lost.
        qWarning("Cannot remove calendar file %s: %s", qPrintable(path), qPrintable(reason));
        removalFailure = outcome == IcsFileIo::Placed::Stale ? StoreError::StaleData : StoreError::IoFailure;
        removalReason = reason;
    }
    for (const QString &folder : std::as_const(folders))
        IcsFileIo::syncFolder(folder);
    record.finish();
    m_watcher.scheduleAnnouncement();
    if (removalFailure != StoreError::None)
        return refuse(error, removalFailure, removalReason);
    return true;
}

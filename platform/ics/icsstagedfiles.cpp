#include "platform/ics/icsstagedfiles.h"

#include "core/foundation/atomicfile.h"
#include "platform/ics/icsfileio.h"
#include "platform/ics/icsfolderwatcher.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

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

bool IcsStagedFiles::write(const QString &path, const IcsStagedFile &staged, QString *error)
{
    if (!m_store.isInsideRoot(path, staged.calendarIdentifier)) {
        *error = QStringLiteral("%1 is outside the calendar folders").arg(path);
        return false;
    }
    if (m_options.failWrite && m_options.failWrite(path)) {
        *error = QString::fromLocal8Bit(strerror(ENOSPC));
        return false;
    }
    return staged.existed ? IcsFileIo::replace(path, staged.text, error) : IcsFileIo::create(path, staged.text, error);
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
    // An event that moves lives in two files: new files are written first,
    // changed ones next and removals come last, so that a failure or a crash
    // leaves it in one place or, for a moment, in both, never in none.
    QStringList created;
    QStringList changed;
    QStringList removed;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        (it->text.isEmpty() ? removed : it->existed ? changed : created).append(it.key());
    created.sort();
    changed.sort();
    removed.sort();

    QList<WrittenFile> written;
    QSet<QString> folders;
    for (const QString &path : created + changed) {
        const IcsStagedFile &staged = m_files[path];
        WrittenFile done{path, std::nullopt};
        QString reason;
        if (staged.existed) {
            QByteArray previous;
            if (!AtomicFile::read(path, &previous, -1, &reason)) {
                undoWrites(written);
                qWarning("Cannot read calendar file %s: %s", qPrintable(path), qPrintable(reason));
                return refuse(error, StoreError::IoFailure, reason);
            }
            done.previous = std::move(previous);
        }
        if (!write(path, staged, &reason)) {
            qWarning("Cannot write calendar file %s: %s", qPrintable(path), qPrintable(reason));
            undoWrites(written);
            return refuse(error, StoreError::IoFailure, reason);
        }
        written.append(std::move(done));
        folders.insert(QFileInfo(path).path());
    }
    for (const QString &folder : std::as_const(folders))
        IcsFileIo::syncFolder(folder);
    for (const WrittenFile &done : std::as_const(written)) {
        m_files.remove(done.path);
        m_store.fileWritten(done.path);
    }

    QString removalFailure;
    folders.clear();
    for (const QString &path : std::as_const(removed)) {
        QString reason;
        if (!m_store.isInsideRoot(path, m_files[path].calendarIdentifier)) {
            reason = QStringLiteral("%1 is outside the calendar folders").arg(path);
        } else if (IcsFileIo::remove(path, &reason)) {
            m_files.remove(path);
            m_store.fileRemoved(path);
            folders.insert(QFileInfo(path).path());
            continue;
        }
        // The file stays, with the event in it: nothing is lost.
        qWarning("Cannot remove calendar file %s: %s", qPrintable(path), qPrintable(reason));
        removalFailure = reason;
    }
    for (const QString &folder : std::as_const(folders))
        IcsFileIo::syncFolder(folder);
    m_watcher.scheduleAnnouncement();
    if (!removalFailure.isEmpty())
        return refuse(error, StoreError::IoFailure, removalFailure);
    return true;
}

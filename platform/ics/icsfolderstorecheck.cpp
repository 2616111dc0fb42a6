#include "platform/ics/icsfolderstoreprivate.h"

#include <functional>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// The check behind a start from the cache: every file stamped without the
// store's lock, so that queries go on meanwhile; then, under the lock, what
// changed since the last run taken in, unless the store looked at that file
// itself in between.

namespace {

// What the start took the files to be, as the reader asks.
class KnownWhenTheCheckBegan : public IcsKnownFiles
{
public:
    struct Known
    {
        QString calendarIdentifier;
        IcsFileStamp stamp;
    };

    bool isStaged(const QString &path) const override { return staged.contains(path); }
    std::optional<IcsFileStamp> stampRead(const QString &path, const QString &calendarIdentifier) const override
    {
        const auto found = files.constFind(path);
        if (found == files.constEnd() || found->calendarIdentifier != calendarIdentifier)
            return std::nullopt;
        return found->stamp;
    }

    QHash<QString, Known> files; // those on disk when read
    QSet<QString> staged;
};

// The check's reading yields to the start it runs behind. On a thread of
// its own: threads started from one keep its priority, and what the check
// takes in may start the store's worker threads.
void readAtLowerPriority(const std::function<void()> &read)
{
    std::thread reading([&read] {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        read();
    });
    reading.join();
}

} // namespace

void IcsFolderStore::Private::checkBehind()
{
    QList<Folder> checked;
    std::vector<TrustedFolder> trusted;
    KnownWhenTheCheckBegan known;
    {
        std::lock_guard lock(mutex);
        if (!checkPending)
            return;
        checked = folders;
        trusted = std::move(trustedRows);
        trustedRows.clear();
        known.staged = stagedFiles.paths();
    }
    // Only the calendars the start took from the cache: the others were
    // listed and stamped then.
    QList<Folder> fromCache;
    for (TrustedFolder &folder : trusted) {
        for (const IcsParseCache::NamedRow &named : folder.rows)
            known.files.insert(folder.path + QLatin1Char('/') + named.name, {folder.calendarIdentifier, named.row.stamp});
        folder.rows = {};
        for (const Folder &calendar : std::as_const(checked)) {
            if (calendar.path == folder.path && calendar.calendar.calendarIdentifier() == folder.calendarIdentifier)
                fromCache.append(calendar);
        }
    }

    // One thread: the check is not to take the cores from the start.
    IcsFolderReader checker(options, known);
    std::vector<FolderListing> listings(size_t(fromCache.size()));
    std::vector<FileRead> reads;
    QSet<QString> listed;
    readAtLowerPriority([&] {
        for (qsizetype i = 0; i < fromCache.size(); ++i)
            listings[size_t(i)] = checker.list(fromCache.at(i), QString(), nullptr, true);
        noteRecordsSeen(listings);
        for (FolderListing &listing : listings) {
            for (const QString &path : std::as_const(listing.paths))
                listed.insert(path);
            std::move(listing.reads.begin(), listing.reads.end(), std::back_inserter(reads));
        }
        for (FileRead &read : reads)
            checker.readChanged(read, cache != nullptr);
    });

    std::lock_guard lock(mutex);
    // A scan took over meanwhile (a refresh, a watched change, a save).
    if (!checkPending)
        return;
    const auto sameFolders = [&] {
        if (folders.size() != checked.size())
            return false;
        for (qsizetype i = 0; i < folders.size(); ++i) {
            if (!(folders[i].calendar == checked[i].calendar) || folders[i].path != checked[i].path)
                return false;
        }
        return true;
    };
    if (!sameFolders()) {
        scan(true);
        return;
    }
    checkPending = false;
    // The store's own look at a file since the check began is newer.
    const auto unchangedSince = [&](const QString &path, const QString &calendarIdentifier) {
        return !stagedFiles.contains(path) && known.stampRead(path, calendarIdentifier) == stampRead(path, calendarIdentifier);
    };
    QList<std::pair<QString, IcsParseCache::Row>> toCache;
    QStringList uncached;
    bool changed = false;
    for (FileRead &read : reads) {
        if (!read.changed || !unchangedSince(read.path, read.calendarIdentifier))
            continue;
        keepRowOf(read, toCache, uncached);
        loadFile(read);
        changed = true;
    }
    for (auto it = known.files.constBegin(); it != known.files.constEnd(); ++it) {
        if (!listed.contains(it.key()) && unchangedSince(it.key(), it->calendarIdentifier)) {
            dropFile(it.key());
            uncached.append(it.key());
            changed = true;
        }
    }
    if (cache)
        cache->update(toCache, uncached);
    if (changed) {
        invalidateBlocksLocked();
        folderWatcher.scheduleAnnouncement();
    }
}

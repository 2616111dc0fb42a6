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

    bool knowsFiles() const override { return !files.isEmpty() || !staged.isEmpty(); }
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
    std::vector<qint64> trust;
    KnownWhenTheCheckBegan known;
    {
        std::lock_guard lock(mutex);
        if (!checkPending)
            return;
        checked = folders;
        trusted = std::move(trustedRows);
        trustedRows.clear();
        known.staged = stagedFiles.paths();
        // The files the store holds; the others are as the cache's rows say.
        for (const FileEntry *file : index.inOrder(folders)) {
            if (file->onDisk)
                known.files.insert(file->path, {file->calendarIdentifier, file->stamp});
        }
        for (const TrustedFolder &folder : trusted)
            trust.push_back(deferred.trusted(folder.path, folder.calendarIdentifier).value_or(-1));
    }
    // Only the calendars the start took from the cache: the others were
    // listed and stamped then.
    QList<Folder> fromCache;
    std::vector<qint64> fromCacheTrust;
    for (size_t i = 0; i < trusted.size(); ++i) {
        for (const Folder &calendar : std::as_const(checked)) {
            if (calendar.path == trusted[i].path && calendar.calendar.calendarIdentifier() == trusted[i].calendarIdentifier) {
                fromCache.append(calendar);
                fromCacheTrust.push_back(trust[i]);
            }
        }
    }

    // One thread: the check is not to take the cores from the start.
    IcsFolderReader checker(options, known);
    std::vector<FolderListing> listings(size_t(fromCache.size()));
    std::vector<FileRead> reads;
    QStringList uncached;
    std::atomic_bool damaged{false};
    readAtLowerPriority([&] {
        for (qsizetype i = 0; i < fromCache.size(); ++i) {
            FolderListing &listing = listings[size_t(i)];
            listing = checker.list(fromCache.at(i), cache ? cache->path() : QString(), &damaged, true,
                                   fromCacheTrust[size_t(i)]);
            // Without its rows, the files left to the cache are not told
            // from new ones: only those the store holds are checked.
            if (!listing.rowsRead)
                std::erase_if(listing.listed, [](const FolderListing::Listed &file) {
                    return file.known != FolderListing::Listed::Known::Stamp;
                });
            checker.toRead(listing, 0, qsizetype(listing.listed.size()), &reads);
            uncached += listing.uncached;
        }
        noteRecordsSeen(listings);
        for (FileRead &read : reads)
            checker.readChanged(read, cache != nullptr);
    });
    const auto listed = [&](const QString &path) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        for (const FolderListing &listing : listings) {
            if (listing.path == QStringView(path).left(slash))
                return listing.names.contains(path.mid(slash + 1));
        }
        return false;
    };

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
    if (!sameFolders() || damaged) {
        scan(true);
        return;
    }
    checkPending = false;
    // The store's own look at a file since the check began is newer: a
    // file it held then is taken as checked while it holds the same
    // version; one left to the cache, while it is left there or was taken
    // in from the row the check compared with.
    const auto unchangedSince = [&](const QString &path, const QString &calendarIdentifier,
                                    const std::optional<IcsFileStamp> &compared) {
        if (stagedFiles.contains(path))
            return false;
        const std::optional<IcsFileStamp> now = stampRead(path, calendarIdentifier);
        if (known.files.contains(path))
            return now == known.stampRead(path, calendarIdentifier);
        return !now || now == compared;
    };
    IcsParseCache::NewRows toCache;
    bool changed = false;
    for (FileRead &read : reads) {
        if (!read.changed || !unchangedSince(read.path, read.calendarIdentifier, read.known))
            continue;
        keepRowOf(read, toCache, uncached);
        loadFile(read);
        changed = true;
    }
    for (auto it = known.files.constBegin(); it != known.files.constEnd(); ++it) {
        const bool checkedFolder = std::any_of(fromCache.cbegin(), fromCache.cend(), [&](const Folder &folder) {
            return folder.calendar.calendarIdentifier() == it->calendarIdentifier;
        });
        if (checkedFolder && !listed(it.key()) && unchangedSince(it.key(), it->calendarIdentifier, it->stamp)) {
            dropFile(it.key());
            uncached.append(it.key());
            changed = true;
        }
    }
    if (cache)
        cache->update(toCache, uncached);
    // The rows of those folders stand for their files as they are now.
    bool sameCache = true;
    for (qsizetype i = 0; i < fromCache.size(); ++i) {
        if (listings[size_t(i)].rowsRead)
            sameCache = deferred.defer(fromCache[i].path, fromCache[i].calendar.calendarIdentifier(),
                                       listings[size_t(i)].snapshot)
                && sameCache;
    }
    if (changed || !sameCache) {
        invalidateBlocksLocked();
        folderWatcher.scheduleAnnouncement();
    }
}

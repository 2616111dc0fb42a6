#include "platform/ics/icsfolderstoreprivate.h"

#include <QElapsedTimer>

// ---------------------------------------------------------------------------
// The first read of calendars the cache holds nothing of (a first start, a
// new layout of the cache), or whose first read a quit cut short: behind
// the calls, on a thread of its own, so that the application shows itself
// at once. Their files are listed, read and parsed side by side without the
// store's lock, their rows kept in the cache as they go (what a quit
// cuts short, the next start does not read again), and taken in at the end
// under the lock, which a change then tells. Until then the store answers
// without those calendars' events.

namespace {

using namespace IcsStore;

// The cache keeps the rows of what was read this often (each write folds
// its log into the database and waits for the disk: not for every batch).
constexpr qint64 kRowsEveryMs = 2000;
constexpr qsizetype kMostRowsAtStop = 512;
constexpr qsizetype kFilesPerThread = 16;

} // namespace

void IcsFolderStore::Private::beginFirstRead()
{
    const QStringList unfinished = firstRead.unfinished();
    std::atomic_bool damaged{false};
    std::vector<char> toRead(size_t(folders.size()));
    workers().run(folders.size(), [&](qsizetype i) {
        bool folderDamaged = false;
        // at(): the list is shared, and a detach on several threads at once is a race.
        toRead[size_t(i)] = unfinished.contains(folders.at(i).path)
            || !IcsParseCache::rowsIn(cache->path(), folders.at(i).path, true, &folderDamaged).any;
        if (folderDamaged)
            damaged = true;
    });
    // A damaged cache is made anew by the scan, which then reads every
    // calendar itself.
    if (damaged)
        return;
    QList<Folder> first;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (toRead[size_t(i)])
            first.append(folders.at(i));
    }
    firstRead.begin(first);
}

void IcsFolderStore::Private::startFirstRead()
{
    if (!firstRead.isUnderWay() || firstReadThread.joinable())
        return;
    firstReadThread = std::thread([this] {
        firstReadBehind();
        std::lock_guard lock(firstReadMutex);
        firstReadDone = true;
        firstReadEnded.notify_all();
    });
}

void IcsFolderStore::Private::stopFirstRead()
{
    if (!firstReadThread.joinable())
        return;
    // A write of rows under way is cut short (again, should one begin as
    // the stop comes): a quit does not wait for the disk.
    std::unique_lock lock(firstReadMutex);
    while (!firstReadEnded.wait_for(lock, std::chrono::milliseconds(20), [this] { return firstReadDone; })) {
        if (rowsBehind)
            rowsBehind->cutShort();
    }
    lock.unlock();
    firstReadThread.join();
}

void IcsFolderStore::Private::firstReadBehind()
{
    const QList<Folder> toRead = firstRead.folders();
    const QString cachePath = cache ? cache->path() : QString();
    // A save may write into those calendars meanwhile.
    const IcsKnownUnderLock known(*this, mutex);
    const IcsFolderReader reader(options, known);
    // Threads of its own: the store's are for the calls, one call at a time.
    IcsWorkers readers(readThreads());
    // A store that closes asks its looks to stop.
    auto stopped = [this] { return looks.stopAsked(); };

    // The rows of those calendars stand for their files as a run left them
    // (a first read cut short): a file as its row says is left to the cache.
    std::atomic_bool damaged{false};
    std::vector<FolderListing> listings(size_t(toRead.size()));
    readers.run(toRead.size(), [&](qsizetype i) {
        listings[size_t(i)] = reader.list(toRead[i], cachePath, &damaged, true,
                                          cache ? IcsDeferredFiles::kTrustAll : -1);
    });
    if (damaged) {
        std::lock_guard lock(mutex);
        cache->rebuild("is damaged");
        readers.run(toRead.size(), [&](qsizetype i) {
            listings[size_t(i)] = reader.list(toRead[i], QString(), &damaged, true);
        });
    }
    std::vector<FileRead> reads;
    qsizetype unread = 0; // as their rows say
    for (const FolderListing &listing : listings) {
        const size_t before = reads.size();
        reader.toRead(listing, 0, qsizetype(listing.listed.size()), &reads);
        firstRead.found(qsizetype(listing.listed.size()));
        unread += qsizetype(listing.listed.size()) - qsizetype(reads.size() - before);
    }
    firstRead.read(unread);

    // Read side by side; in their order, the cache keeps the rows of what
    // was read every so often, while the other threads read on. Through the
    // looks' connection, without the store's lock: the calls do not wait
    // for the disk.
    size_t kept = 0; // the reads whose rows the cache has, or is given
    QElapsedTimer sinceKept;
    sinceKept.start();
    struct Rows
    {
        IcsParseCache::NewRows rows;
        QStringList uncached;
    };
    // The rows of reads up to upTo, but of files the store took in or wrote
    // itself meanwhile, whose own look is newer.
    auto rowsUpTo = [&](size_t upTo) {
        Rows rows;
        std::lock_guard lock(mutex);
        for (size_t i = std::exchange(kept, upTo); i < upTo; ++i) {
            if (reads[i].changed && !index.file(reads[i].path) && !stagedFiles.contains(reads[i].path))
                keepRowOf(reads[i], rows.rows, rows.uncached);
        }
        return rows;
    };
    // A stop cuts a write of the rows of seconds short, not of the last few.
    auto write = [&](const Rows &rows, bool mayBeCut) {
        rowsBehind->write(rows.rows, rows.uncached, mayBeCut);
        sinceKept.restart();
    };
    readers.runInOrder(
        qsizetype(reads.size()),
        [&](qsizetype i) {
            if (stopped())
                return;
            reader.readChanged(reads[size_t(i)], cache != nullptr);
            firstRead.read(1);
        },
        [&](qsizetype i) {
            if (rowsBehind && !stopped() && sinceKept.elapsed() >= kRowsEveryMs)
                write(rowsUpTo(size_t(i) + 1), true);
        },
        kFilesPerThread);
    // A store that closes takes nothing in, and keeps a few more rows of
    // what it read since the last write, so that the disk holds a quit back
    // little: the next start goes on.
    if (stopped()) {
        if (rowsBehind) {
            size_t upTo = kept;
            for (qsizetype more = 0; upTo < reads.size() && more < kMostRowsAtStop; ++upTo)
                more += reads[upTo].changed ? 1 : 0;
            write(rowsUpTo(upTo), false);
        }
        return;
    }

    // Files left to the cache (of a first read a quit cut short) may hold
    // the events of files read now, and come before them by name: the rows
    // of all that was read go first, so that the cache notes the UIDs they
    // share, which the take-in asks it for.
    if (rowsBehind && unread > 0)
        write(rowsUpTo(reads.size()), true);
    std::unique_lock lock(mutex);
    if (stopped())
        return;
    // Else the rows of the last seconds, written once the calendars show:
    // only the next start needs them.
    Rows last = rowsBehind ? rowsUpTo(reads.size()) : Rows();
    // What the store took in or wrote itself meanwhile is newer; the files
    // of calendars that went meanwhile stay out.
    std::erase_if(reads, [&](const FileRead &read) {
        const qsizetype slash = read.path.lastIndexOf(QLatin1Char('/'));
        return !read.changed || index.file(read.path) || stagedFiles.contains(read.path)
            || !folder(read.calendarIdentifier) || folder(read.calendarIdentifier)->path != read.path.left(slash);
    });
    invalidateBlocksLocked();
    Files loaded;
    if (index.fileCount() == 0) {
        takeInAll(reads);
        for (const FileRead &read : reads) {
            if (FileEntry *entry = index.file(read.path))
                loaded.push_back(entry);
        }
    } else {
        for (FileRead &read : reads)
            loaded.push_back(&loadFile(read));
    }
    for (size_t i = 0; i < listings.size(); ++i) {
        const FolderListing &listing = listings[i];
        last.uncached += listing.uncached;
        // Their rows stand for the files left to the cache.
        if (listing.rowsRead && folder(listing.calendarIdentifier))
            deferred.defer(listing.path, listing.calendarIdentifier, listing.snapshot);
    }
    // The first by name holds each event, as at every take-in.
    takeInHoldersOf(loaded);
    const bool lookAgain = firstRead.lookPassedOver();
    firstRead.finish();
    // A refresh asked for or a scan meanwhile passed those calendars over:
    // one more look sees them as they are now. The files the watch named
    // there waited for this.
    if (lookAgain)
        looks.ask(IcsLooksBehind::Look::Refresh);
    bool watchedWaiting = false;
    {
        std::lock_guard waiting(watchedMutex);
        watchedWaiting = !watchedSince.isEmpty();
    }
    if (watchedWaiting)
        looks.ask(IcsLooksBehind::Look::Watched);
    folderWatcher.scheduleAnnouncement();
    lock.unlock();
    // The note goes once the cache holds every row: a write a quit cut
    // short leaves the rest to the next start's first read.
    if (rowsBehind)
        write(last, true);
    if (!stopped())
        firstRead.forgetNote();
}

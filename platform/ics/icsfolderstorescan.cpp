// The store's scan: every calendar folder listed and compared with what the
// store holds and the cache's rows, the changed files read on the store's
// threads and taken in; and the records of commits a crash cut short, finished
// or taken back before it.
#include "platform/ics/icsfolderstoreprivate.h"

#include "platform/ics/icscommitrecord.h"
#include "platform/ics/icscommitrecovery.h"

#include <algorithm>

namespace {

using namespace IcsStore;

// Fewer files than this are not worth a thread of their own.
constexpr qsizetype kFilesPerThread = 16;
// Files stamped in one part of a listing.
constexpr qsizetype kFilesPerStampPart = 512;

} // namespace

void IcsFolderStore::Private::scan(bool announceChanges)
{
    std::lock_guard lock(mutex);
    // What the files taken in change in the blocks is made at the end, after
    // the blocks are dropped when anything changed: nothing to go over then.
    const BlockUpdates blockUpdates(*this);
    bool changed = false;
    IcsCalendarFolders::Found found = calendarFolders.find();
    readEverySource = found.everySource;
    if (found.folders.size() != folders.size())
        changed = true;
    for (qsizetype i = 0; !changed && i < found.folders.size(); ++i)
        changed = !(found.folders[i].calendar == folders[i].calendar) || found.folders[i].path != folders[i].path;
    folders = found.folders;
    {
        std::lock_guard calendarsLock(calendarsMutex);
        calendars.clear();
        for (const Folder &folder : std::as_const(folders))
            calendars.append(folder.calendar);
    }
    if (changed)
        zoneKey.clear(); // calendar fields on every event

    // Each folder listed on a thread of its own, with what is known of its
    // files (the store is only read meanwhile) and the rows of the cache
    // that stand for them: at the first scan, what earlier runs parsed
    // there, so that a start reads only what changed; later, the rows of
    // the files left to the cache.
    const bool firstScan = !scanned;
    scanned = true;
    // A start that put files right lists every folder, as one without a cache.
    const bool recovered = firstScan && !options.onlyReads && recoverCommits();
    const bool cacheOpen = cache && cache->isOpen();
    const bool trustCache = firstScan && cacheOpen && options.checkBehind && !recovered;
    // The calendars the cache holds nothing of are read behind the calls.
    if (trustCache && options.firstReadBehind)
        beginFirstRead();
    // The first listing of the folders finishes what a killed run left: at
    // the start, or at the check behind a start from the cache.
    const bool firstListing = firstScan || checkPending;
    if (cacheOpen)
        deferred.keepOnly(folders);
    else
        deferred.clear();
    std::vector<std::optional<qint64>> trust(size_t(folders.size()));
    for (qsizetype i = 0; i < folders.size(); ++i) {
        trust[size_t(i)] = firstScan ? (cacheOpen ? std::optional<qint64>(IcsDeferredFiles::kTrustAll) : std::nullopt)
                                     : deferred.trusted(folders[i].path, folders[i].calendar.calendarIdentifier());
    }
    std::atomic_bool cacheDamaged{false};
    std::vector<FolderListing> listings(size_t(folders.size()));
    workers().run(folders.size(), [&](qsizetype i) {
        // A first read under way lists those calendars itself.
        if (firstRead.reads(folders.at(i).path)) {
            listings[size_t(i)].path = folders.at(i).path;
            listings[size_t(i)].calendarIdentifier = folders.at(i).calendar.calendarIdentifier();
            if (!firstScan)
                firstRead.noteLookPassedOver();
            return;
        }
        const std::optional<qint64> &trusted = trust[size_t(i)];
        listings[size_t(i)] = trustCache
            ? reader.listFromCache(folders.at(i), cache->path(), &cacheDamaged)
            : reader.list(folders.at(i), trusted ? cache->path() : QString(), &cacheDamaged, firstListing,
                          trusted.value_or(-1));
    });
    if (cacheDamaged) {
        // Rows of a damaged cache stand for no file: every folder is listed
        // and read as without a cache.
        cache->rebuild("is damaged");
        deferred.clear();
        trust.assign(trust.size(), std::nullopt);
        workers().run(folders.size(), [&](qsizetype i) {
            listings[size_t(i)] = reader.list(folders.at(i), QString(), &cacheDamaged, firstListing);
        });
    }
    for (size_t i = 0; i < listings.size(); ++i) {
        // Without the rows of a folder whose files were left to the cache,
        // those files cannot be told from new ones: only the files the store
        // holds are looked at now.
        if (trust[i] && !firstScan && !listings[i].rowsRead)
            std::erase_if(listings[i].listed, [](const FolderListing::Listed &file) {
                return file.known != FolderListing::Listed::Known::Stamp;
            });
    }
    checkPending = std::any_of(listings.cbegin(), listings.cend(),
                               [](const FolderListing &listing) { return listing.fromCache; });
    noteRecordsSeen(listings);
    // The files to read: those the store takes to be as they were only when
    // their stamps say otherwise, stamped side by side in parts of the
    // listings, kept in the order of the listing.
    struct Part
    {
        size_t listing;
        qsizetype first;
        qsizetype last;
        std::vector<FileRead> reads;
    };
    std::vector<Part> parts;
    for (size_t i = 0; i < listings.size(); ++i) {
        const qsizetype listed = qsizetype(listings[i].listed.size());
        for (qsizetype first = 0; first < listed; first += kFilesPerStampPart)
            parts.push_back({i, first, std::min(listed, first + kFilesPerStampPart), {}});
    }
    workers().run(qsizetype(parts.size()), [&](qsizetype i) {
        Part &part = parts[size_t(i)];
        reader.toRead(listings[part.listing], part.first, part.last, &part.reads);
    });
    size_t total = 0;
    for (const FolderListing &listing : listings)
        total += listing.reads.size();
    for (const Part &part : parts)
        total += part.reads.size();
    // Files the store knows of and that are no longer listed go.
    const bool mayDrop = index.fileCount() > 0;
    if (!mayDrop)
        index.reserve(qsizetype(total));
    std::vector<FileRead> reads;
    reads.reserve(total);
    auto part = parts.begin();
    for (size_t i = 0; i < listings.size(); ++i) {
        uncachedPaths += listings[i].uncached;
        std::move(listings[i].reads.begin(), listings[i].reads.end(), std::back_inserter(reads));
        for (; part != parts.end() && part->listing == i; ++part)
            std::move(part->reads.begin(), part->reads.end(), std::back_inserter(reads));
    }
    parts.clear();
    // Files are read and parsed side by side, and taken in as if read one
    // after the other, in the order of the listing: at the first scan all
    // at once, later one by one as they come.
    IcsParseCache::NewRows toCache;
    qsizetype parsed = 0;
    auto keepForCache = [&](FileRead &read) {
        if (read.parsed)
            ++parsed;
        keepRowOf(read, toCache, uncachedPaths);
    };
    auto readJob = [&](qsizetype i) {
        // A store that closes reads no further file: one not read is
        // taken as unchanged, and its row in the cache stays as it was.
        if (looks.stopAsked())
            return;
        FileRead &read = reads[size_t(i)];
        if (read.unchecked)
            reader.readCached(read, cache != nullptr);
        else
            reader.readChanged(read, cache != nullptr);
    };
    int readers = 0;
    Files loaded;
    if (!mayDrop && blocks.isEmpty()) {
        readers = workers().run(qsizetype(reads.size()), readJob, kFilesPerThread);
        std::erase_if(reads, [](const FileRead &read) { return !read.changed; });
        for (FileRead &read : reads)
            keepForCache(read);
        takeInAll(reads);
        for (const FileRead &read : reads) {
            if (FileEntry *entry = index.file(read.path))
                loaded.push_back(entry);
        }
        changed = changed || !reads.empty();
    } else {
        readers = workers().runInOrder(
            qsizetype(reads.size()), readJob,
            [&](qsizetype i) {
                FileRead &read = reads[size_t(i)];
                if (!read.changed)
                    return;
                keepForCache(read);
                loaded.push_back(&loadFile(read));
                read = FileRead();
                changed = true;
            },
            kFilesPerThread);
    }
    trustedRows.clear();
    bool sameCache = true;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        FolderListing &listing = listings[size_t(i)];
        const QString identifier = folders[i].calendar.calendarIdentifier();
        if (listing.fromCache)
            trustedRows.push_back({folders[i].path, identifier});
        // The folder's rows stand for the files left to the cache.
        if (listing.rowsRead && (trust[size_t(i)] || listing.fromCache))
            sameCache = deferred.defer(folders[i].path, identifier, listing.snapshot) && sameCache;
    }
    // A cache made anew by another process: blocks built may lack files
    // whose rows are new.
    changed = changed || !sameCache;
    // Files the store knows of and that are no longer listed go.
    QStringList gone;
    if (mayDrop) {
        QHash<QString, const FolderListing *> byPath;
        for (const FolderListing &listing : listings)
            byPath.insert(listing.path, &listing);
        for (const QString &path : index.paths()) {
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            const FolderListing *listing = byPath.value(path.left(slash));
            if (firstRead.reads(path.left(slash)))
                continue;
            if ((!listing || !listing->names.contains(path.mid(slash + 1))) && !stagedFiles.contains(path))
                gone.append(path);
        }
    }
    // What the listing and reading made and nobody keeps goes side by side.
    workers().run(qsizetype(listings.size()), [&](qsizetype i) { listings[size_t(i)] = FolderListing(); });
    reads.clear();
    // What the reading threads parsed or decoded and freed stays with them.
    if (readers > 1 && parsed > 0) {
        IcsWorkers::releaseFreedMemory();
    }
    for (const QString &path : std::as_const(gone)) {
        dropFile(path);
        uncachedPaths.append(path);
        changed = true;
    }
    if (cache) {
        // Rows of files no longer there go, and so do the rows of earlier
        // runs that no file listed now has.
        cache->update(toCache, uncachedPaths);
        uncachedPaths.clear();
    }
    takeInHoldersOf(loaded);
    folderWatcher.watch(found.watched, [this](qsizetype count, const std::function<void(qsizetype)> &job) {
        workers().run(count, job);
    });
    if (changed) {
        invalidateBlocksLocked();
        if (announceChanges)
            folderWatcher.scheduleAnnouncement();
    }
}

bool IcsFolderStore::Private::recoverCommits()
{
    const QString recordFolder =
        options.commitRecords.isEmpty() ? IcsCommitRecord::defaultFolder() : options.commitRecords;
    const IcsCommitRecovery::Outcome outcome =
        IcsCommitRecovery::recover(recordFolder, [this](const QString &path) {
            return std::any_of(folders.cbegin(), folders.cend(), [&](const Folder &folder) { return folder.path == path; });
        });
    return !outcome.touched.isEmpty();
}

void IcsFolderStore::Private::noteRecordsSeen(const std::vector<IcsFolderListing> &listings)
{
    int seen = 0;
    for (const IcsFolderListing &listing : listings)
        seen += listing.recordsSeen;
    if (seen > 0 && !recordsSeenTold.exchange(true))
        qWarning("%d records of commits lie in the calendar folders (another device's or program's, carried by a "
                 "sync tool, say); they are left alone",
                 seen);
}

void IcsFolderStore::Private::keepRowOf(FileRead &read, IcsParseCache::NewRows &rows,
                                        QStringList &removed) const
{
    if (!read.encoded.isEmpty())
        rows.append({read.path, IcsParseCache::NewRow{read.stamp, std::move(read.encoded), std::move(read.outline), std::move(read.days)}});
    else if (cache && read.changed && !(read.file && read.file->cacheRow > 0))
        removed.append(read.path);
}

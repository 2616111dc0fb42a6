#include "platform/ics/icsfolderstoreprivate.h"

#include <functional>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// The looks behind the calls: the check behind a start from the cache and
// the refreshes. Every file is stamped without the store's lock, so that
// queries go on meanwhile; then, under the lock, what changed is taken in,
// unless the store looked at that file itself in between.

namespace {

// Rows of files read that a look hands to the cache at once: what a look
// cut short by a quit still writes.
constexpr int kRowsPerWrite = 256;

} // namespace

void IcsFolderStore::Private::readAtLowerPriority(const std::function<void()> &read)
{
    // A look's reading yields to what the user does. On a thread of its
    // own: threads started from one keep its priority, and what a look
    // takes in may start the store's worker threads.
    std::thread reading([&read] {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        read();
    });
    reading.join();
}

bool IcsFolderStore::Private::Looked::listed(const QString &path) const
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    for (const FolderListing &listing : listings) {
        if (listing.path == QStringView(path).left(slash))
            return listing.names.contains(path.mid(slash + 1));
    }
    return false;
}

IcsFolderStore::Private::Looked IcsFolderStore::Private::lookAt(const ToLook &look, const IcsKnownFiles &known,
                                                                const std::function<bool()> &goOn)
{
    // One thread: a look is not to take the cores from the user.
    IcsFolderReader looker(options, known);
    Looked looked;
    // The listings hold their folders open while the files are stamped.
    std::vector<FolderListing> &listings = looked.listings;
    listings.resize(size_t(look.folders.size()));
    // Listed at the thread's own priority: a look asked to stop ends after
    // the folder it lists, and on a busy machine a folder listed at the
    // lower priority takes seconds. A refresh's listing also holds the
    // store's lock for a moment at each file, which no thread that yields
    // may do while a query waits.
    std::atomic_bool damaged{false};
    for (qsizetype i = 0; i < look.folders.size(); ++i) {
        if (!goOn())
            return looked;
        const std::optional<qint64> &trusted = look.trust[size_t(i)];
        FolderListing &listing = listings[size_t(i)];
        listing = looker.list(look.folders.at(i), trusted && cache ? cache->path() : QString(), &damaged,
                              look.firstListing, trusted.value_or(-1));
        // Without its rows, the files left to the cache are not told from
        // new ones: only those the store holds are looked at.
        if (trusted && !listing.rowsRead)
            std::erase_if(listing.listed, [](const FolderListing::Listed &file) {
                return file.known != FolderListing::Listed::Known::Stamp;
            });
        looked.uncached += listing.uncached;
    }
    // Rows of a damaged cache stand for no file: a scan lists the folders
    // again as without a cache.
    if (damaged) {
        looked.damaged = true;
        return looked;
    }
    noteRecordsSeen(listings);

    // File by file in the order of the listings: the files the store takes
    // to be as they were are read only when their stamps say otherwise.
    std::vector<FileRead> &reads = looked.reads;
    size_t listingAt = 0;
    qsizetype fileAt = 0;
    bool stopped = false;
    while (listingAt < listings.size() && !stopped) {
        const size_t from = reads.size();
        int changedReads = 0;
        readAtLowerPriority([&] {
            while (listingAt < listings.size() && changedReads < kRowsPerWrite) {
                const FolderListing &listing = listings[listingAt];
                if (fileAt == qsizetype(listing.listed.size())) {
                    ++listingAt;
                    fileAt = 0;
                    continue;
                }
                if (!goOn()) {
                    stopped = true;
                    return;
                }
                const size_t before = reads.size();
                looker.toRead(listing, fileAt, fileAt + 1, &reads);
                ++fileAt;
                for (size_t i = before; i < reads.size(); ++i) {
                    looker.readChanged(reads[i], cache != nullptr);
                    changedReads += reads[i].changed ? 1 : 0;
                }
            }
        });
        if (!cache || changedReads == 0)
            continue;
        IcsParseCache::NewRows rows;
        QStringList uncached;
        std::lock_guard lock(mutex);
        for (size_t i = from; i < reads.size(); ++i) {
            FileRead &read = reads[i];
            if (read.changed && unchangedSince(read.path, read.calendarIdentifier, read.known, look.held(read.path)))
                keepRowOf(read, rows, uncached);
        }
        if (!rows.isEmpty() || !uncached.isEmpty())
            cache->update(rows, uncached);
    }
    looked.whole = !stopped;
    return looked;
}

bool IcsFolderStore::Private::unchangedSince(const QString &path, const QString &calendarIdentifier,
                                             const std::optional<Stamp> &seen, bool heldThen) const
{
    if (stagedFiles.contains(path))
        return false;
    const std::optional<Stamp> now = stampRead(path, calendarIdentifier);
    return heldThen ? now == seen : !now || now == seen;
}

bool IcsFolderStore::Private::takeInLooked(std::vector<FileRead> &reads, const ToLook &look)
{
    const BlockUpdates blockUpdates(*this);
    Files loaded;
    for (FileRead &read : reads) {
        // A store that closes takes nothing more in.
        if (looks.stopAsked())
            break;
        if (!read.changed || !unchangedSince(read.path, read.calendarIdentifier, read.known, look.held(read.path)))
            continue;
        loaded.push_back(&loadFile(read));
    }
    if (!looks.stopAsked())
        takeInHoldersOf(loaded);
    return !loaded.empty();
}

QStringList IcsFolderStore::Private::rowsWithoutFiles(const Looked &looked) const
{
    // A file the store took in or wrote since the listing keeps its row.
    QStringList uncached = looked.uncached;
    uncached.removeIf([this](const QString &path) { return index.file(path) || stagedFiles.contains(path); });
    return uncached;
}

void IcsFolderStore::Private::finishLook(const Looked &looked, const ToLook &look, const QStringList &uncached,
                                         bool changed)
{
    if (cache && !uncached.isEmpty())
        cache->update({}, uncached);
    bool sameCache = true;
    for (qsizetype i = 0; i < look.folders.size(); ++i) {
        const std::optional<qint64> &trusted = look.trust[size_t(i)];
        const FolderListing &listing = looked.listings[size_t(i)];
        const QString &path = look.folders[i].path;
        const QString identifier = look.folders[i].calendar.calendarIdentifier();
        // A scan meanwhile compared the folder with newer rows.
        if (!trusted || !listing.rowsRead || deferred.trusted(path, identifier).value_or(-1) != *trusted)
            continue;
        sameCache = deferred.defer(path, identifier, listing.snapshot) && sameCache;
    }
    if (changed || !sameCache) {
        invalidateBlocksLocked();
        folderWatcher.scheduleAnnouncement();
    }
}

bool IcsFolderStore::Private::hasFolders(const QList<Folder> &others) const
{
    if (folders.size() != others.size())
        return false;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (!(folders[i].calendar == others[i].calendar) || folders[i].path != others[i].path)
            return false;
    }
    return true;
}

void IcsFolderStore::Private::checkBehind()
{
    QList<Folder> checked;
    std::vector<TrustedFolder> trusted;
    std::vector<qint64> trust;
    IcsKnownWhenLooked known;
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
    ToLook look;
    look.firstListing = true;
    look.held = [&known](const QString &path) { return known.files.contains(path); };
    for (size_t i = 0; i < trusted.size(); ++i) {
        for (const Folder &calendar : std::as_const(checked)) {
            if (calendar.path == trusted[i].path && calendar.calendar.calendarIdentifier() == trusted[i].calendarIdentifier) {
                look.folders.append(calendar);
                look.trust.push_back(trust[i]);
            }
        }
    }

    // A scan that took over meanwhile (a refresh, a watched change, a save)
    // ends the check too.
    Looked looked = lookAt(look, known, [this] { return checkPending && !looks.stopAsked(); });
    if (!looked.whole && !looked.damaged)
        return;

    std::lock_guard lock(mutex);
    if (!checkPending || looks.stopAsked())
        return;
    if (!hasFolders(checked) || looked.damaged) {
        scan(true);
        return;
    }
    checkPending = false;
    // The store's own look at a file since the check began is newer: a
    // file it held then is taken as checked while it holds the same
    // version; one left to the cache, while it is left there or was taken
    // in from the row the check compared with.
    bool changed = takeInLooked(looked.reads, look);
    QStringList uncached = rowsWithoutFiles(looked);
    for (auto it = known.files.constBegin(); it != known.files.constEnd() && !looks.stopAsked(); ++it) {
        const bool checkedFolder = std::any_of(look.folders.cbegin(), look.folders.cend(), [&](const Folder &folder) {
            return folder.calendar.calendarIdentifier() == it->calendarIdentifier;
        });
        if (checkedFolder && !looked.listed(it.key()) && unchangedSince(it.key(), it->calendarIdentifier, it->stamp, true)) {
            dropFile(it.key());
            uncached.append(it.key());
            changed = true;
        }
    }
    // The rows of those folders stand for their files as they are now.
    finishLook(looked, look, uncached, changed);
}

void IcsFolderStore::Private::refreshBehind()
{
    // Only the roots are read: the store's state is not touched.
    const IcsCalendarFolders::Found found = calendarFolders.find();
    quint64 listedFrom = 0;
    QStringList knownBefore;
    ToLook look;
    look.folders = found.folders;
    {
        std::lock_guard lock(mutex);
        // Calendars that came or went are for a scan to take in.
        if (!hasFolders(found.folders)) {
            scan(true);
            return;
        }
        listedFrom = nextRevision;
        knownBefore = index.paths();
        // Files left to the cache are compared with their rows, as a scan
        // compares them: unchanged, they stay left there. A first read
        // under way looks at its calendars itself, and once more after.
        look.folders.clear();
        for (const Folder &folder : std::as_const(found.folders)) {
            if (firstRead.reads(folder.path)) {
                firstRead.noteLookPassedOver();
                continue;
            }
            look.folders.append(folder);
            look.trust.push_back(cache ? deferred.trusted(folder.path, folder.calendar.calendarIdentifier())
                                       : std::nullopt);
        }
    }
    const QSet<QString> heldBefore(knownBefore.cbegin(), knownBefore.cend());
    look.held = [&heldBefore](const QString &path) { return heldBefore.contains(path); };
    const IcsKnownUnderLock known(*this, mutex);
    Looked looked = lookAt(look, known, [this] { return !looks.stopAsked(); });
    if (!looked.whole && !looked.damaged)
        return;
    // Files the store had before the listing and that no folder lists now
    // went. Compared without the lock: a query is not to wait for a pass
    // over every file.
    QStringList unlisted;
    for (const QString &path : std::as_const(knownBefore)) {
        if (looks.stopAsked())
            return;
        if (!looked.listed(path) && !firstRead.reads(path.left(path.lastIndexOf(QLatin1Char('/')))))
            unlisted.append(path);
    }

    std::lock_guard lock(mutex);
    if (looks.stopAsked())
        return;
    if (!hasFolders(found.folders) || looked.damaged) {
        scan(true);
        return;
    }
    readEverySource = found.everySource;
    bool changed = takeInLooked(looked.reads, look);
    // Those the store wrote since the listing began stay.
    QStringList uncached = rowsWithoutFiles(looked);
    for (const QString &path : std::as_const(unlisted)) {
        const FileEntry *file = index.file(path);
        if (file && file->revision < listedFrom && !stagedFiles.contains(path)) {
            dropFile(path);
            uncached.append(path);
            changed = true;
        }
    }
    finishLook(looked, look, uncached, changed);
}

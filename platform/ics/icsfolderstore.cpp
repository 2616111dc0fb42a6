#include "platform/ics/icsfolderstoreprivate.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/outsidetext.h"
#include "platform/ics/icscommitrecord.h"
#include "platform/ics/icscommitrecovery.h"
#include "platform/ics/icsinputguard.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using namespace IcsStore;

// Fewer files than this are not worth a thread of their own.
constexpr qsizetype kFilesPerThread = 16;
// Files stamped in one part of a listing.
constexpr qsizetype kFilesPerStampPart = 512;

} // namespace


// ---------------------------------------------------------------------------
// The public surface: each call takes the lock and hands over to the inside.

QString IcsFolderStore::defaultRoot()
{
    return DataPaths::dataSubDir(QStringLiteral("calendars"));
}

IcsFolderStore::IcsFolderStore(const QStringList &roots, const Options &options, QObject *parent)
    : EventStore(parent), d(std::make_unique<Private>(this, roots, options))
{
    if (d->options.createMissing) {
        for (const QString &root : std::as_const(d->roots))
            DataPaths::ensureUserOnlyDir(root);
    }
    d->scan(false);
    if (d->options.createMissing && d->folders.isEmpty() && d->calendarFolders.createFirst())
        d->scan(false);
    d->startFirstRead();
}

IcsFolderStore::~IcsFolderStore() = default;

EventStore::Factory IcsFolderStore::factory(const QStringList &roots, bool firstReadBehind)
{
    // Only the start's store answers before its check: one made again later
    // (after a failed commit, say) is made to see the files as they are.
    auto starting = std::make_shared<std::atomic_bool>(true);
    return [roots, starting, firstReadBehind] {
        Options options;
        options.cachePath = IcsParseCache::defaultPath();
        options.checkBehind = starting->exchange(false);
        options.firstReadBehind = firstReadBehind && options.checkBehind;
        return EventStore::adopt(new IcsFolderStore(roots, options));
    };
}

QStringList IcsFolderStore::roots() const
{
    return d->roots;
}

void IcsFolderStore::setDefaultCalendarIdentifier(const QString &identifier)
{
    std::lock_guard lock(d->mutex);
    d->defaultCalendar = identifier;
}

void IcsFolderStore::setAnnounceDelay(int ms)
{
    d->folderWatcher.setDelay(ms);
}

QStringList IcsFolderStore::skippedFiles() const
{
    std::lock_guard lock(d->mutex);
    return d->skipped;
}

void IcsFolderStore::requestAccessToEntityType(EntityType, AccessCompletion completion)
{
    const bool granted = !d->roots.isEmpty() && QFileInfo(d->roots.constFirst()).isReadable();
    MainThread::later([completion, granted] {
        if (completion)
            completion(granted, {});
    });
}

QList<EventCalendar> IcsFolderStore::calendarsForEntityType(EntityType entityType) const
{
    if (entityType != EntityTypeEvent)
        return {};
    std::lock_guard lock(d->calendarsMutex);
    return d->calendars;
}

EventCalendar IcsFolderStore::defaultCalendarForNewEvents() const
{
    std::lock_guard lock(d->mutex);
    if (const Private::Folder *configured = d->folder(d->defaultCalendar)) {
        if (configured->calendar.allowsContentModifications())
            return configured->calendar;
    }
    for (const Private::Folder &folder : std::as_const(d->folders)) {
        if (folder.calendar.allowsContentModifications())
            return folder.calendar;
    }
    return {};
}

QList<CalendarEvent> IcsFolderStore::eventsMatchingPredicate(const EventPredicate &predicate) const
{
    QList<CalendarEvent> events;
    {
        std::lock_guard lock(d->mutex);
        events = d->occurrencesLocked(predicate.startDate, predicate.endDate, predicate.calendars);
    }
    d->startCheckBehind();
    return events;
}

QList<EventOccurrence> IcsFolderStore::occurrencesMatchingPredicate(const EventPredicate &predicate) const
{
    QList<EventOccurrence> occurrences;
    {
        std::lock_guard lock(d->mutex);
        occurrences = d->leanOccurrencesLocked(predicate.startDate, predicate.endDate, predicate.calendars);
    }
    d->startCheckBehind();
    return occurrences;
}

CalendarEvent IcsFolderStore::eventWithIdentifier(const QString &identifier) const
{
    std::lock_guard lock(d->mutex);
    // An event acted on is the one its file holds now.
    d->ensureChecked();
    d->ensureZoneCurrent();
    return d->eventWithIdentifier(identifier);
}

bool IcsFolderStore::saveEvent(CalendarEvent &event, EventSpan span, bool commitNow, StoreError *error)
{
    {
        std::lock_guard lock(d->mutex);
        d->ensureChecked();
        d->ensureZoneCurrent();
        if (!d->saves.save(event, span, error))
            return false;
    }
    return commitNow ? commit(error) : true;
}

bool IcsFolderStore::commit(StoreError *error)
{
    std::lock_guard lock(d->mutex);
    d->ensureChecked();
    const bool committed = d->stagedFiles.commit(error);
    d->keepCommittedInCache();
    return committed;
}

void IcsFolderStore::reset()
{
    std::lock_guard lock(d->mutex);
    d->resetLocked();
}

bool IcsFolderStore::removeEvent(const CalendarEvent &event, EventSpan span, StoreError *error)
{
    {
        std::lock_guard lock(d->mutex);
        d->ensureChecked();
        d->ensureZoneCurrent();
        if (!d->saves.remove(event, span, error))
            return false;
    }
    return commit(error);
}

void IcsFolderStore::refreshSourcesIfNecessary()
{
    // The check behind the start goes first: it finishes what a killed run
    // left, and the refresh then finds only what changed since.
    if (d->checkPending)
        d->startCheckBehind();
    d->looks.ask(IcsLooksBehind::Look::Refresh);
}

// ---------------------------------------------------------------------------
// Set-up and scanning

IcsFolderStore::Private::Private(IcsFolderStore *q, const QStringList &roots, const Options &options)
    : q(q), roots(roots), calendarFolders(roots), options(options),
      folderWatcher(q, [this](const IcsWatchedChanges &changes) { watched(changes); }, [q] { q->announceChange(); })
{
    if (!options.cachePath.isEmpty()) {
        cache = std::make_unique<IcsParseCache>(options.cachePath);
        rowsBehind = std::make_unique<IcsRowsBehind>(*cache);
    }
}

IcsFolderStore::Private::~Private()
{
    // A quit never waits for a look: what it did not get to is looked at
    // by the next start.
    looks.askToStop();
    if (options.closing)
        options.closing();
    stopFirstRead();
    looks.stop();
}

void IcsFolderStore::Private::startCheckBehind()
{
    if (!checkPending || checkStarted.exchange(true))
        return;
    looks.ask(IcsLooksBehind::Look::Check);
}

void IcsFolderStore::Private::ensureChecked()
{
    if (checkPending)
        scan(true);
}

int IcsFolderStore::Private::readThreads() const
{
    return options.readThreads > 0 ? options.readThreads : IcsWorkers::defaultThreads();
}

IcsWorkers &IcsFolderStore::Private::workers() const
{
    if (!workerThreads)
        workerThreads = std::make_unique<IcsWorkers>(readThreads());
    return *workerThreads;
}

bool IcsFolderStore::didReadEverySource() const
{
    return d->readEverySource;
}

std::optional<EventStore::FirstRead> IcsFolderStore::firstRead() const
{
    const std::optional<IcsFirstRead::Progress> progress = d->firstRead.progress();
    if (!progress)
        return std::nullopt;
    return FirstRead{progress->read, progress->found};
}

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

bool IcsFolderStore::Private::knowsFiles() const
{
    return index.fileCount() > 0 || !stagedFiles.paths().isEmpty();
}

bool IcsFolderStore::Private::isStaged(const QString &path) const
{
    return stagedFiles.contains(path);
}

std::optional<IcsFileStamp> IcsFolderStore::Private::stampRead(const QString &path,
                                                               const QString &calendarIdentifier) const
{
    const FileEntry *known = index.file(path);
    if (known && known->onDisk && known->calendarIdentifier == calendarIdentifier)
        return known->stamp;
    return std::nullopt;
}

std::optional<QByteArray> IcsFolderStore::Private::currentText(const QString &path) const
{
    if (const IcsStagedFile *staged = stagedFiles.find(path))
        return staged->text;
    const FileEntry *entry = index.file(path);
    if (!entry || !entry->onDisk)
        return std::nullopt;
    QByteArray text;
    if (Stamp::of(path) != entry->stamp || !AtomicFile::read(path, &text, options.maxFileSize))
        return std::nullopt;
    IcsInputGuard::dropByteOrderMark(&text);
    return text;
}

bool IcsFolderStore::Private::isInsideRoot(const QString &path, const QString &calendarIdentifier) const
{
    const Folder *owner = folder(calendarIdentifier);
    if (!owner)
        return false;
    const QFileInfo info(path);
    const QString dir = QFileInfo(info.path()).canonicalFilePath();
    return dir == owner->path && owner->path.startsWith(owner->root + QLatin1Char('/'))
        && !info.fileName().startsWith(QLatin1Char('.')) && !info.isSymLink();
}

const IcsFolderStore::Private::Folder *IcsFolderStore::Private::folder(const QString &calendarIdentifier) const
{
    const int index = folderIndex(calendarIdentifier);
    return index < 0 ? nullptr : &folders[index];
}

int IcsFolderStore::Private::folderIndex(const QString &calendarIdentifier) const
{
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (folders[i].calendar.calendarIdentifier() == calendarIdentifier)
            return int(i);
    }
    return -1;
}

void IcsFolderStore::Private::invalidateBlocksLocked()
{
    blocks.clear();
}

// ---------------------------------------------------------------------------
// What is cut, told once

void IcsFolderStore::Private::warnOnce(const QString &path, const QString &text) const
{
    // One warning per file as it stands; a new version of it may warn again.
    const FileEntry *file = index.file(path);
    const quint64 revision = file ? file->revision : 0;
    const auto found = warned.constFind(path);
    if (found != warned.constEnd() && found.value() == revision)
        return;
    warned.insert(path, revision);
    qWarning("Calendar file %s: %s", qPrintable(path), qPrintable(text));
}

void IcsFolderStore::Private::noteCut(const QString &calendarIdentifier) const
{
    if (announcedCuts.contains(calendarIdentifier))
        return;
    announcedCuts.insert(calendarIdentifier);
    const Folder *owner = calendarIdentifier.isEmpty() ? nullptr : folder(calendarIdentifier);
    emit q->occurrencesCut(owner ? owner->calendar.title() : QString());
}

QString IcsFolderStore::Private::calendarNames(const QStringList &identifiers) const
{
    QStringList names;
    for (const QString &identifier : identifiers) {
        const Folder *owner = folder(identifier);
        // Titles are other programs' text: no control character reaches the log.
        names.append(QLatin1Char('"') + OutsideText::escaped(owner ? owner->calendar.title() : identifier)
                     + QLatin1Char('"'));
    }
    return names.isEmpty() ? QStringLiteral("nothing") : names.join(QStringLiteral(", "));
}

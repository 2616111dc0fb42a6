#include "platform/ics/icsfolderstoreprivate.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"
#include "core/foundation/mainthread.h"
#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icseventidentifier.h"
#include "platform/ics/icsinputguard.h"
#include "platform/ics/icsseriesloader.h"
#include "platform/ics/icstimerules.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using namespace IcsStore;

// Fewer files than this are not worth a thread of their own.
constexpr qsizetype kFilesPerThread = 16;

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
}

IcsFolderStore::~IcsFolderStore() = default;

EventStore::Factory IcsFolderStore::factory(const QStringList &roots)
{
    return [roots] {
        Options options;
        options.cachePath = IcsParseCache::defaultPath();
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
    std::lock_guard lock(d->mutex);
    QList<EventCalendar> calendars;
    for (const Private::Folder &folder : std::as_const(d->folders))
        calendars.append(folder.calendar);
    return calendars;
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
    std::lock_guard lock(d->mutex);
    return d->occurrencesLocked(predicate.startDate, predicate.endDate, predicate.calendars);
}

QList<EventOccurrence> IcsFolderStore::occurrencesMatchingPredicate(const EventPredicate &predicate) const
{
    std::lock_guard lock(d->mutex);
    return d->leanOccurrencesLocked(predicate.startDate, predicate.endDate, predicate.calendars);
}

CalendarEvent IcsFolderStore::eventWithIdentifier(const QString &identifier) const
{
    std::lock_guard lock(d->mutex);
    d->ensureZoneCurrent();
    return d->eventWithIdentifierLocked(identifier);
}

bool IcsFolderStore::saveEvent(CalendarEvent &event, EventSpan span, bool commitNow, StoreError *error)
{
    {
        std::lock_guard lock(d->mutex);
        d->ensureZoneCurrent();
        if (!d->saveLocked(event, span, error))
            return false;
    }
    return commitNow ? commit(error) : true;
}

bool IcsFolderStore::commit(StoreError *error)
{
    std::lock_guard lock(d->mutex);
    return d->stagedFiles.commit(error);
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
        d->ensureZoneCurrent();
        if (!d->removeLocked(event, span, error))
            return false;
    }
    return commit(error);
}

void IcsFolderStore::refreshSourcesIfNecessary()
{
    d->scan(true);
}

// ---------------------------------------------------------------------------
// Set-up and scanning

IcsFolderStore::Private::Private(IcsFolderStore *q, const QStringList &roots, const Options &options)
    : q(q), roots(roots), calendarFolders(roots), options(options),
      folderWatcher(q, [this] { scan(true); }, [q] { q->announceChange(); })
{
    if (!options.cachePath.isEmpty())
        cache = std::make_unique<IcsParseCache>(options.cachePath);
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

void IcsFolderStore::Private::scan(bool announceChanges)
{
    std::lock_guard lock(mutex);
    bool changed = false;
    IcsCalendarFolders::Found found = calendarFolders.find();
    readEverySource = found.everySource;
    if (found.folders.size() != folders.size())
        changed = true;
    for (qsizetype i = 0; !changed && i < found.folders.size(); ++i)
        changed = !(found.folders[i].calendar == folders[i].calendar) || found.folders[i].path != folders[i].path;
    folders = found.folders;
    if (changed)
        zoneKey.clear(); // calendar fields on every event

    // Each folder listed on a thread of its own, with what is known of its
    // files (the store is only read meanwhile) and, at the first scan, what
    // earlier runs parsed there, so that a start reads only what changed.
    const bool firstScan = !scanned;
    scanned = true;
    const bool withRows = firstScan && cache && cache->isOpen();
    std::atomic_bool cacheDamaged{false};
    std::vector<FolderListing> listings(size_t(folders.size()));
    workers().run(folders.size(), [&](qsizetype i) {
        listings[size_t(i)] =
            reader.list(folders.at(i), withRows ? cache->path() : QString(), &cacheDamaged, firstScan);
    });
    if (cacheDamaged) {
        cache->rebuild("is damaged");
        for (FolderListing &listing : listings) {
            for (FileRead &read : listing.reads)
                read.cached = nullptr;
            listing.uncached.clear();
        }
    }
    size_t total = 0;
    for (const FolderListing &listing : listings)
        total += listing.reads.size();
    // Files the store knows of and that are no longer listed go.
    const bool mayDrop = index.fileCount() > 0;
    QSet<QString> seen;
    if (!mayDrop)
        index.reserve(qsizetype(total));
    std::vector<FileRead> reads;
    reads.reserve(total);
    for (FolderListing &listing : listings) {
        if (mayDrop) {
            for (const QString &path : std::as_const(listing.paths))
                seen.insert(path);
        }
        uncachedPaths += listing.uncached;
        std::move(listing.reads.begin(), listing.reads.end(), std::back_inserter(reads));
    }
    // Files are read and parsed side by side, and taken in as if read one
    // after the other, in the order of the listing: at the first scan all
    // at once, later one by one as they come.
    QList<std::pair<QString, IcsParseCache::Row>> toCache;
    qsizetype parsed = 0;
    auto keepForCache = [&](FileRead &read) {
        if (read.parsed)
            ++parsed;
        if (!read.encoded.isEmpty())
            toCache.append(
                {read.path, IcsParseCache::Row{read.stamp, std::move(read.encoded), std::move(read.encodedOutline)}});
    };
    auto readJob = [&](qsizetype i) { reader.readChanged(reads[size_t(i)], cache != nullptr); };
    int readers = 0;
    if (!mayDrop && blocks.isEmpty()) {
        readers = workers().run(qsizetype(reads.size()), readJob, kFilesPerThread);
        for (FileRead &read : reads)
            keepForCache(read);
        takeInAll(reads);
        changed = changed || !reads.empty();
    } else {
        readers = workers().runInOrder(
            qsizetype(reads.size()), readJob,
            [&](qsizetype i) {
                FileRead &read = reads[size_t(i)];
                if (!read.changed)
                    return;
                keepForCache(read);
                loadFile(read);
                read = FileRead();
                changed = true;
            },
            kFilesPerThread);
    }
    // What the listing and reading made and nobody keeps goes side by side.
    workers().run(qsizetype(listings.size()), [&](qsizetype i) { listings[size_t(i)] = FolderListing(); });
    reads.clear();
    // What the reading threads parsed or decoded and freed stays with them.
    if (readers > 1 && (parsed > 0 || withRows)) {
        IcsWorkers::releaseFreedMemory();
    }
    const QStringList known = mayDrop ? index.paths() : QStringList();
    for (const QString &path : known) {
        if (!seen.contains(path) && !stagedFiles.contains(path)) {
            dropFile(path);
            uncachedPaths.append(path);
            changed = true;
        }
    }
    if (cache) {
        // Rows of files no longer there go, and so do the rows of earlier
        // runs that no file listed now has.
        cache->update(toCache, uncachedPaths);
        uncachedPaths.clear();
    }
    folderWatcher.watch(found.watched);
    if (changed) {
        invalidateBlocksLocked();
        if (announceChanges)
            folderWatcher.scheduleAnnouncement();
    }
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

void IcsFolderStore::Private::takeInAll(std::vector<FileRead> &reads)
{
    std::vector<std::shared_ptr<FileEntry>> files;
    files.reserve(reads.size());
    for (FileRead &read : reads) {
        std::shared_ptr<FileEntry> file = read.file ? std::move(read.file) : std::make_shared<FileEntry>();
        file->path = read.path;
        file->calendarIdentifier = read.calendarIdentifier;
        file->stamp = read.stamp;
        file->onDisk = true;
        file->revision = nextRevision++;
        for (const IcsSeriesSlot &slot : file->series) {
            if (slot.series)
                slot.series->revision = file->revision;
        }
        files.push_back(std::move(file));
    }
    const std::vector<IcsSeriesIndex::Repeat> repeats = index.adoptAll(files, workers());
    // What loadFile() tells of each file, in the same order.
    auto repeat = repeats.cbegin();
    Files inOrder;
    inOrder.reserve(files.size());
    for (size_t i = 0; i < reads.size(); ++i) {
        const FileRead &read = reads[i];
        for (; repeat != repeats.cend() && repeat->file == i; ++repeat)
            warnRepeat(read.path, repeat->slot);
        for (const IcsSeriesSlot &slot : files[i]->series) {
            if (slot.series)
                underived.append(slot.series);
        }
        if (!read.error.isEmpty()) {
            qWarning("Skipping calendar file %s: %s", qPrintable(read.path), qPrintable(read.error));
            skipped.append(read.path);
        } else if (!read.warning.isEmpty()) {
            warnOnce(read.path, read.warning);
            noteCut();
        }
        inOrder.push_back(files[i].get());
    }
    index.setOrder(std::move(inOrder));
}

void IcsFolderStore::Private::warnRepeat(const QString &path, const IcsSeriesSlot &slot) const
{
    EventIdentifier id;
    if (!slot.series)
        IcsEventIdentifier::parse(slot.key, &id);
    qWarning("Calendar file %s repeats the event %s of another file; ignored", qPrintable(path),
             qPrintable(slot.series ? slot.series->uid : id.uid));
}

IcsFolderStore::Private::FileEntry &IcsFolderStore::Private::loadFile(FileRead &read)
{
    // What the reading thread made of the file, and the entry: the one the
    // store knew, or the one made there.
    IcsSeriesIndex::Slots seriesSlots;
    qint64 cacheRow = 0;
    if (read.file) {
        seriesSlots = std::move(read.file->series);
        read.file->series.clear();
        cacheRow = read.file->cacheRow;
    }
    FileEntry *known = index.file(read.path);
    FileEntry &entry = known ? *known : read.file ? index.adopt(std::move(read.file)) : index.fileAt(read.path);
    entry.path = read.path;
    entry.calendarIdentifier = read.calendarIdentifier;
    entry.stamp = read.stamp;
    entry.onDisk = true;
    entry.revision = nextRevision++;
    entry.cacheRow = cacheRow;
    // Only a file the store knew can be among the skipped ones.
    if (known)
        skipped.removeAll(read.path);
    indexText(entry, std::move(seriesSlots));
    if (!read.error.isEmpty()) {
        qWarning("Skipping calendar file %s: %s", qPrintable(read.path), qPrintable(read.error));
        skipped.append(read.path);
    } else if (!read.warning.isEmpty()) {
        warnOnce(read.path, read.warning);
        noteCut();
    }
    return entry;
}

void IcsFolderStore::Private::indexText(FileEntry &entry)
{
    const QByteArray text = currentText(entry.path).value_or(QByteArray());
    indexText(entry, IcsSeriesIndex::slotsOf(IcsFolderReader::prepareSeries(
                         entry.path, entry.calendarIdentifier,
                         text.isEmpty() ? QList<IcsSeriesData>() : IcsCalendarFile::parse(text).series)));
}

void IcsFolderStore::Private::indexText(FileEntry &entry, IcsSeriesIndex::Slots seriesSlots)
{
    // Kept alive until the occurrence blocks no longer point at them.
    QList<std::shared_ptr<Series>> removed;
    const QStringList previousKeys = index.release(entry, &removed);
    QList<std::shared_ptr<Series>> added;
    bool outlinedIndexed = false;
    for (IcsSeriesSlot &slot : seriesSlots) {
        std::shared_ptr<Series> series = slot.series;
        if (series)
            series->revision = entry.revision;
        const IcsSeriesSlot kept = slot;
        if (!index.add(entry, std::move(slot))) {
            warnRepeat(entry.path, kept);
        } else if (series) {
            added.append(std::move(series));
        } else {
            outlinedIndexed = true;
        }
    }
    if (previousKeys.isEmpty() && blocks.isEmpty()) {
        // A file new to the store (every file at the first scan): nothing
        // to take out, no block to change, nothing to hand over.
        underived += added;
        return;
    }
    // Series not loaded cannot be swapped into the blocks built.
    if (outlinedIndexed)
        blocks.clear();
    updateBlocks(removed, added);
    QStringList released;
    for (const QString &key : previousKeys) {
        if (!index.holds(key))
            released.append(key);
    }
    handOver(released, entry.path);
}

bool IcsFolderStore::Private::loadSeriesOf(const Files &toLoad)
{
    // Each series derived as it is loaded, on its thread. The loader's
    // connections to the cache close before the cache is written.
    IcsSeriesLoader::Loaded loaded = IcsSeriesLoader(reader, workers(), cache ? cache->path() : QString())
                                         .load(toLoad, [this](Series &series) { deriveSeries(series); });
    // Files that changed since they were indexed, as a scan takes them in.
    QStringList gone;
    for (FileRead &read : loaded.changed) {
        if (read.stamp.exists()) {
            loadFile(read);
        } else {
            dropFile(read.path);
            gone.append(read.path);
        }
    }
    deriveLoaded();
    if (cache)
        cache->update(loaded.rows, gone);
    if (!loaded.changed.empty())
        folderWatcher.scheduleAnnouncement();
    return !loaded.changed.empty();
}

std::shared_ptr<IcsFolderStore::Private::Series> IcsFolderStore::Private::seriesFor(const QString &key)
{
    FileEntry *holder = index.holder(key);
    if (!holder)
        return nullptr;
    if (const IcsSeriesSlot *slot = holder->slot(key); slot && !slot->series)
        loadSeriesOf({holder});
    const IcsSeriesSlot *slot = index.slot(key);
    return slot ? slot->series : nullptr;
}

void IcsFolderStore::Private::handOver(const QStringList &releasedKeys, const QString &fromPath)
{
    // A sync tool that writes the new file before it deletes the old one
    // leaves two files with one UID for a while; the one that stays counts.
    for (const QString &key : releasedKeys) {
        if (index.holds(key))
            continue;
        QStringList holders = index.repeaters(key);
        holders.removeAll(fromPath);
        holders.sort();
        for (const QString &path : std::as_const(holders)) {
            FileEntry *found = index.file(path);
            if (!found)
                continue;
            indexText(*found);
            if (index.holds(key))
                break;
        }
    }
}

void IcsFolderStore::Private::updateBlocks(const QList<std::shared_ptr<Series>> &removed,
                                           const QList<std::shared_ptr<Series>> &added)
{
    if (blocks.isEmpty() || IcsTimeRules::localZoneKey() != zoneKey) {
        blocks.clear();
        underived += added;
        return;
    }
    // One file changed: its occurrences are swapped in the blocks already built.
    Files changedFiles;
    for (const std::shared_ptr<Series> &series : added) {
        deriveSeries(*series);
        FileEntry *entry = index.file(series->path);
        if (entry && std::find(changedFiles.begin(), changedFiles.end(), entry) == changedFiles.end())
            changedFiles.push_back(entry);
    }
    QSet<const Series *> gone;
    for (const std::shared_ptr<Series> &series : removed)
        gone.insert(series.get());
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        Block &b = *it.value();
        const qint64 from = it.key() * kBlockSeconds;
        const qint64 to = from + kBlockSeconds - 1;
        b.items.erase(std::remove_if(b.items.begin(), b.items.end(),
                                     [&](const Occurrence &item) { return gone.contains(item.series); }),
                      b.items.end());
        fillBlock(b, from, to, seriesInOrder(from, to, &changedFiles), Allowance{kWorkPerBlock, kOccurrencesPerBlock});
    }
}

void IcsFolderStore::Private::dropFile(const QString &path)
{
    FileEntry *found = index.file(path);
    if (!found)
        return;
    QList<std::shared_ptr<Series>> removed;
    const QStringList released = index.release(*found, &removed);
    index.removeFile(path);
    updateBlocks(removed, {});
    skipped.removeAll(path);
    handOver(released, path);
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
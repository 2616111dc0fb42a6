#include "platform/ics/icsfolderstoreprivate.h"

#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icseventidentifier.h"
#include "platform/ics/icsseriesloader.h"
#include "platform/ics/icstimerules.h"

#include <algorithm>

namespace {
using namespace IcsStore;
} // namespace

// ---------------------------------------------------------------------------
// Taking files into the index, and their series out of it

void IcsFolderStore::Private::takeInAll(std::vector<FileRead> &reads, bool derived)
{
    std::vector<std::shared_ptr<FileEntry>> files;
    files.reserve(reads.size());
    Files inOrder;
    inOrder.reserve(reads.size());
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
        inOrder.push_back(file.get());
        files.push_back(std::move(file));
    }
    const IcsSeriesIndex::Adopted adopted = index.adoptAll(std::move(files), workers());
    const std::vector<IcsSeriesIndex::Repeat> &repeats = adopted.repeats;
    // What loadFile() tells of each file, in the same order.
    auto repeat = repeats.cbegin();
    for (size_t i = 0; i < reads.size(); ++i) {
        const FileRead &read = reads[i];
        for (; repeat != repeats.cend() && repeat->file == i; ++repeat)
            warnRepeat(read.path, repeat->slot);
        for (const IcsSeriesSlot &slot : inOrder[i]->series) {
            if (slot.series && !derived)
                underived.append(slot.series);
        }
        reportRead(read);
    }
    index.setOrder(std::move(inOrder));
    if (!adopted.takenOver.empty())
        tookOver(adopted.takenOver);
}

void IcsFolderStore::Private::tookOver(const std::vector<IcsSeriesIndex::TakenOver> &takenOver)
{
    // The files that let go of an event to one taken in now: their series
    // leave the blocks, the new holders' come in.
    QList<std::shared_ptr<Series>> removed;
    QList<std::shared_ptr<Series>> added;
    for (const IcsSeriesIndex::TakenOver &lost : takenOver) {
        warnRepeat(lost.path, lost.slot);
        if (lost.slot.series)
            removed.append(lost.slot.series);
        const IcsSeriesSlot *holding = index.slot(lost.slot.key);
        if (holding && holding->series && !added.contains(holding->series))
            added.append(holding->series);
    }
    updateBlocks(removed, added);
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
    reportRead(read);
    return entry;
}

void IcsFolderStore::Private::reportRead(const FileRead &read)
{
    if (!read.error.isEmpty()) {
        qWarning("Skipping calendar file %s: %s", qPrintable(read.path), qPrintable(read.error));
        skipped.append(read.path);
    } else if (!read.warning.isEmpty()) {
        warnOnce(read.path, read.warning);
        noteCut(QString());
    }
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
    for (IcsSeriesSlot &slot : seriesSlots) {
        std::shared_ptr<Series> series = slot.series;
        series->revision = entry.revision;
        const IcsSeriesSlot kept = slot;
        IcsSeriesIndex::TakenOver takenOver;
        if (!index.add(entry, std::move(slot), &takenOver)) {
            warnRepeat(entry.path, kept);
            continue;
        }
        added.append(std::move(series));
        // A file after this one by name held the event.
        if (!takenOver.path.isEmpty()) {
            warnRepeat(takenOver.path, takenOver.slot);
            if (takenOver.slot.series)
                removed.append(std::move(takenOver.slot.series));
        }
    }
    if (previousKeys.isEmpty() && blocks.isEmpty()) {
        // A file new to the store (every file at the first scan): nothing
        // to take out, no block to change, nothing to hand over.
        underived += added;
        return;
    }
    updateBlocks(removed, added);
    QStringList released;
    for (const QString &key : previousKeys) {
        if (!index.holds(key))
            released.append(key);
    }
    handOver(released, entry.path);
}

bool IcsFolderStore::Private::takeInReaching(qint64 from, qint64 to)
{
    if (!cache || deferred.isEmpty())
        return true;
    const IcsDeferredFiles::Held held = [this](const QString &path) {
        return index.file(path) != nullptr || stagedFiles.contains(path);
    };
    IcsDeferredFiles::Taken taken = deferred.reaching(*cache, from, to, held);
    // A cache made anew by another process: the folders are compared with
    // its rows first.
    if (taken.lost) {
        scan(true);
        taken = deferred.reaching(*cache, from, to, held);
    }
    // A cache that cannot answer does not stand for any file: they are read.
    if (!taken.complete || taken.lost) {
        readFilesLeftToTheCache();
        return true;
    }
    takeIn(std::move(taken));
    return true;
}

void IcsFolderStore::Private::readFilesLeftToTheCache()
{
    qWarning("The cache of calendar files %s cannot answer a question; the files left to it are read",
             qPrintable(cache->path()));
    deferred.clear();
    scan(true);
}

void IcsFolderStore::Private::takeInHolding(const QString &calendarIdentifier, const QStringList &uids)
{
    if (!cache || deferred.isEmpty() || uids.isEmpty())
        return;
    const IcsDeferredFiles::Held held = [this](const QString &path) {
        return index.file(path) != nullptr || stagedFiles.contains(path);
    };
    IcsDeferredFiles::Taken taken = deferred.holding(*cache, calendarIdentifier, uids, held);
    if (taken.lost) {
        scan(true);
        taken = deferred.holding(*cache, calendarIdentifier, uids, held);
    }
    if (!taken.complete || taken.lost) {
        readFilesLeftToTheCache();
        return;
    }
    takeIn(std::move(taken));
}

void IcsFolderStore::Private::takeInHoldersOf(const Files &files)
{
    if (!cache || deferred.isEmpty() || files.empty())
        return;
    // Only a UID that another file's row holds too: the cache noted it as
    // it wrote the rows of these files. Without the notes, every UID.
    const std::optional<IcsParseCache::SharedUids> shared = cache->sharedUids();
    if (shared && shared->isEmpty())
        return;
    QHash<QString, QStringList> uids; // by calendar
    for (const FileEntry *file : files) {
        const Folder *owner = folder(file->calendarIdentifier);
        for (const IcsSeriesSlot &slot : file->series) {
            EventIdentifier id;
            if (!owner || (!slot.series && !IcsEventIdentifier::parse(slot.key, &id)))
                continue;
            const QString &uid = slot.series ? slot.series->uid : id.uid;
            if (!shared || shared->contains(owner->path, uid))
                uids[file->calendarIdentifier].append(uid);
        }
    }
    for (auto it = uids.cbegin(); it != uids.cend(); ++it)
        takeInHolding(it.key(), it.value());
}

void IcsFolderStore::Private::takeIn(IcsDeferredFiles::Taken taken)
{
    if (taken.lost || taken.files.empty())
        return;
    std::vector<FileRead> reads(taken.files.size());
    for (size_t i = 0; i < reads.size(); ++i) {
        reads[i].path = taken.files[i].path;
        reads[i].calendarIdentifier = taken.files[i].calendarIdentifier;
        reads[i].cached = taken.files[i].row;
        reads[i].renewDays = taken.files[i].daysUnknown;
        // A row another process wrote since the folder was listed may be of
        // a file that went since.
        reads[i].stampFirst = taken.files[i].renewed;
    }
    // Each series derived as it is loaded, on its thread.
    IcsSeriesLoader(reader, workers(), cache->path()).load(reads, [this](Series &series) { deriveSeries(series); });
    IcsParseCache::NewRows toCache;
    QStringList gone;
    std::vector<IcsParseCache::NewDays> days;
    std::vector<FileRead> asTheyWere;
    bool changed = false;
    for (size_t i = 0; i < reads.size(); ++i) {
        FileRead &read = reads[i];
        if (!read.stamp.exists()) {
            gone.append(read.path);
            continue;
        }
        if (read.renewDays && read.file && read.file->cacheRow > 0)
            days.push_back({read.file->cacheRow, taken.files[i].row.written, std::move(read.days)});
        keepRowOf(read, toCache, gone);
        // A row another process wrote since the store compared it with its
        // file, or a file no longer as its row says, is a change the blocks
        // built may lack.
        if (taken.files[i].renewed || read.stamp != taken.files[i].row.stamp) {
            loadFile(read);
            changed = true;
        } else {
            asTheyWere.push_back(std::move(read));
        }
    }
    takeInAll(asTheyWere, true);
    cache->update(toCache, gone);
    // Rows whose days told nothing tell them from now on.
    cache->updateDays(days);
    if (changed)
        folderWatcher.scheduleAnnouncement();
}

std::shared_ptr<IcsFolderStore::Private::Series> IcsFolderStore::Private::seriesFor(const QString &key)
{
    EventIdentifier id;
    if (!index.holder(key) && IcsEventIdentifier::parse(key, &id))
        takeInHolding(id.calendarIdentifier, {id.uid});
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
        // The first by name holds it; the others are tried only when it no
        // longer does.
        std::sort(holders.begin(), holders.end(), IcsSeriesIndex::comesBefore);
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

IcsFolderStore::Private::BlockUpdates::BlockUpdates(Private &store) : m_store(store)
{
    ++m_store.blockChanges.gathering;
}

IcsFolderStore::Private::BlockUpdates::~BlockUpdates()
{
    GatheredBlockChanges &gathered = m_store.blockChanges;
    if (--gathered.gathering > 0)
        return;
    QList<std::shared_ptr<Series>> removed = std::exchange(gathered.removed, {});
    QList<std::shared_ptr<Series>> added = std::exchange(gathered.added, {});
    // A series taken in and out again meanwhile never reached a block.
    QSet<const Series *> both;
    if (!removed.isEmpty() && !added.isEmpty()) {
        QSet<const Series *> taken;
        for (const std::shared_ptr<Series> &series : std::as_const(added))
            taken.insert(series.get());
        for (const std::shared_ptr<Series> &series : std::as_const(removed)) {
            if (taken.contains(series.get()))
                both.insert(series.get());
        }
    }
    if (!both.isEmpty()) {
        const auto inBoth = [&both](const std::shared_ptr<Series> &series) { return both.contains(series.get()); };
        removed.removeIf(inBoth);
        added.removeIf(inBoth);
    }
    if (!removed.isEmpty() || !added.isEmpty())
        m_store.updateBlocks(removed, added);
}

void IcsFolderStore::Private::updateBlocks(const QList<std::shared_ptr<Series>> &removed,
                                           const QList<std::shared_ptr<Series>> &added)
{
    if (blockChanges.gathering > 0) {
        blockChanges.removed += removed;
        blockChanges.added += added;
        return;
    }
    if (blocks.isEmpty() || IcsTimeRules::localZoneKey() != zoneKey) {
        blocks.clear();
        underived += added;
        return;
    }
    // Their files' occurrences are swapped in the blocks already built.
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
    blocks.update(gone, changedFiles);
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

IcsSeriesInOrder IcsFolderStore::Private::seriesInOrder(qint64 from, qint64 to, const Files *only)
{
    IcsSeriesInOrder ordered;
    // Files given are those just indexed; the files left to the cache that
    // reach these instants are taken in first.
    if (!only)
        ordered.complete = takeInReaching(from, to);
    for (FileEntry *file : only ? *only : index.inOrder(folders)) {
        const qsizetype first = ordered.series.size();
        for (const IcsSeriesSlot &slot : file->series) {
            if (slot.series && slot.span.reaches(from, to))
                ordered.series.append(slot.series.get());
        }
        if (ordered.series.size() - first > 1)
            std::stable_sort(ordered.series.begin() + first, ordered.series.end(),
                             [](const Series *a, const Series *b) { return a->dailyRate < b->dailyRate; });
        if (ordered.series.size() > first)
            ordered.files.push_back({first, ordered.series.size(), file->series.size()});
    }
    return ordered;
}

// ---------------------------------------------------------------------------
// What a commit or a reset does to the index

void IcsFolderStore::Private::fileWritten(const QString &path)
{
    FileEntry *entry = index.file(path);
    if (!entry)
        return;
    lineage[path].append(entry->revision);
    entry->revision = nextRevision++;
    entry->stamp = Stamp::of(path);
    entry->onDisk = true;
    for (const IcsSeriesSlot &slot : entry->series) {
        if (slot.series) {
            slot.series->revision = entry->revision;
            underived.append(slot.series);
        }
    }
    if (!cache)
        return;
    FileRead read;
    read.path = path;
    read.calendarIdentifier = entry->calendarIdentifier;
    reader.readChanged(read, true);
    keepRowOf(read, committedRows, committedRemovals);
}

void IcsFolderStore::Private::fileRemoved(const QString &path)
{
    dropFile(path);
    lineage.remove(path);
    if (cache)
        committedRemovals.append(path);
}

void IcsFolderStore::Private::keepCommittedInCache()
{
    if (cache)
        cache->update(committedRows, committedRemovals);
    committedRows.clear();
    committedRemovals.clear();
}

void IcsFolderStore::Private::resetLocked()
{
    const QHash<QString, IcsStagedFile> staged = stagedFiles.takeAll();
    for (auto it = staged.constBegin(); it != staged.constEnd(); ++it) {
        dropFile(it.key());
        if (!it->existed)
            continue;
        FileRead read;
        read.path = it.key();
        read.calendarIdentifier = it->calendarIdentifier;
        reader.readChanged(read);
        loadFile(read);
    }
    invalidateBlocksLocked();
}

// ---------------------------------------------------------------------------
// What the saves ask of the index

bool IcsFolderStore::Private::isCurrent(const QString &key, quint64 revision) const
{
    const FileEntry *holder = index.holder(key);
    return holder && (holder->revision == revision || lineage.value(holder->path).contains(revision));
}

qsizetype IcsFolderStore::Private::seriesInFile(const QString &path) const
{
    const FileEntry *file = index.file(path);
    return file ? file->series.size() : 0;
}

bool IcsFolderStore::Private::knowsFile(const QString &path) const
{
    return index.file(path) != nullptr;
}

std::optional<IcsFileStamp> IcsFolderStore::Private::stampOnDisk(const QString &path) const
{
    const FileEntry *known = index.file(path);
    return known && known->onDisk ? std::optional(known->stamp) : std::nullopt;
}

void IcsFolderStore::Private::indexStaged(const QString &path, const QString &calendarIdentifier)
{
    FileEntry &entry = index.fileAt(path);
    if (entry.path.isEmpty()) {
        entry.path = path;
        entry.revision = nextRevision++;
    }
    entry.calendarIdentifier = calendarIdentifier;
    indexText(entry);
    ensureZoneCurrent();
}

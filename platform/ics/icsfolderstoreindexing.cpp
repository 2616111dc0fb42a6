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

void IcsFolderStore::Private::takeInAll(std::vector<FileRead> &reads)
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
    const std::vector<IcsSeriesIndex::Repeat> repeats = index.adoptAll(std::move(files), workers());
    // What loadFile() tells of each file, in the same order.
    auto repeat = repeats.cbegin();
    for (size_t i = 0; i < reads.size(); ++i) {
        const FileRead &read = reads[i];
        for (; repeat != repeats.cend() && repeat->file == i; ++repeat)
            warnRepeat(read.path, repeat->slot);
        for (const IcsSeriesSlot &slot : inOrder[i]->series) {
            if (slot.series)
                underived.append(slot.series);
        }
        reportRead(read);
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
    std::vector<IcsSeriesSlot *> reaching;
    std::vector<IcsSeriesInOrder::FileRun> runs;
    // Twice at most: loading may find files changed since they were
    // indexed, and indexing them again changes the index.
    for (int pass = 0; pass < 2; ++pass) {
        reaching.clear();
        runs.clear();
        Files toLoad;
        for (FileEntry *file : only ? *only : index.inOrder(folders)) {
            const qsizetype first = qsizetype(reaching.size());
            for (IcsSeriesSlot &slot : file->series) {
                if (!slot.span.reaches(from, to))
                    continue;
                reaching.push_back(&slot);
                if (!slot.series && (toLoad.empty() || toLoad.back() != file))
                    toLoad.push_back(file);
            }
            if (qsizetype(reaching.size()) > first)
                runs.push_back({first, qsizetype(reaching.size()), file->series.size()});
        }
        // Files given are those just indexed, loaded whole.
        if (only || toLoad.empty() || !loadSeriesOf(toLoad))
            break;
    }
    IcsSeriesInOrder ordered;
    ordered.series.reserve(qsizetype(reaching.size()));
    for (const IcsSeriesInOrder::FileRun &run : runs) {
        const qsizetype first = ordered.series.size();
        for (qsizetype i = run.first; i < run.last; ++i) {
            if (const Series *series = reaching[size_t(i)]->series.get())
                ordered.series.append(series);
        }
        if (ordered.series.size() - first > 1)
            std::stable_sort(ordered.series.begin() + first, ordered.series.end(),
                             [](const Series *a, const Series *b) { return a->dailyRate < b->dailyRate; });
        if (ordered.series.size() > first)
            ordered.files.push_back({first, ordered.series.size(), run.held});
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

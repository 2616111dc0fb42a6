#include "platform/ics/icsfolderstoreprivate.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"
#include "core/foundation/mainthread.h"
#include "platform/ics/icseventidentifier.h"
#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icsfileio.h"
#include "platform/ics/icsinputguard.h"
#include "platform/ics/icsseriescodec.h"
#include "platform/ics/icstimerules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QRegularExpression>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Whether a comes before b in the order of their code points (that of their
// UTF-8 bytes), which UTF-16 order is not beyond U+FFFF.
bool inCodePointOrder(QStringView a, QStringView b)
{
    const auto weight = [](char16_t unit) {
        return unit >= 0xE000 ? unit - 0x800 : unit >= 0xD800 ? unit + 0x2000 : int(unit);
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return weight(a[i].unicode()) < weight(b[i].unicode());
    }
    return a.size() < b.size();
}

using namespace IcsStore;

constexpr qint64 kSmallFileLimit = 4096;
// Fewer files than this are not worth a thread of their own.
constexpr qsizetype kFilesPerThread = 16;

// The first line of a "displayname" or "color" file; like the calendar
// files, never read through a link.
QString readSmallText(const QString &path)
{
    QByteArray content;
    if (!AtomicFile::read(path, &content, kSmallFileLimit))
        return {};
    return QString::fromUtf8(content).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// About how many instances a day the rules of a series make.
double dailyRate(const IcsSeriesData &data)
{
    double rate = 0;
    for (const IcsRulePlan &plan : data.plans)
        rate = std::max(rate, plan.dailyRate);
    return rate;
}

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
    if (d->options.createMissing && d->ensureDefaultCalendar())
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
    d->announceTimer.setInterval(ms);
    d->rescanTimer.setInterval(ms);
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
    return d->commitLocked(error);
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
    : q(q), roots(roots), options(options)
{
    announceTimer.setSingleShot(true);
    announceTimer.setInterval(100);
    QObject::connect(&announceTimer, &QTimer::timeout, q, [q] { q->announceChange(); });
    rescanTimer.setSingleShot(true);
    rescanTimer.setInterval(100);
    QObject::connect(&rescanTimer, &QTimer::timeout, q, [this] { scan(true); });
    if (!options.cachePath.isEmpty())
        cache = std::make_unique<IcsParseCache>(options.cachePath);
    watcher = new QFileSystemWatcher(q);
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, q, [this] {
        if (!rescanTimer.isActive())
            rescanTimer.start();
    });
}

qint64 IcsFolderStore::Private::Series::occurrenceKey(qint64 instant) const
{
    return allDay ? QDateTime::fromSecsSinceEpoch(instant).date().toJulianDay() : instant;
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

bool IcsFolderStore::Private::ensureDefaultCalendar()
{
    if (!folders.isEmpty() || roots.isEmpty())
        return false;
    // A first start without any calendar gets one local calendar, so that the
    // application works at once.
    const QString path = roots.constFirst() + QStringLiteral("/calendar");
    if (!DataPaths::ensureUserOnlyDir(path))
        return false;
    if (!AtomicFile::write(path + QStringLiteral("/displayname"), "Calendar\n"))
        qWarning("Cannot name the new calendar %s", qPrintable(path));
    return true;
}

bool IcsFolderStore::didReadEverySource() const
{
    return d->readEverySource;
}

void IcsFolderStore::Private::scan(bool announceChanges)
{
    std::lock_guard lock(mutex);
    bool changed = false;
    QList<Folder> found;
    QStringList watched;
    bool everySource = true;
    for (const QString &rootPath : std::as_const(roots)) {
        const QString root = QFileInfo(rootPath).canonicalFilePath();
        if (root.isEmpty() || !QFileInfo(root).isReadable() || !QFileInfo(root).isExecutable()) {
            everySource = false;
            continue;
        }
        watched.append(root);
        QString sourceTitle = readSmallText(root + QStringLiteral("/displayname"));
        if (sourceTitle.isEmpty())
            sourceTitle = QFileInfo(root).fileName();
        const QFileInfoList dirs =
            QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &dir : dirs) {
            const QString path = dir.canonicalFilePath();
            if (path.isEmpty() || !path.startsWith(root + QLatin1Char('/')))
                continue;
            const QString name = dir.fileName();
            QString readable = name;
            readable.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
            const QByteArray hash =
                QCryptographicHash::hash((root + QLatin1Char('/') + name).toUtf8(), QCryptographicHash::Sha1).toHex();
            const QString id = readable.left(40) + QLatin1Char('-') + QString::fromLatin1(hash.left(10));
            QString title = readSmallText(path + QStringLiteral("/displayname"));
            if (title.isEmpty())
                title = name;
            QString color = readSmallText(path + QStringLiteral("/color"));
            if (!QRegularExpression(QStringLiteral("^#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$")).match(color).hasMatch())
                color.clear();
            Folder folder;
            const QFileInfo info(path);
            // Permission bits too: root may write anywhere, yet a read-only folder means read-only.
            const bool writable = info.isWritable()
                && (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
            folder.calendar = EventCalendar(id, title, writable, color, sourceTitle);
            folder.path = path;
            folder.root = root;
            found.append(folder);
            watched.append(path);
        }
    }
    readEverySource = everySource;
    if (found.size() != folders.size())
        changed = true;
    for (qsizetype i = 0; !changed && i < found.size(); ++i)
        changed = !(found[i].calendar == folders[i].calendar) || found[i].path != folders[i].path;
    folders = found;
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
            listFolder(folders.at(i), withRows ? cache->path() : QString(), &cacheDamaged, firstScan);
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
    const bool mayDrop = !files.isEmpty();
    QSet<QString> seen;
    if (!mayDrop)
        files.reserve(qsizetype(total));
    std::vector<FileRead> reads;
    reads.reserve(total);
    QStringList listedOrder;
    listedOrder.reserve(qsizetype(total));
    for (FolderListing &listing : listings) {
        if (mayDrop) {
            for (const QString &path : std::as_const(listing.paths))
                seen.insert(path);
        }
        uncachedPaths += listing.uncached;
        listedOrder += listing.paths;
        std::move(listing.reads.begin(), listing.reads.end(), std::back_inserter(reads));
    }
    // Files are read and parsed side by side, and taken in one by one in
    // the order of the listing, as if read one after the other.
    if (seriesByKey.isEmpty())
        seriesByKey.reserve(qsizetype(reads.size()));
    QList<std::pair<QString, IcsParseCache::Row>> toCache;
    qsizetype parsed = 0;
    const int readers = workers().runInOrder(
        qsizetype(reads.size()),
        [&](qsizetype i) { readChanged(reads[size_t(i)], cache != nullptr); },
        [&](qsizetype i) {
            FileRead &read = reads[size_t(i)];
            if (!read.changed)
                return;
            if (read.parsed)
                ++parsed;
            if (!read.encoded.isEmpty())
                toCache.append({read.path, IcsParseCache::Row{read.stamp, std::move(read.encoded)}});
            loadFile(read);
            read = FileRead();
            changed = true;
        },
        kFilesPerThread);
    listings.clear();
    // What the reading threads parsed or decoded and freed stays with them.
    if (readers > 1 && (parsed > 0 || withRows)) {
        reads.clear();
        IcsWorkers::releaseFreedMemory();
    }
    const QStringList known = mayDrop ? files.keys() : QStringList();
    for (const QString &path : known) {
        if (!seen.contains(path) && !pending.contains(path)) {
            dropFile(path);
            uncachedPaths.append(path);
            changed = true;
        }
    }
    // Every file as listed: the listing is already in the order of files.
    if (!orderedPathsValid && listedOrder.size() == files.size()) {
        orderedPaths = std::move(listedOrder);
        orderedPathsValid = true;
    }
    if (cache) {
        // Rows of files no longer there go, and so do the rows of earlier
        // runs that no file listed now has.
        cache->update(toCache, uncachedPaths);
        uncachedPaths.clear();
    }
    const QStringList current = watcher->directories();
    QStringList added;
    for (const QString &path : std::as_const(watched)) {
        if (!current.contains(path))
            added.append(path);
    }
    if (!added.isEmpty())
        watcher->addPaths(added);
    if (changed) {
        invalidateBlocksLocked();
        if (announceChanges)
            scheduleAnnouncement();
    }
}

IcsFolderStore::Private::FolderListing IcsFolderStore::Private::listFolder(const Folder &folder,
                                                                         const QString &cachePath,
                                                                         std::atomic_bool *cacheDamaged,
                                                                         bool firstScan) const
{
    FolderListing listing;
    // At the first scan, temporaries that writes of a killed process left
    // behind go.
    const QStringList names = IcsFileIo::calendarFiles(
        folder.path, firstScan && folder.calendar.allowsContentModifications()
            ? std::optional<std::chrono::seconds>(AtomicFile::kStaleTemporaryAge)
            : std::nullopt);
    if (!cachePath.isEmpty()) {
        bool damaged = false;
        listing.rows = IcsParseCache::rowsIn(cachePath, folder.path, &damaged);
        if (damaged)
            *cacheDamaged = true;
    }
    qsizetype rowsTaken = 0;
    listing.paths.reserve(names.size());
    listing.reads.reserve(size_t(names.size()));
    // Names and rows come in the order of the names' UTF-8 bytes: one pass
    // over both finds each file's row (a name that is no UTF-8 may miss its
    // row, and that file is read).
    const std::vector<IcsParseCache::NamedRow> &rows = listing.rows;
    size_t nextRow = 0;
    for (const QString &name : names) {
        const QString path = folder.path + QLatin1Char('/') + name;
        listing.paths.append(path);
        while (nextRow < rows.size() && inCodePointOrder(rows[nextRow].name, name))
            ++nextRow;
        const IcsParseCache::Row *row = nullptr;
        if (nextRow < rows.size() && rows[nextRow].name == name)
            row = &rows[nextRow++].row;
        rowsTaken += row != nullptr;
        if (pending.contains(path))
            continue;
        FileRead read;
        read.path = path;
        read.calendarIdentifier = folder.calendar.calendarIdentifier();
        const auto known = files.constFind(path);
        if (known != files.constEnd() && known->onDisk && known->calendarIdentifier == read.calendarIdentifier)
            read.known = known->stamp;
        else if (row)
            read.cached = row;
        listing.reads.push_back(std::move(read));
    }
    // Rows of files that went while no run was there.
    if (rowsTaken < qsizetype(rows.size())) {
        const QSet<QString> listed(names.cbegin(), names.cend());
        for (const IcsParseCache::NamedRow &named : rows) {
            if (!listed.contains(named.name))
                listing.uncached.append(folder.path + QLatin1Char('/') + named.name);
        }
    }
    return listing;
}

void IcsFolderStore::Private::readChanged(FileRead &read, bool encode) const
{
    const qint64 maxFileSize = options.maxFileSize;
    // On a worker thread: nothing of the store is touched here.
    read.stamp = Stamp::of(read.path);
    if (read.known && *read.known == read.stamp)
        return;
    read.changed = true;
    if (read.stamp.size > maxFileSize) {
        read.error = QStringLiteral("larger than %1 bytes").arg(maxFileSize);
        return;
    }
    std::optional<IcsCalendarFile> file;
    if (read.cached && read.cached->stamp == read.stamp)
        file = IcsSeriesCodec::decode(read.cached->bytes);
    if (!file) {
        read.parsed = true;
        if (options.fileRead)
            options.fileRead(read.path);
        file = IcsCalendarFile::read(read.path, maxFileSize);
        file->text.clear();
        // Only a file that is there, as stamped: one that went meanwhile
        // is read again next time.
        if (encode && read.stamp.exists())
            read.encoded = IcsSeriesCodec::encode(*file);
    }
    read.error = std::move(file->error);
    read.warning = std::move(file->warning);
    read.series = prepareSeries(read.path, read.calendarIdentifier, std::move(file->series));
}

std::optional<QByteArray> IcsFolderStore::Private::currentText(const QString &path) const
{
    if (const auto staged = pending.constFind(path); staged != pending.constEnd())
        return staged->text;
    const auto entry = files.constFind(path);
    if (entry == files.constEnd() || !entry->onDisk)
        return std::nullopt;
    QByteArray text;
    if (Stamp::of(path) != entry->stamp || !AtomicFile::read(path, &text, options.maxFileSize))
        return std::nullopt;
    IcsInputGuard::dropByteOrderMark(&text);
    return text;
}

QList<std::shared_ptr<IcsFolderStore::Private::Series>>
IcsFolderStore::Private::prepareSeries(const QString &path, const QString &calendarIdentifier,
                                       QList<IcsSeriesData> parsed)
{
    QList<std::shared_ptr<Series>> prepared;
    prepared.reserve(parsed.size());
    for (IcsSeriesData &data : parsed) {
        // One copy of the UID for the series and all its components.
        if (data.master.uid == data.uid)
            data.master.uid = data.uid;
        for (IcsComponentData &override : data.overrides) {
            if (override.uid == data.uid)
                override.uid = data.uid;
        }
        auto series = std::make_shared<Series>();
        series->key = IcsEventIdentifier::make(calendarIdentifier, data.uid);
        series->calendarIdentifier = calendarIdentifier;
        series->uid = data.uid;
        series->path = path;
        series->cursors.resize(size_t(data.master.ruleTexts.size()));
        series->dailyRate = dailyRate(data);
        series->data = std::move(data);
        prepared.append(std::move(series));
    }
    return prepared;
}

void IcsFolderStore::Private::loadFile(FileRead &read)
{
    FileEntry &entry = files[read.path];
    const bool known = !entry.path.isEmpty();
    orderedPathsValid = orderedPathsValid && known;
    entry.path = read.path;
    entry.calendarIdentifier = read.calendarIdentifier;
    entry.stamp = read.stamp;
    entry.onDisk = true;
    entry.revision = nextRevision++;
    // Only a file the store knew can be among the skipped ones.
    if (known)
        skipped.removeAll(read.path);
    indexText(entry, std::move(read.series));
    if (!read.error.isEmpty()) {
        qWarning("Skipping calendar file %s: %s", qPrintable(read.path), qPrintable(read.error));
        skipped.append(read.path);
    } else if (!read.warning.isEmpty()) {
        warnOnce(read.path, read.warning);
        noteCut();
    }
}

void IcsFolderStore::Private::indexText(FileEntry &entry, std::optional<QList<std::shared_ptr<Series>>> prepared)
{
    // Kept alive until the occurrence blocks no longer point at them.
    QList<std::shared_ptr<Series>> removed;
    const QStringList previousKeys = entry.seriesKeys;
    for (const QString &key : previousKeys)
        removed.append(seriesByKey.take(key));
    entry.seriesKeys.clear();
    forgetRepeats(entry);
    if (!prepared) {
        const QByteArray text = currentText(entry.path).value_or(QByteArray());
        prepared = prepareSeries(entry.path, entry.calendarIdentifier,
                                 text.isEmpty() ? QList<IcsSeriesData>() : IcsCalendarFile::parse(text).series);
    }
    if (previousKeys.isEmpty() && blocks.isEmpty()) {
        // A file new to the store (every file at the first scan): nothing
        // to take out, no block to change, nothing to hand over.
        for (std::shared_ptr<Series> &series : *prepared) {
            if (indexSeries(entry, series))
                underived.append(std::move(series));
        }
        return;
    }
    QList<std::shared_ptr<Series>> added;
    for (std::shared_ptr<Series> &series : *prepared) {
        if (indexSeries(entry, series))
            added.append(std::move(series));
    }
    updateBlocks(removed, added);
    QStringList released;
    for (const QString &key : previousKeys) {
        if (!seriesByKey.contains(key))
            released.append(key);
    }
    handOver(released, entry.path);
}

bool IcsFolderStore::Private::indexSeries(FileEntry &entry, const std::shared_ptr<Series> &series)
{
    const QString &key = series->key;
    std::shared_ptr<Series> &slot = seriesByKey[key]; // one look-up; empty when new
    if (slot) {
        qWarning("Calendar file %s repeats the event %s of another file; ignored", qPrintable(entry.path),
                 qPrintable(series->uid));
        // Kept in mind: when the other file lets go, this one takes over.
        repeats[key].insert(entry.path);
        entry.repeatedKeys.append(key);
        return false;
    }
    series->revision = entry.revision;
    slot = series;
    entry.seriesKeys.append(key);
    return true;
}

void IcsFolderStore::Private::forgetRepeats(FileEntry &entry)
{
    for (const QString &key : std::as_const(entry.repeatedKeys)) {
        auto found = repeats.find(key);
        if (found == repeats.end())
            continue;
        found->remove(entry.path);
        if (found->isEmpty())
            repeats.erase(found);
    }
    entry.repeatedKeys.clear();
}

void IcsFolderStore::Private::handOver(const QStringList &releasedKeys, const QString &fromPath)
{
    // A sync tool that writes the new file before it deletes the old one
    // leaves two files with one UID for a while; the one that stays counts.
    for (const QString &key : releasedKeys) {
        if (seriesByKey.contains(key))
            continue;
        QStringList holders = repeats.value(key).values();
        holders.removeAll(fromPath);
        holders.sort();
        for (const QString &path : std::as_const(holders)) {
            const auto found = files.find(path);
            if (found == files.end())
                continue;
            indexText(*found);
            if (seriesByKey.contains(key))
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
    QStringList paths;
    for (const std::shared_ptr<Series> &series : added) {
        deriveSeries(*series);
        if (!paths.contains(series->path))
            paths.append(series->path);
    }
    const QList<const Series *> fresh = seriesInOrder(paths);
    QSet<const Series *> gone;
    for (const std::shared_ptr<Series> &series : removed)
        gone.insert(series.get());
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        Block &b = *it.value();
        const qint64 from = it.key() * kBlockSeconds;
        b.items.erase(std::remove_if(b.items.begin(), b.items.end(),
                                     [&](const Occurrence &item) { return gone.contains(item.series); }),
                      b.items.end());
        fillBlock(b, from, from + kBlockSeconds - 1, fresh, Allowance{kWorkPerBlock, kOccurrencesPerBlock});
    }
}

void IcsFolderStore::Private::dropFile(const QString &path)
{
    const auto found = files.find(path);
    if (found == files.end())
        return;
    QList<std::shared_ptr<Series>> removed;
    const QStringList released = found->seriesKeys;
    for (const QString &key : released)
        removed.append(seriesByKey.take(key));
    forgetRepeats(*found);
    files.erase(found);
    orderedPathsValid = false;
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

void IcsFolderStore::Private::scheduleAnnouncement()
{
    if (!MainThread::isCurrent()) {
        QMetaObject::invokeMethod(q, [this] { scheduleAnnouncement(); }, Qt::QueuedConnection);
        return;
    }
    if (!announceTimer.isActive())
        announceTimer.start();
}

void IcsFolderStore::Private::invalidateBlocksLocked()
{
    blocks.clear();
}

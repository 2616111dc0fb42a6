/*
 * IcsFolderStore's public calls take a lock and hand the work to Private. The `mutex` lock guards
 * the index, the staged files and the scans. The `calendarsMutex` lock guards only the calendar
 * list and the default identifier. The constructor scans the roots and then starts the first read.
 * Queries answer from what is held, then ask for the check behind. Lookups by identifier, saves,
 * removals and commits first run any pending check themselves through scan(true). The Private
 * helpers below give stamps, current file text, root containment and one-time warnings to the rest
 * of the store.
 */
#include "platform/ics/icsfolderstoreprivate.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/outsidetext.h"
#include "platform/ics/icsinputguard.h"

#include <QFileInfo>

#include <algorithm>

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
    // The second scan runs only when the first found no folder and createFirst() made one, so that
    // the new calendar is listed before the first read starts.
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
        // The flag is shared by every copy of the returned factory, and exchange() turns it false,
        // so only the first store made gets true. Every later store sees false and stamps its
        // files before answering.
        options.checkBehind = starting->exchange(false);
        // A first read behind the calls needs the check behind, so it too applies only to the
        // first store made.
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
    std::lock_guard lock(d->calendarsMutex);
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
    // Access is granted only when there is a root and the first root is readable; an empty root
    // list gives false. The answer comes later on the main thread, never inside this call, and a
    // null completion is skipped.
    const bool granted = !d->roots.isEmpty() && QFileInfo(d->roots.constFirst()).isReadable();
    MainThread::later([completion, granted] {
        if (completion)
            completion(granted, {});
    });
}

QList<EventCalendar> IcsFolderStore::calendarsForEntityType(EntityType entityType) const
{
    // Only events have calendars here; any other entity type gets an empty list.
    if (entityType != EntityTypeEvent)
        return {};
    std::lock_guard lock(d->calendarsMutex);
    return d->calendars;
}

EventCalendar IcsFolderStore::defaultCalendarForNewEvents() const
{
    // Asked on the main thread (the quick bar, the editor): from the
    // calendars' own lock, never waiting for a take-in under the store's.
    std::lock_guard lock(d->calendarsMutex);
    // The first pass looks for the chosen default, and only if it is writable. Otherwise the
    // second pass takes the first writable calendar in list order. If none is writable, an empty
    // calendar comes back.
    for (const EventCalendar &calendar : std::as_const(d->calendars)) {
        if (calendar.calendarIdentifier() == d->defaultCalendar && calendar.allowsContentModifications())
            return calendar;
    }
    for (const EventCalendar &calendar : std::as_const(d->calendars)) {
        if (calendar.allowsContentModifications())
            return calendar;
    }
    return {};
}

QList<CalendarEvent> IcsFolderStore::eventsMatchingPredicate(const EventPredicate &predicate) const
{
    QList<CalendarEvent> events;
    {
        std::lock_guard lock(d->mutex);
        // The lock covers only the gathering of occurrences. The check behind is asked for after
        // it is released.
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
        // A failed save returns before the lock scope ends and never commits.
        if (!d->saves.save(event, span, error))
            return false;
    }
    // The lock scope ends first because commit() takes d->mutex itself.
    return commitNow ? commit(error) : true;
}

bool IcsFolderStore::commit(StoreError *error)
{
    std::lock_guard lock(d->mutex);
    d->ensureChecked();
    const bool committed = d->stagedFiles.commit(error);
    // Committed files are handed to the cache whether or not the commit succeeded.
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
    // A removal is always committed at once.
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
    // The rows behind are built on the cache object, so both exist only together, when a cache
    // path is set.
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
    // The order is: looks asked to stop, the test hook told, the first read stopped, and only then
    // the wait for the looks.
    if (options.closing)
        options.closing();
    stopFirstRead();
    looks.stop();
}

void IcsFolderStore::Private::startCheckBehind()
{
    // exchange() lets only the first caller ask for the check. Later calls, and any call with no
    // check pending, return at once.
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
    // Zero or a negative count means the workers' own default.
    return options.readThreads > 0 ? options.readThreads : IcsWorkers::defaultThreads();
}

IcsWorkers &IcsFolderStore::Private::workers() const
{
    // The workers are made on first use, so a store that never reads with them starts no threads.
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
    return d->firstRead.progress();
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
    // A stamp is given only for a file the index holds on disk in that same calendar. Anything
    // else gives nullopt.
    if (known && known->onDisk && known->calendarIdentifier == calendarIdentifier)
        return known->stamp;
    return std::nullopt;
}

std::optional<QByteArray> IcsFolderStore::Private::currentText(const QString &path) const
{
    // Staged text wins over the disk. Disk text is returned only when the file's stamp still
    // equals the indexed one and the read stays within maxFileSize; any byte order mark is then
    // dropped.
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
    // The file's directory, with links resolved, must be the calendar's folder, and that folder
    // must lie below its root. For root "/r" and folder "/r/work", "/r/work/a.ics" passes, while
    // "/r/work/.a.ics" and a symlink fail.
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
    // This is a linear search that returns the first folder with the identifier; an unknown
    // identifier gives -1.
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
    // A file the index does not hold counts as revision 0. A warning at revision 3 is printed
    // once; the same path warns again only at another revision, such as 4.
    const quint64 revision = file ? file->revision : 0;
    const auto found = warned.constFind(path);
    if (found != warned.constEnd() && found.value() == revision)
        return;
    warned.insert(path, revision);
    qWarning("Calendar file %s: %s", qPrintable(path), qPrintable(text));
}

void IcsFolderStore::Private::noteCut(const QString &calendarIdentifier) const
{
    // Each calendar identifier is announced at most once while announcedCuts holds it. An empty or
    // unknown identifier sends an empty title.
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
    // For a known "Work" and an unknown "x", the result is "Work", "x", each in quotes; an empty
    // list gives "nothing".
    return names.isEmpty() ? QStringLiteral("nothing") : names.join(QStringLiteral(", "));
}

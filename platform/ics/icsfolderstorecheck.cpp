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

// What the start took the files to be, as the reader asks.
class KnownWhenTheCheckBegan : public IcsKnownFiles
{
public:
    struct Known
    {
        QString calendarIdentifier;
        IcsFileStamp stamp;
    };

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

// What the store knows of each file as a refresh lists it, asked under the
// store's lock one file at a time, so that no query waits for the listing.
class KnownNow : public IcsKnownFiles
{
public:
    KnownNow(const IcsKnownFiles &store, std::recursive_mutex &mutex) : m_store(store), m_mutex(mutex) {}

    bool isStaged(const QString &path) const override
    {
        std::lock_guard lock(m_mutex);
        return m_store.isStaged(path);
    }
    std::optional<IcsFileStamp> stampRead(const QString &path, const QString &calendarIdentifier) const override
    {
        std::lock_guard lock(m_mutex);
        return m_store.stampRead(path, calendarIdentifier);
    }

private:
    const IcsKnownFiles &m_store;
    std::recursive_mutex &m_mutex;
};

// A look's reading yields to what the user does. On a thread of its own:
// threads started from one keep its priority, and what a look takes in may
// start the store's worker threads.
void readAtLowerPriority(const std::function<void()> &read)
{
    std::thread reading([&read] {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        read();
    });
    reading.join();
}

} // namespace

IcsFolderStore::Private::Looked IcsFolderStore::Private::lookAt(const QList<Folder> &toList, const IcsKnownFiles &known,
                                                                bool firstListing, const std::function<bool()> &goOn)
{
    // One thread: a look is not to take the cores from the user.
    IcsFolderReader looker(options, known);
    // The listings hold their folders open while the files are stamped.
    std::vector<FolderListing> listings(size_t(toList.size()));
    Looked looked;
    // Listed at the thread's own priority: a look asked to stop ends after
    // the folder it lists, and on a busy machine a folder listed at the
    // lower priority takes seconds. A refresh's listing also holds the
    // store's lock for a moment at each file, which no thread that yields
    // may do while a query waits.
    for (qsizetype i = 0; i < toList.size(); ++i) {
        if (!goOn())
            return looked;
        listings[size_t(i)] = looker.list(toList.at(i), QString(), nullptr, firstListing);
    }
    noteRecordsSeen(listings);
    std::vector<FileRead> &reads = looked.reads;
    for (FolderListing &listing : listings) {
        for (const QString &path : std::as_const(listing.paths))
            looked.listed.insert(path);
        std::move(listing.reads.begin(), listing.reads.end(), std::back_inserter(reads));
    }

    size_t stamped = 0;
    bool stopped = false;
    while (stamped < reads.size() && !stopped) {
        const size_t from = stamped;
        int changedReads = 0;
        readAtLowerPriority([&] {
            for (; stamped < reads.size() && changedReads < kRowsPerWrite; ++stamped) {
                if (!goOn()) {
                    stopped = true;
                    return;
                }
                FileRead &read = reads[stamped];
                looker.readChanged(read, cache != nullptr);
                changedReads += read.changed ? 1 : 0;
            }
        });
        if (!cache || changedReads == 0)
            continue;
        QList<std::pair<QString, IcsParseCache::Row>> rows;
        QStringList uncached;
        std::lock_guard lock(mutex);
        for (size_t i = from; i < stamped; ++i) {
            FileRead &read = reads[i];
            if (read.changed && unchangedSince(read.path, read.calendarIdentifier, read.known))
                keepRowOf(read, rows, uncached);
        }
        if (!rows.isEmpty() || !uncached.isEmpty())
            cache->update(rows, uncached);
    }
    looked.whole = !stopped;
    return looked;
}

bool IcsFolderStore::Private::unchangedSince(const QString &path, const QString &calendarIdentifier,
                                             const std::optional<Stamp> &seen) const
{
    return !stagedFiles.contains(path) && seen == stampRead(path, calendarIdentifier);
}

bool IcsFolderStore::Private::takeInLooked(std::vector<FileRead> &reads)
{
    bool changed = false;
    for (FileRead &read : reads) {
        // A store that closes takes nothing more in.
        if (looks.stopAsked())
            break;
        if (!read.changed || !unchangedSince(read.path, read.calendarIdentifier, read.known))
            continue;
        loadFile(read);
        changed = true;
    }
    return changed;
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
    KnownWhenTheCheckBegan known;
    {
        std::lock_guard lock(mutex);
        if (!checkPending)
            return;
        checked = folders;
        trusted = std::move(trustedRows);
        trustedRows.clear();
        known.staged = stagedFiles.paths();
    }
    // Only the calendars the start took from the cache: the others were
    // listed and stamped then.
    QList<Folder> fromCache;
    for (TrustedFolder &folder : trusted) {
        for (const IcsParseCache::NamedRow &named : folder.rows)
            known.files.insert(folder.path + QLatin1Char('/') + named.name, {folder.calendarIdentifier, named.row.stamp});
        folder.rows = {};
        for (const Folder &calendar : std::as_const(checked)) {
            if (calendar.path == folder.path && calendar.calendar.calendarIdentifier() == folder.calendarIdentifier)
                fromCache.append(calendar);
        }
    }

    // A scan that took over meanwhile (a refresh, a watched change, a save)
    // ends the check too.
    Looked looked = lookAt(fromCache, known, true, [this] { return checkPending && !looks.stopAsked(); });
    if (!looked.whole)
        return;

    std::lock_guard lock(mutex);
    if (!checkPending)
        return;
    if (!hasFolders(checked)) {
        scan(true);
        return;
    }
    checkPending = false;
    bool changed = takeInLooked(looked.reads);
    QStringList uncached;
    for (auto it = known.files.constBegin(); it != known.files.constEnd() && !looks.stopAsked(); ++it) {
        if (!looked.listed.contains(it.key()) && unchangedSince(it.key(), it->calendarIdentifier, it->stamp)) {
            dropFile(it.key());
            uncached.append(it.key());
            changed = true;
        }
    }
    if (cache && !uncached.isEmpty())
        cache->update({}, uncached);
    if (changed) {
        invalidateBlocksLocked();
        folderWatcher.scheduleAnnouncement();
    }
}

void IcsFolderStore::Private::refreshBehind()
{
    // Only the roots are read: the store's state is not touched.
    const IcsCalendarFolders::Found found = calendarFolders.find();
    quint64 listedFrom = 0;
    QStringList knownBefore;
    {
        std::lock_guard lock(mutex);
        // Calendars that came or went are for a scan to take in.
        if (!hasFolders(found.folders)) {
            scan(true);
            return;
        }
        listedFrom = nextRevision;
        knownBefore = index.paths();
    }
    const KnownNow known(*this, mutex);
    Looked looked = lookAt(found.folders, known, false, [this] { return !looks.stopAsked(); });
    if (!looked.whole)
        return;
    // Files the store had before the listing and that no folder lists now
    // went. Compared without the lock: a query is not to wait for a pass
    // over every file.
    QStringList unlisted;
    for (const QString &path : std::as_const(knownBefore)) {
        if (looks.stopAsked())
            return;
        if (!looked.listed.contains(path))
            unlisted.append(path);
    }

    std::lock_guard lock(mutex);
    if (!hasFolders(found.folders)) {
        scan(true);
        return;
    }
    readEverySource = found.everySource;
    bool changed = takeInLooked(looked.reads);
    // Those the store wrote since the listing began stay.
    QStringList uncached;
    for (const QString &path : std::as_const(unlisted)) {
        const FileEntry *file = index.file(path);
        if (file && file->revision < listedFrom && !stagedFiles.contains(path)) {
            dropFile(path);
            uncached.append(path);
            changed = true;
        }
    }
    if (cache && !uncached.isEmpty())
        cache->update({}, uncached);
    if (changed) {
        invalidateBlocksLocked();
        folderWatcher.scheduleAnnouncement();
    }
}

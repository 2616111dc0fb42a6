#pragma once

// The inside of IcsFolderStore, shared by its source files: the scanning
// (icsfolderstore.cpp), the taking of files into the index and the loading
// of their series, and what commits and saves do to it
// (icsfolderstoreindexing.cpp), and the occurrence queries
// (icsfolderstorequeries.cpp). Its parts: the calendars in the roots
// (IcsCalendarFolders), the listing and reading of their files
// (IcsFolderReader), the watch on them (IcsFolderWatcher), the occurrence
// blocks the queries read (IcsOccurrenceBlocks), the saves (IcsEventSaves)
// and the changes they stage until a commit writes them (IcsStagedFiles).

#include "platform/ics/icsadapter.h"
#include "platform/ics/icscalendarfolders.h"
#include "platform/ics/icsdeferredfiles.h"
#include "platform/ics/icsfilestamp.h"
#include "platform/ics/icsfirstread.h"
#include "platform/ics/icsfolderreader.h"
#include "platform/ics/icseventsaves.h"
#include "platform/ics/icsfolderwatcher.h"
#include "platform/ics/icslooksbehind.h"
#include "platform/ics/icsoccurrenceblocks.h"
#include "platform/ics/icsoccurrencekeys.h"
#include "platform/ics/icsparsecache.h"
#include "platform/ics/icsrowsbehind.h"
#include "platform/ics/icsseriesindex.h"
#include "platform/ics/icsstagedfiles.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/ics/icsstoredseries.h"
#include "platform/ics/icsworkers.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <climits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// What the store knew of some of its files when a look began, as the
// reader asks: the look compares the files with that, while the store goes
// on answering and changing meanwhile.
class IcsKnownWhenLooked : public IcsKnownFiles
{
public:
    struct Known
    {
        QString calendarIdentifier;
        IcsFileStamp stamp;
    };

    bool knowsFiles() const override { return !files.isEmpty() || !staged.isEmpty(); }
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

// What the store knows of its files as a look lists them, asked under its
// lock one file at a time: for a reader that lists and stamps without the
// lock, so that no query waits for a listing.
class IcsKnownUnderLock : public IcsKnownFiles
{
public:
    IcsKnownUnderLock(const IcsKnownFiles &store, std::recursive_mutex &mutex) : m_store(store), m_mutex(mutex) {}

    bool knowsFiles() const override
    {
        std::lock_guard lock(m_mutex);
        return m_store.knowsFiles();
    }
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

struct IcsFolderStore::Private : IcsKnownFiles, IcsCommittedFiles, IcsOccurrenceSource, IcsSaveIndex
{
    using Stamp = IcsFileStamp;
    using Folder = IcsCalendarFolder;
    using Series = IcsStoredSeries;
    using FileEntry = IcsSeriesIndex::File;
    using Files = std::vector<FileEntry *>;
    using Occurrence = IcsOccurrence;
    using Allowance = IcsOccurrenceBlocks::Allowance;

    Private(IcsFolderStore *q, const QStringList &roots, const Options &options);
    ~Private() override;

    // Scanning and reading (icsfolderstore.cpp).
    int readThreads() const;
    // The reading threads, started when first needed.
    IcsWorkers &workers() const;
    void scan(bool announceChanges);
    // At the first scan: what a killed run of this installation left half
    // done in these calendars is finished or taken back (IcsCommitRecovery);
    // whether a calendar file changed.
    bool recoverCommits();
    // Records of commits lying in calendar folders are another device's or
    // program's: told once, never acted on.
    void noteRecordsSeen(const std::vector<IcsFolderListing> &listings);
    // After a start from the cache (checkBehind): every file stamped behind
    // the queries, once; called after a query, with the lock free.
    void startCheckBehind();
    // The looks at the files that nobody waits for (icsfolderstorecheck.cpp),
    // on the thread of the looks: the check behind a start from the cache,
    // and a refresh (every calendar looked at again).
    void checkBehind();
    void refreshBehind();
    // What the folder watch saw (icsfolderstorewatched.cpp): gathered on
    // the main thread, and looked at on the thread of the looks: the files
    // it named, stamped and read when they changed; calendars that may have
    // come, gone or changed their fields found again; every folder, as a
    // refresh does, where names cannot be trusted.
    void watched(const IcsWatchedChanges &changes);
    void watchedBehind();
    // A look reads at a lower priority, on a thread of its own.
    static void readAtLowerPriority(const std::function<void()> &read);
    // The first read (icsfolderstorefirstread.cpp): at the first scan, the
    // calendars the cache holds nothing of, or that firstRead notes as
    // unfinished, are left to it; then read on a thread of its own.
    void beginFirstRead();
    void startFirstRead();
    void firstReadBehind();
    // As the store closes (the looks asked to stop, which stops it between
    // two files too): waits for it, cutting a write of its rows short.
    void stopFirstRead();
    // What a look found of its folders: their listings (the names, and the
    // snapshot of the cache their rows were read in), and the files stamped
    // (and read when they changed) in the order of the listing.
    struct Looked
    {
        std::vector<IcsFolderListing> listings;
        std::vector<IcsFileRead> reads;
        QStringList uncached; // rows no file listed has any more
        bool damaged = false; // the cache's rows could not be read
        bool whole = false;   // every folder listed and every file stamped
        bool listed(const QString &path) const;
    };
    // What a look is to look at: the folders and, for each, how far the
    // cache's rows stand for the files left to the cache (none: none is).
    struct ToLook
    {
        QList<Folder> folders;
        std::vector<std::optional<qint64>> trust;
        bool firstListing = false;
        // Whether the store held the file (not left to the cache) when the
        // look began.
        std::function<bool(const QString &path)> held;
    };
    // Lists the folders (at the first listing finishing what a killed run
    // left, as IcsFolderReader::list() does) and reads what changed there,
    // without the lock and at a lower priority, while goOn answers true
    // (asked between two folders and between two files). Files left to the
    // cache are compared with their rows, as a scan does. The cache keeps
    // the rows of what it read as it goes, so that a look cut short leaves
    // only the rest to the next one.
    Looked lookAt(const ToLook &look, const IcsKnownFiles &known, const std::function<bool()> &goOn);
    // With the lock held: the store has not looked at the file itself since
    // a look saw it, held then with this stamp, or left to the cache (or not
    // known) and since then still not held or taken in from the row the look
    // compared it with (that stamp).
    bool unchangedSince(const QString &path, const QString &calendarIdentifier, const std::optional<Stamp> &seen,
                        bool heldThen) const;
    // What a look read, taken in where unchangedSince() holds; true when that
    // changed the index. With the lock held.
    bool takeInLooked(std::vector<IcsFileRead> &reads, const ToLook &look);
    // The rows a look found of files no longer there that the store has not
    // taken in nor written since. With the lock held.
    QStringList rowsWithoutFiles(const Looked &looked) const;
    // The end of a look, with the lock held: the rows of the files that
    // went (uncached) leave the cache; the folders' rows stand for their
    // files as the look found them, where they stood for files left to the
    // cache and no scan renewed them since; and a change, or a cache other
    // than the one those rows came from, is told.
    void finishLook(const Looked &looked, const ToLook &look, const QStringList &uncached, bool changed);
    // True when these are the folders the store has. With the lock held.
    bool hasFolders(const QList<Folder> &others) const;
    // Before what must see the files as they are: the check, now, when it
    // has not run yet. With the lock held.
    void ensureChecked();
    using FileRead = IcsFileRead;
    using FolderListing = IcsFolderListing;
    // What the cache keeps of a file read again: its new row; or none when
    // the read made none and took nothing from the file's row (too large,
    // gone meanwhile), as a start from the cache would show that row.
    void keepRowOf(FileRead &read, IcsParseCache::NewRows &rows, QStringList &removed) const;
    // IcsKnownFiles, asked by the reader on worker threads.
    bool knowsFiles() const override;
    bool isStaged(const QString &path) const override;
    std::optional<Stamp> stampRead(const QString &path, const QString &calendarIdentifier) const override;
    // The text of a file as the store has it: its staged text, or the file's
    // while the disk still holds the version that was read; none when the
    // file changed on disk since.
    std::optional<QByteArray> currentText(const QString &path) const override;
    // Indexing (icsfolderstoreindexing.cpp).
    FileEntry &loadFile(FileRead &read);
    // Why a file read is skipped, or what of it is cut.
    void reportRead(const FileRead &read);
    // Takes in files new to the index at once, as loadFile() one by one
    // would; their series derived already, or not yet.
    void takeInAll(std::vector<FileRead> &reads, bool derived = false);
    void warnRepeat(const QString &path, const IcsSeriesSlot &slot) const;
    // Files taken in that come before the files that held their events.
    void tookOver(const std::vector<IcsSeriesIndex::TakenOver> &takenOver);
    // Indexes the file's series, parsing its current text unless they are
    // given (a repeat of another file's event is kept in mind instead).
    void indexText(FileEntry &entry);
    void indexText(FileEntry &entry, IcsSeriesIndex::Slots seriesSlots);
    // What the cache holds of files left to it that a question needs: those
    // whose series can reach the instants from to to, and those that hold
    // the event of key; every file, read, when the cache cannot tell them.
    // True: the index holds every file the instants need.
    bool takeInReaching(qint64 from, qint64 to);
    void takeInHolding(const QString &calendarIdentifier, const QStringList &uids);
    // The files left to the cache that hold the events of files a look or
    // a scan took in, their rows written: the first by name holds each,
    // though the days it reaches were taken in before.
    void takeInHoldersOf(const Files &files);
    // When the cache cannot answer a question: no file is left to it any
    // more, every file is read as without a cache.
    void readFilesLeftToTheCache();
    // Loads the files from their rows and takes them in; a file whose row
    // was written since the store compared it with the file, or that is not
    // as its row says, as a change.
    void takeIn(IcsDeferredFiles::Taken taken);
    // The series of that key; null when there is none.
    std::shared_ptr<Series> seriesFor(const QString &key) override;
    void dropFile(const QString &path);
    void handOver(const QStringList &releasedKeys, const QString &fromPath);
    void updateBlocks(const QList<std::shared_ptr<Series>> &removed, const QList<std::shared_ptr<Series>> &added);
    // While one lives, what the files taken in and dropped change in the
    // built blocks is gathered, and made in one update when the last one
    // goes: the blocks of a big calendar are gone over once for the
    // thousand files of a look or a scan, not once for each. With the lock
    // held, and no query in between.
    class BlockUpdates
    {
    public:
        explicit BlockUpdates(Private &store);
        ~BlockUpdates();
        BlockUpdates(const BlockUpdates &) = delete;
        BlockUpdates &operator=(const BlockUpdates &) = delete;

    private:
        Private &m_store;
    };
    struct GatheredBlockChanges
    {
        int gathering = 0; // BlockUpdates alive
        QList<std::shared_ptr<Series>> removed;
        QList<std::shared_ptr<Series>> added;
    };
    bool isInsideRoot(const QString &path, const QString &calendarIdentifier) const override;
    const Folder *folder(const QString &calendarIdentifier) const override;
    int folderIndex(const QString &calendarIdentifier) const; // -1: none
    void invalidateBlocksLocked();

    // IcsOccurrenceSource, asked by the blocks: the series from the index
    // (icsfolderstoreindexing.cpp), the names and the cuts told once
    // (icsfolderstore.cpp).
    IcsSeriesInOrder seriesInOrder(qint64 from, qint64 to, const Files *only) override;
    QString calendarNames(const QStringList &identifiers) const override;
    void warnOnce(const QString &path, const QString &text) const override;
    void noteCut(const QString &calendarIdentifier) const override;

    // Queries (icsfolderstorequeries.cpp).
    void ensureZoneCurrent() const;
    void deriveLoaded() const; // the series loaded since the last derivation
    void deriveSeries(Series &series) const;
    CalendarEvent makeTemplate(const Series &series, int overrideIndex) const;
    CalendarEvent makeEvent(const Series &series, int overrideIndex, qint64 occurrence, qint64 start,
                            qint64 end) const;
    QDateTime localDateTime(qint64 secs) const;
    CalendarEvent occurrenceEvent(const Series &series, qint64 occurrence) const override;
    QList<CalendarEvent> occurrencesLocked(const QDateTime &from, const QDateTime &to,
                                           const std::optional<QList<EventCalendar>> &calendars);
    // The same occurrences without their events (no template is made).
    QList<EventOccurrence> leanOccurrencesLocked(const QDateTime &from, const QDateTime &to,
                                                 const std::optional<QList<EventCalendar>> &calendars);
    // What a query hands out, in its order and within its budgets.
    void walkOccurrencesLocked(const QDateTime &from, const QDateTime &to,
                               const std::optional<QList<EventCalendar>> &calendars,
                               const std::function<void(const Occurrence &)> &visit);
    QString identifierOf(const Series &series, int overrideIndex) const;
    CalendarEvent eventWithIdentifier(const QString &identifier) override;

    // IcsSaveIndex, asked by the saves (icsfolderstoreindexing.cpp).
    bool isCurrent(const QString &key, quint64 revision) const override;
    qsizetype seriesInFile(const QString &path) const override;
    bool knowsFile(const QString &path) const override;
    std::optional<Stamp> stampOnDisk(const QString &path) const override;
    void indexStaged(const QString &path, const QString &calendarIdentifier) override;
    // IcsCommittedFiles, told by the staged files as a commit goes.
    void fileWritten(const QString &path) override;
    void fileRemoved(const QString &path) override;
    // What a commit wrote and removed goes into the cache at its end, so that
    // a start from the cache sees this run's own changes.
    void keepCommittedInCache();
    void resetLocked();

    IcsFolderStore *q;
    QStringList roots;
    IcsCalendarFolders calendarFolders;
    // The last scan reached every root.
    std::atomic_bool readEverySource{true};
    Options options;
    IcsFolderReader reader{options, *this};

    // Locks, in the order they are taken: this one, then the blocks' own
    // (IcsOccurrenceBlocks), never the other way; the saves and the staged
    // files have none and run under this one. It stays recursive: cuts are
    // told (occurrencesCut) while it is held, and a slot connected directly
    // runs on this thread and may call the store again.
    mutable std::recursive_mutex mutex;
    QList<Folder> folders;
    // The calendars of the folders and the one chosen for new events, under
    // a lock of their own: the window asks them at every tick, and must not
    // wait while the store holds its lock for a long take-in (every file
    // changed while closed).
    mutable std::mutex calendarsMutex;
    QList<EventCalendar> calendars;
    QString defaultCalendar;
    IcsSeriesIndex index;
    QHash<QString, QList<quint64>> lineage; // revisions of a file our own writes replaced
    QStringList skipped;
    quint64 nextRevision = 1;
    mutable QByteArray zoneKey;
    mutable QHash<QString, quint64> warned; // file: the revision it was warned about
    mutable QSet<QString> announcedCuts; // calendars; empty: of every calendar
    mutable QList<std::shared_ptr<Series>> underived;
    mutable QHash<qint64, QDateTime> localTimes;

    mutable std::unique_ptr<IcsWorkers> workerThreads;
    // The cache of parsed files (none without a path in the options), and
    // the files the store left to it.
    std::unique_ptr<IcsParseCache> cache;
    // What the looks and the first read write to the cache, without the
    // lock, through a connection of their own (with a cache).
    std::unique_ptr<IcsRowsBehind> rowsBehind;
    IcsDeferredFiles deferred;
    bool scanned = false; // the first scan is done
    std::atomic_bool recordsSeenTold{false};
    // The start took files from the cache that no scan has stamped since.
    std::atomic_bool checkPending{false};
    std::atomic_bool checkStarted{false};
    IcsFirstRead firstRead{options.cachePath.isEmpty() ? QString() : options.cachePath + QStringLiteral(".firstread")};
    std::thread firstReadThread;
    // Whether the first read ended, for a store that closes meanwhile.
    std::mutex firstReadMutex;
    std::condition_variable firstReadEnded;
    bool firstReadDone = false;
    // The calendars the start took from the cache: those the check
    // compares with their rows.
    struct TrustedFolder
    {
        QString path;
        QString calendarIdentifier;
    };
    std::vector<TrustedFolder> trustedRows;
    QStringList uncachedPaths; // rows to remove at the end of a scan
    GatheredBlockChanges blockChanges;
    // What the folder watch saw that no look has taken yet.
    std::mutex watchedMutex;
    IcsWatchedChanges watchedSince;
    IcsParseCache::NewRows committedRows;
    QStringList committedRemovals;
    IcsFolderWatcher folderWatcher;
    IcsStagedFiles stagedFiles{options, *this, folderWatcher};
    IcsEventSaves saves{*this, stagedFiles, q->instanceId()};
    mutable IcsOccurrenceBlocks blocks{*this, [this]() -> IcsWorkers & { return workers(); }, readThreads()};
    // Last: its thread uses all of the above, and stops first.
    IcsLooksBehind looks{[this](IcsLooksBehind::Look look) {
                             switch (look) {
                             case IcsLooksBehind::Look::Check:
                                 return checkBehind();
                             case IcsLooksBehind::Look::Watched:
                                 return watchedBehind();
                             case IcsLooksBehind::Look::Refresh:
                                 return refreshBehind();
                             }
                         },
                         [this] {
                             IcsFolderStore *store = q;
                             QMetaObject::invokeMethod(store, [store] { emit store->sourcesRefreshed(); },
                                                       Qt::QueuedConnection);
                         }};
};
